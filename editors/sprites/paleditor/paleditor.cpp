/*
 * Drives a dialog that edits two palettes side by side, pal1 and pal2, paired with the image views
 * view1 and view2. One pair is current at a time, and palette operations, previews and file
 * commands work on currentPal and currentView. A palette change returns through the widget's
 * changed signal to paletteChanged, which recolours the paired view and, for a real change on the
 * current side, stores it in effectBase. Slider previews are computed from effectBase and written
 * with the history locked, so resetEffect can drop them again. Results leave through palette(),
 * which reads pal1, or through the setSprite and setPalette signals.
 */
#include "editors/sprites/paleditor/paleditor.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "media/widgets/qimagewidget.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/imaging/qoctreequantizer.h"
#include "sprites/palettes/qabstractpalette.h"
#include "sprites/palettes/qrgbpalette.h"

#include "ui_paleditor.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <utility>

namespace {

// The same three keys index the project's paths and the program's settings, so startDir can look a
// folder up in both places with one key.
const QString SpritePathKey = QStringLiteral("spr_path");
const QString PalettePathKey = QStringLiteral("pal_path");
const QString ProjectPathKey = QStringLiteral("proj_path");

}

PalEditor::PalEditor(QWidget* parent, QProject* project)
    : QDialog(parent), ui(new Ui_PalEditor), project(project)
{
    ui->setupUi(this);

    pal1 = new QPaletteWidget(this);
    pal1->setObjectName(QStringLiteral("pal1"));
    pal1->setGeometry(230, 350, 192, 192);
    connect(pal1, &QPaletteWidget::changed, this, &PalEditor::pal1Changed);
    connect(pal1, &QPaletteWidget::selectionChanged, this, &PalEditor::pal1SelChanged);
    pal2 = new QPaletteWidget(this);
    pal2->setObjectName(QStringLiteral("pal2"));
    pal2->setGeometry(490, 350, 192, 192);
    connect(pal2, &QPaletteWidget::changed, this, &PalEditor::pal2Changed);
    connect(pal2, &QPaletteWidget::selectionChanged, this, &PalEditor::pal2SelChanged);

    view1 = new QImageWidget(ui->charArea);
    view1->setObjectName(QStringLiteral("view1"));
    connect(view1, &QImageWidget::colorClicked, this, &PalEditor::colorClicked);
    ui->charArea->setWidget(view1);
    view2 = new QImageWidget(ui->imgpalArea);
    view2->setObjectName(QStringLiteral("view2"));
    connect(view2, &QImageWidget::colorClicked, this, &PalEditor::colorClicked);
    ui->imgpalArea->setWidget(view2);

    connect(ui->mask, &QCheckBox::toggled, this, &PalEditor::maskToggled);
    connect(ui->maskCor, &QToolButton::clicked, this, &PalEditor::maskCl);
    // Qt counts every auto-exclusive button below the dialog as one set, the
    // picker's tool button included: while the picker was on, choosing a side
    // switched the picker off and left both sides on. A group of their own
    // keeps the two sides exclusive and the picker apart.
    auto* sides = new QButtonGroup(this);
    sides->addButton(ui->charOpt);
    sides->addButton(ui->imgpalOpt);
    connect(ui->charOpt, &QRadioButton::toggled, this, &PalEditor::activeChar);
    connect(ui->imgpalOpt, &QRadioButton::toggled, this, &PalEditor::activeImgPal);
    connect(ui->hueHue, &QSlider::valueChanged, this, &PalEditor::hueSatChanged);
    connect(ui->hueSat, &QSlider::valueChanged, this, &PalEditor::hueSatChanged);
    connect(ui->rgbR, &QSlider::valueChanged, this, &PalEditor::rgbChanged);
    connect(ui->rgbG, &QSlider::valueChanged, this, &PalEditor::rgbChanged);
    connect(ui->rgbB, &QSlider::valueChanged, this, &PalEditor::rgbChanged);

    // Needs the buttons that setupUi made, and it sets pickAction, which colorClicked reads
    // without a null check.
    createActions();

    ui->charOpt->setChecked(true);
    currentPal = pal1;
    currentView = view1;
    // A first baseline for reject(), so the comparison there also has something to work with when
    // setImageAndPalette is never called.
    handedIn = entriesOf(pal1);
}

PalEditor::~PalEditor()
{
    // Deleting ui frees only the struct of pointers. The widgets themselves are children of the
    // dialog and are destroyed later by its base classes.
    delete actions;
    delete ui;
}

