// The palettes side panel in the main window on small archives: the panel
// at no palettes and while browsing, group steps, colour edits with the
// grid's history, reversing, picking and filling, the stale record after an
// edit, the list operations, palette files, applying a palette to sprites
// and the advanced editor's result.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/palettes/qpaletteseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/palettes/qrgbpalette.h"
#include "tests/editors/sprites/paleditor/paleditorfixture.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {
// Fetched anew at each call instead of being kept, since each test builds its own main window.
QInterface* controller()
{
    return QInterface::instance();
}

// Finds a control by the name it is registered under. The typed helpers below cast the result, so
// a wrong name or a control of another type gives them a null pointer.
QWidget* control(const char* name)
{
    return controller()->controlWidget(QLatin1String(name), 0);
}

// The fallback text makes a missing label show up as a failed comparison with readable text, not
// as a crash.
QString labelText()
{
    auto* label = qobject_cast<QLabel*>(control("pal_sel_lb"));
    return label ? label->text() : QStringLiteral("<none>");
}

// The callers dereference the result at once, so the name has to be that of an existing spin box.
QSpinBox* spin(const char* name)
{
    return qobject_cast<QSpinBox*>(control(name));
}

QAbstractSlider* bar()
{
    return qobject_cast<QAbstractSlider*>(control("pal_sel"));
}

QPaletteWidget* grid()
{
    return qobject_cast<QPaletteWidget*>(control("pal_view"));
}

QAction2* action(const char* key)
{
    return controller()->actions()->find(QLatin1String(key));
}

// Copies the colours out of the archive. The result is a snapshot that later edits leave alone,
// which is why tests can take it as "before" and compare with it afterwards.
QRGBPal stored(const QSprites& sprites, int i)
{
    QRGBPal p;
    std::memcpy(p.bytes(), sprites.paletteData(uint(i)), QRGBPal::Bytes);
    return p;
}

// Copies what the grid displays. Comparing it with stored() tells whether the panel and the
// archive agree.
QRGBPal shown()
{
    QRGBPal p;
    std::memcpy(p.bytes(), grid()->colors(), QRGBPal::Bytes);
    return p;
}

// Palette i: group i / 4, number i % 4, colours of seed i.
void addPalettes(QSprites& sprites, int count, int firstGroup = 0)
{
    // With firstGroup 0, palette 5 gets group 1, number 1. With firstGroup 1 and a count of 5, the
    // palettes are 1,0 to 1,3 and then 2,0, so group 0 stays empty.
    for (int i = 0; i < count; ++i) {
        const QRGBPal colours = spritetest::palette(i);
        sprites.addPalette(colours.bytes(), false, qint16(firstGroup + i / 4), qint16(i % 4));
    }
}

// One cell of the grid recoloured, as a drop of a colour does.
void edit(int step)
{
    // Each step has its own cell and colour, so the cells tell which edits are in force: step 3
    // writes (3, 6, 7) into cell 13. The change is made on the grid's palette only; that it
    // reaches the archive is the panel's work.
    grid()->palette()->setColor(uchar(10 + step), QRGBA(uchar(step), uchar(2 * step), 7, 255));
}
}  // namespace

// QObject has to stay the first base, as moc requires. The window belongs to the fixture base; the
// tests create it, mostly through show(), and cleanup() takes it down.
class TstPalettesEditor : public QObject, WindowFixture
{
    Q_OBJECT
    QPalettesEditor* panel() { return qobject_cast<QPalettesEditor*>(controller()->extraEditor(SideEditor::Palettes)); }
    // Like panel(), this gives null if the registered editor has another type; the tests use the
    // result without a check.
    QSpritesEditor* spriteEditor() { return qobject_cast<QSpritesEditor*>(controller()->editor(MainEditor::Sprites)); }
    QSprRender* view() { return qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas))->renderer(); }
    // A reference into the project the controller holds now, so it is good only as long as that
    // project lives. Take it after the window is created.
    QSprites& sprites() { return controller()->project()->sprites; }

    // The current project with count palettes (and three sprites on palette 0),
    // shown in the sprite editor with the palettes panel beside it.
    QSprites& show(int count, int current = 0)
    {
        // The window comes first, because the project, the editors and the controls are all
        // reached through the controller afterwards.
        window = std::make_unique<MainWindow>();
        QMugenModel::setSetting("show_organizer", false);
        QSprites& s = sprites();
        // Recording is off while the content is set up, so these additions leave no steps on the
        // undo stack. It must be on again before the test acts, or the tests that count steps
        // would see none.
        s.setRecordUndo(false);
        addPalettes(s, count);
        // These become sprites 0, 1 and 2: two in group 10 and one in group 11. The apply tests
        // rely on this order and on the shared group.
        spritetest::addSprite(s, 10, 5, spritetest::patternImage(8, 8, 1));
        spritetest::addSprite(s, 10, 6, spritetest::patternImage(8, 8, 2));
        spritetest::addSprite(s, 11, 0, spritetest::patternImage(8, 8, 3));
        s.setRecordUndo(true);
        // Cleared after the set-up, so that a modified flag seen later comes from the test's own
        // action.
        s.setModified(false);
        controller()->setCurrentEditor(MainEditor::Sprites);
        // Loads the palette into the panel and so starts its history. Tests that change palette
        // records directly afterwards call definePos again to have the panel read them.
        panel()->definePos(current);
        return s;
    }

