#include "sprites/palettes/qjascpalette.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>

#include "sprites/palettes/qrgb.h"

bool QJascPalette::load(QIODevice* device, uchar* data)
{
    // Files come with CR LF or bare LF line ends; both read alike.
    QStringList lines = QString::fromUtf8(device->readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (lines.size() < 2 || lines[0] != QLatin1String("JASC-PAL") || lines[1] != QLatin1String("0100"))
        return fail(QStringLiteral("not a JASC-PAL palette of version 0100"));

    static const QRegularExpression entryLine(
        QStringLiteral("^(\\d{1,3})\\s(\\d{1,3})\\s(\\d{1,3})(?:\\s(\\d{1,3}))?$"));
    // Line 2 is the colour count, which the entries themselves make redundant.
    for (int i = 0; i < 256 && 3 + i < lines.size(); ++i) {
        const QRegularExpressionMatch m = entryLine.match(lines[3 + i]);
        if (!m.hasMatch())
            continue; // the entry keeps what it had; the next line is still the next entry
        uchar* e = data + i * 4;
        e[0] = clampByte(m.captured(1).toInt());
        e[1] = clampByte(m.captured(2).toInt());
        e[2] = clampByte(m.captured(3).toInt());
        e[3] = m.capturedLength(4) > 0 ? clampByte(m.captured(4).toInt()) : uchar(255);
    }
    return true;
}
