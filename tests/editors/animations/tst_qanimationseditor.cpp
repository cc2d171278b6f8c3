// The animation editor in the main window on a small AIR fixture: its
// registration, menu, actions and panel controls, the enabling rules, the
// position texts, frame editing, offset moves, frames added and deleted,
// values copied forward, playback and the collision-box commands.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qclickablelabel.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/animations/dialogs/animedittxt.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"
#include "tests/editors/animations/animeditorharness.h"
#include "tests/media/animtestsupport.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>
#include <memory>

using namespace animeditortest;

namespace {
// Action 0: times 4, 6, 8; an inherited Clsn2 default from frame 0, own Clsn1
// on frame 1, which is flipped and additive. Action 5: times 4, -1, 8, sprite
// 0,0 on frames 0 and 2. Action 10: four frames, the loop starting at frame 2.
// Action 20: no frames.
const char* const Fixture =
    "; Stand\r\n"
    "[Begin Action 0]\r\n"
    "Clsn2Default: 1\r\n"
    " Clsn2[0] = -10,-80, 10, 0\r\n"
    "0,0, 0,0, 4\r\n"
    "Clsn1: 1\r\n"
    " Clsn1[0] = 5,-60, 30,-50\r\n"
    "0,1, 3,-2, 6, H, A\r\n"
    "0,2, 0,0, 8\r\n"
    "\r\n"
    "; Hold\r\n"
    "[Begin Action 5]\r\n"
    "Clsn1Default: 1\r\n"
    " Clsn1[0] = 1,1,2,2\r\n"
    "0,0, 7,7, 4\r\n"
    "0,1, 0,0, -1\r\n"
    "Clsn1: 1\r\n"
    " Clsn1[0] = 3,3,4,4\r\n"
    "0,0, 0,0, 8\r\n"
    "\r\n"
    "[Begin Action 10]\r\n"
    "1,0, 0,0, 5\r\n"
    "1,1, 0,0, 6\r\n"
    "Loopstart\r\n"
    "1,2, 0,0, 7\r\n"
    "1,3, 0,0, 8\r\n"
    "\r\n"
    "; Empty\r\n"
    "[Begin Action 20]\r\n";

// QObject::receivers is protected; the count tells whether a pair is connected once.
struct Receivers : QObject
{
    static int of(const QObject* sender, const char* signal)
    {
        return static_cast<const Receivers*>(sender)->receivers(signal);
    }
};

// Gives a frame as one line, for example "0,1 3,-2 t6 f2 b1/256/256 s0,0 a0 i----": sprite,
// offset, time, flip, blend with source and dest, scale, angle, and the four interpolation flags
// O, B, S and A. A leading "L " marks the frame where the loop starts.
QString frameText(QAnimations& animations, int action, int frame)
{
    return animtest::frameDump(animations.frame(action, frame));
}

// The action and the frame must exist, since the list pointer is used without a check. A list
// without boxes gives an empty string.
QString boxes(QAnimations& animations, int action, int frame, int kind)
{
    return animtest::boxesDump(*animations.clsnList(action, frame, kind));
}
}  // namespace

// Most slots load the AIR text through showFixture(), choose an action by list index with
// select(), then change a control or fire an action as a user would. List indexes 0 to 3 stand for
// actions 0, 5, 10 and 20. Checks go to the model first, then to labels, controls and canvas, and
// the modified flag shows whether a command really wrote something.
class TstAnimationsEditor : public QObject
{
    Q_OBJECT
    Window fixture;
    // Comes first in each test. Tests that need an empty list stop here and don't call
    // showFixture().
    void start() { fixture.window = std::make_unique<MainWindow>(); }
    // The current project with the fixture, shown in the animation editor.
    QAnimations& showFixture()
    {
        // The file goes into the fixture's own folder, so the list is read from disk through
        // load() and not set up field by field.
        const QString path = fixture.folder->file("fixture.air");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(Fixture);
        // Closed before loading, so that the buffered bytes are on disk when load() opens the
        // path.
        file.close();
        QAnimations& animations = controller()->project()->animations;
        if (!animations.load(path, 0, false))
            qWarning("fixture not loaded");
        // Loading comes before this, so the editor binds a filled list. Activating it once more is
        // harmless, as activationConnectsOnce() checks.
        controller()->setCurrentEditor(MainEditor::Animations);
        editor()->activate(true);
        return animations;
    }

private slots:
    void init() { fixture.init(); }
    void cleanup() { fixture.cleanup(); }

    void registration();
    void menuActionsAndControls();
    void controlRanges_data();
    void controlRanges();
    void emptyListEnablesOnlyListCommands();
    void projectTypesShowTheMenu_data();
    void projectTypesShowTheMenu();
    void positionTexts_data();
    void positionTexts();
    void actionWithoutFramesDisablesFrameControls();
    void transparencyEnablesSourceAndDest();
    void browsingLeavesTheListUnmodified();
    void activationConnectsOnce();
    void textWindowFollowsTheAction();
    void frameFieldsWriteTheModel_data();
    void frameFieldsWriteTheModel();
    void numberAndNameWriteTheAction();
    void undoChangesNothing();
    void offsetDragAndNudges();
    void extraCrossStaysViewState();
    void applyToNextFrames_data();
    void applyToNextFrames();
    void applyOnOneFrameDoesNothing();
    void addFrame();
    void deleteFrame_data();
    void deleteFrame();
    void playback_data();
    void playback();
    void playHoldsOnNegativeTime();
    void playKeepsTheEnginesPace_data();
    void playKeepsTheEnginesPace();
    void playWithoutFramesDoesNothing();
    void drawingModes();
    void selectedBoxCommands_data();
    void selectedBoxCommands();
    void deleteAllBoxes();
    void copyPreviousBoxes();
    void replicateBoxes_data();
    void replicateBoxes();
    void boxCommandsWithoutChangeLeaveUnmodified();
    void organizerAnswerAndStatusTexts();
};

void TstAnimationsEditor::registration()
{
    start();
    QAnimationsEditor* air = editor();
    QVERIFY(air);
    QCOMPARE(air->id(), 2);
    QCOMPARE(QByteArray(air->name()), QByteArray("editor_air"));
    QCOMPARE(QByteArray(air->groupName()), QByteArray("animations"));
    QCOMPARE(air->features(), 7);
    QCOMPARE(air->workspaceId(), 1);
    // 7 is 1 + 2 + 4: the character, storyboard and stage types of projectTypesShowTheMenu_data().
    // The font type, 8, is left out.
    QCOMPARE(air->projectTypes(), 7);
    QCOMPARE(air->menuTextId(), 136);
    // Checked before the editor is made current, when it has no list bound yet.
    QVERIFY(air->document() == nullptr);
    QVERIFY(!air->isModified());
    QCOMPARE(air->menu(), air->animMenu);
    QCOMPARE(air->menu()->title(), QStringLiteral("Animations"));
    QVERIFY(controller()->leftPage("animations"));
    // The text window exists from the start and is merely hidden, which lets other tests read its
    // text without opening it.
    QVERIFY(air->textDialog && !air->textDialog->isVisible());
    controller()->setCurrentEditor(MainEditor::Animations);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Animations));
    QCOMPARE(controller()->currentWorkspaceId(), 1);
    // No organizer setting: the thumbnails side editor's page is asked for.
    QCOMPARE(controller()->currentExtraEditorId(), int(SideEditor::Thumbnails));
    QCOMPARE(view()->mode, AnimationView);
    QVERIFY(!view()->readOnly);
}

