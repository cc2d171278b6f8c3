// The animation editor's list in the main window: adding, deleting and
// duplicating animations, cutting, copying and pasting boxes or whole
// animations through the Edit actions, and applying an animation's text.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/animations/dialogs/animedittxt.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"
#include "tests/editors/animations/animeditorharness.h"
#include "tests/editors/animations/animlistfixture.h"
#include "tests/media/animtestsupport.h"
#include "tests/support/scriptedprompt.h"

#include <QAbstractSlider>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

using namespace animeditortest;

namespace {
// Five actions numbered 0 to 4. Action 0: an own Clsn1 box on frame 0, two
// frames. Action 1: five frames. Action 2: a Clsn2 default and two frames.
const QByteArray Five =
    "; Stand\r\n"
    "[Begin Action 0]\r\n"
    "Clsn1: 1\r\n"
    " Clsn1[0] = -10,-20, 10, 0\r\n"
    "0,0, 0,0, 4\r\n"
    "0,1, 2,3, 5, H\r\n"
    "\r\n"
    "; Walk\r\n"
    "[Begin Action 1]\r\n"
    "1,0, 0,0, 4\r\n"
    "1,1, 0,0, 4\r\n"
    "1,2, 0,0, 4\r\n"
    "1,3, 0,0, 4\r\n"
    "1,4, 0,0, 4\r\n"
    "\r\n"
    "; Run\r\n"
    "[Begin Action 2]\r\n"
    "Clsn2Default: 1\r\n"
    " Clsn2[0] = -5,-60, 5, 0\r\n"
    "2,0, 0,0, 3\r\n"
    "2,1, 1,1, 3\r\n"
    "\r\n"
    "[Begin Action 3]\r\n"
    "3,0, 0,0, 1\r\n"
    "\r\n"
    "[Begin Action 4]\r\n"
    "4,0, 0,0, 1\r\n";

// Everything an action's text holds after its name and number.
QString body(const QAnimations& animations, int i)
{
    // The header ends at the first "]" followed directly by a line end. A box line such as
    // "Clsn1[0] = ..." also has a bracket, but a space follows it, so it can't match first.
    QString text = animations.actionText(i);
    const int header = text.indexOf(QLatin1String("]\r\n"));
    // The 3 skips the bracket and the CRLF. Text without a header comes back whole, so a
    // comparison still has something to fail on.
    return header < 0 ? text : text.mid(header + 3);
}

QString boxes(QAnimations& animations, int action, int frame, int kind)
{
    const QList<QRect>* list = animations.clsnList(action, frame, kind);
    return list ? animtest::boxesDump(*list) : QStringLiteral("<none>");
}

// Stands in for a mouse selection by setting both the box's own mark and the canvas-wide flag. It
// works on the boxes the canvas holds at that moment, so select() has to come first. If no box is
// of that kind, the flag stays as it was.
void selectBox(int kind)
{
    QSprRender* canvas = view();
    for (ClsnBox& box : canvas->boxes) {
        if (box.kind == kind) {
            box.selected = true;
            canvas->anySelected = true;
        }
    }
}
}  // namespace

// Qt Test calls a slot's _data() partner first, then runs the slot once per row with init() and
// cleanup() around each run. A slot builds the window with start(), loads the AIR text with
// showAir(), picks an action and frame with select(), and fires a command with trigger(). It then
// compares the model, the editor and the canvas.
class TstAnimationsList : public QObject
{
    Q_OBJECT
    Window fixture;
    // Each test calls this first, because the helpers that follow reach into the window. Assigning
    // to the unique_ptr would also destroy a window made earlier.
    void start() { fixture.window = std::make_unique<MainWindow>(); }

private slots:
    void init() { fixture.init(); }
    void cleanup() { fixture.cleanup(); }

    void addNumbersTheNewAnimation_data();
    void addNumbersTheNewAnimation();
    void deleteSelectsTheNeighbour_data();
    void deleteSelectsTheNeighbour();
    void duplicate_data();
    void duplicate();
    void copyAndPasteBoxes();
    void copyAndPasteAnimation();
    void cut_data();
    void cut();
    void pasteWithoutTextChangesNothing_data();
    void pasteWithoutTextChangesNothing();
    void applyTextKeepsTheFrame_data();
    void applyTextKeepsTheFrame();
};

// The new animation goes right after the current one, but its number doesn't follow from that
// position: after action 2 it lands at index 3 and gets 5, the number following the 0 to 4 in use.
void TstAnimationsList::addNumbersTheNewAnimation_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("number");
    QTest::newRow("empty list") << true << 0 << 0 << 0;
    QTest::newRow("after the current") << false << 2 << 3 << 5;
    QTest::newRow("after the last") << false << 4 << 5 << 5;
}

