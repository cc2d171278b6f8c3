/*
 * Undoable changes of the whole picture run in two phases: transformLayers makes a new image for
 * each layer without touching the document, and only when all of them exist do reshape, resize and
 * rotate open an undo macro, update the canvas and hand the images to the layers. Signals follow
 * once the macro is closed. A tool's stroke takes a shorter path: pushLayerEdit records the
 * pixels, then painter() aims the one shared painter at the current layer. Row 0 is the top of the
 * picture, so flatten draws from the last row upwards.
 */
#include "imageeditor/qimagecanvas.h"

#include "imageeditor/layers/qrasterlayer.h"
#include "imageeditor/painters/qindexpainter.h"
#include "imageeditor/painters/qrgbapainter.h"
#include "imageeditor/qimagepalette.h"
#include "imageeditor/undo/imagecanvasformat.h"
#include "imageeditor/undo/imagecanvassize.h"
#include "imageeditor/undo/rasterlayeredit.h"

#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <new>

namespace {

// Shared by every canvas, as both accessors are static. The functions here only store and report
// it; none compares a command's need with it.
qint64 budget = qint64(1) << 30;

qint64 heldBytes(const QUndoCommand* command)
{
    const auto* edit = dynamic_cast<const RasterLayerEdit*>(command);
    qint64 bytes = edit ? edit->heldBytes() : 0;
    // A macro keeps the commands pushed between beginMacro and endMacro as its children, so their
    // pixel copies are found only by descending into it.
    for (int i = 0; i < command->childCount(); ++i)
        bytes += heldBytes(command->child(i));
    return bytes;
}

} // namespace

qint64 QImageCanvas::bytesNeeded(const QSize& size, int format, int layers)
{
    const qint64 bytesPerPixel = format == Indexed ? 1 : 4;
    // The cast to 64 bits comes before the first multiplication, so a large picture cannot
    // overflow an int. For 1000 x 500 in RGBA with 3 layers this gives 1000 * 500 * 4 * 4 =
    // 8,000,000; negative arguments count as 0.
    return qint64(qMax(0, size.width())) * qMax(0, size.height()) * bytesPerPixel * (qMax(0, layers) + 1);
}

qint64 QImageCanvas::memoryBudget()
{
    return budget;
}

void QImageCanvas::setMemoryBudget(qint64 bytes)
{
    budget = bytes;
}

qint64 QImageCanvas::undoBytes() const
{
    qint64 bytes = 0;
    for (int i = 0; i < m_undoStack.count(); ++i)
        bytes += heldBytes(m_undoStack.command(i));
    return bytes;
}

// No painter exists yet, so painter() returns null until applyFormat has run once. The palette is
// borrowed and never deleted here.
QImageCanvas::QImageCanvas(QImagePalette* palette) : m_palette(palette), m_layers(this) {}

QImageCanvas::~QImageCanvas()
{
    delete m_painter;
    // The commands go while the layers and canvas members they were created with still exist.
    m_undoStack.clear();
}

// A request that would show the shorter side below 50 pixels is replaced by the zoom that makes
// that side 50; other requests are capped at 10. On a 100 x 200 canvas, 0.1 would give 10 x 20, so
// the zoom becomes 50 / 100 = 0.5.
void QImageCanvas::setZoom(double z)
{
    const double w = z * m_size.width();
    const double h = z * m_size.height();
    const double m = std::min(w, h);
    if (m >= 50)
        m_zoom = std::min(z, 10.0);
    else if (m_size.width() > 0 && m_size.height() > 0)
        m_zoom = w == m ? 50.0 / m_size.width() : 50.0 / m_size.height();
    // An empty canvas has no side to fit, so it keeps its zoom.
    emit zoomChanged();
}

void QImageCanvas::setPosition(int x, int y)
{
    m_position = QPoint(x, y);
    emit positionChanged();
}

QImagePainter* QImageCanvas::painter()
{
    if (!m_currentLayer || !m_painter)
        return nullptr;
    // The target is set anew on each call, because the current layer may have changed since the
    // last one.
    m_painter->setImage(m_currentLayer->imagePtr());
    return m_painter;
}

