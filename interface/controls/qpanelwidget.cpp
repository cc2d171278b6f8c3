#include "interface/controls/qpanelwidget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextOption>

QPanelWidget::QPanelWidget(QWidget* parent)
    : QWidget(parent)
{
    // Fixed, not scaled with the band: pages always begin 30 px below the top.
    setContentsMargins(2, 30, 2, 2);
}

QPanelWidget::~QPanelWidget() = default;

void QPanelWidget::setTitle(const QString& title)
{
    m_title = title;
    update();
}

void QPanelWidget::setTitleMetrics(int top, int height)
{
    m_titleTop = top;
    m_titleHeight = height;
}

void QPanelWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // The widget primitive is what lets a style sheet paint a plain widget.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(0, m_titleTop, width(), m_titleHeight), m_title,
                     QTextOption(Qt::AlignCenter));
}
