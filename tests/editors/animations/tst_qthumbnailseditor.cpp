// The thumbnails panel in the main window on small hand-made archives: its
// registration, the group list, the thumbnail sizes, frames added to the
// current animation or made into a new one, the group each project keeps,
// and the selected sprites saved as images.

#include "project/qproject.h"
#include "editors/animations/thumbnails/qthumbmodel.h"
#include "editors/animations/thumbnails/qthumbnailseditor.h"
#include "media/animations/qanimations.h"
#include "sprites/qsprites.h"
#include "tests/editors/animations/animeditorharness.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QSpinBox>
#include <QTabBar>
#include <QtTest>

using namespace animeditortest;

namespace {
// Asks the controller for the panel on each call, so a test keeps no pointer to it from one window
// to the next. The cast gives null when nothing, or an editor of another class, is registered in
// that slot; registration() checks for this before the other calls rely on it.
QThumbnailsEditor* thumbnails()
{
    return qobject_cast<QThumbnailsEditor*>(controller()->extraEditor(SideEditor::Thumbnails));
}

// Appends one sprite per number, in the order given and all in one group. Repeated calls can
// return to an earlier group, which is how groupListInArchiveOrder() splits group 10 in two.
void addSprites(QSprites& sprites, quint16 group, const QList<quint16>& numbers, QSize size = QSize(8, 6))
{
    // Only a project without palettes gets one, so several calls on the same project add a single
    // palette between them.
    if (sprites.paletteCount() == 0)
        spritetest::addPalettes(sprites, 1);
    for (const quint16 number : numbers)
        spritetest::addSprite(sprites, group, number,
                              spritetest::patternImage(size.width(), size.height(), number), 0);
}

// Reads the texts from the box itself, so a comparison covers both which groups are listed and
// their order.
QStringList groupItems()
{
    QStringList items;
    for (int i = 0; i < thumbnails()->groupList()->count(); ++i)
        items << thumbnails()->groupList()->itemText(i);
    return items;
}

// Selects the thumbnails of those sprite numbers, in that order.
void selectNumbers(const QList<quint16>& numbers)
{
    QThumbModel* model = thumbnails()->model();
    QItemSelectionModel* selection = thumbnails()->view()->selectionModel();
    // The loop below only adds to the selection, so what an earlier call selected has to go first.
    selection->clearSelection();
    // The outer loop runs over the numbers and not over the rows, so that {2, 0} selects row 2
    // before row 0. newAnimation() expects its frames in just that order.
    for (const quint16 number : numbers) {
        for (int row = 0; row < model->rowCount(); ++row) {
            // There is no break: a number that occurs in several rows selects them all, and one
            // that is not in the shown group selects nothing.
            if (model->number(row) == number)
                selection->select(model->index(row, 0), QItemSelectionModel::Select);
        }
    }
}

// An action of n new (blank) frames.
void appendAction(QAnimations& animations, int number, int frames)
{
    animations.appendAction();
    const int i = animations.count() - 1;
    // The info is read, changed in one field and written back, so the other values of the new
    // action stay as they were made.
    AnimActionInfo info = animations.actionInfo(i);
    info.number = number;
    animations.setActionName(i, info);
    // A new action comes with one frame. Removing it first makes the final count exactly the one
    // asked for, including 0, which addAllToAnEmptyAnimation() needs.
    animations.removeFrame(i, 0);
    for (int j = 0; j < frames; ++j)
        animations.appendFrame(i);
}

// Writes each frame as group, number and time, so that one list comparison checks content, order
// and count together. A blank frame reads "-1,0 t10".
QStringList frames(const QAnimations& animations, int action)
{
    QStringList out;
    for (int j = 0; j < animations.frameCount(action); ++j) {
        const AnimFrameData d = animations.frame(action, j);
        out << QStringLiteral("%1,%2 t%3").arg(d.group).arg(d.number).arg(d.time);
    }
    return out;
}
}  // namespace

