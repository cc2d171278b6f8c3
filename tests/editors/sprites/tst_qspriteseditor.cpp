// The sprite editor in the main window: its registration, menu, actions and
// panel controls, the enabling rule, the selection texts, the onion skin and
// each archive's own state across project tabs.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qclickablelabel.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QtTest>
#include <memory>

namespace {
// QObject::receivers is protected; the count tells whether a pair is connected once.
struct Receivers : QObject
{
    // Takes the string the SIGNAL() macro builds, since receivers() compares against that encoded
    // form; a bare signature would not match. The result counts every receiver of the signal, not
    // only the editor.
    static int of(const QObject* sender, const char* signal)
    {
        return static_cast<const Receivers*>(sender)->receivers(signal);
    }
};

// The same opaque colour goes into both formats, so the pixel format alone decides which depth the
// info text names: RGB32 reads as 24 bits and ARGB32 as 32 bits, although no pixel is transparent.
QImage rgbImage(int w, int h, QImage::Format format)
{
    QImage image(w, h, format);
    image.fill(qRgba(10, 200, 30, 255));
    return image;
}

// Sprites 0..4: indexed 120x80 (9,1) with palette 1; RGB32 120x80 (2,0); ARGB32 120x80 (2,1);
// linked to sprite 0 (3,0); group 65535 with axis -5, 7 and palette 0.
void fillFixture(QSprites& sprites)
{
    // With recording off the fixture leaves the undo stack empty, which selectionTexts() relies on
    // when it expects a count of 0.
    sprites.setRecordUndo(false);
    // The two seeds give palettes with different colours, so switchToSpritePalette() can tell from
    // a colour which one the view uses.
    for (int seed = 0; seed < 2; ++seed) {
        const QRGBPal colours = spritetest::palette(seed);
        sprites.addPalette(colours.bytes(), false, 1, qint16(seed + 1));
    }
    // The last three arguments are the palette index and the x and y axis. Sprite 0 uses palette 1
    // and sprite 4 palette 0, so moving between them can show whether the current palette follows
    // the sprite.
    spritetest::addSprite(sprites, 9, 1, spritetest::patternImage(120, 80, 1), 1, 60, 80);
    spritetest::addSprite(sprites, 2, 0, rgbImage(120, 80, QImage::Format_RGB32));
    spritetest::addSprite(sprites, 2, 1, rgbImage(120, 80, QImage::Format_ARGB32));
    // The first number is the index of the sprite linked to, so sprite 0 has to be in the archive
    // already.
    spritetest::addLinked(sprites, 0, 3, 0);
    spritetest::addSprite(sprites, 65535, 0, spritetest::patternImage(10, 10, 2), 0, -5, 7);
    // Recording comes back on and the modified flag is cleared last, so a test sees only the
    // changes it makes itself.
    sprites.setRecordUndo(true);
    sprites.setModified(false);
}

QString labelText(const char* control, int copy = 0)
{
    auto* label = qobject_cast<QLabel*>(QInterface::instance()->controlWidget(QLatin1String(control), copy));
    return label ? label->text() : QStringLiteral("<none>");
}

// The fallback lies outside the ranges of the group and axis boxes, -32768 to 65535, so a missing
// box cannot pass for an expected value.
int spinValue(const char* control)
{
    auto* spin = qobject_cast<QSpinBox*>(QInterface::instance()->controlWidget(QLatin1String(control), 0));
    return spin ? spin->value() : -99999;
}

// Works for scroll bars and sliders alike, as both derive from QAbstractSlider. The result is null
// when the control is missing or of another kind, and the callers use it unchecked.
QAbstractSlider* slider(const char* control, int copy = 0)
{
    return qobject_cast<QAbstractSlider*>(QInterface::instance()->controlWidget(QLatin1String(control), copy));
}

// The common base class covers check boxes as well as push and tool buttons, so isChecked() and
// setChecked() work whatever widget the control table builds. Null when there is no such button.
QAbstractButton* button(const char* control, int copy = 0)
{
    return qobject_cast<QAbstractButton*>(QInterface::instance()->controlWidget(QLatin1String(control), copy));
}
}  // namespace

