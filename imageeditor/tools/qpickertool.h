#pragma once
// The colour picker: at the release, the colour of the pixel where the press
// was becomes the foreground (left button) or background (right button).

#include "imageeditor/tools/qimagetool.h"

class QImagePainter;

class QPickerTool : public QImageTool
{
    Q_OBJECT
public:
    explicit QPickerTool(QImageCanvas* canvas);

    void mouseMove(QImageToolEvent& event, QCursor& cursor) override;
    void mouseRelease(QImageToolEvent& event, QCursor& cursor) override;
    void paintOverlay(QPainter* painter, int x, int y, double scale) override;

    virtual void apply(QImagePainter* painter);

protected:
    Qt::MouseButton m_button = Qt::NoButton;
};
