// Code snippets: the folder listing, the input dialog built from the fields,
// the order in which placeholders are filled, and the translation source.

#include "tests/support/scriptedprompt.h"
#include "texteditor/snippets/qsnippetmanager.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using Values = QMap<QString, QString>;

// Puts both parts in as they are, without escaping, so callers write valid XML themselves. The
// code ends up between line breaks and a tab: "@a" becomes a blank line, "@a" and a line with one
// tab, and the expected texts show that these outer blank lines must not reach the result.
QString snippet(const QString& fields, const QString& code)
{
    return QStringLiteral("<!DOCTYPE OBRSnippetML>\n<snippet>\n") + fields + QStringLiteral("\n\t<code>\n") + code
           + QStringLiteral("\n\t</code>\n</snippet>");
}

// A short write counts as a failure. The file is closed when the QFile goes out of scope, so a
// test can read it back right after the call.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sets each named input: a line edit's text, a spin box's number, a combo box's row.
std::function<int(QDialog*)> fillIn(const Values& values, int result = QDialog::Accepted)
{
    // Captures copies, because the function runs later, when the arguments of fillIn are gone.
    return [values, result](QDialog* dialog) {
        // The search goes through all levels of the dialog. Widgets whose name is not a key stay
        // as they are, so an empty map accepts the starting values. An empty key matches each
        // unnamed widget, labels included, but those fail the casts below and are left alone.
        for (QWidget* input : dialog->findChildren<QWidget*>()) {
            if (!values.contains(input->objectName()))
                continue;
            const QString value = values.value(input->objectName());
            if (auto* edit = qobject_cast<QLineEdit*>(input))
                edit->setText(value);
            else if (auto* spin = qobject_cast<QSpinBox*>(input))
                spin->setValue(value.toInt());
            else if (auto* real = qobject_cast<QDoubleSpinBox*>(input))
                real->setValue(value.toDouble());
            else if (auto* combo = qobject_cast<QComboBox*>(input))
                combo->setCurrentIndex(value.toInt());
        }
        return result;
    };
}
}  // namespace

// Drives QSnippetManager without a user. A test that expects a dialog first queues a function in a
// ScriptedPrompt; the function gets the dialog, fills or inspects it and returns its result code.
// The prompt also records the calls made, so a test can check which kinds of box appeared, or that
// none did. Tests that pass XML straight to runXml need no snippet files; the others read a
// temporary folder or the shipped one.
class TestSnippetManager : public QObject
{
    Q_OBJECT
private slots:
    void withoutFieldsNoDialog_data();
    void withoutFieldsNoDialog();
    void fieldOrder_data();
    void fieldOrder();
    void cancelGivesNothing();
    void dialogLayout();
    void firstFieldHasTheFocus();
    void itemsField();
    void notASnippet();
    void codeLines_data();
    void codeLines();
    void listsAndRunsTheFolder();
    void reloadResetsTheModel();
    void translationSource();
    void translationSourceOfBrokenText();
    void shippedSnippetsParse();
};

void TestSnippetManager::withoutFieldsNoDialog_data()
{
    QTest::addColumn<QString>("fields");
    QTest::newRow("no fields") << QString();
    // A field of an unknown type gives no input, and with no other field there is nothing to ask.
    QTest::newRow("unknown types only") << "\t<field name=\"a\" title=\"A\" type=\"colour\" />";
    // Three values cannot be paired with two titles, so the whole field is dropped, not just the
    // odd entry.
    QTest::newRow("items of unequal lists") << "\t<field name=\"a\" title=\"A\" type=\"items\" value=\"1,2,3\" "
                                               "value_title=\"x,y\"/>";
}

void TestSnippetManager::withoutFieldsNoDialog()
{
    QFETCH(QString, fields);
    ScriptedPrompt prompt;
    QSnippetManager manager(nullptr, QString());
    QCOMPARE(manager.runXml(snippet(fields, "\t\t[State @a]\n\t\ttype = Null"), "S"),
             QStringLiteral("[State @a]\ntype = Null\n"));
    QVERIFY(prompt.calls.isEmpty());
}

