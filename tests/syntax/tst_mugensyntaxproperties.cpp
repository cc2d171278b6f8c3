/*
 * Small XML snippets are written to a temporary folder, loaded as a vocabulary, and the resulting
 * lists and maps are compared with literal values. The static readers for versions, parameters and
 * triggers are tried directly on single values, and the name lookups run on tables filled by hand.
 * The closing test loads the vocabulary from the source tree and walks the same XML a second time,
 * to find entries that would load but could not be looked up or checked later. Every test builds
 * its own properties object, so the tests share no state and their order does not matter.
 */
#include "syntax/mugen/qmugensyntaxproperties.h"

#include "tests/support/scriptedprompt.h"

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the path of the written file, or an empty text if it cannot be opened. A second call
// with the same name in the same folder replaces the content.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The data reaches the disk when the local QFile is destroyed at the return, so the caller can
    // load the path at once.
    file.write(content);
    return path;
}

// The snippet must be well formed, since a parse failure is not reported here.
QDomElement element(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document.documentElement();
}

// Adds up the entries of the lists and maps, so that loadResults can show that an empty root
// leaves nothing behind. A container added to the vocabulary has to be added here too, or its
// entries go uncounted. For the constants this counts groups, not the names inside them.
int totalEntries(const QMugenSyntaxProperties& p)
{
    int count = p.stateControllers.size() + p.bgControllers.size() + p.bgControls.size() + p.fntDefs.size()
                + p.triggers.size() + p.consts.size();
    // The loop goes over addresses, which avoids copying the maps and requires them all to have
    // the same type.
    for (const auto* map : {&p.filesParams, &p.arcadeParams, &p.dataParams, &p.sizeParams, &p.velocityParams,
                            &p.movementParams, &p.cameraParams, &p.playerInfoParams, &p.boundParams,
                            &p.scalingParams, &p.stageInfoParams, &p.shadowParams, &p.reflectionParams,
                            &p.musicParams, &p.bgDefParams, &p.bgControlDefParams, &p.fntParams,
                            &p.sceneDefParams, &p.sceneParams})
        count += map->size();
    return count;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table for the slot
// named without that ending, which then runs once per row.
class TestMugenSyntaxProperties : public QObject
{
    Q_OBJECT

private slots:
    void parseVersion_data();
    void parseVersion();
    void readParam_data();
    void readParam();
    void readTrigger();
    void loadResults();
    void loadContent();
    void reloadKeepsMapsOnWrongRoot();
    void badXmlLeavesVocabulary();
    void findParam_data();
    void findParam();
    void findTrigger_data();
    void findTrigger();
    void controllerLookupIsBounded();
    void listsAreCappedWithOneWarning();
    void shippedVocabulary();
};

void TestMugenSyntaxProperties::parseVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("version");
    QTest::newRow("1.1") << "1.1" << quint32(0x01010000);
    QTest::newRow("1.0.1") << "1.0.1" << quint32(0x01000100);
    QTest::newRow("four parts") << "1.0.1.2" << quint32(0x01000102);
    QTest::newRow("trailing letters") << "1.1b" << quint32(0x01010000);
    // Parts are not limited to a byte. 256 << 16 is 0x01000000, so "0.256" compares equal to
    // "1.0".
    QTest::newRow("spills into the next byte") << "0.256" << quint32(0x01000000);
    // This row and the next three hold texts that do not begin with two numbers joined by a dot.
    // They give 0, the same value readParam reports when an element has no minver.
    QTest::newRow("single number") << "1" << quint32(0);
    QTest::newRow("prefix") << "ver1.1" << quint32(0);
    QTest::newRow("leading blank") << " 1.1" << quint32(0);
    QTest::newRow("empty") << "" << quint32(0);
}

void TestMugenSyntaxProperties::parseVersion()
{
    QFETCH(QString, text);
    QFETCH(quint32, version);
    QCOMPARE(QMugenSyntaxProperties::parseVersion(text), version);
}

