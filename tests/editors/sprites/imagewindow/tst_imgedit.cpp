// The image editor window: opening pictures, the layer dock with its blend
// and opacity boxes, the layer, image, file and palette commands, the keys
// and the close question, each through the window's own actions and widgets.
#include "imgeditfixture.h"

#include "core/base/qmugenmodel.h"
#include "imageeditor/panels/imgeditpalette.h"
#include "imageeditor/qimagecanvas.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/palettes/qrgbpalette.h"
#include "core/base/qprogress.h"
#include "tests/support/memorylimit.h"
#include "tests/support/namedchild.h"
#include "tests/support/scriptedprompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListView>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

#include <cstring>

using namespace imgedittest;

namespace {

// 8 × 6 pixels of a 16-colour table, entry i = (16 i, 255 - 16 i, 7 i), opaque
// but for the transparent entry 0; pixel (x, y) is index (x + y) % 16.
QImage indexedPicture(int colours = 16)
{
    QImage image(8, 6, QImage::Format_Indexed8);
    // Entry 0 is put in by hand as the transparent one, and the loop goes on from 1. At i = 15 the
    // formula gives (240, 15, 105), the last entry for which 16 * i still fits into a byte.
    QVector<QRgb> table{qRgba(0, 0, 0, 0)};
    for (int i = 1; i < colours; ++i)
        table << qRgb(16 * i, 255 - 16 * i, 7 * i);
    image.setColorTable(table);
    // The tests lean on this pattern: (3, 2) holds index 5, (2, 2) index 4 and (6, 0) index 6. The
    // largest sum is 7 + 5 = 12, so entries 13 to 15 are in the table but on no pixel.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] = uchar((x + y) % colours);
    return image;
}

// One opaque colour and a single half-transparent pixel: enough to make the window work in RGBA,
// and few enough colours for the palette made from it to be checked.
QImage rgbaPicture()
{
    QImage image(10, 7, QImage::Format_ARGB32);
    image.fill(qRgba(20, 200, 60, 255));
    image.setPixel(3, 3, qRgba(250, 10, 10, 128));
    return image;
}

// Reads the palette that the widget shows. The index is cut to a byte, so callers stay within 0 to
// 255.
QRGBA entry(ImgEdit& window, int i)
{
    return window.paletteWidget()->palette()->color(uchar(i));
}

// Lists the names from the top layer down, row 0 being the top one, as in the dock's list.
QStringList layerNames(ImgEdit& window)
{
    QStringList names;
    QImageLayers* layers = window.canvas()->layers();
    for (int row = 0; row < layers->count(); ++row)
        names << layers->layer(row)->name();
    return names;
}

// Gives -1 unless exactly one row is selected, so a comparison with a row number also rules out an
// empty or a multiple selection.
int selectedRow(ImgEdit& window)
{
    const QModelIndexList rows = namedChild<QListView>(&window, "layersList")->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

void selectRow(ImgEdit& window, int row)
{
    QListView* list = namedChild<QListView>(&window, "layersList");
    // Sets the current row and the selection in one call, as a click does. Selecting alone would
    // leave the list's current index behind.
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

QComboBox* blendBox(ImgEdit& window)
{
    return namedChild<QComboBox>(&window, "blending");
}

QSpinBox* opacityBox(ImgEdit& window)
{
    return namedChild<QSpinBox>(&window, "opacity");
}

// Undone commands stay on a QUndoStack until a new one is pushed, so this number does not fall
// after an undo. The tests use it to count what was recorded.
int undoCount(ImgEdit& window)
{
    return window.canvas()->undoStack()->count();
}

// Finds a dialog's widget by its object name, with the type given by the caller. It is used inside
// the scripted dialog answers.
template <typename T>
T* field(QDialog* dialog, const char* name)
{
    return namedChild<T>(dialog, name);
}

// Three layers over an 8 × 6 indexed picture: row 0 "Layer 3" with index 5 at
// (1, 1), row 1 "Layer 2" with index 7 at (2, 2), row 2 "base" (the picture);
// nothing to undo.
void threeLayers(ImgEdit& window)
{
    window.setImage(indexedPicture(), QStringLiteral("base"));
    // Each added layer goes on top, so after two of them row 0 is "Layer 3" and the picture has
    // moved down to row 2.
    trigger(window, "imgedit_layer_add");
    trigger(window, "imgedit_layer_add");
    QImageLayers* layers = window.canvas()->layers();
    // Writing through imagePtr() goes past the undo stack, so these two pixels are not recorded as
    // steps.
    layers->layer(0)->imagePtr()->scanLine(1)[1] = 5;
    layers->layer(1)->imagePtr()->scanLine(2)[2] = 7;
    // The two additions are forgotten, which lets a test count the steps of its own command from
    // 0.
    window.canvas()->undoStack()->clear();
}

} // namespace

// Each test builds its own window and fires the window's actions by their keys. Where a question
// or dialog is due, a ScriptedPrompt is set up first with queued answers: functions that fill in a
// dialog, buttons for questions, names for file dialogs. It also records what was asked. A dialog
// without a queued answer is rejected, so an unexpected one shows up in the record and does not
// wait for a user.
class TestImgEdit : public QObject
{
    Q_OBJECT
private slots:
    // The windows take their settings from one shared instance, so it is set before the first test
    // and taken back before the member it points to is destroyed with this object.
    void initTestCase() { QMugenModel::setInstance(&config); }
    void cleanupTestCase() { QMugenModel::setInstance(nullptr); }

    void windowAsBuilt();
    void indexedPictureWithShortTable();
    void newIndexedImage();
    void rgbaPictureShowsTheBoxes();
    void blendModes_data();
    void blendModes();
    void retranslateRecordsNothing();
    void opacityPercent_data();
    void opacityPercent();
    void layerAdd();
    void layerDelete();
    void layerClone();
    void mergeVisible();
    void mergeVisibleWithoutVisibleLayer();
    void mergeAll();
    void propertiesUndoInOneStep();
    void fileNew();
    void dialogsCancelled();
    void rotateAndResize();
    void sizeBudget_data();
    void sizeBudget();
    void filterBudget_data();
    void filterBudget();
    void undoCopiesCount();
    void layerAddBudget();
    void refusalWording_data();
    void refusalWording();
    void memoryRunsShort_data();
    void memoryRunsShort();
    void everyLayerOrNone_data();
    void everyLayerOrNone();
    void filterProgressCancel_data();
    void filterProgressCancel();
    void keys();
    void paletteNewRemapsWithoutAsking();
    void paletteOpen_data();
    void paletteOpen();
    void paletteOpenUnreadable();
    void paletteEdit();
    void fileOpen();
    void fileSave();
    void fileWriteFailure();
    void saveInTheSprite();
    void closeAsksWhenChanged();

private:
    // Shared by all tests of the run, so a value such as "pal_path" written in one test is still
    // there in the next.
    QMugenModel config;
};

void TestImgEdit::windowAsBuilt()
{
    ImgEdit window(nullptr);
    QCOMPARE(window.objectName(), QStringLiteral("ImgEdit"));
    QCOMPARE(window.windowModality(), Qt::WindowModal);
    QCOMPARE(window.windowTitle(), QStringLiteral("Image editor"));
    QCOMPARE(window.actionManager()->count(), 32);

    // The tool bar: the eight tools in this order, then the swatches and options.
    QStringList tools;
    // The bar also carries the swatches and options. Casting to QAction2 leaves those out, so just
    // the tools remain, in bar order.
    for (QAction* a : window.findChild<QToolBar*>(QStringLiteral("toolBar"))->actions()) {
        if (auto* tool = qobject_cast<QAction2*>(a))
            tools << tool->text();
    }
    QCOMPARE(tools, QStringList({"Move canvas", "Rectangle selection", "Free selection", "Color picker", "Pen",
                                 "Remap pen", "Eraser", "Paint bucket"}));
    // A tool's action carries the tool's number in its data, and this must match the enum by which
    // the view finds the tool.
    QCOMPARE(action(window, "imgedit_remap_pen")->data().toInt(), int(QImageRender::ReplacePen));
    QCOMPARE(action(window, "imgedit_eraser")->data().toInt(), int(QImageRender::Eraser));
    QVERIFY(action(window, "imgedit_canvasmove")->isChecked());
    QCOMPARE(window.imageView()->currentTool(), window.imageView()->tool(QImageRender::CanvasMove));
    // The view and the palette panel each keep a current tool. They have to agree from the start,
    // before any action was triggered.
    QCOMPARE(window.imagePalette()->currentTool(), window.imageView()->currentTool());
    QVERIFY(!action(window, "imgedit_view_original")->isChecked());
    QVERIFY(!window.imageView()->isSplit());

    QCOMPARE(action(window, "imgedit_savespr")->text(), QStringLiteral("Save in the current sprite"));
    QCOMPARE(action(window, "imgedit_savespr")->statusTip(), QStringLiteral("Save in the current sprite"));
    QCOMPARE(action(window, "imgedit_layer_mergevis")->statusTip(), QStringLiteral("Merge all visible layers into one"));
    QCOMPARE(action(window, "imgedit_zoom_in")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QCOMPARE(action(window, "imgedit_layer_del")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QVERIFY(action(window, "imgedit_palette_edit")->shortcut().isEmpty());
    QStringList blendItems;
    for (int i = 0; i < blendBox(window)->count(); ++i)
        blendItems << blendBox(window)->itemText(i);
    // Thirteen entries put the last one at row 12; blendModes_data() counts its rows on the same
    // scale.
    QCOMPARE(blendItems.size(), 13);
    QCOMPARE(blendItems.last(), QStringLiteral("Exclusion"));
}

// A table of 16 colours has to be filled up to the 256 entries the palette works with, while the
// pixels keep their indexes.
void TestImgEdit::indexedPictureWithShortTable()
{
    ImgEdit window(nullptr);
    const QImage picture = indexedPicture();
    window.setImage(picture, QStringLiteral("Sprite 0, 0"));

    for (int i = 0; i < 16; ++i)
        QCOMPARE(entry(window, i).toQRgb(), picture.color(i));
    // The entries the picture did not bring are all zero, so they are transparent and not opaque
    // black.
    for (int i = 16; i < 256; ++i)
        QCOMPARE(entry(window, i), QRGBA(0, 0, 0, 0));
    QCOMPARE(layerNames(window), QStringList{"Sprite 0, 0"});
    QCOMPARE(selectedRow(window), 0);
    QCOMPARE(window.canvas()->currentLayer(), window.canvas()->layers()->layer(0));
    QCOMPARE(window.canvas()->format(), int(QImageCanvas::Indexed));
    QCOMPARE(window.canvas()->size(), picture.size());
    QCOMPARE(int(window.imagePalette()->backgroundIndex()), 0);
    // The foreground starts at 255. In keys() a pen stroke made without choosing a colour leaves
    // that index.
    QCOMPARE(int(window.imagePalette()->foregroundIndex()), 255);
    QCOMPARE(undoCount(window), 0);
    const QImage& pixels = window.canvas()->currentLayer()->image();
    // Only the 8 pixel bytes of each row are compared, which ties the check to the indexes and
    // leaves colours and row padding out of it.
    for (int y = 0; y < picture.height(); ++y)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(pixels.constScanLine(y)), 8),
                 QByteArray(reinterpret_cast<const char*>(picture.constScanLine(y)), 8));
}

// A picture made from nothing gets a palette of its own. Entries 240 and 255 checked here are
// those that paletteNewRemapsWithoutAsking() maps to.
void TestImgEdit::newIndexedImage()
{
    ImgEdit window(nullptr);
    window.newImage(320, 240, QImage::Format_Indexed8);
    QCOMPARE(layerNames(window), QStringList{"Background"});
    QCOMPARE(window.canvas()->size(), QSize(320, 240));
    QCOMPARE(entry(window, 0), QRGBA(0, 0, 0, 0));
    QCOMPARE(entry(window, 15), QRGBA(255, 0, 0, 102));
    // The index is 239, the last one before the run that starts at 240 with light grey.
    QCOMPARE(entry(window, 16 * 14 + 15), QRGBA(255, 221, 221, 255)); // the lightest red
    QCOMPARE(entry(window, 240), QRGBA(225, 225, 225, 255));
    QCOMPARE(entry(window, 255), QRGBA(0, 0, 0, 255));
    const QImage& pixels = window.canvas()->currentLayer()->image();
    // The blank canvas is index 0 throughout, and entry 0 is the transparent one.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            QCOMPARE(int(pixels.constScanLine(y)[x]), 0);
    // The window is not on screen, so isVisible() would be false for any box. isHidden() tells
    // whether the box itself was hidden, which is what an indexed picture asks for.
    QVERIFY(blendBox(window)->isHidden());
    QVERIFY(opacityBox(window)->isHidden());
    QCOMPARE(undoCount(window), 0);
}

void TestImgEdit::rgbaPictureShowsTheBoxes()
{
    ImgEdit window(nullptr);
    window.setImage(rgbaPicture(), QStringLiteral("true colour"));
    QCOMPARE(window.canvas()->format(), int(QImageCanvas::RGBA));
    QVERIFY(!blendBox(window)->isHidden());
    QVERIFY(!opacityBox(window)->isHidden());
    // The quantizer's palette: the picture's two colours, the rest zero.
    QCOMPARE(entry(window, 0).rgb(), QRGB(20, 200, 60));
    QCOMPARE(entry(window, 255), QRGBA(0, 0, 0, 0));
    window.newImage(16, 16, QImage::Format_ARGB32);
    // An empty RGBA canvas is transparent black, the value 0. The picture made anew is RGBA too,
    // so the boxes have to stay.
    QCOMPARE(window.canvas()->currentLayer()->image().pixel(5, 5), 0u);
    QVERIFY(!blendBox(window)->isHidden());
}

// The mode numbers are those of QPainter's composition modes, where Plus is 12 and Exclusion 23.
// Row i of the box stands for mode i + 11, except for row 0, "Normal", which is mode 0.
void TestImgEdit::blendModes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::newRow("Add") << 1 << "Add" << 12;
    QTest::newRow("Multiply") << 2 << "Multiply" << 13;
    QTest::newRow("Soft Light") << 10 << "Soft Light" << 21;
    QTest::newRow("Exclusion") << 12 << "Exclusion" << 23;
}

void TestImgEdit::blendModes()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, mode);
    ImgEdit window(nullptr);
    window.setImage(rgbaPicture(), QStringLiteral("base"));
    QImageLayer* base = window.canvas()->currentLayer();
    // Setting the index makes the box send its change signal, so the window takes it as a user's
    // choice and records one step.
    blendBox(window)->setCurrentIndex(index);
    QCOMPARE(int(base->compositionMode()), mode);
    QCOMPARE(undoCount(window), 1);

    // A new layer in mode 0 shows "Normal"; the first one its own mode again.
    trigger(window, "imgedit_layer_add");
    selectRow(window, 0);
    QCOMPARE(blendBox(window)->currentText(), QStringLiteral("Normal"));
    selectRow(window, 1);
    QCOMPARE(window.canvas()->currentLayer(), base);
    QCOMPARE(blendBox(window)->currentText(), text);
    // Showing a layer's mode records nothing.
    QCOMPARE(undoCount(window), 2);

    // The steps come back in reverse: first the added layer goes, then the blend mode returns to
    // 0. The base layer's pointer stays good throughout, as that layer is never removed.
    trigger(window, "imgedit_undo");
    trigger(window, "imgedit_undo");
    QCOMPARE(int(base->compositionMode()), 0);
}

