#pragma once
// The flood fill: at the release, the region around the press point takes
// the foreground colour, whatever the button.

#include "imageeditor/tools/qpickertool.h"

class QFloodFillTool : public QPickerTool
{
    Q_OBJECT
public:
    explicit QFloodFillTool(QImageCanvas* canvas);

    void apply(QImagePainter* painter) override;
};
