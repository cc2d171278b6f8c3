// The animation editor as a user meets it in the whole window on the sample
// character: every action and frame shows when stepped through, two open
// projects keep their own action and frame across tabs, a changed frame
// time survives File > Save and reopening and shows in the frame label, and a picture of action 0 with
// its collision boxes is written as "animation-editor-kfm.png" to the
// working folder (run it under Xvfb to see the real platform's drawing).
// The thumbnails panel beside it shows group 0, makes a new animation of
// three thumbnails and is pictured as "thumbnails-kfm.png"; action 0 is
// exported as a GIF that Qt's reader opens, and the alignment tool moves
// the offsets of action 0 alone.
// A duplicated action found by its number survives Save as and Open, and
// an action copied into a second project arrives whole.

#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/animations/dialogs/animedittxt.h"
#include "editors/animations/editor/animationgif.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/animations/thumbnails/qthumbmodel.h"
#include "editors/animations/thumbnails/qthumbnailseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"
#include "tests/support/fixturefiles.h"
#include "tests/editors/animations/animeditorharness.h"
#include "tests/editors/animations/animlistfixture.h"
#include "tests/support/scriptedprompt.h"
#include "tests/editors/animations/gifblocks.h"
#include "tests/support/testdata.h"
#include "interface/find/qquickfind.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace animeditortest;

// All tests share one fixture, set up in init() and taken down in cleanup() around each of them. A
// test first makes sure the sample is there, then calls start(), then opens projects through the
// controller. Tests that save work on a copy of the sample made by copyOfSample().
class TstAnimationEditorWindow : public QObject
{
    Q_OBJECT
    Window fixture;
    void start()
    {
        // The program's data is copied into the test folder before the main window is built, so
        // that it is in place when the window starts up.
        for (const char* data : {"presets", "iconsets", "styles", "colorsets", "shortcuts.xml"})
            fixture.folder->copyData(QLatin1String(data));
        fixture.window = std::make_unique<MainWindow>();
        fixture.showWindow();
    }
    // The sample character copied to a folder of the test, where it may be saved.
    QString copyOfSample(const QString& name)
    {
        const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
        // A null string means that the sample is absent; callers test for it and skip, and do not
        // go on with an empty path.
        return kfm.isNull() ? QString() : fixture.copyProject(kfm, name);
    }
    // The texts of the message boxes of those kinds that were shown.
    static QStringList shown(const ScriptedPrompt& prompt, const QStringList& kinds)
    {
        // Keeps the order in which the boxes appeared. Tests join the result into the failure
        // message, so an unexpected warning can be read in the log.
        QStringList texts;
        for (const PromptCall& call : prompt.calls) {
            if (kinds.contains(call.kind))
                texts << call.text;
        }
        return texts;
    }
    void showTab(QProject* project)
    {
        // The tab index is taken from the project's position in projects(), which relies on the
        // tabs and that list having the same order.
        controller()->projectTabs()->setCurrentIndex(int(controller()->projects().indexOf(project)));
        QCOMPARE(controller()->project(), project);
    }

private slots:
    void init() { fixture.init(); }
    void cleanup() { fixture.cleanup(); }

    void everyActionAndFrameShows();
    void twoProjectsKeepTheirSelection();
    void changedTimeSurvivesSaveAndReopening();
    void frameLabelFollowsTheTime();
    void duplicateFoundSavedAsAndReopened();
    void actionCopiedIntoAnotherProject();
    void screenshot();
    void thumbnailsAndGifOnTheSample();
    void gifKeepsTheEnginesTime();
    void alignmentToolOnTheSample();
};

