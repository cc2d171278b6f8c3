#pragma once
// The taskbar integration of the main window: one taskbar thumbnail per
// project tab, answered image requests, and the progress of long operations
// on the window's button. It stays inert until the shell announces the
// button; the system calls go through a platform layer, and on platforms
// without the Windows taskbar that announcement never comes.
// The operations are virtual so a test can watch what the editor hands over.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QtGui/qwindowdefs.h>
#include <memory>

class QWidget;
class QWin7TabWidget;
class TaskbarList;
class TaskbarPlatform;

class QWin7Taskbar : public QObject
{
    Q_OBJECT
public:
    // platform: owned; null takes the layer of this build.
    explicit QWin7Taskbar(QWidget* mainWindow, TaskbarPlatform* platform = nullptr);
    ~QWin7Taskbar() override;

    virtual void registerMessage();
    // True when the native message was the taskbar's own and has been handled.
    virtual bool winEvent(void* message, qintptr* result);

    virtual void addTab(const QString& title, const QIcon& icon, const QPixmap& pixmap);
    virtual void removeTab(int index);
    virtual void moveTab(int from, int to);
    virtual void setActiveTab(int index);
    virtual void updateTab(int index, const QString& title, const QIcon& icon, const QPixmap& pixmap);
    // Asks the shell for new images of the tab.
    virtual void invalidateTab(int index);
    virtual void setProgressValue(int done, int total);
    // 0 = no progress shown on the taskbar button.
    virtual void setProgressState(int state);
    // An empty path removes the overlay.
    virtual void setOverlayIcon(const QString& iconFile, const QString& description);

    // Position of the tab window with that handle, or -1.
    int indexOf(WId window) const;
    // Answers the shell's request for a thumbnail or, when live, a live preview.
    void sendThumbnail(int index, QSize size, bool live);
    // 0 click, 1 close, 2 hover.
    void tabEvent(int index, int kind);

    int count() const { return int(m_tabs.size()); }
    QWin7TabWidget* tab(int index) const { return m_tabs.value(index); }
    TaskbarPlatform* platform() const { return m_platform.get(); }
    QSize mainWindowSize() const;

signals:
    void onInitialize();
    void onTabClick(int index);
    void onTabClose(int index);
    void onTabHover(int index);
    QPixmap getTabImage(int index, QSize size, bool livePreview);

private:
    WId windowHandle() const;
    bool isTab(int index) const { return m_list && uint(index) < uint(m_tabs.size()); }
    // Adds the tab window to the taskbar list, at the end of the group.
    void registerTab(QWin7TabWidget* tab);

    QWidget* m_window;
    std::unique_ptr<TaskbarPlatform> m_platform;
    quint32 m_buttonMessage = 0;
    quintptr m_overlayIcon = 0;
    int m_dwmFunctions = 0;
    std::unique_ptr<TaskbarList> m_list;
    QList<QWin7TabWidget*> m_tabs;
};
