// The text editors' common base, through the definitions editor: find and
// replace in the document the code editor shows, the status texts and the
// outline following the cursor.

#include "interface/controls/qclickablelabel.h"
#include "syntax/mugen/qmugensyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditorsharness.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTextBlock>
#include <QTreeView>
#include <QtTest>

namespace {
// "r" regular expression, "c" case sensitive, "b" backward, "o" circular; all
// four keys are sent, as the quick-find bar does.
QMap<QQuickFindOption, bool> options(const QString& flags)
{
    // The flags are looked up by letter, so their order does not matter: "bo" turns backward and
    // circular on and sends the other two keys as false.
    return {{QQuickFindRegExp, flags.contains('r')},
            {QQuickFindCaseSensitive, flags.contains('c')},
            {QQuickFindBackward, flags.contains('b')},
            {QQuickFindCircular, flags.contains('o')}};
}
}  // namespace

// Most of the tests are tables: a function ending in _data fills the rows, and the test of the
// same name runs once per row with its own harness. A run puts text into a project document, sets
// the selection, calls the editor and compares the text, the cursor and the recorded prompts.
// Positions are offsets into the whole document, where a line break counts as one character.
class TstTextDocumentEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QSyntaxTextEditor::loadSyntaxProperties(QStringLiteral(PARVANE_SOURCE_DIR "/data")); }
    void cleanupTestCase() { QSyntaxTextEditor::freeSyntaxProperties(); }
    void find_data();
    void find();
    void findWithoutMapKeys();
    void replace_data();
    void replace();
    void replaceAllRefusesEmptyMatches_data();
    void replaceAllRefusesEmptyMatches();
    void replaceAllIsOneStep();
    void editCommandsReachTheShownDocument();
    void statusTexts_data();
    void statusTexts();
    void statusTextsFollowEachChange();
    void outlineFollowsCursor();
    void rebuiltOutlineRefreshesErrorList();
};

void TstTextDocumentEditor::find_data()
{
    // The values of a row are streamed in the order of these columns, and QFETCH later looks them
    // up by the same name and type. Adding a column means extending every row.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("start");  // -1: "No text found!"
    QTest::addColumn<int>("end");    // on a miss: where the cursor is left

    QTest::newRow("forward") << "xabcxabc" << "abc" << "" << 0 << 0 << 1 << 4;
    // The search goes on from the end of the selection, position 4, so it passes the selected
    // match at 1 and selects 5 to 8.
    QTest::newRow("forward never the same") << "xabcxabc" << "abc" << "" << 1 << 4 << 5 << 8;
    QTest::newRow("backward closest before") << "xabcxabc" << "abc" << "b" << 5 << 8 << 1 << 4;
    // A backward search from 0 still accepts a match that begins at 0, although its text lies
    // after the cursor. The next row has its only match at 1 and therefore misses.
    QTest::newRow("backward at start finds 0") << "abcx" << "abc" << "b" << 0 << 0 << 0 << 3;
    QTest::newRow("backward at start misses") << "xabc" << "abc" << "b" << 0 << 0 << -1 << 0;
    // Without the circular option a miss leaves the cursor where it was, here at the selection's
    // end, 4.
    QTest::newRow("forward miss stays") << "xabcx" << "abc" << "" << 1 << 4 << -1 << 4;
    // Nothing follows position 8, so the search starts over from the top and finds 1 to 4.
    QTest::newRow("circular wraps") << "xabcxabc" << "abc" << "o" << 5 << 8 << 1 << 4;
    // With a single match the wrapped search comes back to the selection itself. That is a hit and
    // must not show the message.
    QTest::newRow("circular only match again") << "xabcx" << "abc" << "o" << 1 << 4 << 1 << 4;
    // Nothing lies before the match at 1, so the search continues from the end of the text and
    // finds 5 to 8.
    QTest::newRow("circular backward wraps") << "xabcxabc" << "abc" << "bo" << 1 << 4 << 5 << 8;
    // A backward search starts one before the selection, so a match at 0 finds itself.
    QTest::newRow("backward from a match at 0") << "abcxabc" << "abc" << "b" << 0 << 3 << 0 << 3;
    // A circular miss has already wrapped, so the cursor stays at the place it wrapped to: 0 going
    // forward, and in the next row 3, the end of "xyz", going backward.
    QTest::newRow("circular miss at start") << "xyz" << "abc" << "o" << 1 << 2 << -1 << 0;
    QTest::newRow("circular backward miss at end") << "xyz" << "abc" << "bo" << 1 << 2 << -1 << 3;
    // Without the expression option the dot is an ordinary character and "abc" has none. The next
    // row turns the option on and the same pattern matches.
    QTest::newRow("literal dot") << "abc" << "a.c" << "" << 0 << 0 << -1 << 0;
    QTest::newRow("expression dot") << "abc" << "a.c" << "r" << 0 << 0 << 0 << 3;
    QTest::newRow("case off") << "ABC" << "abc" << "" << 0 << 0 << 0 << 3;
    QTest::newRow("case on") << "ABC" << "abc" << "c" << 0 << 0 << -1 << 0;
    // The pattern crosses a line break, so searching line by line would miss it. The match runs
    // from the "b" at 1 to behind the "d" at 4, which gives the end 5.
    QTest::newRow("two lines") << "ab\ncd\nef" << "b\ncd" << "" << 0 << 0 << 1 << 5;
}

