// The advanced palette editor driven through its own buttons, sliders and
// grids: effects and palette operations with their history steps, the live
// previews, the two sides, picking, zoom and the results it hands back.

#include "paleditorfixture.h"

#include "core/base/qmugenmodel.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/widgetinput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>

using namespace paleditortest;

// Needed before effects_data() and effects(), which pass QRGBA values through QVariant-based test
// columns; addColumn and QFETCH do not compile for a type unknown to Qt's meta-type system. The
// macro has to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(QRGBA)

namespace {

// The screen point of a grid cell.
QPoint cellPoint(int i)
{
    // The grid has 16 cells to a row, so entry 20 is column 4, row 1. The 5 added to both
    // coordinates moves the point off the cell's corner, which holds as long as CellSize is larger
    // than 5.
    return QPoint((i % 16) * QPaletteWidget::CellSize + 5, (i / 16) * QPaletteWidget::CellSize + 5);
}

}

// Each test builds its own PalEditor, so no palette, selection or history passes from one test to
// another and their order is free. The usual path is to hand in a palette, select entries, press a
// button and compare a copy of the whole grid palette, which also catches changes to entries that
// should have stayed. A slot ending in _data fills the rows for the test it is named after.
class TstPalEditor : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void effects_data();
    void effects();
    void effectTwiceRestores();
    void gradient();
    void exchangePositions();
    void invertKeepsEndAlphas();
    void sortKeepsFirstEntry();
    void removeDuplicates();
    void addDifferences_data();
    void addDifferences();
    void setColorOnPreview();
    void cancelledColorChangesNothing();
    void huePreviewLeavesHistory();
    void rgbApplyCommitsOnlyRgb();
    void previewFollowsSelection();
    void switchingSidesDropsPreview();
    void sidesWithPickerOn();
    void maskShowsSelection();
    void picker();
    void transferSelectionAndColors();
    void zoom_data();
    void zoom();
    void undoRedo();
    void commitReturnsLeftPalette();
    void escapeRejects();
    void spriteCommitIgnoresMask();
    void saveAsGroupIndex();
};

// Pins the layout and object names the other tests rely on. Equal minimum and maximum sizes mean
// the dialog cannot be resized, and the left side has to be current at the start, since most tests
// press buttons without choosing a side.
void TstPalEditor::form()
{
    PalEditor editor(nullptr, nullptr);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Advanced palette editor"));
    QCOMPARE(editor.minimumSize(), QSize(690, 550));
    QCOMPARE(editor.maximumSize(), QSize(690, 550));
    auto* effects = widget<QComboBox>(editor, "effects");
    QCOMPARE(effects->count(), 12);
    QCOMPARE(effects->itemText(0), QStringLiteral("Blue to Red"));
    QCOMPARE(effects->itemText(11), QStringLiteral("Stone"));
    QVERIFY(widget<QRadioButton>(editor, "charOpt")->isChecked());
    QCOMPARE(left(editor)->geometry(), QRect(230, 350, 192, 192));
    QCOMPARE(right(editor)->geometry(), QRect(490, 350, 192, 192));
    // The scroll areas must hold the same view objects that the fixture finds by name, otherwise
    // clicks sent to a view would not be clicks on what the user sees.
    QCOMPARE(widget<QScrollArea>(editor, "charArea")->widget(), leftView(editor));
    QCOMPARE(widget<QScrollArea>(editor, "imgpalArea")->widget(), rightView(editor));
    // The three Apply buttons are three actions with one text.
    QAction* apply1 = widget<QToolButton>(editor, "effApply")->defaultAction();
    QAction* apply2 = widget<QToolButton>(editor, "hueYes")->defaultAction();
    QVERIFY(apply1 && apply2 && apply1 != apply2);
    QCOMPARE(apply1->text(), QStringLiteral("Apply"));
    QCOMPARE(apply2->text(), QStringLiteral("Apply"));
    QAction* picker = widget<QToolButton>(editor, "pickCor")->defaultAction();
    QVERIFY(picker->isCheckable() && !picker->isChecked());
    QCOMPARE(widget<QToolButton>(editor, "invPal")->defaultAction()->statusTip(),
             QStringLiteral("Invert all colors of the palette (keep first and last Alphas)"));
}

