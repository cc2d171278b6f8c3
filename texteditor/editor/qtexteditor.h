#pragma once
// The code editor: a plain-text editor that shows one document at a time,
// with a margin of line numbers and fold markers, a current-line highlight,
// bracket matching, the nested block ranges around the cursor, folding with a
// preview of the folded text, word completion chosen by what the line ends
// with, and tool tips from the checker's marks.

#include "texteditor/document/textcursorstate.h"
#include "texteditor/editor/completionkey.h"
#include "texteditor/editor/texteditorlists.h"

#include <QBasicTimer>
#include <QColor>
#include <QList>
#include <QFont>
#include <QMap>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextEdit>

#include <map>

class QCompleter;
class QEditorExtraArea;
class QStringListModel;
class QSyntaxProcessor;
class QTimer;
struct TextBlockMessage;

class QTextEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    enum SelectionKind { CurrentLineKind, ParenthesisKind };

    explicit QTextEditor(QWidget* parent = nullptr);
    ~QTextEditor() override;

    // Shows another document; null shows none.
    void setDocument(QTextDocument* document);
    // Line and column are held to the document as it now is.
    void restoreState(const TextCursorState& state);
    // The cursor's line and column and the scroll position now.
    TextCursorState state() const;
    // line from 0; mode 0 plain, 1 the line at the top of the view, 2 the
    // line towards the middle of the view.
    void gotoLine(int line, int mode);
    bool loadCompletion(const QString& path);
    // Applies the current value of highlightBlocks.
    void setBlockHighlight();

    virtual int extraAreaWidth();
    virtual void extraAreaPaintEvent(QPaintEvent* event);
    virtual void extraAreaLeaveEvent(QEvent* event);
    virtual void extraAreaMouseEvent(QMouseEvent* event);

    // The width of the fold column: the smallest odd number above the line spacing.
    static int foldBoxSize(const QFontMetrics& metrics);
    // The fold column's strip beside the innermost block range, in margin
    // coordinates; null when no range is shown.
    QRect blockRangeMarkerRect();
    // The collapsed header whose fold box holds the viewport point, or an invalid block.
    QTextBlock foldBoxAt(const QPoint& pos, QRect* boxRect = nullptr);
    void drawFoldMarker(QPainter* painter, const QRect& rect, bool expanded);
    // Collapses the fold the header heads when it is open, expands it otherwise.
    void toggleFold(const QTextBlock& header);
    void moveCursorOutOfFold(bool ensureVisible);
    void clearVisibleFoldedBlock();
    int visibleLineCount() const;
    int blockIndentX(const QTextBlock& block);

    void setExtraSelections(SelectionKind kind, const QList<QTextEdit::ExtraSelection>& list);
    void updateHighlights();
    void updateCurrentLineHighlight();
    void drawFoldPreview(QPainter* painter, QTextBlock block, QPointF position, const QRect& clip);
    // The text column under a point: the character cell it is in, with the
    // cells past the end of the line counted in spaces. nearest is the
    // cursor placed at the point.
    int columnAt(const QTextCursor& nearest, const QPoint& point) const;
    // Marks of no length get their wavy underline over one column, as no
    // character format can carry it.
    void paintEmptyMarks(QPainter& painter, const QTextBlock& block, const QPointF& offset);
    // Where a mark of the block stands in the viewport.
    QRect markRect(const QTextBlock& block, const TextBlockMessage& mark) const;

    QColor currentLineColor;
    QColor blockRangeColor;
    QTextCharFormat parenthesisFormat;
    QTextCharFormat parenthesisRangeFormat;
    bool showLineNumbers = true;
    bool showFoldingMarkers = true;
    bool highlightCurrentLine = true;
    bool highlightBlocks = false;
    bool matchParentheses = true;
    QCompleter* completer = nullptr;
    // Owned, without parent objects.
    QMap<CompletionKey, QStringListModel*> completionModels;
    int lastCursorBlock = -1;
    int visibleFoldedBlock = -1;
    int suggestedFoldedBlock = -1;
    QList<QTextEdit::ExtraSelection> currentLineSelections;
    QList<QTextEdit::ExtraSelection> parenthesisSelections;
    QTimer* parenthesisTimer = nullptr;
    TextEditorLists blockRanges;
    QTimer* blockHighlightTimer = nullptr;
    QBasicTimer foldedBlockTimer;
    bool mouseOnFoldMarker = false;
    QBasicTimer autoScrollTimer;
    QEditorExtraArea* extraArea = nullptr;
    int extraAreaSelectionAnchor = -1;
    int highlightedRangeBlock = -1;
    // The word the caret stands in or just after, as completion reads it.
    QString wordAtCursor() const;
    // The list for a line whose text before the cursor, spaces left out, is
    // lineText: the first prefix in order that ends it, the list of the
    // line's section before the prefix's list of every section. Null for none.
    QStringListModel* completionModelFor(const QString& lineText, const QTextBlock& line) const;
    // The name of the section a line is in: the first word of the nearest
    // header ("[Statedef 200]" gives "Statedef") at or above it; empty above
    // the first header.
    static QString sectionOf(QTextBlock line);

