#pragma once
// Main editor 4: the state files (CNS, ST; any text or Lua file can be
// opened as one) of a character project, one tab per document over the
// shared code editor. The project's list of state documents is the model:
// its order is the tab order. The outline shows the states, or which states
// set each variable. A double click on an issue of a state file shows its line.

#include "editors/text/qtextdocumenteditor.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QHash>
#include <QPointer>

struct ThrowValues;

class QMenu;
class QProject;

class QStatesEditor : public QTextDocumentEditor
{
    Q_OBJECT

public:
    // The controller, its action manager and the main window's menu bar exist,
    // and the text workspace is registered.
    QStatesEditor();
    ~QStatesEditor() override;

    int id() override { return MainEditor::States; }
    const char* name() override { return "editor_st"; }
    const char* groupName() override { return "states"; }
    QMenu* menu() override { return m_menu; }
    // The text workspace also shows its state-controller list.
    int features() override { return ExtraToolbar | LeftPanel | StateList; }
    void activate(bool connect) override;
    void deactivate() override;
    int projectTypes() override { return projectTypeSet(QProjectType::Character); }
    void setProject(QProject* project) override;
    // Every document is asked, also after a No.
    bool confirmDiscard(QProject* project) override;
    int menuTextId() override { return UiText::StatesMenu; }
    void retranslate(QTranslationUnit* texts) override;
    QSyntaxTextEditor* document() override { return m_current.data(); }

    // Whether the outline shows the variables view.
    bool variableView() const { return m_variableView; }

    // The documents whose outlines the variable log reads: the state
    // documents in tab order, then the command document.
    QList<QSyntaxTextEditor*> varLogDocuments() const;

    // Takes the issue list's locations in the current project's state
    // documents: makes the document of the file current and shows the line
    // (from 0). False, leaving everything as it is, for any other file.
    static bool gotoLocation(QObject* owner, const QString& file, quint32 line);

signals:
    // Whether the project has state documents: drives the wizard actions.
    void enabled(bool has);

public slots:
    void clear() override;
    void open() override;
    void save() override;
    void saveAs() override;
    // Relabels the current tab.
    void textChanged();
    void cursorChanged(const QPoint& position) override;
    void tabChanged(int index);
    void tabMoved(int from, int to);
    void tabClosed(int index);
    void varList(bool on);
    // The state wizards: each inserts its text at the code editor's cursor
    // into the current state document; the offset viewer only shows.
    void varLog();
    void palFXEditor();
    void offsetViewer();
    void throwCreator();

private:
    void updateEnabled();
    bool confirmDiscardDocument(QProject* project, QSyntaxTextEditor* text);
    // A new document of the project: appended, given a tab and made current.
    void addDocument(QSyntaxTextEditor* text);
    void selectTab(int index);
    void forgetCurrent();
    void connectTabs(bool on);
    // Inserts at the cursor (replacing a selection) as one undo step and
    // leaves the cursor behind the text, in view.
    void insertAtCursor(const QString& text);
    // Warns, at the line a throw was inserted on, of each of its actions
    // whose last frame lasts for ever.
    void tellEndlessThrowActions(const ThrowValues& values, int line);

    QMenu* m_menu = nullptr;
    QPointer<QProject> m_project;
    QPointer<QSyntaxTextEditor> m_current;
    // The current tab of each project the editor has met.
    QHash<QObject*, int> m_currentTabs;
    bool m_variableView = false;
};