// The first column is the position in the effects combo box, so reordering its items means
// changing these numbers too. The first three rows exchange two channels, and the third channel
// and the alpha stay.
void TstPalEditor::effects_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QRGBA>("before");
    QTest::addColumn<QRGBA>("after");
    QTest::newRow("blue to red") << 0 << QRGBA(10, 20, 30, 255) << QRGBA(30, 20, 10, 255);
    QTest::newRow("green to blue") << 3 << QRGBA(10, 20, 30, 255) << QRGBA(10, 30, 20, 255);
    QTest::newRow("red to green") << 4 << QRGBA(10, 20, 30, 255) << QRGBA(20, 10, 30, 255);
    // Adds 32 to the three colour channels and stops at 255: 250 would become 282 and is held, 10
    // becomes 42 and 0 becomes 32. Without the clamp the red would wrap round to 26.
    QTest::newRow("lighter") << 6 << QRGBA(250, 10, 0, 255) << QRGBA(255, 42, 32, 255);
    // The opposite step, with the floor at 0: 20 - 32 is held at 0, 40 becomes 8 and 250 becomes
    // 218. The alpha of 128 shows that transparency is not darkened.
    QTest::newRow("darker") << 7 << QRGBA(20, 40, 250, 128) << QRGBA(0, 8, 218, 128);
    // The grey is the plain mean of the channels: 10 + 20 + 31 = 61, and 61 / 3 gives 20. A
    // brightness-weighted grey would come out near 18.
    QTest::newRow("monochrome") << 8 << QRGBA(10, 20, 31, 255) << QRGBA(20, 20, 20, 255);
    QTest::newRow("fire") << 9 << QRGBA(255, 255, 255, 255) << QRGBA(255, 127, 0, 255);
    QTest::newRow("sapphire") << 10 << QRGBA(255, 255, 255, 255) << QRGBA(123, 0, 187, 255);
    // The two stone rows sit on either side of the effect's break: 127 goes up by 50 to 177, while
    // 128 goes down by 50 to 78.
    QTest::newRow("stone 127") << 11 << QRGBA(127, 127, 127, 255) << QRGBA(177, 177, 177, 255);
    QTest::newRow("stone 128") << 11 << QRGBA(128, 128, 128, 255) << QRGBA(78, 78, 78, 255);
}

void TstPalEditor::effects()
{
    QFETCH(int, effect);
    QFETCH(QRGBA, before);
    QFETCH(QRGBA, after);
    PalEditor editor(nullptr, nullptr);
    QRGBPal pal = ramp();
    pal[40] = before;
    // Same colour as entry 40 but not selected, so an effect that looked entries up by colour
    // instead of by position would change this one as well.
    pal[41] = before;
    editor.setImageAndPalette(&pal, QImage());
    select(left(editor), {40});
    widget<QComboBox>(editor, "effects")->setCurrentIndex(effect);
    press(editor, "effApply");
    QRGBPal expected = pal;
    expected[40] = after;
    QVERIFY(entries(left(editor)) == expected); // the unselected twin is untouched
    // One history step: undo goes back to the handed-in palette.
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
    press(editor, "redo");
    QVERIFY(entries(left(editor)) == expected);
}

// No effect is chosen, so this runs with the combo's starting item, the red and blue exchange,
// which is its own inverse: entry 1 goes from (1, 254, 0) to (0, 254, 1) and back. The selected
// entries need red and blue to differ, which rules out entry 0 of the ramp.
void TstPalEditor::effectTwiceRestores()
{
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    select(left(editor), {1, 2, 3, 200});
    press(editor, "effApply");
    QVERIFY(entries(left(editor)) != pal);
    press(editor, "effApply");
    QVERIFY(entries(left(editor)) == pal);
    // Two undos are needed although the palette already equals the original: the first shows the
    // once-exchanged colours, the second the palette handed in. The redo after them must therefore
    // land on the changed palette.
    press(editor, "undo");
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
    press(editor, "redo");
    QVERIFY(entries(left(editor)) != pal);
}