// The type column holds plain numbers instead of enumerator names, so renumbering the enumeration
// makes rows fail. 32 is the answer for a missing or unknown type name, and type names are matched
// with their exact case.
void TestMugenSyntaxProperties::readParam_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<quint32>("minVersion");
    QTest::addColumn<QString>("deprecated");
    QTest::addColumn<bool>("required");
    // For intn the extra text carries the maximum, and it is "1" when the element gives none.
    QTest::newRow("intn default max") << "<param type='intn'/>" << 3 << "1" << quint32(0) << "" << false;
    QTest::newRow("intn max") << "<param type='intn' max='3'/>" << 3 << "3" << quint32(0) << "" << false;
    // The pattern is stored ready for use, anchored at both ends. The group matters for
    // alternatives: "^a|b$" would accept "ax", while "^(?:a|b)$" accepts just "a" or "b". The
    // element here is a size, so the tag name plays no part in the reading.
    QTest::newRow("value pattern") << "<size type='value' reg_exp='a|b'/>" << 23 << "^(?:a|b)$" << quint32(0) << "" << false;
    QTest::newRow("exp2value pattern") << "<param type='exp2value' reg_exp='x'/>" << 12 << "^(?:x)$" << quint32(0) << "" << false;
    // A missing reg_exp still gets the anchors, which leaves a pattern that matches nothing but an
    // empty text.
    QTest::newRow("pattern type without reg_exp") << "<param type='strexp'/>" << 19 << "^(?:)$" << quint32(0) << "" << false;
    QTest::newRow("capitals are unknown") << "<param type='Int'/>" << 32 << "" << quint32(0) << "" << false;
    // The two versions are kept in different forms: minver is packed into a number, deprecated
    // stays the text of the attribute.
    QTest::newRow("string") << "<param type='string' minver='1.0' deprecated='1.1'/>" << 18 << "" << quint32(0x01000000)
                            << "1.1" << false;
    QTest::newRow("exp3nil") << "<param type='exp3nil'/>" << 17 << "" << quint32(0) << "" << false;
    QTest::newRow("trigger type is no parameter type") << "<param type='valueeq'/>" << 32 << "" << quint32(0) << "" << false;
    QTest::newRow("no type") << "<param/>" << 32 << "" << quint32(0) << "" << false;
    QTest::newRow("required") << "<param type='exp' required='1'/>" << 10 << "" << quint32(0) << "" << true;
    // The text "1" sets the flag; another value such as "yes" leaves it off.
    QTest::newRow("required other than 1") << "<param type='exp' required='yes'/>" << 10 << "" << quint32(0) << ""
                                           << false;
}

void TestMugenSyntaxProperties::readParam()
{
    QFETCH(QString, xml);
    QFETCH(int, type);
    QFETCH(QString, extra);
    QFETCH(quint32, minVersion);
    QFETCH(QString, deprecated);
    QFETCH(bool, required);
    const MugenParamInfo info = QMugenSyntaxProperties::readParam(element(xml));
    QCOMPARE(info.type, type);
    QCOMPARE(info.extra, extra);
    QCOMPARE(info.minVersion, minVersion);
    QCOMPARE(info.deprecated, deprecated);
    QCOMPARE(info.required, required);
}

// Triggers have their own set of type names, so a name known to readParam, such as intn, can be
// unknown here.
void TestMugenSyntaxProperties::readTrigger()
{
    const MugenParamInfo value = QMugenSyntaxProperties::readTrigger(element("<trigger type='value' reg_exp='a|b'/>"));
    QCOMPARE(value.type, 23);
    // Unlike readParam, readTrigger hands the pattern on bare. Whoever matches against it has to
    // add the anchors and the group first, as argumentFault does in tst_mugenvocabularydocs.cpp.
    QCOMPARE(value.extra, QStringLiteral("a|b"));
    QCOMPARE(QMugenSyntaxProperties::readTrigger(element("<trigger type='opStr'/>")).type, 29);
    QCOMPARE(QMugenSyntaxProperties::readTrigger(element("<trigger type='const'/>")).type, 31);
    // "max" and the parameter-only names mean nothing to a trigger.
    QCOMPARE(QMugenSyntaxProperties::readTrigger(element("<trigger type='intn' max='3'/>")).type, 32);
    QCOMPARE(QMugenSyntaxProperties::readTrigger(element("<trigger type='intn' max='3'/>")).extra, QString());
}

