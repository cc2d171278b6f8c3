#pragma once
// Free-hand selection: a pen that paints the selection mask, adding with the
// left button and removing with the others.

#include "imageeditor/tools/qbasepentool.h"

#include <QImage>

class QMonoPalette;

class QPenSelTool : public QBasePenTool
{
    Q_OBJECT
public:
    explicit QPenSelTool(QImageCanvas* canvas);
    ~QPenSelTool() override;

    void activate() override;
    void deactivate() override;
    void mousePress(QImageToolEvent& event, QCursor& cursor) override;
    void drawTo(const QPoint& p) override;

protected:
    bool paintsLayer() const override { return false; }

private:
    QImage m_workMask;
    QMonoPalette* m_monoPalette;
    QImagePainter* m_monoPainter;
};
