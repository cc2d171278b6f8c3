// The editor's own files read at start-up (configuration, recent projects,
// completion words, the two syntax descriptions): a FIFO in a file's place is
// never opened, so start-up cannot block in open(); a nesting no such file
// needs, or a file larger than any text, is refused before the DOM parses it
// (minutes for a deep one); every "XML" box names the file and the line.
#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "services/qhistorymanager.h"
#include "syntax/lua/qluasyntaxproperties.h"
#include "syntax/mugen/qmugensyntaxproperties.h"
#include "tests/support/fifoprobe.h"
#include "tests/support/scriptedprompt.h"
#include "texteditor/editor/qtexteditor.h"

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Loader = std::function<bool(const QString&)>;

// The settings and the vocabularies hand their problem on: their loader tells
// it in the box, as the window does.
template <class Model>
bool toldAsTheWindowTells(const QString& path)
{
    QString problem;
    const bool loaded = Model().load(path, &problem);
    if (!problem.isEmpty())
        QPrompt::xmlProblem(problem);
    return loaded;
}

Loader loader(const QString& name)
{
    if (name == "config.xml")
        return toldAsTheWindowTells<QMugenModel>;
    if (name == "history.xml")
        return [](const QString& path) {
            QMenu menu;
            return QHistoryManager(&menu, path, 8).load();
        };
    if (name == "completer.xml")
        return [](const QString& path) { return QTextEditor().loadCompletion(path); };
    if (name == "syntax_mugen.xml")
        return toldAsTheWindowTells<QMugenSyntaxProperties>;
    return toldAsTheWindowTells<QLuaSyntaxProperties>;
}

// The root each file has, around an element nested depth levels deep.
QByteArray nested(const QString& name, int depth)
{
    static const QHash<QString, QByteArray> roots{{"config.xml", "configuration"}, {"history.xml", "history"},
                                                  {"completer.xml", "completion"}, {"syntax_mugen.xml", "syntax"},
                                                  {"syntax_lua.xml", "syntax"}};
    const QByteArray root = roots.value(name);
    return "<?xml version=\"1.0\"?>\n<" + root + ">\n" + QByteArray("<a>").repeated(depth - 1)
           + QByteArray("</a>").repeated(depth - 1) + "\n</" + root + ">\n";
}

// The root each file has, holding elements - 1 empty elements, one a line.
QByteArray flat(const QString& name, int elements)
{
    const QByteArray document = nested(name, 1);
    const qsizetype inside = document.indexOf('\n', document.indexOf('>', document.indexOf('\n') + 1)) + 1;
    return document.left(inside) + QByteArray("<a/>\n").repeated(elements - 1) + document.mid(inside);
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void addFiles()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"config.xml", "history.xml", "completer.xml", "syntax_mugen.xml", "syntax_lua.xml"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

} // namespace

class TestStartupFiles : public QObject
{
    Q_OBJECT
private slots:
    void fifoIsNeverOpened_data() { addFiles(); }
    void fifoIsNeverOpened();
    void deepNestingIsRefusedAtOnce_data() { addFiles(); }
    void deepNestingIsRefusedAtOnce();
    void nestingTheFormatNeedsIsRead();
    void floodOfElementsIsRefused_data() { addFiles(); }
    void floodOfElementsIsRefused();
    void elementsWithinTheLimitAreRead();
    void damagedFileIsNamedWithItsLine();
    void oversizedFileIsRefusedUnread();
};

void TestStartupFiles::fifoIsNeverOpened()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!fifoprobe::make(path))
        QSKIP("no FIFOs here");
    ScriptedPrompt prompt;
    bool loaded = true;
    QVERIFY(!fifoprobe::opensFifo(path, [&] { loaded = loader(name)(path); }));
    QVERIFY(!loaded);
    QCOMPARE(prompt.kinds(), QStringList());
}