// A missing file and a wrong root element make load return false, while a right root without
// children is a success with no entries. Whichever way load ends, prompt.calls must stay empty.
void TestMugenSyntaxProperties::loadResults()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    QMugenSyntaxProperties properties;
    QVERIFY(!properties.load(dir.filePath(QStringLiteral("absent.xml"))));
    QVERIFY(!properties.load(writeFile(dir, "other.xml", "<other/>")));
    QVERIFY(properties.load(writeFile(dir, "empty.xml", "<syntax/>")));
    QCOMPARE(totalEntries(properties), 0);
    QVERIFY(prompt.calls.isEmpty());

    // A file that does not parse is handed on for the window's "XML" box.
    QString problem;
    QVERIFY(!properties.load(writeFile(dir, "broken.xml", "<syntax>"), &problem));
    QVERIFY(prompt.calls.isEmpty());
    // The message gives the path with the platform's separators, while QTemporaryDir answers with
    // forward slashes, so the expected start is converted before the comparison.
    QVERIFY2(problem.startsWith(QDir::toNativeSeparators(dir.filePath("broken.xml")) + ", line "),
             qPrintable(problem));
}

// Each group of elements in the snippet stands for one rule of loading: repeated names, names
// differing in case, foreign children and tags with a capital.
void TestMugenSyntaxProperties::loadContent()
{
    QTemporaryDir dir;
    QMugenSyntaxProperties p;
    QVERIFY(p.load(writeFile(dir, "v.xml", R"(<syntax>
        <!-- comment -->
        <trigger name="AnimTime"><param name="ignored"/></trigger>
        <trigger name="AnimTime" type="exp"/>
        <state_controller name="A" minver="1.0"><param name="x" type="int"/><other name="y"/></state_controller>
        <state_controller name="a" deprecated="1.0"/>
        <consts name="g"><const name="one"/></consts>
        <consts name="g"><const name="two"/><other name="three"/></consts>
        <param name="loose"/>
        <Files name="capital"/>
        <files name="cmd"/>
        <bg_control_def name="looptime" type="int"/>
    </syntax>)")));
    // The name AnimTime occurs twice, but the triggers are a map, so one entry is left. Its type
    // 10 (exp) comes from the second element, which means the later one wins.
    QCOMPARE(p.triggers.size(), 1);
    QCOMPARE(p.triggers.value(QStringLiteral("AnimTime")).type, 10);
    // Controllers are a list, so "A" and "a" both stay, in file order. The lookup ignores case and
    // stops at the first hit, which is why asking for "a" gives 0 and not 1.
    QCOMPARE(p.stateControllers.size(), 2);
    QCOMPARE(p.stateControllers.at(0)->minVersion, quint32(0x01000000));
    // Children other than param are passed over, so "y" does not become a parameter.
    QCOMPARE(p.stateControllers.at(0)->params.keys(), QStringList{QStringLiteral("x")});
    QCOMPARE(p.stateControllers.at(1)->deprecated, QStringLiteral("1.0"));
    QCOMPARE(QMugenSyntaxProperties::controllerIndex(p.stateControllers, QStringLiteral("a")), 0);
    // Groups of the same name are joined in file order, and "three" is left out because its
    // element is not a const.
    QCOMPARE(p.constNames(QStringLiteral("g")), (QStringList{"one", "two"}));
    QVERIFY(p.hasConstGroup(QStringLiteral("g")));
    QVERIFY(!p.hasConstGroup(QStringLiteral("G")));
    // Tag names are case-sensitive: the entry under Files is not taken, the one under files is.
    QCOMPARE(p.filesParams.keys(), QStringList{QStringLiteral("cmd")});
    QCOMPARE(p.bgControlDefParams.value(QStringLiteral("looptime")).type, 0);
    QVERIFY(p.isTriggerName(QStringLiteral("AnimTime")));
    // isTriggerName wants the exact spelling, whereas findTrigger finds a literal name in any
    // case. The two cannot stand in for each other.
    QVERIFY(!p.isTriggerName(QStringLiteral("animtime")));
}

// A wrong root makes load return false after the lists have been emptied but before the maps
// change. A caller must not take a failed load to mean that the vocabulary is as it was, nor that
// it is empty.
void TestMugenSyntaxProperties::reloadKeepsMapsOnWrongRoot()
{
    QTemporaryDir dir;
    QMugenSyntaxProperties p;
    QVERIFY(p.load(writeFile(dir, "a.xml", "<syntax><trigger name='Time'/><bg_control name='x'/></syntax>")));
    QVERIFY(!p.load(writeFile(dir, "b.xml", "<other/>")));
    QVERIFY(p.bgControls.isEmpty());
    QVERIFY(p.triggers.contains(QStringLiteral("Time")));
}

// A file that does not parse is different from one with a wrong root: the error has to be found
// before the lists are emptied, so the controller from the first load is still there.
void TestMugenSyntaxProperties::badXmlLeavesVocabulary()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    QMugenSyntaxProperties p;
    QVERIFY(p.load(writeFile(dir, "a.xml", "<syntax><state_controller name='x'/></syntax>")));
    QVERIFY(!p.load(writeFile(dir, "b.xml", "<syntax><state_controller")));
    QCOMPARE(p.stateControllers.size(), 1);
}

// The keys of each row go into a ParamMap, and "found" names the key that has to answer for the
// given name.
void TestMugenSyntaxProperties::findParam_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");  // null when nothing matches
    QTest::newRow("literal") << QStringList{"pos"} << "pos" << "pos";
    // The key is compared as it is spelt, without folding its case. This is why shippedVocabulary
    // counts a parameter name with capitals as a fault.
    QTest::newRow("literal with capital is never found") << QStringList{"Pos"} << "pos" << QString();
    QTest::newRow("pattern covers the whole name") << QStringList{"var\\(\\d+\\)"} << "var(12)" << "var\\(\\d+\\)";
    QTest::newRow("pattern must match all of it") << QStringList{"var\\(\\d+\\)"} << "var(12)x" << QString();
    // A backslash is what makes a parameter key a pattern. Read as a pattern, "a(b)" would match
    // "ab"; without a backslash it stands for itself.
    QTest::newRow("parenthesis alone is literal") << QStringList{"a(b)"} << "ab" << QString();
    // The order is that of the sorted map, not of insertion. '1' sorts before '\', so the literal
    // "p1" is reached before "p\d" although it was inserted second.
    QTest::newRow("first key in order decides") << QStringList{"p\\d", "p1"} << "p1" << "p1";
    // Here '\' sorts before 'b', so the pattern "a\w" is reached first and hides the literal "ab".
    QTest::newRow("pattern before literal") << QStringList{"a\\w", "ab"} << "ab" << "a\\w";
    // The backslash marks this key as a pattern, but its group is never closed. The lookup has to
    // treat it as no match.
    QTest::newRow("invalid pattern never matches") << QStringList{"(\\d"} << "(1" << QString();
}

