/*
 * Reads the XML syntax description into tables of parameters, triggers, controllers, redirections
 * and command keys, and answers the syntax check's lookups on them. load goes through the root's
 * children once, turns type names into codes and hands each entry to its table; the finders then
 * compare names with what was stored. A table key can be a plain name or a regular expression, and
 * compiled expressions are shared through m_patterns. The controller lists own their records, so a
 * pointer from controllerAt lasts only until the next load or the end of the object.
 */
#include "syntax/mugen/qmugensyntaxproperties.h"

#include "core/base/helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>

namespace {

// The position of a name is its type code, so the order has to agree with the enumeration: "int"
// must be 0, "exp" 10 and "value" 23. Inserting a name in the middle shifts every code behind it.
const char* const parameterTypeNames[] = {
    "int", "int2", "int3", "intn", "intfloat3", "intfloat3opt", "float", "float2", "float2opt", "float3",
    "exp", "exp2", "exp2value", "exp3", "exp4", "expn", "exp2opt", "exp3nil", "string", "strexp",
    "strexp2", "expstr", "expstrexp2", "value",
};

// Carries the code beside the name, so unlike parameterTypeNames these tables may be in any order.
struct TypeName
{
    const char* name;
    int code;
};

// Separate from the parameter names: "nilexp" is known only for triggers and "exp3nil" only for
// parameters. The comparison is case-sensitive, so "opStr" must be written exactly so in the file.
const TypeName triggerTypeNames[] = {
    {"exp", MugenExp},         {"exp2", MugenExp2},       {"exp3", MugenExp3},     {"value", MugenValue},
    {"nilexp", MugenNilExp},   {"expopt", MugenExpOpt},   {"opint", MugenOpInt},   {"opint2", MugenOpInt2},
    {"op2int2", MugenOp2Int2}, {"opStr", MugenOpStr},     {"valueeq", MugenValueEq}, {"const", MugenConst},
};

// The command file's value types, after the others.
const TypeName commandTypeNames[] = {
    {"quoted", MugenQuoted}, {"keys", MugenCommandKeys}, {"time", MugenTime}, {"button", MugenButton},
};

// Tries the positional names first, then the command file's. An unmatched name gives
// MugenUnknownType, whose value checkParameterValue skips without an error.
int parameterTypeCode(const QString& name)
{
    for (int i = 0; i < int(sizeof(parameterTypeNames) / sizeof(parameterTypeNames[0])); ++i) {
        if (name == QLatin1String(parameterTypeNames[i]))
            return i;
    }
    for (const TypeName& entry : commandTypeNames) {
        if (name == QLatin1String(entry.name))
            return entry.code;
    }
    return MugenUnknownType;
}

int triggerTypeCode(const QString& name)
{
    for (const TypeName& entry : triggerTypeNames) {
        if (name == QLatin1String(entry.name))
            return entry.code;
    }
    return MugenUnknownType;
}

// Lists the parameter types whose reg_exp readParam stores. A new type that matches its value
// against record.extra must be added here, or its pattern never gets there.
bool hasAnchoredPattern(int type)
{
    switch (type) {
    case MugenExp2Value:
    case MugenStrExp:
    case MugenStrExp2:
    case MugenExpStr:
    case MugenExpStrExp2:
    case MugenValue:
        return true;
    default:
        return false;
    }
}

// The group keeps both anchors around all alternatives: a|s becomes ^(?:a|s)$. Without it, ^a|s$
// would also accept "ab" and "xs".
QString anchored(const QString& pattern)
{
    return QStringLiteral("^(?:") + pattern + QStringLiteral(")$");
}

// The letters, digits and underscores every text the pattern matches in
// whole must begin with (a quantified last one left out); empty when an
// alternative could begin otherwise.
QStringView literalPrefix(const QString& pattern)
{
    // An alternative may start differently, so no prefix is promised. The empty result only costs
    // speed, as every name starts with it and the full match decides.
    if (pattern.contains(QLatin1Char('|')))
        return {};
    qsizetype n = 0;
    while (n < pattern.size() && (pattern.at(n).isLetterOrNumber() || pattern.at(n) == QLatin1Char('_')))
        ++n;
    // The last character may be absent when ?, * or { follows it: for helpers?\( the prefix is
    // helper. A plus still demands one occurrence, so it is not in the set.
    if (n < pattern.size() && n > 0 && QStringView(u"?*{").contains(pattern.at(n)))
        --n;
    return QStringView(pattern).left(n);
}

// The records past the list's range would share block states with the next
// range, so they are dropped; the name of the list is noted for one warning.
void appendCapped(QMugenSyntaxProperties::ControllerList& list, MugenControllerInfo* info, int cap,
                  const QString& element, QStringList& capped)
{
    // Takes over the record in either case: it is stored or deleted here, and the caller must not
    // touch it afterwards. With a cap of 3 the fourth record is dropped; a negative cap means no
    // limit.
    if (cap >= 0 && list.size() >= cap) {
        delete info;
        if (!capped.contains(element))
            capped.append(element);
        return;
    }
    list.append(info);
}

} // namespace