void TstAnimationEditorWindow::everyActionAndFrameShows()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    controller()->openProject(kfm);
    QAnimations& animations = controller()->project()->animations;
    QVERIFY(animations.count() > 50);
    controller()->setCurrentEditor(MainEditor::Animations);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Animations));
    QVERIFY(workspace()->hostWidget()->isVisible());
    // Sliders count from 0 and labels from 1, so with 60 actions the slider ends at 59 and its
    // first position reads "1 / 60".
    QCOMPARE(widget<QAbstractSlider>("air_sel")->maximum(), animations.count() - 1);
    QSprRender* view = workspace()->renderer();
    int drawn = 0;
    int frames = 0;
    for (int i = 0; i < animations.count(); ++i) {
        widget<QAbstractSlider>("air_sel")->setValue(i);
        QCOMPARE(editor()->currentAction(), i);
        QCOMPARE(labelText("air_sel_lb"), QStringLiteral("%1 / %2").arg(i + 1).arg(animations.count()));
        QCOMPARE(view->actionInfo.number, animations.actionInfo(i).number);
        const int n = animations.frameCount(i);
        QCOMPARE(widget<QAbstractSlider>("air_frame_sel")->maximum(), n - 1);
        qint64 ticks = 0;
        for (int j = 0; j < n; ++j) {
            widget<QAbstractSlider>("air_frame_sel")->setValue(j);
            const AnimFrameData frame = animations.frame(i, j);
            // The label shows the running total up to and including the current frame. A negative
            // time turns the total into -1, and it stays there for the rest of the action: times
            // 5, 3, -1, 4 read 5, 8, -1, -1.
            ticks = (ticks < 0 || frame.time < 0) ? -1 : ticks + frame.time;
            QCOMPARE(view->frameIndex, j);
            // The view is compared with the whole frame record, so a stale offset, time or sprite
            // is caught as well as a wrong index.
            QVERIFY(view->frameData == frame);
            QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("%1 / %2 - %3 ticks").arg(j + 1).arg(n).arg(ticks));
            ++frames;
            drawn += !view->image.isNull();
        }
    }
    // Nearly every frame names a sprite of the archive.
    QVERIFY2(drawn > frames * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(drawn).arg(frames)));
    // Moving the sliders also fills the edit controls with new values, and that must not count as
    // an edit.
    QVERIFY(!animations.modified);
    QVERIFY(!editor()->isModified());
}

void TstAnimationEditorWindow::twoProjectsKeepTheirSelection()
{
    const QString first = copyOfSample("first");
    const QString second = copyOfSample("second");
    if (first.isNull() || second.isNull())
        QSKIP("real engine files absent: mugen/chars/kfm (set PARVANE_TESTDATA_DIR)");
    start();
    controller()->openProject(first);
    QProject* a = controller()->project();
    controller()->setCurrentEditor(MainEditor::Animations);
    // The two projects get different actions and different frames, so a selection that leaks from
    // one tab to the other cannot pass unnoticed.
    select(3, 1);
    controller()->openProject(second);
    QProject* b = controller()->project();
    QVERIFY(a != b);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Animations));
    select(7, 2);
    // Action index 3 reads as 4 in the label, and index 7 below as 8.
    const QString aLabel = QStringLiteral("4 / %1").arg(a->animations.count());
    const QString bLabel = QStringLiteral("8 / %1").arg(b->animations.count());

    // The second round repeats the checks after the trip through the sprite editor, which the
    // first round has not yet made.
    for (int round = 0; round < 2; ++round) {
        showTab(a);
        QCOMPARE(editor()->currentAction(), 3);
        QCOMPARE(editor()->currentFrame(), 1);
        QCOMPARE(labelText("air_sel_lb"), aLabel);
        // Only the leading frame number is compared here; the rest of the label depends on the
        // frame count and the times.
        QCOMPARE(labelText("air_frame_sel_lb").left(1), QStringLiteral("2"));
        QCOMPARE(workspace()->renderer()->animations, &a->animations);
        // Checks the picture as well as the controls: the shared view must have been handed the
        // frame of the project now in front.
        QVERIFY(workspace()->renderer()->frameData == a->animations.frame(3, 1));
        showTab(b);
        QCOMPARE(editor()->currentAction(), 7);
        QCOMPARE(editor()->currentFrame(), 2);
        QCOMPARE(labelText("air_sel_lb"), bLabel);
        QVERIFY(workspace()->renderer()->frameData == b->animations.frame(7, 2));
        // Through another editor and back.
        controller()->setCurrentEditor(MainEditor::Sprites);
        controller()->setCurrentEditor(MainEditor::Animations);
    }
    QVERIFY(!a->animations.modified);
    QVERIFY(!b->animations.modified);
}

