// The sprite editor's editing by hand, in the main window: the panel's
// values, the nudges, the alignment with the guides, the canvas drag, group
// stepping, the frame's sprite, the sprite-order question, the archive's
// files, export and import, and the import from another project.

#include "core/base/qmessages.h"
#include "core/base/qprogress.h"
#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "tests/editors/sprites/savesprscript.h"
#include "tests/media/rendertestsupport.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

using IntMap = QMap<QString, int>;
using rendertest::move;
using rendertest::press;
using rendertest::release;

namespace {
// A file that cannot be opened gives an empty array, the same as an empty file. A missing file
// thus shows up as a failed comparison of its contents.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives null when the control is not a spin box. The callers use the pointer at once, so pass only
// the keys of number fields.
QSpinBox* spin(const char* control)
{
    return qobject_cast<QSpinBox*>(QInterface::instance()->controlWidget(QLatin1String(control), 0));
}

// Sprites in these groups, numbered 0, 1, ..., each w x h with axis (0, 0), on palette 0.
void fill(QSprites& sprites, const QList<int>& groups, int w = 31, int h = 21)
{
    // Recording is off while the sprites go in, and the modified mark is cleared at the end. Tests
    // can then count undo steps from 0 and read isModified() as the effect of their own action
    // alone.
    sprites.setRecordUndo(false);
    if (sprites.paletteCount() == 0)
        spritetest::addPalettes(sprites, 1);
    // The sprite number is the position in the list, not a count within the group: groups {0, 0,
    // 5, 0} give the sprites 0,0 then 0,1 then 5,2 then 0,3.
    for (int i = 0; i < groups.size(); ++i)
        spritetest::addSprite(sprites, quint16(groups.at(i)), quint16(i), spritetest::patternImage(w, h, i + 1));
    sprites.setRecordUndo(true);
    sprites.setModified(false);
}

// A scripted answer to a dialog: sets the named spin boxes, then checks the
// named buttons ("-name" unchecks one), then accepts.
std::function<int(QDialog*)> answer(const QMap<QString, int>& values, const QStringList& checked = {})
{
    // Both arguments are captured by value, because the function runs later, when the dialog
    // opens, and the caller's temporaries are gone by then.
    return [values, checked](QDialog* dialog) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            // A name the dialog does not have is skipped without a message, so a misspelt one
            // shows only in the result of the test.
            if (auto* box = dialog->findChild<QSpinBox*>(it.key()))
                box->setValue(it.value());
        }
        // The buttons come after the values because setting a number can itself change a button:
        // in the project import a group bound selects "grp". This way the listed buttons have the
        // last word. "-add" is looked up as "add" and unchecked.
        for (const QString& name : checked) {
            const bool off = name.startsWith('-');
            if (auto* button = dialog->findChild<QAbstractButton*>(off ? name.mid(1) : name))
                button->setChecked(!off);
        }
        return int(QDialog::Accepted);
    };
}
}  // namespace

class TstSpriteHandEdits : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QSpritesEditor* editor() { return qobject_cast<QSpritesEditor*>(controller()->editor(MainEditor::Sprites)); }
    QAnimSpriteWorkspace* workspace() { return qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas)); }
    QSprRender* view() { return workspace()->renderer(); }
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    // Looked up at each call, so it follows the current project. A reference kept from before
    // newProject() still names the earlier project's archive.
    QSprites& sprites() { return controller()->project()->sprites; }
    void start() { window = std::make_unique<MainWindow>(); }
    // The current project with sprites in these groups, shown in the sprite editor at index.
    QSprites& show(const QList<int>& groups, int index = 0, int w = 31, int h = 21)
    {
        // The archive is filled before the editor is activated, so that activation already finds
        // the sprites. definePos() comes last and makes the wanted one current.
        fill(sprites(), groups, w, h);
        controller()->setCurrentEditor(MainEditor::Sprites);
        editor()->activate(true);
        editor()->definePos(index);
        return sprites();
    }
    // A second open project whose archive holds these sprites (group, number).
    QProject* openSource(const QList<QPair<int, int>>& sprites)
    {
        // newProject() makes the new project the current one. The destination is remembered here
        // and made current again at the end, so the caller's sprites() still means the destination
        // after this call.
        QProject* destination = controller()->project();
        controller()->newProject(false);
        QProject* source = controller()->project();
        source->sprites.setRecordUndo(false);
        spritetest::addPalettes(source->sprites, 1);
        // Unlike fill(), group and number both come from the list. The axis differs from sprite to
        // sprite, (0, 0), (1, -1), (2, -2) and so on, and the images are 6 x 5.
        for (int i = 0; i < sprites.size(); ++i)
            spritetest::addSprite(source->sprites, quint16(sprites.at(i).first), quint16(sprites.at(i).second),
                                  spritetest::patternImage(6, 5, i + 1), 0, qint16(i), qint16(-i));
        source->sprites.setRecordUndo(true);
        controller()->setCurrentProject(destination);
        return source;
    }

