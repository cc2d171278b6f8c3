// The shipped vocabulary against the engine's own documentation: every
// documented state controller takes every parameter its page names, and
// every documented trigger exists with the arguments and constants its page
// gives. The pages are read here on their own, not through the generator of
// the vocabulary, so a form the generator overlooks shows up as a failure.

#include "syntax/mugen/qmugensyntaxproperties.h"
#include "syntax/mugen/mugenvaluetype.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

QString docsFolder()
{
    return QStringLiteral(PARVANE_ENGINE_DOCS_DIR);
}

// A page that cannot be opened gives an empty text, which initTestCase takes as a sign that the
// documentation is absent.
QString readPage(const QString& name)
{
    QFile file(docsFolder() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The page's text without tags and entities, blanks folded.
QString plain(const QString& fragment)
{
    QString text = fragment;
    // Tags go before the entities are decoded, so that a decoded "&lt;" is not taken for the start
    // of a tag. The blank put in their place keeps neighbours apart: "<dt>a</dt><dd>b</dd>"
    // becomes "a b", not "ab".
    text.replace(QRegularExpression(QStringLiteral("<[^>]+>")), QStringLiteral(" "));
    text = QTextDocumentFragment::fromHtml(text).toPlainText();
    return text.simplified();
}

// The heading is plain text, but the body is still HTML, because later patterns look for tags such
// as dt, dd and li in it.
struct Section
{
    QString heading;
    QString body;
};

// One section per second-level heading, as the engine's pages are laid out.
QList<Section> sectionsOf(const QString& page)
{
    // A heading that does not have exactly this form starts no section, and its text falls into
    // the body of the section before it.
    static const QRegularExpression heading(QStringLiteral("<h2><a class=\"toc-backref\" href=\"#id\\d+\">([^<]+)</a></h2>"));
    QList<Section> result;
    QRegularExpressionMatchIterator it = heading.globalMatch(page);
    QRegularExpressionMatch previous;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // A body is known only when the next heading turns up, so each round fills in the section
        // added in the round before. Text ahead of the first heading belongs to no section.
        if (previous.hasMatch())
            result.last().body = page.mid(previous.capturedEnd(), match.capturedStart() - previous.capturedEnd());
        result.append({plain(match.captured(1)), QString()});
        previous = match;
    }
    // The last section has no heading after it and runs to the end of the page. Without any
    // heading the list stays empty.
    if (previous.hasMatch())
        result.last().body = page.mid(previous.capturedEnd());
    return result;
}

// The pattern must contain the group asked for. The results come in the order of the text, repeats
// included.
QStringList capturedAll(const QRegularExpression& pattern, const QString& text, int group = 1)
{
    QStringList result;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext())
        result.append(it.next().captured(group));
    return result;
}

// The parameter names a controller's section documents: "name = value",
// "name (type)" and "name(index) = value" entries, alternate spellings, and
// the parameters of a controller it says it takes all of.
QStringList documentedParameters(const Section& section)
{
    // The shortest match ends an entry at its own closing tag, and the dot also matches line
    // breaks because an entry may span lines.
    static const QRegularExpression entry(QStringLiteral("<dt>(.*?)</dt>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression alternate(QStringLiteral("<dt>Alternate syntax:</dt>\\s*<dd>(.*?)</dd>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    // Something other than a blank must follow the equals sign. The typed form below must end with
    // its bracket, which may hold just lower-case letters, commas and blanks, so most prose is not
    // taken for a parameter.
    static const QRegularExpression assignment(QStringLiteral("^([A-Za-z][A-Za-z0-9_.]*)\\s*=\\s*\\S"));
    static const QRegularExpression typed(QStringLiteral("^([A-Za-z][A-Za-z0-9_.]*)\\s+\\([a-z, ]+\\)$"));
    static const QRegularExpression indexed(QStringLiteral("^([A-Za-z][A-Za-z0-9_.]*)\\(\\s*[A-Za-z_]+\\s*\\)\\s*="));
    QStringList names;
    auto add = [&](const QString& text) {
        // The split is on the capitalised word, so an "or" inside a description does not break an
        // entry. "value = x OR var(n) = y" yields "value" and "var(0)".
        for (const QString& part : text.split(QStringLiteral(" OR "))) {
            const QString form = part.trimmed();
            QRegularExpressionMatch m = indexed.match(form);
            if (m.hasMatch()) {
                // The index is replaced by a real number, because the vocabulary describes such
                // parameters by patterns that want digits: "var(n) = y" is looked up as "var(0)".
                names.append(m.captured(1).toLower() + QStringLiteral("(0)"));
                continue;
            }
            m = assignment.match(form);
            if (!m.hasMatch())
                m = typed.match(form);
            if (m.hasMatch() && !names.contains(m.captured(1).toLower()))
                names.append(m.captured(1).toLower());
        }
    };
    // An entry in none of the three forms, such as "Alternate syntax:" itself, adds no name.
    for (const QString& dt : capturedAll(entry, section.body))
        add(plain(dt));
    for (const QString& dd : capturedAll(alternate, section.body)) {
        const QString text = plain(dd);
        // plain() has folded the paragraphs into one line, so this remark is what still separates
        // them. "a = x (int version) b = y" falls into "a = x" and "b = y".
        for (const QString& paragraph : text.split(QStringLiteral(" (int version)")))
            add(paragraph.trimmed());
    }
    return names;
}

// Gives null for an unknown name: controllerIndex then returns -1, which controllerAt accepts and
// answers with null.
const MugenControllerInfo* controllerNamed(const QMugenSyntaxProperties& properties, const QString& name)
{
    return QMugenSyntaxProperties::controllerAt(properties.stateControllers,
                                                QMugenSyntaxProperties::controllerIndex(properties.stateControllers,
                                                                                        name));
}

} // namespace

// The vocabulary and both pages are read once in initTestCase, which Qt Test runs before the other
// slots, and the tests only read them. If it fails or skips, none of the tests run.
class TestMugenVocabularyDocs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controllersTakeTheirParameters();
    void triggersTakeTheirArguments();
    void triggersKnowTheirConstants();

private:
    QString argumentFault(const QString& name, const QString& usage, const MugenParamInfo& record) const;

    QMugenSyntaxProperties m_properties;
    QString m_controllers;
    QString m_triggers;
};

