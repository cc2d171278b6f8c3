/*
 * Builds the image editor window and ties its layer list, palette grid, tools and menus to one
 * canvas, which belongs to the view. Tools and commands come from two tables, from which the
 * constructor and createActions make the actions and their shortcuts. A picture enters through
 * setImage, directly or from newImage, which replaces the layers, the palette and the undo history
 * and then selects the first row. That selection reaches layerChanged, which sets the canvas's
 * current layer and shows its blending and opacity. The flag layerEditsEnabled keeps such display
 * updates from being written back to the layer as edits.
 */
#include "editors/sprites/imagewindow/imgedit.h"

#include "core/base/frameanchor.h"
#include "core/base/qprompt.h"
#include "core/base/screenplace.h"
#include "interface/actions/qaction2.h"
#include "interface/appearance/qiconsetmanager.h"
#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/panels/imgeditcolor.h"
#include "imageeditor/panels/imgeditpalette.h"
#include "imageeditor/view/qimagerender.h"
#include "media/render/qrenderwidget.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/imaging/qoctreequantizer.h"
#include "sprites/palettes/qrgbpalette.h"

#include "ui_imgedit.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QKeySequence>
#include <QStackedLayout>
#include <QUndoStack>

namespace {

const int GlobalScope[] = {QAction2::GlobalScope, -1};

// Tool-bar order; the data is the view's tool index.
struct ToolEntry
{
    const char* key;
    // Also the position in toolActions, so it has to be unique and within that array.
    int tool;
    int textId;
    QKeyCombination keys;
};

// The constructor's first loop counts to 8, while the later ones walk the whole table. A new entry
// needs that number raised as well, or its action is missing when the later loops look for it.
const ToolEntry Tools[] = {
    {"imgedit_canvasmove", QImageRender::CanvasMove, 278, Qt::Key_M},
    {"imgedit_rectsel", QImageRender::RectSelection, 279, Qt::Key_S},
    {"imgedit_freesel", QImageRender::FreeSelection, 280, Qt::Key_F},
    {"imgedit_picker", QImageRender::Picker, 281, Qt::Key_C},
    {"imgedit_pen", QImageRender::Pen, 282, Qt::Key_P},
    {"imgedit_remap_pen", QImageRender::ReplacePen, 284, Qt::Key_R},
    {"imgedit_eraser", QImageRender::Eraser, 283, Qt::Key_E},
    {"imgedit_paintbucket", QImageRender::FloodFill, 285, Qt::Key_B},
};

// Used as an index into the menus array in createActions, so both must keep the same order.
enum Menu { File, Edit, View, Image, Layer, Palette };

struct CommandEntry
{
    const char* key;
    int textId;
    // createActions stores the action of a checkable entry as viewOriginalAction; a second
    // checkable entry would replace the first there.
    bool checkable;
    // A slot given as text is resolved at run time, so a misspelled name still compiles.
    const char* slot;
    QKeyCombination keys; // Qt::Key_unknown: none
    Menu menu;
    bool separatorBefore;
};

const QKeyCombination NoKey = Qt::Key_unknown;

// Entries appear in their menu in the order of this table. The key is also the name under which
// the constructor finds the action again to give it its shortcut.
const CommandEntry Commands[] = {
    {"imgedit_new", 286, false, SLOT(fileNew()), Qt::CTRL | Qt::Key_N, File, false},
    {"imgedit_open", 287, false, SLOT(fileOpen()), Qt::CTRL | Qt::Key_O, File, false},
    {"imgedit_save", 289, false, SLOT(fileSave()), Qt::CTRL | Qt::Key_S, File, false},
    {"imgedit_saveas", 290, false, SLOT(fileSaveAs()), Qt::CTRL | Qt::SHIFT | Qt::Key_S, File, false},
    {"imgedit_savespr", 291, false, SLOT(fileSaveSpr()), NoKey, File, false},
    {"imgedit_undo", 293, false, SLOT(editUndo()), Qt::CTRL | Qt::Key_Z, Edit, false},
    {"imgedit_redo", 294, false, SLOT(editRedo()), Qt::CTRL | Qt::Key_Y, Edit, false},
    {"imgedit_view_original", 298, true, SLOT(viewOrig(bool)), Qt::CTRL | Qt::SHIFT | Qt::Key_O, View, false},
    {"imgedit_zoom_actual", 301, false, SLOT(viewZoomActual()), Qt::CTRL | Qt::Key_0, View, true},
    {"imgedit_zoom_out", 300, false, SLOT(viewZoomOut()), Qt::CTRL | Qt::Key_Minus, View, false},
    {"imgedit_zoom_in", 299, false, SLOT(viewZoomIn()), Qt::CTRL | Qt::Key_Plus, View, false},
    {"imgedit_image_properties", 302, false, SLOT(imgProps()), Qt::CTRL | Qt::Key_P, Image, false},
    {"imgedit_image_resize", 303, false, SLOT(imgSize()), Qt::CTRL | Qt::SHIFT | Qt::Key_R, Image, false},
    {"imgedit_image_rotate", 304, false, SLOT(imgRotate()), Qt::CTRL | Qt::Key_R, Image, false},
    {"imgedit_image_crop", 305, false, SLOT(imgCrop()), Qt::CTRL | Qt::SHIFT | Qt::Key_C, Image, false},
    {"imgedit_layer_add", 306, false, SLOT(layerAdd()), Qt::CTRL | Qt::Key_A, Layer, false},
    {"imgedit_layer_del", 307, false, SLOT(layerDel()), Qt::CTRL | Qt::Key_Delete, Layer, false},
    {"imgedit_layer_clone", 308, false, SLOT(layerClone()), Qt::CTRL | Qt::Key_D, Layer, false},
    {"imgedit_layer_mergevis", 309, false, SLOT(layerMergeVis()), NoKey, Layer, true},
    {"imgedit_layer_mergeall", 310, false, SLOT(layerMergeAll()), NoKey, Layer, false},
    {"imgedit_palette_new", 311, false, SLOT(palNew()), NoKey, Palette, false},
    {"imgedit_palette_open", 312, false, SLOT(palOpen()), NoKey, Palette, false},
    {"imgedit_palette_save", 313, false, SLOT(palSave()), NoKey, Palette, false},
    {"imgedit_palette_edit", 314, false, SLOT(palEdit()), NoKey, Palette, false},
};

}  // namespace

