/*
 * Colours Lua texts and compares the result as strings, with one letter per character for its
 * category. The test object installs a format table in which each category has its own shade of
 * red, and pattern() turns those shades back into letters. Block states, bracket records and
 * recolouring after an edit are read from the same documents. The table must be in place before
 * any text is coloured.
 */
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/lua/qluasyntaxprocessor.h"
#include "syntax/lua/qluasyntaxproperties.h"
#include "syntax/qtextformats.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

// One letter per category, the colour of category i being rgb(i + 1, 0, 0).
const char categoryLetters[] = "cnskbofxv";

// Works backwards from colour to category: red 1 becomes index 0 and the letter "c", red 2 becomes
// index 1 and "n". The string starts as dots, one fewer than block.length(), because that length
// includes the block separator.
QString pattern(const QTextBlock& block)
{
    QString result(block.length() - 1, QLatin1Char('.'));
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (!range.format.hasProperty(QTextFormat::ForegroundBrush))
            continue;
        const int category = range.format.foreground().color().red() - 1;
        // Skips colours that are not from the test table and would index outside the letters.
        if (category < 0 || category >= QTextFormats::CategoryCount)
            continue;
        for (int i = range.start; i < range.start + range.length && i < result.size(); ++i)
            result[i] = QLatin1Char(categoryLetters[category]);
    }
    return result;
}

QStringList patterns(QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        lines << pattern(block);
    return lines;
}

// A block that was never given a state reports -1, Qt's default.
QList<int> states(QTextDocument& document)
{
    QList<int> result;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        result << block.userState();
    return result;
}

// Each record is written as a sign for opening or closing, the character and its position. "no
// data" keeps a block without data apart from one with an empty list.
QString brackets(const QTextBlock& block)
{
    QString result;
    const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
    if (!data)
        return QStringLiteral("no data");
    for (const TextBlockParenthesis& p : data->parentheses())
        result += QStringLiteral("%1%2%3 ").arg(p.type == TextBlockParenthesis::Opening ? "+" : "-").arg(p.character).arg(p.position);
    return result.trimmed();
}

// A document coloured from scratch.
struct Coloured
{
    Coloured(const QString& text, QLuaSyntaxProperties* vocabulary)
        : processor(&document, vocabulary)
    {
        document.setPlainText(text);
        // Colours everything at once; otherwise the first colouring would wait for an event loop
        // that these tests do not run.
        processor.rehighlight();
    }
    // The document is declared first because members are built in this order and destroyed in
    // reverse: the processor attaches to a finished document and goes before it.
    QTextDocument document;
    QLuaSyntaxProcessor processor;
};

} // namespace

class TestLuaSyntaxProcessor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void colours_data();
    void colours();
    void blockStates_data();
    void blockStates();
    void bracketRecords_data();
    void bracketRecords();
    void closingACommentRecoloursTheLinesAfter();
    void noVocabularyColoursOnlyTheLanguage();
    void kindAndOutline();

private:
    QTextFormats m_formats;
    QLuaSyntaxProperties m_vocabulary;
};

void TestLuaSyntaxProcessor::initTestCase()
{
    // Counting starts at red 1, so that plain black, with red 0, is not taken for a category.
    for (int i = 0; i < QTextFormats::CategoryCount; ++i)
        m_formats.formats[i].setForeground(QColor(i + 1, 0, 0));
    // This shared pointer refers to a member of the test object, so cleanupTestCase() resets it
    // before the object goes away.
    textFormats = &m_formats;
    // "both" is in the two lists on purpose: the "vocabulary" row expects it coloured as a
    // function, so functions win over classes.
    m_vocabulary.functions << QStringLiteral("print") << QStringLiteral("both");
    m_vocabulary.classes << QStringLiteral("Project") << QStringLiteral("both");
}

void TestLuaSyntaxProcessor::cleanupTestCase()
{
    textFormats = nullptr;
}

// c comment, n number, s string, k keyword, f function (trigger format),
// o class (controller format), . none; lines separated by "|".
void TestLuaSyntaxProcessor::colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The number's format includes the blank before it, hence two letters for " 0". The rest,
    // "x1F", is read as a name.
    QTest::newRow("hex is a number then a name") << "x = 0x1F" << "...nn...";
    QTest::newRow("two points") << "1.5.2" << "nnn.n";
    QTest::newRow("no exponent") << "1e5" << "n..";
    QTest::newRow("escaped quote") << "s = \"a\\\"b\" c" << "...sssssss..";
    QTest::newRow("single quotes") << "s = 'it' x" << "...sssss..";
    // Without its closing quote the text is no string at all, and even the opening quote stays
    // uncoloured.
    QTest::newRow("unterminated string") << "x = \"abc" << "........";
    QTest::newRow("reserved words are case-sensitive") << "And END end" << ".......kkkk";
    QTest::newRow("keywords take their blanks") << "local x = nil" << "kkkkk....kkkk";
    QTest::newRow("long string") << "x = [[abc]]" << "...ssssssss";
    QTest::newRow("long string of level 3")
        << "s = [==[ a ]=] b ]==] .. c" << "...ssssssssssssssssss.....";
    QTest::newRow("long comment inside a line") << "--[[ note ]] x = 1" << "cccccccccccc....nn";
    QTest::newRow("line comment after code") << "x -- hi (" << ".cccccccc";
    QTest::newRow("levelled bracket after -- is a line comment") << "--[==[ x" << "cccccccc";
    QTest::newRow("vocabulary") << "print(Project, both, other)" << "fffff.ooooooo.fffff........";
    QTest::newRow("dotted library call") << "Project.print" << "ooooooo.fffff";
    QTest::newRow("long comment over lines") << "--[[ a\nb = 1\nc ]] d = 2"
                                             << "cccccc|ccccc|cccc....nn";
    QTest::newRow("long comment over an empty line") << "--[[\n\n x ]]y" << "cccc||ccccc.";
    // The "]]" on the third line does not end a string opened by "[=[". Colouring goes on to the
    // matching "]=]", nine characters in, and the empty line between does not end it either.
    QTest::newRow("long string over an empty line") << "s = [=[ a\n\nb ]]x ]=] c"
                                                    << "...ssssss||sssssssss..";
    QTest::newRow("code after a closed long string") << "s = [[\n]] print" << "...sss|ssffffff";
    QTest::newRow("levelled bracket opening nothing") << "t[=x] = 1" << ".......nn";
}

