/*
 * Asks for a template, creates the project and lets the template script fill it. The manager's
 * state stays open between the run of the script and the call of its function, and a project the
 * template turns down is deleted here.
 */
#include "scripting/projecttemplate.h"

#include "core/base/qprompt.h"
#include "project/qproject.h"
#include "scripting/binding/luacall.h"
#include "scripting/dialogs/projdlg.h"
#include "scripting/qscriptmanager.h"

#include <QCoreApplication>

bool runProjectTemplate(QScriptManager* manager, const QString& templateName, QProject* project, QWidget* parent)
{
    if (templateName.isEmpty())
        return true;
    bool open = false;
    try {
        manager->runScript(QStringLiteral("project/") + templateName);
        open = lua::call<bool>(manager->luaState, "template", project);
    } catch (const std::exception& e) {
        // The prompt takes its text from the top of the Lua stack through failure, so the state
        // can only be closed after it.
        open = false;
        QPrompt::critical(parent, QCoreApplication::translate("QScriptManager", "Template script error"),
                          manager->failure(e));
    }
    manager->close();
    return open;
}

QProject* newProjectFromTemplate(QScriptManager* manager, QWidget* window, quint32 cacheType, bool cacheCompression)
{
    QString templateName;
    int result = QDialog::Rejected;
    {
        ProjDlg dialog(window);
        result = QPrompt::exec(&dialog);
        templateName = dialog.selectedTemplate();
    }
    // A cancelled dialog ends here, before a project exists that would need deleting.
    if (result != QDialog::Accepted)
        return nullptr;
    auto* project = new QProject(cacheType, cacheCompression);
    if (!runProjectTemplate(manager, templateName, project, window)) {
        delete project;
        return nullptr;
    }
    return project;
}