// Each test runs between init(), which makes a temporary application folder, and cleanup(), which
// resets the fixture. The test itself calls start() to build the window; the helpers below go
// through the interface singleton and are used after that. QObject has to stay the first base
// class, as moc requires.
class TstSpritesEditor : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QSpritesEditor* editor() { return qobject_cast<QSpritesEditor*>(controller()->editor(MainEditor::Sprites)); }
    // The renderer belongs to the canvas workspace, not to the editor, so the checks on it show
    // what the editor has passed on to the view.
    QSprRender* view() { return qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas))->renderer(); }
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    // Separate from init() so that a test can write its configuration first; transparencyAtStart()
    // saves a config.xml before the window is built.
    void start() { window = std::make_unique<MainWindow>(); }
    // The current project with the fixture archive, shown in the sprite editor.
    QSprites& showFixture()
    {
        // The archive is filled before the editor is shown and activated, so the panel reads all
        // five sprites at once. The reference stays tied to this project, even when a test later
        // makes another one current.
        QSprites& sprites = controller()->project()->sprites;
        fillFixture(sprites);
        controller()->setCurrentEditor(MainEditor::Sprites);
        editor()->activate(true);
        return sprites;
    }

private slots:
    void init() { folder = std::make_unique<TempAppFolder>(); }
    // Qt Test also runs this after a failed check, which leaves the test function early, so the
    // next test starts with a new window and folder.
    void cleanup() { reset(); }

    void registration();
    void menuAndControls();
    void emptyArchive();
    void enablingRuleFollowsTheIndex();
    void selectionTexts_data();
    void selectionTexts();
    void outOfRangeIndex();
    void definePosRefreshesTheSameIndex();
    void shrinkingKeepsTheLastSprite();
    void organizerMoveFollowsTheSprite();
    void switchToSpritePalette();
    void onionSkin();
    void transparencyAtStart();
    void statusTexts_data();
    void statusTexts();
    void activatingTwiceConnectsOnce();
    void projectsKeepTheirState();
    void startDir();
    void confirmDiscard_data();
    void confirmDiscard();
    void copyNeedsASprite();
};

void TstSpritesEditor::registration()
{
    start();
    QSpritesEditor* sprites = editor();
    QVERIFY(sprites);
    // The numbers are written out instead of taken from the enums, so renumbering an enum shows up
    // here. The workspace id 1 is the one that must be current after the switch below.
    QCOMPARE(sprites->id(), 1);
    QCOMPARE(QByteArray(sprites->name()), QByteArray("editor_sff"));
    QCOMPARE(QByteArray(sprites->groupName()), QByteArray("sprites"));
    QCOMPARE(sprites->features(), 7);
    QCOMPARE(sprites->workspaceId(), 1);
    QCOMPARE(sprites->projectTypes(), 15);
    QCOMPARE(sprites->menuTextId(), 69);
    QVERIFY(action("editor_sff"));
    QVERIFY(controller()->leftPage("sprites"));
    // The definitions editor, registered first, is current at start; the switch shows the canvas page.
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Definitions));
    controller()->setCurrentEditor(MainEditor::Sprites);
    QCOMPARE(controller()->currentWorkspaceId(), 1);
    // A fresh archive gets a fresh record.
    QVERIFY(sprites->editorData());
    QCOMPARE(sprites->editorData()->onionSkin, false);
    QCOMPARE(sprites->editorData()->onionSprite, 0);
}

