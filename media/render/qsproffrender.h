#pragma once
// The preview of the state wizards that place one animation frame against
// another (offset viewer, throw creator): layer 0 with its axis at the origin,
// layer 1 with its axis at the origin plus an offset in the characters' own
// units, each scaled to a simulated screen, over a background with a
// crosshair on each axis. Either layer or the whole view is dragged with the
// mouse and zoomed with the wheel; dragging a layer reports the new offset.

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QVector>

#include "core/shared/spritesize.h"
#include "media/animations/animframe.h"
#include "media/render/qrenderer.h"
#include "sprites/model/spriteinfo.h"

class QAnimations;
class QSprites;

// What a layer shows.
struct SprOffLayerInfo
{
    QSprites* sprites = nullptr;       // not owned
    QAnimations* animations = nullptr; // not owned
    SpriteInfo sprite;                 // of the shown sprite; zero without one
    SpriteSize size;                   // of the shown sprite; zero without one
    AnimFrameData frame;               // of the shown frame
};

// How a layer is drawn.
struct SprOffRenderData
{
    uint action = 0;
    uint frame = 0;
    QImage image;        // the decoded sprite, already mirrored by the flips
    QPoint drawOffset;   // layer image's top-left corner to the axis, layer-scaled pixels
    QRect spriteRect;    // view pixels
    QRect crossRect;     // view pixels
    QImage cross;
    QVector<QRgb> palette; // the layer image's colour table as loaded
    float xscale = 0;
    float yscale = 0;
};

class QSprOffRender : public QRenderer
{
    Q_OBJECT
public:
    static const float zoomScales[10];
    // Hit codes of a view point, in test order.
    enum Hit { HitBackground = 0, HitCross0 = 1, HitSprite0 = 2, HitCross1 = 3, HitSprite1 = 4 };

    QSprOffRender();
    ~QSprOffRender() override;

    // Plain setters: no layout, no repaint.
    void setOrigin(int x, int y) { m_origin = QPoint(x, y); }
    void setOffset(float x, float y);
    void setLayerSprites(quint8 layer, QSprites* sprites);
    void setLayerAnimations(quint8 layer, QAnimations* animations);
    void setResolution(int width, int height);
    // The screen scale (renderer-wide: the last call decides) and the layer's
    // scales. A local height of 0 or less counts as 240; a screen scale that
    // comes out 0 or less (no resolution yet) counts as 1.
    void setLayerScale(quint8 layer, int localWidth, int localHeight, float xscale, float yscale, bool wide);
    // type 5: the image file; any other type: the 853 x 480 guide picture.
    void setBackground(const QColor& start, const QColor& end, quint8 type, const QString& file);
    // type 0 and 1: the built-in crosshairs; 2: the two image files; other types keep what was loaded.
    void loadCrosshairs(quint8 type, const QString& first, const QString& second);

    // The shown item: no layout (action) or layout without repaint (frame).
    void setLayerAnimation(quint8 layer, uint action);
    void setLayerFrame(quint8 layer, uint frame);
    // Reloads layer 1's frame and mirrors it against its own flips.
    void setSecondLayerFlip(bool horizontal, bool vertical);
    void refresh();
    void layout();

    // Read back by the dialogs and the tests.
    QPoint origin() const { return m_origin; }
    QPointF offset() const { return QPointF(m_offsetX, m_offsetY); }
    quint8 zoomLevel() const { return m_zoomLevel; }
    float zoom() const { return zoomScales[m_zoomLevel]; }
    float screenScale() const { return m_screenScale; }
    QSize resolution() const { return QSize(m_resWidth, m_resHeight); }
    QPoint backgroundPosition() const { return m_backgroundPos; }
    const QImage& backgroundImage() const { return m_background; }
    QRect backgroundRect() const { return m_backgroundRect; }
    const SprOffLayerInfo& layerInfo(quint8 layer) const { return m_info[layer & 1]; }
    const SprOffRenderData& layerData(quint8 layer) const { return m_data[layer & 1]; }
    int hitTest(const QPoint& p) const;

    // QRenderer.
    void keyPress(QKeyEvent* event) override;
    void mousePress(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;
    void wheel(QWheelEvent* event) override;
    void resize(QResizeEvent* event) override;
    void paint(QPainter* painter, QPaintEvent* event) override;

signals:
    void offsetChanged(QPointF offset);

private:
    void zoomGuard();
    QPoint layerAxis(int layer) const;
    QPoint screenAxis(int layer) const;
    void rebuildBackgroundBrush();
    void paintScene(QPainter* painter, const QRect& exposed);
    void drawLayer(QPainter* painter, int layer);

    SprOffLayerInfo m_info[2];
    QColor m_startColor;
    QColor m_endColor;
    QBrush m_backgroundBrush;
    QPoint m_origin{250, 250};
    QPoint m_backgroundPos;
    double m_offsetX = 0;
    double m_offsetY = 0;
    QImage m_background;
    quint8 m_zoomLevel = 2;
    SprOffRenderData m_data[2];
    float m_screenScale = 0;
    int m_resWidth = 0;
    int m_resHeight = 0;
    QRect m_backgroundRect;
    // Wheel movement short of a notch, kept until it adds up to one.
    int m_wheelRest = 0;

    bool m_dragging = false;
    QPoint m_pressPos;
    double m_pressOffsetX = 0;
    double m_pressOffsetY = 0;
    QPoint m_pressOrigin;
    QPoint m_pressBackground;
    int m_pressHit = HitBackground;
};
