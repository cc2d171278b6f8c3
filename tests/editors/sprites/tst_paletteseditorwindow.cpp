// The palettes side panel as a user meets it in the whole window on a copy of
// the sample character: browsing every palette changes nothing, a changed
// colour and number survive saving and reopening, applying a palette to a
// sprite is one undo step, the advanced editor and the palette question of
// an image change open from it, the colour dialog starts on the first
// selected slot's colour, and a picture of the window with the panel
// is written as "palettes-panel-kfm.png" to the working folder (run it
// under Xvfb to see the real platform's drawing).

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/paleditor/paleditor.h"
#include "editors/sprites/palettes/qpaletteseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/palettes/qrgbpalette.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QUndoStack>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {
QInterface* controller()
{
    return QInterface::instance();
}

QWidget* control(const char* name)
{
    return controller()->controlWidget(QLatin1String(name), 0);
}

// Copies the bytes out, so a palette taken before an edit can be compared with the archive after
// it. The index must be valid: a negative one would become a huge unsigned number.
QRGBPal stored(const QSprites& sprites, int i)
{
    QRGBPal p;
    std::memcpy(p.bytes(), sprites.paletteData(uint(i)), QRGBPal::Bytes);
    return p;
}
}  // namespace

// Each test works on its own copy of the character: openSampleCopy() brings up the window, the
// test queues its answers in the prompt, triggers an action or moves a control, then compares the
// archive with what it noted before. The accessors look the widgets up anew on each call, so no
// pointer is kept from one test's window to the next.
class TstPalettesEditorWindow : public QObject, WindowFixture
{
    Q_OBJECT
    QString definition;
    QPalettesEditor* panel() { return qobject_cast<QPalettesEditor*>(controller()->extraEditor(SideEditor::Palettes)); }
    QSpritesEditor* spriteEditor() { return qobject_cast<QSpritesEditor*>(controller()->editor(MainEditor::Sprites)); }
    QSprRender* view() { return qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas))->renderer(); }
    QAbstractSlider* bar() { return qobject_cast<QAbstractSlider*>(control("pal_sel")); }
    QPaletteWidget* grid() { return qobject_cast<QPaletteWidget*>(control("pal_view")); }
    QString labelText() { return qobject_cast<QLabel*>(control("pal_sel_lb"))->text(); }

    // Opens a copy of the sample character's folder in the sprite editor, with the palettes panel.
    void openSampleCopy(const QString& kfm)
    {
        // A failing QVERIFY returns from this helper only, not from the test that called it. That
        // is why every caller checks currentTestFailed() before it touches the project.
        QVERIFY(prepare({"presets", "iconsets", "styles", "colorsets", "shortcuts.xml"}));
        definition = copyProject(kfm, "kfm");
        QVERIFY(!definition.isEmpty());
        start();
        showWindow();
        QMugenModel::setSetting("show_organizer", false);
        controller()->openProject(definition);
        controller()->setCurrentEditor(MainEditor::Sprites);
        // Nothing here asks for the panel: making the sprite editor current has to bring it up.
        QCOMPARE(controller()->currentExtraEditorId(), int(SideEditor::Palettes));
        QVERIFY(controller()->rightPanel()->isVisible());
    }

private slots:
    // Qt Test runs cleanup() after each test and each data row, also after one that failed or
    // returned early, so the next one starts from a reset fixture.
    void cleanup() { reset(); }

    void browsingEveryPaletteChangesNothing();
    void colourAndNumberSurviveSaving();
    void applyToASpriteIsOneUndoStep();
    void imageChangeAsksThePaletteQuestion();
    void advancedEditorOpensOnTheCurrentPalette();
    void colourDialogStartsOnTheFirstSelectedSlot();
    void advancedEditorCloseAsks_data();
    void advancedEditorCloseAsks();
    void screenshot();
};

void TstPalettesEditorWindow::browsingEveryPaletteChangesNothing()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    // With a single palette the loops below would browse nothing.
    QVERIFY(sprites.paletteCount() > 1);
    QVERIFY(!sprites.isModified());
    QCOMPARE(bar()->maximum(), sprites.paletteCount() - 1);
    for (int i = 0; i < sprites.paletteCount(); ++i) {
        // Moving the bar is the only input; the current palette, the label, both number boxes and
        // the grid must all follow it. The bar counts from 0 and the label from 1, so with 6
        // palettes the value 0 reads "1 / 6".
        bar()->setValue(i);
        const PaletteInfo info = sprites.paletteInfo(uint(i));
        QCOMPARE(int(sprites.currentPalette()), i);
        QCOMPARE(labelText(), QStringLiteral("%1 / %2").arg(i + 1).arg(sprites.paletteCount()));
        // The boxes show the unsigned reading of the 16-bit numbers: a stored -1 has to appear as
        // 65535.
        QCOMPARE(qobject_cast<QSpinBox*>(control("pal_grp"))->value(), int(quint16(info.group)));
        QCOMPARE(qobject_cast<QSpinBox*>(control("pal_num"))->value(), int(quint16(info.number)));
        QCOMPARE(std::memcmp(grid()->colors(), sprites.paletteData(uint(i)), QRGBPal::Bytes), 0);
    }
    // One trigger for each palette, starting from the last. With 6 palettes that is 6 triggers
    // from index 5, so even at one palette a step there is one to spare, and it must stay at 0
    // instead of wrapping round.
    for (int i = sprites.paletteCount() - 1; i >= 0; --i)
        controller()->actions()->find("pal_prev_grp")->trigger();
    QCOMPARE(int(sprites.currentPalette()), 0);
    QVERIFY(!sprites.isModified());
}

