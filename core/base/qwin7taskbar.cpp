/*
 * Keeps one hidden window for each project tab and mirrors that list onto the shell's taskbar.
 * registerMessage has to run first, because winEvent recognises the shell's announcement only by
 * the id obtained there. The list object created on that announcement is what the tab, progress
 * and overlay calls need; until it exists they do nothing. From then on the tab windows turn their
 * handle into a position with indexOf and pass shell requests to tabEvent and sendThumbnail, which
 * emit signals to the controller.
 */
#include "core/base/qwin7taskbar.h"

#include "core/base/qwin7tabwidget.h"
#include "core/base/taskbarplatform.h"

#include <QWidget>

QWin7Taskbar::QWin7Taskbar(QWidget* mainWindow, TaskbarPlatform* platform)
    : QObject(nullptr), m_window(mainWindow), m_platform(platform ? platform : TaskbarPlatform::create())
{
    m_dwmFunctions = m_platform->loadDwm();
}

QWin7Taskbar::~QWin7Taskbar()
{
    // Deleting a tab window destroys it, which takes it off the taskbar.
    while (!m_tabs.isEmpty())
        delete m_tabs.takeFirst();
    m_list.reset();
    if (m_overlayIcon)
        m_platform->destroyIcon(m_overlayIcon);
    if (m_dwmFunctions)
        m_platform->freeDwm();
}

WId QWin7Taskbar::windowHandle() const
{
    return m_window ? m_window->winId() : 0;
}

QSize QWin7Taskbar::mainWindowSize() const
{
    return m_window ? m_window->size() : QSize();
}

void QWin7Taskbar::registerMessage()
{
    m_buttonMessage = m_platform->registerWindowMessage(QStringLiteral("TaskbarButtonCreated"));
}

bool QWin7Taskbar::winEvent(void* message, qintptr*)
{
    TaskbarMessage decoded;
    // Without a registered id no message is the announcement (id 0 is a real message).
    if (m_buttonMessage == 0 || !m_platform->decode(message, &decoded) || decoded.id != m_buttonMessage)
        return false;
    // The shell announces the button again after it restarted: the old list
    // is let go, and the new one gets the tabs there are.
    m_list.reset();
    std::unique_ptr<TaskbarList> list(m_platform->createTaskbarList());
    // The message was the taskbar's own even if no list could be made, so it still counts as
    // handled. m_list then stays null until another announcement.
    if (!list || !list->hrInit())
        return true;
    m_list = std::move(list);
    // Each registration places its tab at the end of the group, so walking m_tabs from the front
    // gives the shell the same order.
    for (QWin7TabWidget* tab : std::as_const(m_tabs))
        registerTab(tab);
    // Emitted only after m_list is set, because a slot that calls addTab would otherwise have its
    // tab dropped.
    emit onInitialize();
    return true;
}

void QWin7Taskbar::registerTab(QWin7TabWidget* tab)
{
    // winId() creates the native window if there is none yet, which is how a widget that is never
    // shown gets a handle.
    const WId handle = tab->winId();
    m_list->registerTab(handle, windowHandle());
    m_list->setTabOrder(handle, 0);
}

void QWin7Taskbar::setProgressState(int state)
{
    if (m_list)
        m_list->setProgressState(windowHandle(), state);
}

void QWin7Taskbar::setProgressValue(int done, int total)
{
    if (m_list)
        m_list->setProgressValue(windowHandle(), done, total);
}

void QWin7Taskbar::addTab(const QString& title, const QIcon& icon, const QPixmap& pixmap)
{
    // A tab offered before the announcement is dropped, not queued.
    if (!m_list)
        return;
    auto* tab = new QWin7TabWidget(this);
    tab->setWindowTitle(title);
    tab->setWindowIcon(icon.isNull() && m_window ? m_window->windowIcon() : icon);
    tab->image = pixmap;
    m_tabs.append(tab);
    // The window is never shown: the shell asks it for its images instead.
    if (m_dwmFunctions & TaskbarPlatform::DwmSetWindowAttribute) {
        m_platform->setWindowAttribute(tab->winId(), TaskbarForceIconicRepresentation, true);
        m_platform->setWindowAttribute(tab->winId(), TaskbarHasIconicBitmap, true);
    }
    registerTab(tab);
}

