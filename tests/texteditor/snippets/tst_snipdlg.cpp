// The snippet editor: the file it writes, reading it back, its two ways of
// opening, the field dialog and the field list's commands.

#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "texteditor/snippets/qcombosnipfield.h"
#include "texteditor/snippets/qregularsnipfield.h"
#include "texteditor/snippets/qsnippetmanager.h"
#include "texteditor/snippets/snipdlg.h"
#include "texteditor/snippets/snipfielddlg.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// A file that cannot be opened gives the marker "<missing>" instead of an empty array, so a
// comparison can tell a missing file from an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only when every byte was accepted. WriteOnly truncates, so a test may reuse one path for
// several contents, and the file is closed on return, before a dialog reads it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Looked up by object name, so renaming the widget in the dialog makes this return null.
QPlainTextEdit* codeBox(SnipDlg& dialog)
{
    return dialog.findChild<QPlainTextEdit*>("snipEdit");
}

// Makes the row current, which is what the dialog's up, down, del and insertBut buttons act on.
// The row must exist in the model.
void selectRow(SnipDlg& dialog, int row)
{
    auto* list = dialog.findChild<QListView*>("snipFields");
    list->setCurrentIndex(list->model()->index(row, 0));
}

// Names in model order, so one comparison shows both which fields remain and how they are
// arranged.
QStringList fieldNames(const SnipDlg& dialog)
{
    QStringList names;
    for (const QSnipField* field : dialog.fieldsModel.fields)
        names << field->name;
    return names;
}

// An items field and a string field, with the characters XML reserves.
void fillFixture(SnipDlg& dialog)
{
    auto* items = new QComboSnipField;
    items->name = "dir";
    items->title = "Dir \"x\"";
    items->values = "1,-1";
    items->titles = "Fwd,<Back>";
    dialog.fieldsModel.addField(items);
    auto* text = new QRegularSnipField(QStringLiteral("string"));
    text->name = "v";
    text->title = "A & B";
    dialog.fieldsModel.addField(text);
    codeBox(dialog)->setPlainText("trigger1 = a < @v & \"q\"\nvalue = @dir");
}

// Compared byte for byte, whitespace included. A quote is escaped in attributes but stays plain in
// the code text, while < and & are escaped in both. Each code line gets two tabs. The space before
// "/>" in the string field is the separator for type-specific attributes, of which that type has
// none.
const QByteArray FixtureXml = "<!DOCTYPE OBRSnippetML>\n<snippet>\n\n"
                              "\t<field name=\"dir\" title=\"Dir &quot;x&quot;\" type=\"items\" value=\"1,-1\" "
                              "value_title=\"Fwd,&lt;Back&gt;\"/>\n"
                              "\t<field name=\"v\" title=\"A &amp; B\" type=\"string\" />\n"
                              "\n\t<code>\n"
                              "\t\ttrigger1 = a &lt; @v &amp; \"q\"\n"
                              "\t\tvalue = @dir\n"
                              "\t</code>\n\n</snippet>";
}  // namespace

// Each test builds its own dialog after a ScriptedPrompt, which records the dialog's questions in
// calls and answers them from the queues fileNames and dialogs. An empty queue acts as a cancel,
// so answers must be queued before the click that needs them.
class TestSnipDlg : public QObject
{
    Q_OBJECT
private slots:
    void writesTheFileLayout();
    void savedSnippetReadsBack();
    void readingTheFile();
    void newSnippetNeverReadsAPath();
    void unreadableFileStartsANewSnippet_data();
    void unreadableFileStartsANewSnippet();
    void newSnippetAsksAtEverySave();
    void failedWriteIsReported();
    void translationSource();
    void fieldDialog_data();
    void fieldDialog();
    void listCommands();
    void insertSelected();
};

void TestSnipDlg::writesTheFileLayout()
{
    ScriptedPrompt prompt;
    SnipDlg dialog(nullptr, QString(), SnipDlg::NewSnippet);
    fillFixture(dialog);
    QCOMPARE(dialog.toXml().toUtf8(), FixtureXml);
    // The list shows titles.
    QCOMPARE(dialog.fieldsModel.data(dialog.fieldsModel.index(1, 0)).toString(), QStringLiteral("A & B"));
}

