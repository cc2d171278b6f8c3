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

// A frame time in ticks (1/60 s) as a GIF delay in 1/100 s; a frame held for
// ever (a negative time) and times past the field's range get the longest delay.
quint16 gifDelay(qint32 ticks);
