/*
 * Keeps the state of a sprite or animation canvas and paints it. Selecting an item copies its
 * records out of the sprite or animation store into the public fields, layout() turns those fields
 * and the zoom level into canvas rectangles, and painting reads the result. In animation view
 * setCurrent() picks the action and setFrame() must follow, since it looks the frame up in the
 * current action. Edits made on the copied records reach the stores only through commit(). Code
 * that changes the axis, zoom or records directly has to call layout() or refresh() before the
 * next paint.
 */
#include "media/render/qsprrender.h"

#include "media/animations/qanimations.h"
#include "media/render/frameblend.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/qsprites.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

// Q_INIT_RESOURCE registers the compiled-in images explicitly, which is needed when they are
// linked from a static library, where the linker may drop their automatic registration.
static void initRenderImages()
{
    Q_INIT_RESOURCE(renderimages);
}

// Indexed by zoomLevel. Level 2 is actual size, and from there on the scale is the whole number
// level - 1, so casting it to int loses nothing.
const float QSprRender::zoomScales[10] = {0.25f, 0.5f, 1, 2, 3, 4, 5, 6, 7, 8};

QSprRender::QSprRender()
{
    initRenderImages();
    loadCrosshairs(0, QString(), QString(), QString());
    setClsnColors(Qt::red, Qt::magenta, Qt::blue, Qt::darkBlue);
}

QSprRender::~QSprRender() = default;

// Never below 1, so crosshairs keep their full size when the sprite is shown reduced.
int QSprRender::zoomFactor() const
{
    const float s = scale();
    return s > 1 ? int(s) : 1;
}

// Distance from the corner of a magnified pixel to its middle: 2 at scale 4, 1 at scale 3, 0 at
// actual size and below.
int QSprRender::zoomHalf() const
{
    return scale() > 1 ? zoomFactor() / 2 : 0;
}

int QSprRender::lineWidth() const
{
    return zoomLevel >= 3 ? int(scale()) : 1;
}

// ---- Setters ---------------------------------------------------------------

void QSprRender::setShowCross(bool main, bool anim)
{
    showMainCross = main;
    showAnimCross = anim;
}

// The defaults come last in the parameters, whereas setClsnColors takes and stores each default
// right after its own kind; the two orders must not be mixed up.
void QSprRender::setClsnVisibility(bool clsn1, bool clsn2, bool clsn1Default, bool clsn2Default,
                                   bool rulers)
{
    clsnVisible[Clsn1] = clsn1;
    clsnVisible[Clsn2] = clsn2;
    clsnVisible[Clsn1Default] = clsn1Default;
    clsnVisible[Clsn2Default] = clsn2Default;
    showRulers = rulers;
}

void QSprRender::setDrawOrder(bool clsnOverAxisOn, bool spriteOverGuidesOn)
{
    clsnOverAxis = clsnOverAxisOn;
    spriteOverGuides = spriteOverGuidesOn;
}

// The percentage becomes a painter opacity, so 40 gives 0.4. An onion image already loaded keeps
// its colours here, because the effect is worked into its colour table by setOnionSprite.
void QSprRender::setOnion(bool enabled, int effect, int percent)
{
    onionEnabled = enabled;
    onionEffect = effect;
    onionOpacity = percent / 100.0;
}

void QSprRender::setClsnColors(const QColor& clsn1, const QColor& clsn1Default, const QColor& clsn2,
                               const QColor& clsn2Default)
{
    clsnColors[0] = clsn1;
    clsnColors[1] = clsn1Default;
    clsnColors[2] = clsn2;
    clsnColors[3] = clsn2Default;
}

void QSprRender::setClsnMode(bool on, int kind)
{
    clsnMode = on;
    clsnKind = ClsnKind(kind);
    clearSelection();
}

void QSprRender::setShowTransparency(bool on)
{
    showTransparency = on;
    requestUpdate();
}

// ---- The item shown --------------------------------------------------------

QVector<QRgb> QSprRender::colorTableFor(int palette, int effect) const
{
    // The archive's palette is copied before the channels are swapped, so an onion effect never
    // alters the stored colours. A negative index or missing palette data gives 256 fully
    // transparent entries.
    const uchar* data = sprites && palette >= 0 ? sprites->paletteData(uint(palette)) : nullptr;
    if (!data)
        return QVector<QRgb>(256, 0);
    QRGBPal copy;
    std::memcpy(copy.bytes(), data, QRGBPal::Bytes);
    QRGBPalette colours(&copy);
    switch (effect) {
    case 1:
        colours.swapChannels(9, nullptr);
        break;
    case 2:
        colours.swapChannels(13, nullptr);
        break;
    case 3:
        colours.swapChannels(14, nullptr);
        break;
    default:
        break;
    }
    return QRGBPalette::colorTable(copy);
}

