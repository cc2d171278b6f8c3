#pragma once
// The palette of the image document, over the window's palette grid: the
// foreground and background indexes with their swatches, and the grid's
// clicks, offered to the current tool first and otherwise turned into index
// choices (right button: background, others: foreground).

#include "imageeditor/qimagepalette.h"
#include "imageeditor/tools/qimagetool.h"

#include <QPointer>

class ImgEditColor;
class QPaletteWidget;

class ImgEditPalette : public QImagePalette
{
    Q_OBJECT
public:
    explicit ImgEditPalette(QPaletteWidget* grid);
    ~ImgEditPalette() override;

    // Without a parent; the window places them in its tool bar.
    ImgEditColor* foregroundSwatch() const { return m_foregroundSwatch; }
    ImgEditColor* backgroundSwatch() const { return m_backgroundSwatch; }
    QPaletteWidget* grid() const { return m_grid; }
    QImageTool* currentTool() const { return m_currentTool; }
    void setCurrentTool(QImageTool* tool) { m_currentTool = tool; }

    uchar backgroundIndex() const override { return m_backgroundIndex; }
    uchar foregroundIndex() const override { return m_foregroundIndex; }
    QRgb color(uchar index) const override;
    uchar nearestIndex(const QColor& color) const override;
    void setForegroundIndex(uchar index) override;
    void setBackgroundIndex(uchar index) override;
    const QRGBA* colors() const override;
    void copyPalette(QRGBA out[256]) const override;

public slots:
    void colorClicked(ushort index, Qt::MouseButton button);

private:
    ImgEditColor* m_foregroundSwatch;
    ImgEditColor* m_backgroundSwatch;
    QPaletteWidget* m_grid;
    QPointer<QImageTool> m_currentTool;
    // As the window sets them for every picture it opens.
    uchar m_backgroundIndex = 0;
    uchar m_foregroundIndex = 255;
};