void TstTextDocumentEditor::find()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, flags);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, start);
    QFETCH(int, end);
    TextEditorsHarness h;
    h.showDefinitions(text);
    h.select(anchor, position);
    h.definitions->find(pattern, options(flags));
    const QTextCursor cursor = h.code()->textCursor();
    // A hit is compared as a selection and must be silent. For a miss, start is -1 and end means
    // the cursor position.
    if (start >= 0) {
        QCOMPARE(cursor.selectionStart(), start);
        QCOMPARE(cursor.selectionEnd(), end);
        QVERIFY(h.prompt.calls.isEmpty());
    } else {
        QCOMPARE(h.prompt.kinds(), QStringList{"information"});
        QCOMPARE(h.prompt.calls.first().title, QStringLiteral("Find"));
        QCOMPARE(h.prompt.calls.first().text, QStringLiteral("No text found!"));
        QCOMPARE(cursor.position(), end);
    }
    // Find may move the cursor but must leave the text as it was, on a hit and on a miss.
    QCOMPARE(h.shownText(), text);
}

void TstTextDocumentEditor::findWithoutMapKeys()
{
    // The multi-line window sends only the options it has: the rest are off.
    TextEditorsHarness h;
    h.showDefinitions(QStringLiteral("abc ABC"));
    // With "abc" selected, the forward search starts at 3 and finds "ABC" at 4. The second call
    // then has to go back to 0, and the case option of the first must not carry over.
    h.select(0, 3);
    h.definitions->find(QStringLiteral("ABC"), {{QQuickFindCaseSensitive, true}});
    QCOMPARE(h.code()->textCursor().selectionStart(), 4);
    h.definitions->find(QStringLiteral("abc"), {{QQuickFindBackward, true}});
    QCOMPARE(h.code()->textCursor().selectionStart(), 0);
    QVERIFY(h.prompt.calls.isEmpty());
}