// Takes the palette number from spriteInfo, so the callers fill that first. An index out of range
// empties both the image and its colour table.
void QSprRender::loadSpriteImage(int i)
{
    if (sprites && i >= 0 && i < sprites->count()) {
        image = sprites->image(uint(i), -1);
        // Bit 2 of the flip mirrors left to right and bit 1 top to bottom, so 3 does both;
        // layout() mirrors the axis by the same values.
        if (mode == AnimationView && frameData.flip != 0)
            image = image.mirrored(frameData.flip & 2, frameData.flip & 1);
        colorTable = colorTableFor(spriteInfo.palette, 0);
    } else {
        image = QImage();
        colorTable.clear();
    }
}

// Raises the zoom until the sprite covers at least one canvas pixel, as layout() cuts sizes to
// whole numbers: 3 pixels at 0.25 give 0, at 0.5 they give 1, and a single pixel needs actual
// size. It never lowers the zoom, and zoomOut() refuses the same steps.
void QSprRender::fitZoomToImage()
{
    const int w = spriteSize.width;
    const int h = spriteSize.height;
    if (w <= 1 || h <= 1)
        zoomLevel = qMax<quint8>(zoomLevel, 2);
    else if (w <= 3 || h <= 3)
        zoomLevel = qMax<quint8>(zoomLevel, 1);
}

// The sprite's info and size and the rest of the frame record stay as they were; the callers
// overwrite them.
void QSprRender::clear()
{
    // A drag still open on the sprite being forgotten ends here.
    if (sprites)
        sprites->endInfoEdit();
    boxes.clear();
    anySelected = false;
    currentBox = -1;
    current = 0;
    showsNothing = false;
    frameSprite = -1;
    frameData.x = 0;
    frameData.y = 0;
    image = QImage();
    colorTable.clear();
}

void QSprRender::setCurrent(int i)
{
    clear();
    if (mode == SpriteView) {
        if (sprites && i >= 0 && i < sprites->count()) {
            current = i;
            spriteInfo = sprites->info(uint(i));
            spriteSize = sprites->size(uint(i));
            fitZoomToImage();
            layout();
        } else {
            spriteInfo = SpriteInfo();
            spriteSize = SpriteSize();
            // Only a negative index blanks the canvas; one past the end leaves an empty image but
            // still draws the overlays.
            showsNothing = i < 0;
        }
        loadSpriteImage(i);
    } else {
        if (animations && i >= 0 && i < animations->count()) {
            current = i;
            actionInfo = animations->actionInfo(i);
        } else {
            actionInfo = AnimActionInfo();
            frameData = AnimFrameData();
        }
    }
}

void QSprRender::setFrame(int j)
{
    if (mode != AnimationView || !animations || j < 0 || j >= animations->frameCount(current)) {
        actionInfo = AnimActionInfo();
        frameData = AnimFrameData();
        return;
    }
    frameIndex = j;
    frameData = animations->frame(current, j);
    // A frame names its sprite by group and number, not by index. When none matches, -1 leads to
    // an empty image, while the frame's boxes are still loaded.
    frameSprite = sprites ? sprites->find(0, quint16(frameData.group), quint16(frameData.number)) : -1;
    if (frameSprite >= 0) {
        spriteInfo = sprites->info(uint(frameSprite));
        spriteSize = sprites->size(uint(frameSprite));
    } else {
        spriteInfo = SpriteInfo();
        spriteSize = SpriteSize();
    }
    loadSpriteImage(frameSprite);
    loadClsn();
    // The zoom may change here, so this comes before layout(), which also places the boxes just
    // loaded.
    fitZoomToImage();
    layout();
}

// A negative index means the sprite's own palette. The number goes through the remap model and is
// used unchanged if that yields nothing. Only the colour table is replaced; drawSprite() applies
// it at the next paint.
void QSprRender::setPalette(int i)
{
    const int p = i >= 0 ? i : int(spriteInfo.palette);
    const int r = sprites ? sprites->remapModel()->remapPalette(p, sprites) : -1;
    colorTable = colorTableFor(r >= 0 ? r : p, 0);
}