private slots:
    // Qt Test calls init() before and cleanup() after each test and each data row, so every row
    // starts with a temporary folder of its own.
    void init() { folder = std::make_unique<TempAppFolder>(); }
    void cleanup() { reset(); }

    void commandsAreEnabled();
    void panelValuesCommit_data();
    void panelValuesCommit();
    void showingValuesCommitsNothing();
    void nudges_data();
    void nudges();
    void alignment_data();
    void alignment();
    void alignmentOfAnAlignedAxis();
    void canvasDragIsOneStep();
    void groupStepping_data();
    void groupStepping();
    void frameSpriteActivatesAgain();
    void alignToolRefreshesThePanel();
    void orderQuestionIgnoreSaves();
    void newAsksAndEmpties();
    void openReplacesTheArchive();
    void saveInPlaceRoundTrip();
    void saveAsRefusesPalettelessOneOhOne();
    void cancelledSaveKeepsTheFile();
    void exportFormats_data();
    void exportFormats();
    void importAfterTheCurrentSprite();
    void projectImportNeedsTwoProjects();
    void projectImportFilters_data();
    void projectImportFilters();
    void projectImportDialog();
};

void TstSpriteHandEdits::commandsAreEnabled()
{
    start();
    show({1, 2});
    for (const char* key : {"spr_new", "spr_open", "spr_save", "spr_saveas", "spr_align", "spr_export", "spr_import",
                            "spr_import_proj", "spr_frame_spr", "spr_prev_grp", "spr_next_grp", "spr_pos_left",
                            "spr_pos_up", "spr_pos_right", "spr_pos_down", "spr_align_topleft",
                            "spr_align_centerright"})
        QVERIFY2(action(key)->isEnabled(), key);
    for (const char* key : {"spr_grp", "spr_num", "spr_xaxis", "spr_yaxis", "spr_dec_load"})
        QVERIFY2(controller()->controlWidget(key, 0)->isEnabled(), key);
    QVERIFY(action("spr_add")->isEnabled());
    // With no sprite the nudges and group steps go off; the alignments stay.
    controller()->newProject(false);
    controller()->setCurrentEditor(MainEditor::Sprites);
    editor()->activate(true);
    QVERIFY(!action("spr_pos_left")->isEnabled());
    QVERIFY(!action("spr_next_grp")->isEnabled());
    QVERIFY(!action("spr_align")->isEnabled());
    QVERIFY(action("spr_align_topleft")->isEnabled());
    QVERIFY(action("spr_import")->isEnabled());
    // The alignment stays enabled without a sprite, so triggering it must do nothing: no undo step
    // may appear for a sprite that does not exist.
    action("spr_align_topleft")->trigger();
    QCOMPARE(sprites().undoStack()->count(), 0);
}

void TstSpriteHandEdits::panelValuesCommit_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    // The values sit where a wrong integer type would show: 65535 is the top of an unsigned 16-bit
    // group, 40000 is more than a signed 16-bit number can hold, and -32768 is the lowest axis.
    QTest::newRow("group") << "spr_grp" << 65535;
    QTest::newRow("number") << "spr_num" << 40000;
    QTest::newRow("x axis") << "spr_xaxis" << -32768;
    QTest::newRow("y axis") << "spr_yaxis" << 77;
    QTest::newRow("decompress on load") << "spr_dec_load" << 1;
}

void TstSpriteHandEdits::panelValuesCommit()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    start();
    // The second sprite is current, so a commit that went to the first one by mistake would leave
    // info(1) unchanged and fail.
    QSprites& s = show({3, 4}, 1);
    QWidget* widget = controller()->controlWidget(control, 0);
    // Four of the controls are spin boxes and one is a check box. Setting the widget from code
    // sends the same change signal as an edit by the user, which is what starts the commit.
    if (auto* box = qobject_cast<QSpinBox*>(widget))
        box->setValue(value);
    else
        qobject_cast<QCheckBox*>(widget)->setChecked(value != 0);
    const SpriteInfo info = s.info(1);
    // For the check box the whole flags field is compared, so ticking it must give exactly 1, with
    // no other bit set.
    const int stored = control == "spr_grp"     ? int(info.group)
                       : control == "spr_num"   ? int(info.number)
                       : control == "spr_xaxis" ? int(info.x)
                       : control == "spr_yaxis" ? int(info.y)
                                                : int(info.flags);
    QCOMPARE(stored, value);
    QCOMPARE(s.undoStack()->count(), 1);
    QVERIFY(s.isModified());
    QCOMPARE(s.info(0), sprites().info(0));
    s.undo();
    // Whichever control the row changed, undo has to bring back what show() set up: group 4 and
    // axis 0.
    QCOMPARE(s.info(1).group, quint16(4));
    QCOMPARE(s.info(1).x, qint16(0));
}

void TstSpriteHandEdits::showingValuesCommitsNothing()
{
    start();
    QSprites& s = show({3, 4, 5});
    // Moving to another sprite writes its values into the panel, and the groups 3, 4 and 5 differ,
    // so the boxes really change. If the panel took that for an edit, an undo step would be
    // recorded here.
    editor()->definePos(2);
    editor()->definePos(0);
    editor()->updateSel();
    QCOMPARE(s.undoStack()->count(), 0);
    QVERIFY(!s.isModified());
}