void TstPalettesEditorWindow::colourAndNumberSurviveSaving()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    const int chosen = sprites.paletteCount() - 1;
    bar()->setValue(chosen);
    const PaletteInfo before = sprites.paletteInfo(uint(chosen));
    // A number no palette of that group has.
    int number = 700;
    // The search gives a negative index when no palette matches. If 700 and 701 were taken, the
    // loop would stop at 702. The number has to be unique because the palette is found again by
    // group and number after reopening.
    while (sprites.findPalette(0, before.group, qint16(number)) >= 0)
        ++number;
    // The colour is set on the grid's own palette object; the comparison with the archive below
    // shows that the change got through to it.
    grid()->palette()->setColor(7, QRGBA(12, 34, 56, 255));
    qobject_cast<QSpinBox*>(control("pal_num"))->setValue(number);
    QVERIFY(sprites.isModified());
    QVERIFY(panel()->isActive());
    // Taken before the save because the file is closed later: the expected colours must not depend
    // on the project that held them.
    const QRGBPal edited = stored(sprites, chosen);
    QCOMPARE(edited[7], QRGBA(12, 34, 56, 255));

    // Drops the calls made while opening, so that the check for a "critical" box sees only what
    // saving brought up.
    prompt->calls.clear();
    prompt->buttons << QMessageBox::No;  // not as UTF-8, should the texts ask
    controller()->fileSave();
    QVERIFY(!prompt->kinds().contains(QStringLiteral("critical")));
    QVERIFY(!sprites.isModified());
    controller()->fileClose();
    controller()->openProject(definition);
    controller()->setCurrentEditor(MainEditor::Sprites);
    // The earlier reference belongs to the project that was closed, so everything from here on
    // reads the sprites of the reopened one.
    QSprites& reread = controller()->project()->sprites;
    const int found = reread.findPalette(0, before.group, qint16(number));
    QVERIFY(found >= 0);
    // Only the colours the archive stores for the palette come back.
    const int kept = reread.paletteInfo(uint(found)).colors;
    QVERIFY(kept == 32 || kept == 256);
    // Slot 7 lies below 32, so it is kept whichever of the two counts applies. Alpha is left out
    // of the comparison and the loop skips slot 0; with 32 colours kept it compares slots 1 to 31.
    QCOMPARE(stored(reread, found)[7].rgb(), QRGB(12, 34, 56));
    for (int i = 1; i < kept; ++i)
        QCOMPARE(stored(reread, found)[i].rgb(), edited[i].rgb());
}

void TstPalettesEditorWindow::applyToASpriteIsOneUndoStep()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    // The panel keeps the palette picked there while a sprite is shown.
    QMugenModel::setSetting("switch_to_imgpal", false);
    QSprites& sprites = controller()->project()->sprites;
    const int standing = sprites.find(0, 0, 0);
    QVERIFY(standing >= 0);
    spriteEditor()->definePos(standing);
    const quint16 own = sprites.info(uint(standing)).palette;
    // Any palette but the sprite's own will do: own 0 gives 1, own 3 gives 0. Applying the same
    // one could not show a change.
    const int other = own == 0 ? 1 : 0;
    bar()->setValue(other);
    // Counted after the palette was picked, so only the apply itself can add to it.
    const int steps = sprites.undoStack()->count();
    prompt->calls.clear();
    prompt->dialogs << [](QDialog*) { return int(QDialog::Accepted); };  // the current sprite
    controller()->actions()->find("pal_apply_sprite")->trigger();
    QCOMPARE(prompt->calls.first().title, QStringLiteral("SaveItem"));
    QCOMPARE(sprites.info(uint(standing)).palette, quint16(other));
    QCOMPARE(sprites.undoStack()->count(), steps + 1);
    // The canvas draws it with the palette.
    QCOMPARE(view()->colorTable.value(9), QRGBPalette::colorTable(stored(sprites, other)).value(9));
    // Undone through the program's own command rather than on the archive, so the test also covers
    // the way the user takes.
    controller()->actions()->find("edit_undo")->trigger();
    QCOMPARE(sprites.info(uint(standing)).palette, own);
}