void TstSpritesEditor::menuAndControls()
{
    // The entry is looked up by its menu pointer, not its text, so the text can be checked on its
    // own. The index stays -1 if the menu is not in the bar, and the check after the loop stops
    // the test before that index is used.
    start();
    const QList<QAction*> bar = window->menuBar()->actions();
    int sprites = -1;
    for (int i = 0; i < bar.size(); ++i) {
        if (bar.at(i)->menu() == editor()->menu())
            sprites = i;
    }
    QVERIFY(sprites >= 0);
    QCOMPARE(bar.at(sprites)->text(), QStringLiteral("Sprites"));
    // In the order the editors are built: behind the definitions' menu, in front of the palettes
    // panel's, which went in before the sixth entry, and the animations'.
    QCOMPARE(bar.at(sprites - 1)->text(), QStringLiteral("Definitions"));
    QCOMPARE(bar.at(sprites + 1)->text(), QStringLiteral("Palettes"));
    QCOMPARE(bar.at(sprites + 2)->text(), QStringLiteral("Animations"));
    QCOMPARE(bar.at(bar.size() - 2)->menu()->objectName(), QStringLiteral("menuTools"));
    QStringList entries;
    // Separators become "|" so that one list comparison covers both the order and the grouping.
    // The cast relies on each other entry being a QAction2.
    for (QAction* entry : editor()->menu()->actions())
        entries << (entry->isSeparator() ? QStringLiteral("|") : static_cast<QAction2*>(entry)->key());
    QCOMPARE(entries, (QStringList{"spr_new", "spr_open", "spr_save", "spr_saveas", "|", "spr_add", "spr_delete",
                                   "spr_openimg", "spr_saveimg", "spr_saveimg_aligned", "spr_crop", "spr_cropall",
                                   "spr_duplicate", "spr_delete_grp", "spr_rename_grp", "spr_align", "spr_edit_img",
                                   "spr_split_channels", "|", "spr_export", "spr_import", "spr_import_proj", "|",
                                   "spr_frame_spr"}));
    // Each menu command must also be a panel control and be in scope 1, but not in 2 or 7.
    for (const QString& key : entries) {
        if (key == "|")
            continue;
        QVERIFY2(controller()->controls().contains(key), qPrintable(key));
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid during the lookup.
        QAction2* command = action(key.toLatin1().constData());
        QVERIFY(command->inScope(1));
        QVERIFY(!command->inScope(7) && !command->inScope(2));
    }
    QVERIFY(action("spr_frame_spr")->isCheckable());
    QCOMPARE(action("spr_delete")->text(), QStringLiteral("Delete"));
    for (const char* key : {"spr_sel", "spr_sel_lb", "spr_grp_lb", "spr_grp", "spr_num_lb", "spr_num",
                            "spr_xaxis_lb", "spr_xaxis", "spr_yaxis_lb", "spr_yaxis", "spr_prev_grp", "spr_next_grp",
                            "spr_pos_left", "spr_pos_up", "spr_pos_right", "spr_pos_down", "spr_dec_load",
                            "spr_trans_color", "spr_switch_pal", "spr_link_lb", "spr_info_lb", "spr_onion_skin",
                            "spr_onion_sel", "spr_onion_lb", "spr_align_topleft", "spr_align_centerright"})
        QVERIFY2(controller()->controls().contains(key), key);
    QCOMPARE(labelText("spr_grp_lb"), QStringLiteral("Group:"));
    // Groups use the full unsigned 16-bit range and the axes the signed one, so a box with a
    // narrower range would cut off values that the archive can hold, such as group 65535.
    auto* group = qobject_cast<QSpinBox*>(controller()->controlWidget("spr_grp", 0));
    QCOMPARE(group->minimum(), 0);
    QCOMPARE(group->maximum(), 65535);
    auto* x = qobject_cast<QSpinBox*>(controller()->controlWidget("spr_xaxis", 0));
    QCOMPARE(x->minimum(), -32768);
    QCOMPARE(x->maximum(), 32767);
    // Two copies where the table says so.
    for (const char* key : {"spr_trans_color", "spr_onion_skin", "spr_onion_sel", "spr_onion_lb"})
        QVERIFY2(controller()->controlWidget(key, 1) && controller()->controlWidget(key, 1)
                     != controller()->controlWidget(key, 0),
                 key);
}

void TstSpritesEditor::emptyArchive()
{
    start();
    controller()->setCurrentEditor(MainEditor::Sprites);
    // The spy is set before activate(), which emits the signal while it runs. Each emission is
    // checked, so not even a passing true is accepted.
    QSignalSpy enabled(editor(), &QSpritesEditor::enabled);
    editor()->activate(true);
    QVERIFY(!enabled.isEmpty());
    for (const QList<QVariant>& emitted : enabled)
        QCOMPARE(emitted.at(0).toBool(), false);
    QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("0 / 0"));
    QCOMPARE(labelText("spr_link_lb"), QStringLiteral("---"));
    QCOMPARE(labelText("spr_info_lb"), QStringLiteral("No image"));
    // Both copies of the label are read, since an update that reached only the first would leave
    // the second one stale.
    QCOMPARE(labelText("spr_onion_lb"), QStringLiteral("0 / 0 (0, 0)"));
    QCOMPARE(labelText("spr_onion_lb", 1), QStringLiteral("0 / 0 (0, 0)"));
    QVERIFY(!button("spr_onion_skin")->isEnabled());
    QVERIFY(!button("spr_onion_skin", 1)->isEnabled());
    // Widgets that need no sprite stay usable.
    for (const char* key : {"spr_sel", "spr_trans_color", "spr_switch_pal"})
        QVERIFY2(controller()->controlWidget(key, 0)->isEnabled(), key);
    QVERIFY(view()->image.isNull());
}