private slots:
    // Qt Test runs init and cleanup around each test function and also around each data row, so
    // rows share no window.
    void init()
    {
        folder = std::make_unique<TempAppFolder>();
    }
    // Runs also when a failed check has left the test function early, so the window goes away in
    // that case too.
    void cleanup() { reset(); }

    void registeredBesideTheSpriteEditor();
    void noPalettes();
    void browsingShowsThePalette_data();
    void browsingShowsThePalette();
    void groupSteps_data();
    void groupSteps();
    void groupAndNumberAreUnsigned();
    void historyOfTwelveStates();
    void editAfterUndoDropsRedo();
    void selectionStartsAFreshHistory();
    void reverseSwapsTheOuterCells();
    void fillTakesAlpha();
    void pickedCellsCollect();
    void switchCountKeepsTheColours();
    void groupChangeAfterEditKeepsItUnlinked();
    void addEmpty_data();
    void addEmpty();
    void addNumberedFiles();
    void addSkipsUnreadableFiles();
    void addPlainFilesSkipsDuplicates();
    void openUnreadableKeepsThePalette();
    void openReplacesTheColours();
    void deleteAsksAndFollowsTheEnd();
    void clearAndClearUnused();
    void saveAllWritesOneFilePerPalette();
    void saveAllAsksBeforeOverwriting();
    void saveReportsFailedWrites();
    void applyToTheCurrentSpriteIsOneStep();
    void applyToAGroupInterval();
    void applyToGroups();
    void advancedResultOnALinkedPalette();
    void advancedHandsOverAPalette();
    void deactivationSwitchesThePickerOff();
};

void TstPalettesEditor::registeredBesideTheSpriteEditor()
{
    show(4);
    QVERIFY(panel());
    QCOMPARE(panel()->name(), "palettes");
    QCOMPARE(controller()->currentExtraEditorId(), int(SideEditor::Palettes));
    // isVisibleTo asks whether the panel would show if the window did, so the window itself need
    // not be on screen.
    QVERIFY(controller()->rightPanel()->isVisibleTo(window.get()));
    // The sprite editor's palette question is answered by the palette dialog.
    QVERIFY(bool(QInterface::services().paletteChoice));
}

void TstPalettesEditor::noPalettes()
{
    // Only the palettes are missing here; the three sprites are still added.
    show(0);
    QCOMPARE(labelText(), QStringLiteral("0 / 0"));
    QCOMPARE(spin("pal_grp")->value(), 0);
    QCOMPARE(spin("pal_num")->value(), 0);
    QVERIFY(!spin("pal_grp")->isEnabled());
    QVERIFY(!spin("pal_num")->isEnabled());
    // All of these need a current palette, or other groups to step to.
    for (const char* key : {"pal_delete", "pal_delete_duplicates", "pal_open", "pal_save", "pal_switch_count",
                            "pal_remap", "pal_undo", "pal_redo", "pal_switch_color", "pal_pick_color",
                            "pal_set_color", "pal_apply_sprite", "pal_apply_group", "pal_prev_grp", "pal_next_grp"})
        QVERIFY2(!action(key)->isEnabled(), key);
    // These work on the list as a whole or bring in new colours, so they stay available with an
    // empty list.
    for (const char* key : {"pal_clear", "pal_clear_unused", "pal_add", "pal_advanced"})
        QVERIFY2(action(key)->isEnabled(), key);
    // The grid is black, and an edit of it goes nowhere.
    for (int i = 0; i < 256; ++i)
        QCOMPARE(grid()->colors()[i].rgb(), QRGB(0, 0, 0));
    // There is no palette to write to, so the archive must stay unmodified although the grid's own
    // cell changes.
    edit(1);
    QVERIFY(!sprites().isModified());
}

void TstPalettesEditor::browsingShowsThePalette_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("first") << 0 << "1 / 12";
    QTest::newRow("third") << 2 << "3 / 12";
    QTest::newRow("last") << 11 << "12 / 12";
}

void TstPalettesEditor::browsingShowsThePalette()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    // Starts at palette 5, which is none of the rows' indexes. A slider reports only changed
    // values, so starting at a row's own index would make setValue do nothing.
    QSprites& s = show(12, 5);
    bar()->setValue(index);
    QCOMPARE(int(s.currentPalette()), index);
    QCOMPARE(labelText(), label);
    // Palettes are numbered four to a group: index 11 gives group 2, number 3.
    QCOMPARE(spin("pal_grp")->value(), index / 4);
    QCOMPARE(spin("pal_num")->value(), index % 4);
    QVERIFY(spin("pal_grp")->isEnabled());
    QVERIFY(shown() == stored(s, index));
    QVERIFY(action("pal_delete")->isEnabled());
    // The canvas draws with it.
    QCOMPARE(view()->colorTable.value(9), QRGBPalette::colorTable(stored(s, index)).value(9));
    // Filling the spin boxes and the grid must not be taken for user input and written back.
    QVERIFY(!s.isModified());
}

void TstPalettesEditor::groupSteps_data()
{
    // The twelve palettes form three groups starting at 0, 4 and 8. A step goes to the first
    // palette of the neighbouring group, not to the same number within it.
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("to");
    QTest::newRow("next from the first group") << 1 << true << 4;
    QTest::newRow("next from the last group wraps to 0") << 10 << true << 0;
    // Palette 9 is in group 2, so the previous group is 1, and its first palette is 4.
    QTest::newRow("previous from the third group") << 9 << false << 4;
    QTest::newRow("previous in the first group gives 0") << 2 << false << 0;
}

