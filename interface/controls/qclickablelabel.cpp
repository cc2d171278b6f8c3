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
    if (m_fitsText && (type == QEvent::Polish || type == QEvent::FontChange || type == QEvent::StyleChange))
        fitText();
    return handled;
}