void TstSpritesEditor::enablingRuleFollowsTheIndex()
{
    start();
    QSprites& sprites = showFixture();
    QSignalSpy enabled(editor(), &QSpritesEditor::enabled);
    // Starts from a valid index so that the change to false further down is a real transition.
    // updateSelRange() makes the editor announce its state again.
    editor()->definePos(2);
    editor()->updateSelRange();
    QCOMPARE(enabled.last().at(0).toBool(), true);
    QVERIFY(button("spr_onion_skin")->isEnabled());
    // An index past the end, as an unsigned -1 too, disables.
    sprites.setIndex(uint(-1));
    // setIndex() changed the archive behind the editor's back; this call makes the editor look at
    // the index again.
    editor()->updateSelRange();
    QCOMPARE(enabled.last().at(0).toBool(), false);
    QVERIFY(!editor()->hasCurrentSprite());
}

void TstSpritesEditor::selectionTexts_data()
{
    // The position text counts from 1 while the index counts from 0, so index 3 reads "4 / 5".
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("info");
    QTest::newRow("indexed") << 0 << "1 / 5" << 9 << 1 << 60 << 80 << "No linkage" << "120 x 80 pixels (8 bits)";
    QTest::newRow("rgb32") << 1 << "2 / 5" << 2 << 0 << 0 << 0 << "No linkage" << "120 x 80 pixels (24 bits)";
    QTest::newRow("argb32") << 2 << "3 / 5" << 2 << 1 << 0 << 0 << "No linkage" << "120 x 80 pixels (32 bits)";
    // A linked sprite keeps its own group, number and axis, here 3, 0 and (0, 0), but the size and
    // depth come from the image of sprite 0. The link text names the target by group and number, 9
    // and 1, not by its index.
    QTest::newRow("linked") << 3 << "4 / 5" << 3 << 0 << 0 << 0 << "Linked at 9, 1" << "120 x 80 pixels (8 bits)";
    // Checks both ends of the number handling: 65535 must not turn into -1, and the negative axis
    // must keep its sign.
    QTest::newRow("group 65535") << 4 << "5 / 5" << 65535 << 0 << -5 << 7 << "No linkage"
                                 << "10 x 10 pixels (8 bits)";
}

void TstSpritesEditor::selectionTexts()
{
    QFETCH(int, index);
    QFETCH(QString, position);
    QFETCH(int, group);
    QFETCH(int, number);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, link);
    QFETCH(QString, info);
    start();
    QSprites& sprites = showFixture();
    editor()->definePos(index);
    QCOMPARE(int(sprites.index()), index);
    // The scroll bar holds the index itself, counted from 0, unlike the label beside it.
    QCOMPARE(slider("spr_sel")->value(), index);
    QCOMPARE(labelText("spr_sel_lb"), position);
    QCOMPARE(spinValue("spr_grp"), group);
    QCOMPARE(spinValue("spr_num"), number);
    QCOMPARE(spinValue("spr_xaxis"), x);
    QCOMPARE(spinValue("spr_yaxis"), y);
    QCOMPARE(labelText("spr_link_lb"), link);
    QCOMPARE(labelText("spr_info_lb"), info);
    QCOMPARE(view()->current, index);
    QVERIFY(!view()->image.isNull());
    // Showing values recorded no edit.
    QVERIFY(!sprites.isModified());
    // Filling the spin boxes changes their values, and a handler that took this for user input
    // would write it back to the archive and leave an undo step here.
    QCOMPARE(sprites.undoStack()->count(), 0);
}

void TstSpritesEditor::outOfRangeIndex()
{
    start();
    QSprites& sprites = showFixture();
    // Sprite 4 puts values other than zero into the panel first, 65535 and -5, so the zeros below
    // prove that the boxes were cleared.
    editor()->definePos(4);
    // Calls the slot directly with 5, one past the last index 4. The archive keeps the index as
    // given, without clamping, and the panel falls back to the texts of an empty archive.
    editor()->selPosChanged(5);
    QCOMPARE(sprites.index(), 5u);
    QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("0 / 0"));
    QCOMPARE(spinValue("spr_grp"), 0);
    QCOMPARE(spinValue("spr_xaxis"), 0);
    QCOMPARE(labelText("spr_link_lb"), QStringLiteral("---"));
    QCOMPARE(labelText("spr_info_lb"), QStringLiteral("No image"));
    QVERIFY(view()->image.isNull());
    // The negative position is stored as an unsigned index, 4294967295, which is past the end like
    // any other index that is too large.
    editor()->selPosChanged(-1);
    QCOMPARE(sprites.index(), uint(-1));
    QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("0 / 0"));
}

