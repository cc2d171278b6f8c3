#pragma once
// The text page of the main window (workspace 0, "text"): the one code editor
// that the definitions, commands and states editors share, the states
// editor's document tabs, the text toolbar with the snippet box and the error
// list, the list of state-controller templates with its toolbar, and the
// "Code" menu with its commands (go to line, comments, the error and
// deprecation marks), the code snippets and the state-controller templates.
// It also gives any code editor the configured options and the colours of the
// current colour set (applyEditorOptions).

#include "interface/bases/qinterfaceworkspace.h"

#include <QFont>
#include <QModelIndex>
#include <QPoint>
#include <QTextBlock>
#include <QTextCursor>

class QAction2;
class QComboBox;
class QListView;
class QMenu;
class QTabBar;
class QTextEditor;
class QToolBar;
class QWidget;

class QTextWorkspace : public QInterfaceWorkspace
{
    Q_OBJECT

public:
    // The controller, the snippet manager and the state-controller templates exist already.
    QTextWorkspace();
    ~QTextWorkspace() override;

    int id() override { return Workspace::Text; }
    const char* name() override { return "text"; }
    QWidget* widget() override { return container; }
    void activate() override;
    void deactivate() override;
    void applyConfig() override;
    void setProject(QProject* project) override;
    void retranslate(QTranslationUnit* texts) override;

    // The code settings ("code_*") and the colour set's "line", "block_range",
    // "paren" and "paren_range" entries, given to a code editor.
    static void applyEditorOptions(QTextEditor* editor);
    // The code font of "font_name" and "font_size".
    static QFont codeFont();

    // The first mark of the kind (true: error, false: warning) in the block
    // that starts at or after the column; the cursor goes to its start.
    static bool nextMarkInBlock(bool error, const QTextBlock& block, int column, QTextCursor& cursor);
    // The last mark of the kind in the block that ends at or before the column
    // (marks end exclusively); the cursor goes to its start.
    static bool prevMarkInBlock(bool error, const QTextBlock& block, int column, QTextCursor& cursor);

    QWidget* container = nullptr;
    QTabBar* tabBar = nullptr;
    QToolBar* textToolBar = nullptr;
    QToolBar* sctrlToolBar = nullptr;
    QTextEditor* editor = nullptr;
    QListView* sctrlList = nullptr;
    QComboBox* snippetCombo = nullptr;
    QComboBox* errorCombo = nullptr;
    QMenu* codeMenu = nullptr;
    QAction2* sctrlListAction = nullptr;
    QAction2* textBarAction = nullptr;
    QModelIndex selectedSCtrl;

signals:
    void modified();

public slots:
    // The marks of the shown document, in block order, each with its icon.
    void updateErrorList();
    void modificationChanged(bool changed);
    void showContextMenu(const QPoint& position);
    // Applies both view actions by switching to the current editor again.
    void showSctrlListTextBar(bool);
    // Puts the cursor on the mark of an entry of the error list.
    void errorActivated(int index);

    void goToLine();
    // Toggles a ";" at the start of the selected lines; the first line decides.
    void comment();
    void nextError();
    void prevError();
    void nextDepr();
    void prevDepr();
    // Inserts the snippet of the row; the cursor lands on its first "CURSOR".
    void snipActivated(int row);
    void snipInsert();
    void snipNew();
    void snipEdit();
    void selectSCtrl(const QModelIndex& index);
    void insertSCtrl(const QModelIndex& index);
    void sCtrlNew();
    void sCtrlEdit();
    void sCtrlDel();

private:
    // The text commands do nothing while the editor is read-only or empty of a document.
    bool editable() const;
    void findMark(bool error, bool forward);
    // The file of the template last clicked; empty when none is selected.
    QString selectedTemplatePath() const;
    // Runs the template editor until its text is written or the user gives up;
    // path: the file, or empty to ask for one.
    void editTemplate(const QString& text, QString path);
};