void TstAnimationsEditor::menuActionsAndControls()
{
    start();
    QStringList entries;
    // Flattens the menu to keys, with "|" for a separator, so one comparison covers content, order
    // and grouping. The cast relies on entries other than separators being QAction2 objects.
    for (QAction* entry : editor()->menu()->actions())
        entries << (entry->isSeparator() ? QStringLiteral("|") : static_cast<QAction2*>(entry)->key());
    QCOMPARE(entries,
             (QStringList{"air_new", "air_open", "air_save", "air_saveas", "|", "air_text_full", "|", "air_add",
                          "air_delete", "air_duplicate", "air_edit_text", "air_save_gif", "air_play", "air_stop", "|",
                          "air_frame_add", "air_frame_delete", "air_frameall_time", "air_frameall_flip",
                          "air_frameall_trans", "air_frame_align", "|", "air_clsn_add1", "air_clsn_add2",
                          "air_clsn_del", "air_clsn_delall", "air_clsn_delall_anim", "air_clsn_type",
                          "air_clsn_default", "air_clsn_prev", "air_clsn_allinst", "|", "air_import_proj"}));

    // The 32 actions: text ids 137 to 164 and 172 to 175, scope 2 alone.
    const QStringList checkable{"air_text_full", "air_play", "air_stop", "air_clsn_add1", "air_clsn_add2"};
    // The 32 are the 28 commands in the menu list above plus the four nudge actions checked below,
    // which are not in the menu.
    int count = 0;
    for (int i = 0; i < controller()->actions()->count(); ++i) {
        QAction2* entry = controller()->actions()->action(i);
        if (!entry->key().startsWith(QLatin1String("air_")))
            continue;
        ++count;
        const int text = entry->textId();
        QVERIFY2((text >= 137 && text <= 164) || (text >= 172 && text <= 175), qPrintable(entry->key()));
        QCOMPARE(entry->text(), controller()->texts()->text(uint(text)));
        QCOMPARE(entry->isCheckable(), checkable.contains(entry->key()));
        // Runs through scopes 0 to 7, so an action that shows up in a second scope fails as well.
        for (int scope = 0; scope < 8; ++scope)
            QCOMPARE(entry->inScope(scope), scope == 2);
        QVERIFY(entry->shortcut().isEmpty());
    }
    QCOMPARE(count, 32);
    // The nudges are offered as panel controls instead of menu entries.
    for (const char* move : {"air_pos_left", "air_pos_up", "air_pos_right", "air_pos_down"}) {
        QVERIFY(action(move));
        QVERIFY(!editor()->menu()->actions().contains(action(move)));
        QVERIFY(controller()->controls().contains(QLatin1String(move)));
    }
    // Text mode is offered as a control under its own name.
    QVERIFY(controller()->controls().contains("air_text_mode"));
    QVERIFY(!controller()->controls().contains("air_text_full"));
    auto* flip = widget<QComboBox>("air_frame_flip");
    QCOMPARE(flip->count(), 4);
    QCOMPARE(flip->itemText(0), QString());
    QCOMPARE(flip->itemText(3), QStringLiteral("Both"));
    auto* trans = widget<QComboBox>("air_frame_trans");
    QCOMPARE(trans->count(), 3);
    QCOMPARE(trans->itemText(1), QStringLiteral("Addition"));
    QCOMPARE(widget<QCheckBox>("air_frame_loop")->text(), QStringLiteral("Start loop in this frame"));
    QCOMPARE(labelText("air_number_lb"), QStringLiteral("Number:"));
    // Still blank, because no list has been shown yet; once the editor is bound to an empty list
    // the label reads "0 / 0".
    QCOMPARE(labelText("air_sel_lb"), QString());

    // Text mode runs the activation again and keeps the canvas.
    controller()->setCurrentEditor(MainEditor::Animations);
    // setChecked() emits toggled() only when the state changes. Text mode is therefore switched
    // off again below, so that the last part of the test gets a real change.
    action("air_text_full")->setChecked(true);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Animations));
    QCOMPARE(controller()->currentWorkspaceId(), 1);
    action("air_text_full")->setChecked(false);
    QCOMPARE(controller()->currentWorkspaceId(), 1);
    // From another editor it switches to this one.
    controller()->setCurrentEditor(MainEditor::Sprites);
    action("air_text_full")->setChecked(true);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Animations));
}

// Ranges are given as double because that type holds all 32-bit integers exactly, so one column
// serves both the whole-number and the decimal spin boxes.
void TstAnimationsEditor::controlRanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::newRow("number") << "air_number" << -2147483648.0 << 2147483647.0;
    // The group reaches down to -1, the blank frame, while the image number starts at 0.
    QTest::newRow("group") << "air_frame_grp" << -1.0 << 65535.0;
    QTest::newRow("image") << "air_frame_num" << 0.0 << 65535.0;
    QTest::newRow("x") << "air_frame_xaxis" << -2147483648.0 << 2147483647.0;
    QTest::newRow("y") << "air_frame_yaxis" << -2147483648.0 << 2147483647.0;
    QTest::newRow("time") << "air_frame_time" << -2147483648.0 << 2147483647.0;
    QTest::newRow("source") << "air_frame_transsrc" << 0.0 << 256.0;
    QTest::newRow("dest") << "air_frame_transdst" << 0.0 << 256.0;
    QTest::newRow("x scale") << "air_frame_xscale" << 0.0 << 100.0;
    QTest::newRow("y scale") << "air_frame_yscale" << 0.0 << 100.0;
    QTest::newRow("angle") << "air_frame_angle" << -99999.0 << 99999.0;
}

void TstAnimationsEditor::controlRanges()
{
    QFETCH(QString, name);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    start();
    // Looked up by its control name, since the widget type differs from row to row.
    QWidget* w = controller()->controlWidget(name, 0);
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        QCOMPARE(double(spin->minimum()), minimum);
        QCOMPARE(double(spin->maximum()), maximum);
    } else {
        auto* real = qobject_cast<QDoubleSpinBox*>(w);
        QVERIFY(real);
        QCOMPARE(real->minimum(), minimum);
        QCOMPARE(real->maximum(), maximum);
        QCOMPARE(real->decimals(), 4);
        // A maximum of 100 occurs only in the two scale rows, so this picks them out for the step
        // check; the angle's step is not tested.
        if (maximum == 100.0)
            QCOMPARE(real->singleStep(), 0.1);
    }
}

void TstAnimationsEditor::emptyListEnablesOnlyListCommands()
{
    start();
    // These commands make sense without a current action: they add one, or work on the file as a
    // whole.
    const QStringList open{"air_add", "air_new", "air_open", "air_save", "air_saveas", "air_text_full",
                           "air_import_proj"};
    // Bound while the sprite editor is current, then current itself.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass repeats the checks after the switch, so the enabled states must not
        // depend on the editor being current.
        if (pass == 1)
            controller()->setCurrentEditor(MainEditor::Animations);
        for (int i = 0; i < controller()->actions()->count(); ++i) {
            QAction2* entry = controller()->actions()->action(i);
            if (entry->key().startsWith(QLatin1String("air_")))
                QVERIFY2(entry->isEnabled() == open.contains(entry->key()), qPrintable(entry->key()));
        }
        // Unlike the commands above, the panel's fields are sampled: one frame field, one
        // transparency field and the action number.
        QVERIFY(!control("air_frame_time")->isEnabled());
        QVERIFY(!control("air_frame_transsrc")->isEnabled());
        QVERIFY(!control("air_number")->isEnabled());
    }
    QCOMPARE(labelText("air_sel_lb"), QStringLiteral("0 / 0"));
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("0 / 0"));
    // With nothing selected the fields fall back to zero and blank.
    QCOMPARE(widget<QSpinBox>("air_number")->value(), 0);
    QCOMPARE(widget<QLineEdit>("air_name")->text(), QString());
    QCOMPARE(editor()->textDialog->text(), QString());
    QVERIFY(view()->image.isNull());
}

void TstAnimationsEditor::projectTypesShowTheMenu_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<bool>("shown");
    // The u suffix matters: Qt Test wants a row value to have exactly the type of its column, here
    // uint.
    QTest::newRow("character") << 1u << true;
    QTest::newRow("storyboard") << 2u << true;
    QTest::newRow("stage") << 4u << true;
    QTest::newRow("font") << 8u << false;
}