void TstTextDocumentEditor::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("selectionStart");  // -1: no selection is checked

    // The selected "Abc" equals the pattern when case is ignored, so it becomes "X", and the next
    // match, now at 2, is selected. With case on, the next row leaves it alone and only moves on
    // to 4.
    QTest::newRow("selection replaced, next selected") << "Abc abc" << "abc" << "X" << "" << false << 0 << 3
                                                       << "X abc" << 2;
    QTest::newRow("case on keeps Abc") << "Abc abc" << "abc" << "X" << "c" << false << 0 << 3 << "Abc abc" << 4;
    // Only a selection that matches is replaced. Without one, Replace acts as Find and selects the
    // first match, at 0.
    QTest::newRow("no selection only finds") << "abc abc" << "abc" << "X" << "" << false << 0 << 0 << "abc abc"
                                             << 0;
    // In an expression %1 stands for the whole match and %2 for the first group, so "abc" gives
    // "<abc|b>". That is seven characters long, which puts the next match at 8.
    QTest::newRow("expression fills captures") << "abc adc" << "a(.)c" << "<%1|%2>" << "r" << false << 0 << 3
                                               << "<abc|b> adc" << 8;
    // The selected "abcd" contains a match but is not one as a whole, so it stays and the search
    // moves on to 5.
    QTest::newRow("expression must match whole") << "abcd abc" << "a.c" << "X" << "r" << false << 0 << 4
                                                 << "abcd abc" << 5;
    // QTextCursor returns a selection over two lines with U+2029 in place of the line break, so it
    // equals the pattern only if that character is treated as "\n".
    QTest::newRow("two-line selection") << "ab\ncd ab\ncd" << "ab\ncd" << "Z" << "" << false << 0 << 5
                                        << "Z ab\ncd" << 2;
    // The selection covers only the "X", yet both letters change: the pass takes the whole
    // document. Inserted text is not searched again, or "a" to "aa" would never end.
    QTest::newRow("all grows") << "aXa" << "a" << "aa" << "" << true << 1 << 2 << "aaXaa" << -1;
    QTest::newRow("all captures") << "abXab" << "(a)(b)" << "[%1|%2|%3]" << "r" << true << 0 << 0
                                  << "[ab|a|b]X[ab|a|b]" << -1;
    // The marks are filled from the lowest number present, as QString::arg does. Without a %1 the
    // whole match goes into %2 and the first group into %3: "ab" and "a" give "aba".
    QTest::newRow("all lowest is whole") << "ab" << "(a)(b)" << "%2%3" << "r" << true << 0 << 0 << "aba" << -1;
    // In a literal replacement the marks are plain text, so "%1" is inserted as it stands.
    QTest::newRow("all literal keeps capture marks") << "ab" << "ab" << "%1" << "" << true << 0 << 0 << "%1" << -1;
    // The cursor is at the end and the flags ask for backward and circular, but each "a" is still
    // replaced once.
    QTest::newRow("all ignores direction") << "a a" << "a" << "b" << "bo" << true << 3 << 3 << "b b" << -1;
    // A look-ahead matches no empty text yet makes empty matches: the pass still ends.
    QTest::newRow("all look-ahead ends") << "aba" << "(?=a)" << "-" << "r" << true << 0 << 0 << "-ab-a" << -1;
    // The cursor is in the middle of the text, and a pass without a match still leaves that text
    // unchanged.
    QTest::newRow("all nothing found") << "abc" << "z" << "y" << "" << true << 2 << 2 << "abc" << -1;
}

void TstTextDocumentEditor::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, flags);
    QFETCH(bool, all);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, result);
    QFETCH(int, selectionStart);
    TextEditorsHarness h;
    h.showDefinitions(text);
    h.select(anchor, position);
    h.definitions->replace(pattern, replacement, options(flags), all);
    QCOMPARE(h.shownText(), result);
    if (selectionStart >= 0)
        QCOMPARE(h.code()->textCursor().selectionStart(), selectionStart);
    // Replace all reports nothing, also when nothing matched.
    if (all)
        QVERIFY(h.prompt.calls.isEmpty());
}

void TstTextDocumentEditor::replaceAllRefusesEmptyMatches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("flags");
    QTest::newRow("empty text") << "" << "";
    QTest::newRow("empty expression") << "" << "r";
    QTest::newRow("x*") << "x*" << "r";
    QTest::newRow("caret") << "^" << "r";
    // This pattern can also match a real "a", but that does not help: being able to match nothing
    // is enough to be refused.
    QTest::newRow("optional group") << "(a)?" << "rc";
}