void PalEditor::createActions()
{
    // The dialog's own commands: no shortcuts, so its manager stays apart
    // from the main window's.
    actions = new QActionManager(this);
    static const int global[] = {QAction2::GlobalScope, -1};
    struct Entry
    {
        const char* key;
        int textId;
        QToolButton* button;
        // SLOT() yields a plain string, so a renamed or misspelt slot is not caught by the
        // compiler. The table has to be changed together with the slot declarations.
        const char* slot;
    };
    // Keys are unique but text ids are not: the three apply commands share 272 and the two resets
    // share 273. Look an action up by its key, not by its text.
    const Entry table[] = {
        {"advpal_open", 249, ui->openPal, SLOT(open())},
        {"advpal_save", 250, ui->savePal, SLOT(save())},
        {"advpal_zoom_out", 251, ui->zoomOut, SLOT(zoomOut())},
        {"advpal_zoom_in", 252, ui->zoomIn, SLOT(zoomIn())},
        {"advpal_open_img", 253, ui->openImg, SLOT(openImg())},
        {"advpal_save_img", 254, ui->saveImg, SLOT(saveImg())},
        {"advpal_switch_pos", 255, ui->swPos, SLOT(swPos())},
        {"advpal_gradient", 256, ui->corGrad, SLOT(grad())},
        {"advpal_set_color", 128, ui->setCor, SLOT(setCor())},
        {"advpal_del_duplicate", 257, ui->delDupl, SLOT(delDupl())},
        {"advpal_add_diff", 258, ui->addDiff, SLOT(addDiff())},
        {"advpal_optimize", 259, ui->optPal, SLOT(optPal())},
        {"advpal_auto_sort", 260, ui->autoOrg, SLOT(autoOrg())},
        {"advpal_grayscale", 261, ui->grayScale, SLOT(grayScale())},
        {"advpal_gen_pal_imgs", 262, ui->genPal, SLOT(genPal())},
        {"advpal_insert_pal_imgs", 263, ui->insPal, SLOT(insPal())},
        {"advpal_undo", 264, ui->undo, SLOT(undo())},
        {"advpal_redo", 265, ui->redo, SLOT(redo())},
        {"advpal_adapt_image", 266, ui->adaptImg, SLOT(adaptImg())},
        {"advpal_invert_all", 267, ui->invPal, SLOT(invertAll())},
        {"advpal_save_grpidx", 268, ui->savGrpIdx, SLOT(saveGrpIdx())},
        {"advpal_commit_changes", 269, ui->commChanges, SLOT(commChanges())},
        {"advpal_commit_spr_changes", 270, ui->commSprChanges, SLOT(commSprChanges())},
        {"advpal_pick_color", 271, ui->pickCor, nullptr},
        {"advpal_effect_apply", 272, ui->effApply, SLOT(effectApply())},
        {"advpal_huesat_reset", 273, ui->hueNo, SLOT(hueSatNo())},
        {"advpal_huesat_apply", 272, ui->hueYes, SLOT(hueSatYes())},
        {"advpal_rgb_reset", 273, ui->rgbNo, SLOT(rgbNo())},
        {"advpal_rgb_apply", 272, ui->rgbYes, SLOT(rgbYes())},
        {"advpal_selto_left", 274, ui->selRL, SLOT(selToLeft())},
        {"advpal_selto_right", 275, ui->selLR, SLOT(selToRight())},
        {"advpal_colto_left", 276, ui->corRL, SLOT(corToLeft())},
        {"advpal_colto_right", 277, ui->corLR, SLOT(corToRight())},
    };
    for (const Entry& e : table) {
        // The row without a slot is the picker. It gets no receiver because nothing happens when
        // it is switched; colorClicked just asks for its checked state.
        const bool picker = !e.slot;
        QAction2* action = actions->createAction(global, QLatin1String(e.key), e.textId, picker,
                                                 picker ? nullptr : this, e.slot);
        // The tool button takes over the action's text, icon and state and follows later changes,
        // which is why icons and texts can be applied once after the loop.
        e.button->setDefaultAction(action);
        if (picker)
            pickAction = action;
    }
    if (QIconsetManager* icons = QIconsetManager::instance())
        icons->apply(icons->current(), actions, false);
    actions->retranslate();
}

// ---- Input and output ------------------------------------------------------

