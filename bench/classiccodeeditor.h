/*
 * Builds line numbers, a current-line highlight, bracket matching and syntax colours from Qt's own
 * signals and events. Block count changes, update requests and resizes keep the number strip in
 * step with the text, and each cursor move rebuilds the whole list of extra selections. The strip
 * hands its paint event back to the editor, which knows the block geometry. setText() fills the
 * document first and then lays a highlighter over it, whose rules run over one block at a time.
 */
#pragma once
// The reference the text benchmarks hold the code editor to: the classic
// code editor of Qt's documentation (a QPlainTextEdit with a line-number
// area beside it and the current line highlighted through extra
// selections), with the two things every code editor built that way adds: a
// bracket match at the cursor and a QSyntaxHighlighter colouring words line
// by line. It is what Qt alone costs for what the code editor shows.

#include <QColor>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QVector>
#include <QWidget>

// Colours section headers, the state files' keys, numbers and comments.
class ClassicHighlighter : public QSyntaxHighlighter
{
public:
    explicit ClassicHighlighter(QTextDocument* document)
        : QSyntaxHighlighter(document)
    {
        // Appends to the list that highlightBlock() runs in order. A later setFormat() replaces an
        // earlier one on the same characters, so the order of the calls below is a priority: in
        // "[State 200]" the number is coloured first and then overwritten by the section colour.
        const auto rule = [this](const char* pattern, const QColor& colour, bool bold) {
            QTextCharFormat format;
            format.setForeground(colour);
            if (bold)
                format.setFontWeight(QFont::Bold);
            rules.append({QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption),
                          format});
        };
        rule("\\b(type|movetype|physics|anim|ctrl|value|x|y|trigger\\d+|triggerall)\\b", Qt::darkBlue, true);
        rule("\\b(time|animelem|vel|pos|var|command|statetype)\\b", Qt::darkMagenta, false);
        rule("\\b\\d+(\\.\\d+)?\\b", Qt::darkCyan, false);
        rule("^\\s*\\[[^\\]]*\\]", Qt::darkRed, true);
        // Has to stay last to win over the other rules: in "x = 5 ; time 10" everything from the
        // semicolon on ends up green, the keyword and the number included.
        rule(";.*$", Qt::darkGreen, false);
    }

protected:
    void highlightBlock(const QString& text) override
    {
        for (const Rule& rule : std::as_const(rules)) {
            QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
            while (matches.hasNext()) {
                const QRegularExpressionMatch match = matches.next();
                setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
            }
        }
    }

private:
    struct Rule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    QVector<Rule> rules;
};

class ClassicCodeEditor : public QPlainTextEdit
{
public:
    explicit ClassicCodeEditor(QWidget* parent = nullptr)
        : QPlainTextEdit(parent)
        , numberArea(new NumberArea(this))
    {
        connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateNumberAreaWidth(); });
        // dy is how far the text was scrolled, in pixels, and the strip's existing pixels move
        // along with it. With dy 0 only the rows of rect need their numbers painted again.
        connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
            if (dy)
                numberArea->scroll(0, dy);
            else
                numberArea->update(0, rect.y(), numberArea->width(), rect.height());
            if (rect.contains(viewport()->rect()))
                updateNumberAreaWidth();
        });
        connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { updateSelections(); });
        // The signals above fire only on a change, so the first margin and the first line
        // highlight are set by hand.
        updateNumberAreaWidth();
        updateSelections();
    }

    // Gives the editor the text, with the highlighter over its document.
    void setText(const QString& text)
    {
        setPlainText(text);
        highlighter = new ClassicHighlighter(document());
        // Colours all blocks before returning rather than leaving the work to the event loop.
        highlighter->rehighlight();
    }

    int numberAreaWidth() const
    {
        int digits = 1;
        // Counts decimal digits by repeated division: 1234 goes 1234, 123, 12 and stops at 1,
        // which makes 4 digits, while 9 gives 1 and 10 gives 2.
        for (int count = qMax(1, blockCount()); count >= 10; count /= 10)
            ++digits;
        return 3 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPlainTextEdit::resizeEvent(event);
        // The strip covers the left part of the contents rectangle, the same width that
        // updateNumberAreaWidth() keeps free of text through the viewport margin. Both take it
        // from numberAreaWidth() and must go on doing so, or numbers and text would overlap.
        const QRect area = contentsRect();
        numberArea->setGeometry(QRect(area.left(), area.top(), numberAreaWidth(), area.height()));
    }