signals:
    void requestBlockUpdate(const QTextBlock& block);
    void cursorChanged(const QPoint& position);
    void currentLineChanged(int block);

public slots:
    void slotUpdateExtraAreaWidth();
    void slotUpdateRequest(const QRect& rect, int dy);
    void slotCursorPositionChanged();
    void slotUpdateBlockNotify(const QTextBlock& block);
    void slotSelectionChanged();
    void insertCompletion(const QString& completion);
    void parenthesesMatchingTimeOut();
    void blockHighlightTimeOut();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Hides the tip of a mark that is gone or changed since it was shown.
    void dropStaleMarkTip();

    void emitCursorChanged();
    void autoScrollTick();
    void extendLineSelection(const QTextBlock& pointed);
    // The bands of the block ranges behind the lines the update rectangle reaches.
    void paintBlockRanges(QPainter& painter, const QPointF& offset, int viewportWidth, const QRect& updateRect);
    void paintFoldBoxes(QPainter& painter, const QRect& updateRect);
    QRectF foldBoxRect(const QTextBlock& header, qreal top) const;
    // The block after a hidden run: the one holding the hidden block's first line.
    QTextBlock skipHidden(const QTextBlock& hidden) const;
    // The starts and ends of the ranges around the block, found again only
    // when the levels they come from may have changed.
    void findBlockRanges(const QTextBlock& around, TextEditorLists& found);

    // Draws one line of the margin over its background in the margin's picture, of fold
    // boxes of side s in the column from foldX.
    struct MarginLine;
    void paintMarginLine(QPainter& painter, const MarginLine& line, int s, int foldX);

    // The margin as last drawn: its picture and, by top, the look of each
    // line drawn in it. A line that looks the same is copied from the picture
    // instead of drawn again; anything that changes every line's look (size,
    // colours, font, document, scrolling) forgets the lines.
    struct MarginLine
    {
        qreal top = 0;
        qreal height = 0;
        int number = -1;
        int look = 0;
        bool operator==(const MarginLine& other) const
        {
            return top == other.top && height == other.height && number == other.number && look == other.look;
        }
    };
    struct MarginFrame
    {
        QSize size;
        qreal ratio = 0;
        QColor base;
        QColor numbers;
        QFont font;
        const QTextDocument* document = nullptr;
        bool lineNumbers = false;
        bool foldingMarkers = false;
        bool operator==(const MarginFrame& other) const
        {
            return size == other.size && ratio == other.ratio && base == other.base && numbers == other.numbers
                   && font == other.font && document == other.document && lineNumbers == other.lineNumbers
                   && foldingMarkers == other.foldingMarkers;
        }
    };
    struct MarginPicture
    {
        QPixmap picture;
        MarginFrame frame;
        std::map<qreal, MarginLine> lines;
    };
    MarginPicture margin;

    // The ranges last found, around a block of the given fold level: they
    // hold for every block of that level within the innermost one while the
    // processor's fold revision stays the same.
    struct RangeCache
    {
        QPointer<QSyntaxProcessor> processor;
        quint64 revision = 0;
        int block = -1;
        int level = 0;
        QList<int> starts;
        QList<int> ends;
    };
    RangeCache rangeCache;

    // The mark whose text the tool tip shows: where it starts (the cursor
    // follows edits) and the text shown; empty when no mark's tip is up.
    QTextCursor m_tipMark;
    QString m_tipText;
};