void QWin7Taskbar::updateTab(int index, const QString& title, const QIcon& icon, const QPixmap& pixmap)
{
    if (!isTab(index))
        return;
    QWin7TabWidget* tab = m_tabs.at(index);
    tab->image = pixmap;
    tab->setWindowIcon(icon);
    tab->setWindowTitle(title);
    // Comes after the new image is stored, so that the shell's next request finds the new one.
    invalidateTab(index);
}

void QWin7Taskbar::invalidateTab(int index)
{
    if (isTab(index) && (m_dwmFunctions & TaskbarPlatform::DwmInvalidateIconicBitmaps))
        m_platform->invalidateIconicBitmaps(m_tabs.at(index)->winId());
}

void QWin7Taskbar::removeTab(int index)
{
    // isTab is also false without a list, so m_list can be used below unchecked. A negative index
    // becomes a huge unsigned number there and is refused as well.
    if (!isTab(index))
        return;
    QWin7TabWidget* tab = m_tabs.takeAt(index);
    // The handle is needed to unregister, so this has to precede the delete.
    m_list->unregisterTab(tab->winId());
    delete tab;
}

void QWin7Taskbar::moveTab(int from, int to)
{
    if (!isTab(from) || !isTab(to))
        return;
    m_tabs.move(from, to);
    // The neighbour is looked up after the move. With A B C D, moving 0 to 2 gives B C A D, so A
    // goes before D at index 3; moving 0 to 3 leaves no neighbour, and 0 means the end.
    const WId before = to + 1 < m_tabs.size() ? m_tabs.at(to + 1)->winId() : 0;
    m_list->setTabOrder(m_tabs.at(to)->winId(), before);
}

void QWin7Taskbar::setActiveTab(int index)
{
    if (isTab(index))
        m_list->setTabActive(m_tabs.at(index)->winId(), windowHandle());
}

void QWin7Taskbar::setOverlayIcon(const QString& iconFile, const QString& description)
{
    if (!m_list)
        return;
    const quintptr previous = m_overlayIcon;
    if (iconFile.isEmpty()) {
        m_overlayIcon = 0;
        m_list->setOverlayIcon(windowHandle(), 0, QString());
    } else {
        m_overlayIcon = m_platform->toIcon(QPixmap(iconFile));
        m_list->setOverlayIcon(windowHandle(), m_overlayIcon, description);
    }
    // The old icon is destroyed only after the list has been given its replacement.
    if (previous && previous != m_overlayIcon)
        m_platform->destroyIcon(previous);
}

int QWin7Taskbar::indexOf(WId window) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i)->winId() == window)
            return i;
    }
    return -1;
}

void QWin7Taskbar::sendThumbnail(int index, QSize size, bool live)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    // The handle and the image are copied first, because getTabImage runs connected slots that may
    // change the tab list.
    const WId handle = m_tabs.at(index)->winId();
    const QPixmap stored = m_tabs.at(index)->image;
    // A stored image answers thumbnail requests only; a live preview is fetched through the signal
    // even if the tab has one.
    const QPixmap image = !live && !stored.isNull() ? stored : getTabImage(index, size, live);
    const quintptr bitmap = m_platform->toBitmap(image, !live);
    if (live) {
        if (m_dwmFunctions & TaskbarPlatform::DwmSetIconicLivePreviewBitmap)
            m_platform->setIconicLivePreviewBitmap(handle, bitmap);
    } else if (m_dwmFunctions & TaskbarPlatform::DwmSetIconicThumbnail) {
        m_platform->setIconicThumbnail(handle, bitmap);
    }
    // Also reached when the needed function was not found and nothing was sent, so the bitmap does
    // not leak.
    if (bitmap)
        m_platform->deleteBitmap(bitmap);
}

void QWin7Taskbar::tabEvent(int index, int kind)
{
    // indexOf gives -1 for a window no longer in the list, and such an event ends here.
    if (index < 0)
        return;
    switch (kind) {
    case 0: emit onTabClick(index); break;
    case 1: emit onTabClose(index); break;
    case 2: emit onTabHover(index); break;
    default: break;
    }
}