// The scripted prompt answers the colour dialogs from its queue in order, so the start colour has
// to be queued before the end colour. It is declared ahead of the editor and therefore outlives
// it.
void TstPalEditor::gradient()
{
    ScriptedPrompt prompt;
    PalEditor editor(nullptr, nullptr);
    QRGBPal pal = ramp();
    // A transparent entry inside the range, to show that the gradient writes full alpha and does
    // not keep the old one. The alpha of 10 in both queued colours must not reach the palette
    // either.
    pal[12].alpha = 0;
    editor.setImageAndPalette(&pal, QImage());
    select(left(editor), {10, 11, 12, 13, 14, 15});
    prompt.colors << QColor(0, 0, 0, 10) << QColor(255, 255, 255, 10);
    press(editor, "corGrad");
    // Six entries make five intervals, so the grey rises by 255 / 5 = 51 and both end colours are
    // reached exactly.
    const int greys[] = {0, 51, 102, 153, 204, 255};
    const QRGBPal result = entries(left(editor));
    for (int k = 0; k < 6; ++k)
        QCOMPARE(result[10 + k], QRGBA(uchar(greys[k]), uchar(greys[k]), uchar(greys[k]), 255));
    QCOMPARE(result[9], pal[9]);
    QCOMPARE(result[16], pal[16]);
    // The dialogs come up in the order start, end. They offer opaque black and opaque white, not
    // the colours of the selected entries, and the word alpha in the recorded text marks a dialog
    // that lets the user set transparency.
    QCOMPARE(prompt.calls.size(), 2);
    QCOMPARE(prompt.calls[0].title, QStringLiteral("Start color"));
    QCOMPARE(prompt.calls[0].text, QStringLiteral("#ff000000 alpha"));
    QCOMPARE(prompt.calls[1].title, QStringLiteral("End color"));
    QCOMPARE(prompt.calls[1].text, QStringLiteral("#ffffffff alpha"));

    // A single entry takes the start colour; cancelling the end colour changes nothing.
    select(left(editor), {30});
    // Both dialogs are still asked for a single entry, so two colours are queued. If the second
    // were left over, the next press would find a start and an end colour and would not be
    // cancelled.
    prompt.colors << QColor(10, 20, 30) << QColor(200, 200, 200);
    press(editor, "corGrad");
    QCOMPARE(entries(left(editor))[30], QRGBA(10, 20, 30, 255));
    const QRGBPal now = entries(left(editor));
    // One colour answers the start dialog and the queue is then empty, which cancels the end
    // dialog.
    prompt.colors << QColor(1, 2, 3);
    press(editor, "corGrad");
    QVERIFY(entries(left(editor)) == now);
    // One undo brings back the old entry 30, which shows that the cancelled gradient left no step
    // in the history.
    press(editor, "undo");
    QCOMPARE(entries(left(editor))[30], pal[30]);
}

// With an odd number of selected entries the lowest and highest trade colours, 3 with 20, and the
// middle one, 7, keeps its own. The entries between them that are not selected stay where they
// are.
void TstPalEditor::exchangePositions()
{
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    select(left(editor), {3, 7, 20});
    press(editor, "swPos");
    QRGBPal expected = pal;
    std::swap(expected[3], expected[20]);
    QVERIFY(entries(left(editor)) == expected);
}

// Inverting here turns the order of the entries round, so entry i moves to 255 - i; the colours
// themselves are not complemented. No selection is made, as the operation covers the whole
// palette.
void TstPalEditor::invertKeepsEndAlphas()
{
    PalEditor editor(nullptr, nullptr);
    QRGBPal pal = ramp();
    pal[0].alpha = 0;
    pal[255].alpha = 255;
    // An alpha found nowhere else in the palette, so its arrival at entry 255 - 100 = 155 proves
    // that alpha moves with the inner colours.
    pal[100].alpha = 7;
    editor.setImageAndPalette(&pal, QImage());
    press(editor, "invPal");
    const QRGBPal once = entries(left(editor));
    QCOMPARE(once[0], QRGBA(pal[255].red, pal[255].green, pal[255].blue, 0));
    QCOMPARE(once[255], QRGBA(pal[0].red, pal[0].green, pal[0].blue, 255));
    QCOMPARE(once[155], pal[100]); // inner entries take all four channels
    press(editor, "invPal");
    // Holds because the end entries keep their alphas in both passes while their colours trade
    // places twice.
    QVERIFY(entries(left(editor)) == pal);
}

void TstPalEditor::sortKeepsFirstEntry()
{
    PalEditor editor(nullptr, nullptr);
    QRGBPal pal;
    // White is one end of the grey scale, so the order has a single direction: entry 1 gets 255,
    // entry 2 gets 254, and entry 255 gets 1. Entries 1 to 255 are handed in rising, so the sort
    // has to reverse them all. The alpha of 0 sets entry 0 apart from the opaque white that lands
    // beside it.
    pal[0] = QRGBA(255, 255, 255, 0);
    for (int i = 1; i < 256; ++i)
        pal[i] = QRGBA(uchar(i), uchar(i), uchar(i), 255);
    editor.setImageAndPalette(&pal, QImage());
    press(editor, "autoOrg");
    const QRGBPal sorted = entries(left(editor));
    QCOMPARE(sorted[0], pal[0]);
    // From white the chain runs down through the greys.
    for (int i = 1; i < 256; ++i)
        QCOMPARE(int(sorted[i].red), 256 - i);
}