void TstSpriteHandEdits::nudges_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("steps");
    // Moving the image left means a larger axis: the axis is counted from the image's left edge,
    // so from 10 it goes to 11. Up raises y in the same way; right and down lower them.
    QTest::newRow("left on 10") << "spr_pos_left" << QPoint(10, 0) << QPoint(11, 0) << 1;
    QTest::newRow("up") << "spr_pos_up" << QPoint(0, 5) << QPoint(0, 6) << 1;
    QTest::newRow("right") << "spr_pos_right" << QPoint(0, 0) << QPoint(-1, 0) << 1;
    QTest::newRow("down on 0") << "spr_pos_down" << QPoint(0, 0) << QPoint(0, -1) << 1;
    // At the ends of the signed 16-bit range the nudge is dropped. 32767 + 1 must not wrap to
    // -32768, and a nudge that changes nothing records no undo step.
    QTest::newRow("left at the edge stays") << "spr_pos_left" << QPoint(32767, 0) << QPoint(32767, 0) << 0;
    QTest::newRow("down at the edge stays") << "spr_pos_down" << QPoint(0, -32768) << QPoint(0, -32768) << 0;
}

void TstSpriteHandEdits::nudges()
{
    QFETCH(QString, key);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, steps);
    start();
    QSprites& s = show({1});
    SpriteInfo info = s.info(0);
    info.x = qint16(from.x());
    info.y = qint16(from.y());
    // The starting axis is put in without recording, so the undo count below belongs to the nudge
    // alone.
    s.setRecordUndo(false);
    s.changeInfo(0, info);
    s.setRecordUndo(true);
    // The axis was changed behind the editor's back. Choosing the sprite again brings the panel
    // and the canvas up to date before the rectangle is taken for comparison.
    editor()->definePos(0);
    const QRect before = view()->spriteRect;
    action(key.toLatin1().constData())->trigger();
    QCOMPARE(QPoint(s.info(0).x, s.info(0).y), to);
    QCOMPARE(QPoint(spin("spr_xaxis")->value(), spin("spr_yaxis")->value()), to);
    QCOMPARE(s.undoStack()->count(), steps);
    // A larger axis draws the image further left or up, by one pixel at the zoom.
    const QPoint moved = view()->spriteRect.topLeft() - before.topLeft();
    // Only the direction is compared, not the distance. For "right" the axis goes from 0 to -1 and
    // the image moves by a positive x, so both sides of the second check are false and agree.
    QCOMPARE(moved.x() == 0, to.x() == from.x());
    QCOMPARE(moved.x() < 0, to.x() > from.x());
    QCOMPARE(moved.y() < 0, to.y() > from.y());
    // The rows at the edge have no step to take back.
    if (steps) {
        s.undo();
        QCOMPARE(QPoint(s.info(0).x, s.info(0).y), from);
    }
}

void TstSpriteHandEdits::alignment_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QPoint>("guides");
    QTest::addColumn<QPoint>("axis");
    // The sprite is 31 x 21. The axis is the chosen point of the image minus the guide position,
    // with halves rounded down: bottom centre with guides at (0, 0) gives 31 / 2 = 15 and 21.
    QTest::newRow("bottom centre") << "spr_align_bottomcenter" << QPoint(0, 0) << QPoint(15, 21);
    QTest::newRow("centre") << "spr_align_centercenter" << QPoint(0, 0) << QPoint(15, 10);
    QTest::newRow("top left, moved guides") << "spr_align_topleft" << QPoint(4, -3) << QPoint(-4, 3);
    QTest::newRow("top right") << "spr_align_topright" << QPoint(1, 2) << QPoint(30, -2);
    QTest::newRow("bottom left") << "spr_align_bottomleft" << QPoint(0, 0) << QPoint(0, 21);
    // With guides at (-1, 1) the corner (31, 21) becomes 31 + 1 = 32 and 21 - 1 = 20.
    QTest::newRow("bottom right") << "spr_align_bottomright" << QPoint(-1, 1) << QPoint(32, 20);
    QTest::newRow("top centre") << "spr_align_topcenter" << QPoint(0, 0) << QPoint(15, 0);
    QTest::newRow("centre left") << "spr_align_centerleft" << QPoint(0, 0) << QPoint(0, 10);
    QTest::newRow("centre right") << "spr_align_centerright" << QPoint(0, 0) << QPoint(31, 10);
    // 0 - 40000 and 0 + 40000 both leave the signed 16-bit range, so they are held at -32768 and
    // 32767 instead of wrapping.
    QTest::newRow("beyond the range") << "spr_align_topleft" << QPoint(40000, -40000) << QPoint(-32768, 32767);
}

