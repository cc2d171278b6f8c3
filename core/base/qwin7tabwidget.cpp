#include "core/base/qwin7tabwidget.h"

#include "core/base/taskbarplatform.h"
#include "core/base/qwin7taskbar.h"

QWin7TabWidget::QWin7TabWidget(QWin7Taskbar* owner) : QWidget(nullptr), m_owner(owner) {}

QWin7TabWidget::~QWin7TabWidget() = default;

bool QWin7TabWidget::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    TaskbarMessage decoded;
    if (!m_owner->platform()->decode(message, &decoded))
        return QWidget::nativeEvent(eventType, message, result);
    // A slot may close the project and delete this window, so from here on
    // only the copies below are used.
    QWin7Taskbar* const owner = m_owner;
    const WId window = decoded.window;
    switch (decoded.id) {
    case TaskbarClose:
        // Handled: the shell's close request never closes this window itself.
        owner->tabEvent(owner->indexOf(window), 1);
        return true;
    case TaskbarActivate:
        if ((decoded.wParam & 0xffff) == TaskbarActive)
            owner->tabEvent(owner->indexOf(window), 0);
        return true;
    case TaskbarIconicThumbnail: {
        const quintptr size = quintptr(decoded.lParam);
        owner->sendThumbnail(owner->indexOf(window), QSize(int((size >> 16) & 0xffff), int(size & 0xffff)), false);
        return true;
    }
    case TaskbarIconicLivePreview:
        // The controller shows the hovered project before the window is grabbed.
        owner->tabEvent(owner->indexOf(window), 2);
        owner->sendThumbnail(owner->indexOf(window), owner->mainWindowSize(), true);
        return true;
    default:
        return QWidget::nativeEvent(eventType, message, result);
    }
}