void TstPalettesEditor::groupSteps()
{
    QFETCH(int, from);
    QFETCH(bool, next);
    QFETCH(int, to);
    QSprites& s = show(12, from);
    // The action works from the current palette, which show() has set to the row's start.
    action(next ? "pal_next_grp" : "pal_prev_grp")->trigger();
    QCOMPARE(int(s.currentPalette()), to);
    QCOMPARE(labelText(), QStringLiteral("%1 / 12").arg(to + 1));
}

void TstPalettesEditor::groupAndNumberAreUnsigned()
{
    QSprites& s = show(3, 0);
    PaletteInfo info = s.paletteInfo(1);
    // The record's fields are signed 16 bit: 40000 is held as -25536 and 65535 as -1. The spin
    // boxes have to show the unsigned reading of the same bits.
    info.group = qint16(quint16(40000));
    info.number = qint16(quint16(65535));
    s.setPaletteInfo(1, info);
    // Changing the record above counts as set-up, so the flag is cleared before the panel shows
    // it.
    s.setModified(false);
    panel()->definePos(1);
    QCOMPARE(spin("pal_grp")->value(), 40000);
    QCOMPARE(spin("pal_num")->value(), 65535);
    // Showing it writes nothing back.
    QVERIFY(!s.isModified());
    spin("pal_grp")->setValue(50000);
    // Compared as unsigned, since 50000 is held as -15536. Changing the group must leave the
    // number's bits as they were.
    QCOMPARE(quint16(s.paletteInfo(1).group), quint16(50000));
    QCOMPARE(quint16(s.paletteInfo(1).number), quint16(65535));
    QVERIFY(s.isModified());
}

void TstPalettesEditor::historyOfTwelveStates()
{
    QSprites& s = show(4, 2);
    const QRGBPal original = stored(s, 2);
    // Eleven edits and the original make twelve states, which is the most the history holds.
    for (int step = 1; step <= 11; ++step)
        edit(step);
    // Each edit is in the archive at once.
    QCOMPARE(stored(s, 2)[10 + 11], QRGBA(11, 22, 7, 255));
    QVERIFY(s.isModified());
    // Eleven steps back cross all twelve states and end at the original.
    for (int step = 0; step < 11; ++step)
        action("pal_undo")->trigger();
    QVERIFY(stored(s, 2) == original);
    QVERIFY(shown() == original);
    // No state before the selection's.
    action("pal_undo")->trigger();
    QVERIFY(stored(s, 2) == original);

    // A 12th edit drops the oldest state: 11 undos reach the first edit only.
    for (int step = 1; step <= 12; ++step)
        edit(step);
    // Fifteen undos are more than the history can give; the surplus ones must do nothing.
    for (int step = 0; step < 15; ++step)
        action("pal_undo")->trigger();
    // The original with edit(1) on top, which is cell 11 as (1, 2, 7). Twelve edits and the
    // original would be thirteen states, so the original is the one that has fallen out.
    QRGBPal afterFirst = original;
    afterFirst[11] = QRGBA(1, 2, 7, 255);
    QVERIFY(stored(s, 2) == afterFirst);
}

void TstPalettesEditor::editAfterUndoDropsRedo()
{
    QSprites& s = show(4, 1);
    edit(1);
    edit(2);
    // Leaves edit(1) in force and edit(2) waiting to be redone. The next edit has to discard it.
    action("pal_undo")->trigger();
    edit(3);
    // Taken before the redo, so the comparison shows that redo has nothing left to bring back.
    const QRGBPal now = stored(s, 1);
    action("pal_redo")->trigger();
    QVERIFY(stored(s, 1) == now);
    QCOMPARE(now[12], stored(s, 1)[12]);
    QCOMPARE(now[13], QRGBA(3, 6, 7, 255));
}

void TstPalettesEditor::selectionStartsAFreshHistory()
{
    QSprites& s = show(4, 1);
    edit(1);
    const QRGBPal edited = stored(s, 1);
    // Goes to another palette and back. The edit stays in the archive, but the state before it is
    // no longer in the history, so the undo below changes nothing.
    bar()->setValue(2);
    bar()->setValue(1);
    action("pal_undo")->trigger();
    QVERIFY(stored(s, 1) == edited);
    // definePos on the current palette reloads it too.
    edit(2);
    // Palette 1 is already current, yet the history must restart here as well: the undo that
    // follows must leave edit(2), (2, 4, 7) in cell 12, in place.
    panel()->definePos(1);
    action("pal_undo")->trigger();
    QCOMPARE(stored(s, 1)[12], QRGBA(2, 4, 7, 255));
}

void TstPalettesEditor::reverseSwapsTheOuterCells()
{
    QSprites& s = show(2, 1);
    const QRGBPal before = stored(s, 1);
    // Three cells, so the reversal has a middle: 20 and 40 trade colours while 30 maps to itself.
    paleditortest::select(grid(), {20, 30, 40});
    action("pal_switch_color")->trigger();
    const QRGBPal after = stored(s, 1);
    QCOMPARE(after[20], before[40]);
    QCOMPARE(after[40], before[20]);
    QCOMPARE(after[30], before[30]);
    // Checks the remaining cells, so a reversal that touched the range between the selected cells
    // would be caught.
    for (int i = 0; i < 256; ++i) {
        if (i != 20 && i != 40)
            QCOMPARE(after[i], before[i]);
    }
    // One undo brings both cells back, so the swap is a single state in the history.
    action("pal_undo")->trigger();
    QVERIFY(stored(s, 1) == before);
}