void TestImgEdit::retranslateRecordsNothing()
{
    ImgEdit window(nullptr);
    window.setImage(rgbaPicture(), QStringLiteral("base"));
    blendBox(window)->setCurrentIndex(2);
    opacityBox(window)->setValue(40);
    QCOMPARE(undoCount(window), 2);
    // If renewing the texts were taken for a user's choice, the count would go past 2 or the mode
    // would fall back from 13. The same goes for the 40 percent in the opacity box.
    window.retranslate();
    QCOMPARE(undoCount(window), 2);
    QCOMPARE(int(window.canvas()->currentLayer()->compositionMode()), 13);
    QCOMPARE(window.canvas()->currentLayer()->opacity(), 0.4);
    QCOMPARE(action(window, "imgedit_pen")->text(), QStringLiteral("Pen"));
}

// 29 and 57 show up rounding: 0.29 * 100 and 0.57 * 100 come out just below the whole number in
// floating point, so cutting them off would show 28 and 56. 100 is left out because a new layer
// already has it, and setting it again would record nothing.
void TestImgEdit::opacityPercent_data()
{
    QTest::addColumn<int>("value");
    for (int v : {0, 1, 29, 57, 99})
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

void TestImgEdit::opacityPercent()
{
    QFETCH(int, value);
    ImgEdit window(nullptr);
    window.setImage(rgbaPicture(), QStringLiteral("base"));
    opacityBox(window)->setValue(value);
    QCOMPARE(window.canvas()->currentLayer()->opacity(), value / 100.0);
    trigger(window, "imgedit_layer_add");
    selectRow(window, 0);
    // The new layer is fully opaque, so the box has to follow the selected row and may not keep
    // the value of the layer before.
    QCOMPARE(opacityBox(window)->value(), 100);
    selectRow(window, 1);
    QCOMPARE(opacityBox(window)->value(), value);
    // One step for the opacity and one for the added layer. Selecting rows changes the box twice
    // more without recording anything.
    QCOMPARE(undoCount(window), 2);
}

void TestImgEdit::layerAdd()
{
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    QImageLayer* base = window.canvas()->currentLayer();
    trigger(window, "imgedit_layer_add");
    QCOMPARE(layerNames(window), QStringList({"Layer 2", "base"}));
    // The new layer is current, so the next stroke lands on it.
    QVERIFY(window.canvas()->currentLayer() != base);
    // The canvas and the dock's list each hold a current layer, so both are checked to have moved
    // to row 0.
    QCOMPARE(window.canvas()->currentLayer(), window.canvas()->layers()->layer(0));
    QCOMPARE(selectedRow(window), 0);
    QCOMPARE(undoCount(window), 1);
    const QImage& blank = window.canvas()->layers()->layer(0)->image();
    QCOMPARE(blank.size(), QSize(8, 6));
    // The base has index 6 at (3, 3); a 0 here shows that the new layer is blank and not a copy.
    QCOMPARE(int(blank.constScanLine(3)[3]), 0);
}

void TestImgEdit::layerDelete()
{
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    // A picture keeps at least one layer, so deleting the last one does nothing and records
    // nothing.
    trigger(window, "imgedit_layer_del");
    QCOMPARE(layerNames(window), QStringList{"base"});
    QCOMPARE(undoCount(window), 0);

    trigger(window, "imgedit_layer_add");
    // Row 1 is the base, as the added layer lies on top. Deleting the lower layer makes sure that
    // the selection is followed and not simply the top.
    selectRow(window, 1);
    trigger(window, "imgedit_layer_del");
    QCOMPARE(layerNames(window), QStringList{"Layer 2"});
    // The remaining layer is current: a stroke has a layer to go to.
    QCOMPARE(window.canvas()->currentLayer(), window.canvas()->layers()->layer(0));
    QCOMPARE(selectedRow(window), 0);
    // Undo puts a removed layer back on top.
    trigger(window, "imgedit_undo");
    QCOMPARE(layerNames(window), QStringList({"base", "Layer 2"}));
}

void TestImgEdit::layerClone()
{
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    trigger(window, "imgedit_layer_add");
    selectRow(window, 1);
    // The copy of the current layer (row 1) goes on top.
    trigger(window, "imgedit_layer_clone");
    QCOMPARE(layerNames(window), QStringList({"base copy", "Layer 2", "base"}));
    QImageLayers* layers = window.canvas()->layers();
    // Index 5 is what the base has at (3, 2), so the copy carries the pixels and not just the
    // name.
    QCOMPARE(int(layers->layer(0)->image().constScanLine(2)[3]), 5);
    // Unlike Add, Clone does not make the new layer current. The original stays so, though it has
    // moved from row 1 to row 2.
    QCOMPARE(window.canvas()->currentLayer(), layers->layer(2));
    QCOMPARE(undoCount(window), 2);
}

// With the middle layer hidden, "Layer 3" and "base" become one layer that takes the name of the
// lower one and goes on top. The hidden layer is kept as the same object.
void TestImgEdit::mergeVisible()
{
    ImgEdit window(nullptr);
    threeLayers(window);
    QImageLayers* layers = window.canvas()->layers();
    QImageLayer* hidden = layers->layer(1);
    hidden->setVisible(false);
    // The flattened picture is taken before the command, while the layers are still apart, to have
    // something independent to compare with.
    const QImage expected = window.canvas()->flatten();
    trigger(window, "imgedit_layer_mergevis");

    QCOMPARE(layerNames(window), QStringList({"base", "Layer 2"}));
    QCOMPARE(layers->layer(1), hidden);
    QCOMPARE(window.canvas()->currentLayer(), layers->layer(0));
    QCOMPARE(selectedRow(window), 0);
    // One step adds the merged layer and two remove the layers it was made from. mergeAll() in
    // contrast is a single step.
    QCOMPARE(undoCount(window), 3);
    const QImage& merged = layers->layer(0)->image();
    QCOMPARE(int(merged.constScanLine(1)[1]), 5);
    QCOMPARE(int(merged.constScanLine(2)[2]), int(expected.constScanLine(2)[2]));
    QCOMPARE(int(merged.constScanLine(2)[2]), 4); // the base's own index under the hidden pixel

    // Three steps: the merged layer goes, the removed ones come back on top.
    for (int i = 0; i < 3; ++i)
        trigger(window, "imgedit_undo");
    QCOMPARE(layerNames(window), QStringList({"base", "Layer 3", "Layer 2"}));
    QVERIFY(!window.canvas()->undoStack()->canUndo());
    // The merged layer was current and is gone after the undo. The current layer has to be one
    // from the list again, or the next stroke would go to a layer that is no longer in the
    // picture.
    QVERIFY(window.canvas()->currentLayer());
    QVERIFY(layers->indexOf(window.canvas()->currentLayer()) >= 0);
}

void TestImgEdit::mergeVisibleWithoutVisibleLayer()
{
    ImgEdit window(nullptr);
    threeLayers(window);
    QImageLayers* layers = window.canvas()->layers();
    for (int row = 0; row < 3; ++row)
        layers->layer(row)->setVisible(false);
    trigger(window, "imgedit_layer_mergevis");
    // With nothing to merge the result is a blank layer without a name, and the three hidden
    // layers stay under it. Nothing is removed, so there is one step.
    QCOMPARE(layerNames(window), QStringList({"", "Layer 3", "Layer 2", "base"}));
    QCOMPARE(int(layers->layer(0)->image().constScanLine(2)[3]), 0);
    QCOMPARE(undoCount(window), 1);
}

// Hidden layers go too, but their pixels do not enter the result: (2, 2) shows the base's index 4
// and not the hidden 7.
void TestImgEdit::mergeAll()
{
    ImgEdit window(nullptr);
    threeLayers(window);
    QImageLayers* layers = window.canvas()->layers();
    layers->layer(1)->setVisible(false);
    trigger(window, "imgedit_layer_mergeall");
    QCOMPARE(layerNames(window), QStringList{"base"});
    QCOMPARE(undoCount(window), 1);
    QCOMPARE(window.canvas()->currentLayer(), layers->layer(0));
    QCOMPARE(selectedRow(window), 0);
    // The hidden layer's pixel is gone; the visible top's is kept.
    QCOMPARE(int(layers->layer(0)->image().constScanLine(2)[2]), 4);
    QCOMPARE(int(layers->layer(0)->image().constScanLine(1)[1]), 5);
}

void TestImgEdit::propertiesUndoInOneStep()
{
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    prompt.dialogs << [](QDialog* dialog) {
        // Opened on the canvas: indexed, 8 × 6.
        if (field<QComboBox>(dialog, "fmt")->currentIndex() != 0 || field<QSpinBox>(dialog, "wid")->value() != 8
            || field<QSpinBox>(dialog, "hei")->value() != 6)
            return int(QDialog::Rejected);
        // Format row 1 is RGBA. Width grows from 8 to 12 while height shrinks from 6 to 4, so one
        // command changes the format and both directions of size.
        field<QComboBox>(dialog, "fmt")->setCurrentIndex(1);
        field<QSpinBox>(dialog, "wid")->setValue(12);
        field<QSpinBox>(dialog, "hei")->setValue(4);
        return int(QDialog::Accepted);
    };
    trigger(window, "imgedit_image_properties");
    QCOMPARE(prompt.calls.last().title, QStringLiteral("ImgInfoDlg"));
    QCOMPARE(window.canvas()->format(), int(QImageCanvas::RGBA));
    QCOMPARE(window.canvas()->size(), QSize(12, 4));
    QCOMPARE(window.canvas()->currentLayer()->image().format(), QImage::Format_ARGB32);
    QVERIFY(!blendBox(window)->isHidden());
    QCOMPARE(undoCount(window), 1);
    // One undo has to bring back format, size and pixel layout together, and the boxes have to
    // follow the format and hide again.
    trigger(window, "imgedit_undo");
    QCOMPARE(window.canvas()->format(), int(QImageCanvas::Indexed));
    QCOMPARE(window.canvas()->size(), QSize(8, 6));
    QCOMPARE(window.canvas()->currentLayer()->image().format(), QImage::Format_Indexed8);
    QVERIFY(blendBox(window)->isHidden());
}

void TestImgEdit::fileNew()
{
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(rgbaPicture(), QStringLiteral("old"));
    QString opened;
    prompt.dialogs << [&](QDialog* dialog) {
        // The starting values are written down as one text and checked after the command. They are
        // the dialog's own, indexed and 320 x 240, and not those of the open RGBA picture of 10 x
        // 7.
        opened = QStringLiteral("%1 %2 %3")
                     .arg(field<QComboBox>(dialog, "fmt")->currentIndex())
                     .arg(field<QSpinBox>(dialog, "wid")->value())
                     .arg(field<QSpinBox>(dialog, "hei")->value());
        return int(QDialog::Accepted);
    };
    trigger(window, "imgedit_new");
    QCOMPARE(opened, QStringLiteral("0 320 240"));
    QCOMPARE(window.canvas()->format(), int(QImageCanvas::Indexed));
    QCOMPARE(window.canvas()->size(), QSize(320, 240));
    QCOMPARE(layerNames(window), QStringList{"Background"});
    QCOMPARE(entry(window, 240), QRGBA(225, 225, 225, 255));
    // A new picture is a new beginning: the old one cannot be reached by undo.
    QCOMPARE(undoCount(window), 0);
}

void TestImgEdit::dialogsCancelled()
{
    ScriptedPrompt prompt; // every dialog is rejected
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    for (const char* key : {"imgedit_image_properties", "imgedit_image_resize", "imgedit_image_rotate", "imgedit_new"})
        trigger(window, key);
    // Each of the four commands opens one dialog and stops at its rejection, without a warning or
    // a further question.
    QCOMPARE(prompt.kinds(), QStringList({"exec", "exec", "exec", "exec"}));
    QCOMPARE(undoCount(window), 0);
    QCOMPARE(window.canvas()->size(), QSize(8, 6));
    QCOMPARE(layerNames(window), QStringList{"base"});
}

void TestImgEdit::rotateAndResize()
{
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    prompt.dialogs << [](QDialog* dialog) {
        // Only the width is set. The height stays at 6, so the two boxes are not tied to each
        // other.
        field<QSpinBox>(dialog, "iW")->setValue(16);
        field<QComboBox>(dialog, "filter")->setCurrentIndex(4);
        return int(QDialog::Accepted);
    };
    trigger(window, "imgedit_image_resize");
    QCOMPARE(window.canvas()->size(), QSize(16, 6));
    QCOMPARE(undoCount(window), 1);

    prompt.dialogs << [](QDialog* dialog) {
        field<QDoubleSpinBox>(dialog, "angle")->setValue(90);
        // The two dialogs number their filters differently: hq is row 3 here, while the resize
        // dialog has it in rows 4 and 5, combined with nearest or bilinear.
        field<QComboBox>(dialog, "filter")->setCurrentIndex(3);
        return int(QDialog::Accepted);
    };
    trigger(window, "imgedit_image_rotate");
    const QSize turned = window.canvas()->size();
    // A quarter turn makes 6 x 16 out of 16 x 6. One pixel either way is allowed for rounding the
    // turned outline to whole pixels.
    QVERIFY2(qAbs(turned.width() - 6) <= 1 && qAbs(turned.height() - 16) <= 1, qPrintable(QString("%1 x %2")
                                                                                       .arg(turned.width())
                                                                                       .arg(turned.height())));
    QCOMPARE(undoCount(window), 2);
    trigger(window, "imgedit_undo");
    // The undo takes back the turn alone and leaves the resized picture.
    QCOMPARE(window.canvas()->size(), QSize(16, 6));
}

void TestImgEdit::sizeBudget_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("format");  // the dialog's format row: 0 indexed, 1 RGBA
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("threeLayers");
    QTest::addColumn<bool>("refused");

    // The budget is 64 KiB; the picture 8 x 6 indexed in one layer, so
    // 100 x 100 needs 20,000 bytes indexed and 80,000 in RGBA, with the undo copy.
    QTest::newRow("new, RGBA over") << "imgedit_new" << 1 << QSize(100, 100) << false << true;
    QTest::newRow("new, indexed within") << "imgedit_new" << 0 << QSize(100, 100) << false << false;
    QTest::newRow("properties, RGBA over") << "imgedit_image_properties" << 1 << QSize(100, 100) << false << true;
    QTest::newRow("properties, indexed within")
        << "imgedit_image_properties" << 0 << QSize(100, 100) << false << false;
    // 200 x 200 indexed with its undo copy is 80,000 bytes, over the 65,536 allowed, while 130 x
    // 130 needs 33,800. The same 130 x 130 no longer fits once there are three layers.
    QTest::newRow("resize over") << "imgedit_image_resize" << 0 << QSize(200, 200) << false << true;
    QTest::newRow("resize within") << "imgedit_image_resize" << 0 << QSize(130, 130) << false << false;
    // 130 x 130 in three layers and the undo copy: 67,600 bytes.
    QTest::newRow("resize, three layers over") << "imgedit_image_resize" << 0 << QSize(130, 130) << true << true;
}

