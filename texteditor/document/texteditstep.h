#pragma once
// One step of a text document's history made of several edits. Qt's Undo puts
// the caret back where the step's edit block began, so the step begins where
// the caret stands (or, given none, at its first edit), never at the
// document's start; Redo puts the caret behind the last edit.

#include <QTextCursor>

class QTextDocument;

class TextEditStep
{
public:
    // caret: the position Undo returns to; negative: the first edit's start.
    explicit TextEditStep(QTextDocument* document, int caret = -1);
    ~TextEditStep();
    TextEditStep(const TextEditStep&) = delete;
    TextEditStep& operator=(const TextEditStep&) = delete;

    // Replaces the characters from start to end, positions in the text as
    // the earlier edits of the step left it.
    void replace(int start, int end, const QString& text);
    // Behind the last edit; the caret's position while nothing was edited.
    QTextCursor cursor() const { return m_cursor; }
    bool edited() const { return m_begun; }

private:
    QTextCursor m_cursor;
    int m_caret;
    bool m_begun = false;
};
