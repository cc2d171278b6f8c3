// The find pattern every find tool shares: literal, regular-expression and
// wildcard patterns, the search in both directions, whole matches and the
// filling of replacement capture marks.

#include "core/base/findpattern.h"

#include <QtTest>

// Runs one pattern class through its searches: forward from a position, backward from a position,
// over a whole text, and as a plain contains. Rows choose among literal, regular-expression and
// wildcard syntax and give the expected start and length, with -1 standing for no match. Filling a
// replacement is tested apart from searching, with the captures handed in as a list. The last test
// holds all searches to one rule for a pattern that does not compile. The enum is declared as a
// meta type because it travels through test columns, which Qt 5 allows only after this
// declaration.
Q_DECLARE_METATYPE(FindPattern::Syntax)

class TstFindPattern : public QObject
{
    Q_OBJECT
private slots:
    void next_data();
    void next();
    void previous_data();
    void previous();
    void whole_data();
    void whole();
    void captureMarks_data();
    void captureMarks();
    void wildcards_data();
    void wildcards();
    void brokenExpressionMatchesNothing();
};

// The position limits where a match may start. It may equal the text's length, where a pattern
// that can match nothing still gives a match of length 0, but one step further gives none.
void TstFindPattern::next_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<FindPattern::Syntax>("syntax");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("start");  // -1: no match
    QTest::addColumn<int>("length");

    // In "abc a.c" the literal skips "abc" and is found at 4; the next row reads the dot as any
    // character and stops at 0.
    QTest::newRow("literal dot") << "a.c" << FindPattern::FixedString << false << "abc a.c" << 0 << 4 << 3;
    QTest::newRow("expression dot") << "a.c" << FindPattern::RegExp << false << "abc a.c" << 0 << 0 << 3;
    QTest::newRow("literal brackets") << "(a)" << FindPattern::FixedString << true << "a (a)" << 0 << 2 << 3;
    QTest::newRow("case off") << "abc" << FindPattern::FixedString << false << "xABC" << 0 << 1 << 3;
    QTest::newRow("case on") << "abc" << FindPattern::FixedString << true << "xABC" << 0 << -1 << 0;
    // The match at 0 starts before position 1, so the next one, at 2, is expected; a match
    // starting exactly at the position also counts.
    QTest::newRow("at or after from") << "ab" << FindPattern::FixedString << true << "abab" << 1 << 2 << 2;
    QTest::newRow("from at a match") << "ab" << FindPattern::FixedString << true << "abab" << 2 << 2 << 2;
    QTest::newRow("two lines") << "b\nc" << FindPattern::FixedString << true << "ab\ncd" << 0 << 1 << 3;
    QTest::newRow("empty at end") << "x*" << FindPattern::RegExp << true << "ab" << 2 << 2 << 0;
    QTest::newRow("past the end") << "" << FindPattern::FixedString << true << "ab" << 3 << -1 << 0;
    // The start is an offset into the full text, not a cut: searching only the part from 1 on
    // would let the caret match the second "a".
    QTest::newRow("caret only at 0") << "^a" << FindPattern::RegExp << true << "aa" << 1 << -1 << 0;
}

void TstFindPattern::next()
{
    QFETCH(QString, pattern);
    QFETCH(FindPattern::Syntax, syntax);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, start);
    QFETCH(int, length);
    const QRegularExpressionMatch match = FindPattern(pattern, syntax, caseSensitive).nextMatch(text, from);
    QCOMPARE(match.hasMatch(), start >= 0);
    if (start >= 0) {
        // Converted to int because Qt 6 returns a wider type, while the column holds an int and
        // QCOMPARE compares like types.
        QCOMPARE(int(match.capturedStart()), start);
        QCOMPARE(int(match.capturedLength()), length);
    }
}

// The result is the match with the highest start that is not beyond the given position. Only the
// start is limited: in "xabc" from 2, the match at 1 is accepted though it runs on to index 3.
void TstFindPattern::previous_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");

    // Matches begin at 0, 3 and 6; from 5 the last one is out of reach, so 3 is expected.
    QTest::newRow("closest before") << "ab" << "ab ab ab" << 5 << 3 << 2;
    QTest::newRow("begins at from") << "ab" << "ab ab ab" << 6 << 6 << 2;
    QTest::newRow("reaches past from") << "abc" << "xabc" << 2 << 1 << 3;
    // Every start is tried, as a backward search must: "aa" also begins at 1 and 2.
    QTest::newRow("overlapping") << "aa" << "aaaa" << 2 << 2 << 2;
    QTest::newRow("start of text") << "ab" << "abab" << 0 << 0 << 2;
    QTest::newRow("none before") << "b" << "abab" << 0 << -1 << 0;
    // A position beyond the text acts like its end instead of failing, so the last "b", at 3, is
    // found.
    QTest::newRow("from beyond the text") << "b" << "abab" << 99 << 3 << 1;
}

void TstFindPattern::previous()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, start);
    QFETCH(int, length);
    const QRegularExpressionMatch match = FindPattern(pattern, FindPattern::RegExp, true).previousMatch(text, from);
    QCOMPARE(match.hasMatch(), start >= 0);
    if (start >= 0) {
        QCOMPARE(int(match.capturedStart()), start);
        QCOMPARE(int(match.capturedLength()), length);
    }
}