// One budget for every command that makes the picture anew: one that would
// need more (the dialogs offer 65535 x 65535) is refused with a warning, and
// nothing changes.
void TestImgEdit::sizeBudget()
{
    QFETCH(QString, action);
    QFETCH(int, format);
    QFETCH(QSize, size);
    QFETCH(bool, threeLayers);
    QFETCH(bool, refused);
    // The guards in these tests put back 1 GiB as a fixed number, so the default has to be just
    // that.
    QCOMPARE(QImageCanvas::memoryBudget(), qint64(1) << 30);
    // Two layers and one undo copy at 4 bytes a pixel make the factors 4 and 3. The result, about
    // 51.5 billion, needs 64 bits, hence the widening before the first product.
    QCOMPARE(QImageCanvas::bytesNeeded(QSize(65535, 65535), QImageCanvas::RGBA, 2), qint64(65535) * 65535 * 4 * 3);
    QImageCanvas::setMemoryBudget(64 * 1024);
    // The budget is static and would outlast the test. A guard puts it back even when a failed
    // check returns early.
    const auto restore = qScopeGuard([] { QImageCanvas::setMemoryBudget(qint64(1) << 30); });

    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    // The column of the same name hides the helper function inside this test, so the call names
    // the global scope.
    if (threeLayers)
        ::threeLayers(window);
    else
        window.setImage(indexedPicture(), QStringLiteral("base"));
    const QStringList layersBefore = layerNames(window);
    prompt.dialogs << [&](QDialog* dialog) {
        // One answer serves three dialogs. New and Properties have "fmt", "wid" and "hei", while
        // Resize has "iW" and "iH"; what a dialog lacks is found as null and passed over.
        if (auto* box = dialog->findChild<QComboBox*>("fmt"))
            box->setCurrentIndex(format);
        if (auto* width = dialog->findChild<QSpinBox*>("wid")) {
            width->setValue(size.width());
            field<QSpinBox>(dialog, "hei")->setValue(size.height());
        }
        if (auto* width = dialog->findChild<QSpinBox*>("iW")) {
            width->setValue(size.width());
            field<QSpinBox>(dialog, "iH")->setValue(size.height());
        }
        return int(QDialog::Accepted);
    };
    trigger(window, action.toLatin1().constData());
    if (!refused) {
        QCOMPARE(prompt.kinds(), QStringList{"exec"});
        // None of the sizes in the table is 8 x 6, so any other size shows that the command went
        // through.
        QVERIFY(window.canvas()->size() != QSize(8, 6));
        return;
    }
    QCOMPARE(prompt.kinds(), QStringList({"exec", "warning"}));
    const QString text = prompt.calls.last().text;
    // The message has to name the size asked for, say that it would need too much and state that
    // nothing changed.
    QVERIFY2(text.contains(QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height()))
                 && text.contains("would need") && text.contains("Nothing was changed"),
             qPrintable(text));
    QCOMPARE(window.canvas()->size(), QSize(8, 6));
    QCOMPARE(window.canvas()->format(), int(QImageCanvas::Indexed));
    // The names are compared with those taken before the command, as the picture may have one
    // layer or three.
    QCOMPARE(layerNames(window), layersBefore);
    QCOMPARE(undoCount(window), 0);
}

