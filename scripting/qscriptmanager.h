#pragma once
// The one Lua script host: indexes the scripts folder into groups, runs a
// script or a piece of Lua text in a fresh state holding the script API, and
// leaves that state open so that the caller can call one function the script
// defined, until the caller closes it. Every state is held to the script
// limits: a script that runs too long is offered to be stopped, one that asks
// for too much memory gets Lua's memory error.

#include "core/base/qmessages.h"
#include "scripting/scriptlimits.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>

struct lua_State;
class QScriptProjects;
class QWidget;

class QScriptManager : public QObject
{
    Q_OBJECT
public:
    // The window parents the question whether to stop a long run; it is not the manager's parent.
    QScriptManager(QWidget* window, const QString& appFolder);
    ~QScriptManager() override;

    // The application's script manager: the last one constructed and not yet destroyed.
    static QScriptManager* instance();

    // The open projects the Lua globals project and projectCount reach (not owned).
    void setProjects(QScriptProjects* projects) { m_projects = projects; }
    QScriptProjects* projects() const { return m_projects; }

    void scan();
    QStringList scripts(const QString& group) const;

    // Both throw std::runtime_error with the Lua message; the state stays
    // open either way, with the message on top after a failure.
    void runScript(const QString& name);
    void runString(const QString& text);
    // The value on top of the state's stack as text; empty when there is no
    // state, the stack is empty or the value is neither a string nor a number.
    QString errorString() const;
    // What a failed run or call reports, once: Lua's own message where it
    // left one, else the failure's description.
    QString failure(const std::exception& error) const;
    // A message about the text given to runString names that text by its
    // first line; the author reads it better as "line 2: ...". Sets line to
    // that line (from 1), or to 0 for a message about no line of the text.
    static QString inTextLine(const QString& message, int* line);
    // Closes the state of the last run; nothing when none is open.
    void close();

    static QString translate(const QString& text, const QString& disambiguation);

    // The time and memory bounds of the states the manager makes.
    ScriptLimits& limits() { return m_limits; }

    lua_State* luaState = nullptr;
    // The script output list: emptied by every run, one row per print.
    static QMessages output;
    // The name given to the last runScript, the disambiguation of the Lua translate.
    static QByteArray scriptName;

signals:
    void registerBinding();

private:
    void newState();
    static int setUpState(lua_State* L);
    void registerApi();
    // The widget, layout, dialog and wizard classes.
    void registerWidgetBindings();
    // The classes TextDocument, Sprites and Project, and the globals that reach projects.
    void registerProjectBindings();
    void finishRun(int status);
    // The file of a script name: name + ".lua", or the file whose extension differs only in case.
    QString scriptPath(const QString& name) const;

    QString scriptsDir;
    QMap<QString, QStringList> groups;
    QScriptProjects* m_projects = nullptr;
    QPointer<QWidget> m_window;
    // Owns the allocator of luaState, so it outlives the state.
    ScriptLimits m_limits;
};