QMugenSyntaxProperties::QMugenSyntaxProperties() = default;

QMugenSyntaxProperties::~QMugenSyntaxProperties()
{
    clearControllers();
}

// The lists hold owning pointers, so the records have to be deleted before the lists are emptied.
// Used by both the destructor and load.
void QMugenSyntaxProperties::clearControllers()
{
    for (ControllerList* list : {&stateControllers, &bgControllers, &bgControls, &fntDefs}) {
        qDeleteAll(*list);
        list->clear();
    }
}

// Pointers to members let one static table serve every object. An unlisted element gives null and
// load then ignores it, so a new section needs a row here besides its map.
QMugenSyntaxProperties::ParamMap* QMugenSyntaxProperties::sectionMap(const QString& element)
{
    struct Section
    {
        const char* element;
        ParamMap QMugenSyntaxProperties::*map;
    };
    static const Section sections[] = {
        {"files", &QMugenSyntaxProperties::filesParams},
        {"arcade", &QMugenSyntaxProperties::arcadeParams},
        {"data", &QMugenSyntaxProperties::dataParams},
        {"size", &QMugenSyntaxProperties::sizeParams},
        {"velocity", &QMugenSyntaxProperties::velocityParams},
        {"movement", &QMugenSyntaxProperties::movementParams},
        {"camera", &QMugenSyntaxProperties::cameraParams},
        {"playerinfo", &QMugenSyntaxProperties::playerInfoParams},
        {"bound", &QMugenSyntaxProperties::boundParams},
        {"scaling", &QMugenSyntaxProperties::scalingParams},
        {"stageinfo", &QMugenSyntaxProperties::stageInfoParams},
        {"shadow", &QMugenSyntaxProperties::shadowParams},
        {"reflection", &QMugenSyntaxProperties::reflectionParams},
        {"music", &QMugenSyntaxProperties::musicParams},
        {"bgdef", &QMugenSyntaxProperties::bgDefParams},
        {"bg_control_def", &QMugenSyntaxProperties::bgControlDefParams},
        {"fnt", &QMugenSyntaxProperties::fntParams},
        {"scene_def", &QMugenSyntaxProperties::sceneDefParams},
        {"scene", &QMugenSyntaxProperties::sceneParams},
        {"command", &QMugenSyntaxProperties::commandParams},
        {"remap", &QMugenSyntaxProperties::remapParams},
        {"defaults", &QMugenSyntaxProperties::defaultsParams},
    };
    for (const Section& section : sections) {
        if (element == QLatin1String(section.element))
            return &(this->*section.map);
    }
    return nullptr;
}

