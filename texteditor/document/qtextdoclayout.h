#pragma once
// The layout of every text document: a plain-text layout that can be held
// wider than its text, so the editor can reserve room beyond the longest line.

#include <QPlainTextDocumentLayout>

class QTextDocLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit QTextDocLayout(QTextDocument* document);

    QSizeF documentSize() const override;
    void documentChanged(int from, int charsRemoved, int charsAdded) override;
    void setMinimumWidth(int width);

    int minimumWidth = 0;

private:
    int m_blockCount;
};