void PalEditor::setImageAndPalette(const QRGBPal* palette, const QImage& image)
{
    // The image comes before the palette because toIndexed writes the quantized colours into the
    // current palette. With pal1 current, a palette passed in then overwrites them; in the other
    // order the caller's colours would be lost.
    view1->setImage(image.format() == QImage::Format_Indexed8 ? image : toIndexed(image));
    if (palette) {
        pal1->palette()->setData(palette->bytes());
        // The palette handed in becomes the starting point of the history, so undo does not lead
        // back to the colours of an earlier call.
        pal1->resetHistory();
    }
    // Taken after both steps, so colours that came from quantizing the image count as handed in
    // and do not make reject() ask.
    handedIn = entriesOf(pal1);
}

void PalEditor::palette(QRGBPal* out) const
{
    *out = entriesOf(pal1);
}

// Returns a detached copy: later edits in the widget do not reach it. That lets callers compare
// it, alter it or write it back as a whole.
QRGBPal PalEditor::entriesOf(const QPaletteWidget* pal) const
{
    QRGBPal entries;
    std::memcpy(entries.entries, pal->colors(), QRGBPal::Bytes);
    return entries;
}

QImageWidget* PalEditor::viewOf(const QPaletteWidget* pal) const
{
    return pal == pal1 ? view1 : view2;
}

// ---- Sides -----------------------------------------------------------------

void PalEditor::activeChar(bool on)
{
    // The toggled signal also arrives at the button being switched off; that call is ignored, and
    // the other button's slot does the switch.
    if (on)
        switchTo(pal1, view1);
}

void PalEditor::activeImgPal(bool on)
{
    if (on)
        switchTo(pal2, view2);
}

// Leaves one side cleanly before entering the other. The rollback of a preview and the removal of
// the mask must both run while currentPal and currentView still point to the old side, since the
// helpers write to whatever is current.
void PalEditor::switchTo(QPaletteWidget* pal, QImageWidget* view)
{
    if (pal == currentPal)
        return;
    // An unapplied preview stays out of the palette being left, so the owner
    // never takes back colours the user did not apply.
    if (hueSatPending || rgbPending)
        showWithoutHistory(effectBase);
    // The mask shows in the current view only.
    currentView->setColorTable(currentEntries());
    currentPal = pal;
    currentView = view;
    // Must be replaced before resetEffect, which writes effectBase into the current palette. With
    // the old value still in place, the side just entered would be overwritten with the colours of
    // the side just left.
    effectBase = currentEntries();
    resetEffect(true, true);
}

void PalEditor::pal1Changed()
{
    paletteChanged(pal1);
}

void PalEditor::pal2Changed()
{
    paletteChanged(pal2);
}

// Common handler for changes on both sides. Only the current side can carry a mask or a preview,
// so the other one just gets its plain colours.
void PalEditor::paletteChanged(QPaletteWidget* pal)
{
    const QRGBPal entries = entriesOf(pal);
    if (pal != currentPal) {
        // The other side's image keeps showing its own palette's colours.
        viewOf(pal)->setColorTable(entries);
        return;
    }
    refreshImage(entries, true);
    // A locked history means a preview step, which is not a real change.
    if (!pal->isHistoryLocked())
        effectBase = entries;
}

void PalEditor::pal1SelChanged()
{
    selectionChanged(pal1);
}

void PalEditor::pal2SelChanged()
{
    selectionChanged(pal2);
}

// A preview is recomputed from effectBase for the new selection, so entries that were deselected
// fall back to their base colours. Testing the two flags with else is enough, because
// hueSatChanged includes a pending RGB preview as well.
void PalEditor::selectionChanged(QPaletteWidget* pal)
{
    if (pal != currentPal)
        return;
    // A pending preview follows the selection.
    if (hueSatPending)
        hueSatChanged(0);
    else if (rgbPending)
        rgbChanged(0);
    else
        refreshImage(currentEntries(), false);
}

// Paints the mask on a copy of the entries, so the palette itself keeps its colours. Without the
// mask the selection does not affect the image, and callers that report a mere selection change
// pass force as false to skip the update.
void PalEditor::refreshImage(const QRGBPal& entries, bool force)
{
    if (ui->mask->isChecked()) {
        QRGBPal shown = entries;
        const QRGBA masked(uchar(maskColor.red()), uchar(maskColor.green()), uchar(maskColor.blue()), 255);
        for (int i = 0; i < 256; ++i) {
            if (currentPal->isSelected(uchar(i)))
                shown[i] = masked;
        }
        currentView->setColorTable(shown);
    } else if (force) {
        currentView->setColorTable(entries);
    }
}

