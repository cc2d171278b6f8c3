#pragma once
// Values shared by the sprite canvas: the view mode, what a point of the view
// is over, and one collision box of the shown frame.

#include <QMetaType>
#include <QRect>

#include "media/animations/animframe.h"

enum QRenderMode : int { SpriteView = 0, AnimationView = 1 };
Q_DECLARE_METATYPE(QRenderMode)

enum HitCode : int {
    HitView = 0,
    HitSprite = 1,
    HitAnimCross = 2,
    HitExtraCross = 3,
    HitHorizontalGuide = 4,
    HitVerticalGuide = 5,
    HitBox = 6,
    // The handles, 7 + their place in the handle table.
    HitTopLeft = 7,
    HitTop = 8,
    HitTopRight = 9,
    HitRight = 10,
    HitLeft = 11,
    HitBottomLeft = 12,
    HitBottom = 13,
    HitBottomRight = 14
};

struct ClsnBox
{
    QRect rect;   // image pixels relative to the axis, as in its list
    QRect screen; // host pixels
    QRect saved;  // screen when a resize began
    ClsnKind kind = Clsn1;
    bool selected = false;
    int frame = 0; // frame whose list holds the box
    int index = 0; // position in that list
};