void TstAnimationsEditor::projectTypesShowTheMenu()
{
    QFETCH(uint, type);
    QFETCH(bool, shown);
    start();
    controller()->applyProjectType(type);
    // Asks the menu's action, which tells whether the entry shows in the menu bar.
    // QMenu::isVisible() would tell whether the menu is popped open.
    QCOMPARE(editor()->menu()->menuAction()->isVisible(), shown);
    // The action that switches to the editor has to appear and vanish together with its menu.
    QAction* switchAction = controller()->actions()->find("editor_air");
    QVERIFY(switchAction);
    QCOMPARE(switchAction->isVisible(), shown);
}

// Ticks add up to the end of the shown frame: 4, 4 + 6 = 10, 10 + 8 = 18. A time of -1 never ends,
// so in the second action the total is -1 from that frame on, and the 8 ticks after it don't
// change that.
void TstAnimationsEditor::positionTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("times 4, 6, 8") << 0
                                   << QStringList{"1 / 3 - 4 ticks", "2 / 3 - 10 ticks", "3 / 3 - 18 ticks"};
    QTest::newRow("times 4, -1, 8") << 1
                                    << QStringList{"1 / 3 - 4 ticks", "2 / 3 - -1 ticks", "3 / 3 - -1 ticks"};
}

void TstAnimationsEditor::positionTexts()
{
    QFETCH(int, index);
    QFETCH(QStringList, texts);
    start();
    QAnimations& animations = showFixture();
    QCOMPARE(animations.count(), 4);
    select(index, 0);
    QCOMPARE(labelText("air_sel_lb"), QStringLiteral("%1 / 4").arg(index + 1));
    for (int frame = 0; frame < texts.size(); ++frame) {
        // Moves through the frames with the scroll bar instead of select(), so the control's own
        // path to the editor is tested.
        widget<QAbstractSlider>("air_frame_sel")->setValue(frame);
        QCOMPARE(editor()->currentFrame(), frame);
        QCOMPARE(labelText("air_frame_sel_lb"), texts.at(frame));
    }
    QCOMPARE(widget<QSpinBox>("air_number")->value(), animations.actionInfo(index).number);
    QCOMPARE(widget<QLineEdit>("air_name")->text(), animations.actionInfo(index).name);
    // Filling the panel from the model must not be taken for an edit.
    QVERIFY(!animations.modified);
}

void TstAnimationsEditor::actionWithoutFramesDisablesFrameControls()
{
    start();
    QAnimations& animations = showFixture();
    // Action 20 has a header and no frames, so there is a current action but no current frame.
    select(3, 0);
    QCOMPARE(animations.frameCount(3), 0);
    QCOMPARE(labelText("air_sel_lb"), QStringLiteral("4 / 4"));
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("0 / 0"));
    // Stays enabled because this is how a frameless action gets its first frame, as addFrame()
    // shows.
    QVERIFY(action("air_frame_add")->isEnabled());
    QVERIFY(action("air_play")->isEnabled());
    for (const char* key : {"air_frame_delete", "air_frameall_time", "air_clsn_add1", "air_clsn_allinst",
                            "air_pos_left"})
        QVERIFY2(!action(key)->isEnabled(), key);
    for (const char* name : {"air_frame_grp", "air_frame_time", "air_frame_flip", "air_frame_loop",
                             "air_frame_transsrc", "air_frame_intp_angle"})
        QVERIFY2(!control(name)->isEnabled(), name);
    // The field is cleared and doesn't keep the time of a frame shown before.
    QCOMPARE(widget<QSpinBox>("air_frame_time")->value(), 0);
}

void TstAnimationsEditor::transparencyEnablesSourceAndDest()
{
    start();
    QAnimations& animations = showFixture();
    select(0, 1);
    // Blend 1 is addition, which the fixture sets with the A on this frame. Source and dest are
    // open for this kind alone.
    QCOMPARE(animations.frame(0, 1).trans, qint8(1));
    QVERIFY(control("air_frame_transsrc")->isEnabled());
    QVERIFY(control("air_frame_transdst")->isEnabled());
    widget<QAbstractSlider>("air_frame_sel")->setValue(2);
    QVERIFY(!control("air_frame_transsrc")->isEnabled());
    // Shows that just the transparency fields went off and not the whole frame panel.
    QVERIFY(control("air_frame_time")->isEnabled());
    // Subtraction chosen in the panel disables them too, addition enables them.
    widget<QComboBox>("air_frame_trans")->setCurrentIndex(2);
    QVERIFY(!control("air_frame_transdst")->isEnabled());
    widget<QComboBox>("air_frame_trans")->setCurrentIndex(1);
    QVERIFY(control("air_frame_transdst")->isEnabled());
    // The choice has also reached the model: the frame had no blend before and now has addition.
    QCOMPARE(animations.frame(0, 2).trans, qint8(1));
}

void TstAnimationsEditor::browsingLeavesTheListUnmodified()
{
    start();
    QAnimations& animations = showFixture();
    // Created after the fixture is loaded, so signals sent while loading are not counted.
    QSignalSpy changed(&animations, &QAnimations::changed);
    for (int i = 0; i < animations.count(); ++i) {
        // The qMax() lets the frameless action be visited once, at frame 0; otherwise the inner
        // loop would skip it.
        for (int j = 0; j < qMax(1, animations.frameCount(i)); ++j)
            select(i, j);
    }
    // Back and forth between editors restores the selection without writing.
    controller()->setCurrentEditor(MainEditor::Sprites);
    controller()->setCurrentEditor(MainEditor::Animations);
    // 3 is the last action visited by the loops, and it has to survive the trip to the sprite
    // editor.
    QCOMPARE(editor()->currentAction(), 3);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!animations.modified);
    QVERIFY(!editor()->isModified());
}

void TstAnimationsEditor::activationConnectsOnce()
{
    start();
    showFixture();
    QSprRender* canvas = view();
    QAnimations& animations = controller()->project()->animations;
    // receivers() takes a signature string in the form the SIGNAL() macro makes, so the
    // function-pointer form can't be used here.
    const char* const canvasSignals[] = {SIGNAL(clsnModeExit()), SIGNAL(extraAxisChanged()),
                                   SIGNAL(axisChanged(QRenderMode, QPoint)), SIGNAL(cursorChanged(QPoint))};
    // The counts after one activation are the baseline. Other objects may listen to the same
    // signals, so the test compares with these numbers and doesn't assume 1.
    QList<int> once;
    for (const char* signal : canvasSignals)
        once << Receivers::of(canvas, signal);
    const int listOnce = Receivers::of(&animations, SIGNAL(changed()));
    // A signal connected again on each activation would count three more receivers here, and each
    // edit would then be handled several times.
    for (int i = 0; i < 3; ++i)
        editor()->activate(true);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Receivers::of(canvas, canvasSignals[i]), once.at(i));
    QCOMPARE(Receivers::of(&animations, SIGNAL(changed())), listOnce);
    // Leaving the editor (for one off the canvas) takes each of them back.
    controller()->setCurrentEditor(MainEditor::Definitions);
    // Exactly one receiver fewer than the baseline: the editor drops its own connection and leaves
    // those of others alone.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Receivers::of(canvas, canvasSignals[i]), once.at(i) - 1);
    QCOMPARE(Receivers::of(&animations, SIGNAL(changed())), listOnce - 1);
}