void TestSnippetManager::fieldOrder_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    const QString a = "\t<field name=\"a\" title=\"A\" type=\"string\" />\n";
    const QString ab = "\t<field name=\"ab\" title=\"AB\" type=\"string\" />\n";
    // Fields are filled one after another in the order they are declared, each over the whole
    // text. Here a goes first and turns "@a @ab" into "X Xb", which leaves no "@ab" for Y. With ab
    // first, the next row gives "X Y".
    QTest::newRow("a before ab") << a + ab << Values{{"a", "X"}, {"ab", "Y"}} << "@a @ab" << "X Xb\n";
    QTest::newRow("ab before a") << ab + a << Values{{"a", "X"}, {"ab", "Y"}} << "@a @ab" << "X Y\n";
    const QString b = "\t<field name=\"b\" title=\"B\" type=\"string\" />\n";
    // The value of a brings in "@b!", and b still has its turn, so the text goes from "@a" to
    // "@b!" to "Z!".
    QTest::newRow("value holds a later field") << a + b << Values{{"a", "@b!"}, {"b", "Z"}} << "@a" << "Z!\n";
    // The reverse case: a has had its turn when b brings in "@a", so that text stays as typed.
    QTest::newRow("value holds an earlier field") << a + b << Values{{"a", "X"}, {"b", "@a"}} << "@b" << "@a\n";
    QTest::newRow("case-sensitive") << a << Values{{"a", "X"}} << "@a @A" << "X @A\n";
    QTest::newRow("int untouched") << "\t<field name=\"n\" title=\"N\" type=\"int\" />\n" << Values{} << "v = @n"
                                   << "v = 0\n";
    // A QSpinBox starts with a range of 0 to 99 and clamps what lies outside, so this row fails
    // unless the field widens the range.
    QTest::newRow("int") << "\t<field name=\"n\" title=\"N\" type=\"int\" />\n" << Values{{"n", "-99999999"}}
                         << "v = @n" << "v = -99999999\n";
    QTest::newRow("float 2.5") << "\t<field name=\"f\" title=\"F\" type=\"float\" />\n" << Values{{"f", "2.5"}}
                               << "v = @f" << "v = 2.5\n";
    QTest::newRow("float -3") << "\t<field name=\"f\" title=\"F\" type=\"float\" />\n" << Values{{"f", "-3"}}
                              << "v = @f" << "v = -3\n";
    // Plain decimals as typed: six significant digits would round the first and
    // write the second with an exponent.
    const QString f = "\t<field name=\"f\" title=\"F\" type=\"float\" />\n";
    QTest::newRow("float 12345.67") << f << Values{{"f", "12345.67"}} << "v = @f" << "v = 12345.67\n";
    QTest::newRow("float 1000000") << f << Values{{"f", "1000000"}} << "v = @f" << "v = 1000000\n";
    QTest::newRow("float -99999999") << f << Values{{"f", "-99999999"}} << "v = @f" << "v = -99999999\n";
    QTest::newRow("float 0.05") << f << Values{{"f", "0.05"}} << "v = @f" << "v = 0.05\n";
    QTest::newRow("float untouched") << f << Values{} << "v = @f" << "v = 0\n";
    // The row above keeps both decimals of 0.05, while -0.001 is too small to keep. It must come
    // out as "0", without a minus sign left over from the rounding.
    QTest::newRow("float -0.001 rounds to 0") << f << Values{{"f", "-0.001"}} << "v = @f" << "v = 0\n";
    QTest::newRow("no type is a string") << "\t<field name=\"s\" title=\"S\"/>\n" << Values{{"s", "text"}} << "@s"
                                         << "text\n";
    // Without a name the placeholder is the at sign alone, so each one in "@x @@" is replaced, and
    // the x after the first stays.
    QTest::newRow("empty name fills every at sign") << "\t<field title=\"E\" type=\"string\" />\n"
                                                    << Values{{"", "#"}} << "@x @@" << "#x ##\n";
}

