// What M.U.G.E.N 1.0 itself does with single mistakes in copies of the
// sample character, against what the window shows as it opens each copy:
// the checker's marks for the definition, command and state files, the
// animation reader's messages for the AIR file. A mistake the engine refuses
// is exactly one error on its line; a file the engine loads has no error, and
// where the author most likely meant something else, one warning on its line.

#include "interface/qinterface.h"
#include "project/qproject.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "tests/media/animtestsupport.h"
#include "tests/interface/verdicttable.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

enum Verdict { Refuses, Loads, Warns };
// How the changed file is written: as the sample ships (UTF-8 with its
// byte-order mark), or without the mark and with the full-width blank as
// the Shift-JIS bytes 81 40.
enum Bytes { Utf8, ShiftJis };

struct Mark
{
    QString file;
    int line;  // 1-based
    bool isError;
    QString text;
    QString lineText;
};

QString describe(const Mark& mark)
{
    return QStringLiteral("%1(%2) %3 %4 | %5")
        .arg(mark.file)
        .arg(mark.line)
        .arg(mark.isError ? QStringLiteral("E") : QStringLiteral("W"), mark.text, mark.lineText.trimmed());
}

void marksOf(QSyntaxTextEditor* text, QList<Mark>& out)
{
    if (!text)
        return;
    const QString file = QFileInfo(text->fileName()).fileName().toLower();
    for (QTextBlock block = text->document->firstBlock(); block.isValid(); block = block.next()) {
        if (const QTextEditorBlockData* data = QTextEditorBlockData::of(block)) {
            for (const TextBlockMessage& message : data->messages())
                out.append({file, block.blockNumber() + 1, message.isError, message.text, block.text()});
        }
    }
}

// Whether the highlighter has been over every block of the text.
bool checked(QSyntaxTextEditor* text)
{
    return !text || !text->processor || QTextEditorBlockData::of(text->document->lastBlock());
}

// The checker's marks of the project's texts, and the messages of its
// animation file, which name "kfm.air(line): ".
QList<Mark> marksOf(QProject* project, const QStringList& airLines)
{
    QList<Mark> out;
    marksOf(project->definitions(), out);
    marksOf(project->commands(), out);
    for (int s = 0; s < project->statesCount(); ++s) {
        // kfm.cns serves as constants and states: one document each.
        bool again = false;
        for (int t = 0; t < s; ++t)
            again = again || project->states(t)->fileName() == project->states(s)->fileName();
        if (!again)
            marksOf(project->states(s), out);
    }
    static const QRegularExpression air(QStringLiteral("^([EW]):.*kfm\\.air\\((\\d+)\\): (.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString& message : animtest::messageDump(project->messages)) {
        const QRegularExpressionMatch m = air.match(message);
        if (m.hasMatch()) {
            const int line = m.captured(2).toInt();
            out.append({QStringLiteral("kfm.air"), line, m.captured(1) == QLatin1String("E"), m.captured(3),
                        airLines.value(line - 1)});
        }
    }
    return out;
}

// A mark of the unchanged character: rows are compared by what they add.
QString key(const Mark& mark)
{
    return mark.file + QLatin1Char('|') + mark.text + QLatin1Char('|') + mark.lineText.trimmed();
}

} // namespace

class TstMainWindowVerdicts : public QObject, WindowFixture
{
    Q_OBJECT

    QString m_sample;
    QTemporaryDir m_copies;
    QStringList m_baseline;
    bool m_baselineRead = false;
    int m_copy = 0;

    // Opens a copy of the character with these files written over the
    // sample's (name to bytes), and lists what the window shows of it.
    bool open(const QHash<QString, QByteArray>& files, QList<Mark>& marks, QStringList& airLines);
    // The new warnings and the errors of marks, against the unchanged sample.
    void sortMarks(const QList<Mark>& marks, QList<Mark>& errors, QList<Mark>& warnings) const;

private slots:
    void initTestCase();
    void cleanupTestCase() { reset(); }
    void sampleHasNoError();
    void engineVerdicts_data();
    void engineVerdicts();
    void recordedVerdicts_data();
    void recordedVerdicts();
};

