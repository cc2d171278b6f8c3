#pragma once
// Shared by the animation tests: readable dumps of a model and of a message
// list, so a failing comparison shows what differs.

#include <QIcon>
#include <QImage>
#include <QStringList>

#include "core/base/qmessages.h"
#include "media/animations/qanimations.h"

namespace animtest {

inline QString frameDump(const AnimFrameData& d)
{
    return QStringLiteral("%1%2,%3 %4,%5 t%6 f%7 b%8/%9/%10 s%11,%12 a%13 i%14%15%16%17")
        .arg(d.loop ? QStringLiteral("L ") : QString())
        .arg(d.group)
        .arg(d.number)
        .arg(d.x)
        .arg(d.y)
        .arg(d.time)
        .arg(d.flip)
        .arg(d.trans)
        .arg(d.src)
        .arg(d.dst)
        .arg(double(d.scaleX))
        .arg(double(d.scaleY))
        .arg(double(d.angle))
        .arg(d.iOffset ? 'O' : '-')
        .arg(d.iBlend ? 'B' : '-')
        .arg(d.iScale ? 'S' : '-')
        .arg(d.iAngle ? 'A' : '-');
}

inline QString boxesDump(const QList<QRect>& boxes)
{
    QStringList parts;
    for (const QRect& r : boxes)
        parts << QStringLiteral("(%1,%2,%3,%4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    return parts.join(QLatin1Char(' '));
}

// One line per action and per frame; source lines only when asked for.
inline QStringList modelDump(const QAnimations& model, bool withLines = false)
{
    QStringList out;
    for (const AnimAction* a : model.actions) {
        QString head = QStringLiteral("action %1 \"%2\"").arg(a->number).arg(a->name);
        if (withLines)
            head += QStringLiteral(" @%1/%2").arg(a->firstLine).arg(a->headerLine);
        out << head;
        for (const AnimFrame* f : a->frames) {
            QString line = QStringLiteral("  ") + frameDump(f->data);
            for (int k = 0; k < 4; ++k) {
                if (!f->clsn[k].isEmpty())
                    line += QStringLiteral(" c%1[%2]").arg(k).arg(boxesDump(f->clsn[k]));
            }
            if (withLines) {
                QStringList lines;
                for (int l : f->lines)
                    lines << QString::number(l);
                line += QStringLiteral(" @") + lines.join(QLatin1Char(','));
            }
            out << line;
        }
    }
    return out;
}

inline QImage iconImage(const QVariant& v)
{
    return v.value<QIcon>().pixmap(16, 16).toImage();
}

// "E:" for errors, "W:" for warnings, "I:" for information, then the text.
inline QStringList messageDump(const QMessages& messages)
{
    const QImage warning = QIcon(QStringLiteral(":/imgs/Imgs/warn.png")).pixmap(16, 16).toImage();
    const QImage info = QIcon(QStringLiteral(":/imgs/Imgs/info.png")).pixmap(16, 16).toImage();
    QStringList out;
    for (int r = 0; r < messages.rowCount(); ++r) {
        const QModelIndex index = messages.index(r);
        const QImage icon = iconImage(messages.data(index, Qt::DecorationRole));
        const QString kind = icon == warning ? QStringLiteral("W:") : icon == info ? QStringLiteral("I:") : QStringLiteral("E:");
        out << kind + messages.data(index).toString();
    }
    return out;
}

// An AIR file of exactly size bytes: one action of as many frames as fit in
// the densest text there is, and a comment filling the rest.
inline QByteArray airOfSize(qint64 size, int* frames)
{
    QByteArray air = "[Begin Action 0]\n";
    const QByteArray frame = "0,0,0,0,1\n";
    *frames = int((size - air.size() - 3) / frame.size());
    air.reserve(size);
    for (int i = 0; i < *frames; ++i)
        air += frame;
    air += ';' + QByteArray(size - air.size() - 2, 'x') + '\n';
    return air;
}

} // namespace animtest