void TstAnimationsEditor::textWindowFollowsTheAction()
{
    start();
    QAnimations& animations = showFixture();
    select(1, 0);
    AnimEditTxt* text = editor()->textDialog;
    // The code editor holds the text with plain line feeds.
    const auto airText = [&animations](int i) { return animations.actionText(i).replace("\r\n", "\n"); };
    // Hidden, it is filled on selection.
    QCOMPARE(text->text(), airText(1));
    text->show();
    // Edited while the text window is open, which must follow at once.
    widget<QSpinBox>("air_frame_time")->setValue(9);
    QCOMPARE(text->text(), airText(1));
    QVERIFY(text->text().contains(QLatin1String(", 9")));
    // Apply hands the text over, the same text when unchanged; Close hides.
    QSignalSpy applied(text, &AnimEditTxt::updateFromText);
    // "pushButton_2" is Apply and "pushButton" further down is Close.
    text->findChild<QPushButton*>("pushButton_2")->click();
    QCOMPARE(applied.count(), 1);
    // The signal carries the whole text as its first argument, with plain line feeds as the window
    // holds it.
    QCOMPARE(applied.at(0).at(0).toString(), airText(1));
    QVERIFY(text->isVisible());
    text->findChild<QPushButton*>("pushButton")->click();
    QVERIFY(!text->isVisible());
    QCOMPARE(text->windowTitle(), QStringLiteral("Edit animation as text"));
    // Being non-modal lets the user change frames in the main window while the text stays open.
    QVERIFY(!text->isModal());
    // Leaving the editor hides the window.
    text->show();
    controller()->setCurrentEditor(MainEditor::Sprites);
    QVERIFY(!text->isVisible());
}

// Each row sets one control and gives the complete frame line expected afterwards, so a change
// that spills into another field fails too. The last column differs from the value set only where
// the stored number reads back differently.
void TstAnimationsEditor::frameFieldsWriteTheModel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("frame");  // the frame dump afterwards
    QTest::addColumn<double>("shown");   // what the control shows when the frame is shown again
    // Frame 2 of action 0 starts as "0,2 0,0 t8 f0 b0/256/256 s0,0 a0 i----".
    QTest::newRow("time") << "air_frame_time" << 7.0 << "0,2 0,0 t7 f0 b0/256/256 s0,0 a0 i----" << 7.0;
    QTest::newRow("negative time") << "air_frame_time" << -1.0 << "0,2 0,0 t-1 f0 b0/256/256 s0,0 a0 i----" << -1.0;
    QTest::newRow("group") << "air_frame_grp" << 9000.0 << "9000,2 0,0 t8 f0 b0/256/256 s0,0 a0 i----" << 9000.0;
    // -1 is the blank group and is shown as -1, though other negative stored values are shown as
    // large group numbers.
    QTest::newRow("blank group") << "air_frame_grp" << -1.0 << "-1,2 0,0 t8 f0 b0/256/256 s0,0 a0 i----" << -1.0;
    QTest::newRow("group 65535 is the blank frame")
        << "air_frame_grp" << 65535.0 << "-1,2 0,0 t8 f0 b0/256/256 s0,0 a0 i----" << -1.0;
    // The group is kept in a signed 16-bit field: 40000 - 65536 = -25536. When it is shown, 65536
    // is added back, giving 40000.
    QTest::newRow("group above 32767") << "air_frame_grp" << 40000.0 << "-25536,2 0,0 t8 f0 b0/256/256 s0,0 a0 i----"
                                       << 40000.0;
    // The image number wraps to -1 in the same way, but it has no blank value, so the control
    // shows 65535 again.
    QTest::newRow("image 65535") << "air_frame_num" << 65535.0 << "0,-1 0,0 t8 f0 b0/256/256 s0,0 a0 i----" << 65535.0;
    QTest::newRow("x") << "air_frame_xaxis" << -12.0 << "0,2 -12,0 t8 f0 b0/256/256 s0,0 a0 i----" << -12.0;
    QTest::newRow("y") << "air_frame_yaxis" << 30.0 << "0,2 0,30 t8 f0 b0/256/256 s0,0 a0 i----" << 30.0;
    QTest::newRow("flip") << "air_frame_flip" << 3.0 << "0,2 0,0 t8 f3 b0/256/256 s0,0 a0 i----" << 3.0;
    QTest::newRow("blend") << "air_frame_trans" << 2.0 << "0,2 0,0 t8 f0 b2/256/256 s0,0 a0 i----" << 2.0;
    // The blend stays 0 here and the control is disabled at the time. A disabled widget still
    // takes setValue(), so the source value is written on its own.
    QTest::newRow("source") << "air_frame_transsrc" << 128.0 << "0,2 0,0 t8 f0 b0/128/256 s0,0 a0 i----" << 128.0;
    QTest::newRow("dest") << "air_frame_transdst" << 100.0 << "0,2 0,0 t8 f0 b0/256/100 s0,0 a0 i----" << 100.0;
    // The control is a check box, so 1 means checked; the frame line gains its leading "L ".
    QTest::newRow("loop") << "air_frame_loop" << 1.0 << "L 0,2 0,0 t8 f0 b0/256/256 s0,0 a0 i----" << 1.0;
    QTest::newRow("x scale") << "air_frame_xscale" << 1.5 << "0,2 0,0 t8 f0 b0/256/256 s1.5,0 a0 i----" << 1.5;
    QTest::newRow("y scale") << "air_frame_yscale" << 2.0 << "0,2 0,0 t8 f0 b0/256/256 s0,2 a0 i----" << 2.0;
    QTest::newRow("angle") << "air_frame_angle" << -45.0 << "0,2 0,0 t8 f0 b0/256/256 s0,0 a-45 i----" << -45.0;
    QTest::newRow("offset") << "air_frame_intp_offset" << 1.0 << "0,2 0,0 t8 f0 b0/256/256 s0,0 a0 iO---" << 1.0;
    QTest::newRow("blend flag") << "air_frame_intp_blend" << 1.0 << "0,2 0,0 t8 f0 b0/256/256 s0,0 a0 i-B--" << 1.0;
    QTest::newRow("scale flag") << "air_frame_intp_scale" << 1.0 << "0,2 0,0 t8 f0 b0/256/256 s0,0 a0 i--S-" << 1.0;
    QTest::newRow("angle flag") << "air_frame_intp_angle" << 1.0 << "0,2 0,0 t8 f0 b0/256/256 s0,0 a0 i---A" << 1.0;
}

namespace {
// Sets a value through the widget so that its change signal fires as for a user. These setters
// stay silent when the value is already there, so a row must choose a different one to cause a
// write.
void setControl(QWidget* w, double value)
{
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        spin->setValue(int(value));
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(w))
        real->setValue(value);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(int(value));
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        check->setChecked(value != 0);
}

// The counterpart of setControl(), which brings different widgets to one number so that a single
// column can hold the expected value.
double controlValue(QWidget* w)
{
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return spin->value();
    if (auto* real = qobject_cast<QDoubleSpinBox*>(w))
        return real->value();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex();
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return check->isChecked() ? 1 : 0;
    // Returned for an unknown widget type or a null pointer; no row expects this number, so the
    // comparison fails visibly.
    return -99999;
}
}  // namespace

void TstAnimationsEditor::frameFieldsWriteTheModel()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(QString, frame);
    QFETCH(double, shown);
    start();
    QAnimations& animations = showFixture();
    select(0, 2);
    // Pins the starting state, on which the expected lines of all rows build.
    QCOMPARE(frameText(animations, 0, 2), QStringLiteral("0,2 0,0 t8 f0 b0/256/256 s0,0 a0 i----"));
    // The two neighbours are recorded so that a write to the wrong frame is noticed.
    const QString before0 = frameText(animations, 0, 0);
    const QString before1 = frameText(animations, 0, 1);
    QSignalSpy changed(&animations, &QAnimations::changed);
    setControl(controller()->controlWidget(name, 0), value);
    QCOMPARE(frameText(animations, 0, 2), frame);
    QVERIFY(animations.modified);
    QVERIFY(editor()->isModified());
    // Asks for at least one signal, leaving open how many writes one control change causes.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(frameText(animations, 0, 0), before0);
    QCOMPARE(frameText(animations, 0, 1), before1);
    // The boxes stay with the frame.
    QCOMPARE(boxes(animations, 0, 0, Clsn2Default), QStringLiteral("(-10,-80,10,0)"));
    // Shown again from the model, the control reads back its value.
    select(0, 0);
    select(0, 2);
    // The visit to frame 0 replaces what the control held, so this value comes from the model and
    // not from the earlier setControl().
    QCOMPARE(controlValue(controller()->controlWidget(name, 0)), shown);
    QCOMPARE(editor()->currentFrame(), 2);
}