void TstPalEditor::removeDuplicates()
{
    ScriptedPrompt prompt;
    PalEditor editor(nullptr, nullptr);
    QRGBPal pal = ramp();
    const QRGBA twin(1, 2, 3, 255);
    pal[5] = pal[9] = pal[30] = twin;
    pal[40] = pal[0]; // equal to entry 0 only
    editor.setImageAndPalette(&pal, QImage());
    prompt.colors << QColor(9, 8, 7);
    press(editor, "delDupl");
    // The dialog offers opaque magenta as the replacement, and the text lacks the alpha mark.
    // Using value(0) gives an empty call if no dialog came up, so the comparison fails instead of
    // reading past the list.
    QCOMPARE(prompt.calls.value(0).text, QStringLiteral("#ffff00ff"));
    QRGBPal expected = pal;
    // The last of the equal entries, 30, keeps the colour and the earlier ones, 5 and 9, take the
    // replacement. Entry 40 also stays, as matching entry 0 does not count as a duplicate.
    expected[5] = expected[9] = QRGBA(9, 8, 7, 255);
    QVERIFY(entries(left(editor)) == expected);
}

void TstPalEditor::addDifferences_data()
{
    QTest::addColumn<bool>("leftCurrent");
    QTest::newRow("left current") << true;
    QTest::newRow("right current") << false;
}

void TstPalEditor::addDifferences()
{
    QFETCH(bool, leftCurrent);
    PalEditor editor(nullptr, nullptr);
    QRGBPal mine = ramp();
    editor.setImageAndPalette(&mine, QImage());
    // The other palette holds only colours of this one, then two new ones.
    QRGBPal other = mine;
    // Reversing keeps the set of colours but moves them to other positions, so a comparison by
    // index would report differences where a comparison by colour finds none.
    std::reverse(other.entries, other.entries + 256);
    QPaletteWidget* current = left(editor);
    QPaletteWidget* second = right(editor);
    if (!leftCurrent) {
        widget<QRadioButton>(editor, "imgpalOpt")->setChecked(true);
        // After the exchange the rest of the test speaks of the current and the second palette and
        // serves both data rows unchanged.
        std::swap(current, second);
    }
    // Both palettes are filled straight through the grids, because setImageAndPalette supplies the
    // left one alone.
    current->palette()->setData(mine.bytes());
    second->palette()->setData(other.bytes());
    press(editor, "addDiff");
    QVERIFY(entries(current) == mine);

    other[10] = QRGBA(1, 1, 1, 1);
    other[200] = QRGBA(2, 2, 2, 2);
    second->palette()->setData(other.bytes());
    press(editor, "addDiff");
    QRGBPal expected = mine;
    // New colours are written from the end of the palette downwards in the order they are met: the
    // one at 10 goes to entry 255, the one at 200 to entry 254. They replace what stood there.
    expected[255] = QRGBA(1, 1, 1, 1);
    expected[254] = QRGBA(2, 2, 2, 2);
    QVERIFY(entries(current) == expected);
}

void TstPalEditor::setColorOnPreview()
{
    ScriptedPrompt prompt;
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    select(left(editor), {20, 60});
    widget<QSlider>(editor, "rgbR")->setValue(40);
    QCOMPARE(int(entries(left(editor))[20].red), 60);
    // The initial colour is the lowest selected entry as shown, alpha included.
    prompt.colors << QColor(5, 6, 7, 8);
    // The preview is still pending here, with entry 20 shown at red 20 + 40 = 60. That shown
    // colour, (60, 235, 10), is what the dialog must start from, not the base colour.
    press(editor, "setCor");
    QCOMPARE(prompt.calls.value(0).title, QStringLiteral("Color"));
    QCOMPARE(prompt.calls.value(0).text, QColor(60, 235, 10, 255).name(QColor::HexArgb) + QStringLiteral(" alpha"));
    // The chosen colour appears exactly as picked, without the slider's 40 added, even though the
    // slider keeps its position.
    QCOMPARE(entries(left(editor))[20], QRGBA(5, 6, 7, 8));
    QCOMPARE(widget<QSlider>(editor, "rgbR")->value(), 40);
    // The filled colour became the base: the pending offset shows on top of it.
    widget<QSlider>(editor, "rgbR")->setValue(41);
    // The offset counts from the filled colour: 5 + 41 = 46. The alpha of 8 is not touched by the
    // RGB sliders.
    QCOMPARE(entries(left(editor))[20], QRGBA(46, 6, 7, 8));
    press(editor, "rgbNo");
    QCOMPARE(entries(left(editor))[20], QRGBA(5, 6, 7, 8));
    QCOMPARE(entries(left(editor))[21], pal[21]);
}