void TestSnipDlg::savedSnippetReadsBack()
{
    ScriptedPrompt prompt;
    TempAppFolder folder;
    const QString path = folder.file("Guard.xml");
    {
        // The inner scope destroys the writing dialog before the file is reopened, so what is
        // checked below can only have come from the file.
        SnipDlg dialog(nullptr, QString(), SnipDlg::NewSnippet);
        fillFixture(dialog);
        prompt.fileNames << path;
        dialog.findChild<QPushButton*>("saveBut")->click();
    }
    QCOMPARE(readAll(path), FixtureXml);

    SnipDlg reopened(nullptr, path, SnipDlg::SnippetFile);
    QCOMPARE(reopened.fileName, path);
    // The name is the file name without folder and extension: Guard.xml gives "Guard".
    QCOMPARE(reopened.snippetName, QStringLiteral("Guard"));
    QCOMPARE(reopened.fieldsModel.fields.size(), 2);
    const QSnipField* items = reopened.fieldsModel.fields.at(0);
    QCOMPARE(items->type(), QStringLiteral("items"));
    QCOMPARE(items->title, QStringLiteral("Dir \"x\""));
    // A failed QCOMPARE leaves the function, so the cast is reached only after type() has returned
    // "items".
    QCOMPARE(static_cast<const QComboSnipField*>(items)->values, QStringLiteral("1,-1"));
    QCOMPARE(static_cast<const QComboSnipField*>(items)->titles, QStringLiteral("Fwd,<Back>"));
    QCOMPARE(reopened.fieldsModel.fields.at(1)->title, QStringLiteral("A & B"));
    QCOMPARE(reopened.fieldsModel.fields.at(1)->type(), QStringLiteral("string"));
    // Reading drops the indentation and the line break after the opening tag, but keeps the one
    // before the closing tag. The text therefore ends with a line break that the fixture's text
    // did not have.
    QCOMPARE(codeBox(reopened)->toPlainText(), QStringLiteral("trigger1 = a < @v & \"q\"\nvalue = @dir\n"));
    // A bound snippet saves over its own file without asking.
    prompt.calls.clear();
    reopened.findChild<QPushButton*>("saveBut")->click();
    QVERIFY(prompt.kinds().isEmpty());
    // That final line break makes an empty last line in the editor, which is written like any
    // other line: two tabs and nothing else.
    QVERIFY(readAll(path).endsWith("\t\tvalue = @dir\n\t\t\n\t</code>\n\n</snippet>"));
}

void TestSnipDlg::readingTheFile()
{
    ScriptedPrompt prompt;
    TempAppFolder folder;
    const QString path = folder.file("a.xml");
    // One file covers two rules: a field type without a class of its own, and a second code
    // element.
    QVERIFY(writeFile(path, "<snippet><field type=\"odd\" name=\"n\"/><code>\n\t\tx = 1\n\t\t  y\n\t</code>"
                            "<code>\n\t\tz\n\t</code></snippet>"));
    SnipDlg dialog(nullptr, path, SnipDlg::SnippetFile);
    // The later code element replaces the earlier one.
    QCOMPARE(codeBox(dialog)->toPlainText(), QStringLiteral("z\n"));
    // An unknown type is kept as written.
    QCOMPARE(dialog.fieldsModel.fields.at(0)->type(), QStringLiteral("odd"));
    QVERIFY(dialog.toXml().contains("type=\"odd\" />"));

    // The constructor reads the file, so each new dialog sees the content written just before it,
    // although the path stays the same.
    QVERIFY(writeFile(path, "<snippet><code>\n\t\tx = 1\n\t\t  y\n\t</code></snippet>"));
    SnipDlg second(nullptr, path, SnipDlg::SnippetFile);
    // All leading whitespace of a line goes, not just the two tabs the writer adds: "\t\t  y" is
    // read as "y".
    QCOMPARE(codeBox(second)->toPlainText(), QStringLiteral("x = 1\ny\n"));
    QVERIFY(writeFile(path, "<snippet><code> \n\t \n</code></snippet>"));
    SnipDlg blank(nullptr, path, SnipDlg::SnippetFile);
    // Code made of nothing but whitespace is read as empty text, without leftover line breaks.
    QCOMPARE(codeBox(blank)->toPlainText(), QString());

    // A field without attributes is a string field without name and title; other elements are skipped.
    QVERIFY(writeFile(path, "<snippet><field/><other/></snippet>"));
    SnipDlg bare(nullptr, path, SnipDlg::SnippetFile);
    QCOMPARE(bare.fieldsModel.fields.size(), 1);
    QCOMPARE(bare.fieldsModel.fields.at(0)->type(), QStringLiteral("string"));
    QVERIFY(bare.fieldsModel.fields.at(0)->name.isEmpty() && bare.fieldsModel.fields.at(0)->title.isEmpty());
}