void TestMugenSyntaxProperties::findParam()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, name);
    QFETCH(QString, found);
    QMugenSyntaxProperties p;
    QMugenSyntaxProperties::ParamMap map;
    for (const QString& key : keys)
        map.insert(key, MugenParamInfo());
    QString key;
    // The record pointer may be null when the caller wants just the key. On a miss the key text
    // must stay empty.
    QCOMPARE(p.findParam(map, name, &key, nullptr), !found.isNull());
    QCOMPARE(key, found.isNull() ? QString() : found);
}

// For triggers an opening parenthesis makes a key a pattern, not a backslash as for parameters.
void TestMugenSyntaxProperties::findTrigger_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("literal ignores case") << QStringList{"AnimTime"} << "animtime" << "AnimTime";
    QTest::newRow("parenthesis makes a pattern") << QStringList{"projhit([0-9]*)"} << "projhit12" << "projhit([0-9]*)";
    // Only literal names are compared without regard to case. The name arrives in lower case here,
    // so a pattern has to be written in lower case to match it.
    QTest::newRow("pattern is case-sensitive") << QStringList{"ProjHit([0-9]*)"} << "projhit12" << QString();
    QTest::newRow("backslash alone is literal") << QStringList{"a\\d"} << "a1" << QString();
    // A name passed over before the pattern runs must be one it cannot match.
    QTest::newRow("other start passed over") << QStringList{"projhit([0-9]*)"} << "hitprojhit1" << QString();
    // The question mark makes the x optional, so the start a name must share with this key ends at
    // "proj". Demanding "projx" would wrongly pass over "projhit3".
    QTest::newRow("optional last letter") << QStringList{"projx?hit([0-9]*)"} << "projhit3" << "projx?hit([0-9]*)";
    // With alternatives at the top level the first one's start cannot be demanded of a name:
    // "proj3" does not begin with x, yet it matches the second half.
    QTest::newRow("alternative start") << QStringList{"x([0-9])|proj([0-9]*)"} << "proj3" << "x([0-9])|proj([0-9]*)";
    QTest::newRow("pattern from its first letter") << QStringList{"(p|q)roj([0-9]*)"} << "qroj3" << "(p|q)roj([0-9]*)";
}