// A turn needs the canvas of the turned picture, and a filtered turn one of
// twice its size; the hq filters, in a turn or a resize, also build copies of
// the source and working images of N x N times it.
void TestImgEdit::filterBudget_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("filter");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("refused");
    const QString rotate = QStringLiteral("imgedit_image_rotate"), resize = QStringLiteral("imgedit_image_resize");
    // 8 x 6 turned by 45 degrees: 9 x 9, twice the size 19 x 19; two copies of each.
    QTest::newRow("plain within") << rotate << 0 << qint64(162) << false;
    // 9 x 9 is 81 bytes, and two copies make 162. In most pairs the budgets are one byte apart,
    // which pins the limit: a need equal to the budget still passes.
    QTest::newRow("plain over") << rotate << 0 << qint64(161) << true;
    // EPX doubles into one working image of 4 x 48 indexed pixels (192 bytes).
    QTest::newRow("EPX within") << rotate << 2 << qint64(722 + 192) << false;
    // With a filter the turn works at twice the size: 19 x 19 is 361 bytes, and two copies make
    // 722. The filter's working images come on top of that.
    QTest::newRow("EPX over") << rotate << 2 << qint64(722 + 191) << true;
    // HQ doubles through two copies of the 48-pixel source (384 bytes), its
    // 4 x 48 ARGB output and that output indexed (960 bytes).
    QTest::newRow("HQ within") << rotate << 3 << qint64(722 + 1344) << false;
    // The hq part adds up as 384 for the two ARGB source copies, 768 for the magnified ARGB image
    // and 192 for it indexed, 1344 in all.
    QTest::newRow("HQ over") << rotate << 3 << qint64(722 + 1343) << true;
    // 8 x 6 indexed to 16 x 12: 384 bytes with the undo copy; HQ adds 1344.
    QTest::newRow("resize, nearest") << resize << 0 << qint64(1727) << false;
    // 384 + 1344 = 1728. The nearest row above passes with one byte less, as it needs only the
    // 384.
    QTest::newRow("resize, HQ + nearest within") << resize << 4 << qint64(1728) << false;
    QTest::newRow("resize, HQ + nearest over") << resize << 4 << qint64(1727) << true;
    QTest::newRow("resize, HQ + bilinear over") << resize << 5 << qint64(1727) << true;
    QTest::newRow("resize, EPX + nearest within") << resize << 2 << qint64(384 + 192) << false;
    // EPX needs 192 bytes beside the 384 of the result, so 575 is one too few. The interpolation
    // named after the plus sign does not change the need.
    QTest::newRow("resize, EPX + bilinear over") << resize << 3 << qint64(384 + 191) << true;
}

