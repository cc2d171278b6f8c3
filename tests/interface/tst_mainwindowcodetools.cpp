// The code tools of the text page in the whole main window, on a copy of
// the sample character: the throw creator's state numbers and release, the
// comment toggle over a selection, Undo and Redo of it and of Replace All
// keeping the caret, Return after a word typed whole with the completion list
// of the section open, Replace All with a find text that matches nothing but
// the empty text, a Replace, Replace All, paste or typing that keeps the
// line's length checked like any other edit, with its Undo and Redo, a new
// code font size, the left panel's "*" after an editor
// switch, and the line count in the status bar.

#include "app/mainwindow.h"
#include "core/base/qmugenmodel.h"
#include "editors/text/qtextworkspace.h"
#include "editors/text/wizards/thrwdlg.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qclickablelabel.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/find/qquickfind.h"
#include "interface/qinterface.h"
#include "media/animations/qanimations.h"
#include "project/qproject.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/qsyntaxprocessor.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qeditorextraarea.h"
#include "texteditor/editor/qtexteditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

namespace {
constexpr std::initializer_list<const char*> CodeToolsData = {
    "syntax_mugen.xml", "syntax_lua.xml", "completer.xml", "shortcuts.xml", "presets", "iconsets",
    "styles",           "colorsets",      "snippets",      "sctrls",        "scripts"};
}

class TstMainWindowCodeTools : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QTextWorkspace* page() { return qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text)); }
    QTextEditor* code() { return page()->editor; }

    // A copy of the sample character open in the window, with extra lines at
    // the end of its kfm.cns; kfm.cns shown in the states editor, cursor at
    // its start. Null when the sample is absent or the copy failed.
    QSyntaxTextEditor* openSampleStates(const QByteArray& appendToStates = QByteArray())
    {
        const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
        if (kfm.isNull() || !prepare(CodeToolsData))
            return nullptr;
        const QString def = copyProject(kfm, QStringLiteral("kfm"));
        if (def.isEmpty())
            return nullptr;
        if (!appendToStates.isEmpty()) {
            QFile cns(QFileInfo(def).absolutePath() + QStringLiteral("/kfm.cns"));
            if (!cns.open(QIODevice::Append) || cns.write(appendToStates) != appendToStates.size())
                return nullptr;
        }
        start();
        // At the size a first start gives it (narrow: the status labels squeeze).
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()) && QGuiApplication::platformName() != "offscreen")
            return nullptr;
        controller()->openProject(def);
        QProject* project = controller()->project();
        if (!project)
            return nullptr;
        controller()->setCurrentEditor(MainEditor::States);
        QTabBar* tabs = page()->tabBar;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QLatin1String("kfm.cns"))
                tabs->setCurrentIndex(i);
        }
        for (int i = 0; i < project->statesCount(); ++i) {
            if (project->states(i)->document == code()->document()) {
                code()->moveCursor(QTextCursor::Start);
                return project->states(i);
            }
        }
        return nullptr;
    }

    // kfm.cns open with a ChangeState of its own at its end, whose value line
    // reads valueLine: its header and that line. Null when the sample is absent.
    QSyntaxTextEditor* openWithChangeState(const QString& valueLine, QTextBlock& header, QTextBlock& line)
    {
        QSyntaxTextEditor* cns = openSampleStates(
            "\r\n[State 0, 9999]\r\ntype = ChangeState\r\ntrigger1 = 1\r\n" + valueLine.toLatin1() + "\r\n");
        if (!cns)
            return nullptr;
        header = code()->document()->find(QStringLiteral("[State 0, 9999]")).block();
        line = header.next().next().next();
        return cns;
    }
    static QStringList marksOn(const QTextBlock& block)
    {
        QStringList texts;
        if (const QTextEditorBlockData* data = QTextEditorBlockData::of(block)) {
            for (const TextBlockMessage& message : data->messages())
                texts << message.text;
        }
        return texts;
    }

    // The throw creator's answer: the state number and the thrown action
    // chosen, then Insert; the number the dialog started on is kept.
    std::function<int(QDialog*)> throwDialog(int stateDef, int* started = nullptr)
    {
        return [stateDef, started](QDialog* dialog) {
            auto* number = dialog->findChild<QSpinBox*>(QStringLiteral("p1SDef"));
            if (!number)
                return int(QDialog::Rejected);
            if (started)
                *started = number->value();
            if (stateDef >= 0)
                number->setValue(stateDef);
            return int(QDialog::Accepted);
        };
    }