// Every empty match would take the replacement: "ab" would become "-a-b-".
void TstTextDocumentEditor::replaceAllRefusesEmptyMatches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, flags);
    TextEditorsHarness h;
    h.showDefinitions(QStringLiteral("ab\ncd"));
    h.select(1, 1);
    h.definitions->replace(pattern, QStringLiteral("-"), options(flags), true);
    QCOMPARE(h.shownText(), QStringLiteral("ab\ncd"));
    // No undo step may exist, so the refusal has to come before any edit is begun. Comparing the
    // text alone would not notice an edit that was made and taken back.
    QVERIFY(!h.code()->document()->isUndoAvailable());
    QCOMPARE(h.code()->textCursor().position(), 1);
    QCOMPARE(h.prompt.kinds(), QStringList{"information"});
    QCOMPARE(h.prompt.calls.first().title, QStringLiteral("Find"));
    QCOMPARE(h.prompt.calls.first().text,
             QStringLiteral("Nothing replaced: the find text is empty or matches an empty text."));
}

void TstTextDocumentEditor::replaceAllIsOneStep()
{
    TextEditorsHarness h;
    h.showDefinitions(QStringLiteral("a1 a2 a3\na4"));
    h.definitions->replace(QStringLiteral("a"), QStringLiteral("bb"), options(""), true);
    QCOMPARE(h.shownText(), QStringLiteral("bb1 bb2 bb3\nbb4"));
    // The cursor stands behind the last insertion.
    QCOMPARE(h.code()->textCursor().position(), 14);
    // One undo must take back all four replacements, which needs the whole pass to be a single
    // edit block.
    h.definitions->undo();
    QCOMPARE(h.shownText(), QStringLiteral("a1 a2 a3\na4"));
    h.definitions->redo();
    QCOMPARE(h.shownText(), QStringLiteral("bb1 bb2 bb3\nbb4"));
}

void TstTextDocumentEditor::editCommandsReachTheShownDocument()
{
    TextEditorsHarness h;
    h.showDefinitions(QStringLiteral("one two"));
    // The selection takes the space with it, so the clipboard holds "one " and each paste puts a
    // complete word in front of "two".
    h.select(0, 4);
    // The commands are sent as the controller's signals, not called on the editor, so the
    // connection between the two is tested as well.
    emit h.controller->editCut();
    QCOMPARE(h.shownText(), QStringLiteral("two"));
    emit h.controller->editPaste();
    emit h.controller->editPaste();
    QCOMPARE(h.shownText(), QStringLiteral("one one two"));
    // The two pastes are separate steps: one undo removes the second and keeps the first.
    emit h.controller->editUndo();
    QCOMPARE(h.shownText(), QStringLiteral("one two"));
    // The editor's document is the project's.
    QCOMPARE(h.code()->document(), h.project()->definitions()->document);
    QVERIFY(h.definitions->isModified());
}

void TstTextDocumentEditor::statusTexts_data()
{
    // The value is passed to setCurrentEditor and also chooses the document: 0 takes the
    // definitions, any other value the commands.
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("errors");

    QTest::newRow("start") << 0 << "a\nb\nc" << 0 << 0 << "Line: 1, Column: 1, Line count: 3"
                           << "Syntax error count: 0";
    QTest::newRow("third line, fifth column") << 0 << "a\nb\nabcdef\nd" << 2 << 4
                                              << "Line: 3, Column: 5, Line count: 4" << "Syntax error count: 0";
    // Two headers of no section are two errors, and commands without state
    // entries a third; the commands a, b and a again are two unique ones.
    QTest::newRow("commands") << 3
                              << "[Command]\nname = \"a\"\ncommand = x\ntime = 15\n[Junk]\n[Command]\nname = \"b\"\n"
                                 "command = y\ntime = 15\n[Junk]\n[Command]\nname = \"a\"\ncommand = z\n"
                              << 0 << 0 << "Line: 1, Column: 1, Line count: 14"
                              << "Syntax error count: 3, Unique commands: 2";
    // The two headers without a closing bracket are the two errors. The part about unique commands
    // belongs to the commands editor and must be absent here.
    QTest::newRow("definitions with errors, no commands")
        << 0 << "[Info]\n[bad\n[worse\n" << 1 << 0 << "Line: 2, Column: 1, Line count: 4"
        << "Syntax error count: 2";
}