void TestImgEdit::filterBudget()
{
    QFETCH(QString, action);
    QFETCH(int, filter);
    QFETCH(qint64, budget);
    QFETCH(bool, refused);
    QImageCanvas::setMemoryBudget(budget);
    const auto restore = qScopeGuard([] { QImageCanvas::setMemoryBudget(qint64(1) << 30); });
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    prompt.dialogs << [&](QDialog* dialog) {
        // Only the resize dialog has "iW", so its absence means that the rotate dialog is open.
        // Both have a "filter" box, though with different rows.
        if (auto* width = dialog->findChild<QSpinBox*>("iW")) {
            width->setValue(16);
            field<QSpinBox>(dialog, "iH")->setValue(12);
        } else {
            field<QDoubleSpinBox>(dialog, "angle")->setValue(45);
        }
        field<QComboBox>(dialog, "filter")->setCurrentIndex(filter);
        return int(QDialog::Accepted);
    };
    trigger(window, action.toLatin1().constData());
    QCOMPARE(prompt.kinds(), refused ? QStringList({"exec", "warning"}) : QStringList{"exec"});
    // Both sides are truth values: the picture keeps its 8 x 6 exactly when the command is
    // refused.
    QCOMPARE(window.canvas()->size() == QSize(8, 6), refused);
    QCOMPARE(undoCount(window), refused ? 0 : 1);
}

// The copies a command leaves on the undo stack stay in memory: the next
// command's budget counts them.
void TestImgEdit::undoCopiesCount()
{
    // 10 x 10 indexed with the undo copy: 200 bytes; then the 8 x 6 copy stays.
    QImageCanvas::setMemoryBudget(220);
    const auto restore = qScopeGuard([] { QImageCanvas::setMemoryBudget(qint64(1) << 30); });
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    // Queues the answer first and then fires the command, because the dialog runs inside
    // trigger(). The inner function copies the two numbers, as it is stored in the queue.
    const auto resizeTo = [&](int width, int height) {
        prompt.dialogs << [=](QDialog* dialog) {
            field<QSpinBox>(dialog, "iW")->setValue(width);
            field<QSpinBox>(dialog, "iH")->setValue(height);
            return int(QDialog::Accepted);
        };
        trigger(window, "imgedit_image_resize");
    };
    resizeTo(10, 10);
    QCOMPARE(window.canvas()->size(), QSize(10, 10));
    // The resize to 10 x 10 needed 200 of the 220 bytes and passed. What it leaves on the undo
    // stack is the old 8 x 6 picture, 48 bytes.
    QCOMPARE(window.canvas()->undoBytes(), qint64(48));
    QCOMPARE(prompt.kinds(), QStringList{"exec"});
    // 10 x 11 alone needs 220; with the kept copy 268.
    resizeTo(10, 11);
    // The record is not cleared between the calls, so the first entry is the earlier resize and
    // the other two are this one.
    QCOMPARE(prompt.kinds(), QStringList({"exec", "exec", "warning"}));
    // 10 x 11 is 110 bytes, 220 with its own undo copy, and the 48 kept from before make 268.
    QVERIFY2(prompt.calls.last().text.contains("would need 268 bytes"), qPrintable(prompt.calls.last().text));
    QCOMPARE(window.canvas()->size(), QSize(10, 10));
    QCOMPARE(undoCount(window), 1);
}

// Layer > Add makes a whole layer: past the budget it is refused, and the
// picture keeps its layers.
void TestImgEdit::layerAddBudget()
{
    // 8 x 6 indexed: 48 bytes a layer; two layers and the undo copy fit.
    QImageCanvas::setMemoryBudget(144);
    const auto restore = qScopeGuard([] { QImageCanvas::setMemoryBudget(qint64(1) << 30); });
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    // Two layers and the undo copy come to 3 * 48 = 144 bytes, exactly the budget.
    trigger(window, "imgedit_layer_add");
    QCOMPARE(layerNames(window), QStringList({"Layer 2", "base"}));
    QVERIFY(prompt.calls.isEmpty());
    trigger(window, "imgedit_layer_add");
    // The third layer would bring the need to 4 * 48 = 192. This command has no dialog, so the
    // warning is the only entry.
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QVERIFY2(prompt.calls.last().text.contains("8 x 6 pixels with 3 layers"), qPrintable(prompt.calls.last().text));
    QCOMPARE(layerNames(window), QStringList({"Layer 2", "base"}));
    // The step is that of the first addition; the refused one leaves none.
    QCOMPARE(undoCount(window), 1);
}

void TestImgEdit::refusalWording_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QString>("expected");
    // A new RGBA picture with its undo copy: 128 x 128 needs 128 KiB, 8192 x 8192 512 MiB.
    QTest::newRow("far over") << 128 << qint64(64 * 1024)
                              << "with 1 layer would need 128.00 KiB with its undo copies and working images; "
                                 "the image editor holds at most 64.00 KiB.";
    // 131,068 bytes are 127.996 KiB. With two decimals both sizes would read 128.00, so both are
    // given a third.
    QTest::newRow("just over") << 128 << qint64(131068)
                               << "would need 128.000 KiB with its undo copies and working images; "
                                  "the image editor holds at most 127.996 KiB.";
    // One byte below 512 MiB differs only in the sixth decimal: 511.999999 against 512.000000.
    QTest::newRow("by a byte") << 8192 << qint64(536870911)
                               << "would need 512.000000 MiB with its undo copies and working images; "
                                  "the image editor holds at most 511.999999 MiB.";
}

// The refusal shows the two sizes apart, and speaks of one layer as one.
void TestImgEdit::refusalWording()
{
    QFETCH(int, side);
    QFETCH(qint64, budget);
    QFETCH(QString, expected);
    QImageCanvas::setMemoryBudget(budget);
    const auto restore = qScopeGuard([] { QImageCanvas::setMemoryBudget(qint64(1) << 30); });
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    prompt.dialogs << [side](QDialog* dialog) {
        // Row 1 is RGBA, 4 bytes a pixel: 128 * 128 * 4 * 2 = 131,072 bytes, the 128 KiB of the
        // first two rows of the table.
        field<QComboBox>(dialog, "fmt")->setCurrentIndex(1);
        field<QSpinBox>(dialog, "wid")->setValue(side);
        field<QSpinBox>(dialog, "hei")->setValue(side);
        return int(QDialog::Accepted);
    };
    trigger(window, "imgedit_new");
    QCOMPARE(prompt.kinds(), QStringList({"exec", "warning"}));
    QVERIFY2(prompt.calls.last().text.contains(expected), qPrintable(prompt.calls.last().text));
}

// The commands cover several ways to fail: one new layer, a filter's working images, and a
// flattened picture for the sprite or for the merge. The filter column counts only for resize and
// rotate, where 4 and 3 both choose hq.
void TestImgEdit::memoryRunsShort_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("rgba");
    // An indexed picture meets a null QImage first, an RGBA one the filter's std::bad_alloc.
    QTest::newRow("layer add") << "imgedit_layer_add" << 0 << false;
    QTest::newRow("resize, HQ") << "imgedit_image_resize" << 4 << false;
    QTest::newRow("resize, HQ, RGBA") << "imgedit_image_resize" << 4 << true;
    QTest::newRow("rotate, HQ, RGBA") << "imgedit_image_rotate" << 3 << true;
    QTest::newRow("save in the sprite") << "imgedit_savespr" << 0 << false;
    QTest::newRow("merge all") << "imgedit_layer_mergeall" << 0 << false;
}