void TstAnimationsEditor::numberAndNameWriteTheAction()
{
    start();
    QAnimations& animations = showFixture();
    select(1, 1);
    widget<QSpinBox>("air_number")->setValue(250);
    QCOMPARE(animations.actionInfo(1).number, 250);
    widget<QLineEdit>("air_name")->setText(QStringLiteral("Hold on"));
    QCOMPARE(animations.actionInfo(1).name, QStringLiteral("Hold on"));
    // Number and name are stored together, so writing one must carry the other along unchanged.
    QCOMPARE(animations.actionInfo(1).number, 250);
    QVERIFY(animations.modified);
    // Renaming and renumbering leave the action's three frames in place.
    QCOMPARE(animations.frameCount(1), 3);
    QCOMPARE(animations.actionInfo(0).number, 0);
    // An action without frames keeps its name when its number changes, and the other way round.
    select(3, 0);
    QCOMPARE(widget<QLineEdit>("air_name")->text(), QStringLiteral("Empty"));
    widget<QSpinBox>("air_number")->setValue(21);
    QCOMPARE(animations.actionInfo(3).number, 21);
    QCOMPARE(animations.actionInfo(3).name, QStringLiteral("Empty"));
    widget<QLineEdit>("air_name")->setText(QStringLiteral("Nothing"));
    QCOMPARE(animations.actionInfo(3).number, 21);
    // The organizer's move finds it again by that number.
    animations.move(3, 0);
    editor()->orgChanged(false);
    // The action moved from index 3 to 0, and the selection goes with it instead of staying at 3.
    QCOMPARE(editor()->currentAction(), 0);
    QCOMPARE(labelText("air_sel_lb"), QStringLiteral("1 / 4"));
    QCOMPARE(widget<QLineEdit>("air_name")->text(), QStringLiteral("Nothing"));
}

void TstAnimationsEditor::undoChangesNothing()
{
    start();
    QAnimations& animations = showFixture();
    select(0, 2);
    widget<QSpinBox>("air_frame_time")->setValue(7);
    // Both requests are sent, and the edit has to outlast them: the time remains 7 and the list
    // remains modified.
    emit controller()->editUndo();
    emit controller()->editRedo();
    QCOMPARE(animations.frame(0, 2).time, 7);
    QVERIFY(animations.modified);
}

void TstAnimationsEditor::offsetDragAndNudges()
{
    start();
    QAnimations& animations = showFixture();
    select(0, 1);
    QSignalSpy changed(&animations, &QAnimations::changed);
    // A drag on the canvas reports the new offset: both boxes follow, two writes.
    emit view()->axisChanged(AnimationView, QPoint(20, -15));
    QCOMPARE(widget<QSpinBox>("air_frame_xaxis")->value(), 20);
    QCOMPARE(widget<QSpinBox>("air_frame_yaxis")->value(), -15);
    QCOMPARE(animations.frame(0, 1).x, 20);
    QCOMPARE(animations.frame(0, 1).y, -15);
    // One write is for x and one for y, since each spin box writes when its value changes.
    QCOMPARE(changed.count(), 2);
    // Down then up: the same y, written twice.
    changed.clear();
    action("air_pos_down")->trigger();
    // Down adds 1 to y, from -15 to -14, as y grows downwards on the canvas.
    QCOMPARE(animations.frame(0, 1).y, -14);
    QCOMPARE(widget<QSpinBox>("air_frame_yaxis")->value(), -14);
    action("air_pos_up")->trigger();
    QCOMPARE(animations.frame(0, 1).y, -15);
    QCOMPARE(changed.count(), 2);
    // Two steps left and one right: 20 - 2 + 1 = 19.
    action("air_pos_left")->trigger();
    action("air_pos_left")->trigger();
    action("air_pos_right")->trigger();
    QCOMPARE(animations.frame(0, 1).x, 19);
    QCOMPARE(widget<QSpinBox>("air_frame_xaxis")->value(), 19);
    // The canvas keeps its own copy of the frame's values, which has to follow the model.
    QCOMPARE(view()->frameData.x, 19);
    // The other fields and frames are untouched.
    QCOMPARE(frameText(animations, 0, 1), QStringLiteral("0,1 19,-15 t6 f2 b1/256/256 s0,0 a0 i----"));
    QCOMPARE(frameText(animations, 0, 0), QStringLiteral("0,0 0,0 t4 f0 b0/256/256 s0,0 a0 i----"));
}

void TstAnimationsEditor::extraCrossStaysViewState()
{
    start();
    QAnimations& animations = showFixture();
    auto* canvas = qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas));
    // The first direction: a position given in the dialog reaches the canvas.
    emit canvas->extraCrossDialog()->axisChanged(QPoint(33, -44));
    QCOMPARE(view()->extraAxis, QPoint(33, -44));
    // The other direction: the canvas position changes and the signal tells the dialog, whose
    // boxes must follow. Setting the field alone announces nothing.
    view()->extraAxis = QPoint(5, 6);
    emit view()->extraAxisChanged();
    QCOMPARE(canvas->extraCrossDialog()->findChild<QSpinBox*>("xVal")->value(), 5);
    QCOMPARE(canvas->extraCrossDialog()->findChild<QSpinBox*>("yVal")->value(), 6);
    // The extra cross belongs to the view and is not saved with an animation, so moving it must
    // not mark the list.
    QVERIFY(!animations.modified);
}

// Frame 1 of action 10 is current, so frame 0 keeps its values in each row while frames 2 and 3
// take over the one being copied. Sprites and the loop mark on frame 2 must stay where they are.
void TstAnimationsEditor::applyToNextFrames_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("frames");  // action 10 afterwards
    QTest::newRow("time") << "air_frameall_time" << "air_frame_time" << 3.0
                          << QStringList{"1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i----",
                                         "1,1 0,0 t3 f0 b0/256/256 s0,0 a0 i----",
                                         "L 1,2 0,0 t3 f0 b0/256/256 s0,0 a0 i----",
                                         "1,3 0,0 t3 f0 b0/256/256 s0,0 a0 i----"};
    QTest::newRow("flip") << "air_frameall_flip" << "air_frame_flip" << 1.0
                          << QStringList{"1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i----",
                                         "1,1 0,0 t6 f1 b0/256/256 s0,0 a0 i----",
                                         "L 1,2 0,0 t7 f1 b0/256/256 s0,0 a0 i----",
                                         "1,3 0,0 t8 f1 b0/256/256 s0,0 a0 i----"};
    // Transparency travels as a set: the blend, source and dest of the current frame, here 1, 64
    // and 256.
    QTest::newRow("transparency") << "air_frameall_trans" << "air_frame_transsrc" << 64.0
                                  << QStringList{"1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i----",
                                                 "1,1 0,0 t6 f0 b1/64/256 s0,0 a0 i----",
                                                 "L 1,2 0,0 t7 f0 b1/64/256 s0,0 a0 i----",
                                                 "1,3 0,0 t8 f0 b1/64/256 s0,0 a0 i----"};
}