private slots:
    void cleanup()
    {
        if (controller() && page())
            code()->setDocument(nullptr);
        reset();
    }

    void throwOnFreeStatesReleased();
    void throwOverDefinedStatesAsks();
    void throwOfAnEndlessActionEnds();
    void markTooltipGoesWithItsMark();
    void commentToggleKeepsItsLines();
    void editUndoKeepsTheCaret_data();
    void editUndoKeepsTheCaret();
    void returnAfterAWholeWordMakesTheLine_data();
    void returnAfterAWholeWordMakesTheLine();
    void replaceAllRefusesEmptyMatches();
    void sameLengthReplaceIsChecked();
    void sameLengthEditsAreChecked_data();
    void sameLengthEditsAreChecked();
    void codeFontSizeAppliesAtOnce();
    void panelMarksModifiedAfterSwitch();
    void lineCountFitsTheStatusBar();
};

void TstMainWindowCodeTools::throwOnFreeStatesReleased()
{
    QSyntaxTextEditor* cns = openSampleStates();
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QProject* kfm = controller()->project();
    code()->moveCursor(QTextCursor::End);
    const QString before = cns->text();
    const int errors = cns->processor->errorCount();

    // kfm defines 800, 810, 820 and 821: 830 to 860 are the first four free.
    int started = -1;
    prompt->dialogs << throwDialog(-1, &started);
    trigger("st_throw");
    QCOMPARE(started, 830);
    QCOMPARE(prompt->kinds(), QStringList{"exec"});
    const QString thrown = cns->text().mid(before.size());
    QVERIFY2(thrown.contains(QStringLiteral("\n[Statedef 830]\n")) && thrown.contains(QStringLiteral("p2stateno = 850\n")),
             qPrintable(thrown));
    QCOMPARE(cns->processor->errorCount(), errors);

    // kfm's throw (810) is shorter than its thrown action (820): every bind
    // and the release stay within the throw's elements.
    const int elements = kfm->animations.frameCount(kfm->animations.find(0, QStringLiteral("810")));
    const int frames = kfm->animations.frameCount(kfm->animations.find(0, QStringLiteral("820")));
    QVERIFY(elements > 0);
    static const QRegularExpression animElem(QStringLiteral("AnimElem = (\\d+)"));
    for (auto it = animElem.globalMatch(thrown); it.hasNext();)
        QVERIFY2(it.next().captured(1).toInt() <= elements, qPrintable(thrown));
    const QString release = frames < elements ? QStringLiteral("AnimElem = %1").arg(frames + 1)
                                              : QStringLiteral("AnimTime = 0");
    QVERIFY2(thrown.contains(QStringLiteral("type = TargetState\ntrigger1 = %1\nvalue = 860\n").arg(release)),
             qPrintable(thrown));
}

void TstMainWindowCodeTools::throwOverDefinedStatesAsks()
{
    QSyntaxTextEditor* cns = openSampleStates();
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    code()->moveCursor(QTextCursor::End);
    const QString before = cns->text();

    // 800 writes 800 to 830, three of which kfm has: No keeps its states.
    prompt->dialogs << throwDialog(800);
    prompt->buttons << QMessageBox::No;
    trigger("st_throw");
    QCOMPARE(prompt->kinds(), (QStringList{"exec", "question"}));
    QCOMPARE(prompt->calls.at(1).title, QStringLiteral("Throw Creator"));
    QCOMPARE(prompt->calls.at(1).text, QStringLiteral("The project already defines the states 800, 810, 820: the "
                                                      "throw would replace them. Insert it anyway?"));
    QCOMPARE(prompt->calls.at(1).defaultButton, QMessageBox::No);
    QCOMPARE(cns->text(), before);

    // Yes writes them as asked.
    prompt->calls.clear();
    prompt->dialogs << throwDialog(800);
    prompt->buttons << QMessageBox::Yes;
    trigger("st_throw");
    QCOMPARE(prompt->kinds(), (QStringList{"exec", "question"}));
    QVERIFY(cns->text().mid(before.size()).contains(QStringLiteral("\n[Statedef 800]\n")));

    // States the project leaves free ask nothing.
    prompt->calls.clear();
    prompt->dialogs << throwDialog(5500);
    trigger("st_throw");
    QCOMPARE(prompt->kinds(), QStringList{"exec"});
}