void TstSpritesEditor::definePosRefreshesTheSameIndex()
{
    start();
    QSprites& sprites = showFixture();
    editor()->definePos(0);
    SpriteInfo changed = sprites.info(0);
    changed.x = 11;
    // Changing the archive directly does not refresh the spin box, so it still shows the old axis
    // 60.
    sprites.changeInfo(0, changed);
    QCOMPARE(spinValue("spr_xaxis"), 60);
    // The scroll bar already stands at 0, and setting the same value again emits no
    // valueChanged(). definePos() therefore has to refresh the panel itself, or the new axis 11
    // would not appear.
    editor()->definePos(0);
    QCOMPARE(spinValue("spr_xaxis"), 11);
}

void TstSpritesEditor::shrinkingKeepsTheLastSprite()
{
    start();
    QSprites& sprites = showFixture();
    editor()->definePos(4);
    // Index 4 was the last of five sprites, so removing it leaves the selection past the end.
    // After the update it stands on the new last sprite, index 3, shown as "4 / 4".
    sprites.remove(4);
    editor()->updateSelRange();
    QCOMPARE(int(sprites.index()), 3);
    QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("4 / 4"));
    // The second onion scroll bar is checked so that the new range is known to reach both copies.
    QCOMPARE(slider("spr_onion_sel", 1)->maximum(), 3);
}

void TstSpritesEditor::organizerMoveFollowsTheSprite()
{
    start();
    QSprites& sprites = showFixture();
    editor()->definePos(4);
    // The sprite goes from index 4 to 1. The selection has to follow the sprite and not stay on
    // the position: group 65535 at "2 / 5" shows that it is the same one.
    sprites.move(4, 1);
    editor()->orgChanged(false);
    QCOMPARE(int(sprites.index()), 1);
    QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("2 / 5"));
    QCOMPARE(spinValue("spr_grp"), 65535);
}

void TstSpritesEditor::switchToSpritePalette()
{
    start();
    QSprites& sprites = showFixture();
    QVERIFY(button("spr_switch_pal")->isChecked());
    // Sets the palette that sprite 0 does not use, so the value 1 after definePos() can only come
    // from the switch to the sprite's own palette.
    sprites.setCurrentPalette(0);
    editor()->definePos(0);
    QCOMPARE(sprites.currentPalette(), 1u);
    // Off: the view keeps the archive's current palette.
    button("spr_switch_pal")->setChecked(false);
    QCOMPARE(QMugenModel::setting("switch_to_imgpal").toBool(), false);
    sprites.setCurrentPalette(0);
    // Goes to sprite 4 and back, so that sprite 0 is selected by a real change of index. Its own
    // palette is 1, yet the current one must remain 0.
    editor()->definePos(4);
    editor()->definePos(0);
    QCOMPARE(sprites.currentPalette(), 0u);
    const QRGBPal first = spritetest::palette(0);
    // The alpha bits are forced to opaque on both sides, because only the colour matters here. One
    // table entry is enough to tell the two palettes apart.
    QCOMPARE(view()->colorTable.value(7) | 0xff000000u, QRgb(first[7].toQRgb() | 0xff000000u));
}

void TstSpritesEditor::onionSkin()
{
    start();
    QSprites& sprites = showFixture();
    editor()->definePos(4);
    // Only the first copy is clicked; the checks that follow expect the second copy and the view
    // to have changed with it.
    button("spr_onion_skin")->setChecked(true);
    QVERIFY(button("spr_onion_skin", 1)->isChecked());
    QVERIFY(view()->onionEnabled);
    // Both onion scroll bars move to the current sprite, which becomes the onion image.
    QCOMPARE(slider("spr_onion_sel")->value(), 4);
    QCOMPARE(slider("spr_onion_sel", 1)->value(), 4);
    QCOMPARE(view()->onionSprite, 4);
    // The text gives the position counted from 1, then group and number: index 4 of five sprites
    // in group 65535 reads "5 / 5 (65535, 0)".
    QCOMPARE(labelText("spr_onion_lb"), QStringLiteral("5 / 5 (65535, 0)"));
    // Driven from the second scroll bar and read from the first label, so the change has to travel
    // through the shared editor data to both copies.
    slider("spr_onion_sel", 1)->setValue(0);
    QCOMPARE(editor()->editorData()->onionSprite, 0);
    QCOMPARE(labelText("spr_onion_lb"), QStringLiteral("1 / 5 (9, 1)"));
    QVERIFY(editor()->editorData()->onionSkin);
    // The onion skin is a state of the view, so changing it must not mark the archive as modified.
    QVERIFY(!sprites.isModified());
}

