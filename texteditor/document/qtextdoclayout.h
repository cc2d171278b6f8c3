#pragma once
// The layout of every text document: a plain-text layout that can be held
// wider than its text, so the editor can reserve room beyond the longest line.

#include <QPlainTextDocumentLayout>
#include <QTextBlock>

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
    // The heights and widths the lines of a change had before it, while
    // their layout still holds them.
    void noteHeights(int from, int charsRemoved, int charsAdded);
    // Lays one line out anew as Qt does; false where Qt must (a line that
    // wraps or is hidden, one whose height before is not known).
    bool relayoutLine(const QTextBlock& block);

    int m_blockCount;
    struct Height
    {
        QTextBlock block;
        qreal height = -1;
        qreal lineWidth = 0;
    };
    Height m_heights[2];
    // The widest line laid out here; Qt's own measure knows only its own.
    qreal m_widest = 0;
};