void TstAnimationEditorWindow::changedTimeSurvivesSaveAndReopening()
{
    const QString definition = copyOfSample("saved");
    if (definition.isNull())
        QSKIP("real engine files absent: mugen/chars/kfm (set PARVANE_TESTDATA_DIR)");
    start();
    ScriptedPrompt prompt;
    controller()->openProject(definition);
    QProject* project = controller()->project();
    QAnimations& animations = project->animations;
    // The text of every action is kept so that the reopened file can be compared action by action,
    // not only where the edit was made.
    QStringList before;
    for (int i = 0; i < animations.count(); ++i)
        before << animations.actionText(i);
    QList<AnimFrameData> frames;
    for (int j = 0; j < animations.frameCount(2); ++j)
        frames << animations.frame(2, j);
    controller()->setCurrentEditor(MainEditor::Animations);
    select(2, 1);
    const int number = animations.actionInfo(2).number;
    // The new time must differ from the stored one, or setValue(7) would change nothing and the
    // test would prove nothing.
    QVERIFY(animations.frame(2, 1).time != 7);
    auto* time = qobject_cast<QSpinBox*>(controller()->controlWidget(QStringLiteral("air_frame_time"), 0));
    time->setValue(7);
    QCOMPARE(animations.frame(2, 1).time, 7);
    QVERIFY(editor()->isModified());

    controller()->fileSave();
    QVERIFY(!animations.modified);
    // Closing forces the next open to read the file from disk. The old project pointer is then
    // only compared, never followed.
    controller()->fileClose();
    QVERIFY(!controller()->projects().contains(project));

    controller()->openProject(definition);
    QAnimations& reopened = controller()->project()->animations;
    QCOMPARE(reopened.count(), before.size());
    controller()->setCurrentEditor(MainEditor::Animations);
    select(2, 1);
    QCOMPARE(reopened.actionInfo(2).number, number);
    QCOMPARE(reopened.frame(2, 1).time, 7);
    // This is the same spin box fetched before the project was closed. The control belongs to the
    // window, not to the project, and must show the reloaded time.
    QCOMPARE(time->value(), 7);
    for (int i = 0; i < reopened.count(); ++i) {
        // Action 2 is left out because its text holds the new time; its frames are compared one by
        // one below.
        if (i != 2)
            QCOMPARE(reopened.actionText(i), before.at(i));
    }
    // In that action only the time of that frame differs.
    frames[1].time = 7;
    QCOMPARE(reopened.frameCount(2), frames.size());
    for (int j = 0; j < frames.size(); ++j)
        QVERIFY2(reopened.frame(2, j) == frames.at(j), qPrintable(QString::number(j)));
    const QStringList problems = shown(prompt, {"warning", "critical"});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void TstAnimationEditorWindow::frameLabelFollowsTheTime()
{
    const QString definition = copyOfSample("timed");
    if (definition.isNull())
        QSKIP("real engine files absent: mugen/chars/kfm (set PARVANE_TESTDATA_DIR)");
    start();
    ScriptedPrompt prompt;
    controller()->openProject(definition);
    QAnimations& animations = controller()->project()->animations;
    controller()->setCurrentEditor(MainEditor::Animations);
    int action = 0;
    // Looks for the first action with at least three frames, so that the second frame is not the
    // last. The bound is tested first, as frameCount must not be asked past the end.
    while (action < animations.count() && animations.frameCount(action) < 3)
        ++action;
    QVERIFY(action < animations.count());
    select(action, 1);
    const int n = animations.frameCount(action);
    // For frame 1 the label adds the times of frames 0 and 1. With times of 10 and 7 it reads 17
    // ticks, and 20 once the second frame lasts 3 longer.
    const qint64 before = animations.frame(action, 0).time + animations.frame(action, 1).time;
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("2 / %1 - %2 ticks").arg(n).arg(before));
    // The spin box as the author types into it: the second frame lasts 3 ticks longer.
    auto* time = qobject_cast<QSpinBox*>(controller()->controlWidget(QStringLiteral("air_frame_time"), 0));
    const int was = time->value();
    time->setFocus();
    // The old number is selected so that the typed digits replace it and are not added to it;
    // Return then commits the value.
    time->selectAll();
    QTest::keyClicks(time, QString::number(was + 3));
    QTest::keyClick(time, Qt::Key_Return);
    QCOMPARE(animations.frame(action, 1).time, was + 3);
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("2 / %1 - %2 ticks").arg(n).arg(before + 3));
    QVERIFY(fixture.window->grab().save(QStringLiteral("animation-frame-label-kfm.png")));
    // Set back in the same box, it reads as before.
    time->selectAll();
    QTest::keyClicks(time, QString::number(was));
    QTest::keyClick(time, Qt::Key_Return);
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("2 / %1 - %2 ticks").arg(n).arg(before));
    // The two edits cancel out, so the flag is cleared by hand and the project does not end the
    // test as changed.
    controller()->project()->animations.modified = false;
}