void TestMugenSyntaxProperties::findTrigger()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, name);
    QFETCH(QString, found);
    QMugenSyntaxProperties p;
    // findTrigger searches the object's own triggers and takes no map, so the keys are entered
    // through addTrigger first.
    for (const QString& key : keys)
        p.addTrigger(key, MugenParamInfo());
    QString key;
    QCOMPARE(p.findTrigger(name, &key, nullptr), !found.isNull());
    QCOMPARE(key, found.isNull() ? QString() : found);
}

// controllerAt answers null for an index past the end and for -1, the value controllerIndex gives
// for an unknown name. The two calls can therefore be nested without a check in between.
void TestMugenSyntaxProperties::controllerLookupIsBounded()
{
    QMugenSyntaxProperties::ControllerList list;
    MugenControllerInfo info;
    info.name = QStringLiteral("X");
    list.append(&info);
    QCOMPARE(QMugenSyntaxProperties::controllerAt(list, 0), &info);
    QCOMPARE(QMugenSyntaxProperties::controllerAt(list, 1), nullptr);
    QCOMPARE(QMugenSyntaxProperties::controllerAt(list, -1), nullptr);
    QCOMPARE(QMugenSyntaxProperties::controllerIndex(list, QStringLiteral("y")), -1);
}

void TestMugenSyntaxProperties::listsAreCappedWithOneWarning()
{
    // More kinds than the block states can tell apart would share states
    // with the next range.
    QByteArray xml = "<syntax>";
    // Each loop has to run past its maximum. Raising a maximum beyond the count here means raising
    // the count as well, or nothing is left out any more.
    for (int i = 0; i < 170; ++i)
        xml += "<state_controller name='s" + QByteArray::number(i) + "'/>";
    for (int i = 0; i < 12; ++i)
        xml += "<bg_controller name='b" + QByteArray::number(i) + "'/>";
    for (int i = 0; i < 41; ++i)
        xml += "<bg_control name='c" + QByteArray::number(i) + "'/>";
    xml += "</syntax>";
    QTemporaryDir dir;
    // The vocabulary opens no box: the warning is handed to the window.
    ScriptedPrompt prompt;
    QMugenSyntaxProperties p;
    QString leftOut;
    // Load still succeeds when entries are left out. The second argument then carries the warning,
    // so a caller has to look at the text and not just at the result.
    QVERIFY(p.load(writeFile(dir, "big.xml", xml), &leftOut));
    QCOMPARE(p.stateControllers.size(), QMugenSyntaxProperties::maxStateControllers);
    QCOMPARE(p.bgControllers.size(), QMugenSyntaxProperties::maxBgControllers);
    QCOMPARE(p.bgControls.size(), QMugenSyntaxProperties::maxBgControls);
    // The surplus is cut from the end: s0 to s166 are kept, which is 167 controllers, and s167 to
    // s169 are dropped.
    QCOMPARE(p.stateControllers.last()->name, QStringLiteral("s166"));
    QVERIFY(prompt.calls.isEmpty());
    QVERIFY2(leftOut.contains(QLatin1String("state_controller")) && leftOut.contains(QLatin1String("bg_control")),
             qPrintable(leftOut));
}

