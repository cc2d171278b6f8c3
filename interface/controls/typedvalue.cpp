#include "interface/controls/typedvalue.h"

#include <QAbstractSpinBox>
#include <QApplication>

void commitTypedValue()
{
    // The focus is on the field's own line edit, a child of the field.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto* field = qobject_cast<QAbstractSpinBox*>(widget)) {
            field->interpretText();
            return;
        }
    }
}