void PalEditor::maskToggled(bool)
{
    // Forced, because switching the mask off has to put the real colours back into the view.
    refreshImage(currentEntries(), true);
}

void PalEditor::maskCl()
{
    const QColor chosen = QPrompt::getColor(maskColor, this);
    // An invalid colour means the prompt was cancelled; the old mask colour stays.
    if (!chosen.isValid())
        return;
    maskColor = chosen;
    refreshImage(currentEntries(), true);
}

// ---- Previews --------------------------------------------------------------

QRGBPal PalEditor::previewed(bool hueSat, bool rgb) const
{
    // Starts from effectBase and not from the colours on show, so slider movements do not add up:
    // moving hue from 20 to 30 gives the base shifted by 30, not by 50.
    QRGBPal entries = effectBase;
    // The wrapper edits the local entries in place; the widget is not touched until
    // showWithoutHistory.
    QRGBPalette work(&entries);
    const uchar* selection = currentPal->selection();
    // Hue and saturation come first and RGB second, whichever slider moved last, so the same
    // slider positions give the same colours.
    if (hueSat)
        work.adjustHsl(selection, short(ui->hueHue->value()), short(ui->hueSat->value()));
    if (rgb)
        work.addRgb(selection, short(ui->rgbR->value()), short(ui->rgbG->value()), short(ui->rgbB->value()));
    return entries;
}

void PalEditor::showWithoutHistory(const QRGBPal& entries)
{
    // The lock has to span setData: paletteChanged runs during that call and reads the lock to
    // tell a preview from a real change. Unlocked, the preview would replace effectBase and could
    // no longer be taken back.
    currentPal->lockHistory();
    currentPal->palette()->setData(entries.bytes());
    currentPal->unlockHistory();
}

void PalEditor::hueSatChanged(int)
{
    // False while code sets the sliders back to zero, so those setValue calls do not start a new
    // preview. The parameter is unused, as the values are read from the sliders; other methods
    // therefore pass 0.
    if (!slidersActive)
        return;
    showWithoutHistory(previewed(true, rgbPending));
    hueSatPending = true;
}

void PalEditor::rgbChanged(int)
{
    if (!slidersActive)
        return;
    showWithoutHistory(previewed(hueSatPending, true));
    rgbPending = true;
}

void PalEditor::hueSatYes()
{
    // Goes back to the base without a history entry, then makes the adjustment once with the
    // history open. The change is thus recorded from the unadjusted colours, and paletteChanged
    // takes the result as the new effectBase.
    showWithoutHistory(effectBase);
    currentPal->palette()->adjustHsl(currentPal->selection(), short(ui->hueHue->value()),
                                     short(ui->hueSat->value()));
    // The adjustment now sits in the palette, so the sliders return to zero for the next one
    // without previewing on the way.
    slidersActive = false;
    ui->hueHue->setValue(0);
    ui->hueSat->setValue(0);
    slidersActive = true;
    hueSatPending = false;
}

void PalEditor::rgbYes()
{
    // Without this step the slider values would be added to colours that already contain them:
    // with red at 20, an entry whose base red is 100 would end at 140 and not at 120.
    showWithoutHistory(effectBase);
    currentPal->palette()->addRgb(currentPal->selection(), short(ui->rgbR->value()), short(ui->rgbG->value()),
                                  short(ui->rgbB->value()));
    slidersActive = false;
    ui->rgbR->setValue(0);
    ui->rgbG->setValue(0);
    ui->rgbB->setValue(0);
    slidersActive = true;
    rgbPending = false;
}

void PalEditor::hueSatNo()
{
    resetEffect(true, false);
}

void PalEditor::rgbNo()
{
    resetEffect(false, true);
}

// Drops one or both previews. If the other kind is still pending it is recomputed alone from
// effectBase; if none is left, the base colours are written back. Operations that read or change
// the palette call it with both flags first, so they start from applied colours.
void PalEditor::resetEffect(bool hueSat, bool rgb)
{
    slidersActive = false;
    if (hueSat && hueSatPending) {
        ui->hueHue->setValue(0);
        ui->hueSat->setValue(0);
        hueSatPending = false;
    }
    if (rgb && rgbPending) {
        ui->rgbR->setValue(0);
        ui->rgbG->setValue(0);
        ui->rgbB->setValue(0);
        rgbPending = false;
    }
    // Must be on again before the calls below, since hueSatChanged and rgbChanged return at once
    // while it is off.
    slidersActive = true;
    if (hueSatPending)
        hueSatChanged(0);
    if (rgbPending)
        rgbChanged(0);
    if (!hueSatPending && !rgbPending)
        showWithoutHistory(effectBase);
}

