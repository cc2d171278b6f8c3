#pragma once
// Base of the panel controls whose widgets come from the widget factory: a
// text id and the kind's constant extra data (ranges, item text ids, view
// options; see the extra structs below).

#include "interface/controls/qinterfacecontrol.h"

class QObject;

class QInterfaceControlWidgetBase : public QInterfaceControl
{
public:
    // Text id of a widget without text of its own; retranslation leaves it alone.
    enum { NoText = 327 };

    // Extra data of a spin box.
    struct IntRange
    {
        int minimum;
        int maximum;
        // The value counts once typed whole (Enter, leaving the field), not
        // at each keystroke: for values a refusal or a question guards.
        bool typedWhole = false;
    };
    // Extra data of a double spin box.
    struct DoubleRange
    {
        double minimum;
        double maximum;
        double singleStep;
    };
    // Extra data of a list view.
    struct ListOptions
    {
        int viewMode;  // 0 list, 1 icons
        bool uniformItemSizes;
        bool extendedSelection;
    };
    // Combo boxes take a list of text ids ended by -1.

    QInterfaceControlWidgetBase(int kind, int textId, const void* extra);
    ~QInterfaceControlWidgetBase() override;

    int textId() const { return m_textId; }
    const void* extra() const { return m_extra; }

    // Makes the kind's widget without a parent and wires it: the widget's
    // change signal to the receiver's slot, the receiver's signal to the
    // widget's setter, the enabling signal to setEnabled(bool). Null for an
    // unknown kind.
    QWidget* createWidget(QObject* receiver, const char* slot, const char* signal, const char* enabler);
    // w or h negative: the widget keeps its size hint.
    QWidget* placeWidget(QWidget* widget, QWidget* parent, const QString& name, int x, int y, int w, int h);
    void retranslateWidget(QWidget* widget, QTranslationUnit* texts);

private:
    void fillCombo(QWidget* combo, QTranslationUnit* texts) const;

    int m_textId;
    const void* m_extra;
};