void TstSpritesEditor::transparencyAtStart()
{
    {
        // The model is saved before the window exists, so that the window finds the file when it
        // starts. Setting the defaults first leaves the rest of the configuration complete.
        QMugenModel config;
        config.setDefaults();
        config.value("show_trans_color") = true;
        QVERIFY(config.save(folder->file("config.xml")));
    }
    start();
    QVERIFY(button("spr_trans_color")->isChecked());
    QVERIFY(button("spr_trans_color", 1)->isChecked());
    QVERIFY(view()->showTransparency);
    // Using the second copy must reach the view and the stored setting just as the first one
    // would.
    button("spr_trans_color", 1)->setChecked(false);
    QVERIFY(!view()->showTransparency);
    QCOMPARE(QMugenModel::setting("show_trans_color").toBool(), false);
}

void TstSpritesEditor::statusTexts_data()
{
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QString>("text");
    // The version holds one part in each byte, highest first: 0x02000100 splits into 02, 00, 01,
    // 00 and reads 2.0.1.0.
    QTest::newRow("2.01") << 0x02000100u << "Version: 2.0.1.0";
    QTest::newRow("2.00") << 0x02000000u << "Version: 2.0.0.0";
    QTest::newRow("1.01") << 0x01000100u << "Version: 1.0.1.0";
}

void TstSpritesEditor::statusTexts()
{
    QFETCH(quint32, version);
    QFETCH(QString, text);
    start();
    QSprites& sprites = showFixture();
    sprites.setVersion(version);
    // The x of the guide is where the vertical line stands and the y where the horizontal one
    // does, so (12, -30) reads as horizontal -30 and vertical 12.
    view()->guide = QPoint(12, -30);
    // Emitting the renderer's signal stands for a mouse move; the three status labels are read
    // after it.
    emit view()->cursorChanged(QPoint(3, -4));
    QCOMPARE(controller()->statusLabel(0)->text(), QStringLiteral("Position: 3, -4"));
    QCOMPARE(controller()->statusLabel(1)->text(), QStringLiteral("Horizontal guide: -30, Vertical guide: 12"));
    QCOMPARE(controller()->statusLabel(2)->text(), text);
}

void TstSpritesEditor::activatingTwiceConnectsOnce()
{
    start();
    QSprites& sprites = showFixture();
    // showFixture() has activated the editor already, so these are repeated activations. A second
    // connection would run the slots twice for each signal, and the counts below would exceed 1.
    editor()->activate(true);
    editor()->activate(true);
    QCOMPARE(Receivers::of(&sprites, SIGNAL(changed())), 1);
    QCOMPARE(Receivers::of(view(), SIGNAL(cursorChanged(QPoint))), 1);
    // Changing the archive marks the panel title.
    SpriteInfo info = sprites.info(0);
    info.x = 1;
    sprites.changeInfo(0, info);
    QVERIFY(controller()->leftPanel()->title().endsWith('*'));
    // Deactivating must drop both connections. Otherwise an editor that is not shown would keep
    // reacting to the archive and the view.
    editor()->deactivate();
    QCOMPARE(Receivers::of(&sprites, SIGNAL(changed())), 0);
    QCOMPARE(Receivers::of(view(), SIGNAL(cursorChanged(QPoint))), 0);
}