void TstPalettesEditorWindow::imageChangeAsksThePaletteQuestion()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    const int standing = sprites.find(0, 0, 0);
    spriteEditor()->definePos(standing);
    QImage picture = spritetest::patternImage(20, 30, 7);
    prompt->calls.clear();
    // Mode 1 is set and then the dialog is rejected, so the change has to go on without the mode
    // picked in the dialog.
    prompt->dialogs << [](QDialog* d) {
        // Ignore: the picture exchanges its colours into the current palette.
        d->findChild<QComboBox*>(QStringLiteral("pal"))->setCurrentIndex(1);
        return int(QDialog::Rejected);
    };
    const int palettes = sprites.paletteCount();
    spriteEditor()->changeSprite(picture);
    QCOMPARE(prompt->kinds(), QStringList{QStringLiteral("exec")});
    QCOMPARE(prompt->calls.first().title, QStringLiteral("PalDlg"));
    QCOMPARE(prompt->calls.first().text, QStringLiteral("Palette"));
    // The sprite takes the new width of 20 although the dialog was rejected: Ignore answers the
    // palette question and does not call off the picture. No palette may be added on the way.
    QCOMPARE(sprites.size(uint(standing)).width, 20);
    QCOMPARE(sprites.paletteCount(), palettes);
}

void TstPalettesEditorWindow::advancedEditorOpensOnTheCurrentPalette()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    bar()->setValue(1);
    const QRGBPal before = stored(sprites, 1);
    prompt->calls.clear();
    // Rejecting at once must leave the stored palette equal to the copy taken above and the
    // project unmodified.
    prompt->dialogs << [](QDialog*) { return int(QDialog::Rejected); };
    // Its shortcut scope is every editor: it brings the sprite editor back first.
    controller()->setCurrentEditor(MainEditor::Definitions);
    controller()->actions()->find("pal_advanced")->trigger();
    QCOMPARE(prompt->calls.first().title, QStringLiteral("PalEditor"));
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Sprites));
    QVERIFY(stored(sprites, 1) == before);
    QVERIFY(!sprites.isModified());
}

void TstPalettesEditorWindow::colourDialogStartsOnTheFirstSelectedSlot()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QPaletteWidget* cells = grid();
    // Steps through the cell centres and asks the widget which slot lies there, so the clicks
    // depend neither on the order of the cells nor on the number of columns. A slot that is not
    // found gives a point outside the widget.
    const auto centre = [cells](int index) {
        for (int y = QPaletteWidget::CellSize / 2; y < cells->height(); y += QPaletteWidget::CellSize) {
            for (int x = QPaletteWidget::CellSize / 2; x < cells->width(); x += QPaletteWidget::CellSize) {
                if (cells->indexAt(x, y) == index)
                    return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    };
    // Slot 40 clicked first, then slot 9 added with Ctrl: the first slot is 9.
    QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, centre(40));
    // Ctrl adds to the selection where a plain click would replace it. Clicking the higher slot
    // first tells "lowest selected" apart from "clicked first".
    QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, centre(9));
    QVERIFY(cells->isSelected(9) && cells->isSelected(40));
    const QColor first = cells->colors()[9].toQColor();
    // White is the start colour QColorDialog uses by default, so a white slot could not prove that
    // the dialog was given the slot's colour.
    QVERIFY(first != QColor(Qt::white));
    prompt->calls.clear();
    prompt->colors << QColor(200, 100, 50);
    trigger("pal_set_color");
    QCOMPARE(prompt->calls.size(), 1);
    QCOMPARE(prompt->calls.last().kind, QStringLiteral("color"));
    // The prompt records the start colour with alpha in front: opaque red would read "#ffff0000
    // alpha".
    QCOMPARE(prompt->calls.last().text, first.name(QColor::HexArgb) + QStringLiteral(" alpha"));
    QCOMPARE(cells->colors()[9].toQColor(), QColor(200, 100, 50));
    // The chosen colour goes into every selected slot, not only the one the dialog started on.
    QCOMPARE(cells->colors()[40].toQColor(), QColor(200, 100, 50));
}

// An empty answer means that no gradient is drawn and so no question is expected. "kept" tells
// whether the archive holds the gradient at the end; the Cancel row ends with false because its
// second close is answered with No.
void TstPalettesEditorWindow::advancedEditorCloseAsks_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("kept");
    QTest::newRow("close box, keep") << false << "Yes" << true;
    QTest::newRow("close box, discard") << false << "No" << false;
    QTest::newRow("Escape, keep") << true << "Yes" << true;
    QTest::newRow("Escape, cancel, then discard") << true << "Cancel" << false;
    QTest::newRow("nothing changed") << true << "" << false;
}