private:
    // Forwards painting to the editor because firstVisibleBlock(), contentOffset() and the block
    // geometry are protected members of QPlainTextEdit.
    class NumberArea : public QWidget
    {
    public:
        explicit NumberArea(ClassicCodeEditor* editor)
            : QWidget(editor)
            , editor(editor)
        {
        }

    protected:
        void paintEvent(QPaintEvent* event) override { editor->paintNumbers(event); }

    private:
        ClassicCodeEditor* editor;
    };

    void updateNumberAreaWidth() { setViewportMargins(numberAreaWidth(), 0, 0, 0); }

    void paintNumbers(QPaintEvent* event)
    {
        QPainter painter(numberArea);
        painter.fillRect(event->rect(), QColor(Qt::lightGray));
        QTextBlock block = firstVisibleBlock();
        // contentOffset() turns the block's place in the content into viewport coordinates. They
        // hold for the strip too, as both begin at the same height.
        int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
        int bottom = top + qRound(blockBoundingRect(block).height());
        const int lineHeight = fontMetrics().height();
        painter.setPen(Qt::black);
        while (block.isValid() && top <= event->rect().bottom()) {
            // A block above the exposed rectangle is not drawn, but its height still moves top and
            // bottom on, so the following numbers stay beside their lines.
            if (block.isVisible() && bottom >= event->rect().top())
                painter.drawText(0, top, numberArea->width(), lineHeight, Qt::AlignRight,
                                 QString::number(block.blockNumber() + 1));
            block = block.next();
            top = bottom;
            bottom = top + qRound(blockBoundingRect(block).height());
        }
    }

    // The current line, and the bracket before or at the cursor with its partner.
    void updateSelections()
    {
        QList<QTextEdit::ExtraSelection> selections;
        QTextEdit::ExtraSelection line;
        line.format.setBackground(QColor(Qt::yellow).lighter(160));
        // Extends the background over the full line width. It works with a cursor that has no
        // selection, hence the clearSelection() below.
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = textCursor();
        line.cursor.clearSelection();
        selections.append(line);

        const int position = textCursor().position();
        // The bracket before the cursor goes first and the loop ends at the first pair found, so
        // between two brackets only the left one's pair is marked. At the start of the text
        // position - 1 is -1, which matchingBracket() answers with -1.
        for (int at : {position - 1, position}) {
            const int partner = matchingBracket(at);
            if (partner < 0)
                continue;
            for (int bracket : {at, partner}) {
                QTextEdit::ExtraSelection mark;
                mark.format.setForeground(QColor(Qt::red));
                mark.format.setBackground(QColor(Qt::magenta).lighter(190));
                mark.cursor = QTextCursor(document());
                mark.cursor.setPosition(bracket);
                mark.cursor.setPosition(bracket + 1, QTextCursor::KeepAnchor);
                selections.append(mark);
            }
            break;
        }
        setExtraSelections(selections);
    }

    // The position of the bracket that pairs with the one at the position, or -1.
    int matchingBracket(int at) const
    {
        if (at < 0)
            return -1;
        const QTextDocument* doc = document();
        const QChar c = doc->characterAt(at);
        const QString opening = QStringLiteral("([{");
        const QString closing = QStringLiteral(")]}");
        const int open = int(opening.indexOf(c));
        const int close = int(closing.indexOf(c));
        if (open < 0 && close < 0)
            return -1;
        const QChar self = c;
        const QChar other = open >= 0 ? closing.at(open) : opening.at(close);
        const int step = open >= 0 ? 1 : -1;
        const int end = doc->characterCount();
        int depth = 0;
        // Starts on the bracket itself, which brings depth to 1. In "(a(b))" from position 0 the
        // depth runs 1, 2, 1, 0 and position 5 is returned. Only brackets of the same kind count,
        // and an unpaired one is searched for to the end of the document in that direction.
        for (int p = at; p >= 0 && p < end; p += step) {
            const QChar here = doc->characterAt(p);
            if (here == self)
                ++depth;
            else if (here == other && --depth == 0)
                return p;
        }
        return -1;
    }

    NumberArea* numberArea;
    ClassicHighlighter* highlighter = nullptr;
};
