#pragma once
// A status-bar line shown for a time that a status tip only interrupts:
// the pointer passing over a command shows the command's tip in its place,
// and the line comes back for what is left of its time once the tip goes.
// Another line, or a clear, ends it.

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class QMainWindow;

class QTimedStatusMessage : public QObject
{
    Q_OBJECT
public:
    // Takes over the window's status tips; the window must have its status bar.
    explicit QTimedStatusMessage(QMainWindow* window);

    void show(const QString& text, int msecs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown(const QString& text);

    QMainWindow* m_window;
    QString m_text;
    QDeadlineTimer m_end;
    bool m_tipShowing = false;
};
