/*
 * Collects colours from text line by line, packing them from entry 0 and stopping at 256. Lines
 * that do not match, the header among them, use up no entry.
 */
#include "sprites/palettes/qpainterpalette.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>

#include "sprites/palettes/qrgb.h"

bool QPainterPalette::load(QIODevice* device, uchar* data)
{
    const QStringList lines = QString::fromUtf8(device->readAll()).split(QLatin1Char('\n'));
    // The pattern is anchored only at the start, so a trailing carriage return does no harm.
    static const QRegularExpression swatch(QStringLiteral(
        "^R:\\s?(\\d{1,3}),\\s?G:\\s?(\\d{1,3}),\\s?B:\\s?(\\d{1,3})(?:\\s?A:\\s?(\\d{1,3}))?"));
    int written = 0;
    for (const QString& line : lines) {
        if (written == 256)
            break;
        const QRegularExpressionMatch m = swatch.match(line);
        if (!m.hasMatch())
            continue;
        uchar* e = data + written * 4;
        // Three digits allow up to 999; 300 becomes 255.
        e[0] = clampByte(m.captured(1).toInt());
        e[1] = clampByte(m.captured(2).toInt());
        e[2] = clampByte(m.captured(3).toInt());
        e[3] = m.capturedLength(4) > 0 ? clampByte(m.captured(4).toInt()) : uchar(255);
        ++written;
    }
    return true;
}
