#pragma once
// Moves the picture in the view; it follows the mouse one to one in widget
// pixels at every zoom.

#include "imageeditor/tools/qimagetool.h"

class QCanvasMoveTool : public QImageTool
{
    Q_OBJECT
public:
    explicit QCanvasMoveTool(QImageCanvas* canvas);

    void mousePress(QImageToolEvent& event, QCursor& cursor) override;
    void mouseMove(QImageToolEvent& event, QCursor& cursor) override;
    void mouseRelease(QImageToolEvent& event, QCursor& cursor) override;

private:
    QPoint m_startPosition;
};