void TstMainWindowVerdicts::initTestCase()
{
    m_sample = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
    if (m_sample.isNull())
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QVERIFY(m_copies.isValid());
    QVERIFY(prepare());
    WindowFixture::start();
}

bool TstMainWindowVerdicts::open(const QHash<QString, QByteArray>& files, QList<Mark>& marks, QStringList& airLines)
{
    const QString folder = m_copies.filePath(QString::number(m_copy++));
    if (!copyFolder(QFileInfo(m_sample).absolutePath(), folder))
        return false;
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile target(folder + QLatin1Char('/') + it.key());
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(it.value()) != it.value().size())
            return false;
        target.close();
    }
    QFile air(folder + QStringLiteral("/kfm.air"));
    if (!air.open(QIODevice::ReadOnly))
        return false;
    QString airText = QString::fromUtf8(air.readAll());
    airLines = airText.remove(QLatin1Char('\r')).split(QLatin1Char('\n'));

    QInterface* controller = QInterface::instance();
    controller->fileCloseAll();
    controller->openProject(folder + QStringLiteral("/kfm.def"));
    QProject* project = controller->project();
    if (!project || project->definitions()->fileName() != folder + QStringLiteral("/kfm.def"))
        return false;
    auto allChecked = [project]() {
        bool done = checked(project->definitions()) && checked(project->commands());
        for (int s = 0; s < project->statesCount(); ++s)
            done = done && checked(project->states(s));
        return done;
    };
    if (!QTest::qWaitFor(allChecked))
        return false;
    // Marks of a line may be refreshed once the text around it is checked.
    QCoreApplication::processEvents();
    marks = marksOf(project, airLines);
    return true;
}