void TestSnippetManager::fieldOrder()
{
    QFETCH(QString, fields);
    QFETCH(Values, values);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // A decimal comma must not reach the code.
    const QLocale previous;
    // The locale object made just before holds the default in force until now, ready to be put
    // back.
    QLocale::setDefault(QLocale(QLocale::German));
    ScriptedPrompt prompt;
    prompt.dialogs << fillIn(values);
    QSnippetManager manager(nullptr, QString());
    const QString result = manager.runXml(snippet(fields, code), "S");
    // Put back before the comparisons, because a failing QCOMPARE leaves the method at once and
    // the later tests would then run with the German locale.
    QLocale::setDefault(previous);
    QCOMPARE(result, expected);
    // One dialog asks for all fields together, however many a row declares.
    QCOMPARE(prompt.kinds(), QStringList{"exec"});
}

void TestSnippetManager::cancelGivesNothing()
{
    ScriptedPrompt prompt;
    // The input is filled before the dialog is refused, so an ignored result code would show up as
    // "X" in the returned text.
    prompt.dialogs << fillIn({{"a", "X"}}, QDialog::Rejected);
    QSnippetManager manager(nullptr, QString());
    QCOMPARE(manager.runXml(snippet("\t<field name=\"a\" title=\"A\" type=\"string\" />", "@a"), "S"), QString());
}

void TestSnippetManager::dialogLayout()
{
    ScriptedPrompt prompt;
    QString title;
    QMap<QString, QList<int>> cells;
    // The function only collects, and the checks follow after runXml. A failing QCOMPARE leaves
    // with a plain return, which does not fit a function that returns an int. Capturing by
    // reference works because runXml calls it while these locals still exist.
    prompt.dialogs << [&](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* grid = dialog->findChild<QGridLayout*>();
        for (int i = 0; i < grid->count(); ++i) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            // Relies on each grid item being a widget, since widget() is null for a spacer or a
            // nested layout.
            QWidget* widget = grid->itemAt(i)->widget();
            // The prefix keeps the text of a label apart from the object name of an input, as both
            // go into one map.
            const QString key = qobject_cast<QLabel*>(widget) ? "label " + qobject_cast<QLabel*>(widget)->text()
                                                              : widget->objectName();
            cells.insert(key, {row, column});
        }
        return int(QDialog::Accepted);
    };
    QSnippetManager manager(nullptr, QString());
    // The columns cover the limits: 12 ends up in column 9, -2 in column 0, 9 stays, and "x",
    // which is no number, counts as 0 like the missing attribute of the first field.
    manager.runXml(snippet("\t<field name=\"a\" title=\"A\" type=\"string\" />\n"
                           "\t<field name=\"b\" title=\"B\" type=\"int\" column=\"12\" />\n"
                           "\t<field name=\"c\" title=\"C\" type=\"float\" column=\"-2\" />\n"
                           "\t<field name=\"d\" title=\"D\" type=\"string\" column=\"9\" />\n"
                           "\t<field name=\"e\" title=\"E\" type=\"string\" column=\"x\" />\n",
                           "@a"),
                   "My snippet");
    QCOMPARE(title, QStringLiteral("My snippet"));
    // Each pair is {row, column}. A label sits right above its input, and each column counts its
    // own rows: a takes rows 0 and 1 of column 0, c rows 2 and 3, e rows 4 and 5, while b and d
    // fill rows 0 to 3 of column 9.
    const QMap<QString, QList<int>> expected{
        {"label A", {0, 0}}, {"a", {1, 0}}, {"label B", {0, 9}}, {"b", {1, 9}}, {"label C", {2, 0}},
        {"c", {3, 0}},       {"label D", {2, 9}}, {"d", {3, 9}}, {"label E", {4, 0}}, {"e", {5, 0}}};
    QCOMPARE(cells, expected);
}

void TestSnippetManager::firstFieldHasTheFocus()
{
    ScriptedPrompt prompt;
    QString focused;
    prompt.dialogs << [&](QDialog* dialog) {
        dialog->show();
        // Lets pending events run, so that focus changes made on showing the dialog have happened
        // before it is asked.
        QTest::qWait(0);
        // For a window, focusWidget() names the child that has the focus or would get it on
        // activation, so the dialog need not be the active window. If there is none, focused stays
        // empty and the comparison fails.
        if (QWidget* widget = dialog->focusWidget())
            focused = widget->objectName();
        return int(QDialog::Rejected);
    };
    QSnippetManager manager(nullptr, QString());
    manager.runXml(snippet("\t<field name=\"first\" title=\"First\" type=\"float\" />\n"
                           "\t<field name=\"second\" title=\"Second\" type=\"string\" />\n",
                           "@first @second"),
                   "S");
    QCOMPARE(focused, QStringLiteral("first"));
}