// A dialog to the window system: it blocks the main window, so the window
// manager keeps it above that window as its transient. No minimize button:
// minimized, it would leave the main window blocked with nothing to show why.
ImgEdit::ImgEdit(QWidget* parent)
    : QMainWindow(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowCloseButtonHint)
    , ui(new Ui_ImgEdit)
    , actions(this)
    , toolGroup(this)
{
    ui->setupUi(this);

    // The first two connections carry the user's edits to the layer, the next two carry a layer's
    // values to the widgets. They form a loop, which layerEditsEnabled interrupts while
    // layerChanged is showing a layer.
    connect(ui->blending, &QComboBox::currentIndexChanged, this, &ImgEdit::layerBlending);
    connect(ui->opacity, &QSpinBox::valueChanged, this, &ImgEdit::layerOpacity);
    connect(this, &ImgEdit::setLayerBlending, ui->blending, &QComboBox::setCurrentIndex);
    connect(this, &ImgEdit::setLayerOpacity, ui->opacity, &QSpinBox::setValue);

    paletteGrid = new QPaletteWidget(ui->palDockWid);
    paletteGrid->setGeometry(0, 0, 192, 192);
    // The palette panel marks the foreground entry itself; the grid's own
    // selection would drop that mark on every right click.
    paletteGrid->setSelectable(false);
    // These are built in order of need: the panel takes the grid, the view takes the panel and the
    // render widget takes the view. The canvas is reached through the view, so nothing may call
    // canvas() before it exists.
    palettePanel = new ImgEditPalette(paletteGrid);
    view = new QImageRender(palettePanel);
    renderHost = new QRenderWidget(view, this);
    renderHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->horizontalLayout->addWidget(renderHost);

    ui->layersList->setModel(canvas()->layers());
    // The list gets a new selection model along with its model, so this connection has to follow
    // setModel and would have to be made again if the model were replaced.
    connect(ui->layersList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ImgEdit::layerChanged);

    for (int i = 0; i < 8; ++i) {
        QAction2* action = actions.createAction(GlobalScope, QLatin1String(Tools[i].key), Tools[i].textId, true);
        toolGroup.addAction(action);
        toolActions[Tools[i].tool] = action;
        ui->toolBar->addAction(action);
    }
    ui->toolBar->addSeparator();
    ui->toolBar->addWidget(palettePanel->foregroundSwatch());
    ui->toolBar->addWidget(palettePanel->backgroundSwatch());
    ui->toolBar->addSeparator();
    auto* options = new QWidget(ui->toolBar);
    options->setLayout(view->toolStack());
    ui->toolBar->addWidget(options);
    view->createTools();
    connect(&toolGroup, &QActionGroup::triggered, this, &ImgEdit::toolChanged);

    createActions();

    // The data must be in place before toolChanged below, which reads the tool index from it; an
    // action without data would read as tool 0.
    for (const ToolEntry& entry : Tools)
        toolActions[entry.tool]->setData(entry.tool);
    // Checking an action from code does not trigger its group, so the starting state is also
    // applied by direct calls to viewOrig and toolChanged.
    viewOriginalAction->setChecked(false);
    viewOrig(false);
    toolActions[QImageRender::CanvasMove]->setChecked(true);
    toolChanged(toolActions[QImageRender::CanvasMove]);

    for (const ToolEntry& entry : Tools)
        actions.find(QLatin1String(entry.key))->setShortcut(QKeySequence(entry.keys));
    for (const CommandEntry& entry : Commands) {
        if (entry.keys != NoKey)
            actions.find(QLatin1String(entry.key))->setShortcut(QKeySequence(entry.keys));
    }

    connect(canvas(), &QImageCanvas::formatChanged, this, &ImgEdit::fmtChanged);
    // The signal reports only later changes, so the starting format is applied once by hand.
    fmtChanged();
    // Texts and icons now, so the window is never blank; the sprite editor
    // sets them again on every change of language or icon set.
    retranslate();
    updateIcons();
}