// The match must cover the text from its first to its last character, in all three syntaxes; a
// match of just a part counts as none.
void TstFindPattern::whole_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<FindPattern::Syntax>("syntax");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    QTest::newRow("expression whole") << "a.c" << FindPattern::RegExp << "abc" << true;
    QTest::newRow("expression part") << "a.c" << FindPattern::RegExp << "abcd" << false;
    // The anchors must enclose the alternation as a group. Put around the bare pattern they would
    // bind to one branch each, and "abc" would pass because it starts with "a".
    QTest::newRow("alternation anchored as one") << "a|bc" << FindPattern::RegExp << "abc" << false;
    QTest::newRow("wildcard group") << "5,*" << FindPattern::Wildcard << "5,12" << true;
    QTest::newRow("wildcard other group") << "5,*" << FindPattern::Wildcard << "15,12" << false;
    QTest::newRow("wildcard number") << "*,0" << FindPattern::Wildcard << "9000,0" << true;
    QTest::newRow("literal") << "9000" << FindPattern::FixedString << "9000,0" << false;
}

void TstFindPattern::whole()
{
    QFETCH(QString, pattern);
    QFETCH(FindPattern::Syntax, syntax);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(FindPattern(pattern, syntax, true).wholeMatch(text).hasMatch(), matches);
}

// Marks are ranked by number, not by position in the text: the lowest one present takes the whole
// match, the next one the first capture, and so on. Equal marks share a rank, and marks left over
// once the captures run out stay as text.
void TstFindPattern::captureMarks_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("captures");
    QTest::addColumn<QString>("filled");

    // Shaped like the captures of (a)(b) on "ab": the whole match first, then the groups.
    const QStringList ab{"ab", "a", "b"};
    QTest::newRow("whole, first, second") << "%1%2%3" << ab << "abab";
    QTest::newRow("lowest takes the whole") << "%2-%3" << ab << "ab-a";
    QTest::newRow("repeated capture mark") << "%1%1" << ab << "abab";
    QTest::newRow("more capture marks than captures") << "%1 %2 %3 %4" << ab << "ab a b %4";
    QTest::newRow("no capture mark") << "x" << ab << "x";
    // The marks are 2 and 10. The lower, 2, takes "ab" and 10 takes "a", so the result is "a|ab"
    // although 10 stands first; reading "%1" and a "0" would give another text.
    QTest::newRow("two digits") << "%10|%2" << ab << "a|ab";
    QTest::newRow("percent alone") << "100% %" << ab << "100% %";
    // "%0" is neither replaced nor ranked, so "%1" is still the lowest mark and takes the whole
    // match.
    QTest::newRow("zero is no capture mark") << "%0%1" << ab << "%0ab";
    // A captured text is inserted as it is, never read for capture marks.
    QTest::newRow("capture holding a capture mark") << "%1%2" << QStringList{"%2", "z"} << "%2z";
}

void TstFindPattern::captureMarks()
{
    QFETCH(QString, replacement);
    QFETCH(QStringList, captures);
    QFETCH(QString, filled);
    QCOMPARE(FindPattern::fillCaptureMarks(replacement, captures), filled);
}

// Star, question mark and bracket sets are special, with "!" negating a set; other expression
// characters stand for themselves.
void TstFindPattern::wildcards_data()
{
    QTest::addColumn<QString>("wildcard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    QTest::newRow("star runs") << "2*" << "200" << true;
    QTest::newRow("star not before") << "2*" << "12" << false;
    QTest::newRow("question one") << "a?c" << "abc" << true;
    QTest::newRow("question not none") << "a?c" << "ac" << false;
    QTest::newRow("set") << "[ab]1" << "b1" << true;
    QTest::newRow("set miss") << "[ab]1" << "c1" << false;
    QTest::newRow("negated set") << "[!ab]1" << "c1" << true;
    QTest::newRow("range") << "[0-4]" << "3" << true;
    // Without a closing bracket there is no set, so the bracket matches itself instead of making
    // the pattern invalid.
    QTest::newRow("unclosed bracket literal") << "[a" << "[a" << true;
    QTest::newRow("dot literal") << "a.c" << "abc" << false;
    // Qt's own wildcard conversion by default stops a star at a slash, as for file paths; here the
    // star has to run across it.
    QTest::newRow("slash crossed by star") << "a*c" << "a/b/c" << true;
    QTest::newRow("expression characters literal") << "(a)+" << "(a)+" << true;
}

void TstFindPattern::wildcards()
{
    QFETCH(QString, wildcard);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    // The whole text is matched on purpose of the negative rows: a mere search for "2*" would find
    // the 2 inside "12".
    QCOMPARE(FindPattern(wildcard, FindPattern::Wildcard, true).wholeMatch(text).hasMatch(), matches);
}

// An expression that does not compile is reported by isValid, and each search then returns no
// match. The searched text contains the pattern literally, so falling back to a literal search
// would show up here.
void TstFindPattern::brokenExpressionMatchesNothing()
{
    const FindPattern broken(QStringLiteral("(a"), FindPattern::RegExp, true);
    QVERIFY(!broken.isValid());
    QVERIFY(!broken.nextMatch(QStringLiteral("(a"), 0).hasMatch());
    QVERIFY(!broken.previousMatch(QStringLiteral("(a"), 2).hasMatch());
    QVERIFY(!broken.wholeMatch(QStringLiteral("(a")).hasMatch());
    QVERIFY(!broken.contains(QStringLiteral("(a")));
    // The same characters are valid as a fixed string, where the parenthesis is plain text, and
    // are found at index 1.
    QVERIFY(FindPattern(QStringLiteral("(a"), FindPattern::FixedString, true).contains(QStringLiteral("x(a")));
}

// No application object is created, so the pattern code tested here has to work without one.
QTEST_APPLESS_MAIN(TstFindPattern)
#include "tst_findpattern.moc"
