/*
 * Implements the layer operations on a single image, either Indexed8 or ARGB32. Rotating, resizing
 * and reshaping return a new picture and leave the layer alone, so the caller decides whether to
 * store it; adaptToPalette rewrites the pixels in place. Indexed pixels mean nothing without the
 * canvas's palette, which is therefore copied for the scaling filters and passed in for a change
 * of format.
 */
#include "imageeditor/layers/qrasterlayer.h"

#include "imageeditor/qimagecanvas.h"
#include "imageeditor/qimagepalette.h"
#include "sprites/imaging/imagetransforms.h"
#include "sprites/palettes/qrgbpal.h"
#include "sprites/palettes/qrgbpalette.h"

#include <QtMath>
#include <algorithm>

QRasterLayer::QRasterLayer(QImageCanvas* canvas) : QImageLayer(canvas) {}

QImageLayer* QRasterLayer::clone() const
{
    // Pixels of its own now, not shared until the first stroke copies them;
    // Qt gives a null image when the memory for them is not there.
    const bool kept = m_image.format() == QImage::Format_Indexed8 || m_image.format() == QImage::Format_ARGB32;
    // An image in some other format becomes ARGB32 here, so a clone holds one of the two formats
    // the layer code handles.
    QImage pixels = kept ? m_image.copy() : m_image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return nullptr;
    // The copy starts with a reference count of one, which belongs to the caller.
    auto* copy = new QRasterLayer(m_canvas);
    copy->setImage(std::move(pixels));
    copy->m_name = m_name;
    copy->m_mode = m_mode;
    copy->m_opacity = m_opacity;
    copy->m_visible = m_visible;
    return copy;
}

void QRasterLayer::draw(QPainter* painter) const
{
    // Between the steps of an undone or redone change of format the canvas may
    // draw in RGBA over a layer still indexed, which has no colours of its own.
    if (m_image.format() == QImage::Format_Indexed8)
        return;
    QImageLayer::draw(painter);
    painter->drawImage(0, 0, m_image);
}

void QRasterLayer::adaptToPalette(const QRGBPal* current, const QRGBPal* target)
{
    // Only an indexed layer on an indexed canvas holds palette indexes; remapping the bytes of
    // RGBA pixels would garble their colours.
    if (m_canvas->format() != 0 || m_image.format() != QImage::Format_Indexed8)
        return;
    QRGBPal targetCopy = *target;
    QRGBPalette nearest(&targetCopy);
    // The nearest colour is searched once per palette entry, not once per pixel: a 100 x 100 layer
    // needs 256 searches and 10,000 table reads.
    uchar map[256];
    for (int i = 0; i < 256; ++i)
        map[i] = nearest.nearestColor((*current)[i]);
    for (int y = 0; y < m_image.height(); ++y) {
        uchar* line = m_image.scanLine(y);
        for (int x = 0; x < m_image.width(); ++x)
            line[x] = map[line[x]];
    }
}

QImage QRasterLayer::rotated(float angle, unsigned int fill, int filter, const TransformProgress& progress) const
{
    // Mode 0 turns the pixels directly. The other modes enlarge to double size with the filter,
    // turn that, and halve the result with mode 0: a 40 x 30 layer is turned at 80 x 60. Only the
    // enlarging step reports progress and can be cancelled by it.
    if (filter == 0)
        return rotateImage(m_image, angle, fill);
    QRGBPal colors;
    m_canvas->palette()->copyPalette(colors.entries);
    const QImage twice = scaleImage(
        m_image, QSize(qRound(2.0f * float(m_image.width())), qRound(2.0f * float(m_image.height()))), colors, filter,
        progress);
    const QImage rotated = twice.isNull() ? QImage() : rotateImage(twice, angle, fill);
    if (rotated.isNull())
        return QImage();
    return scaleImage(rotated, QSize(qRound(0.5f * float(rotated.width())), qRound(0.5f * float(rotated.height()))),
                      colors, 0);
}

QImage QRasterLayer::resized(const QSize& size, int filter, const TransformProgress& progress) const
{
    // An unchanged size skips the filter, and the result shares its pixels with the layer until
    // one of them is written to.
    if (size == m_image.size())
        return m_image;
    QRGBPal colors;
    m_canvas->palette()->copyPalette(colors.entries);
    return scaleImage(m_image, size, colors, filter, progress);
}

QImage QRasterLayer::reshaped(int format, QImagePalette* palette, const QSize& size, const QImageAnchor& anchor,
                              unsigned int fill) const
{
    // Format 1 asks for RGBA, any other value for indexed. The loops below read the source as the
    // opposite format, one byte or four per pixel, so the layer must hold Indexed8 or ARGB32.
    const QImage::Format target = format == 1 ? QImage::Format_ARGB32 : QImage::Format_Indexed8;
    QImage converted = m_image;
    if (m_image.format() != target) {
        converted = QImage(m_image.size(), target);
        if (converted.isNull())
            return converted;
        for (int y = 0; y < m_image.height(); ++y) {
            if (target == QImage::Format_ARGB32) {
                const uchar* from = m_image.constScanLine(y);
                auto* to = reinterpret_cast<QRgb*>(converted.scanLine(y));
                for (int x = 0; x < m_image.width(); ++x)
                    to[x] = palette->color(from[x]);
            } else {
                const auto* from = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
                uchar* to = converted.scanLine(y);
                for (int x = 0; x < m_image.width(); ++x)
                    to[x] = palette->nearestIndex(
                        QColor(qRed(from[x]), qGreen(from[x]), qBlue(from[x]), qAlpha(from[x])));
            }
        }
    }
    if (size == converted.size())
        return converted;
    // The anchor gives the old top-left corner on the new canvas: centring a width of 100 on 60
    // gives (60 - 100) >> 1 = -20, cutting 20 columns from each side.
    return placeImage(converted, size, anchor.offset(converted.size(), size), fill);
}

QRect QRasterLayer::contentRect() const { return ::contentRect(m_image); }