// Closing the advanced palette editor over a gradient not yet committed asks
// whether to keep it; Cancel leaves the editor open with its gradient.
void TstPalettesEditorWindow::advancedEditorCloseAsks()
{
    QFETCH(bool, escape);
    QFETCH(QString, answer);
    QFETCH(bool, kept);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    bar()->setValue(1);
    const QRGBPal before = stored(sprites, 1);
    prompt->calls.clear();
    QRGBPal shown;
    bool stayedOpen = false;
    // Runs inside the trigger() call below, while the locals it captures by reference still exist.
    // It has to be queued before that call.
    prompt->dialogs << [&](QDialog* dialog) {
        // The cast is unchecked: it relies on the advanced editor being the first dialog the
        // action opens.
        auto* editor = static_cast<PalEditor*>(dialog);
        // The dialog must be visible: QDialog turns a close into a rejection only then, and the
        // Cancel row reads isVisible() to see whether it stayed open.
        dialog->show();
        if (!answer.isEmpty()) {
            auto* left = editor->findChild<QPaletteWidget*>(QStringLiteral("pal1"));
            // Leaves exactly slots 10 to 19 selected, whatever the editor had selected on opening.
            left->clearSelection();
            for (int i = 10; i < 20; ++i)
                left->setSelected(uchar(i), true);
            // The gradient asks for two colours, taken in this order; they are the two "color"
            // entries expected later.
            prompt->colors << QColor(Qt::red) << QColor(Qt::blue);
            editor->findChild<QToolButton*>(QStringLiteral("corGrad"))->defaultAction()->trigger();
            // Noted before closing, as the editor's widgets are not read again once the dialog is
            // done.
            std::memcpy(shown.bytes(), left->colors(), QRGBPal::Bytes);
            if (answer == QLatin1String("Cancel"))
                prompt->buttons << QMessageBox::Cancel;
            else
                prompt->buttons << (answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No);
        }
        const auto close = [&] {
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        };
        close();
        // Only one answer was queued for the first close, so the second needs its own. It is added
        // after the visibility was noted, and No lets the editor go.
        if (answer == QLatin1String("Cancel")) {
            stayedOpen = dialog->isVisible();
            prompt->buttons << QMessageBox::No;
            close();
        }
        // Hands back the result the editor reached by itself, so keeping or discarding is decided
        // by its closing code and not by this script.
        return dialog->result();
    };
    controller()->actions()->find("pal_advanced")->trigger();
    // The calls in order: the Cancel row gives exec, color, color, question, question, and the row
    // without changes only exec. That puts the first question at index 3.
    QStringList expected{"exec"};
    if (!answer.isEmpty())
        expected << "color" << "color" << "question";
    if (answer == QLatin1String("Cancel"))
        expected << "question";
    QCOMPARE(prompt->kinds(), expected);
    if (!answer.isEmpty()) {
        QCOMPARE(prompt->calls.at(3).text, QStringLiteral("The character palette has changes that were not "
                                                          "committed. Do you want to keep them?"));
        // Without a real difference the two comparisons with the stored palette below could not
        // tell keeping from discarding.
        QVERIFY(!(shown == before));
    }
    QCOMPARE(stayedOpen, answer == QLatin1String("Cancel"));
    // Both directions are checked: a kept gradient is what the archive holds, and a discarded one
    // leaves the old palette there. When nothing was changed, "shown" is still as it was
    // constructed and must not match.
    QCOMPARE(stored(sprites, 1) == shown, kept);
    QCOMPARE(stored(sprites, 1) == before, !kept);
    QCOMPARE(sprites.isModified(), kept);
}

// Not tied to an argument: the picture is written on every run that has the sample character.
void TstPalettesEditorWindow::screenshot()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    spriteEditor()->definePos(sprites.find(0, 0, 0));
    // The panel's controls sit on its page as the preset placed them.
    for (const char* name : {"pal_sel", "pal_sel_lb", "pal_grp", "pal_num", "pal_view"})
        QVERIFY2(control(name)->isVisible(), name);
    QVERIFY(grid()->width() > 150);
    // Selects a few cells so that the picture shows how a selection is drawn.
    for (uchar cell : {uchar(3), uchar(4), uchar(5)})
        grid()->setSelected(cell, true);
    grid()->update();
    // update() only schedules a repaint; the wait runs the event loop so that it is delivered
    // before the window is grabbed.
    QTest::qWait(50);
    const QString shot = QDir::current().absoluteFilePath("palettes-panel-kfm.png");
    QVERIFY(window->grab().save(shot));
    qInfo("picture written to %s", qPrintable(shot));
}

QTEST_MAIN(TstPalettesEditorWindow)
#include "tst_paletteseditorwindow.moc"