void TstAnimationsEditor::applyToNextFrames()
{
    QFETCH(QString, command);
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QStringList, frames);
    start();
    QAnimations& animations = showFixture();
    select(2, 1);
    // Sets addition first, so the row can show the blend itself being carried along with the
    // source value.
    if (command == QLatin1String("air_frameall_trans"))
        widget<QComboBox>("air_frame_trans")->setCurrentIndex(1);
    setControl(controller()->controlWidget(field, 0), value);
    // Created after the current frame has been edited, so it counts only the writes of the
    // command.
    QSignalSpy changed(&animations, &QAnimations::changed);
    action(qPrintable(command))->trigger();
    // One write for each later frame; the current one is shown again.
    QCOMPARE(changed.count(), 2);
    QStringList after;
    for (int j = 0; j < animations.frameCount(2); ++j)
        after << frameText(animations, 2, j);
    QCOMPARE(after, frames);
    QCOMPARE(editor()->currentFrame(), 1);
    // Only the position is compared; the tick total behind it depends on the row.
    QCOMPARE(labelText("air_frame_sel_lb").left(5), QStringLiteral("2 / 4"));
    // On the last frame there is nothing after it.
    widget<QAbstractSlider>("air_frame_sel")->setValue(3);
    // Resets the count, because the next check is about the second trigger alone.
    changed.clear();
    action(qPrintable(command))->trigger();
    QCOMPARE(changed.count(), 0);
}

void TstAnimationsEditor::applyOnOneFrameDoesNothing()
{
    start();
    QAnimations& animations = showFixture();
    // A one-frame action made from the frameless one.
    select(3, 0);
    action("air_frame_add")->trigger();
    QCOMPARE(animations.frameCount(3), 1);
    // Adding the frame marked the list, so the flag is cleared to make the check at the end
    // meaningful.
    animations.modified = false;
    QSignalSpy changed(&animations, &QAnimations::changed);
    // Called directly, so the result holds whether or not the matching actions are enabled.
    editor()->frameAllTime();
    editor()->frameAllFlip();
    editor()->frameAllTrans();
    QCOMPARE(changed.count(), 0);
    QVERIFY(!animations.modified);
}

void TstAnimationsEditor::addFrame()
{
    start();
    QAnimations& animations = showFixture();
    // Into an action without frames: at 0.
    select(3, 0);
    action("air_frame_add")->trigger();
    QCOMPARE(animations.frameCount(3), 1);
    // A new frame has a blank sprite and 10 ticks. Its source and dest are 0, unlike the 256 of
    // the frames read from the fixture without transparency values.
    QCOMPARE(frameText(animations, 3, 0), QStringLiteral("-1,0 0,0 t10 f0 b0/0/0 s0,0 a0 i----"));
    QCOMPARE(editor()->currentFrame(), 0);
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("1 / 1 - 10 ticks"));
    // Frame commands are switched on again as soon as the action has a frame.
    QVERIFY(action("air_frame_delete")->isEnabled());
    // Else right after the current frame, which it becomes.
    select(0, 1);
    action("air_frame_add")->trigger();
    QCOMPARE(animations.frameCount(0), 4);
    QCOMPARE(editor()->currentFrame(), 2);
    QCOMPARE(frameText(animations, 0, 2), QStringLiteral("-1,0 0,0 t10 f0 b0/0/0 s0,0 a0 i----"));
    // The former frame 2 has moved to 3 with its values unchanged.
    QCOMPARE(frameText(animations, 0, 3), QStringLiteral("0,2 0,0 t8 f0 b0/256/256 s0,0 a0 i----"));
    QCOMPARE(widget<QSpinBox>("air_frame_grp")->value(), -1);
    QCOMPARE(widget<QSpinBox>("air_frame_time")->value(), 10);
    // 4 + 6 + 10 = 20 ticks up to the end of the new frame.
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("3 / 4 - 20 ticks"));
    QVERIFY(animations.modified);
}

// The answer in the first row is never used, because the body queues one only when the question is
// switched on.
void TstAnimationsEditor::deleteFrame_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("no question") << false << int(QMessageBox::NoButton) << true;
    QTest::newRow("yes") << true << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << true << int(QMessageBox::No) << false;
    QTest::newRow("escape") << true << int(QMessageBox::Cancel) << false;
}

void TstAnimationsEditor::deleteFrame()
{
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    start();
    // Decides whether the delete command asks, so it is set before the action is triggered.
    QMugenModel::setSetting("confirm_delete", confirm);
    QAnimations& animations = showFixture();
    select(0, 2);
    ScriptedPrompt prompt;
    if (confirm)
        prompt.buttons << QMessageBox::StandardButton(answer);
    action("air_frame_delete")->trigger();
    QCOMPARE(prompt.kinds(), confirm ? QStringList{"question"} : QStringList());
    if (confirm) {
        QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Delete frame"));
        QCOMPARE(prompt.calls.at(0).text, QStringLiteral("Do you really want to delete the frame?"));
    }
    if (!deleted) {
        QCOMPARE(animations.frameCount(0), 3);
        QVERIFY(!animations.modified);
        // The remaining steps delete further frames and rely on the first one being gone, so the
        // refusing rows end here.
        return;
    }
    // The last frame went: the one before it is shown.
    QCOMPARE(animations.frameCount(0), 2);
    QCOMPARE(editor()->currentFrame(), 1);
    // Frames of 4 and 6 ticks remain, 10 in total.
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("2 / 2 - 10 ticks"));
    // A middle frame: its successor takes its place.
    prompt.buttons << QMessageBox::Yes;
    // The scroll bar goes to the first of the two remaining frames, so the frame being deleted has
    // one after it.
    widget<QAbstractSlider>("air_frame_sel")->setValue(0);
    action("air_frame_delete")->trigger();
    QCOMPARE(editor()->currentFrame(), 0);
    // This is the former frame 1, now at index 0. The index itself didn't change, so the content
    // has to be compared.
    QCOMPARE(frameText(animations, 0, 0), QStringLiteral("0,1 3,-2 t6 f2 b1/256/256 s0,0 a0 i----"));
    // The only frame: nothing is current.
    prompt.buttons << QMessageBox::Yes;
    action("air_frame_delete")->trigger();
    QCOMPARE(animations.frameCount(0), 0);
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("0 / 0"));
    QVERIFY(!action("air_frame_delete")->isEnabled());
    // Without a current frame, code that reads one must ask hasCurrentFrame() first.
    QVERIFY(!editor()->hasCurrentFrame());
}

// The loop mark is on frame 2 and takes effect once playback has passed it. From 0 the first round
// is 0, 1, 2, 3 and then repeats 2, 3. From 3 the mark has not been met yet, so playback first
// goes back to 0.
void TstAnimationsEditor::playback_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("frames");
    QTest::newRow("from 0") << 0 << QList<int>{0, 1, 2, 3, 2, 3, 2};
    QTest::newRow("from 3") << 3 << QList<int>{3, 0, 1, 2, 3, 2, 3};
}