ImgEdit::~ImgEdit()
{
    // The view goes before the palette panel it was built on. Both were made without a parent and
    // have to be deleted here. Deleting ui frees only the holder of the pointers; the widgets
    // themselves are deleted as children of the window.
    delete view;
    delete palettePanel;
    delete ui;
}

void ImgEdit::createActions()
{
    // In the order of the Menu values.
    QMenu* menus[] = {ui->menuFile, ui->menuEdit, ui->menuView, ui->menuImage, ui->menuLayer, ui->menuPalette};
    for (const CommandEntry& entry : Commands) {
        QAction2* action =
            actions.createAction(GlobalScope, QLatin1String(entry.key), entry.textId, entry.checkable, this, entry.slot);
        QMenu* menu = menus[entry.menu];
        if (entry.separatorBefore)
            menu->addSeparator();
        menu->addAction(action);
        if (entry.checkable)
            viewOriginalAction = action;
    }
}

QImageCanvas* ImgEdit::canvas() const
{
    return view->canvas();
}

// Replaces the whole document with one layer holding this picture. An indexed picture brings its
// own colours; any other gets a palette computed from it, while the layer is still made from the
// full-colour image. If the layer cannot be made, the method reports it and the old picture stays.
void ImgEdit::setImage(const QImage& image, const QString& name)
{
    QImageCanvas* doc = canvas();
    // The new picture's layer is made before the old picture goes.
    QImageLayer* layer = doc->newLayer(&image);
    if (!layer) {
        reportOutcome(QImageCanvas::Outcome::OutOfMemory);
        return;
    }
    layer->setName(name, false);
    doc->layers()->clear();
    if (image.format() == QImage::Format_Indexed8) {
        doc->setFormat(QImageCanvas::Indexed, false);
        // A new indexed QImage has no colour table, so blank pictures from newImage come this way
        // and get the palette of palNew.
        if (image.colorTable().isEmpty()) {
            palNew();
        } else {
            QRGBPal table;
            // Cleared beforehand so that a short table leaves defined entries behind it: with 16
            // colours, entries 16 to 255 stay transparent black.
            for (QRGBA& entry : table.entries)
                entry = QRGBA(0, 0, 0, 0);
            QRGBPalette::fromColorTable(image.colorTable(), table);
            paletteGrid->palette()->setData(table.bytes());
        }
    } else {
        doc->setFormat(QImageCanvas::RGBA, false);
        // Only the palette grid receives the reduced colours; the image passed in is not
        // converted.
        QOctreeQuantizer quantizer(256, 8);
        quantizer.processImage(image);
        QRGBPal table;
        quantizer.colorTable(table);
        paletteGrid->palette()->setData(table.bytes());
    }
    doc->setSize(image.size(), QImageAnchor::center(), false);
    doc->layers()->insert(layer, false);
    // Gives up this method's own hold on the layer once the list has it, so the pointer must not
    // be used after this.
    layer->release();
    // Comes after the steps that build the document, so that the user cannot undo into a
    // half-loaded picture. It also leaves the stack clean, and closeEvent then does not ask about
    // a picture that was only opened.
    doc->undoStack()->clear();
    palettePanel->setBackgroundIndex(0);
    palettePanel->setForegroundIndex(255);
    selectRow(0);
}