void TstAnimationsList::addNumbersTheNewAnimation()
{
    QFETCH(bool, empty);
    QFETCH(int, current);
    QFETCH(int, index);
    QFETCH(int, number);
    start();
    QAnimations& animations = showAir(fixture, empty ? QByteArray() : Five);
    select(current, 0);
    // Read after loading and before the command, since both the count and the label are checked
    // against it.
    const int before = animations.count();
    // No answer is queued, and the empty call list below shows that adding asks nothing.
    ScriptedPrompt prompt;
    trigger("air_add");
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(animations.count(), before + 1);
    QCOMPARE(animations.actionInfo(index).number, number);
    QCOMPARE(animations.actionInfo(index).name, QString());
    QCOMPARE(animations.frameCount(index), 1);
    // A group of -1 marks the blank frame a new animation starts with. The cast gives both sides
    // of QCOMPARE the same type.
    QCOMPARE(animations.frame(index, 0).group, qint16(-1));
    QCOMPARE(animations.frame(index, 0).time, 10);
    QCOMPARE(editor()->currentAction(), index);
    // The label counts from one: index 3 in a list grown from 5 to 6 reads "4 / 6".
    QCOMPARE(labelText("air_sel_lb"), QStringLiteral("%1 / %2").arg(index + 1).arg(before + 1));
    QVERIFY(animations.modified);
}

// Deleting at index 1 leaves the selection at 1, which is now action 2. Deleting the last, index
// 4, has no successor, so the selection drops to 3.
void TstAnimationsList::deleteSelectsTheNeighbour_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selected");
    // Actions 3 and 4 have no name comment in the AIR text, so their entries end with the space
    // after the number.
    const QStringList all{"0 Stand", "1 Walk", "2 Run", "3 ", "4 "};
    QTest::newRow("middle, unasked") << false << int(QMessageBox::NoButton) << 1
                                     << QStringList{"0 Stand", "2 Run", "3 ", "4 "} << 1;
    QTest::newRow("last, yes") << true << int(QMessageBox::Yes) << 4
                               << QStringList{"0 Stand", "1 Walk", "2 Run", "3 "} << 3;
    QTest::newRow("no keeps it") << true << int(QMessageBox::No) << 2 << all << 2;
    // Together with the row above, this shows that neither No nor Cancel deletes.
    QTest::newRow("escape keeps it") << true << int(QMessageBox::Cancel) << 2 << all << 2;
}

void TstAnimationsList::deleteSelectsTheNeighbour()
{
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(int, current);
    QFETCH(QStringList, left);
    QFETCH(int, selected);
    start();
    // Must be set before the command is triggered, since it decides whether the question appears.
    QMugenModel::setSetting("confirm_delete", confirm);
    QAnimations& animations = showAir(fixture, Five);
    select(current, 0);
    ScriptedPrompt prompt;
    if (confirm)
        prompt.buttons << QMessageBox::StandardButton(answer);
    trigger("air_delete");
    QCOMPARE(prompt.kinds(), confirm ? QStringList{"question"} : QStringList());
    if (confirm) {
        QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Delete"));
        QCOMPARE(prompt.calls.at(0).text, QStringLiteral("Do you really want to delete the animation?"));
        QCOMPARE(prompt.calls.at(0).defaultButton, QMessageBox::Yes);
    }
    QCOMPARE(numbersAndNames(animations), left);
    QCOMPARE(editor()->currentAction(), selected);
    // After the middle deletion the index is still 1 while the action behind it has changed.
    // Comparing the number on the canvas catches a view that refreshes only when the index moves.
    QCOMPARE(view()->actionInfo.number, animations.actionInfo(selected).number);
    // The row's list tells whether anything was deleted: four entries left means modified, all
    // five means untouched.
    QCOMPARE(animations.modified, left.size() < 5);
}

// The question is about the number alone, so each row ends with a copy. Without a new number the
// copy keeps 2, the same as its source; numbers need not be unique.
void TstAnimationsList::duplicate_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("typed");  // -1: the number dialog is cancelled
    QTest::addColumn<int>("number");
    QTest::newRow("no") << int(QMessageBox::No) << 0 << 2;
    QTest::newRow("yes with 250") << int(QMessageBox::Yes) << 250 << 250;
    // Zero has to count as a typed number, and it is accepted although action 0 already has it.
    QTest::newRow("yes with 0") << int(QMessageBox::Yes) << 0 << 0;
    QTest::newRow("cancel in the dialog") << int(QMessageBox::Yes) << -1 << 2;
}