void TstAnimationsEditor::playback()
{
    QFETCH(int, from);
    QFETCH(QList<int>, frames);
    start();
    QAnimations& animations = showFixture();
    select(2, from);
    QAnimationsEditor* air = editor();
    // Each timeout comes at the end of its wait.
    qint64 now = 5000;
    // Replaces the editor's time source with a variable the test moves by hand. The lambda holds a
    // reference, so the variable must live as long as playback may read it.
    air->playNow = [&now] { return now; };
    action("air_play")->setChecked(true);
    QVERIFY(air->isPlaying());
    QVERIFY(action("air_play")->isChecked());
    QVERIFY(!action("air_stop")->isChecked());
    // Frame controls and frame commands rest while playing; adding a frame and the scroll bar do not.
    QVERIFY(!control("air_frame_time")->isEnabled());
    QVERIFY(!action("air_frame_delete")->isEnabled());
    QVERIFY(action("air_frame_add")->isEnabled());
    // The first frame and its wait are recorded before any timeout, which is why the loop below
    // starts at step 1.
    QList<int> shown{air->currentFrame()};
    QList<int> intervals{air->playTimer.interval()};
    for (int step = 1; step < frames.size(); ++step) {
        // The time moves on by exactly the wait last set, then the timeout is called directly. No
        // real time passes, so the result doesn't depend on the machine's speed.
        now += intervals.last();
        air->playTimeOut();
        shown << air->currentFrame();
        intervals << air->playTimer.interval();
        // The canvas must show the same frame as the editor after each step.
        QCOMPARE(view()->frameIndex, air->currentFrame());
    }
    QCOMPARE(shown, frames);
    // Each frame stays its own time (5, 6, 7, 8 ticks) at 60 ticks a second,
    // rounded to the millisecond without the roundings adding up.
    qint64 ticks = 0;
    qint64 played = 0;
    for (int step = 0; step < frames.size(); ++step) {
        // Frames 0 to 3 of action 10 last 5, 6, 7 and 8 ticks, so the time is 5 plus the frame's
        // index.
        const int time = 5 + frames.at(step);
        ticks += time;
        played += intervals.at(step);
        // Five ticks are 83.3 ms, and a timer takes whole milliseconds, so a wait may be off by
        // less than one.
        QVERIFY(qAbs(intervals.at(step) - time * 1000.0 / 60) < 1);
        // The sum of the waits is compared with the time of all ticks so far. After frames 0 and 1
        // that is 11 ticks, or 183.3 ms; waits rounded one by one would drift away from it.
        QCOMPARE(played, PlayClock::msAt(ticks));
    }
    QCOMPARE(labelText("air_frame_sel_lb").left(5), QStringLiteral("%1 / 4").arg(frames.last() + 1));

    // Play and Stop act as a pair: checking one clears the other.
    action("air_stop")->setChecked(true);
    QVERIFY(!air->isPlaying());
    QVERIFY(!action("air_play")->isChecked());
    QVERIFY(control("air_frame_time")->isEnabled());
    // Playing moves the current frame many times, and none of that may count as an edit.
    QVERIFY(!animations.modified);
    // Play from the same frame again starts the loop over at 0.
    action("air_play")->setChecked(true);
    QCOMPARE(air->loopStart, 0);
    // Leaving the editor stops it.
    controller()->setCurrentEditor(MainEditor::Sprites);
    QVERIFY(!air->isPlaying());
    QVERIFY(action("air_stop")->isChecked());
}

// The largest delay is just under a tick, which lasts 16.7 ms.
void TstAnimationsEditor::playKeepsTheEnginesPace_data()
{
    QTest::addColumn<int>("late"); // ms each timeout comes after its wait
    QTest::newRow("on time") << 0;
    QTest::newRow("3 ms late") << 3;
    QTest::newRow("nearly a tick late") << 16;
}

void TstAnimationsEditor::playKeepsTheEnginesPace()
{
    QFETCH(int, late);
    start();
    showFixture();
    select(2, 0);
    QAnimationsEditor* air = editor();
    // Time starts at 0, so the end of a frame in milliseconds is simply the time of all ticks so
    // far.
    qint64 now = 0;
    air->playNow = [&now] { return now; };
    action("air_play")->setChecked(true);
    // Six minutes of the looping action: 10,000 frames of 5 to 8 ticks.
    for (int step = 0; step < 10000; ++step) {
        // Each timeout comes late by the same amount, and the next wait has to be shortened for
        // it. With 16 ms, frame 0 ends at about 99 instead of 83, so frame 1, due to end at 183,
        // is left about 84 ms of its 100.
        now += air->playTimer.interval() + late;
        air->playTimeOut();
    }
    // The frame shown now ends when its ticks say, however late the timeouts were.
    QVERIFY(air->playClock.ticks() > 10000 * 5);
    // The moment now plus the remaining wait must hit the tick count exactly. If each delay were
    // simply added, 10,000 steps of 3 ms would be 30 seconds off.
    QCOMPARE(now + air->playTimer.interval(), PlayClock::msAt(air->playClock.ticks()));
    action("air_stop")->setChecked(true);
}

void TstAnimationsEditor::playHoldsOnNegativeTime()
{
    start();
    showFixture();
    QAnimationsEditor* air = editor();
    select(1, 0);
    // The time stands still at 0, so the first wait is the frame's full length.
    air->playNow = [] { return qint64(0); };
    action("air_play")->setChecked(true);
    // Frame 0 lasts 4 ticks: 4 * 1000 / 60 = 66.7, rounded to 67.
    QCOMPARE(air->playTimer.interval(), 67);
    air->playTimeOut();
    // Frame 1 holds for ever: playback stops there with Stop on.
    QCOMPARE(air->currentFrame(), 1);
    QVERIFY(!air->isPlaying());
    QVERIFY(action("air_stop")->isChecked());
    QVERIFY(!action("air_play")->isChecked());
    // The frame fields come back by themselves, as they do when the user presses Stop.
    QVERIFY(control("air_frame_time")->isEnabled());
    // Play on it stops at once.
    action("air_play")->setChecked(true);
    // The current frame is still the one with time -1, so there is nothing to wait for and Play
    // doesn't stay on.
    QVERIFY(!air->isPlaying());
    QVERIFY(action("air_stop")->isChecked());
}

void TstAnimationsEditor::playWithoutFramesDoesNothing()
{
    start();
    showFixture();
    QAnimationsEditor* air = editor();
    select(3, 0);
    // Play is enabled for a frameless action, so the editor has to refuse here and put both
    // actions back.
    action("air_play")->setChecked(true);
    QVERIFY(!air->isPlaying());
    QVERIFY(!action("air_play")->isChecked());
    QVERIFY(action("air_stop")->isChecked());
    // Disabled because there is no frame, not because playback is running.
    QVERIFY(!control("air_frame_time")->isEnabled());
}

void TstAnimationsEditor::drawingModes()
{
    start();
    showFixture();
    select(0, 1);
    action("air_clsn_add1")->setChecked(true);
    QVERIFY(view()->clsnMode);
    // Cast to int so that QCOMPARE compares plain numbers and can print them when they differ.
    QCOMPARE(int(view()->clsnKind), int(Clsn1));
    action("air_clsn_add2")->setChecked(true);
    // The two drawing actions exclude each other, while the mode itself stays on and only the kind
    // changes.
    QVERIFY(!action("air_clsn_add1")->isChecked());
    QVERIFY(view()->clsnMode);
    QCOMPARE(int(view()->clsnKind), int(Clsn2));
    // A right click on the canvas ends the mode: both actions go off.
    emit view()->clsnModeExit();
    QVERIFY(!action("air_clsn_add1")->isChecked());
    QVERIFY(!action("air_clsn_add2")->isChecked());
    action("air_clsn_add1")->setChecked(true);
    action("air_clsn_add1")->setChecked(false);
    // Unchecking the active action ends the mode too, just like the right click.
    QVERIFY(!view()->clsnMode);
}

// The first four entries are frame 0's lists, the last four frame 1's, in the order Clsn1, Clsn2,
// Clsn1Default, Clsn2Default. The box starts as a Clsn2Default of frame 0. Switching the type
// moves it to Clsn1Default, the third entry, and switching the default moves it to Clsn2, the
// second. Commands act on frame 0, which owns the box, though frame 1 is shown.
void TstAnimationsEditor::selectedBoxCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("lists");  // frame 0 then frame 1 of action 0, kinds 0 to 3
    // On frame 1 the inherited Clsn2 default of frame 0 is selected.
    QTest::newRow("delete") << "air_clsn_del"
                            << QStringList{"", "", "", "", "(5,-60,30,-50)", "", "", ""};
    QTest::newRow("switch type") << "air_clsn_type"
                                 << QStringList{"", "", "(-10,-80,10,0)", "", "(5,-60,30,-50)", "", "", ""};
    QTest::newRow("switch default") << "air_clsn_default"
                                    << QStringList{"", "(-10,-80,10,0)", "", "", "(5,-60,30,-50)", "", "", ""};
}