void TstPalettesEditor::fillTakesAlpha()
{
    QSprites& s = show(2, 0);
    ScriptedPrompt prompt;
    // Alpha 0 is queued on purpose: the fill must store the chosen alpha and not force the colour
    // opaque.
    prompt.colors << QColor(1, 2, 3, 0);
    paleditortest::select(grid(), {3, 4});
    action("pal_set_color")->trigger();
    QCOMPARE(prompt.calls.last().kind, QStringLiteral("color"));
    // The recorded text ends this way when the dialog was opened with the alpha channel offered.
    QVERIFY(prompt.calls.last().text.endsWith(QStringLiteral(" alpha")));
    QCOMPARE(stored(s, 0)[3], QRGBA(1, 2, 3, 0));
    QCOMPARE(stored(s, 0)[4], QRGBA(1, 2, 3, 0));
    QCOMPARE(stored(s, 0)[5], spritetest::palette(0)[5]);
    // A cancelled dialog changes nothing.
    const QRGBPal now = stored(s, 0);
    // The prompt has no second colour queued, so this call goes through as a cancelled dialog.
    action("pal_set_color")->trigger();
    QVERIFY(stored(s, 0) == now);
}

void TstPalettesEditor::pickedCellsCollect()
{
    show(2, 0);
    grid()->clearSelection();
    // Selected before picking starts, to show that picked cells are added to the selection instead
    // of replacing it.
    grid()->setSelected(1, true);
    action("pal_pick_color")->setChecked(true);
    QVERIFY(view()->colorPicker);
    // The renderer's signal is emitted directly in place of clicks on the canvas. Each index must
    // stay selected when the next one arrives.
    for (uchar index : {uchar(7), uchar(9), uchar(200)})
        emit view()->colorCaptured(index);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(grid()->isSelected(uchar(i)), i == 1 || i == 7 || i == 9 || i == 200);
}

void TstPalettesEditor::switchCountKeepsTheColours()
{
    QSprites& s = show(2, 0);
    QCOMPARE(s.paletteInfo(0).colors, quint16(256));
    const QRGBPal before = stored(s, 0);
    // The signal carries the new count as an unsigned short and is checked together with the
    // record, so listeners and archive cannot drift apart.
    QSignalSpy counts(panel(), &QPalettesEditor::setColorCount);
    action("pal_switch_count")->trigger();
    QCOMPARE(s.paletteInfo(0).colors, quint16(32));
    QCOMPARE(counts.last().at(0).value<ushort>(), ushort(32));
    action("pal_switch_count")->trigger();
    QCOMPARE(s.paletteInfo(0).colors, quint16(256));
    QCOMPARE(counts.last().at(0).value<ushort>(), ushort(256));
    // Compares all 256 entries: going down to 32 and back must not cut off or clear the colours
    // from 32 on.
    QVERIFY(stored(s, 0) == before);
}

void TstPalettesEditor::groupChangeAfterEditKeepsItUnlinked()
{
    QSprites& s = show(3, 0);
    // Palette 2 shows palette 0's colours and claims 32 of them.
    PaletteInfo linked = s.paletteInfo(2);
    linked.own = 0;
    linked.link = 0;
    linked.colors = 32;
    s.setPaletteInfo(2, linked);
    // Snapshot of palette 0, to prove at the end that the edit did not write through the link.
    const QRGBPal owner = stored(s, 0);
    // Palette 2 was relinked behind the panel's back, so the panel has to load it again.
    panel()->definePos(2);
    QVERIFY(shown() == owner);
    // Writes cell 110, beyond the 32 colours claimed. The edit therefore has to give the palette
    // its own data and raise its count to 256.
    edit(100);
    // The new group must go into the record as it is after the edit. Writing back a record read at
    // selection time would restore own 0 and 32 colours and so undo the unlinking.
    spin("pal_grp")->setValue(7);
    const PaletteInfo now = s.paletteInfo(2);
    QCOMPARE(now.group, qint16(7));
    QCOMPARE(now.own, quint8(1));
    QCOMPARE(now.colors, quint16(256));
    QCOMPARE(stored(s, 2)[110], QRGBA(100, 200, 7, 255));
    // The palette it was linked to keeps its colours.
    QVERIFY(stored(s, 0) == owner);
    // The same for the number box, which must also keep the group 7 just set.
    spin("pal_num")->setValue(9);
    QCOMPARE(s.paletteInfo(2).own, quint8(1));
    QCOMPARE(s.paletteInfo(2).group, qint16(7));
}

void TstPalettesEditor::addEmpty_data()
{
    QTest::addColumn<int>("firstGroup");
    QTest::addColumn<int>("number");
    // The new palette goes to group 0 with the number after the highest there: 4 when 0 to 3 are
    // taken, and 0 when the five palettes start at group 1.
    QTest::newRow("group 0 holds 0 to 3") << 0 << 4;
    QTest::newRow("group 0 empty") << 1 << 0;
}

