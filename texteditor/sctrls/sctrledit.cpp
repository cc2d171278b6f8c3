/*
 * Shows the given text in a code editor placed on the dialog's form and maps the two buttons to
 * accept and reject. The highlighter works on the editor's document, so it is deleted before
 * QWidget destroys the child editor.
 */
#include "texteditor/sctrls/sctrledit.h"

#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"

#include "ui_sctrledit.h"

SCtrlEdit::SCtrlEdit(QWidget* parent, const QString& text)
    : QDialog(parent)
    , ui(new Ui::SCtrlEdit)
{
    ui->setupUi(this);
    editor = new QTextEditor(this);
    editor->setGeometry(10, 10, 371, 291);
    // A template is a fragment: marking its errors would only distract.
    highlighter = new QMugenSyntaxProcessor(editor->document(), QSyntaxTextEditor::mugenVocabulary(), false);
    editor->setPlainText(text);
}

SCtrlEdit::~SCtrlEdit()
{
    delete highlighter;
    delete ui;
}

void SCtrlEdit::on_pushButton_2_clicked()
{
    accept();
}

void SCtrlEdit::on_pushButton_clicked()
{
    reject();
}