void TestLuaSyntaxProcessor::colours()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Coloured coloured(text, &m_vocabulary);
    QCOMPARE(patterns(coloured.document).join(QLatin1Char('|')), expected);
}

void TestLuaSyntaxProcessor::blockStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected");

    // The state combines a flag for the kind with a level that is one more than the number of
    // equals signs: "[[" gives 1 and "[=[" gives 2. The next line needs it to find the right
    // closing bracket.
    const int comment1 = QLuaSyntaxProcessor::OpenLongComment | 1;
    const int string2 = QLuaSyntaxProcessor::OpenLongString | 2;
    QTest::newRow("plain code") << "x = 1" << QList<int>{0};
    QTest::newRow("open long comment") << "--[[ open\nstill\n]] x" << QList<int>{comment1, comment1, 0};
    QTest::newRow("open long string, empty line kept") << "s = [=[\n\nb ]=]" << QList<int>{string2, string2, 0};
    QTest::newRow("levelled comment opens nothing") << "--[==[\nx" << QList<int>{0, 0};
    QTest::newRow("closed long string") << "s = [[ a ]]" << QList<int>{0};
    QTest::newRow("wrong closing level stays open") << "s = [=[ a ]]" << QList<int>{string2};
    // An empty line passes on the state of the line before it. The first line has none before it,
    // so it stays at -1, while code sets 0.
    QTest::newRow("empty first line") << "\nx" << QList<int>{-1, 0};
}

void TestLuaSyntaxProcessor::blockStates()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);
    Coloured coloured(text, &m_vocabulary);
    QCOMPARE(states(coloured.document), expected);
    QCOMPARE(coloured.processor.errorCount(), 0);
}

void TestLuaSyntaxProcessor::bracketRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Positions count from 0 in the line: in "f(t[1])" the brackets stand at 1, 3, 5 and 6. The
    // rows below expect no records for brackets that belong to strings, comments or long-string
    // openers.
    QTest::newRow("call with index") << "f(t[1])" << "+(1 +[3 -]5 -)6";
    QTest::newRow("table constructor") << "{a}" << "+{0 -}2";
    QTest::newRow("inside strings and comments") << "x = \"(\" .. [[ ( ]] -- (" << "";
    QTest::newRow("long string opener") << "t[[x]]" << "";
    QTest::newRow("levelled opener") << "[=x" << "";
    QTest::newRow("after a long comment") << "--[[ ( ]] (" << "+(10";
}

void TestLuaSyntaxProcessor::bracketRecords()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Coloured coloured(text, &m_vocabulary);
    QCOMPARE(brackets(coloured.document.firstBlock()), expected);
}

void TestLuaSyntaxProcessor::closingACommentRecoloursTheLinesAfter()
{
    QTextDocument document;
    // Without a layout the document announces no edits to its highlighter.
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(QStringLiteral("--[[\nx = 1\n]]"));
    QLuaSyntaxProcessor processor(&document, &m_vocabulary);
    // Qt colours a newly attached document from the event loop and
    // recolours edited blocks only after that.
    QCoreApplication::processEvents();
    QCOMPARE(patterns(document), QStringList({"cccc", "ccccc", "cc"}));

    // Typing "]]" on the first line closes the comment there: Qt
    // colours the following lines again as code.
    QTextCursor cursor(&document);
    // A new cursor stands at the start of the document, so this moves it behind "--[[". The
    // insertion makes the line "--[[]]" and its state goes from open comment to 0; that change is
    // what makes Qt go on to the next line.
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral("]]"));
    QCOMPARE(patterns(document), QStringList({"cccccc", "...nn", ".."}));
    QCOMPARE(states(document), QList<int>({0, 0, 0}));
}

// A null vocabulary is permitted: "print" stays plain, while the number and the comment, with the
// blank before it, are still coloured.
void TestLuaSyntaxProcessor::noVocabularyColoursOnlyTheLanguage()
{
    Coloured coloured(QStringLiteral("print(1) -- x"), nullptr);
    QCOMPARE(patterns(coloured.document), QStringList({"......n.ccccc"}));
}

void TestLuaSyntaxProcessor::kindAndOutline()
{
    QTextDocument document;
    QLuaSyntaxProcessor processor(&document, &m_vocabulary);
    QCOMPARE(processor.kind, int(QSyntaxProcessor::Lua));
    QCOMPARE(processor.version, QSyntaxProcessor::DefaultVersion);
    // hierarchy() hands out the processor's own member, so the pointer is valid only as long as
    // the processor lives.
    QCOMPARE(processor.hierarchy(), static_cast<QSyntaxHierarchy*>(&processor.outline));
    processor.setVersion(0x01000000);
    QCOMPARE(processor.version, quint32(0x01000000));
}

QTEST_MAIN(TestLuaSyntaxProcessor)
#include "tst_luasyntaxprocessor.moc"
