#include "editors/text/qcommandseditor.h"

#include "project/qproject.h"

namespace {
const QProjectDocumentEditor::Kind Commands = {
    3,
    "editor_cmd",
    "commands",
    195,
    1,
    &QProject::commands,
    {"cmd_new", "cmd_open", "cmd_save", "cmd_saveas"},
    {196, 197, 198, 199},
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