void TstPalEditor::cancelledColorChangesNothing()
{
    ScriptedPrompt prompt; // no colours queued: every dialog is cancelled
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    // Puts one known step in the history, so that the single undo at the end can tell whether a
    // cancelled dialog added another.
    press(editor, "invPal");
    const QRGBPal inverted = entries(left(editor));
    select(left(editor), {4, 5});
    press(editor, "setCor");
    press(editor, "delDupl");
    press(editor, "corGrad");
    QVERIFY(entries(left(editor)) == inverted);
    // Nothing was recorded: one undo is back before the inversion.
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
}

void TstPalEditor::huePreviewLeavesHistory()
{
    PalEditor editor(nullptr, nullptr);
    QRGBPal pal = ramp();
    pal[50] = QRGBA(200, 0, 0, 255);
    // The pixels are left unset, since the test reads the view's colour table and no pixel of the
    // image.
    editor.setImageAndPalette(&pal, QImage(8, 8, QImage::Format_Indexed8));
    select(left(editor), {50});
    auto* hue = widget<QSlider>(editor, "hueHue");
    // Pure red has hue 0, so 120 turns it green and 240 turns it blue. Both are worked out from
    // the base colour; if the second movement built on the first preview, 120 + 240 would go full
    // circle back to red.
    hue->setValue(120);
    QCOMPARE(entries(left(editor))[50], QRGBA(0, 200, 0, 255));
    hue->setValue(240);
    QCOMPARE(entries(left(editor))[50], QRGBA(0, 0, 200, 255));
    // The view shows the preview.
    QCOMPARE(leftView(editor)->shownImage().color(50), qRgb(0, 0, 200));
    press(editor, "hueNo");
    QCOMPARE(hue->value(), 0);
    QVERIFY(entries(left(editor)) == pal);
    // The preview made no history step: there is nothing to undo.
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);

    // Apply with both sliders at 0 still records one step.
    press(editor, "hueYes");
    // The history now holds the palette, the same palette again from the empty Apply, and the
    // inverted one. That is why the first redo below changes nothing and the second one does.
    press(editor, "invPal");
    press(editor, "undo");
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
    press(editor, "redo");
    QVERIFY(entries(left(editor)) == pal);
    press(editor, "redo");
    QVERIFY(entries(left(editor)) != pal);
}

void TstPalEditor::rgbApplyCommitsOnlyRgb()
{
    PalEditor editor(nullptr, nullptr);
    QRGBPal pal = ramp();
    pal[50] = QRGBA(0, 200, 0, 255);
    editor.setImageAndPalette(&pal, QImage());
    select(left(editor), {50});
    auto* hue = widget<QSlider>(editor, "hueHue");
    hue->setValue(120);
    widget<QSlider>(editor, "rgbB")->setValue(30);
    // Hue first, the RGB offsets on top.
    QCOMPARE(entries(left(editor))[50], QRGBA(0, 0, 230, 255));
    // Commits the RGB part to the base alone: (0, 200, 0) plus 30 blue gives (0, 200, 30). The hue
    // change disappears from the grid although its slider stays at 120.
    press(editor, "rgbYes");
    QCOMPARE(entries(left(editor))[50], QRGBA(0, 200, 30, 255));
    QCOMPARE(widget<QSlider>(editor, "rgbB")->value(), 0);
    QCOMPARE(hue->value(), 120);
    // The next hue movement shows the hue change again, on the new base.
    hue->setValue(121);
    // The slider had to go to 121, as setting it to 120 again would emit no change. The new base
    // has a hue of about 129, and 129 + 121 = 250 is a blue with almost no green, hence the loose
    // limits.
    QVERIFY(entries(left(editor))[50].blue > 150);
    QVERIFY(entries(left(editor))[50].green < 20);
    press(editor, "hueNo");
    QCOMPARE(entries(left(editor))[50], QRGBA(0, 200, 30, 255));
    // One undo is enough, because the hue preview was dropped by its own button and the RGB Apply
    // was the one recorded step.
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
}