// ---- Picking, transfer, zoom, history and results --------------------------

void PalEditor::colorClicked(uchar index, bool left)
{
    if (!pickAction->isChecked())
        return;
    // The left button selects the clicked index, another button deselects it. Both views report
    // here and the change goes to the current palette, even if the click was in the other side's
    // image.
    currentPal->setSelected(index, left);
    selectionChanged(currentPal);
    currentPal->update();
}

void PalEditor::copySelection(QPaletteWidget* from, QPaletteWidget* to)
{
    // Unselected entries are copied too, so the target's former selection is replaced, not
    // extended.
    for (int i = 0; i < 256; ++i)
        to->setSelected(uchar(i), from->isSelected(uchar(i)));
    to->update();
    selectionChanged(to);
}

void PalEditor::selToRight()
{
    copySelection(pal1, pal2);
}

void PalEditor::selToLeft()
{
    copySelection(pal2, pal1);
}

// Pairs the selected entries of both sides in ascending order: with 3, 5 and 9 selected in the
// source and 10 and 12 in the target, 10 takes entry 3, 12 takes entry 5, and entry 9 is dropped.
// If the source has fewer, the remaining target entries keep their colours.
void PalEditor::copyColors(QPaletteWidget* from, QPaletteWidget* to)
{
    resetEffect(true, true);
    const QRGBPal source = entriesOf(from);
    QRGBPal target = entriesOf(to);
    int j = 0;
    for (int i = 0; i < 256; ++i) {
        if (!from->isSelected(uchar(i)))
            continue;
        while (j < 256 && !to->isSelected(uchar(j)))
            ++j;
        if (j == 256)
            break;
        // Moving j past the filled entry makes the next search start behind it; otherwise each
        // source colour would land in the same place.
        target[j++] = source[i];
    }
    // Written in one call after the loop, so the transfer is one change of the palette and not one
    // per colour.
    to->palette()->setData(target.bytes());
}

void PalEditor::corToRight()
{
    copyColors(pal1, pal2);
}

void PalEditor::corToLeft()
{
    copyColors(pal2, pal1);
}

void PalEditor::zoomIn()
{
    // Zoom moves in powers of two: from 1 it goes to 2, 4 and 8 and stops. zoomOut halves it in
    // the same way down to 0.25.
    if (currentView->zoom() < 8.0f)
        currentView->setZoom(currentView->zoom() * 2.0f);
}

void PalEditor::zoomOut()
{
    if (currentView->zoom() > 0.25f)
        currentView->setZoom(currentView->zoom() / 2.0f);
}

void PalEditor::undo()
{
    // Previews are not part of the history, so the pending one is dropped before stepping through
    // it.
    resetEffect(true, true);
    currentPal->undo();
}

void PalEditor::redo()
{
    resetEffect(true, true);
    currentPal->redo();
}

void PalEditor::commChanges()
{
    accept();
}