void TstSpriteHandEdits::alignment()
{
    QFETCH(QString, key);
    QFETCH(QPoint, guides);
    QFETCH(QPoint, axis);
    start();
    QSprites& s = show({1});
    view()->guide = guides;
    action(key.toLatin1().constData())->trigger();
    QCOMPARE(QPoint(s.info(0).x, s.info(0).y), axis);
    // x and y are committed one after the other.
    QCOMPARE(s.undoStack()->count(), (axis.x() != 0) + (axis.y() != 0));
}

void TstSpriteHandEdits::alignmentOfAnAlignedAxis()
{
    start();
    QSprites& s = show({1});
    SpriteInfo info = s.info(0);
    // 15 is already the centre of a sprite 31 wide, so the first alignment has only y to change,
    // which is one step. The second finds both in place and records nothing.
    info.x = 15;
    s.setRecordUndo(false);
    s.changeInfo(0, info);
    s.setRecordUndo(true);
    editor()->definePos(0);
    action("spr_align_bottomcenter")->trigger();
    QCOMPARE(s.undoStack()->count(), 1);
    QCOMPARE(QPoint(s.info(0).x, s.info(0).y), QPoint(15, 21));
    action("spr_align_bottomcenter")->trigger();
    QCOMPARE(s.undoStack()->count(), 1);
}

void TstSpriteHandEdits::canvasDragIsOneStep()
{
    start();
    QSprites& s = show({1, 2});
    view()->setZoomLevel(2);
    view()->refresh();
    // Taken after the zoom and the refresh, so that the press lands on the image as it is now
    // drawn. From here on the name hides the start() helper.
    const QPoint start = view()->spriteRect.center();
    press(*view(), start);
    // Two moves in one drag show two things. The axis follows the whole distance from the press, 5
    // and not 2 + 5, and the moves together leave a single undo step.
    move(*view(), start + QPoint(2, 0));
    move(*view(), start + QPoint(5, -3));
    release(*view(), start + QPoint(5, -3));
    QCOMPARE(QPoint(s.info(0).x, s.info(0).y), QPoint(-5, 3));
    QCOMPARE(QPoint(spin("spr_xaxis")->value(), spin("spr_yaxis")->value()), QPoint(-5, 3));
    QCOMPARE(s.undoStack()->count(), 1);
    s.undo();
    QCOMPARE(QPoint(s.info(0).x, s.info(0).y), QPoint(0, 0));
    // The drag belongs to the current sprite; the other one must keep its axis.
    QCOMPARE(s.info(1).x, qint16(0));
}

void TstSpriteHandEdits::groupStepping_data()
{
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("to");
    // A run is a row of neighbours with the same group. This list has three runs, indexes 0 to 1,
    // then 2, then 3: the last sprite is a run of its own although group 0 occurred before.
    const QList<int> mixed{0, 0, 5, 0};
    QTest::newRow("next from 1") << mixed << 1 << "spr_next_grp" << 2;
    QTest::newRow("next from 2") << mixed << 2 << "spr_next_grp" << 3;
    // Stepping on from the last run wraps round to index 0. Stepping back from the first run does
    // not wrap to the end; it goes to index 0.
    QTest::newRow("next from the last run") << mixed << 3 << "spr_next_grp" << 0;
    QTest::newRow("previous from 3") << mixed << 3 << "spr_prev_grp" << 2;
    QTest::newRow("previous from the first run") << mixed << 1 << "spr_prev_grp" << 0;
    // From index 3 the run before it covers indexes 1 and 2. The step lands on 1, the first of
    // them, not on the nearest one.
    QTest::newRow("previous enters at the run's start") << QList<int>{1, 2, 2, 3} << 3 << "spr_prev_grp" << 1;
}

void TstSpriteHandEdits::groupStepping()
{
    QFETCH(QList<int>, groups);
    QFETCH(int, from);
    QFETCH(QString, key);
    QFETCH(int, to);
    start();
    QSprites& s = show(groups, from);
    action(key.toLatin1().constData())->trigger();
    // The archive, the canvas and the slider each hold the current index, and all three have to
    // agree after the step. Stepping is no edit, so the undo stack stays empty.
    QCOMPARE(int(s.index()), to);
    QCOMPARE(view()->current, to);
    QCOMPARE(qobject_cast<QAbstractSlider*>(controller()->controlWidget("spr_sel", 0))->value(), to);
    QCOMPARE(s.undoStack()->count(), 0);
}

void TstSpriteHandEdits::frameSpriteActivatesAgain()
{
    start();
    QSprites& s = show({1, 2, 3}, 2);
    controller()->setCurrentEditor(MainEditor::Definitions);
    // The spy starts after the switch to the other editor, so it counts only what the command
    // itself causes.
    QSignalSpy enabled(editor(), &QSpritesEditor::enabled);
    action("spr_frame_spr")->trigger();  // checked
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Sprites));
    // The count is kept instead of expecting a fixed number, because one trigger may activate the
    // editor more than once. What matters is that the second trigger adds to it.
    const int activations = int(enabled.size());
    QVERIFY(activations > 0);
    action("spr_frame_spr")->trigger();  // unchecked: activated again, the sprite kept
    QVERIFY(enabled.size() > activations);
    QCOMPARE(int(s.index()), 2);
}