void TstPalEditor::previewFollowsSelection()
{
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    QPaletteWidget* grid = left(editor);
    grid->show();
    widgetinput::click(*grid, cellPoint(6));
    // A plain click starts a selection and a Control click adds to it, so both 6 and 7 are
    // selected. Real clicks are used here because the preview has to react to the grid's own
    // selection changes.
    widgetinput::click(*grid, cellPoint(7), Qt::LeftButton, Qt::ControlModifier);
    widget<QSlider>(editor, "rgbG")->setValue(-50);
    QCOMPARE(int(entries(grid)[6].green), 249 - 50);
    QCOMPARE(int(entries(grid)[7].green), 248 - 50);
    // Deselecting returns the entry to its base colour; selecting more applies at once.
    widgetinput::click(*grid, cellPoint(7), Qt::RightButton);
    // The entry must be back at green 248 exactly, which works because the preview is derived from
    // a kept base and not by taking the offset off again.
    QCOMPARE(entries(grid)[7], pal[7]);
    widgetinput::click(*grid, cellPoint(8), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(int(entries(grid)[8].green), 247 - 50);
    QCOMPARE(int(entries(grid)[6].green), 249 - 50);
}

void TstPalEditor::switchingSidesDropsPreview()
{
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    select(left(editor), {5});
    widget<QSlider>(editor, "rgbR")->setValue(100);
    QVERIFY(entries(left(editor)) != pal);
    // Changing sides ends the preview as a cancel would: the slider returns to 0 and the left
    // palette to its base, so the offset cannot carry over to the other side.
    widget<QRadioButton>(editor, "imgpalOpt")->setChecked(true);
    QCOMPARE(widget<QSlider>(editor, "rgbR")->value(), 0);
    QVERIFY(entries(left(editor)) == pal);
    // The right side now takes the operations; the left one is left alone.
    select(right(editor), {5});
    widget<QSlider>(editor, "rgbR")->setValue(10);
    QCOMPARE(entries(right(editor))[5], QRGBA(10, 0, 0, 255));
    QVERIFY(entries(left(editor)) == pal);
    press(editor, "commChanges");
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QRGBPal taken;
    // The left palette is handed back although the right side is current and has a preview
    // pending.
    editor.palette(&taken);
    QVERIFY(taken == pal);
}

void TstPalEditor::sidesWithPickerOn()
{
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, indexedImage(16, 16, pal));
    QAction* picker = widget<QToolButton>(editor, "pickCor")->defaultAction();
    picker->setChecked(true);
    auto* leftSide = widget<QRadioButton>(editor, "charOpt");
    auto* rightSide = widget<QRadioButton>(editor, "imgpalOpt");
    // Uses click() and not setChecked(), so the change of side takes the same path as a user's
    // press while the picker is on.
    rightSide->click();
    QVERIFY(!leftSide->isChecked() && rightSide->isChecked());
    QVERIFY(picker->isChecked());
    leftSide->click();
    QVERIFY(leftSide->isChecked() && !rightSide->isChecked());
    // The left side is current again: picking selects in its palette.
    widgetinput::click(*leftView(editor), QPoint(5, 0));
    // In the 16 by 16 image pixel (5, 0) has index 0 * 16 + 5 = 5, so the picked index can be read
    // off the point.
    QVERIFY(left(editor)->isSelected(5));
    QVERIFY(!right(editor)->isSelected(5));
}

void TstPalEditor::maskShowsSelection()
{
    ScriptedPrompt prompt;
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, indexedImage(16, 16, pal));
    QImageWidget* view = leftView(editor);
    QPaletteWidget* grid = left(editor);
    grid->show();
    widgetinput::click(*grid, cellPoint(9));
    // The mask recolours selected entries in the view's colour table. The palette itself must stay
    // as it was, which the last comparison of this test checks.
    auto* mask = widget<QCheckBox>(editor, "mask");
    mask->setChecked(true);
    QCOMPARE(view->shownImage().color(9), qRgb(255, 0, 255));
    QCOMPARE(view->shownImage().color(10), pal[10].toQRgb());
    widgetinput::click(*grid, cellPoint(10), Qt::LeftButton, Qt::ControlModifier);
    // The mask follows the selection while it is on; the box is not toggled again between the
    // click and this check.
    QCOMPARE(view->shownImage().color(10), qRgb(255, 0, 255));
    prompt.colors << QColor(1, 2, 3);
    widget<QToolButton>(editor, "maskCor")->click();
    QCOMPARE(view->shownImage().color(9), qRgb(1, 2, 3));
    mask->setChecked(false);
    QCOMPARE(view->shownImage().color(9), pal[9].toQRgb());
    QVERIFY(entries(grid) == pal);
}

