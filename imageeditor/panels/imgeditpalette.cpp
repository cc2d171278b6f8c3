/*
 * Connects the palette grid with the tools and two colour swatches. Colours are read from the
 * grid's palette on request, and its change signal is passed on as paletteChanged. A click goes to
 * the current tool first and picks a foreground or background colour only if the tool declines it.
 */
#include "imageeditor/panels/imgeditpalette.h"

#include "imageeditor/panels/imgeditcolor.h"
#include "imageeditor/tools/qimagetool.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/palettes/qrgbpalette.h"

ImgEditPalette::ImgEditPalette(QPaletteWidget* grid)
    : m_foregroundSwatch(new ImgEditColor), m_backgroundSwatch(new ImgEditColor), m_grid(grid)
{
    connect(grid, &QPaletteWidget::colorClick, this, &ImgEditPalette::colorClicked);
    connect(grid, &QPaletteWidget::changed, this, &QImagePalette::paletteChanged);
    m_foregroundSwatch->setToolTip(tr("Foreground color"));
    m_backgroundSwatch->setToolTip(tr("Background color"));
}

ImgEditPalette::~ImgEditPalette()
{
    // The swatches are created without a parent and belong to this object, which must go before
    // any widget that has adopted them.
    delete m_foregroundSwatch;
    delete m_backgroundSwatch;
}

QRgb ImgEditPalette::color(uchar index) const { return m_grid->palette()->color(index).toQRgb(); }

uchar ImgEditPalette::nearestIndex(const QColor& c) const { return m_grid->palette()->nearestColor(QRGBA(c)); }

void ImgEditPalette::setForegroundIndex(uchar index)
{
    m_foregroundIndex = index;
    m_foregroundSwatch->setColor(color(index));
    // The grid marks the foreground entry.
    m_grid->clearSelection();
    // The old mark is cleared first, since clearing afterwards would remove the new one too.
    m_grid->setSelected(index, true);
    m_grid->update();
}

void ImgEditPalette::setBackgroundIndex(uchar index)
{
    m_backgroundIndex = index;
    m_backgroundSwatch->setColor(color(index));
}

const QRGBA* ImgEditPalette::colors() const { return m_grid->colors(); }

// The array size in the parameter is not checked, so the caller must provide room for all 256
// entries.
void ImgEditPalette::copyPalette(QRGBA out[256]) const { m_grid->palette()->data(reinterpret_cast<uchar*>(out)); }

void ImgEditPalette::colorClicked(ushort index, Qt::MouseButton button)
{
    // A tool returning true has used the click, and both chosen colours stay as they are. The cast
    // keeps the low eight bits, so the index must be 0 to 255.
    if (m_currentTool && m_currentTool->paletteClick(button == Qt::RightButton, uchar(index)))
        return;
    if (button == Qt::RightButton)
        setBackgroundIndex(uchar(index));
    else
        setForegroundIndex(uchar(index));
}