void TestSnippetManager::itemsField()
{
    ScriptedPrompt prompt;
    QStringList shown;
    QStringList data;
    // Three functions are queued for the three runs below and used up in order: the first inspects
    // the list, the second picks row 2, the third accepts what is there. Only the first fills
    // shown and data.
    prompt.dialogs << [&](QDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>("t");
        for (int i = 0; i < combo->count(); ++i) {
            shown << combo->itemText(i);
            data << combo->itemData(i).toString();
        }
        // The first item is chosen unless the user picks another.
        return combo->currentIndex() == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    prompt.dialogs << fillIn({{"t", "2"}});
    prompt.dialogs << fillIn({});
    QSnippetManager manager(nullptr, QString());
    const QString items = "\t<field name=\"t\" title=\"Type\" type=\"items\" value=\"S,C, A\" value_title=\"Stand,Crouch,Air\"/>";
    // The value "S" goes into the code, not the title "Stand" that the user sees. Had another row
    // been selected at the start, the function would have refused the dialog and this text would
    // be empty.
    QCOMPARE(manager.runXml(snippet(items, "type = @t"), "S"), QStringLiteral("type = S\n"));
    QCOMPARE(shown, (QStringList{"Stand", "Crouch", "Air"}));
    // Entries are not trimmed.
    QCOMPARE(data, (QStringList{"S", "C", " A"}));
    // Two blanks before the A: one from the code, the other from the untrimmed entry " A".
    QCOMPARE(manager.runXml(snippet(items, "type = @t"), "S"), QStringLiteral("type =  A\n"));
    // Without value and value_title: one item with an empty text and value.
    QCOMPARE(manager.runXml(snippet("\t<field name=\"t\" title=\"T\" type=\"items\"/>", "[@t]"), "S"),
             QStringLiteral("[]\n"));
}

void TestSnippetManager::notASnippet()
{
    ScriptedPrompt prompt;
    QSnippetManager manager(nullptr, QString());
    // Text that is not well-formed gives one error box and an empty result.
    QCOMPARE(manager.runXml("<snippet><code>x", "S"), QString());
    QCOMPARE(prompt.kinds(), QStringList{"critical"});
    QCOMPARE(prompt.calls.first().title, QStringLiteral("XML"));
    // Cleared so that the last check sees only the calls of the second run, where well-formed XML
    // with a foreign root gives an empty result without a box.
    prompt.calls.clear();
    QCOMPARE(manager.runXml("<other><code>x</code></other>", "S"), QString());
    QVERIFY(prompt.calls.isEmpty());
}

void TestSnippetManager::codeLines_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    // All leading blanks go, also the two extra ones that set "type = Null" deeper than its
    // header.
    QTest::newRow("indented lines lose their indentation")
        << "<code>\n\t\t[State 0]\n\t\t  type = Null\n\t</code>" << "[State 0]\ntype = Null\n";
    QTest::newRow("inner empty lines stay") << "<code>\na\n\nb\n</code>" << "a\n\nb\n";
    QTest::newRow("no blank first or last line") << "<code>a\nb</code>" << "a\nb\n";
    // A code element of blanks alone gives an empty text, without the closing line break that
    // other code gets.
    QTest::newRow("single blank line") << "<code>   </code>" << "";
    QTest::newRow("no code element") << "" << "";
    // Inside CDATA the characters < and & need no escaping and reach the result as they are, while
    // the outer line breaks are dropped as in plain text.
    QTest::newRow("CDATA") << "<code><![CDATA[\nx < 1 && y\n]]></code>" << "x < 1 && y\n";
    QTest::newRow("entities") << "<code>a &amp; &lt;b&gt;</code>" << "a & <b>\n";
    // The parts are joined in document order, each with its own line break, and the element
    // between them adds nothing.
    QTest::newRow("two code elements in order") << "<code>first</code><other>x</other><code>second</code>"
                                                << "first\nsecond\n";
    // Windows line ends come out as single line feeds, with no carriage return left.
    QTest::newRow("carriage returns") << "<code>\r\n\ta\r\n\tb\r\n</code>" << "a\nb\n";
}

