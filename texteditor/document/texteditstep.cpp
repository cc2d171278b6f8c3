/*
 * Gathers replacements in one edit block, opened by the first of them and closed by the
 * destructor.
 */
#include "texteditor/document/texteditstep.h"

#include <QTextDocument>

TextEditStep::TextEditStep(QTextDocument* document, int caret) : m_cursor(document), m_caret(caret)
{
    if (caret >= 0)
        m_cursor.setPosition(caret);
}

TextEditStep::~TextEditStep()
{
    // Without an edit there is no block to close, and the history gains no step.
    if (m_begun)
        m_cursor.endEditBlock();
}

void TextEditStep::replace(int start, int end, const QString& text)
{
    if (!m_begun) {
        m_cursor.setPosition(m_caret >= 0 ? m_caret : start);
        m_cursor.beginEditBlock();
        m_begun = true;
    }
    m_cursor.setPosition(start);
    m_cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_cursor.insertText(text);
}
