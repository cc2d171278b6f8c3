#pragma once
// One action of the animations as an animated GIF: each frame's sprite,
// mirrored as the frame's flip says, on a canvas that holds every frame and
// the animation's origin, shown for the frame's time.

#include "sprites/imaging/qgifwriter.h"

#include <QString>

#include <memory>

class QAnimations;
class QSprites;

// The writer with every frame whose sprite is in the archive, or null with
// the reason in problem when no frame has a sprite, or the canvas or a
// position does not fit in a GIF.
std::unique_ptr<QGifWriter> makeAnimationGif(const QSprites& sprites, const QAnimations& animations, int action,
                                             QString* problem);

// The GIF delay in 1/100 s of a frame shown shownFrom ticks (1/60 s) into
// the animation for ticks: the delays end where the frames end, rounded to
// the nearest hundredth, so the whole GIF keeps the engine's time. A frame
// held for ever (a negative time) and times past the field's range get the
// longest delay.
quint16 gifDelay(qint64 shownFrom, qint32 ticks);