// Within the budget and still past the memory there is: an allocation that
// fails leaves the picture as it was, says so, and hands nothing on.
void TestImgEdit::memoryRunsShort()
{
    QFETCH(QString, action);
    QFETCH(int, filter);
    QFETCH(bool, rgba);
    AddressSpaceLimit::mapLargeBlocks();
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    // A layer of either picture is 16 MiB.
    QImage picture;
    if (rgba) {
        // 2048 x 2048 at 4 bytes and 4096 x 4096 at 1 byte are both 16 MiB, so one limit suits
        // both kinds of picture.
        picture = QImage(2048, 2048, QImage::Format_ARGB32);
        picture.fill(qRgba(20, 200, 60, 255));
    } else {
        picture = QImage(4096, 4096, QImage::Format_Indexed8);
        picture.setColorTable(indexedPicture().colorTable());
        picture.fill(3);
    }
    window.setImage(picture, QStringLiteral("base"));
    // Counts how often a picture is handed to the sprite. It has to stay 0 when the picture could
    // not be made.
    int sent = 0;
    connect(&window, &ImgEdit::setSprite, this, [&sent] { ++sent; });
    // Four pixels more each way is a real change of size, yet the new image needs hardly more than
    // the old one.
    const QSize larger = picture.size() + QSize(4, 4);
    // Commands without a dialog leave this answer in the queue unused.
    prompt.dialogs << [&](QDialog* dialog) {
        if (auto* width = dialog->findChild<QSpinBox*>("iW")) {
            width->setValue(larger.width());
            field<QSpinBox>(dialog, "iH")->setValue(larger.height());
        } else {
            field<QDoubleSpinBox>(dialog, "angle")->setValue(45);
        }
        field<QComboBox>(dialog, "filter")->setCurrentIndex(filter);
        return int(QDialog::Accepted);
    };
    {
        // Eight more MiB is half of one 16 MiB layer, so a full copy cannot be had. The limit
        // lives in a block of its own and ends before the checks, which need memory themselves.
        AddressSpaceLimit limit(8 << 20);
        if (!limit.ok())
            QSKIP("the address space cannot be limited here");
        trigger(window, action.toLatin1().constData());
    }
    QVERIFY(!prompt.calls.isEmpty());
    // Some commands open a dialog before the warning and some do not, so just the last entry is
    // looked at.
    QCOMPARE(prompt.calls.last().kind, QStringLiteral("warning"));
    QVERIFY2(prompt.calls.last().text.contains("not enough memory"), qPrintable(prompt.calls.last().text));
    // The canvas and its layer each know a size. Both are compared, since a failure halfway could
    // change one without the other.
    QCOMPARE(window.canvas()->size(), picture.size());
    QCOMPARE(layerNames(window), QStringList{"base"});
    QCOMPARE(window.canvas()->currentLayer()->image().size(), picture.size());
    QCOMPARE(undoCount(window), 0);
    QCOMPARE(sent, 0);
}

// The headroom is chosen so that some layers fit and then one does not, with a second row where
// all three do. A command that changed layers as it went would leave a mixed picture in the first
// kind of row.
void TestImgEdit::everyLayerOrNone_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("format"); // Properties' format row: 0 indexed, 1 RGBA
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("headroom"); // MiB the address space may still grow
    QTest::addColumn<bool>("refused");
    const QString properties = QStringLiteral("imgedit_image_properties");
    const QString resize = QStringLiteral("imgedit_image_resize");
    const QString rotate = QStringLiteral("imgedit_image_rotate");
    // Three indexed layers of 2048 x 1536, 3 MiB each; the new pixels of a
    // layer 3 MiB (Properties, Resize), 12 MiB in RGBA, 6.1 MiB turned by 45
    // degrees, and EPX magnifies each to 12 MiB before it makes 3.2 MiB.
    const QSize larger(2056, 1544);
    // 2056 x 1544 is about 3.03 MiB a layer. Two fit into 8 MiB, while three take 9.1 and need the
    // larger headroom.
    QTest::newRow("properties, two of three layers fit") << properties << 0 << 0 << larger << 8 << true;
    QTest::newRow("properties, every layer fits") << properties << 0 << 0 << larger << 16 << false;
    // At 12 MiB a layer in RGBA, 16 MiB holds the first and not the second.
    QTest::newRow("properties to RGBA, one of three fits")
        << properties << 0 << 1 << QSize(2048, 1536) << 16 << true;
    // Three turned layers take about 18.3 MiB, which lies between the two headrooms of 16 and 22.
    QTest::newRow("rotate, two of three fit") << rotate << 0 << 0 << QSize() << 16 << true;
    QTest::newRow("rotate, every layer fits") << rotate << 0 << 0 << QSize() << 22 << false;
    QTest::newRow("resize, two of three fit") << resize << 0 << 0 << larger << 8 << true;
    QTest::newRow("resize, every layer fits") << resize << 0 << 0 << larger << 11 << false;
    // For the third layer there are two results of 3.2 MiB, the magnified image of 12 and the
    // third result: 21.6 MiB. That is over 20 and under 26, and it counts on each magnified image
    // being given back before the next is made.
    QTest::newRow("resize by EPX, two of three fit") << resize << 2 << 0 << QSize(2100, 1600) << 20 << true;
    QTest::newRow("resize by EPX, every layer fits") << resize << 2 << 0 << QSize(2100, 1600) << 26 << false;
    // Cutting the border leaves 2046 x 1534, still almost 3 MiB a layer, so 8 MiB again holds two
    // of them.
    QTest::newRow("crop, two of three fit") << "imgedit_image_crop" << 0 << 0 << QSize() << 8 << true;
    // A single copy is 3 MiB and meets a headroom of 2, so this fails at its first and only layer.
    QTest::newRow("clone") << "imgedit_layer_clone" << 0 << 0 << QSize() << 2 << true;
    QTest::newRow("merge visible") << "imgedit_layer_mergevis" << 0 << 0 << QSize() << 4 << true;
}

// Past the memory there is, a command that makes every layer's pixels anew
// makes them all before it changes any: either every layer changes, or the
// picture stays as it was and the command says so.
void TestImgEdit::everyLayerOrNone()
{
    QFETCH(QString, action);
    QFETCH(int, filter);
    QFETCH(int, format);
    QFETCH(QSize, size);
    QFETCH(int, headroom);
    QFETCH(bool, refused);
    AddressSpaceLimit::mapLargeBlocks();
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    // Content inside a one-pixel border, so Crop cuts every side.
    QImage picture(2048, 1536, QImage::Format_Indexed8);
    picture.setColorTable(indexedPicture().colorTable());
    picture.fill(0);
    // Fills each inner row with index 3 from the second pixel to the last but one. The frame of
    // index 0 around it is what Crop takes away.
    for (int y = 1; y < picture.height() - 1; ++y)
        std::memset(picture.scanLine(y) + 1, 3, size_t(picture.width() - 2));
    window.setImage(picture, QStringLiteral("base"));
    // A QImage shares its pixels with its copies. Letting go here keeps the test from holding on
    // to 3 MiB that the window may want to free or change in place.
    picture = QImage();
    trigger(window, "imgedit_layer_add");
    trigger(window, "imgedit_layer_add");
    // The two additions are not to be counted, so a successful command ends at one step and a
    // refused one at none.
    window.canvas()->undoStack()->clear();
    const QStringList names = layerNames(window);
    prompt.dialogs << [&](QDialog* dialog) {
        // The widgets tell the dialogs apart: "fmt" belongs to Properties, "iW" to Resize, and
        // what is left is Rotate. Crop, Clone and Merge open none.
        if (auto* box = dialog->findChild<QComboBox*>("fmt")) {
            box->setCurrentIndex(format);
            field<QSpinBox>(dialog, "wid")->setValue(size.width());
            field<QSpinBox>(dialog, "hei")->setValue(size.height());
        } else if (auto* width = dialog->findChild<QSpinBox*>("iW")) {
            width->setValue(size.width());
            field<QSpinBox>(dialog, "iH")->setValue(size.height());
            field<QComboBox>(dialog, "filter")->setCurrentIndex(filter);
        } else {
            field<QDoubleSpinBox>(dialog, "angle")->setValue(45);
            field<QComboBox>(dialog, "filter")->setCurrentIndex(filter);
        }
        return int(QDialog::Accepted);
    };
    {
        // The headroom is in MiB. It is widened before the shift, so the shift is done in the
        // limit's own type.
        AddressSpaceLimit limit(rlim_t(headroom) << 20);
        if (!limit.ok())
            QSKIP("the address space cannot be limited here");
        trigger(window, action.toLatin1().constData());
    }
    QImageLayers* layers = window.canvas()->layers();
    if (refused) {
        QVERIFY(!prompt.calls.isEmpty());
        QCOMPARE(prompt.calls.last().kind, QStringLiteral("warning"));
        QVERIFY2(prompt.calls.last().text.contains("not enough memory"), qPrintable(prompt.calls.last().text));
        QCOMPARE(window.canvas()->size(), QSize(2048, 1536));
        QCOMPARE(window.canvas()->format(), int(QImageCanvas::Indexed));
        QCOMPARE(layerNames(window), names);
        // Each layer is looked at by itself, because a command that stopped halfway could leave
        // the first ones in the new size or format.
        for (int row = 0; row < layers->count(); ++row) {
            QCOMPARE(layers->layer(row)->image().size(), QSize(2048, 1536));
            QCOMPARE(layers->layer(row)->image().format(), QImage::Format_Indexed8);
        }
        QCOMPARE(undoCount(window), 0);
        return;
    }
    // Just the absence of a warning is asked for here, whatever else the command may have shown.
    QVERIFY2(!prompt.kinds().contains("warning"), qPrintable(prompt.kinds().join(' ')));
    QCOMPARE(layers->count(), 3);
    QVERIFY(window.canvas()->size() != QSize(2048, 1536));
    // All layers have to share the canvas size, whatever the turn made it, and the change of all
    // three is one step to undo.
    for (int row = 0; row < layers->count(); ++row)
        QCOMPARE(layers->layer(row)->image().size(), window.canvas()->size());
    QCOMPARE(undoCount(window), 1);
}

