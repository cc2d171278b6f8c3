/*
 * Fits a window's place into one screen's available area, counting the frame that frameMargins
 * measures. Sizes are handled with the frame added and returned without it.
 */
#include "core/base/screenplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect onScreen(const QRect& place, const QMargins& frame)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect whole(place.topLeft(), place.size() + frameSize);
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(whole);
        const qint64 area = qint64(common.width()) * common.height();
        if (!common.isEmpty() && area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    if (!best)
        return place;
    const QRect area = best->availableGeometry();
    // Shrinking first guarantees that the moves below can succeed. In a 1920x1080 area at 0,0, a
    // 1900x1060 client at 100,50 with margins 8,30,8,8 measures 1916x1098 with its frame; it
    // becomes 1916x1080, moves to 4,0 and returns a 1900x1042 client.
    QRect fitted(whole.topLeft(), whole.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return QRect(fitted.topLeft(), fitted.size() - frameSize);
}

QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}
