/*
 * Creates the text document together with its layout and deletes it with the object; the modified
 * state is the document's own.
 */
#include "texteditor/document/qelementtexteditor.h"

#include "texteditor/document/qtextdoclayout.h"

#include <QTextDocument>

QElementTextEditor::QElementTextEditor()
    : document(new QTextDocument)
{
    document->setDocumentLayout(new QTextDocLayout(document));
}

QElementTextEditor::~QElementTextEditor()
{
    delete document;
}

bool QElementTextEditor::isModified()
{
    return document->isModified();
}