// The source is 2100 x 2000, or 4.2 million pixels, and the target is a little larger. Both filter
// rows are those of the resize dialog.
void TestImgEdit::filterProgressCancel_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QSize>("size");
    QTest::newRow("HQ") << 4 << QSize(2200, 2100);
    QTest::newRow("EPX") << 2 << QSize(2200, 2100);
}

// An EPX or hq filter over millions of pixels shows its progress, and Cancel
// leaves the picture as it was.
void TestImgEdit::filterProgressCancel()
{
    QFETCH(int, filter);
    QFETCH(QSize, size);
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    QImage picture(2100, 2000, QImage::Format_ARGB32);
    picture.fill(qRgba(20, 200, 60, 255));
    window.setImage(picture, QStringLiteral("base"));
    prompt.dialogs << [size, filter](QDialog* dialog) {
        field<QSpinBox>(dialog, "iW")->setValue(size.width());
        field<QSpinBox>(dialog, "iH")->setValue(size.height());
        field<QComboBox>(dialog, "filter")->setCurrentIndex(filter);
        return int(QDialog::Accepted);
    };
    QString title;
    QTimer watch;
    // An interval of 0 fires each time events are processed. trigger() does not return before the
    // command ends, so the timer gets its turn only while the command itself lets events through.
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* progress = window.findChild<QProgress*>();
        // The dialog is cancelled once it can be seen and only the first time, as the stored title
        // then is no longer empty. If it never appears, the title stays empty and the check below
        // fails.
        if (progress && progress->isVisible() && title.isEmpty()) {
            title = progress->windowTitle();
            progress->cancel();
        }
    });
    watch.start();
    trigger(window, "imgedit_image_resize");
    watch.stop();
    QCOMPARE(title, QStringLiteral("Resizing the image..."));
    // Cancelling was the user's wish, so there is no warning after the dialog, just the picture in
    // its old size.
    QCOMPARE(prompt.kinds(), QStringList{"exec"});
    QCOMPARE(window.canvas()->size(), QSize(2100, 2000));
    QCOMPARE(window.canvas()->currentLayer()->image().size(), QSize(2100, 2000));
    QCOMPARE(undoCount(window), 0);
}

void TestImgEdit::keys()
{
    ImgEdit window(nullptr);
    window.resize(750, 615);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    window.show();
    QApplication::setActiveWindow(&window);
    // Shortcuts work only in the active window, so the test waits until the window system has made
    // it so before sending keys.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // With the focus on the canvas, single letters reach the tool shortcuts and are not taken by a
    // box that accepts typing.
    window.host()->setFocus();

    QImageRender* view = window.imageView();
    QTest::keyClick(&window, Qt::Key_E);
    QCOMPARE(view->currentTool(), view->tool(QImageRender::Eraser));
    QVERIFY(action(window, "imgedit_eraser")->isChecked());
    QTest::keyClick(&window, Qt::Key_R);
    QCOMPARE(view->currentTool(), view->tool(QImageRender::ReplacePen));
    // The palette panel has to follow a tool chosen by key just as the view does.
    QCOMPARE(window.imagePalette()->currentTool(), view->tool(QImageRender::ReplacePen));
    QTest::keyClick(&window, Qt::Key_P);
    QCOMPARE(view->currentTool(), view->tool(QImageRender::Pen));

    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    // Doubling 1 stays below the smallest zoom, which shows the 6 rows as 50 pixels.
    QCOMPARE(window.canvas()->zoom(), 50.0 / 6);
    // The copy shares its pixels until the stroke writes to the layer, which then detaches. It
    // therefore keeps the state from before the stroke.
    const QImage before = window.canvas()->currentLayer()->image();
    stroke(window, row(1, 6, 3));
    // Press, six moves and release make a single step. The pixel at (2, 3) goes from index 5 to
    // 255, the foreground index that the window starts with.
    QCOMPARE(undoCount(window), 1);
    QCOMPARE(int(window.canvas()->currentLayer()->image().constScanLine(3)[2]), 255);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    // The whole image is compared after the undo, so a pixel that was changed beside the line
    // would also be noticed.
    QCOMPARE(window.canvas()->currentLayer()->image(), before);
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(int(window.canvas()->currentLayer()->image().constScanLine(3)[2]), 255);

    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(view->isSplit());
    window.hide();
}

// The new palette is the built-in one. The pixels move to the entries that have their old colours,
// and no question is asked, unlike with Open and Edit.
void TestImgEdit::paletteNewRemapsWithoutAsking()
{
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    QImage picture(4, 4, QImage::Format_Indexed8);
    // Entries 0 and 1 are both black and differ in alpha alone. The opaque one has to land on the
    // opaque black at 255 and not on the transparent entry 0.
    picture.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(225, 225, 225)});
    picture.fill(1);
    picture.scanLine(0)[0] = 2;
    window.setImage(picture, QStringLiteral("base"));
    trigger(window, "imgedit_palette_new");
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(entry(window, 240), QRGBA(225, 225, 225, 255));
    const QImage& pixels = window.canvas()->currentLayer()->image();
    QCOMPARE(int(pixels.constScanLine(0)[0]), 240);
    QCOMPARE(int(pixels.constScanLine(1)[1]), 255);
    // The change of palette is not a step on the undo stack.
    QCOMPARE(undoCount(window), 0);
}

void TestImgEdit::paletteOpen_data()
{
    QTest::addColumn<bool>("rgba");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("pixel");
    // The file's entry 9 is the picture's colour of index 3: adapting moves the pixel there.
    QTest::newRow("indexed, adapted") << false << int(QMessageBox::Yes) << true << 9;
    QTest::newRow("indexed, kept") << false << int(QMessageBox::No) << true << 3;
    // The answer is queued but never asked for: an RGBA picture has no indexes to adapt. A pixel
    // of -1 means that no index is checked.
    QTest::newRow("RGBA never asks") << true << int(QMessageBox::Yes) << false << -1;
}

void TestImgEdit::paletteOpen()
{
    QFETCH(bool, rgba);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, pixel);
    QTemporaryDir folder;
    QRGBPal saved;
    for (int i = 0; i < 256; ++i)
        saved[i] = QRGBA(uchar(i), uchar(i), uchar(255 - i), 255);
    const QImage picture = indexedPicture();
    // All the other entries follow a grey-blue ramp. Entry 9 gets (48, 207, 21), the exact colour
    // of index 3, so adapting has one clear target.
    saved[9] = QRGBA(QColor(picture.color(3)));
    const QString file = folder.filePath(QStringLiteral("colours.act"));
    QVERIFY(QRGBPalette(&saved).save(file));

    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(rgba ? rgbaPicture() : picture, QStringLiteral("base"));
    // The dialog has to start in the configured folder, and this made-up path shows that it does.
    // Afterwards the setting holds the folder of the chosen file.
    config.value(QStringLiteral("pal_path")) = QStringLiteral("/start/here");
    prompt.fileNames << file;
    prompt.buttons << QMessageBox::StandardButton(answer);
    trigger(window, "imgedit_palette_open");

    QCOMPARE(prompt.calls.first().kind, QStringLiteral("open"));
    QCOMPARE(prompt.calls.first().dir, QStringLiteral("/start/here"));
    QVERIFY(prompt.calls.first().text.startsWith(QStringLiteral("All supported (*.act *.pcx")));
    QCOMPARE(config.value(QStringLiteral("pal_path")).toString(), folder.path());
    QCOMPARE(prompt.kinds().contains(QStringLiteral("question")), asked);
    if (asked)
        QCOMPARE(prompt.calls.last().title, QStringLiteral("Adapt image"));
    // The palette is taken over whatever the answer was. The question concerns the pixels alone.
    QCOMPARE(entry(window, 200), saved[200]);
    // The pixel (3, 0) holds index 3 in the picture, which becomes 9 when adapted and stays 3 when
    // not.
    if (pixel >= 0)
        QCOMPARE(int(window.canvas()->currentLayer()->image().constScanLine(0)[3]), pixel);
}

void TestImgEdit::paletteOpenUnreadable()
{
    QTemporaryDir folder;
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    const QString file = folder.filePath(QStringLiteral("missing.act"));
    prompt.fileNames << file;
    trigger(window, "imgedit_palette_open");
    QCOMPARE(prompt.kinds(), QStringList({"open", "warning"}));
    QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(file)));
    // A file that cannot be read leaves the palette as it was.
    QCOMPARE(entry(window, 1).toQRgb(), indexedPicture().color(1));
    // The folder is remembered from the choice itself, even though reading the file failed.
    QCOMPARE(config.value(QStringLiteral("pal_path")).toString(), folder.path());
}