void TstMainWindowCodeTools::throwOfAnEndlessActionEnds()
{
    QSyntaxTextEditor* cns = openSampleStates();
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QProject* kfm = controller()->project();
    QAnimations& animations = kfm->animations;
    // The throwing action's last frame is held for ever: its AnimTime never reaches 0.
    const int action = animations.find(0, QStringLiteral("810"));
    const int elements = animations.frameCount(action);
    QVERIFY(elements > 1);
    AnimFrameData last = animations.frame(action, elements - 1);
    last.time = -1;
    animations.setFrame(action, elements - 1, last);
    code()->moveCursor(QTextCursor::End);
    const QString before = cns->text();
    const int read = kfm->messages.rowCount();

    prompt->dialogs << throwDialog(-1);
    trigger("st_throw");
    const QString thrown = cns->text().mid(before.size());
    // The throw state 840 ends as its last element begins.
    const qsizetype start = thrown.indexOf(QStringLiteral("[Statedef 840]"));
    const qsizetype end = thrown.indexOf(QStringLiteral("[Statedef 850]"));
    QVERIFY2(start >= 0 && end > start, qPrintable(thrown));
    const QString throwState = thrown.mid(start, end - start);
    QVERIFY2(!throwState.contains(QStringLiteral("AnimTime = 0")), qPrintable(throwState));
    QVERIFY2(throwState.contains(QStringLiteral("[State 840, End]\ntype = ChangeState\ntrigger1 = AnimElem = %1\n")
                                     .arg(elements)),
             qPrintable(throwState));
    // And the author is told why.
    QStringList added;
    for (int row = read; row < kfm->messages.rowCount(); ++row)
        added << kfm->messages.data(kfm->messages.index(row), Qt::DisplayRole).toString();
    QVERIFY2(added.size() == 1
                 && added.first().contains(QStringLiteral("action 810 ends in a frame that lasts for ever")),
             qPrintable(added.join('\n')));
    QTRY_COMPARE(window->statusBar()->currentMessage(), QStringLiteral("1 warning: see View > Issues"));
    animations.modified = false;
}

void TstMainWindowCodeTools::markTooltipGoesWithItsMark()
{
    QSyntaxTextEditor* cns = openSampleStates("\r\n[State 0, Tip]\r\ntype = Foobar\r\ntrigger1 = 1\r\n");
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QTextDocument* document = code()->document();
    QTextBlock block = document->lastBlock();
    while (block.isValid() && !block.text().startsWith(QLatin1String("type = Foobar")))
        block = block.previous();
    QVERIFY(block.isValid());
    const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
    QVERIFY(data && !data->messageAt(8).isEmpty());
    const QString mark = data->messageAt(8);
    // The pointer rests on the mark: its text shows.
    const auto pointAt = [this](const QTextBlock& line, int column) {
        QTextCursor cursor(line);
        cursor.setPosition(line.position() + column);
        code()->setTextCursor(cursor);
        code()->centerCursor();
        QCoreApplication::processEvents();
        return code()->cursorRect(cursor).center() + QPoint(2, 0);
    };
    const auto rest = [this](const QPoint& point) {
        QHelpEvent help(QEvent::ToolTip, point, code()->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(code()->viewport(), &help);
    };
    rest(pointAt(block, 8));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), mark);
    // The fault is mended without a key in the editor (the document is changed as Replace does): the tip goes.
    QTextCursor edit(block);
    edit.setPosition(block.position() + 7);
    edit.setPosition(block.position() + 13, QTextCursor::KeepAnchor);
    edit.insertText(QStringLiteral("Null"));
    QCOMPARE(block.text(), QStringLiteral("type = Null"));
    QTRY_VERIFY(!QToolTip::isVisible());

    // Shown again on a mark, the tip goes once the pointer leaves it.
    edit.setPosition(block.position() + 7);
    edit.setPosition(block.position() + 11, QTextCursor::KeepAnchor);
    edit.insertText(QStringLiteral("Foobar"));
    QVERIFY(!QTextEditorBlockData::of(block)->messageAt(8).isEmpty());
    const QPoint onMark = pointAt(block, 8);
    rest(onMark);
    QTRY_VERIFY(QToolTip::isVisible());
    const QPoint away = pointAt(block.previous().previous(), 0) + QPoint(0, 0);
    QMouseEvent move(QEvent::MouseMove, away, code()->viewport()->mapToGlobal(away), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(code()->viewport(), &move);
    QTRY_VERIFY(!QToolTip::isVisible());
    cns->document->setModified(false);
}