void TstPalettesEditor::addEmpty()
{
    QFETCH(int, firstGroup);
    QFETCH(int, number);
    window = std::make_unique<MainWindow>();
    QMugenModel::setSetting("show_organizer", false);
    QSprites& s = sprites();
    // The set-up is done here and not by show(), because the groups have to start at firstGroup.
    addPalettes(s, 5, firstGroup);
    controller()->setCurrentEditor(MainEditor::Sprites);
    panel()->definePos(2);
    ScriptedPrompt prompt;
    // No to the question asks for an empty palette; the tests that load files answer Yes.
    prompt.buttons << QMessageBox::No;
    action("pal_add")->trigger();
    QCOMPARE(prompt.calls.first().title, QStringLiteral("Add palette"));
    QCOMPARE(s.paletteCount(), 6);
    // Inserted right after the current palette 2, at index 3, and made current.
    QCOMPARE(int(s.currentPalette()), 3);
    QCOMPARE(s.paletteInfo(3).group, qint16(0));
    QCOMPARE(s.paletteInfo(3).number, qint16(number));
    QCOMPARE(labelText(), QStringLiteral("4 / 6"));
    QRGBPal clear;
    // All bytes are zero, alpha included, so the new palette has to be fully transparent black.
    std::memset(clear.bytes(), 0, QRGBPal::Bytes);
    QVERIFY(stored(s, 3) == clear);
}

void TstPalettesEditor::addNumberedFiles()
{
    QSprites& s = show(5, 2);
    QTemporaryDir dir;
    QStringList files;
    for (int k = 0; k < 3; ++k) {
        QRGBPal colours = spritetest::palette(20 + k);
        files << dir.filePath(QStringLiteral("p%1.act").arg(k));
        QVERIFY(QRGBPalette(&colours).save(files.last()));
    }
    ScriptedPrompt prompt;
    prompt.buttons << QMessageBox::Yes;
    prompt.fileLists << files;
    // The function runs in place of the numbering dialog: it sets the dialog's fields by object
    // name and returns the result the dialog would have ended with.
    prompt.dialogs << [](QDialog* d) {
        d->findChild<QSpinBox*>(QStringLiteral("Grp"))->setValue(5);
        d->findChild<QSpinBox*>(QStringLiteral("Num"))->setValue(0);
        d->findChild<QRadioButton*>(QStringLiteral("TenInc"))->setChecked(true);
        return int(QDialog::Accepted);
    };
    action("pal_add")->trigger();
    QCOMPARE(s.paletteCount(), 8);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(s.paletteInfo(uint(3 + k)).group, qint16(5));
        // Numbers go up by ten from the start value: 0, 10 and 20.
        QCOMPARE(s.paletteInfo(uint(3 + k)).number, qint16(10 * k));
    }
    // The files land at 3, 4 and 5, after the current palette 2, and the last one added becomes
    // current.
    QCOMPARE(int(s.currentPalette()), 5);
    QCOMPARE(labelText(), QStringLiteral("6 / 8"));
    // An ACT file holds no alpha: the colours come back opaque.
    QRGBPal third = spritetest::palette(22);
    third[0].alpha = 255;
    QCOMPARE(stored(s, 5)[9], third[9]);
}

void TstPalettesEditor::addSkipsUnreadableFiles()
{
    QSprites& s = show(2, 0);
    QTemporaryDir dir;
    QRGBPal colours = spritetest::palette(30);
    const QString good = dir.filePath(QStringLiteral("good.act"));
    QVERIFY(QRGBPalette(&colours).save(good));
    const QString missing = dir.filePath(QStringLiteral("missing.act"));
    const QString empty = dir.filePath(QStringLiteral("empty.act"));
    {
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ScriptedPrompt prompt;
    prompt.buttons << QMessageBox::Yes;
    // The unreadable files stand before and after the good one, so a failure must neither stop the
    // run nor use up a number.
    prompt.fileLists << QStringList{missing, good, empty};
    prompt.dialogs << [](QDialog* d) {
        d->findChild<QSpinBox*>(QStringLiteral("Grp"))->setValue(3);
        d->findChild<QSpinBox*>(QStringLiteral("Num"))->setValue(40000);
        return int(QDialog::Accepted);
    };
    action("pal_add")->trigger();
    QCOMPARE(s.paletteCount(), 3);
    QCOMPARE(s.paletteInfo(1).group, qint16(3));
    // The first readable file takes the first number, however high.
    QCOMPARE(quint16(s.paletteInfo(1).number), quint16(40000));
    QCOMPARE(int(s.currentPalette()), 1);
    // Both failures are gathered into one warning, which names the two bad files and leaves out
    // the good one.
    QCOMPARE(prompt.kinds().count(QStringLiteral("warning")), 1);
    const PromptCall warning = prompt.calls.last();
    QCOMPARE(warning.kind, QStringLiteral("warning"));
    QVERIFY(warning.text.contains(QDir::toNativeSeparators(missing)));
    QVERIFY(warning.text.contains(QDir::toNativeSeparators(empty)));
    QVERIFY(!warning.text.contains(QDir::toNativeSeparators(good)));
}

void TstPalettesEditor::addPlainFilesSkipsDuplicates()
{
    QSprites& s = show(3, 0);
    // With the setting off, files are added without the numbering dialog and the panel chooses the
    // numbers itself.
    QMugenModel::setSetting("show_addpalette_dialog", false);
    QTemporaryDir dir;
    // Palette 1 takes the colours an ACT file reads back as, so that file duplicates it.
    QRGBPal colours = stored(s, 1);
    const QString duplicate = dir.filePath(QStringLiteral("same.act"));
    QVERIFY(QRGBPalette(&colours).save(duplicate));
    // Reading the file back gives the colours as the format returns them, without their original
    // alpha. Storing those in palette 1 makes the later comparison a match in all bytes.
    QRGBPal same;
    QVERIFY(s.loadPalette(duplicate, same.bytes()));
    s.setPaletteData(1, same.bytes());
    QRGBPal fresh = spritetest::palette(40);
    const QString other = dir.filePath(QStringLiteral("other.act"));
    QVERIFY(QRGBPalette(&fresh).save(other));
    ScriptedPrompt prompt;
    prompt.buttons << QMessageBox::Yes;
    prompt.fileLists << QStringList{duplicate, other};
    action("pal_add")->trigger();
    QCOMPARE(prompt.kinds().count(QStringLiteral("exec")), 0);
    QCOMPARE(s.paletteCount(), 4);
    // The new one goes right after the current palette, numbered after group 0's highest.
    QCOMPARE(s.paletteInfo(1).group, qint16(0));
    // The three palettes of group 0 hold 0 to 2, so 3 is the next number. The skipped duplicate
    // must not use it up.
    QCOMPARE(s.paletteInfo(1).number, qint16(3));
    QCOMPARE(stored(s, 1)[9].green, fresh[9].green);
    QCOMPARE(int(s.currentPalette()), 1);
    QMugenModel::setSetting("show_addpalette_dialog", true);
}

void TstPalettesEditor::openUnreadableKeepsThePalette()
{
    QSprites& s = show(2, 1);
    const QRGBPal before = stored(s, 1);
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    // No such file is created, so reading it fails. The colours and the modified flag must both
    // stay as they were.
    const QString missing = dir.filePath(QStringLiteral("gone.act"));
    prompt.fileNames << missing;
    action("pal_open")->trigger();
    QVERIFY(stored(s, 1) == before);
    QVERIFY(!s.isModified());
    QCOMPARE(prompt.calls.last().kind, QStringLiteral("warning"));
    QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(missing)));
}

