// The controller's part in scripting: the tool scripts of the Tools menu and
// their runs, and the script editor.

#include "core/base/qprompt.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "scripting/binding/luacall.h"
#include "scripting/qscriptmanager.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <exception>

namespace {
// Options, a separator and the script editor.
const int OwnToolsEntries = 3;
}  // namespace

void QInterface::buildToolsMenu()
{
    // Tools and Help stay the last two menus; editors put theirs in front.
    const QList<QAction*> menus = m_window->menuBar()->actions();
    QMenu* tools = menus.size() >= 2 ? menus.at(menus.size() - 2)->menu() : nullptr;
    if (!tools)
        return;
    const QList<QAction*> entries = tools->actions();
    for (int i = OwnToolsEntries; i < entries.size(); ++i) {
        QAction* entry = entries.at(i);
        tools->removeAction(entry);
        // A sub-menu takes its menu action along.
        if (QMenu* sub = entry->menu(); sub && sub->parent() == tools)
            delete sub;
        else
            delete entry;
    }

    const QScriptManager* scripts = QScriptManager::instance();
    const QStringList names = scripts ? scripts->scripts(QStringLiteral("tool")) : QStringList();
    if (names.isEmpty())
        return;
    tools->addSeparator();
    // A plain script's key holds no names; a sub-folder's holds those of its scripts.
    QMap<QString, QStringList> grouped;
    for (const QString& name : names) {
        if (!name.contains(QLatin1Char('/')))
            grouped[name] = QStringList();
        else
            grouped[name.section(QLatin1Char('/'), 0, 0)].append(name.section(QLatin1Char('/'), 1, 1));
    }
    auto addScript = [this](QMenu* menu, const QString& name, const QString& script) {
        QAction* action = menu->addAction(QScriptManager::translate(name, script));
        action->setData(script);
        connect(action, &QAction::triggered, this, &QInterface::toolActivated);
    };
    for (auto it = grouped.cbegin(); it != grouped.cend(); ++it) {
        if (it.value().isEmpty()) {
            addScript(tools, it.key(), QStringLiteral("tool/") + it.key());
            continue;
        }
        QMenu* sub = tools->addMenu(QScriptManager::translate(it.key(), QStringLiteral("tool")));
        for (const QString& name : it.value())
            addScript(sub, name, QStringLiteral("tool/%1/%2").arg(it.key(), name));
    }
}

void QInterface::toolActivated()
{
    auto* action = qobject_cast<QAction*>(sender());
    QScriptManager* scripts = QScriptManager::instance();
    if (!action || !scripts)
        return;
    QString failure;
    try {
        scripts->runScript(action->data().toString());
        lua::call<void>(scripts->luaState, "main");
        // Every editor shows what the script changed.
        projectChanged();
    } catch (const std::exception& e) {
        failure = scripts->failure(e);
    }
    scripts->close();
    showToolOutput(action->text());
    if (!failure.isEmpty())
        QPrompt::critical(m_window, tr("Tool script error"), failure, QMessageBox::Ok, QMessageBox::Ok);
}

void QInterface::showToolOutput(const QString& tool)
{
    // The script editor's output pane is not open here: what the script
    // printed goes to the issue list, which opens to show it.
    const QMessages& output = QScriptManager::output;
    if (!m_project || output.rowCount() == 0)
        return;
    for (int row = 0; row < output.rowCount(); ++row)
        m_project->messages.addInfo(tr("%1: %2").arg(tool, output.data(output.index(row)).toString()));
    showIssues();
}

void QInterface::toolsScript()
{
    const Services& made = services();
    if (!made.scriptEditor)
        return;
    made.scriptEditor(m_window);
    // Scripts saved in the editor show in the menu.
    buildToolsMenu();
}
