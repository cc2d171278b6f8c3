/*
 * Runs the MUGEN syntax checker over whole texts and compares the marks it returns with what each
 * test expects. One vocabulary is loaded before the first test and shared by all that follow. The
 * tests pull in two directions: engine files and an accepted fixture must yield no error marks,
 * while short faulty snippets and the blocks of a second fixture must yield a named message. Each
 * test hands its text and an engine version to checkText and then sifts the marks by line,
 * severity or message text. The _data slots supply the rows for the test slot of the same name.
 */
#include "mugencheckertestutil.h"
#include "tests/support/testdata.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The engine's own files, checked with the shipped vocabulary at the engine
// version they were made for, carry no error marks.
class TestMugenRealFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noErrors_data();
    void noErrors();
    void faultsAreFound_data();
    void faultsAreFound();
    void authorsCodeIsClean_data();
    void authorsCodeIsClean();
    void authorsMistakesAreMarked_data();
    void authorsMistakesAreMarked();

private:
    // Filled once in initTestCase and passed by pointer to every checkText call, so the tests
    // depend on that load having worked.
    QMugenSyntaxProperties m_properties;
};

void TestMugenRealFiles::initTestCase()
{
    // QtTest runs this slot first and runs no test function if it fails, so a vocabulary that
    // cannot be loaded does not show up as a string of misleading failures later.
    QVERIFY(m_properties.load(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_mugen.xml")));
}

void TestMugenRealFiles::noErrors_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<quint32>("version");
    // True makes noErrors leave out marks that fall under headers its pattern does not know. Only
    // fight.def asks for this; for the other rows a mark on any line counts.
    QTest::addColumn<bool>("unknownSections");
    // The version is packed with the major number in the top byte and the minor in the next, so
    // 0x01000000 is 1.0 and 0x01010000 is 1.1.
    const quint32 v10 = 0x01000000;
    QTest::newRow("kfm.def") << "mugen/chars/kfm/kfm.def" << v10 << false;
    QTest::newRow("kfm.cmd") << "mugen/chars/kfm/kfm.cmd" << v10 << false;
    QTest::newRow("kfm.cns") << "mugen/chars/kfm/kfm.cns" << v10 << false;
    QTest::newRow("kfm.air") << "mugen/chars/kfm/kfm.air" << v10 << false;
    QTest::newRow("intro.def") << "mugen/chars/kfm/intro.def" << v10 << false;
    QTest::newRow("ending.def") << "mugen/chars/kfm/ending.def" << v10 << false;
    // The common states ship with the 1.1 engine and use its triggers.
    QTest::newRow("common1.cns") << "mugen/data/common1.cns" << quint32(0x01010000) << false;
    QTest::newRow("fight.def") << "mugen/data/fight.def" << v10 << true;
    QTest::newRow("stage0.def") << "mugen/stages/stage0.def" << v10 << false;
    QTest::newRow("stages/kfm.def") << "mugen/stages/kfm.def" << v10 << false;
    QTest::newRow("f-4x6.def") << "mugen/font/f-4x6.def" << v10 << false;
}

void TestMugenRealFiles::noErrors()
{
    QFETCH(QString, relative);
    QFETCH(quint32, version);
    QFETCH(bool, unknownSections);
    const QString path = testDataPath(relative);
    // A null path is taken to mean that the engine file is not there, and the row is skipped
    // instead of failed, so the suite still runs without the engine's files.
    if (path.isNull())
        QSKIP(qPrintable(QStringLiteral("real engine file absent: %1").arg(relative)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The text document drops the byte-order mark when it decodes a file.
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Split on the line feed alone, so a mark's 0-based line number indexes this list directly. A
    // carriage return stays at the end of its line and is trimmed off only when the line is
    // printed.
    const QStringList lines = text.split(QLatin1Char('\n'));

    // Deliberate exception: the fight screen's sections past [Files]
    // ([FightFx], [Lifebar], [Round] and the rest) have no block state of
    // their own, so their headers are refused and their lines are checked
    // as the section before them. Only marks outside such sections count.
    static const QRegularExpression header(QStringLiteral("^\\s*\\[\\s*([^\\]]*)\\]"));
    // Anchored at both ends, so a section counts as known only if its whole name fits: "Files"
    // does, "Files 2" would not. The entries ending in ".*" also take what follows, as in "Begin
    // Action 200", and "..\.quotes" takes a two-character prefix, as in "ja.Quotes".
    static const QRegularExpression known(
        QStringLiteral("^(files|begin action.*|info|data|size|velocity|movement|quotes|..\\.quotes|command|remap|"
                       "defaults|statedef.*|state.*|palette keymap|arcade|camera|playerinfo|bound|scaling|"
                       "stageinfo|shadow|reflection|music|bgdef|bg.*|scenedef|scene.*|def|fnt v2)$"),
        QRegularExpression::CaseInsensitiveOption);
    // Holds one flag per line of the text. Lines above the first header start as known, and a
    // header line gets the flag of the section it opens, so the mark that refuses an unknown
    // header is left out together with the lines under it.
    QList<bool> inKnownSection;
    bool current = true;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch())
            current = known.match(m.captured(1).trimmed()).hasMatch();
        inKnownSection.append(current);
    }

    QStringList errors;
    for (const CheckedMark& mark : checkText(&m_properties, text, version)) {
        // Marks that are not errors are passed over. The default of true means that a mark on a
        // line beyond the list still counts, so it cannot slip through unseen.
        if (!mark.message.isError || (unknownSections && !inKnownSection.value(mark.line, true)))
            continue;
        errors.append(describe(mark) + QStringLiteral(" | ") + lines.value(mark.line).trimmed());
    }
    // Printed before the comparison because QCOMPARE would report only the two counts. At most 60
    // marks are shown, to keep the log readable.
    if (!errors.isEmpty())
        qWarning().noquote() << errors.mid(0, 60).join(QLatin1Char('\n'));
    QCOMPARE(errors.size(), 0);
}

// The shipped vocabulary is not so lax that faults go unnoticed.
void TestMugenRealFiles::faultsAreFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QString>("message");
    // Ends with a line feed so that a row can append its next line directly. Some rows leave out
    // the value or trigger1 as well and may draw further messages, which is why faultsAreFound
    // only asks that the expected one be among them.
    const QString state = QStringLiteral("[State 0, 1]\ntype = ChangeState\n");
    QTest::newRow("misspelt controller") << "[State 0, 1]\ntype = ChangeStat" << quint32(0x01000000) << "Not a valid controller type: changestat";
    QTest::newRow("misspelt trigger") << state + "trigger1 = AnimTme = 0" << quint32(0x01000000) << "Invalid trigger: AnimTme";
    QTest::newRow("misspelt parameter") << state + "valu = 0" << quint32(0x01000000) << "M.U.G.E.N. ignores 'valu'";
    QTest::newRow("ChangeState without value") << state + "trigger1 = 1" << quint32(0x01000000)
                                               << "Required parameter missing: ChangeState needs 'value'";
    QTest::newRow("controller without trigger1") << state + "value = 0\ntrigger2 = 1" << quint32(0x01000000)
                                                 << "Need at least one trigger: trigger1 is missing";
    // Version 0 stands for the engine before 1.0, so a controller that is valid later must be
    // refused here for its version and not for its name.
    QTest::newRow("controller newer than beta") << "[State 0, 1]\ntype = VictoryQuote" << quint32(0)
                                                << "Controller invalid for the M.U.G.E.N. version of the current project";
    QTest::newRow("1.0 trigger at beta") << state + "trigger1 = Const720p(4)" << quint32(0)
                                        << "Trigger invalid for the M.U.G.E.N. version of the current project";
    QTest::newRow("unknown constant") << state + "trigger1 = const(size.foo)" << quint32(0x01000000)
                                      << "Unknown constant 'size.foo'";
    QTest::newRow("unknown state type") << state + "trigger1 = StateType = Q" << quint32(0x01000000) << "'StateType' takes S, C, A or L: M.U.G.E.N. refuses 'Q'";
    QTest::newRow("unknown hit attribute") << "[State 0, 1]\ntype = HitDef\nattr = X, NA" << quint32(0x01000000)
                                           << "Unknown parameter value 'x,na'";
    QTest::newRow("unknown BG type") << "[BG 1]\ntype = flat" << quint32(0x01000000) << "Unknown 'BG' type";
    QTest::newRow("unknown data key") << "[Data]\nlifes = 1000" << quint32(0x01000000) << "M.U.G.E.N. ignores 'lifes'";
}

