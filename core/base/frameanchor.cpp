/*
 * Polls the window's geometry once it is shown and corrects its position, then deletes itself
 * after three seconds, or earlier when the window is maximized, minimized, full screen or moved
 * elsewhere.
 */
#include "core/base/frameanchor.h"

#include "core/base/screenplace.h"

#include <QEvent>
#include <QWidget>

FrameAnchor::FrameAnchor(QWidget* window, QPoint framePosition)
    : QObject(window), m_window(window), m_target(framePosition)
{
    connect(&m_check, &QTimer::timeout, this, &FrameAnchor::check);
    if (window->isVisible())
        start();
    else
        window->installEventFilter(this);
}

bool FrameAnchor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show && !m_check.isActive())
        start();
    return false;
}

void FrameAnchor::start()
{
    m_check.start(50);
    QTimer::singleShot(3000, this, &QObject::deleteLater);
}

void FrameAnchor::check()
{
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
        deleteLater();
        return;
    }
    const QRect frame = m_window->frameGeometry();
    const QRect client = m_window->geometry();
    if (!m_window->isVisible() || frame.top() >= client.top())
        return;  // not framed yet
    if (!m_fitted) {
        m_fitted = true;
        const QRect place = onScreen(QRect(m_target, client.size()), frameMargins(m_window));
        if (place.size() != client.size())
            m_window->resize(place.size());
        if (place.topLeft() != m_target) {
            // Later ticks compare with the target, so it has to follow the fitted place.
            m_target = place.topLeft();
            m_window->move(m_target);
            return;
        }
    }
    // With the target (100, 100) and a 30-pixel title bar, a client at (100, 100) has its frame at
    // (100, 70). move() places the frame, which brings the client down to (100, 130).
    if (client.topLeft() == m_target && frame.topLeft() != m_target)
        m_window->move(m_target);
    else if (frame.topLeft() != m_target)
        deleteLater();  // moved by someone else
}
