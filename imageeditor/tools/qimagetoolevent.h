#pragma once
// What the view hands a tool for every mouse call: the widget point and the
// canvas pixel it maps to in the pane the stroke began in.

#include <QPoint>
#include <Qt>

struct QImageToolEvent
{
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    Qt::MouseButton button = Qt::NoButton; // none for moves
    QPoint pos;                            // host widget coordinates
    QPoint canvasPos;
};
