#pragma once
// The box layout that scripts build: additions return what they added, so a
// script can keep working on it.

#include "scripting/widgets/heldwidgets.h"

#include <QBoxLayout>

class BoxLayout : public QBoxLayout
{
    Q_OBJECT
public:
    explicit BoxLayout(QBoxLayout::Direction direction);
    ~BoxLayout() override;

    QWidget* addWidget(QWidget* widget);
    QLayout* addLayout(QLayout* layout);

private:
    HeldWidgets m_held;
};
