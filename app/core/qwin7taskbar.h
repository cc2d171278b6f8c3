#pragma once
// The taskbar integration of the main window: project tabs and the progress of
// long operations on the window's taskbar button. Only the Windows 7 taskbar
// offers these, so on this platform every operation does nothing and the
// taskbar never becomes ready; callers use it the same everywhere.
// The operations are virtual so a test can watch what the editor hands over.

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

class QWin7Taskbar : public QObject
{
    Q_OBJECT
public:
    explicit QWin7Taskbar(QWidget* mainWindow);
    ~QWin7Taskbar() override;

    virtual void registerMessage();
    // True when the native message was the taskbar's own and has been handled.
    virtual bool winEvent(void* message, qintptr* result);

    virtual void addTab(const QString& title, const QIcon& icon, const QPixmap& pixmap);
    virtual void removeTab(int index);
    virtual void moveTab(int from, int to);
    virtual void setActiveTab(int index);
    virtual void updateTab(int index, const QString& title, const QIcon& icon, const QPixmap& pixmap);
    virtual void setProgressValue(int done, int total);
    // 0 = no progress shown on the taskbar button.
    virtual void setProgressState(int state);

signals:
    void onInitialize();
    void onTabClick(int index);
    void onTabClose(int index);
    void onTabHover(int index);
    QPixmap getTabImage(int index, QSize size, bool livePreview);

private:
    QWidget* m_window;
};