// Each test calls start() for a window, puts sprites and actions straight into the current
// project, and then calls show(), so that the panel comes up over data that is already there.
// After that the panel is driven through its box, its selection and the window's actions, and the
// result is read back from the project and the animation editor's labels.
class TstThumbnailsEditor : public QObject
{
    Q_OBJECT
    Window fixture;
    void start() { fixture.window = std::make_unique<MainWindow>(); }
    // The current project's archive shown: the animation editor and its panel become current.
    void show()
    {
        controller()->setCurrentEditor(MainEditor::Animations);
        // A failed comparison leaves show() only. The calling test is marked as failed but runs
        // on.
        QCOMPARE(controller()->currentExtraEditorId(), int(SideEditor::Thumbnails));
    }

private slots:
    void init() { fixture.init(); }
    void cleanup() { fixture.cleanup(); }

    void registration();
    void groupListInArchiveOrder();
    void thumbnailSize_data();
    void thumbnailSize();
    void addSelectedAfterTheCurrentFrame();
    void addAllToAnEmptyAnimation();
    void nothingAddedWithoutACurrentAnimation();
    void newAnimation();
    void eachProjectKeepsItsGroup();
    void saveSelectedImages();
};

void TstThumbnailsEditor::registration()
{
    start();
    QThumbnailsEditor* editor = thumbnails();
    QVERIFY(editor);
    QCOMPARE(QString(editor->name()), QStringLiteral("thumbnails"));
    QCOMPARE(editor->menuTextId(), 243);
    QVERIFY(!editor->isModified());
    QCOMPARE(editor->view()->viewMode(), QListView::IconMode);
    QVERIFY(editor->view()->uniformItemSizes());
    QCOMPARE(editor->view()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(editor->view()->iconSize(), QSize(64, 64));
    QCOMPARE(editor->view()->model(), editor->model());
    const QList<QPair<const char*, QString>> texts = {
        {"thumb_add", "Add selected to the current animation"},
        {"thumb_add_all", "Add all selected to the current animation"},
        {"thumb_new", "New animation with selected"},
        {"thumb_new_all", "New animation with all"},
        {"thumb_save", "Save selected images"}};
    // The keys are the names under which the window's actions are found; a missing one is reported
    // by its key.
    for (const auto& [key, text] : texts) {
        QAction2* a = action(key);
        QVERIFY2(a, key);
        QCOMPARE(a->text(), text);
        // Nothing to show yet: an empty project has no sprites.
        show();
        QVERIFY2(!a->isEnabled(), key);
    }
}

void TstThumbnailsEditor::groupListInArchiveOrder()
{
    start();
    QSprites& sprites = controller()->project()->sprites;
    // Group 10 is added in two parts with group 0 between them. The list must show it once, at the
    // place of its first sprite, and must not be sorted: 10, 0, 5.
    addSprites(sprites, 10, {0});
    addSprites(sprites, 0, {4, 2});
    addSprites(sprites, 10, {1});
    addSprites(sprites, 5, {0});
    show();
    QCOMPARE(groupItems(), QStringList({"10", "0", "5"}));
    // A fresh project shows group 0, its sprites in archive order.
    QCOMPARE(thumbnails()->groupList()->currentText(), QStringLiteral("0"));
    // Group 0 is the second item here, so this also shows that the panel picks it by its number
    // and does not simply take the first item.
    QCOMPARE(thumbnails()->group(), 0);
    QCOMPARE(thumbnails()->model()->rowCount(), 2);
    QCOMPARE(thumbnails()->model()->data(thumbnails()->model()->index(0, 0)).toInt(), 4);
    QCOMPARE(thumbnails()->model()->data(thumbnails()->model()->index(1, 0)).toInt(), 2);
    QVERIFY(action("thumb_new")->isEnabled());
    QVERIFY(action("thumb_save")->isEnabled());

    // Another group rebuilds the grid at once.
    thumbnails()->groupList()->setCurrentIndex(0);
    // Item 0 is group 10. Its sprites are the first and the fourth in the archive, yet they fill
    // rows 0 and 1, so a row is not an archive index.
    QCOMPARE(thumbnails()->group(), 10);
    QCOMPARE(thumbnails()->model()->rowCount(), 2);
    QCOMPARE(thumbnails()->model()->data(thumbnails()->model()->index(1, 0)).toInt(), 1);
}

void TstThumbnailsEditor::thumbnailSize_data()
{
    QTest::addColumn<QSize>("sprite");
    QTest::addColumn<QSize>("thumbnail");
    // The picture is fitted into 64 x 64 with its proportions kept: 100 * 64 / 300 is 21.3, which
    // gives 21.
    QTest::newRow("wide") << QSize(300, 100) << QSize(64, 21);
    QTest::newRow("tall") << QSize(100, 300) << QSize(21, 64);
    QTest::newRow("small ones are enlarged") << QSize(10, 5) << QSize(64, 32);
}

void TstThumbnailsEditor::thumbnailSize()
{
    QFETCH(QSize, sprite);
    QFETCH(QSize, thumbnail);
    start();
    // The sprite goes into group 0, which the panel shows without a choice in the group box.
    addSprites(controller()->project()->sprites, 0, {0}, sprite);
    show();
    const QVariant decoration = thumbnails()->model()->data(thumbnails()->model()->index(0, 0), Qt::DecorationRole);
    QCOMPARE(decoration.value<QPixmap>().size(), thumbnail);
    // There is no second sprite, so the row past the end has to give an empty variant and not a
    // pixmap.
    QVERIFY(!thumbnails()->model()->data(thumbnails()->model()->index(1, 0), Qt::DecorationRole).isValid());
}

void TstThumbnailsEditor::addSelectedAfterTheCurrentFrame()
{
    start();
    QProject* project = controller()->project();
    addSprites(project->sprites, 20, {0, 1, 2, 3, 4, 5, 6, 7});
    QAnimations& animations = project->animations;
    appendAction(animations, 0, 2);
    appendAction(animations, 1, 4);
    // The frame is selected while the sprites editor is current, so the selection has to last
    // through the switch that show() makes.
    controller()->setCurrentEditor(MainEditor::Sprites);
    editor()->setSelection(1, 1);
    show();
    // Without a group 0 nothing is shown until a group is chosen.
    QCOMPARE(thumbnails()->groupList()->currentIndex(), -1);
    QCOMPARE(thumbnails()->model()->rowCount(), 0);
    thumbnails()->groupList()->setCurrentIndex(0);
    QCOMPARE(thumbnails()->group(), 20);
    QVERIFY(action("thumb_add")->isEnabled());
    selectNumbers({3, 7});
    // From another editor: the animation editor comes back.
    controller()->setCurrentEditor(MainEditor::Sprites);
    action("thumb_add")->trigger();
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Animations));
    // Action 1 had four blank frames with frame 1 current. The two sprites go in at 2 and 3, and
    // the blank frames that stood there move on to 4 and 5.
    QCOMPARE(frames(animations, 1), QStringList({"-1,0 t10", "-1,0 t10", "20,3 t10", "20,7 t10", "-1,0 t10", "-1,0 t10"}));
    QCOMPARE(editor()->currentAction(), 1);
    // The last added frame becomes current. The index counts from 0 and the label from 1, so index
    // 3 of six frames reads "4 / 6".
    QCOMPARE(editor()->currentFrame(), 3);
    QCOMPARE(labelText("air_frame_sel_lb").left(5), QStringLiteral("4 / 6"));
    QCOMPARE(frames(animations, 0).size(), 2);
}

