/*
 * Supplies the table of values that QProjectDocumentEditor works from; the behaviour is inherited.
 * The base keeps a reference to the table, not a copy, so the table must outlive the editor.
 */
#include "editors/text/qcommandseditor.h"

#include "core/base/uitext.h"
#include "project/qproject.h"

namespace {
// The closing false keeps open() and saveAs() from changing "proj_path".
const QProjectDocumentEditor::Kind Commands = {
    MainEditor::Commands,
    "editor_cmd",
    "commands",
    UiText::CommandsMenu,
    projectTypeSet(QProjectType::Character),
    &QProject::commands,
    {"cmd_new", "cmd_open", "cmd_save", "cmd_saveas"},
    {UiText::CommandsNew, UiText::CommandsOpen, UiText::CommandsSave, UiText::CommandsSaveAs},
    "cmd_tree",
    "Commands (*.cmd)",
    QProjectFile::Commands,
    QT_TRANSLATE_NOOP("QCommandsEditor", "Do you really want to discard the changes made in the commands?"),
    false,
};
}  // namespace

QCommandsEditor::QCommandsEditor() : QProjectDocumentEditor(Commands)
{
}

QCommandsEditor::~QCommandsEditor() = default;