void TstAnimationsList::duplicate()
{
    QFETCH(int, answer);
    QFETCH(int, typed);
    QFETCH(int, number);
    start();
    QAnimations& animations = showAir(fixture, Five);
    // Starts on the second frame, so the check for frame 0 at the end shows that the copy opens at
    // its beginning.
    select(2, 1);
    ScriptedPrompt prompt;
    prompt.buttons << QMessageBox::StandardButton(answer);
    // Stays -1 if the number dialog never opens, which is what the "no" row expects.
    int shown = -1;
    prompt.dialogs << [&](QDialog* dialog) {
        auto* spin = dialog->findChild<QSpinBox*>();
        if (!spin)
            return int(QDialog::Rejected);
        shown = spin->value();
        // Set on the cancel row too, so a number taken in spite of Rejected would not be the
        // expected 2.
        spin->setValue(typed);
        return typed < 0 ? int(QDialog::Rejected) : int(QDialog::Accepted);
    };
    trigger("air_duplicate");
    QCOMPARE(prompt.calls.at(0).kind, QStringLiteral("question"));
    QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Duplicate"));
    QCOMPARE(prompt.calls.at(0).text, QStringLiteral("Do you want to define a new number?"));
    // The number dialog starts at the current number and is shown only after Yes.
    QCOMPARE(shown, answer == QMessageBox::Yes ? 2 : -1);
    QCOMPARE(numbersAndNames(animations),
             (QStringList{"0 Stand", "1 Walk", "2 Run", QStringLiteral("%1 Run").arg(number), "3 ", "4 "}));
    // Compares only what follows the header, because the numbers in the headers may differ.
    QCOMPARE(body(animations, 3), body(animations, 2));
    QCOMPARE(boxes(animations, 3, 0, Clsn2Default), QStringLiteral("(-5,-60,5,0)"));
    QCOMPARE(editor()->currentAction(), 3);
    QCOMPARE(editor()->currentFrame(), 0);
    // The copy's boxes are its own.
    animations.clsnList(3, 0, Clsn2Default)->clear();
    QCOMPARE(boxes(animations, 2, 0, Clsn2Default), QStringLiteral("(-5,-60,5,0)"));
}

void TstAnimationsList::copyAndPasteBoxes()
{
    start();
    QAnimations& animations = showAir(fixture, Five);
    select(0, 0);
    selectBox(Clsn1);
    trigger("edit_copy");
    // The box is written out anew and not copied from the source: the spacing differs from the AIR
    // text above and the lines end in a plain line feed.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Clsn1: 1\n  Clsn1[0] = -10, -20, 10, 0\n"));
    QVERIFY(!animations.modified);
    // Into another frame of another animation.
    select(2, 1);
    trigger("edit_paste");
    // Box text goes into the current frame, so the list must not grow.
    QCOMPARE(animations.count(), 5);
    QCOMPARE(boxes(animations, 2, 1, Clsn1), QStringLiteral("(-10,-20,10,0)"));
    // Pasting elsewhere leaves the source frame's box in place.
    QCOMPARE(boxes(animations, 0, 0, Clsn1), QStringLiteral("(-10,-20,10,0)"));
    QVERIFY(animations.modified);
    // The canvas shows it at once, beside the inherited default.
    bool shown = false;
    for (const ClsnBox& box : std::as_const(view()->boxes))
        shown = shown || (box.kind == Clsn1 && box.frame == 1);
    QVERIFY(shown);
}

void TstAnimationsList::copyAndPasteAnimation()
{
    start();
    QAnimations& animations = showAir(fixture, Five);
    // No box is selected here, so Copy takes the whole animation, whichever frame is shown.
    select(0, 1);
    trigger("edit_copy");
    QCOMPARE(QGuiApplication::clipboard()->text(), animations.actionText(0));
    QVERIFY(!animations.modified);
    select(2, 0);
    trigger("edit_paste");
    // The pasted action comes after the current one, at index 3, and keeps its number 0, which
    // then occurs twice.
    QCOMPARE(numbersAndNames(animations), (QStringList{"0 Stand", "1 Walk", "2 Run", "0 Stand", "3 ", "4 "}));
    // Equal texts mean that frames, boxes, name and number all came through the clipboard.
    QCOMPARE(animations.actionText(3), animations.actionText(0));
    QCOMPARE(editor()->currentAction(), 3);
    QVERIFY(animations.modified);
}