void TstSpriteHandEdits::alignToolRefreshesThePanel()
{
    start();
    QSprites& s = show({1, 2, 3}, 1);
    ScriptedPrompt prompt;
    prompt.dialogs << [](QDialog* dialog) {
        auto* list = dialog->findChild<QAbstractItemView*>("list");
        // Row 1 is the sprite that is current in the editor, so the panel has to show what the
        // dialog does to it.
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
        dialog->findChild<QSpinBox*>("xVal")->setValue(3);
        dialog->findChild<QSpinBox*>("yVal")->setValue(-2);
        // Each click adds (3, -2) to the axis as its own undo step, so two clicks give (6, -4) and
        // two steps. Closing the dialog with Rejected afterwards does not take them back.
        dialog->findChild<QPushButton*>("pushButton")->click();
        dialog->findChild<QPushButton*>("pushButton")->click();
        return int(QDialog::Rejected);
    };
    action("spr_align")->trigger();
    QCOMPARE(prompt.calls.value(0).title, QStringLiteral("SprAlign"));
    QCOMPARE(QPoint(s.info(1).x, s.info(1).y), QPoint(6, -4));
    QCOMPARE(QPoint(spin("spr_xaxis")->value(), spin("spr_yaxis")->value()), QPoint(6, -4));
    QCOMPARE(s.undoStack()->count(), 2);
}

void TstSpriteHandEdits::orderQuestionIgnoreSaves()
{
    start();
    QSprites& s = show({9, 1});
    controller()->project()->setType(QProjectType::Character);
    // Sprite 1 (group 1) on a character palette behind one on another: out of order.
    const QRGBPal colours = spritetest::palette(3);
    s.setRecordUndo(false);
    s.addPalette(colours.bytes(), false, 1, 1);
    SpriteInfo info = s.info(1);
    // The palette was added last, so its index is the count minus one.
    info.palette = quint16(s.paletteCount() - 1);
    s.changeInfo(1, info);
    info = s.info(0);
    info.palette = 0;
    s.changeInfo(0, info);
    PaletteInfo first = s.paletteInfo(0);
    first.group = 0;
    s.setPaletteInfo(0, first);
    s.setRecordUndo(true);

    const QString file = folder->file("order.sff");
    ScriptedPrompt prompt;
    // The answers are used in the order the save asks for them: first the version dialog, then the
    // file name, then the dialog that lists the sprites out of order. Both dialog answers share
    // one queue, so swapping them breaks the test.
    prompt.dialogs << answerSaveSpr("mugenBT", nullptr);
    prompt.fileNames << file;
    QStringList listed;
    prompt.dialogs << [&listed](QDialog* dialog) {
        auto* table = dialog->findChild<QAbstractItemView*>("tableView");
        for (int r = 0; r < table->model()->rowCount(); ++r)
            listed << table->model()->index(r, 0).data().toString();
        // This button closes the order dialog and lets the save go on. Sprite 0 must still have
        // group 9 afterwards, which shows that the sprites were not rearranged.
        dialog->findChild<QPushButton*>("pushButton_2")->click();
        return dialog->result();
    };
    action("spr_saveas")->trigger();
    QCOMPARE(listed, QStringList{"1"});
    QVERIFY(QFile::exists(file));
    QCOMPARE(int(s.info(0).group), 9);
    QVERIFY(!s.isModified());
    QCOMPARE(s.version(), 0x01000100u);
}

void TstSpriteHandEdits::newAsksAndEmpties()
{
    start();
    QSprites& s = show({1, 2});
    SpriteInfo info = s.info(0);
    info.x = 4;
    // This edit is recorded, so the archive counts as modified and the command has a reason to ask
    // before it throws the sprites away.
    s.changeInfo(0, info);
    ScriptedPrompt prompt;
    prompt.buttons << QMessageBox::No;
    action("spr_new")->trigger();
    QCOMPARE(s.count(), 2);
    QCOMPARE(s.undoStack()->count(), 1);
    prompt.buttons << QMessageBox::Yes;
    // After Yes the undo stack is empty as well as the archive, so the old sprites cannot be
    // brought back by undo. After No both sprites and the one undo step were still there.
    action("spr_new")->trigger();
    QCOMPARE(s.count(), 0);
    QCOMPARE(s.paletteCount(), 0);
    QCOMPARE(s.undoStack()->count(), 0);
    QVERIFY(!s.isModified());
    QVERIFY(s.path().isEmpty());
    QVERIFY(!action("spr_pos_left")->isEnabled());
    QVERIFY(view()->image.isNull());
}