void TstThumbnailsEditor::addAllToAnEmptyAnimation()
{
    start();
    QProject* project = controller()->project();
    addSprites(project->sprites, 0, {5, 6, 7});
    appendAction(project->animations, 3, 0);
    // The selection takes positions and not action numbers: the action numbered 3 is the only one,
    // so it stands at 0.
    editor()->setSelection(0, 0);
    show();
    action("thumb_add_all")->trigger();
    // No thumbnail was selected; this command takes the whole group in row order. With no frame to
    // insert after, the frames begin at position 0.
    QCOMPARE(frames(project->animations, 0), QStringList({"0,5 t10", "0,6 t10", "0,7 t10"}));
    QCOMPARE(editor()->currentFrame(), 2);
}

void TstThumbnailsEditor::nothingAddedWithoutACurrentAnimation()
{
    start();
    QProject* project = controller()->project();
    addSprites(project->sprites, 0, {0, 1});
    show();
    QCOMPARE(project->animations.count(), 0);
    QVERIFY(!action("thumb_add")->isEnabled());
    QVERIFY(!action("thumb_add_all")->isEnabled());
    QVERIFY(action("thumb_new_all")->isEnabled());
    // A disabled action cannot be triggered, so the slots are called directly to show that they
    // check for a current animation themselves.
    thumbnails()->add();
    thumbnails()->addAll();
    QCOMPARE(project->animations.count(), 0);
    QVERIFY(!project->animations.modified);
}

