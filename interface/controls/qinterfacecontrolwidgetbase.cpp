/*
 * Builds, wires, places and retranslates the widgets of panel controls. createWidget picks the
 * widget by kind, sets it up from the text id and extra data, and connects it last, by the names
 * wiringOf gives; placeWidget then hands it to a page. retranslateWidget renews the texts that
 * came from the table. The extra data is kept as a bare pointer and read again on retranslation,
 * so it must outlive the control.
 */
#include "interface/controls/qinterfacecontrolwidgetbase.h"

#include "core/base/qtranslationunit.h"
#include "interface/qinterface.h"
#include "media/widgets/qpalettewidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeView>


namespace {
// The process-wide controller's text table. A control built without a
// controller reads the same texts from a table of its own: the table keeps
// no state, so both give a control the same words.
QTranslationUnit* controllerTexts()
{
    if (QInterface* controller = QInterface::instance())
        return controller->texts();
    static QTranslationUnit ownTexts;
    return &ownTexts;
}

// The widget's signal in the slot column and its setter in the signal column.
struct Wiring
{
    const char* changed;
    const char* setter;
};

// Either name may be null: a label has no change to report, and the list and tree views take no
// value. createWidget leaves out the connection for a null name.
Wiring wiringOf(int kind)
{
    switch (kind) {
    case QInterfaceControl::ToolButton:
        return {SIGNAL(clicked()), SLOT(trigger())};
    case QInterfaceControl::Label:
        return {nullptr, SLOT(setText(QString))};
    case QInterfaceControl::ScrollBar:
    case QInterfaceControl::SpinBox:
        return {SIGNAL(valueChanged(int)), SLOT(setValue(int))};
    case QInterfaceControl::LineEdit:
        return {SIGNAL(textChanged(QString)), SLOT(setText(QString))};
    case QInterfaceControl::DoubleSpinBox:
        return {SIGNAL(valueChanged(double)), SLOT(setValue(double))};
    case QInterfaceControl::CheckBox:
        return {SIGNAL(toggled(bool)), SLOT(setChecked(bool))};
    case QInterfaceControl::ComboBox:
        return {SIGNAL(currentIndexChanged(int)), SLOT(setCurrentIndex(int))};
    case QInterfaceControl::EditableComboBox:
        return {SIGNAL(editTextChanged(QString)), SLOT(setEditText(QString))};
    case QInterfaceControl::ListView:
    case QInterfaceControl::TreeView:
        return {SIGNAL(clicked(QModelIndex)), nullptr};
    case QInterfaceControl::PaletteView:
        return {SIGNAL(changed()), SLOT(setColorCount(ushort))};
    default:
        return {nullptr, nullptr};
    }
}
}  // namespace

QInterfaceControlWidgetBase::QInterfaceControlWidgetBase(int kind, int textId, const void* extra)
    : QInterfaceControl(kind)
    , m_textId(textId)
    , m_extra(extra)
{
}

QInterfaceControlWidgetBase::~QInterfaceControlWidgetBase() = default;

// Appends one item per text id up to the -1, so {12, 40, -1} gives two items, at index 0 and 1.
// Without the -1 the loop would run past the array. Existing items stay, so a refill has to clear
// the box first.
void QInterfaceControlWidgetBase::fillCombo(QWidget* widget, QTranslationUnit* texts) const
{
    auto* combo = static_cast<QComboBox*>(widget);
    if (!m_extra)
        return;
    for (const int* id = static_cast<const int*>(m_extra); *id != -1; ++id)
        combo->addItem(texts->text(uint(*id)));
}

