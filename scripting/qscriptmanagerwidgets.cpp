// The widget classes of the script API: dialogs and wizards that scripts
// fill with labels, buttons, edits, check boxes, radio buttons and sliders in
// box and grid layouts, show modally and read back.

#include "scripting/qscriptmanager.h"

#include "scripting/widgets/widgetarguments.h"

#include "core/base/qprompt.h"
#include "scripting/binding/luaclass.h"
#include "scripting/widgets/boxlayout.h"
#include "scripting/widgets/gridlayout.h"

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QWizard>
#include <QWizardPage>

namespace {

int layoutMargin(QLayout* layout)
{
    // The left side can stand for all four because setLayoutMargin gives them one value.
    return layout->contentsMargins().left();
}

void setLayoutMargin(QLayout* layout, int margin)
{
    checkedLayoutArgument("Layout.margin", "margin", margin);
    layout->setContentsMargins(margin, margin, margin, margin);
}

void setLayoutSpacing(QLayout* layout, int spacing)
{
    layout->setSpacing(checkedLayoutArgument("Layout.spacing", "spacing", spacing));
}

QLayout* widgetLayout(QWidget* widget)
{
    // Null as long as no layout has been set.
    return widget->layout();
}

void setWidgetLayout(QWidget* widget, QLayout* layout)
{
    // Setting a layout makes the widgets in it children of this widget. Were one of them an
    // ancestor of the widget, the chain of parents would run in a circle, so the layout is
    // refused. The script gets no error, only a warning in the log, and goes on with the widget
    // unchanged.
    if (HeldWidgets::closesLoop(widget, layout)) {
        qWarning("QWidget::setLayout: a widget cannot hold its own ancestor");
        return;
    }
    // Qt keeps the first layout: a widget that already has one does not take another.
    widget->setLayout(layout);
}

// Modal, as every dialog of the program, through the prompt.
int dialogShow(QDialog* dialog)
{
    // Does not return until the dialog is closed. The result can be compared with the constants
    // Accepted and Rejected of Dialog, and wizards get the same function through their base.
    return QPrompt::exec(dialog);
}

int wizardAddPage(QWizard* wizard, QWizardPage* page)
{
    if (HeldWidgets::closesLoop(wizard, page)) {
        qWarning("QWizard::addPage: a wizard cannot hold its own ancestor");
        // Qt never gives a page the id -1, so a script can tell the refusal from a page that was
        // added.
        return -1;
    }
    return wizard->addPage(page);
}

void wizardSetPage(QWizard* wizard, int id, QWizardPage* page)
{
    // The same check as in wizardAddPage, but with no result: the script chose the id itself and
    // is not told of a refusal.
    if (HeldWidgets::closesLoop(wizard, page)) {
        qWarning("QWizard::setPage: a wizard cannot hold its own ancestor");
        return;
    }
    wizard->setPage(id, page);
}

// Label, Button, TextEdit, CheckBox and RadioBox: made with a parent, or with a text and a parent.
template <class T>
lua::Class<T> textWidget(lua_State* L, const char* name)
{
    // The class is returned so that the caller can chain the properties that differ from widget to
    // widget. The word template is needed in the chain because the type of cls depends on T.
    lua::Class<T> cls(L, name);
    cls.template base<QWidget>().template constructor<QWidget*>().template constructor<QString, QWidget*>();
    return cls;
}

} // namespace

