/*
 * Runs Lua scripts and pieces of Lua text for the application, each in a state of its own. Both
 * kinds of run take the same path: newState closes what was open and fills a new state under
 * protection, the loader compiles the chunk, and finishRun turns a bad status into an exception.
 * The state outlives the run, so that a caller can call into it or ask failure for the message,
 * and goes with close or the next run. The print and translate functions are plain functions
 * without a manager at hand, which is why the output list and the script name are static.
 */
#include "scripting/qscriptmanager.h"

#include "core/base/qprompt.h"
#include "scripting/binding/luaerrors.h"
#include "scripting/binding/luamodule.h"
#include "scripting/luasandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

QMessages QScriptManager::output;
QByteArray QScriptManager::scriptName;

namespace {

QScriptManager* currentManager = nullptr;

// A text argument that may also be nil (read as an empty text).
struct OptionalText
{
    QString text;
};

} // namespace

namespace lua {
template <>
struct Convert<OptionalText>
{
    // The type is compared directly, as lua_isstring would also accept numbers. An explicit nil
    // passes but an absent argument does not, because lua_isnil is false for an index above the
    // top.
    static bool check(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING || lua_isnil(L, i); }
    static OptionalText get(lua_State* L, int i) { return {lua_isnil(L, i) ? QString() : toQString(L, i)}; }
    static std::string name(lua_State*) { return "string"; }
};
} // namespace lua

namespace {

QString luaTranslate(OptionalText text)
{
    return QScriptManager::translate(text.text, QString::fromUtf8(QScriptManager::scriptName));
}

// Joins the tostring forms of the arguments with ", ", as one row of the output.
int luaPrint(lua_State* L)
{
    // The count is taken before tostring is pushed, or the function would be printed as an
    // argument. Each pass pops its result, so tostring is back on top for the next one: print(1,
    // nil, "a") gives the row "1, nil, a".
    const int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    QString row;
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            row += QLatin1String(", ");
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        const int type = lua_type(L, -1);
        // A script can replace the global tostring, so the result may be of another type; such a
        // result adds nothing to the row.
        if (type == LUA_TSTRING || type == LUA_TNUMBER)
            row += lua::toQString(L, -1);
        lua_pop(L, 1);
    }
    QScriptManager::output.addInfo(row);
    return 0;
}

} // namespace

