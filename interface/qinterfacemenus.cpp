// The controller's own commands: the five menus of the main window, the
// recent-projects submenu and the small slots those commands drive.

#include "core/base/helpers.h"
#include "core/base/qappfolder.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionlist.h"
#include "interface/bases/qinterfaceeditor.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/qinterface.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

#include <memory>

namespace {
const int GlobalScopes[] = {QAction2::GlobalScope, -1};

QInterface::Services& installedServices()
{
    static QInterface::Services services;
    return services;
}

struct MenuEntry
{
    const char* key;  // null: a separator
    int textId;
    bool checkable;
    int receiver;     // 0 the controller, 1 the main window, 2..5 a tool window, 6 the controller's signal
    const char* slot;
};

enum Receiver { Controller, Window, Issues, FindMulti, Clipboard, Calculator, Signal };

const MenuEntry FileEntries[] = {
    {"file_close", 2, false, Controller, SLOT(fileClose())},
    {"file_close_all", 3, false, Controller, SLOT(fileCloseAll())},
    {"file_close_others", 4, false, Controller, SLOT(fileCloseAllCurr())},
    {"file_save", 5, false, Controller, SLOT(fileSave())},
    {"file_saveas", 6, false, Controller, SLOT(fileSaveAs())},
    {nullptr, 0, false, 0, nullptr},
    {"file_backup", 7, false, Controller, SLOT(fileBackup())},
    {"file_load_backup", 8, false, Controller, SLOT(fileLoadBackup())},
    {nullptr, 0, false, 0, nullptr},
    {"file_run_mugen", 9, false, Controller, SLOT(fileRunMugen())},
    {nullptr, 0, false, 0, nullptr},
    {"file_exit", 10, false, Window, SLOT(close())},
};

const MenuEntry EditEntries[] = {
    {"edit_undo", 11, false, Signal, SIGNAL(editUndo())},
    {"edit_redo", 12, false, Signal, SIGNAL(editRedo())},
    {nullptr, 0, false, 0, nullptr},
    {"edit_cut", 13, false, Signal, SIGNAL(editCut())},
    {"edit_copy", 14, false, Signal, SIGNAL(editCopy())},
    {"edit_paste", 15, false, Signal, SIGNAL(editPaste())},
    {nullptr, 0, false, 0, nullptr},
    {"edit_find_replace", 16, true, Controller, SLOT(editFind(bool))},
    {"edit_find_replace_multi", 17, false, FindMulti, SLOT(show())},
};

const MenuEntry ViewEntries[] = {
    {"view_left_panel", 18, true, Controller, SLOT(viewLeftPanel(bool))},
    {"view_right_panel", 19, true, Controller, SLOT(viewRightPanel(bool))},
    {"view_organizer", 20, true, Controller, SLOT(viewOrganizer(bool))},
    {"view_actions", 21, true, Controller, SLOT(viewActions(bool))},
    {"view_calculator", 22, false, Calculator, SLOT(show())},
    {"view_clipboard", 23, false, Clipboard, SLOT(show())},
    {"view_issues", 24, false, Issues, SLOT(show())},
};


}  // namespace

void QInterface::setServices(const Services& services)
{
    installedServices() = services;
}

const QInterface::Services& QInterface::services()
{
    return installedServices();
}