void TstPalettesEditor::openReplacesTheColours()
{
    QSprites& s = show(2, 1);
    QTemporaryDir dir;
    // 32 colours: entries 32 to 255 equal entry 255.
    QRGBPal small;
    for (int i = 0; i < 32; ++i)
        small[i] = QRGBA(uchar(i * 8), 9, 9, 255);
    const QString file = dir.filePath(QStringLiteral("small.act"));
    QVERIFY(QRGBPalette(&small).save(file));
    ScriptedPrompt prompt;
    prompt.fileNames << file;
    action("pal_open")->trigger();
    QCOMPARE(prompt.calls.first().title, QStringLiteral("Open palette"));
    QCOMPARE(stored(s, 1)[5], small[5]);
    // The count is replaced together with the colours: the palette had 256 before.
    QCOMPARE(s.paletteInfo(1).colors, quint16(32));
    QVERIFY(shown() == stored(s, 1));
}

void TstPalettesEditor::deleteAsksAndFollowsTheEnd()
{
    QSprites& s = show(3, 2);
    ScriptedPrompt prompt;
    // Answering No must leave the list as it is.
    prompt.buttons << QMessageBox::No;
    action("pal_delete")->trigger();
    QCOMPARE(s.paletteCount(), 3);
    prompt.buttons << QMessageBox::Yes;
    action("pal_delete")->trigger();
    QCOMPARE(s.paletteCount(), 2);
    // Palette 2 was the last one, so after its removal the current position moves back to the new
    // last index, 1.
    QCOMPARE(int(s.currentPalette()), 1);
    QCOMPARE(labelText(), QStringLiteral("2 / 2"));
    QVERIFY(shown() == stored(s, 1));
    // With confirmation off, the two deletions below need no queued answer. They empty the list
    // and bring the panel into its state for no palettes.
    QMugenModel::setSetting("confirm_delete", false);
    action("pal_delete")->trigger();
    action("pal_delete")->trigger();
    QCOMPARE(s.paletteCount(), 0);
    QCOMPARE(labelText(), QStringLiteral("0 / 0"));
    QVERIFY(!action("pal_delete")->isEnabled());
    QMugenModel::setSetting("confirm_delete", true);
}

void TstPalettesEditor::clearAndClearUnused()
{
    QSprites& s = show(6, 0);
    // Sprites use palettes 0 and 4; palette 5 becomes group 1, which stays.
    SpriteInfo info = s.info(1);
    info.palette = 4;
    s.changeInfo(1, info);
    PaletteInfo character = s.paletteInfo(5);
    character.group = 1;
    s.setPaletteInfo(5, character);
    // The current palette lies behind the ones about to be removed, so its index shifts and the
    // panel has to reload.
    panel()->definePos(4);
    action("pal_clear_unused")->trigger();
    // Palettes 0 and 4 are in use and 5 is kept for its group, which leaves three of the six.
    QCOMPARE(s.paletteCount(), 3);
    // The palette shown is the one at the current place now, not a stale copy.
    QCOMPARE(labelText(), QStringLiteral("%1 / 3").arg(int(s.currentPalette()) + 1));
    QVERIFY(shown() == stored(s, int(s.currentPalette())));

    ScriptedPrompt prompt;
    panel()->definePos(0);
    action("pal_clear")->trigger();
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(s.paletteCount(), 0);
    QCOMPARE(labelText(), QStringLiteral("0 / 0"));
    QVERIFY(!spin("pal_grp")->isEnabled());
}