// The constructor's second argument is code for NewSnippet and a path for SnippetFile. This test
// passes a real path as code to prove that the mode alone decides.
void TestSnipDlg::newSnippetNeverReadsAPath()
{
    ScriptedPrompt prompt;
    TempAppFolder folder;
    // Selected text that names an existing file is code, and Save must not touch that file.
    const QString victim = folder.file("victim.txt");
    QVERIFY(writeFile(victim, "keep me"));
    SnipDlg dialog(nullptr, victim, SnipDlg::NewSnippet);
    QCOMPARE(codeBox(dialog)->toPlainText(), victim);
    QVERIFY(dialog.fileName.isEmpty() && dialog.snippetName.isEmpty());
    dialog.findChild<QPushButton*>("saveBut")->click();  // the save dialog is cancelled
    QCOMPARE(prompt.kinds(), QStringList{"save"});
    QCOMPARE(readAll(victim), QByteArray("keep me"));
}

// The column exists is separate from content because a missing file is not the same case as an
// empty one. The "not XML" row leaves its elements unclosed; "other root" is well formed but has
// the wrong root element.
void TestSnipDlg::unreadableFileStartsANewSnippet_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not XML") << QByteArray("<snippet><code>") << true;
    QTest::newRow("other root") << QByteArray("<snippets><code>x</code></snippets>") << true;
}

// All three causes must end alike: one warning that names the path, then a dialog with no file,
// name or fields.
void TestSnipDlg::unreadableFileStartsANewSnippet()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    ScriptedPrompt prompt;
    TempAppFolder folder;
    const QString path = folder.file("Broken.xml");
    if (exists)
        QVERIFY(writeFile(path, content));
    SnipDlg dialog(nullptr, path, SnipDlg::SnippetFile);
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QVERIFY2(prompt.calls.first().text.contains(path), qPrintable(prompt.calls.first().text));
    QVERIFY(dialog.fileName.isEmpty() && dialog.snippetName.isEmpty());
    QVERIFY(dialog.fieldsModel.fields.isEmpty());
    // Save asks for a file: the unreadable one is never replaced unasked.
    dialog.findChild<QPushButton*>("saveBut")->click();
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    QCOMPARE(prompt.kinds(), (QStringList{"warning", "save"}));
    if (exists)
        QCOMPARE(readAll(path), content);
}

// Saving a new snippet does not bind the dialog to the chosen file, so the second click asks again
// and takes the next queued name.
void TestSnipDlg::newSnippetAsksAtEverySave()
{
    ScriptedPrompt prompt;
    TempAppFolder folder;
    SnipDlg dialog(nullptr, "x", SnipDlg::NewSnippet);
    prompt.fileNames << folder.file("one.xml") << folder.file("two.xml");
    dialog.findChild<QPushButton*>("saveBut")->click();
    dialog.findChild<QPushButton*>("saveBut")->click();
    QCOMPARE(prompt.kinds(), (QStringList{"save", "save"}));
    QCOMPARE(prompt.calls.first().title, QStringLiteral("Save code snippet"));
    // For a save prompt the recorded text is the file filter; for a warning it is the message.
    QCOMPARE(prompt.calls.first().text, QStringLiteral("Extensible Markup Language (*.xml)"));
    QCOMPARE(readAll(folder.file("one.xml")), readAll(folder.file("two.xml")));
    QVERIFY(dialog.fileName.isEmpty());
}