void TstAnimationEditorWindow::duplicateFoundSavedAsAndReopened()
{
    const QString definition = copyOfSample("duplicated");
    if (definition.isNull())
        QSKIP("real engine files absent: mugen/chars/kfm (set PARVANE_TESTDATA_DIR)");
    start();
    ScriptedPrompt prompt;
    controller()->openProject(definition);
    QAnimations& animations = controller()->project()->animations;
    const QString original = animations.path;
    const QByteArray originalBytes = readFile(original);
    const int count = animations.count();
    // find() gives a position in the list, not an action number, and -1 when there is no match.
    // The second check shows that 9999 is free for the duplicate.
    const int stand = animations.find(0, QStringLiteral("0"));
    QVERIFY(stand >= 0);
    QCOMPARE(animations.find(0, QStringLiteral("9999")), -1);
    const QStringList standFrames = framesAndBoxes(animations, stand);
    QVERIFY(standFrames.join(' ').contains(QLatin1String("(")));  // it has boxes
    controller()->setCurrentEditor(MainEditor::Animations);
    select(stand, 0);

    // Animations > Duplicate, answered Yes with 9999.
    prompt.buttons << QMessageBox::Yes;
    prompt.dialogs << [](QDialog* dialog) {
        auto* spin = dialog->findChild<QSpinBox*>();
        // Without a spin box the dialog is refused, no copy is made, and the count check below
        // fails with a clear message.
        if (!spin)
            return int(QDialog::Rejected);
        spin->setValue(9999);
        return int(QDialog::Accepted);
    };
    action("air_duplicate")->trigger();
    QCOMPARE(animations.count(), count + 1);
    // The duplicate goes right behind its source, not to the end of the list.
    QCOMPARE(animations.actionInfo(stand + 1).number, 9999);

    // Found again from elsewhere through the quick-find bar.
    select(count - 1, 0);
    auto* bar = fixture.window->findChild<QQuickFind*>();
    QVERIFY(bar);
    controller()->actions()->find("edit_find_replace")->setChecked(true);
    // Exactly one toggle is left on, so the search does not depend on what the bar has switched on
    // by default.
    for (QToolButton* toggle : bar->toggles)
        toggle->setChecked(toggle == bar->toggles[QQuickFindCircular]);
    bar->findText->setText(QStringLiteral("9999"));
    bar->findButton->click();
    QCOMPARE(editor()->currentAction(), stand + 1);
    QCOMPARE(widget<QSpinBox>("air_number")->value(), 9999);

    // Save as a new AIR, then open it.
    const QString target = fixture.folder->file("copy.air");
    prompt.fileNames << target;
    prompt.buttons << QMessageBox::No;
    action("air_saveas")->trigger();
    QVERIFY(!animations.modified);
    // After Save as, the list belongs to the new file, so a later plain save would no longer go to
    // the project's AIR.
    QCOMPARE(animations.path, target);
    prompt.fileNames << target;
    action("air_open")->trigger();
    QCOMPARE(animations.count(), count + 1);
    QCOMPARE(editor()->currentAction(), 0);
    // The action is looked up again by number, since its position now comes from the file that was
    // just read.
    const int copy = animations.find(0, QStringLiteral("9999"));
    QVERIFY(copy >= 0);
    QCOMPARE(animations.actionInfo(copy).name, animations.actionInfo(stand).name);
    // Both the copy and its source must match the frames and boxes taken at the start, which shows
    // that duplicating, saving and loading lost nothing.
    QCOMPARE(framesAndBoxes(animations, copy), standFrames);
    QCOMPARE(framesAndBoxes(animations, stand), standFrames);
    // The project's own AIR file is as it was.
    QFile file(original);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte with what was read before any edit.
    QCOMPARE(file.readAll(), originalBytes);
    const QStringList problems = shown(prompt, {"warning", "critical", "information"});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

    // The picture of the copy, found again, with its text window.
    select(copy, 0);
    action("air_edit_text")->trigger();
    // Gives the event loop time to lay out and paint the text window before both pictures are
    // taken.
    QTest::qWait(50);
    const QString shot = QDir::current().absoluteFilePath("animation-list-kfm.png");
    QVERIFY(fixture.window->grab().save(shot));
    QVERIFY(editor()->textDialog->grab().save(QDir::current().absoluteFilePath("animation-text-kfm.png")));
    qInfo("pictures written to %s", qPrintable(shot));
}

