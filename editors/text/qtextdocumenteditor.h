#pragma once
// Base of the main editors whose data is one text document of the project
// (definitions, commands, states, the animations as text). All of them show
// their document in the text workspace's one code editor: while an editor is
// current it is wired to that editor and carries out undo, redo, the
// clipboard commands, find and replace, writes the status texts and keeps
// the outline tree on the item of the cursor line.

#include "interface/bases/qinterfaceeditor.h"
#include "texteditor/document/textcursorstate.h"

#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction2;
class QMenu;
class QModelIndex;
class QSyntaxTextEditor;
class QTextEditor;
class QTextWorkspace;
class QTreeView;

class QTextDocumentEditor : public QInterfaceEditor
{
    Q_OBJECT

public:
    // The text workspace is registered already.
    QTextDocumentEditor();
    ~QTextDocumentEditor() override;

    // The shown document's modified flag; false while the code editor shows none of this editor's.
    bool isModified() override;
    // The extra toolbar and the left panel.
    int features() override { return ExtraToolbar | LeftPanel; }
    int workspaceId() override { return Workspace::Text; }
    // Overrides call the base first, then show their document.
    void activate(bool connect) override;
    void deactivate() override;
    // The code editor takes the settings; the document editors read none of their own.
    void applyConfig() override {}

    // The document edited now, or null.
    virtual QSyntaxTextEditor* document() = 0;

    // How long, in milliseconds, a file read may look to take before the
    // progress dialog shows it; tests lower it.
    static int readProgressDelay;

public slots:
    void undo() override;
    void redo() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void find(const QString& text, const QMap<QQuickFindOption, bool>& options) override;
    void replace(const QString& text, const QString& replacement, const QMap<QQuickFindOption, bool>& options,
                 bool all) override;
    // x the cursor's line, y its column, both from 0. Overrides call the base first.
    virtual void cursorChanged(const QPoint& position);
    virtual void currLineChanged(int line);
    // The document's outline was rebuilt.
    void updated();
    // A click on an outline item: its line at the top of the view.
    void viewSelItem(const QModelIndex& index);

protected:
    // Whether an issue's file names the document's file (another letter case
    // is the same file). Messages name a project's files as its definition
    // file names its parts: a relative name is taken in that file's folder.
    static bool namesDocument(const QString& file, const QString& definition, const QSyntaxTextEditor* text);
    // The shown document's line (from 0) in view with the cursor on it.
    void showLine(quint32 line);
    // Selects the next match of the pattern in the shown document; the
    // captured texts (the whole match first) go to captures when given.
    bool findText(const QString& pattern, const QMap<QQuickFindOption, bool>& options, QStringList* captures);
    QTextEditor* codeEditor() const;
    // Shows the document in the code editor where it was last left.
    void showDocument(QSyntaxTextEditor* text);
    // Keeps the cursor's line and column and the scroll position in the document.
    void rememberView(QSyntaxTextEditor* text, const QPoint& position);
    // Reads the file into the document with the configured fallback code
    // page; a file that cannot be read gets a warning naming it, titled with
    // the UI text, and leaves the document as it was.
    bool loadDocument(QSyntaxTextEditor* text, const QString& file, int titleId);
    // Writes the document to its own file. False when it has none on disk or
    // the write failed (after a warning naming the file), so that the caller
    // goes on with Save as; true also when the user stopped the save.
    bool saveInPlace(QSyntaxTextEditor* text, int titleId);
    // Writes the document to the file, which becomes its own; a failure
    // gets a warning naming the file and keeps the document modified.
    void saveToFile(QSyntaxTextEditor* text, const QString& file, bool utf8, int titleId);

    // The editor's menu, titled with the UI text, on the main window's menu
    // bar in front of its last two menus.
    QMenu* createMenu(int textId);
    // An action of this editor's scope only, added to the menu and offered
    // as a panel control under its key. slot gets triggered(), or
    // toggled(bool) when checkable; enabler drives setEnabled(bool).
    QAction2* addAction(QMenu* menu, const char* key, int textId, const char* slot, bool checkable = false,
                        const char* enabler = nullptr);
    // The outline tree as a panel control under the name; it becomes tree.
    void addOutlineControl(const char* name);

    QTextWorkspace* workspace = nullptr;
    QPointer<QTreeView> tree;

private:
    QMetaObject::Connection m_beforeReload;
    QMetaObject::Connection m_afterReload;
    TextCursorState m_reloadView;
    // What the status texts were last built from: a cursor move builds a
    // text again only when its wording or its values changed.
    struct StatusSource
    {
        QString lineWording, encodingWording, errorWording, uniqueWording;
        QPoint position{-1, -1};
        int lines = -1;
        QByteArray codec;
        int errors = -1;
        int unique = -1;
        QString line, encoding, error;
    };
    StatusSource m_statusSource;

    void warnUnwritten(int titleId, const QString& file);
    // Keeps the view of the shown document (null: none) across a reload.
    void watchReloads(QSyntaxTextEditor* text);
    void replaceAll(const QString& text, const QString& replacement, const QMap<QQuickFindOption, bool>& options);
};
