#pragma once
// What the pen-like tools share: a size slider as option widget, one undo
// step per stroke recorded at the press, a dab at the press point and a line
// from the previous point at every move, and the size keys.

#include "imageeditor/tools/qimagetool.h"

class QImagePainter;
class QSlider;

class QBasePenTool : public QImageTool
{
    Q_OBJECT
public:
    static constexpr int MinSize = 1;
    static constexpr int MaxSize = 24;

    explicit QBasePenTool(QImageCanvas* canvas);

    QSlider* sizeSlider() const { return m_sizeSlider; }
    int penSize() const;

    bool keyPress(Qt::KeyboardModifiers modifiers, int key) override;
    void mousePress(QImageToolEvent& event, QCursor& cursor) override;
    void mouseMove(QImageToolEvent& event, QCursor& cursor) override;
    void paintOverlay(QPainter* painter, int x, int y, double scale) override;

    virtual void drawTo(const QPoint& p);
    virtual void apply(const QPoint& p, QImagePainter* painter);

protected:
    // Builds the slider; a tool whose option widget holds more than the
    // slider passes that widget as its parent.
    QSlider* createSlider(QWidget* parent = nullptr);
    // Whether this press changes the layer's pixels and so needs an undo step.
    virtual bool paintsLayer() const { return true; }
    // One dab when p is where the stroke stands, else a line from there.
    void dabOrLine(const QPoint& p, QImagePainter* painter) const;

    QSlider* m_sizeSlider = nullptr;
    bool m_leftButton = false;
    bool m_control = false;
};