void TstAnimationEditorWindow::actionCopiedIntoAnotherProject()
{
    const QString first = copyOfSample("from");
    const QString second = copyOfSample("into");
    if (first.isNull() || second.isNull())
        QSKIP("real engine files absent: mugen/chars/kfm (set PARVANE_TESTDATA_DIR)");
    start();
    ScriptedPrompt prompt;
    controller()->openProject(first);
    QProject* a = controller()->project();
    controller()->openProject(second);
    QProject* b = controller()->project();
    QVERIFY(a != b);
    const int bCount = b->animations.count();

    showTab(a);
    controller()->setCurrentEditor(MainEditor::Animations);
    const int hit = a->animations.find(0, QStringLiteral("200"));
    QVERIFY(hit >= 0);
    const QStringList frames = framesAndBoxes(a->animations, hit);
    // More than one entry is required so that the later comparison cannot succeed on an empty
    // list.
    QVERIFY(frames.size() > 1);
    // Copy works on the current action, so the source is selected first. The lookup gave its
    // index, which need not be its number, 200.
    select(hit, 0);
    controller()->actions()->find("edit_copy")->trigger();

    showTab(b);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Animations));
    // Paste inserts behind the current action, so with action 4 selected the new one must land at
    // index 5 and become current.
    select(4, 1);
    controller()->actions()->find("edit_paste")->trigger();
    QCOMPARE(b->animations.count(), bCount + 1);
    QCOMPARE(editor()->currentAction(), 5);
    QCOMPARE(b->animations.actionInfo(5).number, 200);
    QCOMPARE(b->animations.actionInfo(5).name, a->animations.actionInfo(hit).name);
    QCOMPARE(framesAndBoxes(b->animations, 5), frames);
    QVERIFY(b->animations.modified);
    // Copying only reads: the project pasted into is changed, while the one copied from stays
    // unmodified.
    QVERIFY(!a->animations.modified);
    // No prompt of any kind is expected, not even a question about the number already being in use
    // in the second project.
    QVERIFY(prompt.calls.isEmpty());
}

void TstAnimationEditorWindow::screenshot()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    controller()->openProject(kfm);
    QAnimations& animations = controller()->project()->animations;
    controller()->setCurrentEditor(MainEditor::Animations);
    // All four box displays are switched on, so that the number of boxes in the view does not
    // depend on the default settings.
    for (const char* key : {"view_attack_clsn", "view_collision_clsn", "view_default_clsn1", "view_default_clsn2"})
        controller()->actions()->find(QLatin1String(key))->setChecked(true);
    select(0, 0);
    QCOMPARE(animations.actionInfo(0).number, 0);
    QSprRender* view = workspace()->renderer();
    // Action 0 declares two default Clsn2 boxes on its first frame.
    QCOMPARE(view->boxes.size(), 2);
    QCOMPARE(int(view->boxes.at(0).kind), int(Clsn2Default));
    QVERIFY(!view->image.isNull());
    // On the first frame the running total is just that frame's own time.
    QCOMPARE(labelText("air_frame_sel_lb"), QStringLiteral("1 / %1 - %2 ticks")
                                                .arg(animations.frameCount(0))
                                                .arg(animations.frame(0, 0).time));
    // Sent by hand, as no mouse moves over the view during the test.
    emit view->cursorChanged(QPoint(0, 0));
    QTest::qWait(50);

    // Each box's outline is drawn in its colour.
    const QImage shot = workspace()->hostWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const ClsnBox& box : std::as_const(view->boxes)) {
        // Takes the middle of the upper edge. A box may be stored with top and bottom swapped, so
        // the smaller of the two is used: top 40 and bottom 10 give y = 10.
        const QPoint edge(box.screen.center().x(), qMin(box.screen.top(), box.screen.bottom()));
        QVERIFY(shot.rect().contains(edge));
        // The index 3 is the colour of the default Clsn2 boxes, the kind checked above. Both sides
        // are reduced to plain RGB for an exact match.
        QCOMPARE(QColor(shot.pixel(edge)).rgb(), view->clsnColors[3].rgb());
    }
    const QString file = QDir::current().absoluteFilePath("animation-editor-kfm.png");
    QVERIFY(fixture.window->grab().save(file));
    qInfo("picture written to %s", qPrintable(file));
}