void TstPalEditor::picker()
{
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    // At 16 by 16 the image holds each index once, at pixel (index % 16, index / 16), so a click
    // names exactly one entry: (3, 2) is 2 * 16 + 3 = 35.
    editor.setImageAndPalette(&pal, indexedImage(16, 16, pal));
    QImageWidget* view = leftView(editor);
    QPaletteWidget* grid = left(editor);
    widgetinput::click(*view, QPoint(3, 2)); // index 35, picker off
    QVERIFY(!grid->isSelected(35));
    widget<QToolButton>(editor, "pickCor")->defaultAction()->setChecked(true);
    widgetinput::click(*view, QPoint(3, 2));
    QVERIFY(grid->isSelected(35));
    // Dragging selects what passes under the pointer; the right button deselects.
    widgetinput::send(*view, QEvent::MouseButtonPress, QPoint(0, 3));
    widgetinput::send(*view, QEvent::MouseMove, QPoint(1, 3));
    widgetinput::send(*view, QEvent::MouseButtonRelease, QPoint(1, 3));
    // The press at (0, 3) picks 3 * 16 = 48 and the move to (1, 3) picks 49, so both the press and
    // the move have to select.
    QVERIFY(grid->isSelected(48) && grid->isSelected(49));
    widgetinput::click(*view, QPoint(3, 2), Qt::RightButton);
    QVERIFY(!grid->isSelected(35));
    // A press on the other side's view acts on the current palette.
    rightView(editor)->setImage(indexedImage(16, 16, pal));
    widgetinput::click(*rightView(editor), QPoint(4, 0));
    QVERIFY(grid->isSelected(4));
    QVERIFY(!right(editor)->isSelected(4));
}

void TstPalEditor::transferSelectionAndColors()
{
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    select(left(editor), {2, 4, 6});
    // Five targets for three sources: colours are paired in rising order, 2 to 10, 4 to 11 and 6
    // to 12, and the two targets left over, 13 and 14, keep their colour.
    select(right(editor), {10, 11, 12, 13, 14});
    press(editor, "corLR");
    QRGBPal expected; // the right palette starts all black
    expected[10] = pal[2];
    expected[11] = pal[4];
    expected[12] = pal[6];
    QVERIFY(entries(right(editor)) == expected);
    QVERIFY(entries(left(editor)) == pal);
    press(editor, "selLR");
    for (int i = 0; i < 256; ++i)
        QCOMPARE(right(editor)->isSelected(uchar(i)), i == 2 || i == 4 || i == 6);
    select(right(editor), {200});
    press(editor, "selRL");
    // The copied selection replaces the old one: 200 comes in and 2 goes out. A union of the two
    // would keep both.
    QVERIFY(left(editor)->isSelected(200) && !left(editor)->isSelected(2));
    // From the right into the left: one step of the left history.
    press(editor, "corRL");
    QCOMPARE(entries(left(editor))[200], expected[200]);
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
}

// Each press doubles or halves the zoom from 1, and the repeated last value in each row is the
// limit: a further press stays at 8 or at 0.25.
void TstPalEditor::zoom_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<float>>("levels");
    QTest::newRow("in") << QStringLiteral("zoomIn") << QList<float>{2, 4, 8, 8};
    QTest::newRow("out") << QStringLiteral("zoomOut") << QList<float>{0.5f, 0.25f, 0.25f};
}

void TstPalEditor::zoom()
{
    QFETCH(QString, button);
    QFETCH(QList<float>, levels);
    PalEditor editor(nullptr, nullptr);
    editor.setImageAndPalette(nullptr, QImage(40, 20, QImage::Format_Indexed8));
    for (float level : levels) {
        press(editor, qPrintable(button));
        QCOMPARE(leftView(editor)->zoom(), level);
    }
    // The view's size is the image's size times the zoom: 320 by 160 at 8, and 10 by 5 at 0.25.
    QCOMPARE(leftView(editor)->size(), QSize(int(40 * levels.last()), int(20 * levels.last())));
    QCOMPARE(rightView(editor)->zoom(), 1.0f); // only the current view zooms
}