// Both kinds keep to the canvas's own selection through a pointer, so a painter must not be used
// after the canvas is gone.
QImagePainter* QImageCanvas::createPainter(int format, QImagePalette* palette)
{
    if (format == RGBA)
        return new QRGBAPainter(palette, &m_selection);
    return new QIndexPainter(palette, &m_selection);
}

// A blank layer takes the canvas's size and format. A given image keeps its own size, and its form
// follows from the image alone: Indexed8 stays indexed, everything else becomes ARGB32, whatever
// m_format says. On a 0 x 0 canvas a blank request also yields null, since Qt has no image of that
// size.
QImageLayer* QImageCanvas::newLayer(const QImage* image)
{
    QImage pixels;
    if (!image) {
        pixels = QImage(m_size, m_format == RGBA ? QImage::Format_ARGB32 : QImage::Format_Indexed8);
        pixels.fill(0);
    } else if (image->format() == QImage::Format_Indexed8) {
        pixels = image->copy();
    } else {
        pixels = image->convertToFormat(QImage::Format_ARGB32);
    }
    // Qt gives a null image when the memory for one is not there.
    if (pixels.isNull())
        return nullptr;
    auto* layer = new QRasterLayer(this);
    layer->setImage(std::move(pixels));
    return layer;
}

QImageLayer* QImageCanvas::addLayer(const QImage* image)
{
    QImageLayer* layer = newLayer(image);
    if (layer)
        m_layers.insert(layer, true);
    return layer;
}

void QImageCanvas::pushLayerEdit(QImageLayer* layer) { m_undoStack.push(new RasterLayerEdit(layer, layer->image())); }

void QImageCanvas::applyFormat(int format)
{
    if (format != m_format) {
        delete m_painter;
        m_painter = nullptr;
    }
    // m_format starts as RGBA without a painter, so a first call for RGBA skips the branch above
    // and still has to create one here.
    if (!m_painter)
        m_painter = createPainter(format, m_palette);
    m_format = format;
}

QImageCanvas::Outcome QImageCanvas::setFormat(int format, bool undoable)
{
    if (undoable)
        return reshape(QStringLiteral("setFormat"), format, m_size, QImageAnchor::center());
    applyFormat(format);
    emit formatChanged();
    return Outcome::Done;
}

// The result is a pixel value for the format passed in: the bare index for Indexed, the palette's
// colour for RGBA. reshape must therefore ask with the new format, not the current one.
unsigned int QImageCanvas::backgroundFill(int format) const
{
    const uchar bg = m_palette->backgroundIndex();
    return format == RGBA ? m_palette->color(bg) : bg;
}

QImageCanvas::Outcome QImageCanvas::setSize(const QSize& size, const QImageAnchor& anchor, bool undoable)
{
    if (undoable)
        return reshape(QStringLiteral("setSize"), m_format, size, anchor);
    m_size = size;
    m_selection.reset(size);
    emit sizeChanged();
    return Outcome::Done;
}

QImageCanvas::Outcome QImageCanvas::setProperties(int format, const QSize& size)
{
    return reshape(QStringLiteral("properties"), format, size, QImageAnchor::center());
}

QImageCanvas::Outcome QImageCanvas::reshape(const QString& name, int format, const QSize& size,
                                            const QImageAnchor& anchor)
{
    const unsigned int fill = backgroundFill(format);
    QVector<QImage> images;
    const Outcome made = transformLayers(
        [&](const QImageLayer* layer, const TransformProgress&) {
            return layer->reshaped(format, m_palette, size, anchor, fill);
        },
        TransformProgress(), images);
    if (made != Outcome::Done)
        return made;
    const QSize previous = m_size;
    // The commands are given the old format and size, so they have to be created before
    // applyFormat and the assignment to m_size. The macro makes one undo step of everything pushed
    // until endMacro.
    m_undoStack.beginMacro(name);
    m_undoStack.push(new ImageCanvasFormat(this, m_format));
    m_undoStack.push(new ImageCanvasSize(this, m_size));
    applyFormat(format);
    m_size = size;
    m_selection.reset(size);
    for (int row = 0; row < m_layers.count(); ++row) {
        QImageLayer* layer = m_layers.layer(row);
        // A layer already in that format and size keeps its pixels, unrecorded.
        if (images[row].cacheKey() != layer->image().cacheKey())
            layer->replaceImage(images[row]);
    }
    m_undoStack.endMacro();
    // Sent even when the format stayed the same, while sizeChanged needs a real difference. Both
    // wait until canvas and layers agree again.
    emit formatChanged();
    if (size != previous)
        emit sizeChanged();
    return Outcome::Done;
}

