/*
 * Paints one sprite in one or two passes whose composition modes add up to the frame's blending.
 * Subtractive and additive sprites are drawn twice, so the second pass works on what the first
 * left below. For the darkening pass the sprite becomes a grey stencil: an indexed image through
 * its colour table, a true-colour one through a grey copy.
 */
#include "media/render/frameblend.h"

#include <QPainter>

namespace {

// A grey copy of a true-colour image that keeps its alpha: the darkening pass
// of additive blending, which a colour table cannot give such an image.
QImage greyMask(const QImage& source, int level)
{
    QImage grey = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x)
            row[x] = qRgba(level, level, level, qAlpha(row[x]));
    }
    return grey;
}

} // namespace

void drawBlendedFrame(QPainter* painter, QImage& image, const QVector<QRgb>& palette, int trans, int src, int dst)
{
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const auto ownColours = [&] {
        if (indexed && !palette.isEmpty())
            image.setColorTable(palette);
    };
    const QPainter::CompositionMode mode = painter->compositionMode();
    const qreal opacity = painter->opacity();
    if (trans == 0) {
        ownColours();
        painter->drawImage(0, 0, image);
    } else if (trans % 2 == 0) {
        ownColours();
        // For opaque pixels, Lighten yields max(below, sprite) and Difference then takes the
        // sprite off. Below 200 with sprite 50 goes 200, then 150; below 30 goes 50, then 0, never
        // negative.
        painter->setCompositionMode(QPainter::CompositionMode_Lighten);
        painter->drawImage(0, 0, image);
        painter->setCompositionMode(QPainter::CompositionMode_Difference);
        painter->drawImage(0, 0, image);
    } else {
        // Multiplying by 255 leaves what lies below as it is: the pass is skipped.
        if (dst < 255) {
            // A negative dst counts as 0 and blackens what lies below; 128 turns a channel of 200
            // into about 100.
            const int d = qMax(0, dst);
            painter->setCompositionMode(QPainter::CompositionMode_Multiply);
            if (indexed) {
                QVector<QRgb> grey = image.colorTable();
                const QVector<QRgb>& own = palette.isEmpty() ? grey : palette;
                // Entries keep their own alpha, so transparent pixels darken nothing; an index
                // past the palette's end reads as 0, fully transparent.
                for (int k = 0; k < grey.size(); ++k)
                    grey[k] = qRgba(d, d, d, qAlpha(own.value(k)));
                image.setColorTable(grey);
                painter->drawImage(0, 0, image);
            } else {
                painter->drawImage(0, 0, greyMask(image, d));
            }
        }
        ownColours();
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
        // Scales the opacity the painter came with: src 128 halves it, 256 leaves it as it was.
        painter->setOpacity(opacity * src / 256.0);
        painter->drawImage(0, 0, image);
    }
    painter->setCompositionMode(mode);
    painter->setOpacity(opacity);
}