void TestMugenVocabularyDocs::initTestCase()
{
    // The vocabulary is loaded before the pages are looked for, so a vocabulary that does not load
    // fails the test even where the documentation is not installed.
    QVERIFY(m_properties.load(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_mugen.xml")));
    m_controllers = readPage(QStringLiteral("sctrls.html"));
    m_triggers = readPage(QStringLiteral("trigger.html"));
    if (m_controllers.isEmpty() || m_triggers.isEmpty())
        QSKIP(qPrintable(QStringLiteral("engine documentation absent: %1 (set PARVANE_ENGINE_DOCS_DIR)")
                             .arg(docsFolder())));
}

void TestMugenVocabularyDocs::controllersTakeTheirParameters()
{
    static const QRegularExpression takesAll(
        QStringLiteral("accepts all optional parameters that the (\\w+) controller does"));
    const QList<Section> sections = sectionsOf(m_controllers);
    // Guards against an empty success: if the layout of the page changed and the headings were no
    // longer found, the loops below would have nothing to check and would pass. The count of
    // checked names further down does the same for the entry patterns.
    QVERIFY(sections.size() > 80);
    // All sections are read before any is checked, because a section may refer to a controller
    // described further down the page.
    QMap<QString, QStringList> documented;
    for (const Section& section : sections)
        documented.insert(section.heading, documentedParameters(section));

    QStringList missing;
    int checked = 0;
    for (const Section& section : sections) {
        const MugenControllerInfo* info = controllerNamed(m_properties, section.heading);
        if (!info) {
            missing.append(section.heading + QStringLiteral(": no such controller"));
            continue;
        }
        QStringList names = documented.value(section.heading);
        // The sentence is searched in the plain text, since markup around the controller's name
        // would break it up.
        const QRegularExpressionMatch all = takesAll.match(plain(section.body));
        // Adds the names the other section lists itself. An unknown controller name gives an empty
        // list and so adds nothing.
        if (all.hasMatch())
            names += documented.value(all.captured(1));
        for (const QString& name : names) {
            QString key;
            MugenParamInfo record;
            ++checked;
            // "type" is documented with the controllers but is not looked up among their
            // parameters. It still counts as checked.
            if (name != QLatin1String("type") && !m_properties.findParam(info->params, name, &key, &record))
                missing.append(section.heading + QStringLiteral(": ") + name);
        }
    }
    QVERIFY(checked > 300);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
}

// What a trigger's documented format asks of its record, or an empty text.
QString TestMugenVocabularyDocs::argumentFault(const QString& name, const QString& usage,
                                               const MugenParamInfo& record) const
{
    static const QRegularExpression call(QStringLiteral("^(\\w+)\\(([^)]*)\\)"));
    // The record of a trigger holds its pattern bare, so the anchors and the group are added here.
    // Without the group, "x|y" would be anchored at one end of each half only.
    auto acceptsWord = [&](const char* word) {
        return m_properties.matches(QStringLiteral("^(?:") + record.extra + QStringLiteral(")$"), QLatin1String(word));
    };
    const QRegularExpressionMatch m = call.match(usage);
    if (m.hasMatch() && m.captured(1).compare(name, Qt::CaseInsensitive) == 0) {
        const QString arguments = m.captured(2).trimmed();
        // Splitting on commas gives at least one part, so an empty pair of brackets also counts as
        // one argument.
        const int count = arguments.split(QLatin1Char(',')).size();
        // "Name(a, b)" has two parts and asks for MugenExp2; three or more ask for MugenExp3. The
        // single word param_name is tested first, because it would otherwise count as one ordinary
        // argument.
        const int expected = arguments == QLatin1String("param_name") ? MugenConst
                             : count == 1                            ? MugenExp
                             : count == 2                            ? MugenExp2
                                                                     : MugenExp3;
        return record.type == expected ? QString() : QStringLiteral("takes %1 argument(s)").arg(count);
    }
    // The usage shows the name bare and then with brackets, as in "Name Name(". The blank after
    // the first word keeps it from matching the call form above.
    if (usage.startsWith(name + QLatin1Char(' ') + name + QLatin1Char('(')))
        return record.type == MugenExpOpt || record.type == MugenNilExp ? QString()
                                                                        : QStringLiteral("its argument is optional");
    if (usage.contains(QLatin1String("[component]")))
        return record.type == MugenValue && acceptsWord("x") && acceptsWord("y") ? QString()
                                                                                 : QStringLiteral("takes x or y");
    if (usage.contains(QLatin1String("[oper] \"")))
        return record.type == MugenOpStr ? QString() : QStringLiteral("compares with a string");
    // A usage in none of these forms, or an empty one, asks nothing of the record, so just the
    // trigger's existence is checked.
    return QString();
}

void TestMugenVocabularyDocs::triggersTakeTheirArguments()
{
    // The format stands either in a definition list or in a paragraph of its own. Where neither is
    // found, the usage is empty.
    static const QRegularExpression format(QStringLiteral("(?:<dt>Format:</dt>\\s*<dd>|<p>Format:)(.*?)</(?:dd|p)>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression numbered(QStringLiteral("^(\\w+)\\[ID\\]"));
    static const QRegularExpression notLetters(QStringLiteral("[^A-Za-z]+"));
    const QList<Section> sections = sectionsOf(m_triggers);
    QVERIFY(sections.size() > 100);

    QStringList wrong;
    for (const Section& section : sections) {
        const QString name = section.heading.section(QLatin1Char('('), 0, 0).trimmed();
        const QString usage = plain(format.match(section.body).captured(1));
        // A heading may stand for a family: "Lose LoseKO LoseTime".
        QStringList names{name};
        for (const QString& word : usage.split(notLetters, Qt::SkipEmptyParts))
            if (word.startsWith(name) && !names.contains(word))
                names.append(word);
        // ProjHit[ID] is written with the projectile's ID glued to the name.
        const bool withId = numbered.match(usage).hasMatch();
        // Names are looked up in lower case because trigger patterns are case-sensitive.
        for (const QString& each : names) {
            QString key;
            MugenParamInfo record;
            // A trigger with an ID must be found both bare and with a number glued on, for example
            // "projhit" and "projhit25". The second lookup then overwrites key and record, so the
            // format is checked against the entry that takes the ID.
            if (!m_properties.findTrigger(each.toLower(), &key, &record)
                || (withId && !m_properties.findTrigger(each.toLower() + QStringLiteral("25"), &key, &record))) {
                wrong.append(each + QStringLiteral(": no such trigger"));
                continue;
            }
            const QString fault = argumentFault(each, usage, record);
            if (!fault.isEmpty())
                wrong.append(each + QStringLiteral(": ") + fault);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String(", "))));
}

void TestMugenVocabularyDocs::triggersKnowTheirConstants()
{
    static const QRegularExpression item(QStringLiteral("<li>(.*?)</li>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression valid(QStringLiteral("Valid values are:</dt>\\s*<dd>(.*?)</dd>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList missing;
    int groups = 0;
    for (const Section& section : sectionsOf(m_triggers)) {
        const QString name = section.heading.section(QLatin1Char('('), 0, 0).trimmed();
        // Only sections whose text shows a param_name argument list constants, so the other
        // triggers are passed over.
        if (!section.body.contains(QStringLiteral("(param_name)")))
            continue;
        ++groups;
        QString key;
        MugenParamInfo record;
        // An unknown trigger ends the test at once, since without its key there is no group to
        // compare with.
        QVERIFY2(m_properties.findTrigger(name.toLower(), &key, &record), qPrintable(name));
        QStringList names;
        // A list item reads "name: description". The part before the colon is kept in lower case,
        // the spelling that the vocabulary's constants have to use.
        for (const QString& li : capturedAll(item, section.body))
            names.append(plain(li).section(QLatin1Char(':'), 0, 0).trimmed().toLower());
        // The second layout is one sentence: "a, b, c." loses its final full stop and is then
        // split at the commas into three names.
        for (const QString& list : capturedAll(valid, section.body))
            for (const QString& each : plain(list).remove(QRegularExpression(QStringLiteral("\\.$"))).split(QLatin1Char(',')))
                names.append(each.trimmed().toLower());
        // The key found above is used and not the heading, because group names are case-sensitive
        // and the key has the vocabulary's own spelling.
        const QStringList known = m_properties.constNames(key);
        for (const QString& each : names)
            if (!each.isEmpty() && !known.contains(each))
                missing.append(name + QStringLiteral(": ") + each);
    }
    // The exact count fails when a page section is overlooked and also when a new one appears, so
    // it has to be changed along with the documentation.
    QCOMPARE(groups, 3);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
}

QTEST_MAIN(TestMugenVocabularyDocs)
#include "tst_mugenvocabularydocs.moc"
