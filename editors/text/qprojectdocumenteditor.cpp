/*
 * Runs the file commands on the one document a project holds, steered by the values in m_kind.
 * setProject() fetches that document, and until it has done so the menu slots return at once.
 * clear() and open() ask about unsaved changes before they touch the text and attach the outline
 * again afterwards. save() turns to saveAs() when saveInPlace() returns false.
 */
#include "editors/text/qprojectdocumenteditor.h"

#include "core/base/helpers.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "core/base/qprompt.h"
#include "editors/text/qtextworkspace.h"
#include "syntax/qsyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QTreeView>

namespace {
// Same order as Kind::actions and Kind::actionTextIds, because the constructor walks all three
// with one index.
const char* const Slots[4] = {SLOT(clear()), SLOT(open()), SLOT(save()), SLOT(saveAs())};
}  // namespace

QProjectDocumentEditor::QProjectDocumentEditor(const Kind& kind) : m_kind(kind)
{
    m_menu = createMenu(m_kind.menuTextId);
    for (int i = 0; i < 4; ++i)
        addAction(m_menu, kind.actions[i], kind.actionTextIds[i], Slots[i]);
    m_menu->addSeparator();
    addOutlineControl(kind.outline);
    QInterface::instance()->addLocationHandler(this, &QProjectDocumentEditor::gotoLocation);
}

QProjectDocumentEditor::~QProjectDocumentEditor() = default;

void QProjectDocumentEditor::retranslate(QTranslationUnit* texts)
{
    texts->applyToMenu(m_menu, uint(m_kind.menuTextId));
}

void QProjectDocumentEditor::setProject(QProject* project)
{
    m_project = project;
    // Kind holds a pointer to a QProject getter, such as &QProject::commands, which is called on
    // this project. A null project leaves a null document.
    m_document = project ? (project->*m_kind.document)() : nullptr;
    showOutline();
}

bool QProjectDocumentEditor::gotoLocation(QObject* owner, const QString& file, quint32 line)
{
    // The handler is static, so its editor comes in as owner; null or an object of another class
    // ends in false below.
    auto* editor = qobject_cast<QProjectDocumentEditor*>(owner);
    QProject* project = editor ? editor->m_project.data() : nullptr;
    if (!project || !(editor->projectTypes() & projectTypeSet(project->type()))
        || !namesDocument(file, project->definitions()->path, editor->m_document))
        return false;
    QInterface::instance()->setCurrentEditor(editor->id());
    editor->showLine(line);
    return true;
}

void QProjectDocumentEditor::showOutline()
{
    // Without a document or a processor the tree is emptied, so that it does not keep the outline
    // of the former project.
    if (tree)
        tree->setModel(m_document && m_document->processor ? m_document->processor->hierarchy() : nullptr);
}

void QProjectDocumentEditor::activate(bool connect)
{
    QTextDocumentEditor::activate(connect);
    if (!connect || !m_document)
        return;
    showDocument(m_document);
    workspace->updateErrorList();
}

void QProjectDocumentEditor::cursorChanged(const QPoint& position)
{
    QTextDocumentEditor::cursorChanged(position);
    rememberView(m_document, position);
}

bool QProjectDocumentEditor::confirmDiscard(QProject* project)
{
    QSyntaxTextEditor* text = project ? (project->*m_kind.document)() : nullptr;
    if (!text || !text->document->isModified())
        return true;
    // metaObject() is virtual, so className() gives the derived class, for example
    // "QCommandsEditor". That is the context the question is marked under in the Kind; a renamed
    // class needs the new name there too.
    return askDiscard(project, QCoreApplication::translate(metaObject()->className(), m_kind.discardQuestion));
}

void QProjectDocumentEditor::clear()
{
    if (!m_document || !confirmDiscard(m_project))
        return;
    makeCurrent();
    m_document->clear();
    showOutline();
}

void QProjectDocumentEditor::open()
{
    if (!m_document || !confirmDiscard(m_project))
        return;
    QInterface* controller = QInterface::instance();
    // Entry 1 is Open: its menu text also titles the file dialog.
    const int titleId = m_kind.actionTextIds[1];
    const QString file = QPrompt::getOpenFileName(controller->mainWindow(), controller->texts()->text(uint(titleId)),
                                                  m_project->paths.value(QStringLiteral("proj_path")),
                                                  QLatin1String(m_kind.openFilter));
    if (file.isEmpty())
        return;
    makeCurrent();
    // A failed load returns before the folder is stored.
    if (!loadDocument(m_document, file, titleId))
        return;
    if (m_kind.remembersFolder)
        m_project->setPath(QStringLiteral("proj_path"), QFileInfo(file).absolutePath());
    showOutline();
}

void QProjectDocumentEditor::save()
{
    if (!m_document)
        return;
    makeCurrent();
    // A refusal ends the save here and does not lead on to saveAs().
    if (!QInterface::instance()->mayWriteOver(m_project, m_kind.saveKind, 0))
        return;
    if (!saveInPlace(m_document, m_kind.actionTextIds[2]))
        saveAs();
}

void QProjectDocumentEditor::saveAs()
{
    if (!m_document)
        return;
    QInterface* controller = QInterface::instance();
    const QString file =
        controller->saveFileName(m_kind.saveKind, m_project->paths.value(QStringLiteral("proj_path")));
    if (file.isEmpty())
        return;
    if (m_kind.remembersFolder)
        m_project->setPath(QStringLiteral("proj_path"), QFileInfo(file).absolutePath());
    makeCurrent();
    // Taken before the save, so that partRenamed() still gets the name the document had.
    const QString previousFile = m_document->fileName();
    // The beta engine reads no UTF-8: its projects are never asked.
    saveToFile(m_document, file, m_project->version() != 0 && controller->askSaveUtf8(), m_kind.actionTextIds[2]);
    m_project->partRenamed(m_kind.saveKind, 0, previousFile);
}