QImageCanvas::Outcome QImageCanvas::transformLayers(const LayerTransform& transform, const TransformProgress& progress,
                                                    QVector<QImage>& images) const
{
    const int count = m_layers.count();
    bool cancelled = false;
    try {
        for (int row = 0; row < count; ++row) {
            TransformProgress step;
            if (progress)
                step = [&](qint64 done, qint64 total) {
                    // Each layer reports its own total, which is scaled to the whole job: with 3
                    // layers of 100 steps, step 40 of the second becomes 1 * 100 + 40 = 140 of
                    // 300.
                    cancelled = !progress(row * total + done, count * total);
                    return !cancelled;
                };
            const QImage image = transform(m_layers.layer(row), step);
            // A null image stands for a stop as well as for lack of memory, and the flag tells
            // them apart. The images made so far stay in the list, so callers use it only after
            // Done.
            if (image.isNull())
                return cancelled ? Outcome::Cancelled : Outcome::OutOfMemory;
            images.append(image);
        }
    } catch (const std::bad_alloc&) {
        return Outcome::OutOfMemory;
    }
    return Outcome::Done;
}

QImageCanvas::Outcome QImageCanvas::resize(const QSize& size, int filter, const TransformProgress& progress)
{
    QVector<QImage> images;
    const Outcome made = transformLayers(
        [&](const QImageLayer* layer, const TransformProgress& step) { return layer->resized(size, filter, step); },
        progress, images);
    if (made != Outcome::Done)
        return made;
    m_undoStack.beginMacro(QStringLiteral("resize"));
    m_undoStack.push(new ImageCanvasSize(this, m_size));
    m_size = size;
    m_selection.reset(size);
    for (int row = 0; row < m_layers.count(); ++row) {
        QImageLayer* layer = m_layers.layer(row);
        // The test is on size alone, so a layer that already fits keeps its pixels.
        if (layer->image().size() != size)
            layer->replaceImage(images[row]);
    }
    m_undoStack.endMacro();
    emit sizeChanged();
    return Outcome::Done;
}

QImageCanvas::Outcome QImageCanvas::crop()
{
    // Each margin is the smallest that any layer leaves free. With a width of 100 and contents at
    // x 10 to 59 and 20 to 79, left is 10, right is min(40, 20) = 20, and 70 columns remain.
    // Without layers the start values survive and make the size negative, which ends in the early
    // return below.
    int left = 999999, top = 999999, right = 999999, bottom = 999999;
    for (int row = 0; row < m_layers.count(); ++row) {
        const QRect r = m_layers.layer(row)->contentRect();
        left = std::min(left, r.left());
        top = std::min(top, r.top());
        right = std::min(right, m_size.width() - 1 - r.right());
        bottom = std::min(bottom, m_size.height() - 1 - r.bottom());
    }
    const QSize cropped(m_size.width() - left - right, m_size.height() - top - bottom);
    // A picture without content has nothing to cut to: leave it, record nothing.
    if (cropped.width() <= 0 || cropped.height() <= 0)
        return Outcome::Done;
    return reshape(QStringLiteral("crop"), m_format, cropped, QImageAnchor::at(QPoint(-left, -top)));
}

