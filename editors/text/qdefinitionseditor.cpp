#include "editors/text/qdefinitionseditor.h"

#include "core/base/helpers.h"
#include "core/base/uitext.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/text/qtextworkspace.h"
#include "texteditor/editor/qtexteditor.h"

#include <QDir>
#include <QFileInfo>

namespace {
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
    QInterface::instance()->addLocationHandler(this, &QDefinitionsEditor::gotoLocation);
}

QDefinitionsEditor::~QDefinitionsEditor() = default;

bool QDefinitionsEditor::gotoLocation(QObject* owner, const QString& file, quint32 line)
{
    auto* editor = qobject_cast<QDefinitionsEditor*>(owner);
    QSyntaxTextEditor* text = editor ? editor->document() : nullptr;
    if (!text || text->path.isEmpty()
        || QFileInfo(file).suffix().compare(QLatin1String("def"), Qt::CaseInsensitive) != 0)
        return false;
    // Messages name a project's files as its definition file does: relative to its folder.
    const QString absolute =
        QFileInfo(file).isRelative() ? QFileInfo(text->path).absoluteDir().absoluteFilePath(file) : file;
    if (samePathKey(absolute) != samePathKey(text->path))
        return false;
    QInterface::instance()->setCurrentEditor(MainEditor::Definitions);
    editor->codeEditor()->gotoLine(int(qMin<quint32>(line, quint32(INT_MAX))), 2);
    return true;
}