void PalEditor::reject()
{
    // Compares pal1 with the colours handed in. Changes in pal2 do not lead to the question, since
    // palette() does not return them.
    if (entriesOf(pal1) == handedIn) {
        QDialog::reject();
        return;
    }
    switch (QPrompt::question(this, windowTitle(),
                              tr("The character palette has changes that were not committed. Do you want to keep "
                                 "them?"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    // Ends in accept(), just like the commit command; the kept colours can then be read through
    // palette().
    case QMessageBox::Yes:
        accept();
        break;
    case QMessageBox::No:
        QDialog::reject();
        break;
    default:
        break;  // the editor stays open
    }
}

void PalEditor::commSprChanges()
{
    // The mask is only a way of showing the selection: the sprite gets the
    // palette's own colours.
    QImage image = currentView->image().copy();
    // A null image has no colour table to set; it is still emitted as it is.
    if (!image.isNull())
        image.setColorTable(QRGBPalette::colorTable(currentEntries()));
    emit setSprite(image);
}

void PalEditor::saveGrpIdx()
{
    QRGBPal entries = currentEntries();
    // The pointer refers to a local variable and is valid only during the emit. Receivers must be
    // connected directly and copy the entries if they want to keep them.
    emit setPalette(&entries);
}

// ---- Palette operations ----------------------------------------------------

void PalEditor::effectApply()
{
    resetEffect(true, true);
    // The effects are numbered from 1 here while the list counts from 0, so the first row passes
    // 1. The order of the rows must match the numbers swapChannels expects.
    currentPal->palette()->swapChannels(ui->effects->currentIndex() + 1, currentPal->selection());
}

void PalEditor::invertAll()
{
    // Works on the whole palette and ignores the selection, unlike swPos, which hands the
    // selection on.
    QRGBPal entries = currentEntries();
    reversePalette(entries.bytes());
    // Each end keeps its own alpha: entry 0 stays the transparent colour.
    std::swap(entries[0].alpha, entries[255].alpha);
    currentPal->palette()->setData(entries.bytes());
}

void PalEditor::swPos()
{
    resetEffect(true, true);
    currentPal->palette()->reverse(currentPal->selection());
}

void PalEditor::autoOrg()
{
    resetEffect(true, true);
    // Reorders the palette alone. The pixel indices of the image stay, so its colours change with
    // the entries they point to.
    currentPal->palette()->sortBySimilarity();
}

void PalEditor::grad()
{
    resetEffect(true, true);
    // The preview is already dropped when the prompts open, so cancelling either of them leaves
    // the applied colours without it.
    const QColor start = QPrompt::getColor(Qt::black, this, tr("Start color"), true);
    if (!start.isValid())
        return;
    const QColor end = QPrompt::getColor(Qt::white, this, tr("End color"), true);
    if (!end.isValid())
        return;
    currentPal->palette()->colorize(currentPal->selection(), QRGB(start), QRGB(end));
}

void PalEditor::delDupl()
{
    resetEffect(true, true);
    const QColor replacement = QPrompt::getColor(Qt::magenta, this);
    if (!replacement.isValid())
        return;
    currentPal->palette()->replaceDuplicates(QRGB(replacement));
}

void PalEditor::addDiff()
{
    resetEffect(true, true);
    // The source is the side that is not current, so the direction turns round when the user
    // switches sides.
    currentPal->palette()->merge(entriesOf(currentPal == pal1 ? pal2 : pal1));
}

void PalEditor::setCor()
{
    // The prompt opens with the lowest selected entry's colour, or with white when nothing is
    // selected.
    QColor initial = Qt::white;
    for (int i = 0; i < 256; ++i) {
        if (currentPal->isSelected(uchar(i))) {
            initial = currentPal->colors()[i].toQColor();
            break;
        }
    }
    const QColor chosen = QPrompt::getColor(initial, this, tr("Color"), true);
    if (!chosen.isValid())
        return;
    currentPal->palette()->fill(currentPal->selection(), QRGBA(chosen));
}

// ---- Generation and adaptation ---------------------------------------------

QImage PalEditor::toIndexed(const QImage& image)
{
    // Besides returning the image, this replaces the current palette with the quantized colours.
    // Both use the same table, so a pixel index means the same entry in the image and in the
    // palette. A null image comes back null and leaves the applied colours alone.
    resetEffect(true, true);
    if (image.isNull())
        return QImage();
    QOctreeQuantizer quantizer(256, 8);
    quantizer.processImage(image);
    QRGBPal table;
    quantizer.colorTable(table);
    currentPal->palette()->setData(table.bytes());
    return image.convertToFormat(QImage::Format_Indexed8, QRGBPalette::colorTable(table));
}

// Builds the palette from the image but does not change the pixels; adaptImg does the reverse and
// fits the pixels to the palette.
void PalEditor::optPal()
{
    resetEffect(true, true);
    const QImage& source = currentView->image();
    if (source.isNull())
        return;
    QOctreeQuantizer quantizer(256, 8);
    quantizer.processImage(source);
    QRGBPal table;
    quantizer.colorTable(table);
    currentPal->palette()->setData(table.bytes());
}

void PalEditor::adaptImg()
{
    resetEffect(true, true);
    if (currentView->image().isNull())
        return;
    const QRGBPal entries = currentEntries();
    currentView->setImage(remapImageToPalette(currentView->image(), entries));
    // Setting a new image replaces what the view showed, so the refresh is forced to bring back
    // the palette's colours and, if switched on, the mask.
    refreshImage(entries, true);
    currentView->update();
}

void PalEditor::grayScale()
{
    resetEffect(true, true);
    if (currentView->image().isNull())
        return;
    // Pixels that match the colour of entry 0 exactly are skipped below, so the background keeps
    // its colour and does not turn grey.
    const QRGB key = effectBase[0].rgb();
    // The 32-bit format is what makes the cast of each scan line to QRgb valid.
    QImage grey = currentView->image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            if (r == key.red && g == key.green && b == key.blue)
                continue;
            // A plain integer average: 200, 100 and 50 add up to 350 and give 116. With three bits
            // kept, 116 and 100 then share their top bits and count as one grey.
            const int m = (r + g + b) / 3;
            row[x] = qRgb(m, m, m);
        }
    }
    // Three bits per channel: greys that share their top bits fall together.
    QOctreeQuantizer quantizer(256, 3);
    quantizer.processImage(grey);
    QRGBPal table;
    quantizer.colorTable(table);
    currentView->setImage(grey.convertToFormat(QImage::Format_Indexed8, QRGBPalette::colorTable(table)));
    currentPal->palette()->setData(table.bytes());
}

