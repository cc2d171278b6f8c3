#include "editors/animations/editor/animationgif.h"

#include "media/animations/qanimations.h"
#include "sprites/imaging/qoctreequantizer.h"
#include "sprites/qsprites.h"

#include <QCoreApplication>
#include <QVector>

namespace {
// Where a frame's image stands against the animation's origin.
struct PlacedFrame
{
    AnimFrameData data;
    uint sprite = 0;
    qint64 dx = 0;  // from the image's top-left corner to the origin
    qint64 dy = 0;
};

QString tr(const char* text)
{
    return QCoreApplication::translate("AnimationGif", text);
}
}  // namespace

quint16 gifDelay(qint64 shownFrom, qint32 ticks)
{
    if (ticks < 0)
        return 0xFFFF;
    // Each frame ends at the hundredth nearest to its end in ticks: what
    // one frame is rounded by, the next makes up.
    const auto hundredths = [](qint64 time) { return (time * 100 + 30) / 60; };
    const qint64 delay = hundredths(shownFrom + ticks) - hundredths(shownFrom);
    return delay > 0xFFFF ? quint16(0xFFFF) : quint16(delay);
}

std::unique_ptr<QGifWriter> makeAnimationGif(const QSprites& sprites, const QAnimations& animations, int action,
                                             QString* problem)
{
    // First the canvas: wide and high enough for every frame and the origin.
    QVector<PlacedFrame> placed;
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    bool samePalette = true;
    bool hasPaletteReference = false;
    quint16 paletteReference = 0;
    bool hasLoop = false;
    for (int j = 0; j < animations.frameCount(action); ++j) {
        PlacedFrame frame;
        frame.data = animations.frame(action, j);
        const int i = sprites.find(0, quint16(frame.data.group), quint16(frame.data.number));
        if (i < 0)
            continue;
        frame.sprite = uint(i);
        hasLoop = hasLoop || frame.data.loop;
        const SpriteInfo info = sprites.info(frame.sprite);
        const SpriteSize size = sprites.size(frame.sprite);
        qint64 ax = info.x, ay = info.y;
        if (frame.data.flip == 2 || frame.data.flip == 3)
            ax = qint64(size.width) - 1 - ax;
        if (frame.data.flip == 1 || frame.data.flip == 3)
            ay = qint64(size.height) - 1 - ay;
        frame.dx = ax - frame.data.x;
        frame.dy = ay - frame.data.y;
        // True-colour sprites bring colours of their own and use no palette.
        if (size.imageFormat() == QImage::Format_Indexed8) {
            if (!hasPaletteReference) {
                paletteReference = info.palette;
                hasPaletteReference = true;
            } else if (info.palette != paletteReference) {
                samePalette = false;
            }
        }
        left = qMax(left, frame.dx);
        top = qMax(top, frame.dy);
        right = qMax(right, size.width - frame.dx);
        bottom = qMax(bottom, size.height - frame.dy);
        placed.append(frame);
    }

    // A file with an empty canvas and no image is one that no viewer opens.
    if (placed.isEmpty()) {
        if (problem)
            *problem = tr("None of the frames of this animation shows a sprite of the archive: there is nothing to "
                          "save as GIF.");
        return nullptr;
    }

    const qint64 width = left + right;
    const qint64 height = top + bottom;
    if (width > 0xFFFF || height > 0xFFFF) {
        if (problem)
            *problem = tr("The animation needs a canvas of %1 x %2 pixels; a GIF holds at most 65535 x 65535.")
                           .arg(width)
                           .arg(height);
        return nullptr;
    }
    for (const PlacedFrame& frame : std::as_const(placed)) {
        const qint64 x = left - frame.dx;
        const qint64 y = top - frame.dy;
        if (x < -32768 || x > 32767 || y < -32768 || y > 32767) {
            if (problem)
                *problem = tr("A frame of sprite %1,%2 would stand at %3, %4 on the canvas; a GIF places "
                              "images between -32768 and 32767.")
                               .arg(quint16(frame.data.group))
                               .arg(quint16(frame.data.number))
                               .arg(x)
                               .arg(y);
            return nullptr;
        }
    }

    auto gif = std::make_unique<QGifWriter>(quint16(width), quint16(height));
    qint64 shownFrom = 0;  // ticks into the animation
    bool first = true;
    bool firstIndexed = true;
    for (const PlacedFrame& frame : std::as_const(placed)) {
        auto* out = new GifFrame;
        QImage image = sprites.image(frame.sprite, -1);
        if (frame.data.flip != 0)
            image = image.mirrored(frame.data.flip == 2 || frame.data.flip == 3,
                                   frame.data.flip == 1 || frame.data.flip == 3);
        if (!image.isNull() && image.format() != QImage::Format_Indexed8) {
            // Brought down to 256 colours, index 0 the transparent one, with a table of its own.
            image = reduceTo256Colors(image);
            for (const QRgb colour : image.colorTable())
                out->localColorTable.colors.append(QRGB(uchar(qRed(colour)), uchar(qGreen(colour)),
                                                        uchar(qBlue(colour))));
        } else {
            const uchar* colours = sprites.remappedPaletteData(sprites.info(frame.sprite).palette);
            const auto* palette = reinterpret_cast<const QRGBPal*>(colours);
            // One palette for all: the first frame's goes into the global table.
            if (!samePalette && palette)
                out->localColorTable.setPalette(*palette);
            else if (samePalette && firstIndexed && palette)
                gif->globalColorTable().setPalette(*palette);
            firstIndexed = false;
        }
        out->image = image;
        out->delay = qint16(gifDelay(shownFrom, frame.data.time));
        shownFrom += qMax(0, frame.data.time);
        out->loop = hasLoop ? frame.data.loop : first;
        out->left = qint16(left - frame.dx);
        out->top = qint16(top - frame.dy);
        gif->append(out);
        first = false;
    }
    return gif;
}