void TstMainWindowCodeTools::commentToggleKeepsItsLines()
{
    QSyntaxTextEditor* cns = openSampleStates();
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    const QString original = cns->text();
    QTextDocument* document = code()->document();
    int first = 0;
    while (!document->findBlockByNumber(first).text().startsWith(QLatin1String("[Statedef")))
        ++first;
    // From inside the statedef line to the start of the fourth line after it.
    QTextCursor selection(document->findBlockByNumber(first));
    selection.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    selection.setPosition(document->findBlockByNumber(first + 4).position(), QTextCursor::KeepAnchor);
    code()->setTextCursor(selection);

    trigger("txt_comment");
    for (int line = first; line < first + 4; ++line)
        QVERIFY(document->findBlockByNumber(line).text().startsWith(QLatin1Char(';')));
    QCOMPARE(document->findBlockByNumber(first + 4).text(), original.split(QLatin1Char('\n')).at(first + 4));
    QVERIFY(code()->textCursor().hasSelection());

    // Pressed again, the same four lines come back; one undo step each.
    trigger("txt_comment");
    QCOMPARE(cns->text(), original);
    code()->undo();
    QVERIFY(document->findBlockByNumber(first + 3).text().startsWith(QLatin1Char(';')));
    code()->undo();
    QCOMPARE(cns->text(), original);
    document->setModified(false);
}

void TstMainWindowCodeTools::editUndoKeepsTheCaret_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("selected"); // lines selected below the caret's; 0: no selection
    QTest::newRow("comment toggle, caret only") << "txt_comment" << 0;
    QTest::newRow("comment toggle, three lines") << "txt_comment" << 3;
    QTest::newRow("Replace All") << "replace all" << 0;
}

void TstMainWindowCodeTools::editUndoKeepsTheCaret()
{
    QFETCH(QString, command);
    QFETCH(int, selected);
    QByteArray lines;
    for (int i = 0; i < 3000; ++i)
        lines += "; filler\r\n";
    QSyntaxTextEditor* cns = openSampleStates(lines);
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QTextDocument* document = code()->document();
    const int line = document->blockCount() - 1000;
    QTextCursor cursor(document->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    if (selected > 0)
        cursor.setPosition(document->findBlockByNumber(line + selected).position() + 2, QTextCursor::KeepAnchor);
    code()->setTextCursor(cursor);
    code()->ensureCursorVisible();
    const int caretLine = code()->textCursor().blockNumber();
    QTRY_VERIFY(code()->verticalScrollBar()->value() > 0);
    const QString original = cns->text();

    if (command == QLatin1String("replace all")) {
        auto* bar = window->findChild<QQuickFind*>();
        QVERIFY(bar);
        controller()->actions()->find(QStringLiteral("edit_find_replace"))->setChecked(true);
        bar->findText->setText(QStringLiteral("filler"));
        bar->replaceText->setText(QStringLiteral("padding"));
        bar->replaceAllButton->click();
    } else {
        trigger(qPrintable(command));
    }
    QVERIFY(cns->text() != original);
    const int editedLine = code()->textCursor().blockNumber();
    // Undo brings back the caret the command started from, Redo the one it left.
    for (const bool undo : {true, false}) {
        trigger(undo ? "edit_undo" : "edit_redo");
        QCOMPARE(cns->text() == original, undo);
        QCOMPARE(code()->textCursor().blockNumber(), undo ? caretLine : editedLine);
        QCoreApplication::processEvents();
        QVERIFY(code()->verticalScrollBar()->value() > 0);
    }
    document->setModified(false);
}

void TstMainWindowCodeTools::returnAfterAWholeWordMakesTheLine_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines"); // the last lines afterwards
    QTest::newRow("whole word") << "[State 0, typed]" << "VelSet" << QStringList{"type = VelSet", "x = 1"};
    QTest::newRow("whole word, other case") << "[State 0, typed]" << "velset"
                                            << QStringList{"type = velset", "x = 1"};
    // A word typed in part is completed by Return, on its line.
    QTest::newRow("part of a word") << "[State 0, typed]" << "VelS"
                                    << QStringList{"[State 0, typed]", "type = VelSetx = 1"};
    // A statedef's types, each the start of a controller's name.
    QTest::newRow("a statedef's S") << "[Statedef 9100]" << "S" << QStringList{"type = S", "x = 1"};
    QTest::newRow("a statedef's A") << "[Statedef 9100]" << "A" << QStringList{"type = A", "x = 1"};
    QTest::newRow("a statedef's l") << "[Statedef 9100]" << "l" << QStringList{"type = l", "x = 1"};
}

