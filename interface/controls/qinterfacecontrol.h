#pragma once
// A named panel control: a piece of interface an editor offers without
// deciding where it is shown. Presets place it on a panel page by name; the
// control keeps no placement of its own, so a later preset can move it.

#include <QString>

class QTranslationUnit;
class QWidget;

class QInterfaceControl
{
public:
    // Widget kinds; an action control is a tool button.
    enum Kind {
        ToolButton = 1,
        Label = 2,
        ScrollBar = 3,
        LineEdit = 4,
        SpinBox = 5,
        DoubleSpinBox = 6,
        CheckBox = 7,
        ComboBox = 8,
        EditableComboBox = 9,
        ListView = 10,
        TreeView = 11,
        PaletteView = 12,
        Separator = 13
    };

    explicit QInterfaceControl(int kind) : m_kind(kind) {}
    virtual ~QInterfaceControl();

    int kind() const { return m_kind; }

    // Takes the control's widgets off their pages.
    virtual void release() = 0;
    virtual QWidget* widget(int index) = 0;
    // w or h negative: the widget keeps its size hint.
    virtual QWidget* place(QWidget* parent, const QString& name, int x, int y, int w, int h,
                           QTranslationUnit* texts) = 0;
    virtual void retranslate(QTranslationUnit* texts) = 0;

private:
    int m_kind;
};
