#pragma once
// The colour-replace pen: under the stroke, each pixel whose index is a
// source of the remap grid takes its target (left button), or each target
// its source (other buttons). Control at the press picks the pixel's index
// into the grid's current row instead of painting.

#include "imageeditor/tools/qbasepentool.h"

#include <QImage>

class QPalRemapWidget;

class QReplaceTool : public QBasePenTool
{
    Q_OBJECT
public:
    explicit QReplaceTool(QImageCanvas* canvas);

    QPalRemapWidget* remapGrid() const { return m_remapGrid; }

    void mousePress(QImageToolEvent& event, QCursor& cursor) override;
    void mouseRelease(QImageToolEvent& event, QCursor& cursor) override;
    void apply(const QPoint& p, QImagePainter* painter) override;
    bool paletteClick(bool rightButton, uchar index) override;

public slots:
    void palChanged();

protected:
    // A Control press only picks a colour, so it records no undo step.
    bool paintsLayer() const override { return !m_control; }

private:
    QPalRemapWidget* m_remapGrid;
    // The layer as the stroke found it: every pixel is remapped from here, so
    // the dabs that overlap along a stroke remap a pixel only once.
    QImage m_strokeStart;
};