void TstSpriteHandEdits::openReplacesTheArchive()
{
    start();
    const QString file = folder->file("other.sff");
    {
        QSprites other(nullptr, 0, false);
        fill(other, {7, 8, 9});
        QVERIFY(other.saveSff(file, false, 0x02000000, true, false));
    }
    QSprites& s = show({1});
    controller()->project()->paths.insert("proj_path", folder->path());
    ScriptedPrompt prompt;
    prompt.fileNames << QString();  // cancelled: nothing changes
    action("spr_open")->trigger();
    QCOMPARE(s.count(), 1);
    QCOMPARE(prompt.calls.value(0).kind, QStringLiteral("open"));
    QCOMPARE(prompt.calls.value(0).text, QStringLiteral("Sprites (*.sff)"));
    prompt.fileNames << file;
    action("spr_open")->trigger();
    // Nothing was modified: no question asked.
    QCOMPARE(prompt.kinds(), (QStringList{"open", "open"}));
    // Three and not four: the opened sprites take the place of the one that was there.
    QCOMPARE(s.count(), 3);
    QCOMPARE(s.path(), file);
    QCOMPARE(s.version(), 0x02000000u);
    QCOMPARE(int(s.index()), 0);
    QCOMPARE(spin("spr_grp")->value(), 7);
}

void TstSpriteHandEdits::saveInPlaceRoundTrip()
{
    start();
    const QString file = folder->file("round.sff");
    {
        QSprites fixture(nullptr, 0, false);
        fill(fixture, {1, 2, 3});
        QVERIFY(fixture.saveSff(file, false, 0x02000000, true, false));
    }
    QSprites& s = sprites();
    // Loading gives the archive its path, which lets the save command below write straight back to
    // the same file.
    QVERIFY(s.loadSff(file, false, false));
    controller()->setCurrentEditor(MainEditor::Sprites);
    editor()->activate(true);
    editor()->definePos(1);
    // The edit goes through the panel to sprite 1, so the test covers the whole way from a typed
    // value to the saved file.
    spin("spr_xaxis")->setValue(-12);
    ScriptedPrompt prompt;
    action("spr_save")->trigger();
    // In place: no dialog at all.
    QVERIFY(prompt.calls.isEmpty());
    QVERIFY(!s.isModified());
    // A second archive reads the file afresh, so the checks look at what was written and not at
    // what the editor holds in memory.
    QSprites reread(nullptr, 0, false);
    QVERIFY(reread.loadSff(file, false, false));
    QCOMPARE(reread.version(), 0x02000000u);
    QCOMPARE(int(reread.info(1).x), -12);
    QCOMPARE(int(reread.info(0).x), 0);
}

void TstSpriteHandEdits::saveAsRefusesPalettelessOneOhOne()
{
    start();
    QSprites& s = sprites();
    // An RGB32 image has no colour table, and no palette is added by hand, so the archive holds a
    // sprite but no palette.
    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(qRgb(1, 2, 3));
    s.setRecordUndo(false);
    spritetest::addSprite(s, 0, 0, rgb);
    s.setRecordUndo(true);
    controller()->setCurrentEditor(MainEditor::Sprites);
    editor()->activate(true);
    // This is a copy of the current services. Only the version question is replaced before the set
    // is handed back, so the others keep working.
    QInterface::Services services = QInterface::services();
    services.spritesVersion = [](QWidget*, quint32) { return quint32(0x01000100); };
    QInterface::setServices(services);
    ScriptedPrompt prompt;
    action("spr_saveas")->trigger();
    // The refusal comes straight after the version is chosen: a file dialog would have added a
    // second entry.
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QCOMPARE(prompt.calls.first().text, QStringLiteral("You can't save this SFF without palettes."));
    // Cancelled version dialog: no file dialog either.
    services.spritesVersion = [](QWidget*, quint32) { return quint32(0); };
    QInterface::setServices(services);
    prompt.calls.clear();
    action("spr_saveas")->trigger();
    QVERIFY(prompt.calls.isEmpty());
}

void TstSpriteHandEdits::cancelledSaveKeepsTheFile()
{
    start();
    const QString file = folder->file("keep.sff");
    {
        QSprites fixture(nullptr, 0, false);
        fill(fixture, {1, 2, 3, 4});
        QVERIFY(fixture.saveSff(file, false, 0x02000100, true, false));
    }
    // The bytes are kept before anything is edited; a cancelled save must leave the file exactly
    // like this.
    const QByteArray before = fileBytes(file);
    QSprites& s = sprites();
    QVERIFY(s.loadSff(file, false, false));
    controller()->setCurrentEditor(MainEditor::Sprites);
    editor()->activate(true);
    spin("spr_xaxis")->setValue(9);
    // The user cancels the progress dialog at its first step.
    QObject stopper;
    // The object `stopper` is the connection's context, so the connection ends with this test. The
    // cancel goes through the progress dialog, as it would for a user, and leaves the signal's own
    // bool untouched.
    connect(&s, &QSprites::progress, &stopper, [this](uint, uint, bool&) {
        if (auto* progress = window->findChild<QProgress*>())
            progress->cancel();
    });
    ScriptedPrompt prompt;
    action("spr_save")->trigger();
    // The edit has not reached the disk, so the old file must be whole and the archive must still
    // count as modified.
    QCOMPARE(fileBytes(file), before);
    QVERIFY(s.isModified());
    QCOMPARE(prompt.kinds(), QStringList{"critical"});
    QVERIFY(prompt.calls.first().text.contains(QDir::toNativeSeparators(file)));
}