void TestImgEdit::paletteEdit()
{
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    const QColor picked = QColor(indexedPicture().color(6));
    prompt.dialogs << [&](QDialog* dialog) {
        // The editor shows its palette in the widget "pal1". It has to open with the picture's
        // colours, or the answer is a rejection and the checks below fail.
        auto* left = dialog->findChild<QPaletteWidget*>(QStringLiteral("pal1"));
        if (!left || left->palette()->color(6).toQRgb() != picked.rgb())
            return int(QDialog::Rejected);
        // Entry 2 takes the colour of entry 6; the old entry 6 becomes white.
        left->palette()->setColor(2, QRGBA(picked));
        left->palette()->setColor(6, QRGBA(255, 255, 255, 255));
        return int(QDialog::Accepted);
    };
    prompt.buttons << QMessageBox::Yes;
    trigger(window, "imgedit_palette_edit");
    QCOMPARE(prompt.kinds(), QStringList({"exec", "question"}));
    QCOMPARE(prompt.calls.first().title, QStringLiteral("PalEditor"));
    QCOMPARE(prompt.calls.last().text, QStringLiteral("Do you want to adapt the image to the new palette?"));
    // The edited palette is in place after the question, including the entry that turned white.
    QCOMPARE(entry(window, 6), QRGBA(255, 255, 255, 255));
    // The pixels of index 6 keep their colour through the adaptation.
    QCOMPARE(int(window.canvas()->currentLayer()->image().constScanLine(0)[6]), 2);
}

void TestImgEdit::fileOpen()
{
    QTemporaryDir folder;
    // The name has two dots. The layer is named after the part before the first one, "stand", and
    // not "stand.v2".
    const QString pcx = folder.filePath(QStringLiteral("stand.v2.pcx"));
    QVERIFY(saveImageFile(pcx, indexedPicture()));
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    {
        // The block closes the file, and so writes it out, before the window tries to read it.
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    prompt.fileNames << pcx;
    trigger(window, "imgedit_open");
    QVERIFY(prompt.calls.first().text.startsWith(QStringLiteral("All supported (*.pcx *.png *.bmp);;")));
    QCOMPARE(layerNames(window), QStringList{"stand"});
    QCOMPARE(window.imageFileName(), pcx);
    QCOMPARE(int(window.canvas()->currentLayer()->image().constScanLine(2)[3]), 5);

    prompt.fileNames << broken;
    trigger(window, "imgedit_open");
    QCOMPARE(prompt.calls.last().kind, QStringLiteral("warning"));
    QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(broken)));
    // A failed open changes neither the picture nor the file name that a later Save would write
    // to.
    QCOMPARE(layerNames(window), QStringList{"stand"});
    QCOMPARE(window.imageFileName(), pcx);

    // An empty name is what a cancelled file dialog gives. The picture stays, but the window no
    // longer has a file name.
    prompt.fileNames << QString();
    trigger(window, "imgedit_open");
    QVERIFY(window.imageFileName().isEmpty());
    QCOMPARE(layerNames(window), QStringList{"stand"});
}

void TestImgEdit::fileSave()
{
    QTemporaryDir folder;
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    // The added layer makes the undo stack unclean, so that the check after saving has something
    // to show. It is blank and lets the base through in the written file.
    trigger(window, "imgedit_layer_add");

    // No file yet: Save asks for a name.
    const QString file = folder.filePath(QStringLiteral("out.png"));
    prompt.fileNames << file;
    trigger(window, "imgedit_save");
    QCOMPARE(prompt.kinds(), QStringList{"save"});
    QCOMPARE(prompt.calls.last().text, QStringLiteral("Portable Network Graphic (*.png);;"
                                                      "Personal Computer eXchange (*.pcx);;Bitmap (*.bmp)"));
    QCOMPARE(window.imageFileName(), file);
    QVERIFY(window.canvas()->undoStack()->isClean());
    // The file is read back from disk. Index 5 at (3, 2) comes from the base, so all the layers
    // were flattened into it.
    const QImage written = loadImageFile(file);
    QCOMPARE(written.size(), QSize(8, 6));
    QCOMPARE(written.pixel(3, 2), indexedPicture().color(5));

    // The file exists now: Save writes it without asking.
    window.canvas()->currentLayer()->imagePtr()->scanLine(2)[3] = 1;
    trigger(window, "imgedit_save");
    QCOMPARE(prompt.kinds(), QStringList{"save"});
    QCOMPARE(loadImageFile(file).pixel(3, 2), indexedPicture().color(1));

    // Deleted meanwhile: asked again.
    QVERIFY(QFile::remove(file));
    // No name is queued for this second dialog, so it ends without a choice, and the known file
    // name is still there afterwards.
    trigger(window, "imgedit_save");
    QCOMPARE(prompt.kinds(), QStringList({"save", "save"}));
    QCOMPARE(window.imageFileName(), file);
}

void TestImgEdit::fileWriteFailure()
{
    QTemporaryDir folder;
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    const QString good = folder.filePath(QStringLiteral("good.pcx"));
    prompt.fileNames << good;
    // The first save succeeds and gives the window a file name, which the failure below must not
    // replace.
    trigger(window, "imgedit_saveas");
    QCOMPARE(window.imageFileName(), good);

    // Makes the picture differ from the saved file, so that a failed save can be seen to leave it
    // marked as changed.
    trigger(window, "imgedit_layer_add");
    const QString bad = folder.filePath(QStringLiteral("no/such/folder/bad.png"));
    prompt.fileNames << bad;
    trigger(window, "imgedit_saveas");
    QCOMPARE(prompt.kinds(), QStringList({"save", "save", "critical"}));
    QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(bad)));
    // Name and clean state change only when the file was written. Otherwise the next Save would go
    // to the wrong place and closing would not ask.
    QCOMPARE(window.imageFileName(), good);
    QVERIFY(!window.canvas()->undoStack()->isClean());

    // Saving a palette reports a failure in the same way, with the file named in the message.
    prompt.fileNames << folder.filePath(QStringLiteral("no/such/folder/palette.act"));
    trigger(window, "imgedit_palette_save");
    QCOMPARE(prompt.calls.last().kind, QStringLiteral("critical"));
    QVERIFY(prompt.calls.last().text.contains(QStringLiteral("palette.act")));
}

void TestImgEdit::saveInTheSprite()
{
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    trigger(window, "imgedit_layer_add");
    // The base has index 2 at (1, 1). A 9 in the picture that is sent proves that the upper layer
    // was merged in, while (3, 2) still comes from the base.
    window.canvas()->layers()->layer(0)->imagePtr()->scanLine(1)[1] = 9;
    QList<QImage> sent;
    // The signal passes the image by reference, so a copy is stored to be looked at after the
    // command.
    connect(&window, &ImgEdit::setSprite, this, [&](QImage& image) { sent << image; });
    trigger(window, "imgedit_savespr");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].format(), QImage::Format_Indexed8);
    // The picture came with 16 colours and goes out with the full palette of 256 entries.
    QCOMPARE(sent[0].colorCount(), 256);
    QCOMPARE(sent[0].color(5), indexedPicture().color(5));
    QCOMPARE(sent[0].pixelIndex(1, 1), 9);
    QCOMPARE(sent[0].pixelIndex(3, 2), 5);
    // Handing the picture to the sprite counts as saving, so closing after it would not ask.
    QVERIFY(window.canvas()->undoStack()->isClean());
}

void TestImgEdit::closeAsksWhenChanged()
{
    ScriptedPrompt prompt;
    ImgEdit window(nullptr);
    window.setImage(indexedPicture(), QStringLiteral("base"));
    window.show();
    // Nothing was changed, so the window closes without a question. It lets go of its layers on
    // the way, and the same window can be filled again.
    QVERIFY(window.close());
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(window.canvas()->layers()->count(), 0);

    window.setImage(indexedPicture(), QStringLiteral("base"));
    window.show();
    trigger(window, "imgedit_layer_add");
    prompt.buttons << QMessageBox::No;
    // close() gives false when the window refuses the event. After No it stays on screen and both
    // layers are still there.
    QVERIFY(!window.close());
    QCOMPARE(prompt.kinds(), QStringList{"question"});
    QVERIFY(window.isVisible());
    QCOMPARE(window.canvas()->layers()->count(), 2);

    prompt.buttons << QMessageBox::Yes;
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    // Yes gives up the changes: the layers and the undo steps are both gone, as after a close
    // without changes.
    QCOMPARE(window.canvas()->layers()->count(), 0);
    QCOMPARE(undoCount(window), 0);
}

// The main function made here creates the application object before any window is built. The moc
// output follows because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestImgEdit)
#include "tst_imgedit.moc"