void TstPalEditor::undoRedo()
{
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    press(editor, "invPal");
    const QRGBPal inverted = entries(left(editor));
    // Undo ends a pending preview before it steps back.
    select(left(editor), {1});
    widget<QSlider>(editor, "hueSat")->setValue(-100);
    press(editor, "undo");
    QCOMPARE(widget<QSlider>(editor, "hueSat")->value(), 0);
    // A single press does both things: it drops the saturation preview and also steps back over
    // the inversion. Redo then shows the inverted palette without the preview.
    QVERIFY(entries(left(editor)) == pal);
    press(editor, "redo");
    QVERIFY(entries(left(editor)) == inverted);

    // The right palette's first change becomes its first state.
    widget<QRadioButton>(editor, "imgpalOpt")->setChecked(true);
    press(editor, "invPal");
    const QRGBPal first = entries(right(editor));
    press(editor, "undo");
    QVERIFY(entries(right(editor)) == first);
}

void TstPalEditor::commitReturnsLeftPalette()
{
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    press(editor, "invPal");
    const QRGBPal changed = entries(left(editor));
    widget<QRadioButton>(editor, "imgpalOpt")->setChecked(true);
    press(editor, "invPal");
    // exec() blocks until the dialog closes, so the press is queued first and runs inside the
    // dialog's own event loop. The same pattern serves escapeRejects().
    QTimer::singleShot(0, &editor, [&] { press(editor, "commChanges"); });
    QCOMPARE(editor.exec(), int(QDialog::Accepted));
    QRGBPal taken;
    editor.palette(&taken);
    // Both sides were changed and the right one is current, yet the left palette with its recorded
    // change is what comes back.
    QVERIFY(taken == changed);
}

// Escape over a change not yet committed asks first; No drops it.
void TstPalEditor::escapeRejects()
{
    ScriptedPrompt prompt;
    // The answer has to be queued before exec(), because the question comes up inside its event
    // loop, when the test can no longer step in.
    prompt.buttons << QMessageBox::No;
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    press(editor, "invPal");
    QTimer::singleShot(0, &editor, [&] { QTest::keyClick(&editor, Qt::Key_Escape); });
    QCOMPARE(editor.exec(), int(QDialog::Rejected));
    // Exactly one prompt, so the dialog does not ask again after the No.
    QCOMPARE(prompt.kinds(), QStringList{"question"});
}

void TstPalEditor::spriteCommitIgnoresMask()
{
    PalEditor editor(nullptr, nullptr);
    QList<QImage> sent;
    // The signal passes its image by reference, so the slot copies it into the list during the
    // emission and the checks can run afterwards.
    connect(&editor, &PalEditor::setSprite, this, [&](QImage& image) { sent << image; });
    const QRGBPal pal = ramp();
    const QImage image = indexedImage(16, 16, pal);
    editor.setImageAndPalette(&pal, image);
    select(left(editor), {3});
    widget<QCheckBox>(editor, "mask")->setChecked(true);
    // Entry 3 of the ramp is (3, 252, 1), so the preview shows (8, 252, 1). The offset is not
    // applied first: the sent sprite has to carry the pending preview.
    widget<QSlider>(editor, "rgbR")->setValue(5);
    press(editor, "commSprChanges");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].format(), QImage::Format_Indexed8);
    QCOMPARE(sent[0].size(), image.size());
    QCOMPARE(sent[0].pixelIndex(3, 0), 3);
    // The palette as shown, preview included, with no mask colour.
    QCOMPARE(sent[0].color(3), qRgb(8, 252, 1));
    QCOMPARE(sent[0].color(4), pal[4].toQRgb());
    // Sending the sprite leaves the mask on in the view, so the mask colour is kept out of the
    // sent image without being switched off on screen.
    QCOMPARE(leftView(editor)->shownImage().color(3), qRgb(255, 0, 255));

    // With no image in the current view an empty image goes out.
    widget<QRadioButton>(editor, "imgpalOpt")->setChecked(true);
    press(editor, "commSprChanges");
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[1].isNull());
}

void TstPalEditor::saveAsGroupIndex()
{
    PalEditor editor(nullptr, nullptr);
    QList<QRGBPal> sent;
    // The palette arrives by pointer and is copied at once, so the test does not depend on how
    // long the object behind it lives.
    connect(&editor, &PalEditor::setPalette, this, [&](QRGBPal* p) { sent << *p; });
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    widget<QRadioButton>(editor, "imgpalOpt")->setChecked(true);
    right(editor)->palette()->setData(pal.bytes());
    // Makes the right palette differ from the left one, which still holds the plain ramp, so the
    // comparison below shows that the current side is the one sent.
    press(editor, "invPal");
    press(editor, "savGrpIdx");
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0] == entries(right(editor)));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstPalEditor)
#include "tst_paleditor.moc"