// If the file cannot be opened or parsed, the tables loaded before stay as they were. A true
// result can still come with text in problem, which is then a warning about dropped entries.
bool QMugenSyntaxProperties::load(const QString& path, QString* problem)
{
    QDomDocument document(QStringLiteral("OBRSyntaxML"));
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    if (!setXmlContent(document, &file, problem))
        return false;
    file.close();

    clearControllers();
    // Compiled expressions are kept by their pattern text; emptying the store drops those that
    // belong only to the previous file.
    m_patterns.clear();

    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("syntax"))
        return false;
    m_redirections.clear();
    commandKeys.clear();
    commandPrefixes.clear();

    QStringList capped;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        const QString tag = element.tagName();
        if (tag == QLatin1String("consts")) {
            // The subscript creates the group even when it has no const children, so hasConstGroup
            // still finds it.
            QStringList& group = consts[element.attribute(QStringLiteral("name"))];
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (child.isElement() && child.toElement().tagName() == QLatin1String("const"))
                    group.append(child.toElement().attribute(QStringLiteral("name")));
            }
        } else if (tag == QLatin1String("state_controller") || tag == QLatin1String("bg_controller")
                   || tag == QLatin1String("bg_control") || tag == QLatin1String("fnt_def")) {
            // Owned by this branch until appendCapped takes it over below; a return added in
            // between would leak it.
            auto* info = new MugenControllerInfo;
            info->minVersion = parseVersion(element.attribute(QStringLiteral("minver")));
            info->name = element.attribute(QStringLiteral("name"));
            info->deprecated = element.attribute(QStringLiteral("deprecated"));
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (child.isElement() && child.toElement().tagName() == QLatin1String("param")) {
                    const QDomElement param = child.toElement();
                    info->params.insert(param.attribute(QStringLiteral("name")), readParam(param));
                }
            }
            // The three capped kinds are told apart by their index within a fixed range, hence the
            // limits. Font definitions pass -1 and are not limited.
            if (tag == QLatin1String("state_controller"))
                appendCapped(stateControllers, info, maxStateControllers, tag, capped);
            else if (tag == QLatin1String("bg_controller"))
                appendCapped(bgControllers, info, maxBgControllers, tag, capped);
            else if (tag == QLatin1String("bg_control"))
                appendCapped(bgControls, info, maxBgControls, tag, capped);
            else
                appendCapped(fntDefs, info, -1, tag, capped);
        } else if (tag == QLatin1String("trigger")) {
            addTrigger(element.attribute(QStringLiteral("name")), readTrigger(element));
        } else if (tag == QLatin1String("redirection")) {
            const QString argument = element.attribute(QStringLiteral("argument"));
            // Keys are stored in lower case because redirection looks them up that way. Any
            // argument text other than the two named ones means NoArgument, which is still a known
            // redirection, unlike NoRedirection.
            m_redirections.insert(element.attribute(QStringLiteral("name")).toLower(),
                                  argument == QLatin1String("required")   ? RequiredArgument
                                  : argument == QLatin1String("optional") ? OptionalArgument
                                                                          : NoArgument);
        } else if (tag == QLatin1String("command_key")) {
            commandKeys.append({element.attribute(QStringLiteral("name")),
                                element.attribute(QStringLiteral("kind")) == QLatin1String("direction")});
        } else if (tag == QLatin1String("command_prefix")) {
            const QString sign = element.attribute(QStringLiteral("name"));
            // A prefix is kept as a single character, so an entry with an empty or longer name is
            // ignored.
            if (sign.size() == 1)
                commandPrefixes.append({sign.at(0), element.attribute(QStringLiteral("ticks")) == QLatin1String("1")});
        } else if (ParamMap* map = sectionMap(tag)) {
            map->insert(element.attribute(QStringLiteral("name")), readParam(element));
        }
    }

    // Reported once after the whole file is read, naming each affected list a single time. The
    // load still counts as successful.
    if (!capped.isEmpty() && problem)
        *problem = QCoreApplication::translate("QMugenSyntaxProperties",
                                               "The file '%1' holds more entries than can be told apart "
                                               "of: %2. The entries past the limit are ignored.")
                       .arg(QDir::toNativeSeparators(path), capped.join(QStringLiteral(", ")));
    return true;
}

// Packs up to four parts into one number, so versions compare with a plain greater-than: "1.0"
// gives 0x01000000 and "1.1" gives 0x01010000. Missing parts count as 0.
quint32 QMugenSyntaxProperties::parseVersion(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("(\\d{1,3})\\.(\\d{1,3})\\.?(\\d{1,3})?\\.?(\\d{1,3})?"));
    const QRegularExpressionMatch match = pattern.match(text);
    // The expression may match further in, so the start is checked separately. In "2002.4.14" it
    // matches only from the second digit, and the result is 0, the same as for an empty text.
    if (!match.hasMatch() || match.capturedStart(0) != 0)
        return 0;
    quint32 parts[4];
    for (int i = 0; i < 4; ++i)
        parts[i] = match.captured(i + 1).toUInt();
    // Combined without masking: a part above 255 spills into the next byte.
    return parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
}

// The meaning of extra depends on the type: the largest count for MugenIntN, an anchored pattern
// for the types in hasAnchoredPattern, and nothing for the others.
MugenParamInfo QMugenSyntaxProperties::readParam(const QDomElement& element)
{
    MugenParamInfo info;
    info.type = parameterTypeCode(element.attribute(QStringLiteral("type")));
    if (info.type == MugenIntN)
        info.extra = element.attribute(QStringLiteral("max"), QStringLiteral("1"));
    else if (hasAnchoredPattern(info.type))
        info.extra = anchored(element.attribute(QStringLiteral("reg_exp")));
    info.minVersion = parseVersion(element.attribute(QStringLiteral("minver")));
    info.deprecated = element.attribute(QStringLiteral("deprecated"));
    info.required = element.attribute(QStringLiteral("required")) == QLatin1String("1");
    return info;
}