void TstMainWindowCodeTools::returnAfterAWholeWordMakesTheLine()
{
    QFETCH(QString, header);
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    QSyntaxTextEditor* cns = openSampleStates("\r\n" + header.toLatin1() + "\r\n");
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    // The list stays open only while the editor has the focus.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    code()->setFocus();
    QTRY_VERIFY(code()->hasFocus());
    code()->moveCursor(QTextCursor::End);
    // As the keyboard sends them: to the completion list while it is open.
    const auto type = [&](const QString& keys) {
        for (const QChar key : keys) {
            QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : code();
            if (key == QLatin1Char('\n'))
                QTest::keyClick(target, Qt::Key_Return);
            else
                QTest::keyClick(target, key.toLatin1());
        }
    };
    type(QStringLiteral("type = ") + typed);
    QTRY_VERIFY(code()->completer->popup()->isVisible());
    type(QStringLiteral("\nx = 1"));
    QStringList shown = cns->text().split(QRegularExpression(QStringLiteral("\r?\n")));
    QCOMPARE(shown.mid(shown.size() - lines.size()), lines);
    code()->completer->popup()->hide();
    code()->document()->setModified(false);
}

void TstMainWindowCodeTools::replaceAllRefusesEmptyMatches()
{
    QSyntaxTextEditor* cns = openSampleStates();
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    const QString original = cns->text();
    auto* bar = window->findChild<QQuickFind*>();
    QVERIFY(bar);
    controller()->actions()->find(QStringLiteral("edit_find_replace"))->setChecked(true);
    bar->replaceText->setText(QStringLiteral("-"));
    const QString refused = QStringLiteral("Nothing replaced: the find text is empty or matches an empty text.");

    bar->findText->clear();
    bar->replaceAllButton->click();
    QCOMPARE(prompt->kinds(), QStringList{"information"});
    QCOMPARE(prompt->calls.first().text, refused);
    QCOMPARE(cns->text(), original);

    prompt->calls.clear();
    bar->toggles[0]->setChecked(true);  // regular expression
    bar->findText->setText(QStringLiteral("x*"));
    bar->replaceAllButton->click();
    QCOMPARE(prompt->kinds(), QStringList{"information"});
    QCOMPARE(prompt->calls.first().text, refused);
    QCOMPARE(cns->text(), original);
    QVERIFY(!cns->document->isModified());

    // A pattern that needs a character still replaces every match.
    prompt->calls.clear();
    bar->findText->setText(QStringLiteral("KFM's constants and state file\\."));
    bar->replaceText->setText(QStringLiteral("KFM's states."));
    bar->replaceAllButton->click();
    QVERIFY(prompt->calls.isEmpty());
    QVERIFY(cns->text().startsWith(QStringLiteral("; KFM's states.\n")));
    bar->toggles[0]->setChecked(false);
    cns->document->setModified(false);
}