QImageCanvas::Outcome QImageCanvas::rotate(float angle, int filter, const TransformProgress& progress)
{
    const unsigned int fill = backgroundFill(m_format);
    QVector<QImage> images;
    Outcome made = transformLayers(
        [&](const QImageLayer* layer, const TransformProgress& step) {
            return layer->rotated(angle, fill, filter, step);
        },
        progress, images);
    if (made != Outcome::Done)
        return made;
    // Layers turned to other sizes are centred on a canvas that holds them all.
    QSize turned(-1, -1);
    // The width and height grow separately: 300 x 200 and 250 x 260 need 300 x 260. Without layers
    // the size stays at -1 x -1, which the check for a resize rejects.
    for (const QImage& image : std::as_const(images))
        turned = turned.expandedTo(image.size());
    try {
        // This still works on the new images only, so running out of memory here leaves the
        // document as it was.
        for (QImage& image : images) {
            if (image.size() != turned)
                image = placeImage(image, turned, QImageAnchor::center().offset(image.size(), turned), fill);
            if (image.isNull())
                return Outcome::OutOfMemory;
        }
    } catch (const std::bad_alloc&) {
        return Outcome::OutOfMemory;
    }
    m_undoStack.beginMacro(QStringLiteral("rotate"));
    const bool resized = !images.isEmpty() && turned.width() > 0 && turned.height() > 0 && turned != m_size;
    if (resized) {
        m_undoStack.push(new ImageCanvasSize(this, m_size));
        m_size = turned;
        m_selection.reset(turned);
    }
    for (int row = 0; row < m_layers.count(); ++row)
        m_layers.layer(row)->replaceImage(images[row]);
    m_undoStack.endMacro();
    if (resized)
        emit sizeChanged();
    else
        emit layerChanged();
    return Outcome::Done;
}

QImage QImageCanvas::flatten(QString* name) const
{
    if (name) {
        for (int row = m_layers.count() - 1; row >= 0; --row) {
            if (m_layers.layer(row)->isVisible()) {
                *name = m_layers.layer(row)->name();
                break;
            }
        }
    }
    QImage result(m_size, m_format == RGBA ? QImage::Format_ARGB32 : QImage::Format_Indexed8);
    if (result.isNull())
        return result;
    result.fill(0);
    try {
        if (m_format == RGBA) {
            QPainter p(&result);
            for (int row = m_layers.count() - 1; row >= 0; --row)
                if (m_layers.layer(row)->isVisible())
                    m_layers.layer(row)->draw(&p);
        } else {
            flattenIndexed(result);
        }
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    return result;
}

void QImageCanvas::flattenIndexed(QImage& result) const
{
    // Looked up once, so the pixel loop needs no virtual call for each colour it reads.
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = m_palette->color(uchar(i));
    result.setColorTable(table);

    QVarLengthArray<const QImage*, 16> visible;
    for (int row = 0; row < m_layers.count(); ++row)
        if (m_layers.layer(row)->isVisible())
            visible.append(&m_layers.layer(row)->image());

    QVarLengthArray<QRgb, 16> stack;
    for (int y = 0; y < result.height(); ++y) {
        uchar* out = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            stack.clear();
            bool done = false;
            // From the top layer down, collecting translucent colours until an opaque one hides
            // the rest. Layers smaller than the canvas are passed over outside their bounds, and
            // fully transparent entries add nothing.
            for (const QImage* image : visible) {
                if (x >= image->width() || y >= image->height())
                    continue;
                const uchar index = image->constScanLine(y)[x];
                const QRgb c = table[index];
                if (qAlpha(c) == 0)
                    continue;
                // An opaque top colour keeps its exact index, whatever other
                // entry shares the colour.
                if (stack.isEmpty() && qAlpha(c) == 255) {
                    out[x] = index;
                    done = true;
                    break;
                }
                stack.append(c);
                if (qAlpha(c) == 255)
                    break;
            }
            if (done)
                continue;
            if (stack.isEmpty()) {
                out[x] = 0;
                continue;
            }
            // The blend starts from the deepest colour collected, and each one above moves it
            // halfway towards itself, whatever its alpha: red 200 under red 100 gives 200 + (-100
            // >> 1) = 150.
            int r = qRed(stack.last()), g = qGreen(stack.last()), b = qBlue(stack.last()), a = qAlpha(stack.last());
            for (int i = int(stack.size()) - 2; i >= 0; --i) {
                const QRgb u = stack[i];
                r += (qRed(u) - r) >> 1;
                g += (qGreen(u) - g) >> 1;
                b += (qBlue(u) - b) >> 1;
                a += (qAlpha(u) - a) >> 1;
            }
            out[x] = m_palette->nearestIndex(QColor(r, g, b, a));
        }
    }
}

void QImageCanvas::layerRemoved(QImageLayer* layer)
{
    // Otherwise painter() would go on aiming at a layer that has left the list.
    if (m_currentLayer == layer)
        m_currentLayer = nullptr;
}
