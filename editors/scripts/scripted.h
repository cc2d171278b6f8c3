#pragma once
// The script editor: lists the scripts of one category (common scripts,
// project templates, code snippets, tools), edits one in the Lua-highlighted
// code editor, saves it, runs it the way the system runs a script of that
// category, and writes its translatable texts as a Qt translation source.

#include "interface/actions/qactionmanager.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>

class QComboBox;
class QListView;
class QLuaSyntaxProcessor;
class QMugenSyntaxProcessor;
class QPlainTextEdit;
class QStringListModel;
class QTextDocument;
class QTextEditor;
namespace Ui {
class ScriptEd;
}

class ScriptEd : public QDialog
{
    Q_OBJECT
public:
    explicit ScriptEd(QWidget* parent);
    ~ScriptEd() override;

    // The path of the script shown; empty when the text has no file.
    QString fileName() const { return m_fileName; }
    QTextDocument* scriptDocument() const { return document; }
    QTextDocument* debugOutput() const { return debugDocument; }
    QComboBox* categories() const { return categoryBox; }
    QListView* scripts() const { return scriptList; }
    QActionManager* scriptActions() { return &actions; }

public slots:
    void sNew();
    void sOpen();
    void sSave();
    void sSaveAs();
    void sRun();
    void sTrans();
    void categChanged(int index);
    void currChanged(const QModelIndex& current, const QModelIndex& previous);
    // Closing asks before unsaved text is discarded.
    void reject() override;

private:
    // True when the text is unmodified or the user agrees to discard it.
    bool mayDiscard();
    // Shows the file's text and binds the editor to it; false when it cannot be read.
    bool load(const QString& path);
    // Writes the text; a failure is shown, naming the file.
    bool write(const QString& path);
    QString translationSource() const;

    Ui::ScriptEd* ui;
    QActionManager actions;
    QTextEditor* editor;
    QTextDocument* document;
    QLuaSyntaxProcessor* luaHighlighter;
    QTextDocument* debugDocument;
    QMugenSyntaxProcessor* debugHighlighter;
    QStringListModel* listModel;
    QListView* scriptList;
    QComboBox* categoryBox;
    QPlainTextEdit* debugPane;
    QString folder;
    QString m_fileName;
    // How the file was written, so that saving keeps it: a script that is not
    // valid UTF-8 was read as Latin-1, and CR LF line ends stay.
    bool m_latin1 = false;
    bool m_crlf = false;
    // Set while a refused choice of the list is undone.
    bool m_restoring = false;
};