void TestSnippetManager::codeLines()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    ScriptedPrompt prompt;
    QSnippetManager manager(nullptr, QString());
    // The body is wrapped here and not by snippet(), which would add line breaks of its own around
    // the code.
    QCOMPARE(manager.runXml("<snippet>" + body + "</snippet>", "S"), expected);
}

void TestSnippetManager::listsAndRunsTheFolder()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.xml"), snippet("", "from a").toUtf8()));
    QVERIFY(writeFile(dir.filePath("a.bak"), "not read"));
    QVERIFY(writeFile(dir.filePath("B.xml"), snippet("", "from B \xc3\xa9").toUtf8()));
    // Holds a valid snippet on purpose: if run() opened this file, "never" would turn up in the
    // result below.
    QVERIFY(writeFile(dir.filePath("plain"), snippet("", "never").toUtf8()));
    QVERIFY(writeFile(dir.filePath(".hidden.xml"), snippet("", "hidden").toUtf8()));
    QVERIFY(QDir(dir.path()).mkdir("folder.xml"));
    QVERIFY(QFile::link(dir.filePath("a.xml"), dir.filePath("link.xml")));

    ScriptedPrompt prompt;
    QSnippetManager manager(nullptr, dir.path());
    // Names are listed without extension and upper case sorts first. The two a rows are a.bak and
    // a.xml; the hidden file, the folder and the link are left out although their names end in
    // ".xml".
    QCOMPARE(manager.names, (QStringList{"B", "a", "a", "plain"}));
    QCOMPARE(manager.rowCount(), 4);
    QCOMPARE(manager.data(manager.index(0)).toString(), QStringLiteral("B"));
    QVERIFY(!manager.data(manager.index(0), Qt::ToolTipRole).isValid());
    // Row 4 is one past the last, so index() gives an invalid index and data() an empty variant.
    QVERIFY(!manager.data(manager.index(4)).isValid());
    // The bytes c3 a9 are one letter in UTF-8, so this also checks the encoding in which the file
    // is read.
    QCOMPARE(manager.run(0), QString::fromUtf8("from B \xc3\xa9\n"));
    // Both rows named a run a.xml.
    QCOMPARE(manager.run(1), QStringLiteral("from a\n"));
    QCOMPARE(manager.run(2), QStringLiteral("from a\n"));
    // A file without extension runs the file of its name with ".xml", which is missing.
    QCOMPARE(manager.run(3), QString());
    // Rows outside the list, on either side, give an empty text. As the last check shows, neither
    // they nor the missing file open a box.
    QCOMPARE(manager.run(-1), QString());
    QCOMPARE(manager.run(4), QString());
    QVERIFY(prompt.calls.isEmpty());
}

void TestSnippetManager::reloadResetsTheModel()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.xml"), snippet("", "a").toUtf8()));
    QSnippetManager manager(nullptr, dir.path());
    QCOMPARE(manager.rowCount(), 1);
    QVERIFY(writeFile(dir.filePath("b.xml"), snippet("", "b").toUtf8()));
    // Created after the constructor has read the folder, so that only the reset made by reload()
    // is counted. The file written just before is not listed until then.
    QSignalSpy reset(&manager, &QAbstractItemModel::modelReset);
    manager.reload();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(manager.names, (QStringList{"a", "b"}));
}

