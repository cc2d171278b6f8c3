#pragma once
// One layer of an image document: name, visibility, how it is drawn and its
// pixels. Layers are shared by the layer list and the undo commands that add
// or remove them, and counted by an intrusive reference count.

#include "imageeditor/layers/qimageanchor.h"
#include "sprites/imaging/imagetransforms.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

class QImageCanvas;
class QImagePalette;
struct QRGBPal;

class QImageLayer
{
public:
    explicit QImageLayer(QImageCanvas* canvas);
    virtual ~QImageLayer() = default;

    QImageLayer(const QImageLayer&) = delete;
    QImageLayer& operator=(const QImageLayer&) = delete;

    void addRef() { ++m_refs; }
    // Destroys the layer when the last holder lets go.
    void release();
    int refCount() const { return m_refs; }

    QImageCanvas* canvas() const { return m_canvas; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    const QString& name() const { return m_name; }
    QPainter::CompositionMode compositionMode() const { return m_mode; }
    double opacity() const { return m_opacity; }
    const QImage& image() const { return m_image; }
    // The image the painters write into.
    QImage* imagePtr() { return &m_image; }

    void setName(const QString& name, bool undoable);
    void setCompositionMode(QPainter::CompositionMode mode, bool undoable);
    void setOpacity(double opacity, bool undoable);
    // Replaces the pixels; the image keeps no colour table. Not recorded.
    void setImage(QImage image);
    // Records the present pixels on the canvas's undo stack, then replaces them.
    void replaceImage(const QImage& image);

    // A copy with its own pixels; null when memory runs short.
    virtual QImageLayer* clone() const = 0;
    virtual void draw(QPainter* painter) const;
    virtual void adaptToPalette(const QRGBPal* current, const QRGBPal* target) = 0;
    // The pixels turned, scaled, or in another format on a canvas of another
    // size, the layer left as it is; null when the progress cancelled or
    // memory ran short (std::bad_alloc may also come).
    virtual QImage rotated(float angle, unsigned int fill, int filter, const TransformProgress& progress) const = 0;
    virtual QImage resized(const QSize& size, int filter, const TransformProgress& progress) const = 0;
    virtual QImage reshaped(int format, QImagePalette* palette, const QSize& size, const QImageAnchor& anchor,
                            unsigned int fill) const = 0;
    virtual QRect contentRect() const = 0;

protected:
    int m_refs = 1;
    QImageCanvas* m_canvas;
    bool m_visible = true;
    QString m_name;
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
    double m_opacity = 1.0;
    QImage m_image;
};
