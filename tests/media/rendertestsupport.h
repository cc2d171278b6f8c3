#pragma once
// Shared by the canvas tests: synthetic input sent straight to a renderer,
// and small animation fixtures.

#include <QColor>
#include <QKeyEvent>
#include <QTest>
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/base/qmessages.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"

namespace rendertest {

inline void press(QRenderer& r, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(p), b, b, m);
    r.mousePress(&e);
}

inline void move(QRenderer& r, QPoint p, Qt::MouseButtons held = Qt::LeftButton,
                 Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, held, m);
    r.mouseMove(&e);
}

inline void release(QRenderer& r, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(p), QPointF(p), b, Qt::NoButton, m);
    r.mouseRelease(&e);
}

inline void click(QRenderer& r, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    press(r, p, Qt::LeftButton, m);
    release(r, p, Qt::LeftButton, m);
}

inline void key(QRenderer& r, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, m);
    r.keyPress(&e);
}

inline void wheel(QRenderer& r, int delta)
{
    QWheelEvent e(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    r.wheel(&e);
}

// One action of `frames` frames that show no sprite, in a fresh model.
inline void makeAction(QAnimations& a, int frames)
{
    a.appendAction();
    for (int k = 1; k < frames; ++k)
        a.appendFrame(a.count() - 1);
    a.modified = false;
}

// A renderer in the animation view on frame j of action 0, at the given
// level, with the axis at (250, 250) and no crosshairs in the way.
inline void showFrame(QSprRender& r, QAnimations& a, int j, quint8 level = 2)
{
    r.setAnimations(&a);
    r.setMode(AnimationView);
    r.setShowCross(false, false);
    r.setAxis(250, 250);
    r.setCurrent(0);
    r.setFrame(j);
    r.setZoomLevel(level);
    r.layout();
}

// The blending table both canvases are checked against: a sprite of colour
// (100, 60, 80) over a background of (200, 100, 50), by the frame's blending.
inline void addBlendRows()
{
    QTest::addColumn<int>("trans");
    QTest::addColumn<int>("src");
    QTest::addColumn<int>("dst");
    QTest::addColumn<QColor>("expected");
    const auto weighted = [](int b, int c, int src, int dst) {
        return qMin(255, qRound(b * dst / 255.0) + qRound(c * src / 256.0));
    };
    QTest::newRow("none") << 0 << 0 << 0 << QColor(100, 60, 80);
    QTest::newRow("additive, one pass") << 1 << 256 << 256 << QColor(255, 160, 130);
    QTest::newRow("additive, background halved") << 1 << 256 << 128
        << QColor(weighted(200, 100, 256, 128), weighted(100, 60, 256, 128), weighted(50, 80, 256, 128));
    QTest::newRow("additive, both weighted") << 1 << 128 << 128
        << QColor(weighted(200, 100, 128, 128), weighted(100, 60, 128, 128), weighted(50, 80, 128, 128));
    QTest::newRow("additive, background gone") << 1 << 256 << 0 << QColor(100, 60, 80);
    QTest::newRow("subtractive, clamped at 0") << 2 << 256 << 256 << QColor(100, 40, 0);
}

} // namespace rendertest