// A Replace of "value" by "vblue" in a ChangeState takes away the key the
// engine requires: the controller's header gets its error, which later edits
// of the same length keep until the key is right again.
void TstMainWindowCodeTools::sameLengthReplaceIsChecked()
{
    QTextBlock header;
    QTextBlock line;
    QSyntaxTextEditor* cns = openWithChangeState(QStringLiteral("value = 0"), header, line);
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QVERIFY(header.isValid());
    QCOMPARE(line.text(), QStringLiteral("value = 0"));
    const auto headerMarks = [&header] { return marksOn(header); };
    QTRY_COMPARE(headerMarks(), QStringList());
    const int errors = cns->processor->errorCount();

    auto* bar = window->findChild<QQuickFind*>();
    QVERIFY(bar);
    controller()->actions()->find(QStringLiteral("edit_find_replace"))->setChecked(true);
    bar->findText->setText(QStringLiteral("value"));
    bar->replaceText->setText(QStringLiteral("vblue"));
    QTextCursor value(line);
    value.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    code()->setTextCursor(value);
    bar->replaceButton->click();
    QCOMPARE(line.text(), QStringLiteral("vblue = 0"));
    const QStringList missing{QStringLiteral("Required parameter missing: ChangeState needs 'value'")};
    QTRY_COMPARE(headerMarks(), missing);
    QCOMPARE(cns->processor->errorCount(), errors + 1);

    // One letter typed over another, twice: the first keeps the key wrong,
    // the second puts it right.
    const auto typeOver = [this, &line](int column, const QString& letter) {
        QTextCursor cursor(line);
        cursor.setPosition(line.position() + column);
        cursor.setPosition(line.position() + column + 1, QTextCursor::KeepAnchor);
        code()->setTextCursor(cursor);
        code()->setFocus();
        QTest::keyClicks(code(), letter);
    };
    typeOver(1, QStringLiteral("c"));
    QCOMPARE(line.text(), QStringLiteral("vclue = 0"));
    QTest::qWait(0);
    QCOMPARE(headerMarks(), missing);
    typeOver(1, QStringLiteral("a"));
    QCOMPARE(line.text(), QStringLiteral("value = 0"));
    QTRY_COMPARE(headerMarks(), QStringList());
    QCOMPARE(cns->processor->errorCount(), errors);
    // Put right, the key is taken away again by one more letter typed over:
    // the mark comes back.
    typeOver(4, QStringLiteral("x"));
    QCOMPARE(line.text(), QStringLiteral("valux = 0"));
    QTRY_COMPARE(headerMarks(), missing);
    QCOMPARE(cns->processor->errorCount(), errors + 1);
    cns->document->setModified(false);
}

void TstMainWindowCodeTools::sameLengthEditsAreChecked_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Replace All") << "replace all";
    QTest::newRow("a paste over the key") << "paste";
    QTest::newRow("letters typed over the key in Overwrite mode") << "overwrite";
}

// However a same-length edit reaches the text, it takes the required key
// away and the mark comes; Undo and Redo of it take it and bring it back.
void TstMainWindowCodeTools::sameLengthEditsAreChecked()
{
    QFETCH(QString, how);
    QTextBlock header;
    QTextBlock line;
    QSyntaxTextEditor* cns = openWithChangeState(QStringLiteral("value = 9999"), header, line);
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QTextDocument* shown = code()->document();
    QVERIFY(header.isValid());
    QCOMPARE(line.text(), QStringLiteral("value = 9999"));
    const auto headerMarks = [&header] { return marksOn(header); };
    QTRY_COMPARE(headerMarks(), QStringList());
    const int errors = cns->processor->errorCount();
    const QStringList missing{QStringLiteral("Required parameter missing: ChangeState needs 'value'")};

    QTextCursor key(line);
    key.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    code()->setTextCursor(key);
    if (how == QLatin1String("replace all")) {
        auto* bar = window->findChild<QQuickFind*>();
        QVERIFY(bar);
        controller()->actions()->find(QStringLiteral("edit_find_replace"))->setChecked(true);
        bar->findText->setText(QStringLiteral("value = 9999"));
        bar->replaceText->setText(QStringLiteral("vblue = 9999"));
        bar->replaceAllButton->click();
    } else if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(QStringLiteral("vblue"));
        trigger("edit_paste");
    } else {
        // Typed in Overwrite mode over the key's first letters: each
        // keystroke keeps the line's length.
        code()->setFocus();
        code()->moveCursor(QTextCursor::StartOfBlock);
        QTest::keyClick(code(), Qt::Key_Insert);
        QVERIFY(code()->overwriteMode());
        QTest::keyClicks(code(), QStringLiteral("vb"));
        QTest::keyClick(code(), Qt::Key_Insert);
    }
    QCOMPARE(line.text(), QStringLiteral("vblue = 9999"));
    QTRY_COMPARE(headerMarks(), missing);
    QCOMPARE(cns->processor->errorCount(), errors + 1);

    // Undone, the key is back and so is the controller's good name; Redo
    // takes it away again.
    while (line.text() != QLatin1String("value = 9999") && shown->isUndoAvailable())
        trigger("edit_undo");
    QCOMPARE(line.text(), QStringLiteral("value = 9999"));
    QTRY_COMPARE(headerMarks(), QStringList());
    QCOMPARE(cns->processor->errorCount(), errors);
    while (line.text() != QLatin1String("vblue = 9999") && shown->isRedoAvailable())
        trigger("edit_redo");
    QCOMPARE(line.text(), QStringLiteral("vblue = 9999"));
    QTRY_COMPARE(headerMarks(), missing);
    QCOMPARE(cns->processor->errorCount(), errors + 1);
    cns->document->setModified(false);
}