void QScriptManager::registerWidgetBindings()
{
    lua_State* L = luaState;
    // Each class below that names a base comes after that base: the layouts after Layout,
    // WizardPage after Widget and Wizard after Dialog.
    lua::Class<QWidget>(L, "Widget").constructor<QWidget*>();

    // Has no constructor, so scripts create a BoxLayout or a GridLayout and use margin and spacing
    // through the base.
    lua::Class<QLayout>(L, "Layout")
        .property("margin", &layoutMargin, &setLayoutMargin)
        .property("spacing", &QLayout::spacing, &setLayoutSpacing);

    lua::Class<BoxLayout>(L, "BoxLayout")
        .base<QLayout>()
        .constant("Horizontal", QBoxLayout::LeftToRight)
        .constant("Vertical", QBoxLayout::TopToBottom)
        .constructor<QBoxLayout::Direction>()
        .def("addWidget", &BoxLayout::addWidget)
        .def("addLayout", &BoxLayout::addLayout);

    using GridWidget = QWidget* (GridLayout::*)(QWidget*, int, int);
    using GridWidgetSpan = QWidget* (GridLayout::*)(QWidget*, int, int, int, int);
    using GridLayoutCell = QLayout* (GridLayout::*)(QLayout*, int, int);
    using GridLayoutSpan = QLayout* (GridLayout::*)(QLayout*, int, int, int, int);
    // An overloaded method has no single address, so each cast picks one form: two integers for a
    // cell, four for a cell with its spans. Both forms share one name in Lua.
    lua::Class<GridLayout>(L, "GridLayout")
        .base<QLayout>()
        .constructor<>()
        .def("addWidget", static_cast<GridWidget>(&GridLayout::addWidget))
        .def("addWidget", static_cast<GridWidgetSpan>(&GridLayout::addWidget))
        .def("addLayout", static_cast<GridLayoutCell>(&GridLayout::addLayout))
        .def("addLayout", static_cast<GridLayoutSpan>(&GridLayout::addLayout));

    // Not a Widget to scripts: a dialog is never a parent or a layout's item.
    lua::Class<QDialog>(L, "Dialog")
        .constant("Accepted", QDialog::Accepted)
        .constant("Rejected", QDialog::Rejected)
        .constructor<>()
        .constructor<QWidget*>()
        .def("accept", &QDialog::accept)
        .def("reject", &QDialog::reject)
        .def("show", &dialogShow)
        .property("layout", &widgetLayout, &setWidgetLayout)
        .property("text", &QWidget::windowTitle, &QWidget::setWindowTitle);

    // Made without a parent, since the wizard takes the page over in addPage or setPage. Being a
    // Widget too, it can also end up inside a layout, which is why the loop checks cover pages.
    lua::Class<QWizardPage>(L, "WizardPage")
        .base<QWidget>()
        .constructor<>()
        .property("layout", &widgetLayout, &setWidgetLayout)
        .property("title", &QWizardPage::title, &QWizardPage::setTitle)
        .property("subTitle", &QWizardPage::subTitle, &QWizardPage::setSubTitle);

    lua::Class<QWizard>(L, "Wizard")
        .base<QDialog>()
        .constructor<>()
        .constructor<QWidget*>()
        .def("addPage", &wizardAddPage)
        .def("setPage", &wizardSetPage)
        .def("removePage", &QWizard::removePage)
        .def("currentPage", &QWizard::currentPage)
        .def("currentId", &QWizard::currentId);

    textWidget<QLabel>(L, "Label").property("text", &QLabel::text, &QLabel::setText);
    textWidget<QPushButton>(L, "Button").property("text", &QAbstractButton::text, &QAbstractButton::setText);
    textWidget<QLineEdit>(L, "TextEdit").property("text", &QLineEdit::text, &QLineEdit::setText);

    // The box holds its value within its range, by default 0 to 99 in Qt, and no range is offered
    // to scripts: assigning 150 reads back as 99.
    lua::Class<QSpinBox>(L, "IntEdit")
        .base<QWidget>()
        .constructor<QWidget*>()
        .property("value", &QSpinBox::value, &QSpinBox::setValue);
    // Qt's defaults apply here as well, 0 to 99.99 with two decimals, so 1.234 is rounded to 1.23.
    lua::Class<QDoubleSpinBox>(L, "FloatEdit")
        .base<QWidget>()
        .constructor<QWidget*>()
        .property("value", &QDoubleSpinBox::value, &QDoubleSpinBox::setValue);

    textWidget<QCheckBox>(L, "CheckBox")
        .property("text", &QAbstractButton::text, &QAbstractButton::setText)
        .property("checked", &QAbstractButton::isChecked, &QAbstractButton::setChecked);
    // Radio buttons with the same parent exclude each other: setting checked on one clears the
    // others, and the checked one of such a group cannot be cleared by assigning false.
    textWidget<QRadioButton>(L, "RadioBox")
        .property("text", &QAbstractButton::text, &QAbstractButton::setText)
        .property("checked", &QAbstractButton::isChecked, &QAbstractButton::setChecked);

    // The position is held within the current range, 0 to 99 at first, so a script has to set the
    // maximum before it: position 150 followed by maximum 200 leaves the slider at 99.
    lua::Class<QSlider>(L, "Slider")
        .base<QWidget>()
        .constructor<QWidget*>()
        .property("minimum", &QAbstractSlider::minimum, &QAbstractSlider::setMinimum)
        .property("maximum", &QAbstractSlider::maximum, &QAbstractSlider::setMaximum)
        .property("position", &QAbstractSlider::sliderPosition, &QAbstractSlider::setSliderPosition);
}
