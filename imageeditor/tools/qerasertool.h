#pragma once
// The eraser: the left button paints the background colour everywhere, the others turn only pixels of the foreground colour into the background colour.

#include "imageeditor/tools/qbasepentool.h"

class QEraserTool : public QBasePenTool
{
    Q_OBJECT
public:
    explicit QEraserTool(QImageCanvas* canvas);

    void apply(const QPoint& p, QImagePainter* painter) override;
};