void TestMugenRealFiles::faultsAreFound()
{
    QFETCH(QString, text);
    QFETCH(quint32, version);
    QFETCH(QString, message);
    QStringList seen;
    // Collects marks of every severity, unlike authorsMistakesAreMarked, which keeps errors only.
    for (const CheckedMark& mark : checkText(&m_properties, text, version))
        seen.append(mark.message.text);
    // The list is searched for an entry equal to the whole message, so a change in wording fails
    // the row. The failure text then shows what was reported instead.
    QVERIFY2(seen.contains(message), qPrintable(seen.join(QLatin1String(" | "))));
}

namespace {

// Gives an empty string when the fixture cannot be opened. Callers must test for that, because an
// empty text has nothing to mark and would let authorsCodeIsClean pass without checking anything.
QString fixtureText(const char* name)
{
    QFile file(QStringLiteral(PARVANE_SOURCE_DIR "/tests/syntax/fixtures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Code the engine loads and runs, written the ways authors write it, carries
// no error mark at either engine version.
void TestMugenRealFiles::authorsCodeIsClean_data()
{
    QTest::addColumn<quint32>("version");
    QTest::newRow("1.0") << quint32(0x01000000);
    QTest::newRow("1.1") << quint32(0x01010000);
}

void TestMugenRealFiles::authorsCodeIsClean()
{
    QFETCH(quint32, version);
    const QString text = fixtureText("accepted.cns");
    QVERIFY(!text.isEmpty());
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList errors;
    for (const CheckedMark& mark : checkText(&m_properties, text, version)) {
        if (mark.message.isError)
            errors.append(describe(mark) + QStringLiteral(" | ") + lines.value(mark.line).trimmed());
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// The twin fixture: each [State] block holds one real mistake, and the
// block gets the mark that names it.
void TestMugenRealFiles::authorsMistakesAreMarked_data()
{
    // Holds the label written after "[State 200, " in the fixture's header, by which
    // authorsMistakesAreMarked finds the block. The two must agree to the letter.
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("message");
    QTest::newRow("misspelt controller") << "Misspelt controller" << "Not a valid controller type: changestat";
    QTest::newRow("misspelt trigger") << "Misspelt trigger" << "Invalid trigger: AnimTme";
    QTest::newRow("prefix before a trigger name") << "Prefix before a trigger name" << "Invalid trigger: Qifelse";
    QTest::newRow("unknown prefix before a number") << "Unknown prefix before a number" << "Unknown prefix 'Q'";
    QTest::newRow("unknown prefix before a parenthesis")
        << "Unknown prefix before a parenthesis" << "Unknown prefix 'Q'";
    QTest::newRow("missing type") << "Missing type" << "Syntax error - code ends before line";
    QTest::newRow("one value of a pair") << "Two values where one pair is due" << "'value' takes 2 values: M.U.G.E.N. refuses fewer";
    QTest::newRow("unknown hit attribute") << "Unknown hit attribute" << "Unknown parameter value 's,na,xa'";
    QTest::newRow("unknown constant") << "Unknown constant" << "Unknown constant 'hitidx'";
    QTest::newRow("controller of another engine") << "Controller of another engine" << "Not a valid controller type: mapset";
    QTest::newRow("trigger of another engine") << "Trigger of another engine" << "Invalid trigger: Map";
    QTest::newRow("text controller of another engine") << "Text controller of another engine"
                                                       << "Not a valid controller type: text";
}

void TestMugenRealFiles::authorsMistakesAreMarked()
{
    QFETCH(QString, block);
    QFETCH(QString, message);
    const QString text = fixtureText("refused.cns");
    QVERIFY(!text.isEmpty());
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Looks for a line equal to the complete header, for example "[State 200, Missing type]". A
    // trailing blank or comment in the fixture would leave the block unfound, and the next check
    // then names it.
    const int first = lines.indexOf(QStringLiteral("[State 200, ") + block + QLatin1Char(']'));
    QVERIFY2(first >= 0, qPrintable(block));
    // Ends up one past the block: the search starts below the header, so that its own bracket does
    // not stop it, and runs to the next line opening with a bracket or to the end of the text.
    int last = first + 1;
    while (last < lines.size() && !lines.at(last).startsWith(QLatin1Char('[')))
        ++last;
    QStringList seen;
    // The whole fixture is checked for every row and the marks are narrowed to the block
    // afterwards, so the line numbers stay those of the file and a mistake in another block cannot
    // satisfy this row.
    for (const CheckedMark& mark : checkText(&m_properties, text, 0x01010000)) {
        if (mark.line >= first && mark.line < last && mark.message.isError)
            seen.append(mark.message.text);
    }
    QVERIFY2(seen.contains(message), qPrintable(seen.join(QLatin1String(" | "))));
    // The prefix is named instead of a count of values that follows from it.
    if (message.startsWith(QLatin1String("Unknown prefix")))
        QVERIFY2(!seen.join(QLatin1Char(' ')).contains(QLatin1String("requires")), qPrintable(seen.join(QLatin1String(" | "))));
}

// A core application is enough here, since nothing in these tests draws or needs a window system.
QTEST_GUILESS_MAIN(TestMugenRealFiles)
#include "tst_mugenrealfiles.moc"