void QSprRender::setOnionSprite(int i)
{
    if (sprites && i >= 0 && i < sprites->count()) {
        onionSprite = i;
        onionInfo = sprites->info(uint(i));
        onionSize = sprites->size(uint(i));
        onionImage = sprites->image(uint(i), -1);
        onionImage.setColorTable(colorTableFor(onionInfo.palette, onionEffect));
        layout();
    } else {
        onionInfo = SpriteInfo();
        onionSize = SpriteSize();
        onionImage = QImage();
    }
}

// Writes one copied record back: 0 the sprite info, 1 the action, 2 the frame.
void QSprRender::commit(int what)
{
    switch (what) {
    case 0:
        if (sprites)
            sprites->changeInfo(uint(current), spriteInfo);
        break;
    case 1:
        if (animations)
            animations->setActionName(current, actionInfo);
        break;
    case 2:
        if (animations) {
            // Must run before setFrame() below stores the new record, as the old flip is then gone
            // and the change could not be noticed. The reload mirrors a fresh image rather than
            // one already mirrored.
            if (frameData.flip != animations->frame(current, frameIndex).flip)
                loadSpriteImage(frameSprite);
            animations->setFrame(current, frameIndex, frameData);
        }
        break;
    default:
        break;
    }
}

// ---- View ------------------------------------------------------------------

void QSprRender::refresh()
{
    layout();
    requestUpdate();
}

void QSprRender::update()
{
    requestUpdate();
}

void QSprRender::zoomIn()
{
    if (zoomLevel < 9)
        ++zoomLevel;
    refresh();
}

void QSprRender::zoomOut()
{
    const int w = spriteSize.width;
    const int h = spriteSize.height;
    switch (zoomLevel) {
    case 0:
        break;
    case 1:
        if (w <= 3 || h <= 3)
            return;
        zoomLevel = 0;
        break;
    case 2:
        if (w <= 1 || h <= 1)
            return;
        zoomLevel = 1;
        break;
    default:
        --zoomLevel;
        break;
    }
    refresh();
}

void QSprRender::layout()
{
    const double s = scale();
    const int ax = axis.x();
    const int ay = axis.y();

    backgroundRect = QRect(int(s * backgroundOffset.x() + ax), int(s * backgroundOffset.y() + ay),
                           int(s * background.width()), int(s * background.height()));

    const int w = spriteSize.width;
    const int h = spriteSize.height;
    // An animation frame without a sprite keeps the previous corner.
    QPoint corner = spriteRect.topLeft();
    if (mode == SpriteView) {
        corner = QPoint(int(ax - s * spriteInfo.x), int(ay - s * spriteInfo.y));
    } else if (frameSprite >= 0) {
        // Mirroring moves the axis to the opposite side: with width 40 and axis x 10 it becomes
        // 29. A frame offset of 5 then gives 24, and at scale 2 with the canvas axis at 250 the
        // left edge lands on 202. drawSprite() uses the same flippedAxis.
        const int fx = (frameData.flip == 2 || frameData.flip == 3) ? w - 1 - spriteInfo.x : spriteInfo.x;
        const int fy = (frameData.flip == 1 || frameData.flip == 3) ? h - 1 - spriteInfo.y : spriteInfo.y;
        flippedAxis = QPoint(fx - frameData.x, fy - frameData.y);
        corner = QPoint(int(ax - s * flippedAxis.x()), int(ay - s * flippedAxis.y()));
    }
    spriteRect = QRect(corner.x(), corner.y(), int(s * w), int(s * h));

    onionRect = QRect(int(ax - s * onionInfo.x), int(ay - s * onionInfo.y), int(s * onionSize.width),
                      int(s * onionSize.height));

    const int f = zoomFactor();
    const int half = zoomHalf();
    // Centres a crosshair on the middle of the magnified pixel instead of its corner. At scale 4
    // with the axis at 250, a cross 21 pixels wide starts at 250 + 2 - 42 = 210, so its centre is
    // 252.
    const auto crossAt = [&](const QImage& cross, double px, double py) {
        const int cw = cross.width() * f;
        const int ch = cross.height() * f;
        return QRect(int(s * px + half - cw / 2 + ax), int(s * py + half - ch / 2 + ay), cw, ch);
    };
    mainCrossRect = crossAt(mainCross, 0, 0);
    animCrossRect = crossAt(animCross, frameData.x, frameData.y);
    extraCrossRect = crossAt(extraCross, extraAxis.x(), extraAxis.y());

    if (mode == AnimationView)
        layoutBoxes();
}

