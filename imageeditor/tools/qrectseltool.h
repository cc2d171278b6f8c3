#pragma once
// Rectangle selection: a drag selects the rectangle between the press and the
// release pixel, both included; a click without a drag selects everything.

#include "imageeditor/tools/qimagetool.h"

class QRectSelTool : public QImageTool
{
    Q_OBJECT
public:
    explicit QRectSelTool(QImageCanvas* canvas);

    QPoint dragSize() const { return m_dragSize; }

    void mouseMove(QImageToolEvent& event, QCursor& cursor) override;
    void mouseRelease(QImageToolEvent& event, QCursor& cursor) override;
    void paintOverlay(QPainter* painter, int x, int y, double scale) override;

private:
    QPoint m_dragSize;
};