void TstPalettesEditor::saveAllWritesOneFilePerPalette()
{
    QSprites& s = show(6, 0);
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    // Chooses the option that saves the whole list, not just the current palette.
    prompt.dialogs << [](QDialog* d) {
        d->findChild<QRadioButton*>(QStringLiteral("all"))->setChecked(true);
        return int(QDialog::Accepted);
    };
    // The chosen name serves as a base only. Group and number are put before the suffix, so
    // palette 5 becomes sheet_1-1.act, and no plain sheet.act is written.
    prompt.fileNames << dir.filePath(QStringLiteral("sheet.act"));
    action("pal_save")->trigger();
    QStringList expected;
    for (int i = 0; i < s.paletteCount(); ++i) {
        const PaletteInfo info = s.paletteInfo(uint(i));
        expected << QStringLiteral("sheet_%1-%2.act").arg(info.group).arg(info.number);
    }
    // The directory listing comes back sorted by name, so the expected list has to be sorted too.
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
    for (const QString& name : expected)
        QCOMPARE(QFileInfo(dir.filePath(name)).size(), 768);
    // A file reads back as its palette (entry 0 opaque, as ACT holds no alpha).
    QRGBPal back;
    QVERIFY(s.loadPalette(dir.filePath(QStringLiteral("sheet_1-1.act")), back.bytes()));
    QCOMPARE(back[77], stored(s, 5)[77]);
    // The folder was empty and writable, so neither a write error nor an overwrite question may
    // appear.
    QVERIFY(!prompt.kinds().contains(QStringLiteral("critical")));
    QVERIFY(!prompt.kinds().contains(QStringLiteral("question")));
}

void TstPalettesEditor::saveAllAsksBeforeOverwriting()
{
    QSprites& s = show(4, 0);
    QTemporaryDir dir;
    // This is the name palette 2 will get, so exactly one of the four files collides.
    const QString kept = dir.filePath(QStringLiteral("sheet_0-2.act"));
    {
        QFile f(kept);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    ScriptedPrompt prompt;
    const auto all = [](QDialog* d) {
        d->findChild<QRadioButton*>(QStringLiteral("all"))->setChecked(true);
        return int(QDialog::Accepted);
    };
    // The save runs twice, so the dialog function, the file name and the answer are each queued
    // twice.
    prompt.dialogs << all << all;
    prompt.fileNames << dir.filePath(QStringLiteral("sheet.act")) << dir.filePath(QStringLiteral("sheet.act"));
    prompt.buttons << QMessageBox::No << QMessageBox::Yes;
    action("pal_save")->trigger();
    QCOMPARE(prompt.kinds().count(QStringLiteral("question")), 1);
    // No calls off the whole save: the three files that would not have collided are not written
    // either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    QCOMPARE(QFileInfo(kept).size(), 4);
    action("pal_save")->trigger();
    QCOMPARE(prompt.kinds().count(QStringLiteral("question")), 2);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), s.paletteCount());
    // The four bytes have been replaced by a full palette of 256 times 3 bytes.
    QCOMPARE(QFileInfo(kept).size(), 768);
}

void TstPalettesEditor::saveReportsFailedWrites()
{
    show(2, 0);
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    prompt.dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    // The parent folders do not exist, so opening the file for writing fails whatever rights the
    // user has.
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/one.act"));
    prompt.fileNames << unwritable;
    action("pal_save")->trigger();
    QCOMPARE(prompt.calls.last().kind, QStringLiteral("critical"));
    QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(unwritable)));
}

void TstPalettesEditor::applyToTheCurrentSpriteIsOneStep()
{
    QSprites& s = show(4, 0);
    spriteEditor()->definePos(1);
    panel()->definePos(3);
    // Steps are counted relative to this value, so the test does not depend on what the set-up
    // left on the stack.
    const int steps = s.undoStack()->count();
    ScriptedPrompt prompt;
    // The check macros return without a value and cannot be used in a function returning int. A
    // wrong preset is therefore reported by rejecting the dialog, which makes the palette check
    // below fail.
    prompt.dialogs << [](QDialog* d) {
        // Preset with the current sprite's group.
        if (d->findChild<QSpinBox*>(QStringLiteral("grpNum"))->value() != 10)
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    };
    action("pal_apply_sprite")->trigger();
    QCOMPARE(s.info(1).palette, quint16(3));
    // Sprite 0 is in group 10 as well; it must keep its palette, since only the current sprite was
    // asked for.
    QCOMPARE(s.info(0).palette, quint16(0));
    QCOMPARE(s.undoStack()->count(), steps + 1);
    s.undoStack()->undo();
    QCOMPARE(s.info(1).palette, quint16(0));
}

void TstPalettesEditor::applyToAGroupInterval()
{
    QSprites& s = show(4, 0);
    // These two get indexes 3 and 4, behind the sprite of group 11, so the group's sprites are not
    // next to each other in the list.
    spritetest::addSprite(s, 10, 7, spritetest::patternImage(8, 8, 4));
    spritetest::addSprite(s, 10, 8, spritetest::patternImage(8, 8, 5));
    panel()->definePos(2);
    // Read after the two sprites are added, because recording is on by now and their steps must
    // not count.
    const int steps = s.undoStack()->count();
    ScriptedPrompt prompt;
    prompt.dialogs << [](QDialog* d) {
        d->findChild<QRadioButton*>(QStringLiteral("grp"))->setChecked(true);
        d->findChild<QSpinBox*>(QStringLiteral("grpNum"))->setValue(10);
        d->findChild<QAbstractButton*>(QStringLiteral("interval"))->setChecked(true);
        // The interval is in image numbers, not list indexes, and includes both ends: 6 and 7 are
        // hit, 5 and 8 are not.
        d->findChild<QSpinBox*>(QStringLiteral("start"))->setValue(6);
        d->findChild<QSpinBox*>(QStringLiteral("end"))->setValue(7);
        return int(QDialog::Accepted);
    };
    action("pal_apply_sprite")->trigger();
    QList<quint16> palettes;
    for (int i = 0; i < s.count(); ++i)
        palettes << s.info(uint(i)).palette;
    // 10,5  10,6  11,0  10,7  10,8
    QCOMPARE(palettes, (QList<quint16>{0, 2, 0, 2, 0}));
    // Two sprites change, and each change is a step of its own.
    QCOMPARE(s.undoStack()->count(), steps + 2);
}