void TestSnippetManager::translationSource()
{
    const QString xml = snippet("\t<field name=\"a\" title=\"First &amp; one\" type=\"string\" />\n"
                                "\t<field name=\"b\" title=\"Second\" type=\"items\" value=\"1,2,3\" "
                                "value_title=\"A,&lt;B&gt;,\"/>\n"
                                "\t<other title=\"skipped\"/>\n",
                                "x");
    // The snippet's own name comes first and is repeated as the comment of each message. The
    // titles of an items field come before the title of the field itself: A, <B> and the empty
    // one, then Second. The trailing comma makes that third, empty title, which still gets a
    // message. Entities are decoded on reading and escaped again here; the element that is not a
    // field is left out.
    const QString expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!DOCTYPE TS>\n"
        "<TS version=\"2.0\">\n"
        "<context>\n"
        "\t<name>QSnippetManager</name>\n"
        "\t<message>\n\t\t<source>Snip &amp; co</source>\n\t\t<comment>Snip &amp; co</comment>\n"
        "\t\t<translation type=\"unfinished\"></translation>\n\t</message>\n"
        "\t<message>\n\t\t<source>First &amp; one</source>\n\t\t<comment>Snip &amp; co</comment>\n"
        "\t\t<translation type=\"unfinished\"></translation>\n\t</message>\n"
        "\t<message>\n\t\t<source>A</source>\n\t\t<comment>Snip &amp; co</comment>\n"
        "\t\t<translation type=\"unfinished\"></translation>\n\t</message>\n"
        "\t<message>\n\t\t<source>&lt;B&gt;</source>\n\t\t<comment>Snip &amp; co</comment>\n"
        "\t\t<translation type=\"unfinished\"></translation>\n\t</message>\n"
        "\t<message>\n\t\t<source></source>\n\t\t<comment>Snip &amp; co</comment>\n"
        "\t\t<translation type=\"unfinished\"></translation>\n\t</message>\n"
        "\t<message>\n\t\t<source>Second</source>\n\t\t<comment>Snip &amp; co</comment>\n"
        "\t\t<translation type=\"unfinished\"></translation>\n\t</message>\n"
        "</context>\n"
        "</TS>";
    QCOMPARE(QSnippetManager::makeTs(xml, "Snip & co"), expected);
}

void TestSnippetManager::translationSourceOfBrokenText()
{
    ScriptedPrompt prompt;
    // What remains when no field can be read: a complete file with one message for the name.
    const QString nameOnly = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.0\">\n"
                             "<context>\n\t<name>QSnippetManager</name>\n"
                             "\t<message>\n\t\t<source>N</source>\n\t\t<comment>N</comment>\n"
                             "\t\t<translation type=\"unfinished\"></translation>\n\t</message>\n"
                             "</context>\n</TS>";
    // The text breaks off inside a field tag. Unlike runXml, makeTs opens no error box for this,
    // as the last check shows.
    QCOMPARE(QSnippetManager::makeTs("<snippet><field", "N"), nameOnly);
    QCOMPARE(QSnippetManager::makeTs("<other><field title=\"x\"/></other>", "N"), nameOnly);
    QVERIFY(prompt.calls.isEmpty());
}

void TestSnippetManager::shippedSnippetsParse()
{
    ScriptedPrompt prompt;
    QSnippetManager manager(nullptr, QStringLiteral(PARVANE_SOURCE_DIR "/data/snippets"));
    // Without this check a wrong or empty folder would let the loop pass without testing a single
    // snippet.
    QVERIFY(manager.rowCount() > 0);
    for (int row = 0; row < manager.rowCount(); ++row) {
        // One function per row, queued before the run that uses it. It changes no input, so the
        // snippet is filled with its starting values.
        prompt.dialogs << fillIn({});
        const QString code = manager.run(row);
        QVERIFY2(code.contains("CURSOR"), qPrintable(manager.names.at(row)));
        // An at sign left in the code points to a placeholder that no field filled, such as one
        // whose name is spelled differently. The message gives the snippet and its text.
        QVERIFY2(!code.contains('@'), qPrintable(manager.names.at(row) + ": " + code));
    }
    // Each shipped snippet must open exactly one dialog, so one without usable fields fails here,
    // as does one that raises an error box.
    QCOMPARE(prompt.kinds(), QStringList(manager.rowCount(), "exec"));
}

// With Qt Widgets linked, this main() creates the QApplication that the dialogs need.
QTEST_MAIN(TestSnippetManager)
#include "tst_qsnippetmanager.moc"