void PalEditor::genPal()
{
    resetEffect(true, true);
    const QStringList files = QPrompt::getOpenFileNames(this, tr("Open image"), imageDir(), imageFilter());
    if (files.isEmpty())
        return;
    storeFolder(SpritePathKey, files.first());
    // One quantizer collects the colours of all images read, so the resulting palette is shared by
    // them and not made for the last one.
    QOctreeQuantizer quantizer(256, 8);
    {
        QProgress progress(this, QString(), QInterface::instance() ? QInterface::instance()->taskbar() : nullptr);
        progress.setLabelText(tr("Generating palette... please wait!"));
        progress.setCancelButtonText(tr("Abort"));
        progress.setMinimumDuration(0);
        progress.setRange(0, int(files.size()));
        for (int i = 0; i < files.size(); ++i) {
            progress.setValue(i);
            // Events are processed before loading so the progress is drawn, and again afterwards
            // so that a click on Abort is seen by the check that follows.
            QCoreApplication::processEvents();
            const QImage image = loadImageFile(files.at(i));
            if (!image.isNull())
                quantizer.processImage(image);
            QCoreApplication::processEvents();
            if (progress.wasCanceled())
                break;
        }
        progress.setValue(int(files.size()));
    }
    // Also after Abort: the colours of the images read so far.
    QRGBPal table;
    quantizer.colorTable(table);
    currentPal->palette()->setData(table.bytes());
}

