#pragma once
// The progress dialog of every long operation. The operation runs on the GUI
// thread and emits progress(current, total, goOn); the dialog shows the step,
// keeps the interface responsive, mirrors the step on the taskbar button and
// tells the operation whether the user cancelled.

#include <QProgressDialog>

class QWin7Taskbar;

class QProgress : public QProgressDialog
{
    Q_OBJECT
public:
    // Window-modal over the parent, hidden until the first step 0.
    QProgress(QWidget* parent, const QString& title, QWin7Taskbar* taskbar);
    ~QProgress() override;

    void setRange(int minimum, int maximum);
    // Shows the dialog only once the operation looks to take longer than
    // msecs in all, instead of at its first step.
    void showAfter(int msecs);
    // False once the user has cancelled.
    bool setValue(int value);

public slots:
    void onProgress(uint current, uint total, bool& flag);

private:
    QWin7Taskbar* m_taskbar;  // not owned; outlives every dialog
    bool m_delayed = false;
};
