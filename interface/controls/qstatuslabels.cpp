/*
 * Lays out four labels in equal shares of a row by hand, without a layout. fit sets their sizes
 * from the row's width and from rowHeight, and runs at construction, on a resize, and when the
 * event filter sees a label's font or style change.
 */
#include "interface/controls/qstatuslabels.h"

#include "interface/controls/qclickablelabel.h"

#include <QEvent>

QStatusLabels::QStatusLabels(QWidget* parent)
    : QWidget(parent)
{
    for (QClickableLabel*& label : m_labels) {
        label = new QClickableLabel;
        label->setParent(this);
        // Elided as plain text: a file name is never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(this);
    }
    // Ignored lets the window set the width whatever the hint says; Fixed holds the height to the
    // hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    fit();
}

// The tallest label decides: its font height plus its contents margins and its own margin, above
// and below.
int QStatusLabels::rowHeight() const
{
    int height = 0;
    for (const QClickableLabel* label : m_labels) {
        const QMargins margins = label->contentsMargins();
        height = qMax(height, label->fontMetrics().height() + margins.top() + margins.bottom() + 2 * label->margin());
    }
    return height;
}

QSize QStatusLabels::sizeHint() const
{
    return QSize(0, rowHeight());
}

QSize QStatusLabels::minimumSizeHint() const
{
    return sizeHint();
}

void QStatusLabels::fit()
{
    const int row = width();
    const int height = qMax(this->height(), rowHeight());
    for (int i = 0; i < Count; ++i) {
        // Both edges come from the whole width, so rounding leaves no gap or overlap: a width of
        // 10 gives edges 0, 2, 5, 7 and 10, and labels 2, 3, 2 and 3 wide.
        const int left = row * i / Count;
        const int right = row * (i + 1) / Count;
        m_labels[i]->setGeometry(left, 0, right - left, height);
        m_labels[i]->setFixedSize(right - left, height);
    }
}

void QStatusLabels::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

bool QStatusLabels::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // A style sheet's font or padding may need another height.
        updateGeometry();
        fit();
        break;
    default:
        break;
    }
    // The event is only observed; the label still handles it.
    return QWidget::eventFilter(watched, event);
}