// The sample character as it ships: no error anywhere. Its warnings are
// what every changed copy is compared against.
void TstMainWindowVerdicts::sampleHasNoError()
{
    QList<Mark> marks;
    QStringList airLines;
    QVERIFY(open({}, marks, airLines));
    QStringList errors;
    m_baseline.clear();
    for (const Mark& mark : marks) {
        if (mark.isError)
            errors.append(describe(mark));
        else
            m_baseline.append(key(mark));
    }
    m_baselineRead = true;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

void TstMainWindowVerdicts::engineVerdicts_data()
{
    // file; the line the change starts looking from (the first line that
    // begins with it, or the file's start); the first line from there that
    // begins with `old` is replaced by `replacement` (lines joined by "\n";
    // a null replacement deletes it); the line (from the same start) where
    // the mark belongs; the engine's verdict.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("markAt");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("bytes");

    const QString none;
    auto row = [](const char* name, const char* file, const char* from, const char* old, const QString& replacement,
                  const char* markAt, Verdict verdict, Bytes bytes = Utf8) {
        QTest::newRow(name) << QString::fromUtf8(file) << QString::fromUtf8(from) << QString::fromUtf8(old)
                            << replacement << QString::fromUtf8(markAt) << int(verdict) << int(bytes);
    };
    const char* s1 = "[State 191, 1]";
    const char* s2 = "[State 191, 2]";
    const char* s3 = "[State 191, 3]";
    const char* wood1 = "[State 191, Wood 1]";
    const char* wood2 = "[State 191, Wood 2]";
    const char* sd191 = "[Statedef 191]";
    const char* hit200 = "[State 200, 1]";
    const QString blank = QStringLiteral("\u3000");

    row("no trigger at all", "kfm.cns", s1, "trigger1 =", none, s1, Refuses);
    row("trigger2 only", "kfm.cns", s1, "trigger1 =", "trigger2 = RoundState = 0", "trigger2", Refuses);
    row("triggerall only", "kfm.cns", s1, "trigger1 =", "triggerall = RoundState = 0", "triggerall", Refuses);
    row("unknown controller type", "kfm.cns", s2, "type =", "type = FooBar", "type", Refuses);
    row("misspelt controller type", "kfm.cns", s1, "type =", "type = ChangeAnin", "type", Refuses);
    row("second type line", "kfm.cns", s1, "type =", "type = ChangeAnim\ntype = VelSet", "type = VelSet", Warns);
    row("state header commented out", "kfm.cns", s2, s2, ";[State 191, 2]", "type = AssertSpecial", Warns);
    row("statedef header deleted", "kfm.cns", "[Statedef 180]", "[Statedef 180]", none, "type = S", Warns);
    row("letter O in a statedef number", "kfm.cns", "[Statedef 230]", "[Statedef 230]", "[Statedef 23O]",
        "[Statedef 23O]", Loads);
    row("duplicate statedef", "kfm.cns", "[Statedef 210]", "[Statedef 210]", "[Statedef 200]", "[Statedef 200]",
        Loads);
    row("state header without ]", "kfm.cns", "[State 200, 2]", "[State 200, 2]", "[State 200, 2", "[State 200, 2",
        Warns);
    row("statedef header without ]", "kfm.cns", "[Statedef 195]", "[Statedef 195]", "[Statedef 195",
        "[Statedef 195", Warns);
    row("stray dashes", "kfm.cns", s2, "trigger1 =", "trigger1 = 1\n-----", "-----", Warns);
    row("stray smiley", "kfm.cns", s2, "trigger1 =", "trigger1 = 1\n:D", ":D", Warns);
    row("full-width blank before a trigger's comment", "kfm.cns", s1, "trigger1 =",
        "trigger1 = RoundState = 0" + blank + ";comment", "trigger1", Refuses);
    row("full-width blank before a value's comment", "kfm.cns", s1, "value =", "value = 190" + blank + ";comment",
        "value", Refuses);
    row("full-width blank alone on a line", "kfm.cns", s1, "trigger1 =",
        "trigger1 = RoundState = 0\n" + blank + ";comment", "", Warns);
    row("Shift-JIS full-width blank before a trigger's comment", "kfm.cns", s1, "trigger1 =",
        "trigger1 = RoundState = 0" + blank + ";comment", "trigger1", Refuses, ShiftJis);
    row("Shift-JIS full-width blank alone on a line", "kfm.cns", s1, "trigger1 =",
        "trigger1 = RoundState = 0\n" + blank + ";comment", "", Warns, ShiftJis);
    row("Const720p at 1.0", "kfm.cns", sd191, "velset =", "velset = 0, Const720p(-8)", "velset", Loads);
    row("Const240p at 1.0", "kfm.cns", sd191, "velset =", "velset = 0, Const240p(2)", "velset", Loads);
    row("Explod with alpha", "kfm.cns", wood1, "removetime =", "removetime = 48\ntrans = addalpha\nalpha = 256,0",
        "alpha", Loads);
    row("Explod with addalpha only", "kfm.cns", wood1, "removetime =", "removetime = 48\ntrans = addalpha", "trans",
        Loads);
    row("hit flag with a leading +", "kfm.cns", hit200, "hitflag =", "hitflag = +MAFD", "hitflag", Warns);
    row("hit flag with a trailing +", "kfm.cns", hit200, "hitflag =", "hitflag = MAF+", "hitflag", Loads);
    row("helper named by a number", "kfm.cns", s3, s3,
        "[State 191, Helper]\ntype = Helper\ntrigger1 = 0\nname = 401\nstateno = 191\n\n[State 191, 3]", "name",
        Warns);
    row("projcontact with an ID", "kfm.cns", s1, "trigger1 =", "trigger1 = RoundState = 0\ntrigger2 = projcontact(1200) = 1",
        "trigger2", Warns);
    row("ProjHit with an ID", "kfm.cns", s1, "trigger1 =", "trigger1 = RoundState = 0\ntrigger2 = ProjHit(800) = 1",
        "trigger2", Warns);
    row("ChangeAnim value empty", "kfm.cns", s1, "value =", "value =", "value", Refuses);
    row("missing )", "kfm.cns", wood2, "trigger1 =", "trigger1 = AnimElemTime(7 = 1", "trigger1", Refuses);
    row("extra (", "kfm.cns", wood2, "trigger1 =", "trigger1 = ((AnimElemTime(7) = 1", "trigger1", Refuses);
    row("statedef anim not in the AIR", "kfm.cns", sd191, "anim =", "anim = 2499", "anim", Warns);
    row("ChangeAnim value not in the AIR", "kfm.cns", s1, "value =", "value = 2499", "value", Warns);
    row("two spark numbers", "kfm.cns", hit200, "sparkno =", "sparkno = 0,7", "sparkno", Refuses);
    row("three velset values", "kfm.cns", sd191, "velset =", "velset = 0,0,0", "velset", Refuses);
    row("unknown Explod parameter", "kfm.cns", wood1, "removetime =", "removetime = 48\npausemove = 5", "pausemove",
        Warns);
    row("misspelt statedef key", "kfm.cns", "[Statedef 200]", "movetype", "novetype = A", "novetype", Warns);
    row("misspelt trigger", "kfm.cns", "[State 180, 1]", "trigger1 =", "trigger1 = Tiem = 0", "trigger1", Refuses);
    row("ChangeState without value", "kfm.cns", s3, "value =", none, s3, Refuses);
    row("invalid state type", "kfm.cns", sd191, "type =", "type = Z", "type", Refuses);
    // The engine reads trigger lines by number up to the first one missing:
    // it never reads this trigger3.
    row("gap in trigger numbers", "kfm.cns", s1, "trigger1 =", "trigger1 = RoundState = 0\ntrigger3 = 1", "trigger3",
        Warns);
    row("full-width blank after a header", "kfm.cns", s1, s1, "[State 191, 1]" + blank + ";comment", s1, Warns);
    row("first statedef header deleted", "kfm.cns", "[Statedef 170]", "[Statedef 170]", none, "type = S", Warns);
    row("ChangeState then Null", "kfm.cns", s3, "type =", "type = ChangeState\ntype = Null", "type = Null", Warns);
    row("Null then ChangeState", "kfm.cns", s3, "type =", "type = Null\ntype = ChangeState", "type = ChangeState",
        Warns);

    row("unknown key name in a command", "kfm.cmd", "name = \"TripleKFPalm\"", "command =",
        "command = ~D, DF, F, D, DF, F, x_y", "command", Warns);
    row("statedef -1 commented out", "kfm.cmd", "[Statedef -1]", "[Statedef -1]", ";[Statedef -1]", "[State -1",
        Refuses);
    row("letter O in a command time", "kfm.cmd", "name = \"TripleKFPalm\"", "time =", "time = 2O", "time", Warns);
    row("letter as the default command time", "kfm.cmd", "[Defaults]", "command.time =", "command.time = x",
        "command.time", Warns);
    row("command without a name", "kfm.cmd", "[Command]", "name =", none, "[Command]", Refuses);

    row("box line named Clsn", "kfm.air", "[Begin Action 0]", "Clsn2Default: 2\nClsn2[0]\nClsn2[1]",
        "Clsn2Default: 1\n Clsn[0] = -13,  0, 16,-79", "Clsn[0]", Warns);
    row("comment without ;", "kfm.air", "[Begin Action 0]", "; Turning", "Turning", "Turning", Warns);
    row("fewer boxes than announced", "kfm.air", "[Begin Action 10]", "Clsn2[1]", none, "Clsn2: 2", Refuses);
    row("frame missing a field", "kfm.air", "[Begin Action 0]", "0,1, 0,0, 7", "0,1, 0, 7", "0,1, 0, 7", Refuses);
    row("unknown flip", "kfm.air", "[Begin Action 5]", "5,0, 0,0, 4, H", "5,0, 0,0, 4, Q", "5,0, 0,0, 4, Q", Warns);
    row("frame missing its time", "kfm.air", "[Begin Action 0]", "0,1, 0,0, 7", "0,1, 0,0", "0,1, 0,0", Refuses);
    row("more boxes than announced", "kfm.air", "[Begin Action 10]", "Clsn2: 2", "Clsn2: 1", "Clsn2: 1", Refuses);
    row("text line between frames", "kfm.air", "[Begin Action 0]", "0,0, 0,0, 10", "0,0, 0,0, 10\nstanding",
        "standing", Warns);

    row("empty mugenversion", "kfm.def", "[Info]", "mugenversion", "mugenversion =", "mugenversion", Warns);
    row("versiondate of one number", "kfm.def", "[Info]", "versiondate", "versiondate = 2015", "versiondate", Warns);
    row("localcoord of one value", "kfm.def", "[Info]", "localcoord", "localcoord = 427", "localcoord", Warns);
    row("key of another engine", "kfm.def", "[Info]", "author", "author = \"Elecbyte\"\nmovelist = x", "movelist",
        Warns);
}

void TstMainWindowVerdicts::engineVerdicts()
{
    if (!m_baselineRead)
        sampleHasNoError();
    QFETCH(QString, file);
    QFETCH(QString, from);
    QFETCH(QString, old);
    QFETCH(QString, replacement);
    QFETCH(QString, markAt);
    QFETCH(int, verdict);
    QFETCH(int, bytes);

    QFile source(QFileInfo(m_sample).absolutePath() + QLatin1Char('/') + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray raw = source.readAll();
    const bool byteOrderMark = raw.startsWith("\xEF\xBB\xBF");
    if (byteOrderMark)
        raw.remove(0, 3);
    const QByteArray ending = raw.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QStringList lines = QString::fromUtf8(raw).split(QString::fromLatin1(ending));

    auto startsWith = [](const QString& line, const QString& text) { return line.trimmed().startsWith(text); };
    int start = 0;
    while (start < lines.size() && !startsWith(lines.at(start), from))
        ++start;
    QVERIFY2(start < lines.size(), qPrintable(from));
    // `old` may name consecutive lines, each by its start.
    const QStringList oldLines = old.split(QLatin1Char('\n'));
    auto matchesAt = [&](int index) {
        for (int i = 0; i < oldLines.size(); ++i) {
            if (index + i >= lines.size() || !startsWith(lines.at(index + i), oldLines.at(i)))
                return false;
        }
        return true;
    };
    int at = start;
    while (at < lines.size() && !matchesAt(at))
        ++at;
    QVERIFY2(at < lines.size(), qPrintable(old));
    for (int i = 0; i < oldLines.size(); ++i)
        lines.removeAt(at);
    if (!replacement.isNull()) {
        const QStringList added = replacement.split(QLatin1Char('\n'));
        for (int i = 0; i < added.size(); ++i)
            lines.insert(at + i, added.at(i));
    }
    // An empty markAt is the added line that holds the full-width blank.
    int markLine = start;
    if (markAt.isEmpty()) {
        markLine = at + int(replacement.left(replacement.indexOf(QChar(0x3000))).count(QLatin1Char('\n')));
    } else {
        while (markLine < lines.size() && !startsWith(lines.at(markLine), markAt))
            ++markLine;
    }
    QVERIFY2(markLine < lines.size(), qPrintable(markAt));
    ++markLine;

    QByteArray out = lines.join(QString::fromLatin1(ending)).toUtf8();
    if (Bytes(bytes) == ShiftJis)
        out.replace(QStringLiteral("\u3000").toUtf8(), QByteArray("\x81\x40"));
    else if (byteOrderMark)
        out.prepend("\xEF\xBB\xBF");
    QList<Mark> marks;
    QStringList airLines;
    QVERIFY(open({{file, out}}, marks, airLines));

    QStringList baseline = m_baseline;
    QStringList errors;
    QStringList warnings;
    bool errorOnLine = false;
    bool warningOnLine = false;
    for (const Mark& mark : marks) {
        const bool onLine = mark.file == file && mark.line == markLine;
        if (mark.isError) {
            errors.append(describe(mark));
            errorOnLine = errorOnLine || onLine;
        } else if (!baseline.removeOne(key(mark))) {
            warnings.append(describe(mark));
            warningOnLine = warningOnLine || onLine;
        }
    }
    const QString seen = QStringLiteral("line %1; errors:\n%2\nnew warnings:\n%3")
                             .arg(markLine)
                             .arg(errors.join(QLatin1Char('\n')), warnings.join(QLatin1Char('\n')));
    switch (verdict) {
    case Refuses:
        QVERIFY2(errors.size() == 1 && errorOnLine, qPrintable(seen));
        break;
    case Loads:
        QVERIFY2(errors.isEmpty() && warnings.isEmpty(), qPrintable(seen));
        break;
    case Warns:
        QVERIFY2(errors.isEmpty() && warnings.size() == 1 && warningOnLine, qPrintable(seen));
        break;
    }
    // No mark names an empty token.
    for (const Mark& mark : marks)
        QVERIFY2(!mark.text.contains(QLatin1String("''")), qPrintable(describe(mark)));
}

void TstMainWindowVerdicts::sortMarks(const QList<Mark>& marks, QList<Mark>& errors, QList<Mark>& warnings) const
{
    QStringList baseline = m_baseline;
    for (const Mark& mark : marks) {
        if (mark.isError)
            errors.append(mark);
        else if (!baseline.removeOne(key(mark)))
            warnings.append(mark);
    }
}

namespace {

// A text file of the sample as the sweeps change it: its lines, its line
// ending and whether it starts with a byte-order mark.
struct SampleText
{
    QStringList lines;
    QString ending;
    bool byteOrderMark = false;

    bool read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray raw = file.readAll();
        byteOrderMark = raw.startsWith("\xEF\xBB\xBF");
        if (byteOrderMark)
            raw.remove(0, 3);
        ending = raw.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
        lines = QString::fromUtf8(raw).split(ending);
        return true;
    }
    QByteArray bytes(const QStringList& changed) const
    {
        const QByteArray out = changed.join(ending).toUtf8();
        return byteOrderMark ? QByteArray("\xEF\xBB\xBF") + out : out;
    }
};

} // namespace

void TstMainWindowVerdicts::recordedVerdicts_data()
{
    QTest::addColumn<QString>("table");
    const QString folder = QFINDTESTDATA("data/engine");
    const QStringList tables = folder.isEmpty()
                                   ? QStringList()
                                   : QDir(folder).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    if (tables.isEmpty())
        QSKIP("no verdict table in data/engine");
    for (const QString& table : tables)
        QTest::newRow(qPrintable(table)) << QDir(folder).filePath(table);
}

// Every row of a table: the change made in a copy of the sample, the copy
// opened, and the marks on the row's line against the engine's verdict. Rows
// in separate sections are opened together; when such a copy shows a mark no
// row accounts for, each of its rows is opened alone to say which one fails.
void TstMainWindowVerdicts::recordedVerdicts()
{
    if (!m_baselineRead)
        sampleHasNoError();
    QFETCH(QString, table);
    QString problem;
    const QList<verdicts::Row> rows = verdicts::readTable(table, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QHash<QString, SampleText> samples;
    QList<verdicts::Change> changes;
    changes.reserve(rows.size());
    for (const verdicts::Row& row : rows) {
        if (!samples.contains(row.file)) {
            SampleText text;
            QVERIFY2(text.read(QFileInfo(m_sample).absolutePath() + QLatin1Char('/') + row.file),
                     qPrintable(row.file));
            samples.insert(row.file, text);
        }
        verdicts::Change change;
        QVERIFY2(change.place(row, samples.value(row.file).lines, problem),
                 qPrintable(QStringLiteral("%1 %2: %3").arg(QFileInfo(table).fileName(), row.describe(), problem)));
        changes.append(change);
    }

    // Batches: a section of a file holds a few changes on lines apart, at
    // most one of them marked on its header, and a change that adds or
    // removes a header goes alone.
    QList<QList<const verdicts::Change*>> batches;
    QList<const verdicts::Change*> rest;
    for (const verdicts::Change& change : changes) {
        if (change.structural)
            batches.append({&change});
        else
            rest.append(&change);
    }
    while (!rest.isEmpty()) {
        QList<const verdicts::Change*> batch;
        QList<const verdicts::Change*> kept;
        QHash<QString, int> inSection;
        QSet<QString> headerMarked;
        for (const verdicts::Change* change : rest) {
            const QString section = change->row->file + QLatin1Char('|') + QString::number(change->header);
            const bool onHeader = !change->markInNew && change->markLine == change->header;
            bool apart = true;
            for (const verdicts::Change* other : batch)
                apart = apart && (other->row->file != change->row->file || !change->overlaps(*other));
            if (batch.size() < 80 && apart && inSection.value(section) < 6
                && !(onHeader && headerMarked.contains(section))) {
                batch.append(change);
                ++inSection[section];
                if (onHeader)
                    headerMarked.insert(section);
            } else {
                kept.append(change);
            }
        }
        batches.append(batch);
        rest = kept;
    }

    // The copy of one batch opened; the reasons its rows fail, empty when
    // every mark it shows is one its rows expect.
    auto judge = [&](const QList<const verdicts::Change*>& batch, QStringList& failures) {
        QHash<QString, QList<const verdicts::Change*>> byFile;
        for (const verdicts::Change* change : batch)
            byFile[change->row->file].append(change);
        QHash<QString, QByteArray> files;
        QHash<const verdicts::Change*, int> lineOf;
        for (auto it = byFile.begin(); it != byFile.end(); ++it) {
            QList<int> marks;
            const SampleText& sample = samples[it.key()];
            files.insert(it.key(), sample.bytes(verdicts::applied(sample.lines, it.value(), marks)));
            for (int i = 0; i < it.value().size(); ++i)
                lineOf.insert(it.value().at(i), marks.at(i) + 1);
        }
        QList<Mark> marks;
        QStringList airLines;
        if (!open(files, marks, airLines)) {
            failures.append(QStringLiteral("the copy could not be opened"));
            return;
        }
        QList<Mark> errors;
        QList<Mark> warnings;
        sortMarks(marks, errors, warnings);
        auto on = [](const QList<Mark>& list, const QString& file, int line) {
            int n = 0;
            for (const Mark& mark : list)
                n += mark.file == file.toLower() && mark.line == line;
            return n;
        };
        QSet<QString> claimedErrors;
        QSet<QString> claimedWarnings;
        for (const verdicts::Change* change : batch) {
            const verdicts::Row& row = *change->row;
            const int line = lineOf.value(change);
            const int e = on(errors, row.file, line);
            const int w = on(warnings, row.file, line);
            const QString place = row.file.toLower() + QLatin1Char('|') + QString::number(line);
            bool good = false;
            switch (row.expect) {
            case verdicts::Expect::Error:
                good = e == 1;
                claimedErrors.insert(place);
                break;
            case verdicts::Expect::Warning:
                good = e == 0 && w == 1;
                claimedWarnings.insert(place);
                break;
            case verdicts::Expect::None:
                good = e == 0 && w == 0;
                break;
            }
            if (!good) {
                QStringList seen;
                for (const Mark& mark : errors + warnings) {
                    if (mark.file == row.file.toLower() && mark.line == line)
                        seen.append(describe(mark));
                }
                failures.append(QStringLiteral("%1: expected %2 at line %3, saw [%4]")
                                    .arg(row.describe(),
                                         row.expect == verdicts::Expect::Error     ? QStringLiteral("an error")
                                         : row.expect == verdicts::Expect::Warning ? QStringLiteral("a warning")
                                                                                   : QStringLiteral("no mark"))
                                    .arg(line)
                                    .arg(seen.join(QStringLiteral("; "))));
            }
        }
        QStringList stray;
        for (const Mark& mark : errors) {
            if (!claimedErrors.contains(mark.file + QLatin1Char('|') + QString::number(mark.line)))
                stray.append(describe(mark));
        }
        for (const Mark& mark : warnings) {
            if (!claimedWarnings.contains(mark.file + QLatin1Char('|') + QString::number(mark.line)))
                stray.append(describe(mark));
        }
        if (!stray.isEmpty()) {
            QStringList names;
            for (const verdicts::Change* change : batch)
                names.append(QStringLiteral("row %1").arg(change->row->number));
            failures.append(QStringLiteral("%1: marks no row expects: %2")
                                .arg(names.join(QStringLiteral(", ")), stray.join(QStringLiteral("; "))));
        }
    };

    QStringList failures;
    for (const QList<const verdicts::Change*>& batch : batches) {
        QStringList found;
        judge(batch, found);
        if (found.isEmpty() || batch.size() == 1) {
            failures += found;
            continue;
        }
        for (const verdicts::Change* change : batch)
            judge({change}, failures);
    }
    // QtTest cuts a long failure message: each failing row is told apart.
    const int shown = 40;
    for (const QString& failure : failures.mid(0, shown))
        qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 failures in %2 rows%3")
                                                 .arg(failures.size())
                                                 .arg(rows.size())
                                                 .arg(failures.size() > shown ? QStringLiteral(", the first %1 above").arg(shown)
                                                                              : QStringLiteral(", above"))));
}

QTEST_MAIN(TstMainWindowVerdicts)
#include "tst_mainwindowverdicts.moc"
