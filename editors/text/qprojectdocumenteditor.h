#pragma once
// The common body of the definitions and commands editors: each edits one
// text document that every project has, with its menu of New, Open, Save
// and Save as, its outline tree, the view memory of the document and the
// issue locations in it. The two differ only in the values of their Kind.

#include "project/qprojectfile.h"
#include "editors/text/qtextdocumenteditor.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QPointer>

class QMenu;
class QProject;

class QProjectDocumentEditor : public QTextDocumentEditor
{
    Q_OBJECT

public:
    struct Kind
    {
        int id;
        const char* name;       // the switch action's key
        const char* groupName;  // the toolbar description's and left page's key
        int menuTextId;
        int projectTypes;
        QSyntaxTextEditor* (QProject::*document)();
        const char* actions[4];  // new, open, save, save as
        int actionTextIds[4];
        const char* outline;     // the outline tree's control name
        const char* openFilter;
        QProjectFile saveKind;   // what the controller's save dialog asks for
        const char* discardQuestion;
        // Open and Save as remember the chosen folder under "proj_path".
        bool remembersFolder;
    };

    ~QProjectDocumentEditor() override;

    int id() override { return m_kind.id; }
    const char* name() override { return m_kind.name; }
    const char* groupName() override { return m_kind.groupName; }
    QMenu* menu() override { return m_menu; }
    void activate(bool connect) override;
    int projectTypes() override { return m_kind.projectTypes; }
    void setProject(QProject* project) override;
    bool confirmDiscard(QProject* project) override;
    int menuTextId() override { return m_kind.menuTextId; }
    void retranslate(QTranslationUnit* texts) override;
    QSyntaxTextEditor* document() override { return m_document.data(); }

    // Takes the issue list's locations in the editor's document: shows the
    // line (from 0) there. False, leaving everything as it is, for any other
    // file, or while the current project has no such editor.
    static bool gotoLocation(QObject* owner, const QString& file, quint32 line);

public slots:
    void clear() override;
    void open() override;
    void save() override;
    void saveAs() override;
    void cursorChanged(const QPoint& position) override;

protected:
    // The controller, its action manager and the main window's menu bar exist,
    // and the text workspace is registered.
    explicit QProjectDocumentEditor(const Kind& kind);

    QPointer<QProject> m_project;

private:
    // The document's outline in the tree: a load may give the document another kind of outline.
    void showOutline();

    const Kind& m_kind;
    QMenu* m_menu = nullptr;
    QPointer<QSyntaxTextEditor> m_document;
};
