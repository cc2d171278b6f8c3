#include "editors/animations/dialogs/animedittxt.h"

#include "syntax/qsyntaxprocessor.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"

#include "ui_animedittxt.h"

AnimEditTxt::AnimEditTxt(QWidget* parent) : QDialog(parent), ui(new Ui::AnimEditTxt)
{
    ui->setupUi(this);
    m_document = new QSyntaxTextEditor(QSyntaxProcessor::DefaultVersion, false);
    m_view = new QTextEditor(this);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setDocument(m_document->document);
    ui->verticalLayout->insertWidget(0, m_view);
}

AnimEditTxt::~AnimEditTxt()
{
    // The view lets go of the document before the document goes.
    m_view->setDocument(nullptr);
    delete m_document;
    delete ui;
}

void AnimEditTxt::setText(const QString& text)
{
    // Through the view, so the document keeps its processor and its engine version.
    m_view->setPlainText(text);
}

QString AnimEditTxt::text() const
{
    return m_document->text();
}

void AnimEditTxt::retranslate()
{
    ui->retranslateUi(this);
}

void AnimEditTxt::on_pushButton_2_clicked()
{
    emit updateFromText(text());
}

void AnimEditTxt::on_pushButton_clicked()
{
    reject();
}