void TstTextDocumentEditor::statusTexts()
{
    QFETCH(int, editor);
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, position);
    QFETCH(QString, errors);
    TextEditorsHarness h;
    QSyntaxTextEditor* document = editor == 0 ? h.project()->definitions() : h.project()->commands();
    document->setText(text);
    // Marks are made as the blocks are highlighted.
    document->processor->rehighlight();
    // The editor is made current after the marks exist, so the error count it shows is already the
    // final one.
    h.controller->setCurrentEditor(editor);
    const QTextBlock block = h.code()->document()->findBlockByNumber(line);
    h.select(block.position() + column, block.position() + column);
    QCOMPARE(h.controller->statusLabel(0)->text(), position);
    QCOMPARE(h.controller->statusLabel(1)->text(), QStringLiteral("Encoding: UTF-8"));
    QCOMPARE(h.controller->statusLabel(2)->text(), errors);
}

// The texts are built again only when what they show changed: each kind of
// change still reaches its label, and a label another editor emptied is
// filled again when the editor comes back.
void TstTextDocumentEditor::statusTextsFollowEachChange()
{
    TextEditorsHarness h;
    QSyntaxTextEditor* definitions = h.project()->definitions();
    definitions->setText(QStringLiteral("[Info]\nname = \"x\"\n"));
    definitions->processor->rehighlight();
    h.project()->commands()->setText(QStringLiteral("[Command]\nname = \"a\"\ncommand = x\n"));
    h.controller->setCurrentEditor(MainEditor::Definitions);
    // The labels are read anew at each call, in the order position, encoding, errors, so every
    // step below compares what is shown at that moment.
    const auto labels = [&h] {
        return QStringList{h.controller->statusLabel(0)->text(), h.controller->statusLabel(1)->text(),
                           h.controller->statusLabel(2)->text()};
    };
    h.select(0, 0);
    QCOMPARE(labels(), (QStringList{"Line: 1, Column: 1, Line count: 3", "Encoding: UTF-8", "Syntax error count: 0"}));

    // The column alone.
    h.select(6, 6);
    QCOMPARE(labels().at(0), QStringLiteral("Line: 1, Column: 7, Line count: 3"));

    // A new line: the line, the column and the count at once.
    QTextCursor cursor = h.code()->textCursor();
    cursor.insertText(QStringLiteral("\n"));
    // The insertion moved only the local copy of the cursor. Setting it back gives the code editor
    // the same place, offset 7 at the start of the new line, which later steps return to.
    h.code()->setTextCursor(cursor);
    QCOMPARE(labels().at(0), QStringLiteral("Line: 2, Column: 1, Line count: 4"));

    // Another encoding at the same place.
    definitions->codecName = "windows-1252";
    // The encoding is assigned to a plain field, which tells nobody. Moving the cursor away and
    // back makes the editor look at its texts again, at the same position as before.
    h.select(0, 0);
    h.select(cursor.position(), cursor.position());
    QCOMPARE(labels().at(0), QStringLiteral("Line: 2, Column: 1, Line count: 4"));
    QCOMPARE(labels().at(1), QStringLiteral("Encoding: windows-1252"));

    // An error more, the cursor back where it was.
    QTextCursor end(h.code()->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("[bad"));
    h.select(0, 0);
    h.select(cursor.position(), cursor.position());
    QCOMPARE(labels(), (QStringList{"Line: 2, Column: 1, Line count: 4", "Encoding: windows-1252",
                                    "Syntax error count: 1"}));

    // The commands editor shows its own texts; back in the definitions the
    // unchanged texts are shown again.
    h.controller->setCurrentEditor(MainEditor::Commands);
    // The commands document has kept its own encoding, so the label must change from windows-1252
    // and change back on the return.
    QCOMPARE(labels().at(1), QStringLiteral("Encoding: UTF-8"));
    h.controller->setCurrentEditor(MainEditor::Definitions);
    QCOMPARE(labels(), (QStringList{"Line: 2, Column: 1, Line count: 4", "Encoding: windows-1252",
                                    "Syntax error count: 1"}));
}