void QInterface::createMenus()
{
    const Services& made = services();
    if (made.issues)
        m_issues = made.issues(m_window);
    if (made.quickFind) {
        m_quickFind = made.quickFind(m_window);
        if (auto* bar = qobject_cast<QWidget*>(m_quickFind))
            bar->hide();
    }
    if (made.findMulti)
        m_findMulti = made.findMulti(m_window);
    if (made.clipboard)
        m_clipboard = made.clipboard(m_window);
    if (made.calculator)
        m_calculator = made.calculator(m_window);
    if (m_issues)
        connect(m_issues, SIGNAL(itemClicked(QString,uint)), this, SLOT(itemClicked(QString,uint)));
    if (m_clipboard) {
        connect(m_clipboard, SIGNAL(execAction(QClipboardAction)), this, SLOT(execAction(QClipboardAction)));
        connect(m_clipboard, SIGNAL(editorPresent(bool&)), this, SLOT(editorPresent(bool&)));
    }

    const QList<QAction*> menus = m_window->menuBar()->actions();
    auto menuAt = [&menus](int i) { return i < menus.size() ? menus.at(i)->menu() : nullptr; };

    auto add = [this](QMenu* menu, const MenuEntry& entry) -> QAction2* {
        if (!entry.key) {
            if (menu)
                menu->addSeparator();
            return nullptr;
        }
        QObject* receiver = nullptr;
        switch (entry.receiver) {
        case Controller:
        case Signal: receiver = this; break;
        case Window: receiver = m_window; break;
        case Issues: receiver = m_issues; break;
        case FindMulti: receiver = m_findMulti; break;
        case Clipboard: receiver = m_clipboard; break;
        case Calculator: receiver = m_calculator; break;
        }
        const char* slot = receiver ? entry.slot : nullptr;
        QAction2* action = m_actions.createAction(GlobalScopes, QLatin1String(entry.key), entry.textId,
                                                  entry.checkable, slot ? receiver : nullptr, slot);
        // A command whose window or dialog is missing cannot run.
        if (!slot)
            action->setEnabled(false);
        if (menu)
            menu->addAction(action);
        return action;
    };

    QMenu* file = menuAt(0);
    add(file, {"file_new", 0, false, Controller, SLOT(fileNew())});
    add(file, {"file_open", 1, false, Controller, SLOT(fileOpen())});
    m_recentMenu = new QMenu(m_window);
    if (file)
        file->addMenu(m_recentMenu);
    for (const MenuEntry& entry : FileEntries) {
        QAction2* action = add(file, entry);
        if (entry.key && qstrcmp(entry.key, "file_run_mugen") == 0)
            m_runMugenAction = action;
    }
    // Without its choice of installation the test run cannot run.
    if (m_runMugenAction && !made.chooseEngine)
        m_runMugenAction->setEnabled(false);
    // The project's file may have been saved, or removed, since it became current.
    if (file)
        connect(file, &QMenu::aboutToShow, this, &QInterface::updateLoadBackup);

    for (const MenuEntry& entry : EditEntries) {
        QAction2* action = add(menuAt(1), entry);
        if (entry.key && qstrcmp(entry.key, "edit_find_replace") == 0)
            m_findAction = action;
    }

    QAction2** kept[] = {&m_leftPanelAction, &m_rightPanelAction, &m_organizerAction, &m_actionsAction};
    int keptIndex = 0;
    for (const MenuEntry& entry : ViewEntries) {
        QAction2* action = add(menuAt(2), entry);
        if (entry.checkable)
            *kept[keptIndex++] = action;
    }
    // Without its dialog the options command cannot run, nor the script editor's.
    add(menuAt(3), {"tools_options", 37, false, Controller, made.options ? SLOT(toolsOptions()) : nullptr});
    add(menuAt(3), {nullptr, 0, false, 0, nullptr});
    add(menuAt(3), {"tools_script_editor", 38, false, Controller, made.scriptEditor ? SLOT(toolsScript()) : nullptr});
    // Without its dialog a Help command cannot run.
    add(menuAt(4), {"help_reportbug", 40, false, Controller, made.bugReport ? SLOT(helpReportBug()) : nullptr});
    add(menuAt(4), {"help_about", 41, false, Controller, made.about ? SLOT(helpAbout()) : nullptr});

    if (made.history) {
        const QString history = appFolder() + QStringLiteral("/history.xml");
        QString problem;
        if (!keepUnreadableSettings(history, QStringLiteral("history"), &problem))
            QPrompt::xmlProblem(problem);
        m_history = made.history(m_recentMenu, history, 20);
        connect(m_history, SIGNAL(entryTriggered(QString)), this, SLOT(openProject(QString)));
        QMetaObject::invokeMethod(m_history, "load");
        QMetaObject::invokeMethod(m_history, "updateMenu");
    }
}

void QInterface::toolsOptions()
{
    const Services& made = services();
    if (!made.options)
        return;
    const std::unique_ptr<QObject> dialog(made.options(appFolder(), m_window));
    connect(dialog.get(), SIGNAL(applied()), this, SLOT(applyConfig()));
    bool accepted = false;
    QMetaObject::invokeMethod(dialog.get(), "execute", Q_RETURN_ARG(bool, accepted));
}

void QInterface::editFind(bool state)
{
    if (auto* quickFind = qobject_cast<QWidget*>(m_quickFind))
        quickFind->setVisible(state);
}

void QInterface::viewLeftPanel(bool state)
{
    m_leftPanel->setVisible(state && !m_switchGroup.actions().isEmpty());
}

void QInterface::viewRightPanel(bool state)
{
    m_rightPanel->setVisible(state && !m_switchGroup.actions().isEmpty());
}

void QInterface::viewOrganizer(bool state)
{
    QMugenModel::setSetting("show_organizer", state);
    // The switch re-activates the current editor, which re-reads the flag.
    const int id = m_currentEditor;
    m_currentEditor = NoEditor;
    setCurrentEditor(id);
}

void QInterface::viewActions(bool state)
{
    QMugenModel::setSetting("show_action_list", state);
    if (m_actionDock)
        m_actionDock->setVisible(state);
}

void QInterface::execAction(QClipboardAction action)
{
    QInterfaceEditor* editor = m_currentEditor > 7 ? nullptr : m_editors.value(m_currentEditor);
    if (!editor)
        return;
    if (action == QClipboardCut)
        editor->cut();
    else if (action == QClipboardCopy)
        editor->copy();
    else
        editor->paste();
}

void QInterface::editorPresent(bool& present)
{
    present = m_currentEditor <= 7 && m_editors.value(m_currentEditor);
}

void QInterface::actionChanged(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    QAction2* action = m_actions.actionList()->action(index.row());
    if (action && action->isEnabled())
        action->trigger();
}

bool QInterface::askSaveUtf8()
{
    const QMessageBox::StandardButton answer = QPrompt::question(
        m_window, tr("Save as UTF-8"),
        tr("You want to save the file as UTF-8? This ensures that all characters are saved in the same form in "
           "which they are viewed in the program. Otherwise, the source encoding detected when the file was "
           "opened will be used."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}