// Works through the canvas, as the commands do: the selected box there carries the kind and frame
// that lead back to its list in the model.
void TstAnimationsEditor::selectedBoxCommands()
{
    QFETCH(QString, command);
    QFETCH(QStringList, lists);
    start();
    QAnimations& animations = showFixture();
    select(0, 1);
    QSprRender* canvas = view();
    int inherited = -1;
    for (int i = 0; i < canvas->boxes.size(); ++i) {
        // The canvas also holds frame 1's own box, so the inherited one is found by kind and by
        // the frame that owns it.
        if (canvas->boxes.at(i).kind == Clsn2Default && canvas->boxes.at(i).frame == 0)
            inherited = i;
    }
    // Stops the test here if the box is not found, since -1 would be used as an index on the next
    // line.
    QVERIFY(inherited >= 0);
    canvas->boxes[inherited].selected = true;
    // Set together with the box's own mark, in the same way as a selection made on the canvas.
    canvas->anySelected = true;
    action(qPrintable(command))->trigger();
    QStringList after;
    for (int frame = 0; frame < 2; ++frame) {
        // Reads all four lists of both frames, so a box left behind in its old list, or copied
        // instead of moved, would show up.
        for (int kind = 0; kind < 4; ++kind)
            after << boxes(animations, 0, frame, kind);
    }
    QCOMPARE(after, lists);
    QVERIFY(animations.modified);
}

void TstAnimationsEditor::deleteAllBoxes()
{
    start();
    QAnimations& animations = showFixture();
    select(0, 1);
    // Removes the boxes that the shown frame owns and leaves those it inherits.
    action("air_clsn_delall")->trigger();
    QCOMPARE(boxes(animations, 0, 1, Clsn1), QString());
    // The default of frame 0 still stands for frame 1.
    QCOMPARE(boxes(animations, 0, 0, Clsn2Default), QStringLiteral("(-10,-80,10,0)"));
    // The canvas showed two boxes before, the frame's own and the inherited default; the default
    // is the one left.
    QCOMPARE(view()->boxes.size(), 1);
    QCOMPARE(int(view()->boxes.at(0).kind), int(Clsn2Default));
    QVERIFY(animations.modified);
    // Every frame of the action, first to last, asking nothing.
    ScriptedPrompt prompt;
    // Starts on the last frame, so the result shows that the command also reaches the frames
    // before the current one.
    select(1, 2);
    action("air_clsn_delall_anim")->trigger();
    QVERIFY(prompt.calls.isEmpty());
    // Action 5 has a default on frame 0 and an own box on frame 2, and both must be gone.
    for (int j = 0; j < 3; ++j) {
        for (int kind = 0; kind < 4; ++kind)
            QCOMPARE(boxes(animations, 1, j, kind), QString());
    }
    // Another action's boxes are not touched.
    QCOMPARE(boxes(animations, 0, 0, Clsn2Default), QStringLiteral("(-10,-80,10,0)"));
}

void TstAnimationsEditor::copyPreviousBoxes()
{
    start();
    QAnimations& animations = showFixture();
    select(0, 1);
    // Replaces the four lists instead of adding to them, so what the frame had before is lost.
    action("air_clsn_prev")->trigger();
    // Frame 0's four lists, its default included; frame 1's own box is gone.
    for (int kind = 0; kind < 4; ++kind)
        QCOMPARE(boxes(animations, 0, 1, kind), boxes(animations, 0, 0, kind));
    // The default now belongs to frame 1 itself, where before it was inherited from frame 0.
    QCOMPARE(boxes(animations, 0, 1, Clsn2Default), QStringLiteral("(-10,-80,10,0)"));
    QCOMPARE(boxes(animations, 0, 1, Clsn1), QString());
    QVERIFY(animations.modified);
}

void TstAnimationsEditor::replicateBoxes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    // NoButton means that the body queues nothing, so the question gets no scripted answer, and
    // that must not count as Yes.
    QTest::newRow("unanswered") << int(QMessageBox::NoButton) << false;
}

void TstAnimationsEditor::replicateBoxes()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    start();
    QAnimations& animations = showFixture();
    // A dump of the whole model, so the refusing rows can show that nothing changed anywhere.
    const QStringList before = animtest::modelDump(animations);
    // Frame 0 of action 0 shows sprite 0,0, as frames 0 and 2 of action 5 do.
    select(0, 0);
    ScriptedPrompt prompt;
    if (answer != int(QMessageBox::NoButton))
        prompt.buttons << QMessageBox::StandardButton(answer);
    action("air_clsn_allinst")->trigger();
    // One question covers all frames concerned, however many show the sprite.
    QCOMPARE(prompt.kinds(), QStringList{"question"});
    QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Confirmation"));
    if (!replaced) {
        QCOMPARE(animtest::modelDump(animations), before);
        QVERIFY(!animations.modified);
        return;
    }
    // These frames of action 5 had a Clsn1 default and an own Clsn1 box. Both give way to the
    // lists of the source frame, which hold just one Clsn2 default.
    for (int frame : {0, 2}) {
        for (int kind = 0; kind < 4; ++kind)
            QCOMPARE(boxes(animations, 1, frame, kind), boxes(animations, 0, 0, kind));
    }
    // Frames of other sprites keep theirs.
    QCOMPARE(boxes(animations, 0, 1, Clsn1), QStringLiteral("(5,-60,30,-50)"));
    // Frame 1 of action 5 shows sprite 0,1, so it gets nothing although it lies between two frames
    // that do.
    QCOMPARE(boxes(animations, 1, 1, Clsn1), QString());
    QCOMPARE(boxes(animations, 2, 0, Clsn2), QString());
    QVERIFY(animations.modified);
}

void TstAnimationsEditor::boxCommandsWithoutChangeLeaveUnmodified()
{
    start();
    QAnimations& animations = showFixture();
    ScriptedPrompt prompt;
    // Nothing selected, frame 0 has no previous frame, a frame without own boxes.
    select(0, 0);
    // These three act on selected boxes, and none is selected.
    action("air_clsn_del")->trigger();
    action("air_clsn_type")->trigger();
    action("air_clsn_default")->trigger();
    action("air_clsn_prev")->trigger();
    // Action 10 has no boxes at all, so neither the frame's nor the action's delete command finds
    // anything to remove.
    select(2, 1);
    action("air_clsn_delall")->trigger();
    action("air_clsn_delall_anim")->trigger();
    // This command asks first, so a Yes is queued. Sprite 1,1 occurs in no other frame, so even
    // then nothing is written.
    prompt.buttons << QMessageBox::Yes;
    action("air_clsn_allinst")->trigger();
    QVERIFY(!animations.modified);
    QVERIFY(!editor()->isModified());
}

void TstAnimationsEditor::organizerAnswerAndStatusTexts()
{
    start();
    QAnimations& animations = showFixture();
    // Both arguments give the animation list itself. The cast brings the two pointers to the same
    // type for QCOMPARE.
    QCOMPARE(editor()->orgObject(false), static_cast<QOrganizableObject*>(&animations));
    QCOMPARE(editor()->orgObject(true), static_cast<QOrganizableObject*>(&animations));
    // After a move the same action stays selected, found by its number.
    select(2, 0);
    // The list is moved behind the editor's back, as an organizer would do it; orgChanged() then
    // tells the editor to look its action up again.
    animations.move(2, 0);
    editor()->orgChanged(false);
    QCOMPARE(editor()->currentAction(), 0);
    QCOMPARE(animations.actionInfo(0).number, 10);
    QCOMPARE(labelText("air_sel_lb"), QStringLiteral("1 / 4"));

    // Setting the guide updates no text by itself. The cursor signal below refreshes the position
    // and the guides together.
    view()->guide = QPoint(-12, 40);
    emit view()->cursorChanged(QPoint(3, -4));
    QCOMPARE(controller()->statusLabel(0)->text(), QStringLiteral("Position: 3, -4"));
    // The horizontal guide is a line at a height, so it shows the point's y, 40; the vertical
    // guide shows its x, -12.
    QCOMPARE(controller()->statusLabel(1)->text(), QStringLiteral("Horizontal guide: 40, Vertical guide: -12"));
    QCOMPARE(controller()->statusLabel(2)->text(), QString());
}

QTEST_MAIN(TstAnimationsEditor)
#include "tst_qanimationseditor.moc"