void TstSpriteHandEdits::exportFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstLine");
    // The extension of the chosen name selects the format. The first line of the written file is
    // enough to tell the two apart.
    QTest::newRow("sprite maker") << "kfm.def" << "[Output]";
    QTest::newRow("export text") << "kfm.pve" << ";0 link sprites, 1 no link sprites";
}

void TstSpriteHandEdits::exportFormats()
{
    QFETCH(QString, name);
    QFETCH(QString, firstLine);
    start();
    QSprites& s = show({1, 2});
    const QString file = folder->file("out/" + name);
    QVERIFY(QDir().mkpath(folder->file("out")));
    ScriptedPrompt prompt;
    // With nothing to set, the export dialog is accepted just as it opens.
    prompt.dialogs << answer({});
    prompt.fileNames << file;
    action("spr_export")->trigger();
    QCOMPARE(prompt.kinds(), (QStringList{"exec", "save"}));
    QCOMPARE(prompt.calls.at(1).text, QStringLiteral("Parvane Export (*.pve);;Elecbyte SprMaker 2 (*.def)"));
    // Everything before the first line feed is compared, so a carriage return at the end of the
    // line would make this fail.
    QCOMPARE(QString::fromLatin1(fileBytes(file)).section('\n', 0, 0), firstLine);
    // Each sprite's image and palette are written beside the list file and named after group and
    // number, so the first sprite, group 1 and number 0, becomes 1-0.
    QVERIFY(QFile::exists(folder->file("out/1-0.png")));
    QVERIFY(QFile::exists(folder->file("out/1-0.act")));
    // The folder is remembered in the project's paths, but an export is not a save and must not
    // mark the archive as modified.
    QCOMPARE(controller()->project()->paths.value("spr_path"), folder->file("out"));
    QVERIFY(!s.isModified());
}

void TstSpriteHandEdits::importAfterTheCurrentSprite()
{
    start();
    const QString pve = folder->file("three.pve");
    {
        QSprites source(nullptr, 0, false);
        fill(source, {70, 71, 72}, 5, 4);
        QVERIFY(source.exportSprites(pve));
    }
    // Index 1 is current, so the three sprites go in at 2, 3 and 4. The old sprite at 2, group 3,
    // moves to 5, and the count becomes 5 + 3 = 8.
    QSprites& s = show({1, 2, 3, 4, 5}, 1);
    ScriptedPrompt prompt;
    prompt.fileNames << pve;
    action("spr_import")->trigger();
    QCOMPARE(s.count(), 8);
    QCOMPARE(int(s.info(2).group), 70);
    QCOMPARE(int(s.info(4).group), 72);
    QCOMPARE(int(s.info(5).group), 3);
    QCOMPARE(int(s.index()), 2);
    QCOMPARE(spin("spr_grp")->value(), 70);
    // One Undo takes the whole import back.
    s.undo();
    QCOMPARE(s.count(), 5);
    QCOMPARE(int(s.info(2).group), 3);

    // Into an empty archive from index 0.
    controller()->newProject(false);
    controller()->setCurrentEditor(MainEditor::Sprites);
    prompt.fileNames << pve;
    action("spr_import")->trigger();
    // Fetched again because the current project has changed; `s` still refers to the archive of
    // the first project.
    QSprites& empty = sprites();
    QCOMPARE(empty.count(), 3);
    QCOMPARE(int(empty.info(0).group), 70);
    QCOMPARE(int(empty.index()), 0);
}

void TstSpriteHandEdits::projectImportNeedsTwoProjects()
{
    start();
    show({1});
    ScriptedPrompt prompt;
    action("spr_import_proj")->trigger();
    // With a single project open there is nothing to import from, so the command stops at the
    // warning and never opens its own dialog.
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QCOMPARE(prompt.calls.first().title, QStringLiteral("Warning"));
    QCOMPARE(prompt.calls.first().text, QStringLiteral("You can't import from the destination project! Open the project to import from in "
                            "another tab, then run this command again."));
}

void TstSpriteHandEdits::projectImportFilters_data()
{
    QTest::addColumn<IntMap>("values");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("imported");  // "group,number" in the destination, in order
    const IntMap ranges{{"grpFrom", 5}, {"grpTo", 7}, {"idxFrom", 0}, {"idxTo", 2}};
    // The index bounds apply to the sprite's number, not its place in the archive: 5,2 passes
    // although it stands sixth, and 6,3 is left out because 3 is above 2. The group bounds leave
    // out 8,0 and 65500,9.
    QTest::newRow("groups 5 to 7, indexes 0 to 2")
        << ranges << QStringList{"grp", "onlyIdx"} << QStringList{"5,0", "6,2", "7,1", "5,2"};
    QTest::newRow("bounds given reversed")
        << IntMap{{"grpTo", 5}, {"grpFrom", 7}, {"idxTo", 0}, {"idxFrom", 2}}
        << QStringList{"grp", "onlyIdx"} << QStringList{"5,0", "6,2", "7,1", "5,2"};
    // Without "add" each group becomes 100 and the numbers stay, so 100,0 and 100,2 each occur
    // twice. Duplicates are kept, not dropped or renumbered.
    QTest::newRow("renumber to 100") << IntMap{{"addVal", 100}} << QStringList{"reNum", "-add"}
                                      << QStringList{"100,0", "100,2", "100,3", "100,1", "100,0", "100,2", "100,9"};
    // With "add" the value is added to each group within 16 bits: 5 becomes 105, while 65500 + 100
    // = 65600 wraps to 65600 - 65536 = 64.
    QTest::newRow("renumber, add 100")
        << IntMap{{"addVal", 100}} << QStringList{"reNum", "add"}
        << QStringList{"105,0", "106,2", "106,3", "107,1", "108,0", "105,2", "64,9"};
    QTest::newRow("nothing matches") << IntMap{{"grpFrom", 300}, {"grpTo", 301}} << QStringList{"grp"}
                                     << QStringList{};
}