void TstTextDocumentEditor::outlineFollowsCursor()
{
    TextEditorsHarness h;
    const QString text = QStringLiteral("; head\n[Info]\nname = \"x\"\n[Files]\ncmd = x.cmd\nst = x.cns\n");
    h.showDefinitions(text);
    QSyntaxHierarchy* outline = h.project()->definitions()->processor->hierarchy();
    h.definitions->setProject(h.project());
    QTreeView tree;
    tree.setModel(outline);
    // The editor's outline tree is the control's; it shows the same model.
    auto* shown = h.controller->controlWidget(QStringLiteral("def_tree"), 0);
    QVERIFY(qobject_cast<QTreeView*>(shown));
    QCOMPARE(qobject_cast<QTreeView*>(shown)->model(), outline);
    auto* view = qobject_cast<QTreeView*>(shown);

    // Off: the tree never moves.
    h.definitions->currLineChanged(4);
    QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());

    // The setting is changed while the editor exists and must take effect at the next call,
    // without setting up the outline again.
    h.config.value(QStringLiteral("auto_expand_tree")) = true;
    h.definitions->currLineChanged(4);
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    // Exactly one item is selected: following the cursor replaces the selection and does not add
    // to it.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), outline->indexAt(4));
    QVERIFY(selected.first().isValid());
    // Above the first item nothing is selected.
    h.definitions->currLineChanged(0);
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), int(outline->indexAt(0).isValid()));

    // A click on an item puts its line at the top and focuses the code editor.
    const QModelIndex files = outline->indexAt(4);
    h.definitions->viewSelItem(files);
    // lineOf counts lines from 1 and blockNumber from 0, hence the subtraction.
    QCOMPARE(h.code()->textCursor().blockNumber(), outline->lineOf(files) - 1);
}

void TstTextDocumentEditor::rebuiltOutlineRefreshesErrorList()
{
    TextEditorsHarness h;
    h.showDefinitions(QStringLiteral("[Info]\nname = \"x\"\n"));
    QCOMPARE(h.workspace->errorCombo->count(), 0);
    QTextCursor cursor(h.code()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("bogus = 1\n"));
    // Highlighting marks the new line as an error, but the list is not filled by that. The next
    // check holds it at 0 entries until the outline is rebuilt.
    h.project()->definitions()->processor->rehighlight();
    QCOMPARE(h.workspace->errorCombo->count(), 0);
    // The rebuild of the outline announces itself; the list follows.
    h.project()->definitions()->updateHierarchy();
    QVERIFY(h.workspace->errorCombo->count() > 0);
    // The x of the stored point is the line of the error counted from 0: "bogus" follows "[Info]"
    // and "name", so it is 2.
    QCOMPARE(h.workspace->errorCombo->itemData(0).toPoint().x(), 2);
}

// As widgets and their documents need a running application, the macro creates one before it runs
// the class. The moc output has to follow in this file because the class is declared here and not
// in a header.
QTEST_MAIN(TstTextDocumentEditor)
#include "tst_qtextdocumenteditor.moc"