void TstThumbnailsEditor::newAnimation()
{
    start();
    ScriptedPrompt prompt;
    QProject* project = controller()->project();
    addSprites(project->sprites, 0, {0, 1, 2});
    QAnimations& animations = project->animations;
    appendAction(animations, 0, 1);
    appendAction(animations, 1, 1);
    editor()->setSelection(0, 0);
    show();
    selectNumbers({2, 0});

    // Cancel changes nothing.
    animations.modified = false;
    // No dialog answer is queued, and the scripted prompt then rejects the dialog.
    action("thumb_new")->trigger();
    QCOMPARE(prompt.kinds(), QStringList({"exec"}));
    QCOMPARE(prompt.calls.first().title, QStringLiteral("AddAnim"));
    QCOMPARE(animations.count(), 2);
    QVERIFY(!animations.modified);

    prompt.dialogs.enqueue(acceptAddAnim(QStringLiteral("walk"), 20, 5));
    action("thumb_new")->trigger();
    QCOMPARE(animations.count(), 3);
    // The new animation goes in right after the current one, at index 1, and pushes the action
    // numbered 1 to index 2.
    QCOMPARE(animations.actionInfo(1).name, QStringLiteral("walk"));
    QCOMPARE(animations.actionInfo(1).number, 20);
    // The frames follow the order of selection, 2 before 0, and take the dialog's time of 5 and
    // not the usual 10.
    QCOMPARE(frames(animations, 1), QStringList({"0,2 t5", "0,0 t5"}));
    QCOMPARE(animations.actionInfo(2).number, 1);
    QCOMPARE(editor()->currentAction(), 1);
    QCOMPARE(labelText("air_sel_lb"), QStringLiteral("2 / 3"));

    // Nothing selected: an animation without frames.
    thumbnails()->view()->selectionModel()->clearSelection();
    prompt.dialogs.enqueue([](QDialog*) { return int(QDialog::Accepted); });
    action("thumb_new")->trigger();
    QCOMPARE(animations.count(), 4);
    // The "walk" animation at index 1 was current, so the new one lands at index 2.
    QCOMPARE(animations.frameCount(2), 0);
}

void TstThumbnailsEditor::eachProjectKeepsItsGroup()
{
    start();
    QProject* first = controller()->project();
    addSprites(first->sprites, 0, {0});
    addSprites(first->sprites, 5, {0, 1});
    show();
    thumbnails()->groupList()->setCurrentIndex(1);
    QCOMPARE(thumbnails()->group(), 5);

    controller()->newProject(false);
    QProject* second = controller()->project();
    QVERIFY(second != first);
    // Group 7 comes first in this archive, so group 0 is again not the first item when the panel
    // falls back to it.
    addSprites(second->sprites, 7, {0});
    addSprites(second->sprites, 0, {3});
    show();
    QCOMPARE(thumbnails()->group(), 0);
    QCOMPARE(thumbnails()->groupList()->currentText(), QStringLiteral("0"));

    // The first round only switches project tabs. The second also follows a visit to the sprites
    // editor, so the kept groups must outlast both kinds of change.
    for (int round = 0; round < 2; ++round) {
        controller()->projectTabs()->setCurrentIndex(int(controller()->projects().indexOf(first)));
        QCOMPARE(thumbnails()->groupList()->currentText(), QStringLiteral("5"));
        QCOMPARE(thumbnails()->model()->rowCount(), 2);
        controller()->projectTabs()->setCurrentIndex(int(controller()->projects().indexOf(second)));
        QCOMPARE(thumbnails()->groupList()->currentText(), QStringLiteral("0"));
        // The first project's group 0 holds number 0, so a 3 here proves that the grid shows the
        // second project's sprites.
        QCOMPARE(thumbnails()->model()->data(thumbnails()->model()->index(0, 0)).toInt(), 3);
        controller()->setCurrentEditor(MainEditor::Sprites);
        controller()->setCurrentEditor(MainEditor::Animations);
    }
}

