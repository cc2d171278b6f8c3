#pragma once
// The grid layout that scripts build: additions return what they added, so a
// script can keep working on it.

#include "scripting/widgets/heldwidgets.h"

#include <QGridLayout>

class GridLayout : public QGridLayout
{
    Q_OBJECT
public:
    GridLayout();
    ~GridLayout() override;

    QWidget* addWidget(QWidget* widget, int row, int column);
    QWidget* addWidget(QWidget* widget, int row, int column, int rowSpan, int columnSpan);
    QLayout* addLayout(QLayout* layout, int row, int column);
    QLayout* addLayout(QLayout* layout, int row, int column, int rowSpan, int columnSpan);

private:
    HeldWidgets m_held;
};