// Uses the trigger type names, and keeps reg_exp as written, without the anchors readParam adds.
// Flags count as set only for the exact texts compared here.
MugenParamInfo QMugenSyntaxProperties::readTrigger(const QDomElement& element)
{
    MugenParamInfo info;
    info.type = triggerTypeCode(element.attribute(QStringLiteral("type")));
    if (info.type == MugenValue || info.type == MugenValueEq)
        info.extra = element.attribute(QStringLiteral("reg_exp"));
    info.assignable = element.attribute(QStringLiteral("assign")) == QLatin1String("1");
    info.text = element.attribute(QStringLiteral("text")) == QLatin1String("1");
    info.commandName = element.attribute(QStringLiteral("names")) == QLatin1String("command");
    info.minVersion = parseVersion(element.attribute(QStringLiteral("minver")));
    info.deprecated = element.attribute(QStringLiteral("deprecated"));
    return info;
}

// Compiles each pattern once and keeps it. The text may match anywhere within the pattern's reach,
// so callers wanting a whole match pass the pattern through anchored. The store is written from a
// const method, so calls must not run on several threads at once.
bool QMugenSyntaxProperties::matches(const QString& pattern, const QString& text) const
{
    auto it = m_patterns.find(pattern);
    if (it == m_patterns.end())
        it = m_patterns.insert(pattern, QRegularExpression(pattern));
    // An invalid pattern gives no match, so nothing is accepted by it.
    return it->isValid() && it->match(text).hasMatch();
}

// Returns the first hit in the order of the map. The comparison is case-sensitive and
// checkParameter passes a lower-case name, so the keys in the file have to be lower case too.
bool QMugenSyntaxProperties::findParam(const ParamMap& params, const QString& name, QString* key,
                                       MugenParamInfo* info) const
{
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        // A backslash marks the key as an expression: var\(\d+\) accepts var(5). A key without one
        // is compared literally, whatever other special characters it holds.
        const bool hit = it.key().contains(QLatin1Char('\\')) ? matches(anchored(it.key()), name)
                                                              : it.key() == name;
        if (hit) {
            if (key)
                *key = it.key();
            if (info)
                *info = it.value();
            return true;
        }
    }
    return false;
}

// An opening parenthesis marks a trigger name as a pattern, a different sign from the backslash in
// findParam. Plain names are indexed by lower case but lead back to the spelling used as key in
// triggers.
void QMugenSyntaxProperties::addTrigger(const QString& name, const MugenParamInfo& info)
{
    triggers.insert(name, info);
    if (name.contains(QLatin1Char('(')))
        m_triggerPatterns.append(name);
    else
        m_triggerNames.insert(name.toLower(), name);
}

bool QMugenSyntaxProperties::findTrigger(const QString& name, QString* key, MugenParamInfo* info) const
{
    // Plain names by their lower case; the patterns (numbered triggers) run
    // only on a name that can match them.
    QString found = m_triggerNames.value(name.toLower());
    // Runs only while no name is found, so a plain name wins over a pattern, and among patterns
    // the one added first wins.
    for (qsizetype i = 0; found.isEmpty() && i < m_triggerPatterns.size(); ++i) {
        const QString& pattern = m_triggerPatterns.at(i);
        // The cheap prefix test comes first to spare most expressions: with the pattern
        // projhit(\d+), time fails at once and projhit12 goes on to the full match. Patterns are
        // case-sensitive, unlike plain names.
        if (name.startsWith(literalPrefix(pattern)) && matches(anchored(pattern), name))
            found = pattern;
    }
    if (found.isEmpty())
        return false;
    if (key)
        *key = found;
    // found holds the key as stored, not the name asked for, so the record is there for plain
    // names and patterns alike.
    if (info)
        *info = triggers.value(found);
    return true;
}

// The caller must pass lower case; nothing is converted here, and an unknown name gives
// NoRedirection.
QMugenSyntaxProperties::RedirectionArgument QMugenSyntaxProperties::redirection(const QString& lower) const
{
    return m_redirections.value(lower, NoRedirection);
}

// Asks for the exact key, case included, so a numbered name that only matches a pattern is not
// found. findTrigger is the lenient lookup.
bool QMugenSyntaxProperties::isTriggerName(const QString& text) const
{
    return triggers.contains(text);
}

bool QMugenSyntaxProperties::hasConstGroup(const QString& group) const
{
    return consts.contains(group);
}

// An unknown group gives an empty list, just like a group without names; hasConstGroup tells the
// two apart.
QStringList QMugenSyntaxProperties::constNames(const QString& group) const
{
    return consts.value(group);
}

// Ignores case and returns the first of several equal names. The index is the record's place in
// load order, and -1 stands for an unknown name.
int QMugenSyntaxProperties::controllerIndex(const ControllerList& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const MugenControllerInfo* QMugenSyntaxProperties::controllerAt(const ControllerList& list, int index)
{
    // Accepts the -1 of controllerIndex as it comes, as well as an index left over from a longer
    // list; both give null, which the caller has to test for.
    if (index < 0 || index >= list.size())
        return nullptr;
    return list.at(index);
}
