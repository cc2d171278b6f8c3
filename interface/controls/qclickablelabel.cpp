#include "interface/controls/qclickablelabel.h"

#include <QMouseEvent>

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

void QClickableLabel::fitText()
{
    m_fitsText = true;
    // Measuring the text lays it out; only a text longer than any shown since
    // the last measure can need more room.
    if (text().size() <= m_longestText)
        return;
    measure();
}

void QClickableLabel::measure()
{
    m_longestText = text().size();
    const int needed = sizeHint().width();
    if (needed > minimumWidth())
        setFixedWidth(needed);
    const int height = sizeHint().height();
    if (height != minimumHeight() || height != maximumHeight())
        setFixedHeight(height);
}

bool QClickableLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    const QEvent::Type type = event->type();
    // Another font may give any text another width.
    if (m_fitsText && (type == QEvent::Polish || type == QEvent::FontChange || type == QEvent::StyleChange))
        measure();
    return handled;
}
