#pragma once
// The document of the image editor: a picture of layers in indexed or RGBA
// form, one size for every layer, a selection mask, the painter the tools
// draw with, the view's zoom and position, and the undo history.

#include "imageeditor/layers/qimageanchor.h"
#include "imageeditor/layers/qimagelayers.h"
#include "imageeditor/qimageselection.h"
#include "sprites/imaging/imagetransforms.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QUndoStack>
#include <QVector>

class QImageLayer;
class QImagePainter;
class QImagePalette;

class QImageCanvas : public QObject
{
    Q_OBJECT
public:
    enum Format { Indexed = 0, RGBA = 1 };
    // How a command that makes every layer's pixels anew ended: only Done
    // changed the picture.
    enum class Outcome { Done, Cancelled, OutOfMemory };

    explicit QImageCanvas(QImagePalette* palette);
    ~QImageCanvas() override;

    // What a picture of the size and format needs with that many layers and
    // the undo copy of a change: width x height x bytes per pixel x (layers + 1).
    static qint64 bytesNeeded(const QSize& size, int format, int layers);
    // The most a New, Properties, Resize, Rotate or Layer > Add may come to,
    // bytesNeeded with the undo copies kept and the filter's working images:
    // 1 GiB (tests lower it).
    static qint64 memoryBudget();
    static void setMemoryBudget(qint64 bytes);
    // The bytes of the pixel copies the undo stack keeps, which the budget
    // of the next command counts.
    qint64 undoBytes() const;

    QImagePalette* palette() const { return m_palette; }
    QImageSelection* selection() { return &m_selection; }
    const QImageSelection* selection() const { return &m_selection; }
    QImageLayers* layers() { return &m_layers; }
    QImageLayer* currentLayer() const { return m_currentLayer; }
    QPoint position() const { return m_position; }
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    double zoom() const { return m_zoom; }
    int format() const { return m_format; }
    QUndoStack* undoStack() { return &m_undoStack; }

    void setZoom(double zoom);
    void setPosition(int x, int y);
    void setCurrentLayer(QImageLayer* layer) { m_currentLayer = layer; }
    // The canvas's painter aimed at the current layer; null without either.
    QImagePainter* painter();
    // A new painter owned by the caller, with no target.
    QImagePainter* createPainter(int format, QImagePalette* palette);

    // A layer of the image, or a blank one, not yet in the list (the caller
    // holds its reference); null when memory runs short.
    QImageLayer* newLayer(const QImage* image = nullptr);
    // A new layer entered at the top; null, adding nothing, when memory runs short.
    QImageLayer* addLayer(const QImage* image = nullptr);
    // Records the layer's present pixels before they change.
    void pushLayerEdit(QImageLayer* layer);

    // Undoable, the layers' pixels are made anew (every layer's before any
    // changes) and recorded; otherwise only the canvas's own format or size
    // is set, as undo and a new picture do.
    Outcome setFormat(int format, bool undoable);
    Outcome setSize(const QSize& size, const QImageAnchor& anchor, bool undoable);
    // Another format and size in one step, the pictures centred.
    Outcome setProperties(int format, const QSize& size);
    Outcome resize(const QSize& size, int filter, const TransformProgress& progress = {});
    Outcome crop();
    Outcome rotate(float angle, int filter, const TransformProgress& progress = {});

    // The composite of the visible layers; null when memory runs short.
    // `name`, when given, receives the name of the lowest visible layer.
    QImage flatten(QString* name = nullptr) const;

    // Called by the layer list when a layer leaves it.
    void layerRemoved(QImageLayer* layer);

signals:
    void positionChanged();
    void sizeChanged();
    void formatChanged();
    void zoomChanged();
    void layerChanged();

private:
    using LayerTransform = std::function<QImage(const QImageLayer*, const TransformProgress&)>;
    // Every layer's new pixels, all made before any layer changes.
    Outcome transformLayers(const LayerTransform& transform, const TransformProgress& progress,
                            QVector<QImage>& images) const;
    Outcome reshape(const QString& name, int format, const QSize& size, const QImageAnchor& anchor);
    void applyFormat(int format);
    unsigned int backgroundFill(int format) const;
    void flattenIndexed(QImage& result) const;

    QImagePalette* m_palette;
    QImageSelection m_selection;
    QImagePainter* m_painter = nullptr;
    QImageLayers m_layers;
    QImageLayer* m_currentLayer = nullptr;
    QPoint m_position;
    QSize m_size{0, 0};
    double m_zoom = 1.0;
    int m_format = RGBA;
    QUndoStack m_undoStack;
};
