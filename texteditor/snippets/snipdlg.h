#pragma once
// "Code snippet editor": the fields and the code of one snippet, written as
// a snippet file, previewed through the snippet manager, and its translatable
// texts written as a Qt translation source. It edits either a snippet file or
// a new snippet that starts from a piece of code; a new one asks for its file
// at every Save.

#include "texteditor/snippets/qsnipfieldsmodel.h"

#include <QDialog>

class QMugenSyntaxProcessor;
class QTextDocument;

namespace Ui {
class SnipDlg;
}

class SnipDlg : public QDialog
{
    Q_OBJECT
public:
    enum Opening { SnippetFile, NewSnippet };

    // SnippetFile: text is the path of the snippet to edit; one that cannot be
    // read is reported and the editor starts a new snippet instead.
    // NewSnippet: text is the code of a new snippet (never read as a path).
    SnipDlg(QWidget* parent, const QString& text, Opening opening);
    ~SnipDlg() override;

    // The snippet file's text built from the fields and the code box.
    QString toXml() const;

    QString fileName;
    QString snippetName;
    QSnipFieldsModel fieldsModel;

public slots:
    void on_saveBut_clicked();
    void on_previewBut_clicked();
    void on_saveTSBut_clicked();
    void on_insertBut_clicked();
    void on_add_clicked();
    void on_del_clicked();
    void on_up_clicked();
    void on_down_clicked();

private:
    // False, with the reason shown, when the file gives no snippet.
    bool readSnippet(const QString& path);
    int selectedRow() const;
    // Writes the text in UTF-8; a failure is shown naming the file.
    bool writeText(const QString& path, const QString& text);

    Ui::SnipDlg* ui;
    QTextDocument* document;
    QMugenSyntaxProcessor* highlighter;
};
