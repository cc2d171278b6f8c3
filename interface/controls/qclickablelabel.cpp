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