void TstAnimationEditorWindow::thumbnailsAndGifOnTheSample()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    ScriptedPrompt prompt;
    controller()->openProject(kfm);
    QProject* project = controller()->project();
    QAnimations& animations = project->animations;
    QSprites& sprites = project->sprites;
    controller()->setCurrentEditor(MainEditor::Animations);

    // The panel beside the editor shows group 0 of the archive.
    QCOMPARE(controller()->currentExtraEditorId(), int(SideEditor::Thumbnails));
    auto* thumbnails = qobject_cast<QThumbnailsEditor*>(controller()->extraEditor(SideEditor::Thumbnails));
    QVERIFY(thumbnails);
    QVERIFY(thumbnails->view()->isVisible());
    QVERIFY(thumbnails->groupList()->isVisible());
    QCOMPARE(thumbnails->groupList()->currentText(), QStringLiteral("0"));
    // Collected in archive order, which is the order the rows of the model are checked against.
    QList<quint16> groupZero;
    for (int i = 0; i < sprites.count(); ++i) {
        if (sprites.info(uint(i)).group == 0)
            groupZero << sprites.info(uint(i)).number;
    }
    // Three rows are selected further down, so the group has to hold at least three sprites.
    QVERIFY(groupZero.size() >= 3);
    QThumbModel* model = thumbnails->model();
    QCOMPARE(model->rowCount(), groupZero.size());
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(model->number(row), groupZero.at(row));
    for (const char* key : {"thumb_add", "thumb_add_all", "thumb_new", "thumb_new_all", "thumb_save"})
        QVERIFY2(action(key)->isEnabled(), key);

    // A new animation of three thumbnails, after the current one.
    select(0, 0);
    const int before = animations.count();
    // Each call adds one row to the selection, and the frames must come out in the same order:
    // rows 0, 1 and 2 become frames 0, 1 and 2.
    for (const int row : {0, 1, 2})
        thumbnails->view()->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select);
    // The answer carries the name, the number and the time per frame. It is queued before the
    // trigger because the dialog runs inside it.
    prompt.dialogs.enqueue(acceptAddAnim(QStringLiteral("From thumbnails"), 9876, 4));
    action("thumb_new")->trigger();
    QCOMPARE(animations.count(), before + 1);
    QCOMPARE(animations.actionInfo(1).number, 9876);
    QCOMPARE(animations.frameCount(1), 3);
    for (int j = 0; j < 3; ++j) {
        QCOMPARE(animations.frame(1, j).group, qint16(0));
        // Cast so that both numbers are compared as unsigned 16-bit values; a signed reading of
        // 40000 would be -25536.
        QCOMPARE(quint16(animations.frame(1, j).number), groupZero.at(j));
        QCOMPARE(animations.frame(1, j).time, 4);
    }
    // The new animation stands at index 1 and has become the current one, so the label reads 2 of
    // one more than before.
    QCOMPARE(labelText("air_sel_lb"), QStringLiteral("2 / %1").arg(before + 1));
    QCOMPARE(widget<QSpinBox>("air_number")->value(), 9876);
    QVERIFY(editor()->isModified());
    QTest::qWait(50);
    const QString picture = QDir::current().absoluteFilePath("thumbnails-kfm.png");
    QVERIFY(fixture.window->grab().save(picture));
    qInfo("picture written to %s", qPrintable(picture));

    // Action 0 as a GIF: one image per frame, each with its delay.
    select(0, 0);
    const QString file = fixture.folder->file("stand.gif");
    prompt.fileNames.enqueue(file);
    action("air_save_gif")->trigger();
    QImageReader reader(file, "gif");
    QCOMPARE(reader.imageCount(), animations.frameCount(0));
    // The file is read twice on purpose: Qt's reader shows that the images decode, and parseGif
    // gives the stored delay of each one.
    const GifFile written = parseGif(readFile(file));
    QCOMPARE(written.images.size(), animations.frameCount(0));
    qint64 shownFrom = 0;
    for (int j = 0; j < animations.frameCount(0); ++j) {
        QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
        const qint32 time = animations.frame(0, j).time;
        // The delay depends on where the frame starts as well as on its length. Three frames of
        // one tick last 5 hundredths of a second together, which three equal whole delays cannot
        // add up to.
        QCOMPARE(written.images.at(j).delay, int(gifDelay(shownFrom, time)));
        // A negative time adds nothing to the start of the next frame.
        shownFrom += qMax(0, time);
    }
    // The project remembers the folder of the export, without the file name.
    QCOMPARE(project->paths.value(QStringLiteral("gif_path")), fixture.folder->path());
    QStringList problems;
    for (const PromptCall& call : prompt.calls) {
        if (call.kind == QLatin1String("warning") || call.kind == QLatin1String("critical"))
            problems << call.text;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void TstAnimationEditorWindow::gifKeepsTheEnginesTime()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    ScriptedPrompt prompt;
    controller()->openProject(kfm);
    QAnimations& animations = controller()->project()->animations;
    controller()->setCurrentEditor(MainEditor::Animations);
    // Action 0 as 69 frames of one tick: 1150 ms at the engine's 60 ticks a second.
    AnimFrameData tick = animations.frame(0, 0);
    tick.time = 1;
    // At most one of these two loops runs: the action is padded if it is shorter than 69 frames
    // and cut from its end if it is longer.
    while (animations.frameCount(0) < 69)
        animations.appendFrame(0);
    while (animations.frameCount(0) > 69)
        animations.removeFrame(0, animations.frameCount(0) - 1);
    // Every frame is overwritten, the original ones included, so that all 69 are alike and last
    // one tick.
    for (int j = 0; j < 69; ++j)
        animations.setFrame(0, j, tick);
    select(0, 0);
    const QString file = fixture.folder->file("ticks.gif");
    prompt.fileNames.enqueue(file);
    action("air_save_gif")->trigger();
    const GifFile written = parseGif(readFile(file));
    QVERIFY(written.ok);
    QCOMPARE(written.images.size(), 69);
    int total = 0;
    for (const GifImage& image : written.images) {
        // Whole hundredths, each within one of the frame's 1.67.
        QVERIFY2(image.delay == 1 || image.delay == 2, qPrintable(QString::number(image.delay)));
        total += image.delay;
    }
    // 69 ticks at 60 a second are 115 hundredths, for instance 46 delays of 2 and 23 of 1.
    // Rounding each frame by itself would give 69 * 2 = 138, or 1380 ms.
    QCOMPARE(total * 10, 1150);
    animations.modified = false;
}

