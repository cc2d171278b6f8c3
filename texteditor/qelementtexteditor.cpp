/*
 * Gives a new text document its own layout object and deletes the document when the editor goes.
 */
#include "texteditor/qelementtexteditor.h"

#include "texteditor/layout/qtextdoclayout.h"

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