void TestStartupFiles::deepNestingIsRefusedAtOnce()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(write(path, nested(name, 200000)));
    ScriptedPrompt prompt;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!loader(name)(path));
    // The DOM alone takes minutes over this; the refusal comes before it.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(prompt.kinds(), QStringList{"critical"});
    QCOMPARE(prompt.calls.first().title, QStringLiteral("XML"));
    // The 65th element sits on line 3.
    QCOMPARE(prompt.calls.first().text, QStringLiteral("%1, line 3: elements nested deeper than 64 levels")
                                            .arg(QDir::toNativeSeparators(path)));
}

void TestStartupFiles::nestingTheFormatNeedsIsRead()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    QDomDocument document;
    for (int depth : {xmlDepthLimit, xmlDepthLimit + 1}) {
        const QString path = dir.filePath(QStringLiteral("depth%1.xml").arg(depth));
        QVERIFY(write(path, nested("config.xml", depth)));
        QString problem;
        QCOMPARE(readXmlFile(path, "configuration", document, &problem).isNull(), depth > xmlDepthLimit);
        QCOMPARE(problem.isEmpty(), depth <= xmlDepthLimit);
    }
    QCOMPARE(prompt.kinds(), QStringList());
}

// A flat file of millions of small elements passes the size ceiling and the
// depth bound, and the DOM then takes gigabytes: the walk counts elements too.
void TestStartupFiles::floodOfElementsIsRefused()
{
    QFETCH(QString, name);
    QCOMPARE(xmlElementLimit(), 1000000);
    const int previous = setXmlElementLimit(50);
    const auto restore = qScopeGuard([previous] { setXmlElementLimit(previous); });
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(write(path, flat(name, 51)));
    ScriptedPrompt prompt;
    QVERIFY(!loader(name)(path));
    QCOMPARE(prompt.kinds(), QStringList{"critical"});
    QCOMPARE(prompt.calls.first().title, QStringLiteral("XML"));
    // The root on line 2, the 51st element on line 52.
    QCOMPARE(prompt.calls.first().text,
             QStringLiteral("%1, line 52: more than 50 elements").arg(QDir::toNativeSeparators(path)));
}

void TestStartupFiles::elementsWithinTheLimitAreRead()
{
    const int previous = setXmlElementLimit(50);
    const auto restore = qScopeGuard([previous] { setXmlElementLimit(previous); });
    QTemporaryDir dir;
    const QString path = dir.filePath("config.xml");
    QVERIFY(write(path, flat("config.xml", 50)));
    ScriptedPrompt prompt;
    QDomDocument document;
    QString problem;
    QVERIFY(!readXmlFile(path, "configuration", document, &problem).isNull());
    QCOMPARE(document.documentElement().childNodes().count(), 49);
    QVERIFY(problem.isEmpty());
    QCOMPARE(prompt.kinds(), QStringList());
}

void TestStartupFiles::damagedFileIsNamedWithItsLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.xml");
    QVERIFY(write(path, "<?xml version=\"1.0\"?>\n<configuration>\n<config name=\"a\">\xff\xfe\x01</config>\n"));
    // The settings open no box: they hand the problem to the window.
    ScriptedPrompt prompt;
    QMugenModel config;
    QString text;
    QVERIFY(!config.load(path, &text));
    QCOMPARE(prompt.kinds(), QStringList());
    const QString start = QDir::toNativeSeparators(path) + ", line 3: ";
    QVERIFY2(text.startsWith(start) && text.size() > start.size(), qPrintable(text));
}

void TestStartupFiles::oversizedFileIsRefusedUnread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.xml");
    QVERIFY(write(path, "<?xml version=\"1.0\"?>\n<configuration>" + QByteArray(300, ' ') + "</configuration>\n"));
    const qint64 ceiling = setFileCeiling(FileKind::Text, 256);
    const auto restore = qScopeGuard([ceiling] { setFileCeiling(FileKind::Text, ceiling); });
    // Handed on as the start-up files' other problems are, for the window's "XML" box.
    ScriptedPrompt prompt;
    QString text;
    QVERIFY(!QMugenModel().load(path, &text));
    QCOMPARE(prompt.kinds(), QStringList());
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)) && text.contains("354 bytes"), qPrintable(text));
}

QTEST_MAIN(TestStartupFiles)
#include "tst_startupfiles.moc"