void TstAnimationEditorWindow::alignmentToolOnTheSample()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    ScriptedPrompt prompt;
    controller()->openProject(kfm);
    QAnimations& animations = controller()->project()->animations;
    controller()->setCurrentEditor(MainEditor::Animations);
    // Starts on the second frame, so that the jump back to the first one after Apply can be seen
    // at the end.
    select(0, 1);
    QList<AnimFrameData> before;
    for (int j = 0; j < animations.frameCount(0); ++j)
        before << animations.frame(0, j);
    // The first frame of the next action stands for those the tool was not asked to move.
    const AnimFrameData untouched = animations.frame(1, 0);
    QVERIFY(action("air_frame_align")->isEnabled());
    int shownX = 0;
    // Capturing by reference works because the dialog runs and closes within trigger(), while
    // these locals still exist.
    prompt.dialogs.enqueue([&](QDialog* dialog) {
        auto* list = dialog->findChild<QListView*>("list");
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
        dialog->findChild<QSpinBox*>("xVal")->setValue(5);
        dialog->findChild<QSpinBox*>("yVal")->setValue(-3);
        dialog->findChild<QPushButton*>("pushButton")->click();
        // While the tool stays open the editor shows the action again from its first frame.
        shownX = widget<QSpinBox>("air_frame_xaxis")->value();
        // Closing with Rejected does not take back what Apply has done; the offsets checked below
        // stay moved.
        return int(QDialog::Rejected);
    });
    action("air_frame_align")->trigger();
    // The recorded title matches the dialog's object name, not its window title "Alignment tool".
    QCOMPARE(prompt.calls.first().title, QStringLiteral("AnimAlign"));
    for (int j = 0; j < before.size(); ++j) {
        // One Apply moves every frame of the action by (5, -3), not only the frame that was on
        // show.
        QCOMPARE(animations.frame(0, j).x, before.at(j).x + 5);
        QCOMPARE(animations.frame(0, j).y, before.at(j).y - 3);
    }
    QVERIFY(animations.frame(1, 0) == untouched);
    QCOMPARE(shownX, before.first().x + 5);
    QCOMPARE(editor()->currentFrame(), 0);
    QVERIFY(editor()->isModified());
}

QTEST_MAIN(TstAnimationEditorWindow)
#include "tst_animationeditorwindow.moc"