void TestSnipDlg::failedWriteIsReported()
{
    ScriptedPrompt prompt;
    TempAppFolder folder;
    SnipDlg dialog(nullptr, "x", SnipDlg::NewSnippet);
    // The parent folders do not exist, so opening the file for writing fails. The path is queued
    // twice because each of the two buttons takes one answer.
    const QString path = folder.file("no/such/folder/s.xml");
    prompt.fileNames << path << path;
    dialog.findChild<QPushButton*>("saveBut")->click();
    dialog.findChild<QPushButton*>("saveTSBut")->click();
    // Each button asks first and warns after the failed write, which puts the warnings at
    // positions 1 and 3.
    QCOMPARE(prompt.kinds(), (QStringList{"save", "warning", "save", "warning"}));
    QVERIFY(prompt.calls.at(1).text.contains(path));
    QVERIFY(prompt.calls.at(3).text.contains(path));
    QCOMPARE(codeBox(dialog)->toPlainText(), QStringLiteral("x"));
}

void TestSnipDlg::translationSource()
{
    ScriptedPrompt prompt;
    TempAppFolder folder;
    const QString path = folder.file("Guard.xml");
    QVERIFY(writeFile(path, FixtureXml));
    SnipDlg dialog(nullptr, path, SnipDlg::SnippetFile);
    const QString ts = folder.file("guard.ts");
    prompt.fileNames << ts;
    dialog.findChild<QPushButton*>("saveTSBut")->click();
    QCOMPARE(prompt.calls.last().title, QStringLiteral("Save for translation"));
    QCOMPARE(prompt.calls.last().text, QStringLiteral("Qt translation sources (*.ts)"));
    // The expected text comes from makeTs itself, so this checks the XML and name used, not the
    // .ts format. "Guard" is the snippet's name; the chosen file is guard.ts in lower case, so the
    // two cannot be confused.
    QCOMPARE(QString::fromUtf8(readAll(ts)), QSnippetManager::makeTs(QString::fromUtf8(FixtureXml), "Guard"));
}

// The type column is an index into the dialog's combo box, so these rows also fix the order of its
// entries.
void TestSnipDlg::fieldDialog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("attributes");
    QTest::newRow("string") << 0 << "" << "string" << "";
    QTest::newRow("int") << 1 << "" << "int" << "";
    QTest::newRow("float") << 2 << "" << "float" << "";
    // A line break after the last value is an empty last value.
    QTest::newRow("items") << 3 << "a\nb\n" << "items" << "value=\"a,b,\" value_title=\"A,B\"";
}

void TestSnipDlg::fieldDialog()
{
    QFETCH(int, type);
    QFETCH(QString, values);
    QFETCH(QString, typeText);
    QFETCH(QString, attributes);
    SnipFieldDlg dialog(nullptr);
    auto* valueBox = dialog.findChild<QPlainTextEdit*>("values");
    // The dialog is never shown, so isVisible() would be false for every child. isHidden() reports
    // the widget's own hidden state.
    QVERIFY(valueBox->isHidden());
    dialog.findChild<QComboBox*>("type")->setCurrentIndex(type);
    QCOMPARE(valueBox->isHidden(), type != 3);
    dialog.findChild<QLineEdit*>("name")->setText(" n ");
    dialog.findChild<QLineEdit*>("title")->setText("T");
    valueBox->setPlainText(values);
    // Titles are filled in for every type, so the empty attributes expected for string, int and
    // float show that they are ignored there. For items, line breaks become commas: "A\nB" gives
    // "A,B".
    dialog.findChild<QPlainTextEdit*>("titles")->setPlainText("A\nB");
    // The caller owns the returned field. The unique_ptr frees it even when a failed check returns
    // early.
    std::unique_ptr<QSnipField> field(dialog.field());
    QCOMPARE(field->type(), typeText);
    QCOMPARE(field->attributes(), attributes);
    // The spaces around the name are kept as typed.
    QCOMPARE(field->name, QStringLiteral(" n "));
    QCOMPARE(field->title, QStringLiteral("T"));
}

