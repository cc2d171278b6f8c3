/*
 * Shows the current frames of two animations over a background and lets the mouse drag one against
 * the other to find their offset. A caller picks an action and then a frame for each layer, which
 * loads the sprite; layout() turns origin, offset, scales and zoom into view rectangles. Painting
 * and hit testing both rely on those results, so a change of state has to reach layout() before it
 * shows. Layer 0 sits at the origin and layer 1 at the origin plus the scaled offset.
 */
#include "media/render/qsproffrender.h"

#include "media/animations/qanimations.h"
#include "media/render/frameblend.h"
#include "sprites/qsprites.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

// An image file the user configured; none named gives a null image quietly.
static QImage userImage(const QString& file)
{
    return file.isEmpty() ? QImage() : QImage(file);
}

// Qt needs this registration when the resources are linked in from a static library, and the macro
// must stand outside any namespace. It runs before the constructor loads the first built-in
// crosshairs.
static void initRenderImages()
{
    Q_INIT_RESOURCE(renderimages);
}

// Indexed by zoom level; wheel() keeps the level within 0 to 9 to match.
const float QSprOffRender::zoomScales[10] = {0.25f, 0.5f, 1, 2, 3, 4, 5, 6, 7, 8};

QSprOffRender::QSprOffRender()
{
    initRenderImages();
    loadCrosshairs(0, QString(), QString());
}

QSprOffRender::~QSprOffRender() = default;

// ---- Setters ---------------------------------------------------------------

void QSprOffRender::setOffset(float x, float y)
{
    m_offsetX = x;
    m_offsetY = y;
}

// Only the low bit of layer counts, here and in the other layer setters. The sprite on show stays
// until setLayerFrame() looks it up again.
void QSprOffRender::setLayerSprites(quint8 layer, QSprites* sprites)
{
    m_info[layer & 1].sprites = sprites;
}

void QSprOffRender::setLayerAnimations(quint8 layer, QAnimations* animations)
{
    m_info[layer & 1].animations = animations;
}

void QSprOffRender::setResolution(int width, int height)
{
    m_resWidth = width;
    m_resHeight = height;
}

// Call after setResolution(), whose values are read here. In wide mode the reference height is
// 9/16 of the width: 1280 gives 720, and a local height of 240 then gives a screen scale of 3.
// That scale is shared by both layers for the offset, so the last call decides it.
void QSprOffRender::setLayerScale(quint8 layer, int localWidth, int localHeight, float xscale, float yscale,
                                  bool wide)
{
    Q_UNUSED(localWidth)
    const double reference = wide ? 9.0 * m_resWidth * 0.0625 : double(m_resHeight);
    const double local = localHeight > 0 ? localHeight : 240;
    float screen = float(reference / local);
    // A resolution of 0 would shrink the sprites to nothing and leave no scale to divide drags by.
    if (!(screen > 0))
        screen = 1;
    m_screenScale = screen;
    m_data[layer & 1].xscale = xscale * screen;
    m_data[layer & 1].yscale = yscale * screen;
}

// The gradient spans the view's height, so a resize has to build it anew.
void QSprOffRender::rebuildBackgroundBrush()
{
    QLinearGradient gradient(0, 0, 0, viewSize().height());
    gradient.setColorAt(0, m_startColor);
    gradient.setColorAt(1, m_endColor);
    m_backgroundBrush = QBrush(gradient);
}

void QSprOffRender::setBackground(const QColor& start, const QColor& end, quint8 type, const QString& file)
{
    m_startColor = start;
    m_endColor = end;
    rebuildBackgroundBrush();
    m_background = type == 5 ? userImage(file) : QImage(QStringLiteral(":/imgs/Imgs/480p.png"));
}

// An unknown type keeps the present crosshairs. Their rectangles follow the new image sizes at the
// next layout().
void QSprOffRender::loadCrosshairs(quint8 type, const QString& first, const QString& second)
{
    switch (type) {
    case 0:
        m_data[0].cross = QImage(QStringLiteral(":/imgs/Imgs/air.png"));
        m_data[1].cross = QImage(QStringLiteral(":/imgs/Imgs/extra.png"));
        break;
    case 1:
        m_data[0].cross = QImage(QStringLiteral(":/imgs/Imgs/cruz2.png"));
        m_data[1].cross = QImage(QStringLiteral(":/imgs/Imgs/cruz3.png"));
        break;
    case 2:
        m_data[0].cross = userImage(first);
        m_data[1].cross = userImage(second);
        break;
    default:
        break;
    }
}