void PalEditor::insPal()
{
    const QStringList files = QPrompt::getOpenFileNames(this, tr("Open image"), imageDir(), imageFilter());
    if (files.isEmpty())
        return;
    storeFolder(SpritePathKey, files.first());
    // The files are overwritten in place, hence the question with No as its default.
    if (QPrompt::question(this, tr("Insert palette"),
                          tr("The current palette will be written into %1 image file(s), replacing them. "
                             "Continue?").arg(files.size()),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QStringList failed;
    {
        QProgress progress(this, QString(), QInterface::instance() ? QInterface::instance()->taskbar() : nullptr);
        progress.setLabelText(tr("Inserting palette in the images... please wait!"));
        progress.setCancelButtonText(tr("Abort"));
        progress.setMinimumDuration(0);
        progress.setRange(0, int(files.size()));
        // Copied once before the loop, so the files all get the same colours although events are
        // processed in between.
        const QRGBPal entries = currentEntries();
        for (int i = 0; i < files.size(); ++i) {
            progress.setValue(i);
            QCoreApplication::processEvents();
            const QString& file = files.at(i);
            // A file that does not load is left as it is.
            const QImage image = loadImageFile(file);
            // The order of the test matters: a null image ends it before saveImageFile is reached.
            // After Abort, files already written stay changed, and those not reached are not
            // reported as failed.
            if (image.isNull() || !saveImageFile(file, remapImageToPalette(image, entries)))
                failed << QDir::toNativeSeparators(file);
            QCoreApplication::processEvents();
            if (progress.wasCanceled())
                break;
        }
        progress.setValue(int(files.size()));
    }
    // Called after the block, when the progress dialog is gone; an empty list shows nothing.
    warnUnwritten(failed);
}

// ---- Files -----------------------------------------------------------------

void PalEditor::openImg()
{
    const QString file = QPrompt::getOpenFileName(this, tr("Open image"), imageDir(), imageFilter());
    if (file.isEmpty())
        return;
    storeFolder(SpritePathKey, file);
    QImage image = loadImageFile(file);
    if (image.isNull())
        QPrompt::warning(this, tr("Open image"),
                         tr("The image %1 could not be read.").arg(QDir::toNativeSeparators(file)));
    if (image.format() == QImage::Format_Indexed8) {
        // The answer decides only whether the image's colours replace the current palette; its
        // pixel indices are kept either way. An image that is not indexed has no such choice, as
        // toIndexed replaces the palette itself.
        if (QPrompt::question(this, tr("Open palette"),
                              tr("This image is color indexed. Do you want to load the palette?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes) {
            resetEffect(true, true);
            QRGBPal entries; // entries the image has no colour for stay opaque black
            QRGBPalette::fromColorTable(image.colorTable(), entries);
            currentPal->palette()->setData(entries.bytes());
        }
    } else {
        image = toIndexed(image);
    }
    currentView->setImage(image);
}

void PalEditor::saveImg()
{
    const QString file = getSaveFileName(this, tr("Save image"), imageDir(),
                                         QStringLiteral("Portable Network Graphic (*.png);;"
                                                        "Personal Computer eXchange (*.pcx);;Bitmap (*.bmp)"));
    if (file.isEmpty())
        return;
    storeFolder(SpritePathKey, file);
    if (!saveImageFile(file, currentView->shownImage()))
        warnUnwritten({QDir::toNativeSeparators(file)});
}

void PalEditor::open()
{
    const QString filter = actions->texts()->text(UiText::AllSupported)
                           + QStringLiteral(" (*.act *.pcx *.png *.bmp *.pal *.aco *.ase *.txt);;"
                                            "Adobe Color Table (*.act);;Personal Computer eXchange (*.pcx);;"
                                            "Portable Network Graphic (*.png);;Bitmap (*.bmp);;"
                                            "RIFF / Jasc Palette (*.pal);;Adobe Color Swatch (*.aco);;"
                                            "Adobe Swatch Exchange (*.ase);;Corel Painter Swatches (*.txt)");
    const QString file = QPrompt::getOpenFileName(this, tr("Open palette"), paletteDir(), filter);
    if (file.isEmpty())
        return;
    storeFolder(PalettePathKey, file);
    // Done before loading, so a pending preview is gone even if the file turns out to be
    // unreadable.
    resetEffect(true, true);
    if (!currentPal->palette()->load(file))
        QPrompt::warning(this, tr("Open palette"),
                         tr("The palette %1 could not be read.").arg(QDir::toNativeSeparators(file)));
}

void PalEditor::save()
{
    const QString file = getSaveFileName(this, tr("Save palette"), paletteDir(),
                                         QStringLiteral("Adobe Color Table (*.act)"));
    if (file.isEmpty())
        return;
    storeFolder(PalettePathKey, file);
    if (!currentPal->palette()->save(file))
        warnUnwritten({QDir::toNativeSeparators(file)});
}

void PalEditor::warnUnwritten(const QStringList& files)
{
    if (files.isEmpty())
        return;
    QPrompt::warning(this, tr("Save"), tr("These files could not be written:\n%1").arg(files.join(QLatin1Char('\n'))));
}

QString PalEditor::imageFilter() const
{
    return actions->texts()->text(UiText::AllSupported)
           + QStringLiteral(" (*.pcx *.png *.bmp);;Personal Computer eXchange (*.pcx);;"
                            "Portable Network Graphic (*.png);;Bitmap (*.bmp)");
}

QString PalEditor::imageDir() const
{
    return startDir(SpritePathKey);
}

QString PalEditor::paletteDir() const
{
    return startDir(PalettePathKey);
}

QString PalEditor::startDir(const QString& key) const
{
    // The first folder that is not empty wins, and the project goes before the settings. A project
    // without a palette folder but with a project folder starts there, even if the settings know a
    // palette folder. With no match the result is an empty string.
    QStringList candidates;
    if (project)
        candidates << project->paths.value(key) << project->paths.value(ProjectPathKey);
    if (QMugenModel* config = QMugenModel::instance())
        candidates << config->config.value(key).toString() << config->config.value(ProjectPathKey).toString();
    for (const QString& folder : std::as_const(candidates)) {
        if (!folder.isEmpty())
            return folder;
    }
    return QString();
}

void PalEditor::storeFolder(const QString& key, const QString& file)
{
    // Stores the folder without the file name. With a project it goes there and the settings stay
    // as they are; startDir asks the project first and so finds it again.
    const QString folder = QFileInfo(file).absolutePath();
    if (project)
        project->setPath(key, folder);
    else
        QMugenModel::setSetting(key, folder);
}