QScriptManager::QScriptManager(QWidget* window, const QString& appFolder)
    : scriptsDir(appFolder + QLatin1String("/scripts")), m_window(window)
{
    currentManager = this;
    m_limits.setStopQuestion([this](qint64 seconds) {
        const QString text = translate(QStringLiteral("The script has been running for %1 seconds. Stop it?"),
                                       QString())
                                 .arg(seconds);
        // Only Yes counts as a wish to stop. The window is held by a QPointer, so once it is
        // destroyed the question has a null parent instead of a dangling one.
        return QPrompt::question(m_window, translate(QStringLiteral("Script running"), QString()), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    });
    scan();
}

QScriptManager::~QScriptManager()
{
    // A manager constructed later may have taken the place, and its entry must survive the end of
    // this one.
    if (currentManager == this)
        currentManager = nullptr;
}

QScriptManager* QScriptManager::instance()
{
    return currentManager;
}

// Goes two levels deep: "group/a.lua" is listed in its group as "a" and "group/sub/a.lua" as
// "sub/a", while deeper folders and files directly in the scripts folder are passed over. A folder
// without scripts gets no entry in the map.
void QScriptManager::scan()
{
    const QStringList names = QDir(scriptsDir).entryList(QDir::Dirs, QDir::Name);
    groups.clear();
    for (const QString& group : names) {
        // The listing also returns "." and "..", which would otherwise be indexed as groups.
        if (group.startsWith(QLatin1Char('.')))
            continue;
        const QDir groupDir(scriptsDir + QLatin1Char('/') + group);
        const QStringList entries =
            groupDir.entryList(QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::Readable, QDir::Name);
        for (const QString& entry : entries) {
            if (entry.startsWith(QLatin1Char('.')))
                continue;
            const QString path = groupDir.canonicalPath() + QLatin1Char('/') + entry;
            if (!QFileInfo(path).isDir()) {
                // completeBaseName cuts only the last extension, so "a.b.lua" is listed as "a.b"
                // and scriptPath gets back to the file by appending ".lua".
                if (entry.endsWith(QLatin1String(".lua"), Qt::CaseInsensitive))
                    groups[group].append(QFileInfo(entry).completeBaseName());
                continue;
            }
            const QStringList files = QDir(path).entryList(QDir::Files | QDir::NoSymLinks | QDir::Readable, QDir::Name);
            for (const QString& file : files)
                if (file.endsWith(QLatin1String(".lua"), Qt::CaseInsensitive))
                    groups[group].append(entry + QLatin1Char('/') + QFileInfo(file).completeBaseName());
        }
    }
}

QStringList QScriptManager::scripts(const QString& group) const
{
    return groups.value(group);
}

void QScriptManager::newState()
{
    // The callers close after every run; one left open is closed here, not leaked.
    close();
    // The member is set before the protected call because registerApi and errorString work on
    // luaState, not on a parameter.
    luaState = m_limits.newState();
    if (!luaState)
        throw std::runtime_error("not enough memory for a Lua state");
    // Protected, so that a failure while setting up ends the run instead of the program.
    if (lua_cpcall(luaState, &QScriptManager::setUpState, this) != 0)
        throw std::runtime_error(errorString().toStdString());
}

int QScriptManager::setUpState(lua_State* L)
{
    auto* manager = static_cast<QScriptManager*>(lua_touserdata(L, 1));
    // Removes the manager pointer that lua_cpcall passed as the only argument, so the set-up
    // starts with an empty stack.
    lua_settop(L, 0);
    luasandbox::openLibraries(L);
    lua::Registry::open(L)->setObjectLimit(manager->m_limits.objectLimit());
    // Has to follow openLibraries, since the base library brings a print of its own that would
    // replace the one registered here.
    manager->registerApi();
    return 0;
}

void QScriptManager::registerApi()
{
    lua::Module(luaState).def("translate", &luaTranslate).defRaw("print", &luaPrint);
    registerWidgetBindings();
    registerProjectBindings();
    // Sent for every new state, because whatever was registered in the previous one vanished with
    // it.
    emit registerBinding();
}

void QScriptManager::runScript(const QString& name)
{
    newState();
    // Set before the chunk runs, as translate calls made by the script read it as their
    // disambiguation.
    scriptName = name.toUtf8();
    output.clear();
    const QByteArray path = QFile::encodeName(scriptPath(name));
    int status = luasandbox::loadFile(luaState, path.constData());
    if (status == 0)
        status = lua_pcall(luaState, 0, LUA_MULTRET, 0);
    finishRun(status);
}

QString QScriptManager::scriptPath(const QString& name) const
{
    const QString path = scriptsDir + QLatin1Char('/') + name + QLatin1String(".lua");
    if (QFileInfo::exists(path))
        return path;
    // The scan lists a script whatever the case of its extension, so a run finds it too.
    const QFileInfo wanted(path);
    const QStringList files = wanted.dir().entryList(QDir::Files);
    // The stem must match exactly and only the four characters of the extension may differ in
    // case: for "Foo", the file "Foo.LUA" is taken and "foo.lua" is not.
    for (const QString& file : files)
        if (file.compare(wanted.fileName(), Qt::CaseInsensitive) == 0
            && file.left(file.size() - 4) == wanted.fileName().left(wanted.fileName().size() - 4))
            return wanted.dir().filePath(file);
    // Nothing matched, so the plain path goes to the loader, whose failure then reports it.
    return path;
}

void QScriptManager::runString(const QString& text)
{
    newState();
    output.clear();
    const QByteArray source = text.toUtf8();
    // The text doubles as the chunk name, which is what puts the [string "..."] prefix on messages
    // for inTextLine to find.
    int status = luasandbox::loadBuffer(luaState, source.constData(), size_t(source.size()), source.constData());
    if (status == 0)
        status = lua_pcall(luaState, 0, LUA_MULTRET, 0);
    finishRun(status);
}

void QScriptManager::finishRun(int status)
{
    if (status == 0)
        return;
    // The message is copied into the exception and also left on the stack, where failure looks for
    // it.
    throw std::runtime_error(errorString().toStdString());
}

QString QScriptManager::failure(const std::exception& error) const
{
    const QString lua = errorString();
    // After a wrong result the top of the state is that result, named after the failure.
    if (dynamic_cast<const lua::CastError*>(&error))
        return lua.isEmpty() ? QString::fromUtf8(error.what()) : QString::fromUtf8(error.what()) + QLatin1Char(' ') + lua;
    // After a failed run the exception and the stack hold the same message, so only one is
    // returned. Without a state, as when none could be made, the exception's text is all there is.
    return lua.isEmpty() ? QString::fromUtf8(error.what()) : lua;
}

QString QScriptManager::inTextLine(const QString& message, int* line)
{
    // Lua names a text chunk [string "its first line..."]; the name stops at the first '"]:'.
    static const QRegularExpression located(QStringLiteral("^\\[string \".*?\"\\]:(\\d+): "),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = located.match(message);
    const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (line)
        *line = number;
    if (number <= 0)
        return message;
    return tr("line %1: %2").arg(QString::number(number), message.mid(match.capturedEnd()));
}

QString QScriptManager::errorString() const
{
    if (!luaState || lua_gettop(luaState) == 0)
        return QString();
    const int type = lua_type(luaState, -1);
    // A script can raise any value, a table for example, and only strings and numbers have a text
    // to show.
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return QString();
    return lua::toQString(luaState, -1);
}

void QScriptManager::close()
{
    if (!luaState)
        return;
    m_limits.closeState();
    // Cleared so that a second close does nothing and errorString does not read a closed state.
    luaState = nullptr;
}

QString QScriptManager::translate(const QString& text, const QString& disambiguation)
{
    const QByteArray source = text.toUtf8();
    const QByteArray comment = disambiguation.toUtf8();
    // A script's name as disambiguation lets two scripts translate the same word differently; the
    // manager's own texts pass none.
    return QCoreApplication::translate("QScriptManager", source.constData(),
                                       comment.isEmpty() ? nullptr : comment.constData());
}