void TstSpritesEditor::projectsKeepTheirState()
{
    start();
    QSprites& first = showFixture();
    editor()->definePos(3);
    button("spr_onion_skin")->setChecked(true);
    // Must come after the check box: switching the onion skin on moves the onion scroll bars to
    // the current sprite, here 3, and would overwrite an earlier value.
    slider("spr_onion_sel")->setValue(1);

    controller()->newProject(false);
    QSprites& second = controller()->project()->sprites;
    QVERIFY(&second != &first);
    fillFixture(second);
    // One sprite fewer than in the first project, so the totals "/ 4" and "/ 5" tell which archive
    // the panel shows.
    second.remove(4);
    // The archive was filled after newProject() had made it current, so the editor has to be told
    // to read it again.
    controller()->projectChanged();
    QCOMPARE(button("spr_onion_skin")->isChecked(), false);
    QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("1 / 4"));
    editor()->definePos(2);

    QTabBar* tabs = controller()->projectTabs();
    // Switching the tab makes the first project current. Index 3 and onion sprite 1 must come back
    // in the panel and in the view, not just in the stored data.
    tabs->setCurrentIndex(0);
    QCOMPARE(controller()->project()->sprites.count(), 5);
    QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("4 / 5"));
    QVERIFY(button("spr_onion_skin")->isChecked());
    QVERIFY(view()->onionEnabled);
    QCOMPARE(slider("spr_onion_sel")->value(), 1);
    QCOMPARE(view()->onionSprite, 1);
    QCOMPARE(view()->current, 3);

    // Returning to the second project shows that its own state, index 2 without onion skin, was
    // kept as well and did not take over anything from the first.
    tabs->setCurrentIndex(1);
    QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("3 / 4"));
    QVERIFY(!button("spr_onion_skin")->isChecked());
    QVERIFY(!view()->onionEnabled);
    QCOMPARE(view()->current, 2);
}

void TstSpritesEditor::startDir()
{
    start();
    QProject* project = controller()->project();
    // Each step adds a source that outranks the ones already set, and the lower ones stay in
    // place. From the weakest to the strongest: the setting proj_path, the setting spr_path, the
    // project's proj_path, the project's spr_path. With none of them the result is empty.
    QCOMPARE(editor()->startDir(), QString());
    QMugenModel::setSetting("proj_path", "/config/proj");
    QCOMPARE(editor()->startDir(), QStringLiteral("/config/proj"));
    QMugenModel::setSetting("spr_path", "/config/spr");
    QCOMPARE(editor()->startDir(), QStringLiteral("/config/spr"));
    // The project's general path wins over the sprite path from the settings, so belonging to the
    // project counts more than being specific to sprites.
    project->paths.insert("proj_path", "/project/proj");
    QCOMPARE(editor()->startDir(), QStringLiteral("/project/proj"));
    project->paths.insert("spr_path", "/project/spr");
    QCOMPARE(editor()->startDir(), QStringLiteral("/project/spr"));
}

void TstSpritesEditor::confirmDiscard_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("discard");
    QTest::addColumn<int>("questions");
    // The scripted answer would be No, yet the result is true: this works only if an unmodified
    // archive asks no question at all.
    QTest::newRow("unmodified") << false << int(QMessageBox::No) << true << 0;
    QTest::newRow("yes") << true << int(QMessageBox::Yes) << true << 1;
    QTest::newRow("no") << true << int(QMessageBox::No) << false << 1;
}

void TstSpritesEditor::confirmDiscard()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, discard);
    QFETCH(int, questions);
    start();
    QProject* project = controller()->project();
    project->sprites.setModified(modified);
    ScriptedPrompt prompt;
    // Queues the answer in place of a message box, which would otherwise block the test. The
    // prompt also records each question, so their number and text can be checked.
    prompt.buttons << QMessageBox::StandardButton(answer);
    QCOMPARE(editor()->confirmDiscard(project), discard);
    QCOMPARE(prompt.calls.size(), questions);
    if (questions)
        QCOMPARE(prompt.calls.first().text,
                 QInterface::instance()->projectTitle(project)
                     + QStringLiteral(": Do you really want to discard the changes made in the sprites and/or "
                                      "palettes?"));
    // Clears the flag set above, so the project is unmodified again when cleanup() takes the
    // window down.
    project->sprites.setModified(false);
}

void TstSpritesEditor::copyNeedsASprite()
{
    start();
    controller()->setCurrentEditor(MainEditor::Sprites);
    // An empty archive copies nothing and does not fail.
    emit controller()->editCopy();
    QSprites& sprites = showFixture();
    editor()->definePos(0);
    emit controller()->editCopy();
    // Copying reads the sprite and must leave the archive as it was, with five sprites.
    QCOMPARE(sprites.count(), 5);
}

// The macro sets up the application object that widgets need. The .moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TstSpritesEditor)
#include "tst_qspriteseditor.moc"
