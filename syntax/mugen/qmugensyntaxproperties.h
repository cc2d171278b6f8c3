#pragma once
// The M.U.G.E.N. vocabulary read from "syntax_mugen.xml": sections,
// controllers, parameters, triggers and constants with their value types.

#include "syntax/mugen/mugencontrollerinfo.h"
#include "syntax/mugen/mugenparaminfo.h"
#include "syntax/qsyntaxproperties.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class QDomElement;

class QMugenSyntaxProperties : public QSyntaxProperties
{
public:
    using ParamMap = QMap<QString, MugenParamInfo>;
    using ControllerList = QList<MugenControllerInfo*>;

    // How many records of each controller list the block states can tell apart.
    static const int maxStateControllers = 167;
    static const int maxBgControllers = 10;
    static const int maxBgControls = 40;

    QMugenSyntaxProperties();
    ~QMugenSyntaxProperties() override;
    QMugenSyntaxProperties(const QMugenSyntaxProperties&) = delete;
    QMugenSyntaxProperties& operator=(const QMugenSyntaxProperties&) = delete;

    bool load(const QString& path, QString* problem = nullptr) override;

    static quint32 parseVersion(const QString& text);
    static MugenParamInfo readParam(const QDomElement& element);
    static MugenParamInfo readTrigger(const QDomElement& element);

    // A trigger of the given name (a pattern for numbered ones) and record.
    void addTrigger(const QString& name, const MugenParamInfo& info);

    // The lookups take lower-cased text.
    bool findParam(const ParamMap& params, const QString& name, QString* key, MugenParamInfo* info) const;
    bool findTrigger(const QString& name, QString* key, MugenParamInfo* info) const;
    // What a redirection may take in parentheses; NoRedirection for a word
    // that is none.
    enum RedirectionArgument { NoRedirection, NoArgument, OptionalArgument, RequiredArgument };
    RedirectionArgument redirection(const QString& lower) const;
    bool isTriggerName(const QString& text) const;
    bool hasConstGroup(const QString& group) const;
    QStringList constNames(const QString& group) const;
    static int controllerIndex(const ControllerList& list, const QString& name);
    // Null for an index outside the list.
    static const MugenControllerInfo* controllerAt(const ControllerList& list, int index);

    // Whether the whole text matches the (already anchored) pattern; an
    // invalid pattern never matches. Compiled patterns are kept.
    bool matches(const QString& pattern, const QString& text) const;

    ControllerList stateControllers;
    ControllerList bgControllers;
    ControllerList bgControls;
    ControllerList fntDefs;

    ParamMap filesParams;
    ParamMap arcadeParams;
    ParamMap dataParams;
    ParamMap sizeParams;
    ParamMap velocityParams;
    ParamMap movementParams;
    ParamMap cameraParams;
    ParamMap playerInfoParams;
    ParamMap boundParams;
    ParamMap scalingParams;
    ParamMap stageInfoParams;
    ParamMap shadowParams;
    ParamMap reflectionParams;
    ParamMap musicParams;
    ParamMap bgDefParams;
    ParamMap bgControlDefParams;
    ParamMap fntParams;
    ParamMap sceneDefParams;
    ParamMap sceneParams;

    ParamMap commandParams;
    ParamMap remapParams;
    ParamMap defaultsParams;

    ParamMap triggers;
    QMap<QString, QStringList> consts;

    // The keys of a command string, diagonals first, and whether each is a
    // direction; the prefixes of a key in the only order they are taken, and
    // whether each may carry a number.
    struct CommandKey
    {
        QString name;
        bool direction = false;
    };
    QList<CommandKey> commandKeys;
    struct CommandPrefix
    {
        QChar sign;
        bool ticks = false;
    };
    QList<CommandPrefix> commandPrefixes;

private:
    void clearControllers();
    ParamMap* sectionMap(const QString& element);

    mutable QHash<QString, QRegularExpression> m_patterns;
    // The plain trigger names, lower-cased, to their keys in triggers; the
    // keys that are patterns apart.
    QHash<QString, QString> m_triggerNames;
    QStringList m_triggerPatterns;
    QHash<QString, RedirectionArgument> m_redirections;
};
