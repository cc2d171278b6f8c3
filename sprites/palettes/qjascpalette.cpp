#include "sprites/palettes/qjascpalette.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>

#include "sprites/palettes/qrgb.h"

bool QJascPalette::load(QIODevice* device, uchar* data)
{
    // Files come with CR LF or bare LF line ends; both read alike.
    const QByteArray bytes = device->readAll();
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (lines.size() < 2 || lines[0] != QLatin1String("JASC-PAL") || lines[1] != QLatin1String("0100"))
        return fail(QStringLiteral("not a JASC-PAL palette of version 0100"));
    // A palette is text: a NUL byte means the file is damaged, not a colour left out.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        return fail(QStringLiteral("line %1 holds a NUL byte").arg(bytes.left(nul).count('\n') + 1));
    bool isCount = false;
    const int count = lines.size() > 2 ? lines[2].trimmed().toInt(&isCount) : 0;
    if (!isCount || count < 0)
        return fail(QStringLiteral("line 3 holds no colour count"));
    // Trailing empty lines (the last line end) hold no colour.
    qsizetype present = lines.size() - 3;
    while (present > 0 && lines[3 + present - 1].isEmpty())
        --present;
    if (present < qMin(count, 256))
        return fail(QStringLiteral("the count says %1 colours, the file holds %2").arg(count).arg(present));

    static const QRegularExpression entryLine(
        QStringLiteral("^(\\d{1,3})\\s(\\d{1,3})\\s(\\d{1,3})(?:\\s(\\d{1,3}))?$"));
    for (int i = 0; i < 256 && i < present; ++i) {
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