// ---- The shown frames ------------------------------------------------------

void QSprOffRender::setLayerAnimation(quint8 layer, uint action)
{
    SprOffLayerInfo& info = m_info[layer & 1];
    SprOffRenderData& data = m_data[layer & 1];
    if (!info.animations || action >= uint(info.animations->count())) {
        data.action = 0;
        data.image = QImage();
        // A layer without image has no size: nothing invisible is hit or sized for.
        info.sprite = SpriteInfo();
        info.size = SpriteSize();
        return;
    }
    // Only the action is chosen here; setLayerFrame() must follow to load a sprite, since it looks
    // the frame up in this action.
    data.action = action;
}

void QSprOffRender::setLayerFrame(quint8 layer, uint frame)
{
    SprOffLayerInfo& info = m_info[layer & 1];
    SprOffRenderData& data = m_data[layer & 1];
    if (!info.animations || frame >= uint(info.animations->frameCount(int(data.action)))) {
        data.image = QImage();
        info.sprite = SpriteInfo();
        info.size = SpriteSize();
        return;
    }
    data.frame = frame;
    info.frame = info.animations->frame(int(data.action), int(frame));
    const int index = info.sprites ? info.sprites->find(0, quint16(info.frame.group), quint16(info.frame.number)) : -1;
    if (index < 0) {
        info.sprite = SpriteInfo();
        info.size = SpriteSize();
        data.image = QImage();
    } else {
        info.sprite = info.sprites->info(uint(index));
        info.size = info.sprites->size(uint(index));
        data.image = info.sprites->image(uint(index), -1);
        // Kept because additive blending overwrites the image's table with greys;
        // drawBlendedFrame() puts these colours back. It is empty for a true-colour image.
        data.palette = data.image.colorTable();
        // Bit 2 mirrors left to right and bit 1 top to bottom, so 3 does both.
        if (info.frame.flip != 0)
            data.image = data.image.mirrored(info.frame.flip & 2, info.frame.flip & 1);
    }
    // The guard may raise the zoom level, which layout() reads, so it goes first.
    zoomGuard();
    layout();
}

void QSprOffRender::setSecondLayerFlip(bool horizontal, bool vertical)
{
    // Loading the frame afresh drops the flip of an earlier call, so repeated calls do not pile
    // up. The flip bits are toggled along with the image because layout() mirrors the axis by
    // them: a frame already flipped sideways returns to its unflipped state.
    setLayerFrame(1, m_data[1].frame);
    if (horizontal)
        m_info[1].frame.flip ^= 2;
    if (vertical)
        m_info[1].frame.flip ^= 1;
    if (horizontal || vertical) {
        m_data[1].image = m_data[1].image.mirrored(horizontal, vertical);
        layout();
    }
}

void QSprOffRender::zoomGuard()
{
    const int sides[4] = {m_info[0].size.width, m_info[0].size.height, m_info[1].size.width, m_info[1].size.height};
    int smallest = sides[0];
    for (int side : sides)
        smallest = qMin(smallest, side);
    // layout() cuts sizes to whole pixels, so tiny sprites could vanish. At scale 1, a side of 3
    // is 0 pixels at zoom 0.25 but 1 at 0.5, and a side of 1 needs zoom 1.
    if (smallest <= 1 && m_zoomLevel <= 1)
        m_zoomLevel = 2;
    else if (smallest <= 3 && m_zoomLevel == 0)
        m_zoomLevel = 1;
}

// For use after setters that merely store values, such as setOffset(); setLayerFrame() lays out by
// itself but does not ask for a repaint.
void QSprOffRender::refresh()
{
    layout();
    requestUpdate();
}

// ---- Layout ----------------------------------------------------------------

QPoint QSprOffRender::layerAxis(int layer) const
{
    if (layer == 0)
        return m_origin;
    // Still in unzoomed view units: an offset of 10 at screen scale 3 lies 30 units from the
    // origin.
    return m_origin + QPoint(qRound(m_screenScale * m_offsetX), qRound(m_screenScale * m_offsetY));
}

QPoint QSprOffRender::screenAxis(int layer) const
{
    const double z = zoom();
    const QPoint axis = layerAxis(layer);
    return QPoint(qRound(z * axis.x()), qRound(z * axis.y()));
}