// ---- Paint -----------------------------------------------------------------

void QSprRender::paint(QPainter* painter, QPaintEvent* event)
{
    const QSize size(painter->device()->width(), painter->device()->height());
    // The OpenGL paint engine has no Multiply, Lighten or Difference: a
    // blended frame is composed on a raster image and shown as a whole.
    const QPaintEngine* engine = painter->paintEngine();
    if (engine && engine->type() != QPaintEngine::Raster && needsRasterBlend()) {
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter raster(&canvas);
        paintScene(&raster, canvas.rect(), size);
        // The painter has to finish with the canvas before the canvas is drawn as an image.
        raster.end();
        painter->drawImage(0, 0, canvas);
        return;
    }
    paintScene(painter, event ? event->rect() : QRect(QPoint(0, 0), size), size);
}

bool QSprRender::needsRasterBlend() const
{
    return !suspended && sprites && mode == AnimationView && blendNeedsRaster(frameData.trans) && !image.isNull();
}

void QSprRender::paintScene(QPainter* painter, const QRect& exposed, const QSize& size)
{
    // What is drawn later covers what came before, so the two order flags decide only whether
    // guides and crosshairs come before or after the sprite and boxes. Rulers are drawn last, even
    // while suspended.
    painter->fillRect(exposed, backgroundBrush);
    if (!suspended && !showsNothing) {
        const float s = scale();
        const quint8 t = quint8(lineWidth());
        if (!background.isNull())
            painter->drawImage(backgroundRect, background);
        if (onionEnabled && !onionImage.isNull()) {
            painter->setOpacity(onionOpacity);
            painter->drawImage(onionRect, onionImage);
            painter->setOpacity(1);
        }
        if (spriteOverGuides)
            drawGuides(painter, s, t, size);
        drawSprite(painter);
        if (clsnOverAxis)
            drawCrosshairs(painter);
        if (mode == AnimationView)
            drawClsn(painter, t);
        if (!clsnOverAxis)
            drawCrosshairs(painter);
        if (!spriteOverGuides)
            drawGuides(painter, s, t, size);
    }
    if (showRulers)
        drawRulers(painter, size);
}

void QSprRender::drawSprite(QPainter* painter)
{
    if (!sprites || image.isNull())
        return;
    const bool indexed = image.format() == QImage::Format_Indexed8;
    if (indexed && !colorTable.isEmpty()) {
        QVector<QRgb> table = colorTable;
        // Showing transparency makes colour 0 opaque in a copy, so colorTable keeps its real alpha
        // for later paints.
        if (showTransparency)
            table[0] = table[0] | 0xff000000u;
        image.setColorTable(table);
    }
    if (mode == SpriteView) {
        painter->drawImage(spriteRect, image);
        return;
    }

    const double s = scale();
    painter->save();
    // The steps act on the image in reverse: its axis moves to the origin, it is scaled, rotated,
    // then moved to the canvas axis. Qt turns clockwise for positive angles, hence the minus sign.
    // A frame scale of 0 counts as 1. spriteRect reflects neither the angle nor these scales.
    painter->translate(axis.x(), axis.y());
    painter->rotate(-double(frameData.angle));
    const double sx = frameData.scaleX == 0 ? 1.0 : double(frameData.scaleX);
    const double sy = frameData.scaleY == 0 ? 1.0 : double(frameData.scaleY);
    painter->scale(sx * s, sy * s);
    painter->translate(-flippedAxis.x(), -flippedAxis.y());

    if (frameData.trans == 0) {
        painter->drawImage(0, 0, image);
    } else {
        if (showTransparency && !colorTable.isEmpty() && indexed) {
            // Inverting the alpha turns 0 into 255 and 255 into 0, so this pass paints just the
            // parts the sprite leaves transparent. The image then carries the inverted table, and
            // drawBlendedFrame is handed the real one separately.
            QVector<QRgb> inverse = colorTable;
            for (QRgb& c : inverse)
                c = (c & 0x00ffffffu) | (QRgb(255 - qAlpha(c)) << 24);
            image.setColorTable(inverse);
            painter->drawImage(0, 0, image);
        }
        drawBlendedFrame(painter, image, colorTable, frameData.trans, frameData.src, frameData.dst);
    }
    painter->restore();
}
