// The canvas overlays: background gradient and screen picture, crosshairs,
// guide lines and rulers.
#include "media/render/qsprrender.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>

namespace {

const char* const crossSet0[3] = {":/imgs/Imgs/sff.png", ":/imgs/Imgs/air.png", ":/imgs/Imgs/extra.png"};
const char* const crossSet1[3] = {":/imgs/Imgs/cruz.png", ":/imgs/Imgs/cruz2.png", ":/imgs/Imgs/cruz3.png"};

// A file that does not exist falls back to the picture of the first set at the same place; which
// is 0 for the main cross, 1 for the animation cross and 2 for the extra cross.
QImage crossOrDefault(const QString& file, int which)
{
    if (QFileInfo::exists(file))
        return QImage(file);
    return QImage(QLatin1String(crossSet0[which]));
}

} // namespace

void QSprRender::rebuildBackgroundBrush()
{
    // The gradient spans the height of the view in pixels, so it has to be rebuilt when the height
    // changes as well as when a colour does; resize() and setBackground() see to that.
    QLinearGradient gradient(0, 0, 0, viewSize().height());
    gradient.setColorAt(0, topColor);
    gradient.setColorAt(1, bottomColor);
    backgroundBrush = QBrush(gradient);
}

void QSprRender::setBackground(const QColor& top, const QColor& bottom, quint8 type, int x, int y,
                               const QString& file)
{
    topColor = top;
    bottomColor = bottom;
    rebuildBackgroundBrush();
    backgroundOffset = QPoint(x, y);
    // Types 1 to 4 choose a built-in picture and 5 the given file; a value outside these clears
    // the picture and leaves the gradient.
    switch (type) {
    case 1:
        background = QImage(QStringLiteral(":/imgs/Imgs/240p.png"));
        break;
    case 2:
        background = QImage(QStringLiteral(":/imgs/Imgs/480p.png"));
        break;
    case 3:
        background = QImage(QStringLiteral(":/imgs/Imgs/720p.png"));
        break;
    case 4:
        background = QImage(QStringLiteral(":/imgs/Imgs/1080p.png"));
        break;
    case 5:
        background = QImage(file);
        break;
    default:
        background = QImage();
        break;
    }
}

void QSprRender::loadCrosshairs(quint8 type, const QString& sprite, const QString& animation,
                                const QString& extra)
{
    // A type above 2 changes none of the three pictures.
    const char* const* set = nullptr;
    if (type == 0)
        set = crossSet0;
    else if (type == 1)
        set = crossSet1;
    if (set) {
        mainCross = QImage(QLatin1String(set[0]));
        animCross = QImage(QLatin1String(set[1]));
        extraCross = QImage(QLatin1String(set[2]));
    } else if (type == 2) {
        mainCross = crossOrDefault(sprite, 0);
        animCross = crossOrDefault(animation, 1);
        extraCross = crossOrDefault(extra, 2);
    }
}

void QSprRender::resize(QResizeEvent* event)
{
    noteResize(event->size());
    rebuildBackgroundBrush();
}

void QSprRender::drawCrosshairs(QPainter* painter)
{
    if (showMainCross)
        painter->drawImage(mainCrossRect, mainCross);
    if (showAnimCross && mode == AnimationView)
        painter->drawImage(animCrossRect, animCross);
    if (showExtraCross)
        painter->drawImage(extraCrossRect, extraCross);
}

void QSprRender::drawGuides(QPainter* painter, float s, quint8 t, const QSize& size)
{
    if (!showGuides)
        return;
    const double sd = s;
    const int half = zoomHalf();
    // The pen is as wide as one image pixel on the screen, 3 at scale 3. A width that rounds to 0
    // still draws, since Qt takes it as a one-pixel line.
    painter->setPen(QPen(QColor(0, 255, 255), qRound(sd), Qt::SolidLine));
    const int y = int(sd * guide.y() + axis.y() + half);
    painter->drawLine(-t, y, size.width() + t, y);
    const int x = int(sd * guide.x() + axis.x() + half);
    painter->drawLine(x, -t, x, size.height() + t);
}

QVector<RulerTick> QSprRender::rulerTicks(int axisPos, int length, quint8 level)
{
    QVector<RulerTick> ticks;
    const double s = zoomScales[qMin<quint8>(level, 9)];
    // A tick stands about every 10 screen pixels at a whole number of image pixels: scale 2 gives
    // a step of 5 and p = 10. Above scale 10 the step would be 0, which p <= 0 catches before the
    // division.
    const int step = int(10 / s);
    const int p = int(s * step);
    if (length < 30 || p <= 0)
        return ticks;
    const int n = (length - 30) / p;
    // The first 30 pixels belong to the other ruler. With p = 10, a step of 5 and the axis at 130,
    // first is 30 and k0 is 10, so tick 10 stands at 130 with the value 0. An axis at 15 gives
    // first 25 and k0 -1, and the tick at 25 reads 5.
    const int first = (axisPos - 30) % p + 30;
    const int k0 = (axisPos - first) / p;
    for (int i = 0; i <= n; ++i) {
        RulerTick tick;
        tick.pos = first + i * p;
        tick.major = (k0 - i) % 5 == 0;
        tick.labelled = tick.major && i != 0;
        tick.value = (i - k0) * step;
        ticks.append(tick);
    }
    return ticks;
}

void QSprRender::drawRulers(QPainter* painter, const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    painter->fillRect(QRect(QPoint(0, 0), QPoint(29, h - 1)), topColor);
    painter->fillRect(QRect(QPoint(30, 0), QPoint(w - 1, 29)), topColor);
    painter->fillRect(QRect(QPoint(10, 10), QPoint(19, h + 9)), Qt::white);
    painter->fillRect(QRect(QPoint(20, 10), QPoint(w + 9, 19)), Qt::white);

    painter->setPen(QPen(Qt::black));
    painter->setBrush(Qt::NoBrush);
    const double s = scale();
    // The same spacing as in rulerTicks(): it makes a label's box ten ticks wide, centred on its
    // tick.
    const int p = int(s * int(10 / s));
    for (const RulerTick& tick : rulerTicks(axis.x(), w, zoomLevel)) {
        painter->drawLine(tick.pos, tick.major ? 20 : 24, tick.pos, 29);
        if (tick.labelled)
            painter->drawText(QRect(tick.pos - 5 * p, 0, 10 * p, 30), Qt::AlignCenter,
                              QStringLiteral("%1").arg(tick.value));
    }
    for (const RulerTick& tick : rulerTicks(axis.y(), h, zoomLevel)) {
        painter->drawLine(tick.major ? 20 : 24, tick.pos, 29, tick.pos);
        if (tick.labelled)
            painter->drawText(QRect(0, tick.pos - 5 * p, 30, 10 * p), Qt::AlignCenter,
                              QStringLiteral("%1").arg(tick.value));
    }
}