void QSprOffRender::layout()
{
    const double z = zoom();
    m_backgroundRect = QRect(int(z * m_backgroundPos.x()), int(z * m_backgroundPos.y()),
                             int(z * m_background.width()), int(z * m_background.height()));
    // Crosshairs grow by whole zoom steps and never shrink below their own size. The half step h
    // centres them on the enlarged pixel at the axis: at zoom 4 a 16 pixel cross is 64 wide and
    // starts at axis + 2 - 32.
    const int m = z > 1 ? int(z) : 1;
    const int h = z > 1 ? m / 2 : 0;
    for (int layer = 0; layer < 2; ++layer) {
        const SprOffLayerInfo& info = m_info[layer];
        SprOffRenderData& data = m_data[layer];
        const QPoint axis = screenAxis(layer);
        if (!data.image.isNull()) {
            // In a mirrored image the axis counts from the opposite edge: width 40 with axis 10
            // gives 29.
            const int px = (info.frame.flip & 2) ? info.size.width - 1 - info.sprite.x : info.sprite.x;
            const int py = (info.frame.flip & 1) ? info.size.height - 1 - info.sprite.y : info.sprite.y;
            // Distance from the image's corner to the axis, scaled but not zoomed. Axis 10, frame
            // x 4 and scale 3 give 18, so at zoom 2 the sprite starts 36 pixels left of the axis.
            data.drawOffset = QPoint(int((px - info.frame.x) * double(data.xscale)),
                                     int((py - info.frame.y) * double(data.yscale)));
            data.spriteRect.moveTo(int(axis.x() - z * data.drawOffset.x()), int(axis.y() - z * data.drawOffset.y()));
        }
        data.spriteRect.setWidth(int(z * info.size.width * double(data.xscale)));
        data.spriteRect.setHeight(int(z * info.size.height * double(data.yscale)));
        const int cw = data.cross.width() * m;
        const int ch = data.cross.height() * m;
        data.crossRect = QRect(axis.x() + h - cw / 2, axis.y() + h - ch / 2, cw, ch);
    }
}

// ---- Paint -----------------------------------------------------------------

void QSprOffRender::paint(QPainter* painter, QPaintEvent* event)
{
    // Taken from the paint device rather than the host, so drawing into an image works too.
    const QSize size(painter->device()->width(), painter->device()->height());
    bool blended = false;
    for (int layer = 0; layer < 2; ++layer)
        blended |= m_info[layer].sprites && !m_data[layer].image.isNull() && blendNeedsRaster(m_info[layer].frame.trans);
    // The OpenGL paint engine lacks the blending modes: such a picture is
    // composed on a raster image and shown as a whole.
    const QPaintEngine* engine = painter->paintEngine();
    if (blended && engine && engine->type() != QPaintEngine::Raster) {
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter raster(&canvas);
        // The canvas starts out transparent, so the whole scene is painted and not just the
        // exposed part.
        paintScene(&raster, canvas.rect());
        raster.end();
        painter->drawImage(0, 0, canvas);
        return;
    }
    // Without an event the full device is painted.
    paintScene(painter, event ? event->rect() : QRect(QPoint(0, 0), size));
}

void QSprOffRender::paintScene(QPainter* painter, const QRect& exposed)
{
    painter->fillRect(exposed, m_backgroundBrush);
    if (!m_background.isNull())
        painter->drawImage(m_backgroundRect, m_background);
    // The first layer lies on top.
    drawLayer(painter, 1);
    drawLayer(painter, 0);
}

void QSprOffRender::drawLayer(QPainter* painter, int layer)
{
    const SprOffLayerInfo& info = m_info[layer];
    SprOffRenderData& data = m_data[layer];
    if (info.sprites && !data.image.isNull()) {
        const double z = zoom();
        const QPoint axis = screenAxis(layer);
        painter->save();
        painter->translate(axis);
        // QPainter applies the last transform first: the image is scaled, shifted by drawOffset,
        // zoomed, and only then turned about the axis. Positive QPainter angles run clockwise, so
        // the minus sign turns positive frame angles the other way.
        painter->rotate(-double(info.frame.angle));
        painter->scale(z, z);
        painter->translate(-data.drawOffset);
        // A frame scale of 0 stands for no scaling; used as it is, it would collapse the sprite.
        const double fx = info.frame.scaleX == 0 ? 1.0 : double(info.frame.scaleX);
        const double fy = info.frame.scaleY == 0 ? 1.0 : double(info.frame.scaleY);
        painter->scale(fx * data.xscale, fy * data.yscale);
        drawBlendedFrame(painter, data.image, data.palette, info.frame.trans, info.frame.src, info.frame.dst);
        // crossRect is in view pixels, so the layer's transform must be gone before the crosshair
        // is drawn.
        painter->restore();
    }
    if (!data.cross.isNull())
        painter->drawImage(data.crossRect, data.cross);
}

