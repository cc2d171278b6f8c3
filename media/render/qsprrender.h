#pragma once
// The canvas of the sprite, animation and sound editors: one sprite of the
// archive (sprite view) or one frame of an action (animation view) at one of
// ten zoom levels around a movable axis, with its overlays and collision
// boxes, and the mouse, wheel and key editing of axis, offset, guides and boxes.

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>

#include "core/shared/spritesize.h"
#include "media/animations/animaction.h"
#include "media/animations/animframe.h"
#include "media/render/clsnbox.h"
#include "media/render/qrenderer.h"
#include "sprites/model/spriteinfo.h"

class QAnimations;
class QSprites;

// One tick of a ruler: where it falls along the ruler (host pixels), whether it
// is a major one, and the coordinate it is labelled with (labelled ones only).
struct RulerTick
{
    int pos = 0;
    bool major = false;
    bool labelled = false;
    int value = 0;
};

class QSprRender : public QRenderer
{
    Q_OBJECT
public:
    static const float zoomScales[10];

    QSprRender();
    ~QSprRender() override;

    SpriteInfo spriteInfo;
    SpriteInfo onionInfo;
    SpriteSize spriteSize;
    SpriteSize onionSize;
    AnimActionInfo actionInfo;
    AnimFrameData frameData;
    QPoint extraAxis{100, -100};
    QSprites* sprites = nullptr;
    QAnimations* animations = nullptr;
    QColor topColor;
    QColor bottomColor;
    QBrush backgroundBrush;
    QPoint axis{250, 250};
    QPoint backgroundOffset;
    QPoint guide;
    QPoint flippedAxis;
    QImage mainCross;
    QImage animCross;
    QImage extraCross;
    QImage background;
    QImage onionImage;
    QImage image;
    QVector<QRgb> colorTable;
    quint8 zoomLevel = 2;
    QRenderMode mode = SpriteView;
    bool readOnly = false;
    bool suspended = false;
    // Set by setCurrent(-1) in sprite mode: no sprite, so the canvas shows
    // only its background and rulers, as while suspended.
    bool showsNothing = false;
    int current = 0;
    int onionSprite = 0;
    int frameIndex = 0;
    int frameSprite = -1;
    int onionEffect = 1;
    double onionOpacity = 0;
    QColor clsnColors[4]; // Clsn1, Clsn1Default, Clsn2, Clsn2Default

    // Box table and box editing. The table grows with the frame's boxes.
    bool clsnMode = false;
    ClsnKind clsnKind = Clsn1;
    int currentBox = -1; // -1 = none
    bool anySelected = false;
    QVector<ClsnBox> boxes;
    QPoint handles[8];
    QRect dragFrame;

    bool showMainCross = true;
    bool showAnimCross = false;
    bool onionEnabled = false;
    bool showTransparency = false;
    bool colorPicker = false;
    bool showRulers = true;
    bool showExtraCross = false;
    bool showGuides = false;
    bool clsnVisible[4] = {true, true, true, true}; // in ClsnKind order
    bool clsnOverAxis = false;
    bool spriteOverGuides = false;
    QRect spriteRect;
    QRect mainCrossRect;
    QRect animCrossRect;
    QRect extraCrossRect;
    QRect backgroundRect;
    QRect onionRect;
    bool dragging = false;
    QPoint lastPos;
    HitCode hitCode = HitView;

    // Zoom values of the current level: scale, whole factor, its half, line width.
    float scale() const { return zoomScales[zoomLevel]; }
    int zoomFactor() const;
    int zoomHalf() const;
    int lineWidth() const;

    // Plain setters: no layout, no repaint.
    void setAxis(int x, int y) { axis = QPoint(x, y); }
    void setSprites(QSprites* s) { sprites = s; }
    void setAnimations(QAnimations* a) { animations = a; }
    void setMode(QRenderMode m) { mode = m; }
    void setZoomLevel(quint8 level) { zoomLevel = level > 9 ? 9 : level; }
    void setReadOnly(bool on) { readOnly = on; }
    void setSuspended(bool on) { suspended = on; }
    void setColorPicker(bool on) { colorPicker = on; }
    void setShowCross(bool main, bool anim);
    void setShowExtraCross(bool on) { showExtraCross = on; }
    void setShowGuides(bool on) { showGuides = on; }
    void setClsnVisibility(bool clsn1, bool clsn2, bool clsn1Default, bool clsn2Default, bool rulers);
    void setDrawOrder(bool clsnOverAxisOn, bool spriteOverGuidesOn);
    void setOnion(bool enabled, int effect, int percent);
    void setClsnColors(const QColor& clsn1, const QColor& clsn1Default, const QColor& clsn2,
                       const QColor& clsn2Default);
    void setClsnMode(bool on, int kind);
    void setShowTransparency(bool on);

    // The item shown.
    void clear();
    void setCurrent(int i);
    void setFrame(int j);
    void setPalette(int i);
    void setOnionSprite(int i);
    void commit(int what);

    void refresh();
    void update();
    void zoomIn();
    void zoomOut();
    void layout();

    // Overlays.
    void setBackground(const QColor& top, const QColor& bottom, quint8 type, int x, int y,
                       const QString& file);
    void loadCrosshairs(quint8 type, const QString& sprite, const QString& animation,
                        const QString& extra);
    // Ticks of a ruler `length` host pixels long whose axis is at `axisPos`.
    static QVector<RulerTick> rulerTicks(int axisPos, int length, quint8 level);

    // Boxes.
    void removeSelectedClsn();
    void switchSelectedClsn(bool toDefault);
    bool copyClsn();
    bool pasteClsn();
    // The selected boxes as AIR box sections; empty without a selection.
    QString clsnText() const;
    void clearSelection();
    void moveSelectedClsn(int dx, int dy);
    HitCode hitTest(const QPoint& p);

    // QRenderer.
    void keyPress(QKeyEvent* event) override;
    void mousePress(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;
    void wheel(QWheelEvent* event) override;
    void resize(QResizeEvent* event) override;
    void paint(QPainter* painter, QPaintEvent* event) override;

signals:
    void axisChanged(QRenderMode mode, QPoint point);
    void extraAxisChanged();
    void clsnModeExit();
    void colorCaptured(uchar index);
    void cursorChanged(QPoint point);

private:
    QVector<QRgb> colorTableFor(int palette, int effect) const;
    void loadSpriteImage(int i);
    void fitZoomToImage();
    void paintScene(QPainter* painter, const QRect& exposed, const QSize& size);
    bool needsRasterBlend() const;
    void drawSprite(QPainter* painter);
    void drawCrosshairs(QPainter* painter);
    void drawGuides(QPainter* painter, float s, quint8 t, const QSize& size);
    void drawRulers(QPainter* painter, const QSize& size);
    void rebuildBackgroundBrush();

    void loadClsn();
    void updateSelectionFrame();
    void layoutBoxes();
    // Where a box of the frame's list lies on the host at the current zoom.
    QRect screenOf(const QRect& rect) const;
    bool hitTestClsn(const QPoint& p, HitCode& code);
    HitCode guideHit(const QPoint& p) const;
    void moveOrResizeSelection(bool resize, int code, int ex, int ey);
    void drawClsn(QPainter* painter, int t);
    void writeBoxesBack();
    bool pickColor(const QPoint& p);
    // Marks the animations modified and announces the change, so that box
    // edits made on the canvas are saved.
    void clsnEdited();
};
