/*
 * Hands QProjectDocumentEditor a table that makes the common document editor serve all project
 * types. The table has static storage because the base refers to it for as long as the editor
 * lives.
 */
#include "editors/text/qdefinitionseditor.h"

#include "core/base/uitext.h"
#include "project/qproject.h"


namespace {
// The arrays pair up by index: "def_open" and UiText::DefinitionsOpen are both entry 1.
const QProjectDocumentEditor::Kind Definitions = {
    MainEditor::Definitions,
    "editor_def",
    "definitions",
    UiText::DefinitionsMenu,
    AllProjectTypes,
    &QProject::definitions,
    {"def_new", "def_open", "def_save", "def_saveas"},
    {UiText::DefinitionsNew, UiText::DefinitionsOpen, UiText::DefinitionsSave, UiText::DefinitionsSaveAs},
    "def_tree",
    "Definitions (*.def)",
    QProjectFile::Definitions,
    QT_TRANSLATE_NOOP("QDefinitionsEditor", "Do you really want to discard the changes made in the definitions?"),
    true,
};
}  // namespace

QDefinitionsEditor::QDefinitionsEditor() : QProjectDocumentEditor(Definitions)
{
}

QDefinitionsEditor::~QDefinitionsEditor() = default;