void TestSnipDlg::listCommands()
{
    ScriptedPrompt prompt;
    SnipDlg dialog(nullptr, QString(), SnipDlg::NewSnippet);
    // Without a selection nothing happens.
    prompt.dialogs << [](QDialog* d) {
        // Runs in place of the field dialog's event loop: it types a name and accepts. It serves
        // the first click on add only; the second finds the queue empty.
        d->findChild<QLineEdit*>("name")->setText("a");
        return int(QDialog::Accepted);
    };
    dialog.findChild<QPushButton*>("add")->click();
    dialog.findChild<QPushButton*>("add")->click();  // cancelled
    QCOMPARE(fieldNames(dialog), QStringList{"a"});
    // These fields go straight into the model, so they add no calls to the prompt's record.
    for (const char* name : {"b", "c"}) {
        auto* field = new QRegularSnipField;
        field->name = name;
        dialog.fieldsModel.addField(field);
    }
    // Adding fields must leave no row selected, otherwise del would remove one here.
    for (const char* button : {"del", "up", "down"})
        dialog.findChild<QPushButton*>(button)->click();
    QCOMPARE(fieldNames(dialog), (QStringList{"a", "b", "c"}));

    // From here each step relies on the selection left by the one before. Field a starts at row 0,
    // where up has no effect, goes down to row 2, where down has no effect, then returns to row 1.
    selectRow(dialog, 0);
    dialog.findChild<QPushButton*>("up")->click();
    QCOMPARE(fieldNames(dialog), (QStringList{"a", "b", "c"}));
    dialog.findChild<QPushButton*>("down")->click();
    QCOMPARE(fieldNames(dialog), (QStringList{"b", "a", "c"}));
    dialog.findChild<QPushButton*>("down")->click();  // the moved field stays selected
    QCOMPARE(fieldNames(dialog), (QStringList{"b", "c", "a"}));
    dialog.findChild<QPushButton*>("down")->click();
    QCOMPARE(fieldNames(dialog), (QStringList{"b", "c", "a"}));
    dialog.findChild<QPushButton*>("up")->click();
    QCOMPARE(fieldNames(dialog), (QStringList{"b", "a", "c"}));
    // Removes a, not the field now at its former row, which shows that the selection followed it
    // upwards too.
    dialog.findChild<QPushButton*>("del")->click();
    QCOMPARE(fieldNames(dialog), (QStringList{"b", "c"}));
    // Only the two clicks on add opened a dialog; moving and deleting ask nothing.
    QVERIFY(prompt.kinds() == (QStringList{"exec", "exec"}));
}

void TestSnipDlg::insertSelected()
{
    ScriptedPrompt prompt;
    SnipDlg dialog(nullptr, "x = ", SnipDlg::NewSnippet);
    auto* field = new QRegularSnipField;
    field->name = "value";
    field->title = "Value";
    dialog.fieldsModel.addField(field);
    QPlainTextEdit* code = codeBox(dialog);
    QTextCursor cursor = code->textCursor();
    // A freshly filled editor has its cursor at the start, where the insertion would give "@valuex
    // = ".
    cursor.movePosition(QTextCursor::End);
    // textCursor() returns a copy, so the move takes effect only once it is set back.
    code->setTextCursor(cursor);
    dialog.findChild<QPushButton*>("insertBut")->click();
    QCOMPARE(code->toPlainText(), QStringLiteral("x = "));
    selectRow(dialog, 0);
    dialog.findChild<QPushButton*>("insertBut")->click();
    // The inserted text is "@" followed by the field's name "value", not its title "Value".
    QCOMPARE(code->toPlainText(), QStringLiteral("x = @value"));
}

// The test class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestSnipDlg)
#include "tst_snipdlg.moc"
