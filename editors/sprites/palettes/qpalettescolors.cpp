// The palettes side editor's colours: grid edits written into the archive at
// once, the grid's history, reversing and filling the selected cells, picking
// cells off the canvas, the shown colour count and the remap table.

#include "editors/sprites/palettes/qpaletteseditor.h"

#include "core/base/qprompt.h"
#include "interface/qinterface.h"
#include "editors/sprites/dialogs/archive/remapdlg.h"
#include "media/render/qsprrender.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/qsprites.h"

#include <QMainWindow>

void QPalettesEditor::writeViewColors()
{
    if (!hasCurrentPalette() || !m_viewPalette)
        return;
    QRGBPal colors;
    m_viewPalette->data(colors.bytes());
    m_sprites->setPaletteData(m_sprites->currentPalette(), colors.bytes());
}

void QPalettesEditor::changed()
{
    if (m_handleChanges)
        writeViewColors();
}

void QPalettesEditor::undo()
{
    if (!hasCurrentPalette())
        return;
    showSpriteEditor();
    if (m_view)
        m_view->undo();
    redraw();
}

void QPalettesEditor::redo()
{
    if (!hasCurrentPalette())
        return;
    showSpriteEditor();
    if (m_view)
        m_view->redo();
    redraw();
}

void QPalettesEditor::colorMoved(ushort, ushort)
{
    if (!hasCurrentPalette())
        return;
    writeViewColors();
    redraw();
}

void QPalettesEditor::switchColor()
{
    if (!hasCurrentPalette() || !m_view)
        return;
    showSpriteEditor();
    m_viewPalette->reverse(m_view->selection());
    redraw();
}

void QPalettesEditor::setColor()
{
    if (!hasCurrentPalette() || !m_view)
        return;
    showSpriteEditor();
    // The dialog starts on the first selected slot's colour.
    QColor initial = Qt::white;
    const uchar* selected = m_view->selection();
    for (int i = 0; i < QRGBPal::Count; ++i) {
        if (selected[i]) {
            initial = m_view->colors()[i].toQColor();
            break;
        }
    }
    const QColor color = QPrompt::getColor(initial, QInterface::instance()->mainWindow(), tr("Color"), true);
    if (!color.isValid())
        return;
    m_handleChanges = false;
    m_viewPalette->fill(m_view->selection(), QRGBA(color));
    m_handleChanges = true;
    changed();
    redraw();
}

void QPalettesEditor::pickColor(bool on)
{
    if (!m_handleChanges || !hasCurrentPalette())
        return;
    showSpriteEditor();
    if (QSprRender* view = renderer())
        view->setColorPicker(on);
}

void QPalettesEditor::colorCaptured(uchar index)
{
    auto* grid = qobject_cast<QPaletteWidget*>(QInterface::instance()->controlWidget(QStringLiteral("pal_view"), 0));
    if (!grid)
        return;
    grid->setSelected(index, true);
    grid->update();
}

void QPalettesEditor::switchCount()
{
    if (!hasCurrentPalette())
        return;
    showSpriteEditor();
    // The archive's record, not the one read at selection: a colour edit
    // since then may have changed its count and made it own its colours.
    writeInfo([](PaletteInfo& info) { info.colors = info.colors == 32 ? 256 : 32; });
    selPosChanged(int(m_sprites->currentPalette()));
}

void QPalettesEditor::remap()
{
    showSpriteEditor();
    m_remapDlg->setVisible(true);
}

void QPalettesEditor::remapChanged(const QModelIndex&, const QModelIndex&)
{
    QInterface* controller = QInterface::instance();
    if (controller->currentEditorId() == MainEditor::Sprites && m_sprites)
        selPosChanged(int(m_sprites->currentPalette()));
    else if (controller->currentEditorId() == MainEditor::Animations)
        controller->setCurrentEditor(MainEditor::Animations);
}