// The file is loaded the normal way and then read again as plain XML, because the loaded form no
// longer shows an unknown type name as such. Faults are collected and reported together, so one
// run lists them all.
void TestMugenSyntaxProperties::shippedVocabulary()
{
    const QString path = QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_mugen.xml");
    QMugenSyntaxProperties p;
    QString leftOut;
    QVERIFY(p.load(path, &leftOut));
    QVERIFY2(leftOut.isEmpty(), "the shipped vocabulary fits every range");
    QVERIFY(!p.stateControllers.isEmpty() && !p.triggers.isEmpty());

    // Every type name is one the checker reads, every pattern compiles.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    // These names are repeated by hand and compared with exact case. A type name newly used in the
    // vocabulary has to be added here as well.
    static const QStringList parameterTypes{
        "int", "int2", "int3", "intn", "intfloat3", "intfloat3opt", "float", "float2", "float2opt", "float3",
        "exp", "exp2", "exp2value", "exp3", "exp4", "expn", "exp2opt", "exp3nil", "string", "strexp",
        "strexp2", "expstr", "value", "quoted", "keys", "time", "button"};
    static const QStringList triggerTypes{"exp", "exp2", "exp3", "value", "nilexp", "expopt", "opint", "opint2",
                                          "op2int2", "opStr", "valueeq", "const"};
    QStringList faults;
    // Wraps the text in the same anchors and group as readParam and then just compiles it. Nothing
    // is matched against it.
    auto checkPattern = [&](const QString& what, const QString& pattern) {
        const QRegularExpression re(QStringLiteral("^(?:") + pattern + QStringLiteral(")$"));
        if (!re.isValid())
            faults.append(what + QStringLiteral(": ") + re.errorString());
    };
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.attribute(QStringLiteral("name"));
        if (e.tagName() == QLatin1String("trigger")) {
            if (e.hasAttribute(QStringLiteral("type")) && !triggerTypes.contains(e.attribute(QStringLiteral("type"))))
                faults.append(QStringLiteral("trigger type of ") + name);
            // The same sign that findTrigger goes by: a name with a parenthesis is a pattern and
            // has to compile.
            if (name.contains(QLatin1Char('(')))
                checkPattern(name, name);
            if (e.hasAttribute(QStringLiteral("reg_exp")))
                checkPattern(name, e.attribute(QStringLiteral("reg_exp")));
            // A const trigger draws its names from the group spelt exactly like the trigger, so
            // that group must exist.
            if (e.attribute(QStringLiteral("type")) == QLatin1String("const") && !p.hasConstGroup(name))
                faults.append(QStringLiteral("no constants for ") + name);
            // Triggers skip the parameter checks below, which would reject capitals such as those
            // in "AnimTime".
            continue;
        }
        QList<QDomElement> params;
        // The ending covers state_controller and bg_controller. These elements hold their
        // parameters as children, while bg_control_def does not end this way and is itself one
        // parameter.
        if (e.tagName().endsWith(QLatin1String("controller")) || e.tagName() == QLatin1String("bg_control")
            || e.tagName() == QLatin1String("fnt_def")) {
            for (QDomElement c = e.firstChildElement(QStringLiteral("param")); !c.isNull();
                 c = c.nextSiblingElement(QStringLiteral("param")))
                params.append(c);
        } else if (e.tagName() == QLatin1String("redirection")) {
            if (name != name.toLower())
                faults.append(QStringLiteral("redirection not in lower case: ") + name);
        } else if (e.tagName() != QLatin1String("consts") && e.tagName() != QLatin1String("command_key")
                   && e.tagName() != QLatin1String("command_prefix")) {
            // Any tag not named above counts as a parameter itself. A new kind of top-level
            // element that is not a parameter needs its own exception here.
            params.append(e);
        }
        for (const QDomElement& param : params) {
            const QString key = param.attribute(QStringLiteral("name"));
            if (key != key.toLower())
                faults.append(QStringLiteral("parameter name not in lower case: ") + key);
            if (param.hasAttribute(QStringLiteral("type"))
                && !parameterTypes.contains(param.attribute(QStringLiteral("type"))))
                faults.append(QStringLiteral("parameter type of ") + name + QLatin1Char('.') + key);
            if (key.contains(QLatin1Char('\\')))
                checkPattern(key, key);
            if (param.hasAttribute(QStringLiteral("reg_exp")))
                checkPattern(key, param.attribute(QStringLiteral("reg_exp")));
        }
    }
    // The constants are taken from the loaded object, where groups of the same name are already
    // joined.
    for (auto it = p.consts.constBegin(); it != p.consts.constEnd(); ++it) {
        for (const QString& c : it.value()) {
            if (c != c.toLower())
                faults.append(QStringLiteral("constant not in lower case: ") + c);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The controller whose lines go unchecked is spelt as the checker looks for it.
    QVERIFY(QMugenSyntaxProperties::controllerIndex(p.stateControllers, QStringLiteral("null")) >= 0);
    QCOMPARE(p.stateControllers.at(QMugenSyntaxProperties::controllerIndex(p.stateControllers, QStringLiteral("null")))->name,
             QStringLiteral("null"));
}

// The test class is declared in this source file, so the output of moc has to be included at the
// end for the class to link.
QTEST_MAIN(TestMugenSyntaxProperties)
#include "tst_mugensyntaxproperties.moc"
