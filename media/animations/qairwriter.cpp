/*
 * Builds AIR text from actions and frames, then turns text into bytes. For each frame the marker
 * lines and box sections come before the frame line, because the parser gathers everything up to
 * that line into one frame. No state is kept between calls, so pieces can be joined freely, but
 * encode() needs the whole text at once, as it may add a mark on each call.
 */
#include "media/animations/qairwriter.h"

#include "core/base/helpers.h"
#include "core/base/productinfo.h"

#include <QTextCodec>

#include "media/animations/animaction.h"
#include "media/animations/animframe.h"

namespace {

const QLatin1String kLineEnd("\r\n");
const int kBannerWidth = 76;

// The 70 columns left beside the semicolons and blanks are halved: 18 characters give 26 dashes
// per side and a width of 76. An odd length leaves the line one column short.
QString bannerLine(const QString& inner)
{
    const int dashes = (kBannerWidth - 2 - 4 - int(inner.size())) / 2;
    return QLatin1Char(';') + QString(dashes, QLatin1Char('-')) + QLatin1String("  ") + inner
         + QLatin1String("  ") + QString(dashes, QLatin1Char('-')) + QLatin1Char(';') + kLineEnd;
}

} // namespace

QString QAirWriter::banner()
{
    const QString rule = QLatin1Char(';') + QString(kBannerWidth - 2, QLatin1Char('-'))
                       + QLatin1Char(';') + kLineEnd;
    return rule + bannerLine(QStringLiteral("Made in  Parvane 3")) + bannerLine(QLatin1String(kMakerAddress)) + rule;
}

QString QAirWriter::number(float value)
{
    return plainDecimal(double(value), 6);
}

// Columns are read by position, so an empty one must still be written when a later one has a
// value. An angle of 45 alone gives "0,0, 0,0, 5, , , , , 45". A scale or angle of 0 counts as
// absent and reads back as 0.
QString QAirWriter::frameLine(const AnimFrameData& d)
{
    QString line = QString::number(d.group) + QLatin1Char(',') + QString::number(d.number)
                 + QLatin1String(", ") + QString::number(d.x) + QLatin1Char(',')
                 + QString::number(d.y) + QLatin1String(", ") + QString::number(d.time);

    const bool hasAngle = d.angle != 0;
    const bool hasScaleY = d.scaleY != 0;
    const bool hasScaleX = d.scaleX != 0;
    const bool hasTrans = d.trans != 0;
    const bool afterScaleX = hasScaleY || hasAngle;
    const bool afterTrans = hasScaleX || afterScaleX;
    const bool afterFlip = hasTrans || afterTrans;

    if (d.flip != 0 || afterFlip) {
        switch (d.flip) {
        case 1: line += QLatin1String(", V"); break;
        case 2: line += QLatin1String(", H"); break;
        case 3: line += QLatin1String(", VH"); break;
        default: line += QLatin1String(", "); break;
        }
    }
    if (hasTrans || afterTrans) {
        // The parser takes one to three digits per weight, so only weights up to 999 read back.
        if (d.trans == 1) {
            if (d.src == 256 && d.dst == 256)
                line += QLatin1String(", A");
            else if (d.src == 256 && d.dst == 128)
                line += QLatin1String(", A1");
            else
                line += QLatin1String(", AS") + QString::number(d.src) + QLatin1Char('D')
                      + QString::number(d.dst);
        } else if (d.trans == 2) {
            // The weights are not written here; the parser restores both as 256.
            line += QLatin1String(", S");
        } else {
            line += QLatin1String(", ");
        }
    }
    if (hasScaleX)
        line += QLatin1String(", ") + number(d.scaleX);
    else if (afterScaleX)
        line += QLatin1String(", ");
    if (hasScaleY)
        line += QLatin1Char(',') + number(d.scaleY);
    else if (hasAngle)
        line += QLatin1Char(',');
    if (hasAngle)
        line += QLatin1String(" , ") + number(d.angle);
    return line;
}

QString QAirWriter::clsnSectionText(const QList<QRect>& boxes, const QString& name,
                                    const QString& suffix)
{
    // No header is written for an empty list, since the parser reports a count of 0 as an error.
    if (boxes.isEmpty())
        return QString();
    // The suffix goes on the header alone: default boxes read "Clsn2Default:1", then "Clsn2[0] =
    // ...". The count must match the lines below it.
    QString text = name + suffix + QString::number(boxes.size()) + kLineEnd;
    for (int k = 0; k < boxes.size(); ++k) {
        const QRect& box = boxes.at(k);
        // right() and bottom() return the second corner exactly as the parser passed it to QRect;
        // left plus width would be one more.
        text += QLatin1String("  ") + name + QLatin1Char('[') + QString::number(k)
              + QLatin1String("] = ") + QString::number(box.left()) + QLatin1String(", ")
              + QString::number(box.top()) + QLatin1String(", ") + QString::number(box.right())
              + QLatin1String(", ") + QString::number(box.bottom()) + kLineEnd;
    }
    return text;
}

QString QAirWriter::actionText(const AnimAction& action)
{
    const QString clsn1 = QStringLiteral("Clsn1");
    const QString clsn2 = QStringLiteral("Clsn2");
    const QString defaultSuffix = QStringLiteral("Default:");
    const QString suffix = QStringLiteral(":");

    // The name stands directly above the header, as a blank line between them would make the
    // tokenizer drop it.
    QString text = QLatin1String("; ") + action.name + kLineEnd + QLatin1String("[Begin Action ")
                 + QString::number(action.number) + QLatin1Char(']') + kLineEnd;
    for (const AnimFrame* frame : action.frames) {
        const AnimFrameData& d = frame->data;
        if (d.loop)
            text += QLatin1String("Loopstart") + kLineEnd;
        if (d.iOffset)
            text += QLatin1String("Interpolate Offset") + kLineEnd;
        if (d.iBlend)
            text += QLatin1String("Interpolate Blend") + kLineEnd;
        if (d.iScale)
            text += QLatin1String("Interpolate Scale") + kLineEnd;
        if (d.iAngle)
            text += QLatin1String("Interpolate Angle") + kLineEnd;
        text += clsnSectionText(frame->clsn[Clsn1Default], clsn1, defaultSuffix);
        text += clsnSectionText(frame->clsn[Clsn2Default], clsn2, defaultSuffix);
        text += clsnSectionText(frame->clsn[Clsn1], clsn1, suffix);
        text += clsnSectionText(frame->clsn[Clsn2], clsn2, suffix);
        text += frameLine(d) + kLineEnd;
    }
    return text;
}

// The codec must not be null, as it is used unchecked.
QByteArray QAirWriter::encode(const QString& text, QTextCodec* codec)
{
    switch (codec->mibEnum()) {
    case 106:  // UTF-8
    case 1013: // UTF-16BE
    case 1014: // UTF-16LE
    case 1015: // UTF-16
    case 1017: // UTF-32
    case 1018: // UTF-32BE
    case 1019: // UTF-32LE
    {
        // The mark is written explicitly, in the encoding's own byte order.
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        // IgnoreHeader keeps the codec from adding a mark of its own, so this one is written once.
        const QString marked = QChar(0xFEFF) + text;
        return codec->fromUnicode(marked.constData(), int(marked.size()), &state);
    }
    default:
        break;
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec->fromUnicode(text.constData(), int(text.size()), &state);
}