void TstThumbnailsEditor::saveSelectedImages()
{
    start();
    ScriptedPrompt prompt;
    QProject* project = controller()->project();
    addSprites(project->sprites, 9000, {0, 1, 2});
    show();
    // The archive has no group 0, so nothing is shown, and nothing can be selected, until its only
    // group is chosen.
    thumbnails()->groupList()->setCurrentIndex(0);
    selectNumbers({0, 1});
    const QString folder = fixture.folder->file("out");
    QVERIFY(QDir().mkpath(folder));
    // The chosen name "spr.png" serves as a pattern: group and number are put between its base and
    // its extension, one file for each sprite.
    const QString first = folder + QStringLiteral("/spr_9000-0.png");
    const QString second = folder + QStringLiteral("/spr_9000-1.png");

    prompt.fileNames.enqueue(folder + QStringLiteral("/spr.png"));
    action("thumb_save")->trigger();
    QCOMPARE(prompt.kinds(), QStringList({"save"}));
    QCOMPARE(prompt.calls.first().title, QStringLiteral("Save image..."));
    QCOMPARE(QImage(first).size(), QSize(8, 6));
    QCOMPARE(QImage(second).size(), QSize(8, 6));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/spr_9000-2.png")));
    // The folder is kept in the project's paths. The next save dialog has to open there, which is
    // checked below.
    QCOMPARE(project->paths.value(QStringLiteral("spr_path")), folder);

    // Existing files: asked once; No leaves them alone.
    QFile::remove(second);
    prompt.calls.clear();
    prompt.fileNames.enqueue(folder + QStringLiteral("/spr.png"));
    prompt.buttons.enqueue(QMessageBox::No);
    action("thumb_save")->trigger();
    QCOMPARE(prompt.kinds(), QStringList({"save", "question"}));
    QCOMPARE(prompt.calls.first().dir, folder);
    QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(first)));
    // One file existed and one did not. No stops the whole save, so the file that was free is not
    // written either.
    QVERIFY(!QFileInfo::exists(second));

    prompt.calls.clear();
    prompt.fileNames.enqueue(folder + QStringLiteral("/spr.png"));
    prompt.buttons.enqueue(QMessageBox::Yes);
    action("thumb_save")->trigger();
    QCOMPARE(prompt.kinds(), QStringList({"save", "question"}));
    QVERIFY(QFileInfo::exists(second));

    // A file that cannot be written is named.
    if (FullDisk::available()) {
        // The name is new, so no question about existing files comes before the failure. Two
        // sprites are selected, yet there is one message, and it is checked for the second one's
        // file.
        FullDisk disk;
        prompt.calls.clear();
        prompt.fileNames.enqueue(folder + QStringLiteral("/other.bmp"));
        action("thumb_save")->trigger();
        QCOMPARE(prompt.kinds(), QStringList({"save", "critical"}));
        QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(folder + "/other_9000-1.bmp")));
    }
}

// The main function made here sets up the application object that widgets need. The moc output is
// included below because the test class is declared in this source file.
QTEST_MAIN(TstThumbnailsEditor)
#include "tst_qthumbnailseditor.moc"