void TstMainWindowCodeTools::codeFontSizeAppliesAtOnce()
{
    QSyntaxTextEditor* cns = openSampleStates();
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QMugenModel* config = QMugenModel::instance();
    const int size = config->value(QStringLiteral("font_size")).toInt();
    const int margin = code()->viewport()->geometry().left();
    QVERIFY(margin > 0);

    // As the options dialog applies a larger size.
    const int larger = size + 10;
    config->value(QStringLiteral("font_size")) = larger;
    controller()->applyConfig();

    // Every highlighted word of the shown document has the new size, not only
    // the text between them.
    int ranges = 0;
    for (QTextBlock block = code()->document()->begin(); block.isValid() && block.blockNumber() < 200;
         block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (!range.format.hasProperty(QTextFormat::FontPointSize))
                continue;
            ++ranges;
            QVERIFY2(qRound(range.format.fontPointSize()) == larger,
                     qPrintable(QStringLiteral("line %1: %2").arg(block.blockNumber() + 1).arg(range.format.fontPointSize())));
        }
    }
    QVERIFY(ranges > 0);
    // The margin's numbers take the new size, and its width grows with them
    // without waiting for a resize.
    QCOMPARE(code()->extraArea->font().pointSize(), larger);
    QVERIFY2(code()->viewport()->geometry().left() > margin,
             qPrintable(QStringLiteral("%1 -> %2").arg(margin).arg(code()->viewport()->geometry().left())));
}

void TstMainWindowCodeTools::panelMarksModifiedAfterSwitch()
{
    QSyntaxTextEditor* cns = openSampleStates();
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QPanelWidget* panel = controller()->leftPanel();
    const QString title = panel->title();
    QVERIFY(!title.endsWith(QLatin1Char('*')));
    code()->insertPlainText(QStringLiteral("; edited\n"));
    QCOMPARE(panel->title(), title + QLatin1Char('*'));

    // Over the commands editor and back: the states editor shows kfm.cns again, still modified.
    controller()->setCurrentEditor(MainEditor::Commands);
    QVERIFY(!controller()->leftPanel()->title().endsWith(QLatin1Char('*')));
    controller()->setCurrentEditor(MainEditor::States);
    QCOMPARE(code()->document(), cns->document);
    QCOMPARE(panel->title(), title + QLatin1Char('*'));
    cns->document->setModified(false);
}

void TstMainWindowCodeTools::lineCountFitsTheStatusBar()
{
    // kfm.cns with a four-digit line count and a long last line, as the
    // status shows them at the end of the file.
    QByteArray lines;
    for (int i = 0; i < 3000; ++i)
        lines += "; filler\r\n";
    lines += ";" + QByteArray(1200, 'x');
    QSyntaxTextEditor* cns = openSampleStates(lines);
    if (!cns)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QVERIFY(code()->document()->blockCount() >= 1000);
    code()->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    QClickableLabel* label = controller()->statusLabel(0);
    const QString text = label->text();
    QVERIFY2(text.endsWith(QStringLiteral("Line count: %1").arg(code()->document()->blockCount())),
             qPrintable(text));
    // Shown whole where it fits; where not, its start, with the whole text
    // as the tooltip, and never a wider window.
    const QMargins margins = label->contentsMargins();
    const int needed = label->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right()
                       + 2 * label->margin();
    if (!label->isElided()) {
        QVERIFY2(label->width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(label->width()).arg(needed)));
        return;
    }
    QVERIFY(label->shownText().endsWith(QChar(0x2026)));
    QVERIFY(window->statusBar()->width() <= window->width());
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(label, &help);
    QTRY_COMPARE(QToolTip::text(), text);
    QToolTip::hideText();
}

QTEST_MAIN(TstMainWindowCodeTools)
#include "tst_mainwindowcodetools.moc"