// The result has no parent, so the caller owns it until it is placed. The extra data is cast by
// kind without a check: it must be the struct or id list that belongs to that kind, or null for
// the defaults.
QWidget* QInterfaceControlWidgetBase::createWidget(QObject* receiver, const char* slot, const char* signal,
                                                   const char* enabler)
{
    QTranslationUnit* texts = controllerTexts();
    const QString text = texts->text(uint(m_textId));
    QWidget* widget = nullptr;
    switch (kind()) {
    case ToolButton: {
        auto* button = new QToolButton;
        button->setText(text);
        widget = button;
        break;
    }
    case Label:
        widget = new QLabel(text);
        break;
    case ScrollBar: {
        auto* bar = new QScrollBar;
        // A scroll bar takes no focus by default; this lets it be reached by Tab or a click and
        // moved with the keys.
        bar->setFocusPolicy(Qt::StrongFocus);
        widget = bar;
        break;
    }
    case LineEdit:
        widget = new QLineEdit;
        break;
    case SpinBox: {
        auto* spin = new QSpinBox;
        // Widens the spin box's own default of 0 to 99, which would clamp larger or negative
        // values; a range in the extra data replaces it.
        spin->setRange(-99999, 99999);
        if (m_extra) {
            const auto* range = static_cast<const IntRange*>(m_extra);
            spin->setRange(range->minimum, range->maximum);
            // With tracking off, valueChanged waits for Enter or the loss of focus. Typing 250
            // then reports 250 once, not 2, 25 and 250.
            spin->setKeyboardTracking(!range->typedWhole);
        }
        widget = spin;
        break;
    }
    case DoubleSpinBox: {
        auto* spin = new QDoubleSpinBox;
        // The default of two decimals would round 0.1234 to 0.12.
        spin->setDecimals(4);
        spin->setRange(-99999.0, 99999.0);
        if (m_extra) {
            const auto* range = static_cast<const DoubleRange*>(m_extra);
            spin->setRange(range->minimum, range->maximum);
            spin->setSingleStep(range->singleStep);
        }
        widget = spin;
        break;
    }
    case CheckBox:
        widget = new QCheckBox(text);
        break;
    case ComboBox:
    case EditableComboBox: {
        auto* combo = new QComboBox;
        combo->setEditable(kind() == EditableComboBox);
        fillCombo(combo, texts);
        widget = combo;
        break;
    }
    case ListView: {
        auto* view = new QListView;
        if (m_extra) {
            const auto* options = static_cast<const ListOptions*>(m_extra);
            // Any view mode other than 1 gives the plain list.
            view->setViewMode(options->viewMode == 1 ? QListView::IconMode : QListView::ListMode);
            view->setUniformItemSizes(options->uniformItemSizes);
            view->setSelectionMode(options->extendedSelection ? QAbstractItemView::ExtendedSelection
                                                              : QAbstractItemView::SingleSelection);
        }
        widget = view;
        break;
    }
    case TreeView: {
        auto* view = new QTreeView;
        view->setHeaderHidden(true);
        widget = view;
        break;
    }
    case PaletteView:
        widget = new QPaletteWidget(nullptr);
        break;
    case Separator: {
        auto* line = new QFrame;
        line->setFrameShadow(QFrame::Sunken);
        widget = line;
        break;
    }
    default:
        // Leaves before the wiring below, which needs a widget; callers have to expect null for
        // such a kind.
        return nullptr;
    }

    // Connected only after the set-up above, so the receiver hears nothing of it. The first item
    // added to an empty combo box, for one, moves its index from -1 to 0 and emits
    // currentIndexChanged.
    const Wiring wiring = wiringOf(kind());
    if (receiver && slot && wiring.changed)
        QObject::connect(widget, wiring.changed, receiver, slot);
    // Signals and slots are matched by their text at run time: a wrong name or argument list still
    // compiles, and the connection just fails with a warning.
    if (receiver && signal && wiring.setter)
        QObject::connect(receiver, signal, widget, wiring.setter);
    if (receiver && enabler)
        QObject::connect(receiver, enabler, widget, SLOT(setEnabled(bool)));
    return widget;
}

QWidget* QInterfaceControlWidgetBase::placeWidget(QWidget* widget, QWidget* parent, const QString& name, int x,
                                                  int y, int w, int h)
{
    if (!widget)
        return nullptr;
    // Changing the parent takes the widget off its former page and hides it until it or its new
    // page is shown. It comes before the geometry, whose x and y are relative to the new parent.
    widget->setParent(parent);
    widget->setObjectName(name);
    widget->setGeometry(QRect(QPoint(x, y), widget->sizeHint()));
    // Equal minimum and maximum fix the size, overriding the hint just used: a widget with an 80
    // by 24 hint placed with 120 and 30 becomes 120 by 30. If either is negative, both are
    // ignored.
    if (w >= 0 && h >= 0) {
        widget->setMinimumSize(w, h);
        widget->setMaximumSize(w, h);
    }
    return widget;
}

void QInterfaceControlWidgetBase::retranslateWidget(QWidget* widget, QTranslationUnit* texts)
{
    // The cast makes one test serve both ends: 327 (NoText) is refused, and so is -1, which turns
    // into a huge unsigned number. Only ids 0 to 326 pass, for a combo box too, though its items
    // have ids of their own.
    if (!widget || !texts || uint(m_textId) > 326)
        return;
    switch (kind()) {
    case Label:
        static_cast<QLabel*>(widget)->setText(texts->text(uint(m_textId)));
        break;
    case ToolButton:
    case CheckBox:
        static_cast<QAbstractButton*>(widget)->setText(texts->text(uint(m_textId)));
        break;
    case ComboBox:
        if (m_extra) {
            static_cast<QComboBox*>(widget)->clear();
            fillCombo(widget, texts);
        }
        break;
    default:
        break;
    }
}