void TstPalettesEditor::applyToGroups()
{
    QSprites& s = show(4, 0);
    panel()->definePos(1);
    ScriptedPrompt prompt;
    prompt.dialogs << [](QDialog* d) {
        // Rows are matched by their text, so the test does not rely on the order in which the
        // groups are listed.
        auto* list = d->findChild<QAbstractItemView*>(QStringLiteral("list"));
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() == QStringLiteral("11"))
                list->selectionModel()->select(index, QItemSelectionModel::Select);
        }
        return int(QDialog::Accepted);
    };
    action("pal_apply_group")->trigger();
    QCOMPARE(s.info(0).palette, quint16(0));
    QCOMPARE(s.info(1).palette, quint16(0));
    // Sprite 2 is the only one in group 11; the two in group 10 keep palette 0.
    QCOMPARE(s.info(2).palette, quint16(1));
}

void TstPalettesEditor::advancedResultOnALinkedPalette()
{
    QSprites& s = show(3, 0);
    PaletteInfo linked = s.paletteInfo(2);
    linked.own = 0;
    // Palette 2 now shows the colours of palette 1 and has none of its own.
    linked.link = 1;
    s.setPaletteInfo(2, linked);
    const QRGBPal owner = stored(s, 1);
    panel()->definePos(2);
    ScriptedPrompt prompt;
    // Stands in for the user: it edits one cell of the editor's left grid and accepts. If the
    // linked colours did not arrive it rejects, and the colour check below fails.
    prompt.dialogs << [&](QDialog* d) {
        auto* editor = static_cast<PalEditor*>(d);
        QPaletteWidget* left = paleditortest::left(*editor);
        // The owner's colours came in.
        if (paleditortest::entries(left) != owner)
            return int(QDialog::Rejected);
        left->palette()->setColor(40, QRGBA(1, 2, 3, 255));
        return int(QDialog::Accepted);
    };
    action("pal_advanced")->trigger();
    QCOMPARE(prompt.calls.first().title, QStringLiteral("PalEditor"));
    QCOMPARE(stored(s, 2)[40], QRGBA(1, 2, 3, 255));
    // Storing the result gives the palette its own colours, so the change does not reach palette
    // 1.
    QCOMPARE(s.paletteInfo(2).own, quint8(1));
    QVERIFY(stored(s, 1) == owner);
    QVERIFY(shown() == stored(s, 2));
}

void TstPalettesEditor::advancedHandsOverAPalette()
{
    QSprites& s = show(3, 1);
    const QRGBPal current = stored(s, 1);
    ScriptedPrompt prompt;
    QRGBPal handed = spritetest::palette(50);
    // The signal is emitted while the editor is still running, so the panel opens its numbering
    // dialog inside this call. That is why the second queued function answers it.
    prompt.dialogs << [&](QDialog* d) {
        // The editor asks to store a palette; the panel asks where.
        emit static_cast<PalEditor*>(d)->setPalette(&handed);
        // Rejecting the editor discards only its own result; the palette already handed over stays
        // in the list.
        return int(QDialog::Rejected);
    };
    prompt.dialogs << [](QDialog* d) {
        // With a single palette there is nothing to count up, so the step option must be disabled.
        // If it were not, the rejection here would leave the count at 3.
        if (d->findChild<QRadioButton*>(QStringLiteral("TenInc"))->isEnabled())
            return int(QDialog::Rejected);
        d->findChild<QSpinBox*>(QStringLiteral("Grp"))->setValue(9);
        d->findChild<QSpinBox*>(QStringLiteral("Num"))->setValue(4);
        return int(QDialog::Accepted);
    };
    action("pal_advanced")->trigger();
    QCOMPARE(s.paletteCount(), 4);
    // A handed-over palette goes to the end of the list, index 3, and not after the current
    // palette 1 as added files do.
    QCOMPARE(s.paletteInfo(3).group, qint16(9));
    QCOMPARE(s.paletteInfo(3).number, qint16(4));
    QVERIFY(stored(s, 3) == handed);
    // The current palette stays current and unchanged by the cancelled editor.
    QCOMPARE(int(s.currentPalette()), 1);
    QVERIFY(stored(s, 1) == current);
}

void TstPalettesEditor::deactivationSwitchesThePickerOff()
{
    show(2, 0);
    // The picker has to be on beforehand, or the checks at the end would pass without anything
    // having happened.
    action("pal_pick_color")->setChecked(true);
    QVERIFY(view()->colorPicker);
    // The organizer takes the right panel.
    controller()->setCurrentExtraEditor(SideEditor::Organizer);
    // Both the button and the canvas flag have to go off. If only the button did, clicks on the
    // canvas would still be taken as picks for a hidden panel.
    QVERIFY(!action("pal_pick_color")->isChecked());
    QVERIFY(!view()->colorPicker);
}

// Creates the QApplication the widgets need and runs the slots. The moc output is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstPalettesEditor)
#include "tst_qpaletteseditor.moc"