// The boxesLeft value of the second row is not compared, since the body checks boxes only when a
// box was cut.
void TstAnimationsList::cut_data()
{
    QTest::addColumn<bool>("box");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("boxesLeft");
    QTest::newRow("the selected box") << true << QStringList{"0 Stand", "1 Walk", "2 Run", "3 ", "4 "} << QString();
    QTest::newRow("the animation") << false << QStringList{"1 Walk", "2 Run", "3 ", "4 "} << QStringLiteral("<none>");
}

void TstAnimationsList::cut()
{
    QFETCH(bool, box);
    QFETCH(QStringList, left);
    QFETCH(QString, boxesLeft);
    start();
    QAnimations& animations = showAir(fixture, Five);
    // Taken before the cut, because afterwards index 0 holds another action.
    const QString animationText = animations.actionText(0);
    select(0, 0);
    if (box)
        selectBox(Clsn1);
    ScriptedPrompt prompt;
    trigger("edit_cut");
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(),
             box ? QStringLiteral("Clsn1: 1\n  Clsn1[0] = -10, -20, 10, 0\n") : animationText);
    QCOMPARE(numbersAndNames(animations), left);
    if (box)
        QCOMPARE(boxes(animations, 0, 0, Clsn1), boxesLeft);
    // Index 0 is right in both rows: either action 0 is still there, or action 1 has moved up into
    // its place.
    QCOMPARE(editor()->currentAction(), 0);
    QCOMPARE(view()->actionInfo.number, animations.actionInfo(0).number);
    QVERIFY(animations.modified);
}

void TstAnimationsList::pasteWithoutTextChangesNothing_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::newRow("cleared") << true;
    QTest::newRow("empty text") << false;
}

void TstAnimationsList::pasteWithoutTextChangesNothing()
{
    QFETCH(bool, cleared);
    start();
    QAnimations& animations = showAir(fixture, Five);
    select(1, 2);
    if (cleared)
        QGuiApplication::clipboard()->clear();
    else {
        // The clipboard takes ownership of the mime data, so the test must not delete it.
        auto* empty = new QMimeData;
        empty->setData(QStringLiteral("text/plain"), QByteArray(""));
        QGuiApplication::clipboard()->setMimeData(empty);
    }
    trigger("edit_paste");
    QCOMPARE(animations.count(), 5);
    QCOMPARE(editor()->currentAction(), 1);
    QCOMPARE(editor()->currentFrame(), 2);
    QVERIFY(!animations.modified);
}

// Frame 3 is current when the text is applied. With four frames it still exists and stays; with
// two the selection falls back to the last one, frame 1.
void TstAnimationsList::applyTextKeepsTheFrame_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("shown");
    QTest::newRow("four frames remain") << 4 << 3;
    QTest::newRow("two frames remain") << 2 << 1;
}

void TstAnimationsList::applyTextKeepsTheFrame()
{
    QFETCH(int, frames);
    QFETCH(int, shown);
    start();
    QAnimations& animations = showAir(fixture, Five);
    select(1, 3);
    trigger("air_edit_text");
    AnimEditTxt* dialog = editor()->textDialog;
    QVERIFY(dialog->isVisible());
    // The dialog holds plain line feeds while the model writes CRLF, so one side has to be
    // converted.
    QCOMPARE(dialog->text(), animations.actionText(1).replace("\r\n", "\n"));

    // The new text changes number and name as well, so the check covers the header and not just
    // the frames.
    QString text = QStringLiteral("; Walk back\n[Begin Action 11]\n");
    for (int j = 0; j < frames; ++j)
        text += QStringLiteral("9,%1, 0,0, 7\n").arg(j);
    dialog->setText(text);
    dialog->findChild<QPushButton*>("pushButton_2")->click();
    QVERIFY(dialog->isVisible());
    QCOMPARE(numbersAndNames(animations), (QStringList{"0 Stand", "1 Walk", "2 Run", "3 ", "4 "}).replaceInStrings(
                                              "1 Walk", "11 Walk back"));
    QCOMPARE(animations.frameCount(1), frames);
    QCOMPARE(editor()->currentAction(), 1);
    QCOMPARE(editor()->currentFrame(), shown);
    QCOMPARE(widget<QAbstractSlider>("air_frame_sel")->value(), shown);
    // The new frames are written with image numbers equal to their index, so the canvas's image
    // number tells which frame it shows.
    QCOMPARE(view()->frameData.number, qint16(shown));
    QVERIFY(animations.modified);
    // A frame edit elsewhere shows in the open window at once.
    widget<QSpinBox>("air_frame_time")->setValue(12);
    QVERIFY(dialog->text().contains(QStringLiteral("9,%1, 0,0, 12").arg(shown)));
}

// QTEST_MAIN supplies main() with an application object. The .moc include below is needed because
// the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TstAnimationsList)
#include "tst_animationslist.moc"
