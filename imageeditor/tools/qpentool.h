#pragma once
// The pen: the foreground colour with the left button, the background colour with the others.

#include "imageeditor/tools/qbasepentool.h"

class QPenTool : public QBasePenTool
{
    Q_OBJECT
public:
    explicit QPenTool(QImageCanvas* canvas);

    void apply(const QPoint& p, QImagePainter* painter) override;
};