void TstSpriteHandEdits::projectImportFilters()
{
    QFETCH(IntMap, values);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, imported);
    start();
    QSprites& s = show({1, 2});
    openSource({{5, 0}, {6, 2}, {6, 3}, {7, 1}, {8, 0}, {5, 2}, {65500, 9}});
    ScriptedPrompt prompt;
    prompt.dialogs << answer(values, checked);
    action("spr_import_proj")->trigger();
    QStringList got;
    // The destination had two sprites, so the imported ones start at index 2. They go to the end
    // although sprite 0 is current, unlike the import from a file, which inserts after the current
    // sprite.
    for (int i = 2; i < s.count(); ++i)
        got << QStringLiteral("%1,%2").arg(s.info(uint(i)).group).arg(s.info(uint(i)).number);
    QCOMPARE(got, imported);
    // The import dialog is the first recorded call, so the closing message is the last.
    QCOMPARE(prompt.calls.last().kind, QStringLiteral("information"));
    QCOMPARE(prompt.calls.last().text, imported.isEmpty()
                                           ? QStringLiteral("No sprite imported!")
                                           : QStringLiteral("%1 sprite(s) were imported!").arg(imported.size()));
    // Without an import there is no sprite at index 2, so the checks below must not run for this
    // row.
    if (imported.isEmpty()) {
        QCOMPARE(s.count(), 2);
        return;
    }
    // The first imported sprite is current; each copy owns its image and keeps its axis.
    QCOMPARE(int(s.index()), 2);
    QVERIFY(s.info(2).own);
    QVERIFY(!s.image(2).isNull());
    QCOMPARE(s.image(2).size(), QSize(6, 5));
    // The whole import is one undo step, however many sprites it brought in.
    s.undo();
    QCOMPARE(s.count(), 2);
}

void TstSpriteHandEdits::projectImportDialog()
{
    start();
    show({1});
    QProject* source = openSource({{3, 3}});
    QProject* third = openSource({{4, 4}});
    ScriptedPrompt prompt;
    QStringList listed;
    prompt.dialogs << [&](QDialog* dialog) {
        auto* projects = dialog->findChild<QComboBox*>("projList");
        for (int i = 0; i < projects->count(); ++i)
            listed << projects->itemText(i);
        // Setting the lower group bound above the upper one lifts the upper one and selects "Group".
        dialog->findChild<QSpinBox*>("grpTo")->setValue(3);
        // With the upper bound at 3, a lower bound of 10 lifts it to 10. The reverse does not
        // happen: when the upper bound is then set to 2, the lower one stays at 10 and the pair is
        // read as 2 to 10. Had it dropped to 2, group 4 would not be imported.
        dialog->findChild<QSpinBox*>("grpFrom")->setValue(10);
        const bool grpChecked = dialog->findChild<QRadioButton*>("grp")->isChecked();
        const int upper = dialog->findChild<QSpinBox*>("grpTo")->value();
        dialog->findChild<QSpinBox*>("grpTo")->setValue(2);
        dialog->findChild<QSpinBox*>("addVal")->setValue(4);
        const bool add = dialog->findChild<QCheckBox*>("add")->isChecked();
        const bool keep = dialog->findChild<QRadioButton*>("keepNum")->isChecked();
        projects->setCurrentIndex(1);
        // The check macros return without a value, which this lambda cannot do. A wrong state is
        // therefore reported by rejecting the dialog: nothing is imported and the sprite count
        // below fails.
        return grpChecked && upper == 10 && add && keep ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    action("spr_import_proj")->trigger();
    // Every open project but the current one, by its tab name.
    QCOMPARE(listed.size(), 2);
    QCOMPARE(prompt.calls.first().title, QStringLiteral("sprimport"));
    // Groups 2 to 10 of the second listed project, which holds group 4.
    QCOMPARE(sprites().count(), 2);
    // "keepNum" is selected, so the 4 entered as the value to add is not used and the group stays
    // 4 instead of becoming 8.
    QCOMPARE(int(sprites().info(1).group), 4);
    Q_UNUSED(source);
    Q_UNUSED(third);
}

QTEST_MAIN(TstSpriteHandEdits)
#include "tst_spritehandedits.moc"