void ImgEdit::newImage(int width, int height, QImage::Format format)
{
    QImage blank(width, height, format);
    // QImage is also null for a width or height of zero or less, so such a size gives the same
    // out-of-memory report as a failed allocation.
    if (blank.isNull()) {
        reportOutcome(QImageCanvas::Outcome::OutOfMemory);
        return;
    }
    // The pixels of a new QImage are undefined until filled. In an indexed picture 0 means palette
    // entry 0.
    blank.fill(0);
    setImage(blank, tr("Background"));
}

void ImgEdit::retranslate()
{
    // Rewriting the texts touches the blending and opacity widgets too; with the flag off, a
    // signal from them cannot change the current layer.
    layerEditsEnabled = false;
    ui->retranslateUi(this);
    layerEditsEnabled = true;
    actions.retranslate();
}

void ImgEdit::updateIcons()
{
    if (QIconsetManager* icons = QIconsetManager::instance())
        icons->apply(QString(), &actions, false);
}

void ImgEdit::closeEvent(QCloseEvent* event)
{
    // Only the undo history tells a change; palette changes alone are not recorded.
    if (!canvas()->undoStack()->isClean()
        && QPrompt::question(this, tr("Image editor"),
                             tr("The image has changes that were neither saved nor sent to the sprite. "
                                "Do you want to discard them?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes) {
        // Ignoring the event keeps the window open with its layers untouched.
        event->ignore();
        return;
    }
    // Closing drops the picture, so the window needs setImage or newImage before it is shown
    // again, as imgEditor does.
    canvas()->layers()->clear();
    QMainWindow::closeEvent(event);
}

void ImgEdit::showEvent(QShowEvent* event)
{
    // A new window opens centred over the main window and inside the screen,
    // its frame taken to be like the main window's until its own is known;
    // afterwards it stays where the user puts it.
    if (!placed && !event->spontaneous()) {
        placed = true;
        QRect place(pos(), size());
        QMargins frame;
        if (const QWidget* owner = parentWidget()) {
            place.moveCenter(owner->window()->geometry().center());
            frame = frameMargins(owner->window());
        }
        // Fitting to the screen may shrink the rectangle as well as shift it, so both position and
        // size are applied.
        place = onScreen(place, frame);
        move(place.topLeft());
        resize(place.size());
        new FrameAnchor(this, place.topLeft());
    }
    QMainWindow::showEvent(event);
}

// ---- Reactions to the window's own widgets ---------------------------------

void ImgEdit::fmtChanged()
{
    // Blending and opacity are offered for RGBA pictures only; an indexed picture hides both.
    const bool rgba = canvas()->format() == QImageCanvas::RGBA;
    ui->blending->setVisible(rgba);
    ui->opacity->setVisible(rgba);
}

void ImgEdit::toolChanged(QAction* action)
{
    view->setTool(action->data().toInt());
    // The panel is told the tool the view reports after the switch, so the two agree.
    palettePanel->setCurrentTool(view->currentTool());
}

void ImgEdit::layerChanged(const QItemSelection& selected, const QItemSelection&)
{
    // Clearing the selection also arrives here, with nothing selected, and leaves the canvas's
    // current layer as it was.
    if (selected.indexes().isEmpty())
        return;
    const int row = selected.indexes().first().row();
    if (row < 0 || row >= canvas()->layers()->count())
        return;
    QImageLayer* layer = canvas()->layers()->layer(row);
    canvas()->setCurrentLayer(layer);
    const int mode = int(layer->compositionMode());
    layerEditsEnabled = false;
    // The list holds source-over as entry 0, followed by the modes from Plus on, which is 12 in
    // QPainter. Plus gives 12 - 11 = 1 and Multiply gives 13 - 11 = 2. Modes 1 to 11 have no
    // entry. layerBlending does the reverse and must change together with this.
    emit setLayerBlending(mode == 0 ? 0 : mode - 11);
    // Rounded because a fraction may not multiply out exactly: 0.29 times 100 comes to slightly
    // less than 29, and cutting it off would show 28.
    emit setLayerOpacity(qRound(100 * layer->opacity()));
    layerEditsEnabled = true;
}

void ImgEdit::layerBlending(int index)
{
    QImageLayer* layer = canvas()->currentLayer();
    // An index of -1 means the list has no current entry; it must not be turned into mode 10.
    if (!layerEditsEnabled || !layer || index < 0)
        return;
    layer->setCompositionMode(QPainter::CompositionMode(index == 0 ? 0 : index + 11), true);
    renderHost->update();
}

void ImgEdit::layerOpacity(int value)
{
    QImageLayer* layer = canvas()->currentLayer();
    if (!layerEditsEnabled || !layer)
        return;
    // The box counts in percent, the layer from 0 to 1: 50 is stored as 0.5.
    layer->setOpacity(value / 100.0, true);
    renderHost->update();
}

void ImgEdit::selectRow(int row)
{
    QImageLayers* layers = canvas()->layers();
    if (row < 0 || row >= layers->count())
        return;
    // Cleared first, so that even the row already selected reaches layerChanged.
    QItemSelectionModel* selection = ui->layersList->selectionModel();
    selection->clearSelection();
    // Sets the current index along with the selection, because keepCurrentLayer later reads the
    // current index to know where the user was.
    selection->setCurrentIndex(layers->index(row), QItemSelectionModel::Select | QItemSelectionModel::Current);
}

// Selects a layer again when the canvas's current one is no longer in the list. A current layer
// that is still listed is left alone, and so is an empty list, for which the bound below would
// have no valid row.
void ImgEdit::keepCurrentLayer()
{
    QImageLayers* layers = canvas()->layers();
    QImageLayer* current = canvas()->currentLayer();
    if (layers->count() == 0 || (current && layers->indexOf(current) >= 0))
        return;
    const int row = ui->layersList->selectionModel()->currentIndex().row();
    // The row is held inside the list: row 3 with three layers left becomes 2, and -1, meaning no
    // current row, becomes 0.
    selectRow(qBound(0, row, layers->count() - 1));
}
