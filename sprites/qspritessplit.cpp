// QSprites: splitting a sprite into its red, green and blue channels.

#include "sprites/qsprites.h"

#include "sprites/undo/spritechangeimage.h"
#include "sprites/undo/spriteinsert.h"

void QSprites::splitRgb(uint i)
{
    if (i >= uint(count()))
        return;
    const SpriteInfo kept = m_sprites[int(i)]->info;
    const QImage source = image(i, -1);
    if (source.isNull())
        return; // an empty sprite has no channels to split

    beginMacro(QStringLiteral("splitRGB"));
    // One command for the image and the info of the split sprite, so that
    // undo and redo both take the picture before changing how it is held.
    m_undo.push(new SpriteChangeImage(this, i, source, kept));

    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    const bool recording = m_recordUndo;
    m_recordUndo = false;
    for (int channel = 0; channel < 3; ++channel) {
        QImage plane(rgb.width(), rgb.height(), QImage::Format_Indexed8);
        QRGBPal ramp;
        for (int n = 0; n < 256; ++n) {
            ramp[n] = QRGBA(channel == 0 ? uchar(n) : uchar(0), channel == 1 ? uchar(n) : uchar(0),
                            channel == 2 ? uchar(n) : uchar(0), 255);
        }
        QVector<QRgb> greys(256);
        for (int n = 0; n < 256; ++n)
            greys[n] = qRgb(n, n, n);
        plane.setColorTable(greys);
        for (int y = 0; y < rgb.height(); ++y) {
            const uchar* from = rgb.constScanLine(y);
            uchar* to = plane.scanLine(y);
            for (int x = 0; x < rgb.width(); ++x)
                to[x] = from[x * 3 + channel];
        }
        const uint at = i + uint(channel);
        if (channel > 0)
            insertImage(at);
        changeImage(at, plane, 255, false, 1, 1);
        SpriteInfo info = m_sprites[int(at)]->info;
        if (channel > 0) {
            // The copied info keeps the image just given: a channel sprite
            // owns its pixels even when the split sprite was linked.
            info = kept;
            info.own = true;
            info.link = 0;
            info.number = quint16(kept.number + channel);
        }
        info.palette = quint16(addPalette(ramp.bytes(), true, qint16(kept.group), -1));
        changeInfo(at, info);
        if (channel > 0 && recording)
            m_undo.push(new SpriteInsert(this, at, plane, info));
    }
    m_recordUndo = recording;
    endMacro();
}
