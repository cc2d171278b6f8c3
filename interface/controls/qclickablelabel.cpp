#include "interface/controls/qclickablelabel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

QClickableLabel::QClickableLabel()
    : QLabel()
{
}

void QClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

QRect QClickableLabel::textArea() const
{
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int indent = this->indent();
    if (indent < 0 && frameWidth() > 0)
        indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0)
        area.adjust(indent, 0, -indent, 0);
    return area;
}

QString QClickableLabel::shownText() const
{
    const QString whole = text();
    const int room = textArea().width();
    const QFontMetrics metrics = fontMetrics();
    // The status texts change on every cursor move: most are short enough
    // to fit without being measured.
    if (qint64(whole.size()) * metrics.maxWidth() <= room)
        return whole;
    return metrics.elidedText(whole, Qt::ElideRight, qMax(0, room));
}

void QClickableLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textArea(), int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}

bool QClickableLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (isElided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}