// ---- Input -----------------------------------------------------------------

int QSprOffRender::hitTest(const QPoint& p) const
{
    // Tested from the top down as painted, layer 0 before layer 1, with a layer's crosshair ahead
    // of its own sprite. Rectangles decide, so transparent pixels count as hits.
    if (m_data[0].crossRect.contains(p))
        return HitCross0;
    if (m_data[0].spriteRect.contains(p))
        return HitSprite0;
    if (m_data[1].crossRect.contains(p))
        return HitCross1;
    if (m_data[1].spriteRect.contains(p))
        return HitSprite1;
    return HitBackground;
}

void QSprOffRender::keyPress(QKeyEvent* event)
{
    Q_UNUSED(event)
}

void QSprOffRender::mousePress(QMouseEvent* event)
{
    m_dragging = true;
    m_pressPos = event->position().toPoint();
    // Moves are worked out from these starting values and the total distance, so rounding does not
    // build up during a drag.
    m_pressOffsetX = m_offsetX;
    m_pressOffsetY = m_offsetY;
    m_pressOrigin = m_origin;
    m_pressBackground = m_backgroundPos;
    m_pressHit = hitTest(m_pressPos);
}

void QSprOffRender::mouseMove(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A drag keeps the target it began with, even when the pointer crosses something else.
    const int code = m_dragging ? m_pressHit : hitTest(pos);
    if (code == HitBackground)
        setHostCursor(m_dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    else
        setHostCursor(Qt::SizeAllCursor);
    if (!m_dragging)
        return;
    const QPoint d = pos - m_pressPos;
    const double z = zoom();
    // No screen scale yet: the offset moves in view units.
    const double screen = m_screenScale > 0 ? m_screenScale : 1.0;
    if (code == HitBackground) {
        m_backgroundPos = m_pressBackground + d;
        m_origin = m_pressOrigin + d;
        layout();
        requestUpdate();
        return;
    }
    if (code == HitCross0 || code == HitSprite0) {
        // The first layer moves the origin; the offset takes the opposite
        // way, so the second layer keeps its place in the view.
        double dx = d.x() / z;
        double dy = d.y() / z;
        // Above zoom 1 the drag goes in whole units, as the origin holds integers: 7 pixels at
        // zoom 4 are 1.75, taken as 1. At screen scale 3 the offset then drops by 1/3, which
        // layerAxis() scales back to 1, cancelling the origin's step for layer 1.
        if (z > 1) {
            dx = std::floor(dx);
            dy = std::floor(dy);
        }
        m_offsetX = m_pressOffsetX - dx / screen;
        m_offsetY = m_pressOffsetY - dy / screen;
        m_origin = m_pressOrigin + QPoint(qRound(dx), qRound(dy));
    } else {
        // Here the origin stays and only the offset changes: 12 pixels at zoom 2 and screen scale
        // 3 add 2.
        m_offsetX = m_pressOffsetX + (d.x() / z) / screen;
        m_offsetY = m_pressOffsetY + (d.y() / z) / screen;
    }
    layout();
    emit offsetChanged(offset());
    requestUpdate();
}

void QSprOffRender::mouseRelease(QMouseEvent* event)
{
    Q_UNUSED(event)
    if (m_pressHit == HitBackground)
        setHostCursor(Qt::OpenHandCursor);
    m_dragging = false;
}

void QSprOffRender::wheel(QWheelEvent* event)
{
    // Qt reports 120 per wheel notch, and fine-grained devices send less at a time. The remainder
    // is carried over with its sign, so three events of 40 make one step.
    m_wheelRest += event->angleDelta().y();
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    // Computed as int, because a quint8 would wrap round below 0 before the clamp.
    m_zoomLevel = quint8(qBound(0, int(m_zoomLevel) + notches, 9));
    layout();
    requestUpdate();
}

void QSprOffRender::resize(QResizeEvent* event)
{
    // Noted first, because without a host the brush takes its height from this size.
    noteResize(event->size());
    rebuildBackgroundBrush();
    // Aligns the image's bottom right corner with the view's, in unzoomed units, replacing any
    // dragged position: a view 800 wide and an image 640 wide give x 160.
    m_backgroundPos = QPoint(event->size().width() - m_background.width(),
                             event->size().height() - m_background.height());
}
