/*
 * Builds the bar from a four-row table that ties each toggle to its setting, icon and tooltip. The
 * constructor loads the toggles from the configuration and the destructor stores them, so a change
 * made in between reaches the settings only when the bar is destroyed. Buttons and the Enter key
 * lead to the same slots, which read the fields and toggles afresh for each signal.
 */
#include "interface/find/qquickfind.h"

#include "interface/appearance/qiconsetmanager.h"
#include "core/base/qmugenmodel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
struct Toggle
{
    const char* setting;
    const char* icon;
    const char* toolTip;
};

// The row number is also the option's value: options() casts it to QQuickFindOption, so toggle 2
// checked sends QQuickFindOption(2), backward. Reordering the rows alone would give a toggle
// another option's setting, icon and tooltip.
const Toggle Toggles[4] = {
    {"quicksearch_regexp", "quick_search_regexp", QT_TRANSLATE_NOOP("QQuickFind", "Regular expression")},
    {"quicksearch_case", "quick_search_case", QT_TRANSLATE_NOOP("QQuickFind", "Case sensitive")},
    {"quicksearch_back", "quick_search_backward", QT_TRANSLATE_NOOP("QQuickFind", "Backward")},
    {"quicksearch_circular", "quick_search_circular", QT_TRANSLATE_NOOP("QQuickFind", "Circular")},
};
}  // namespace

QQuickFind::QQuickFind(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (QToolButton*& toggle : toggles) {
        toggle = new QToolButton(this);
        toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        toggle->setGeometry(0, 0, 20, 20);
        toggle->setCheckable(true);
    }
    findText = new QLineEdit(this);
    findText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(findText, &QLineEdit::returnPressed, this, &QQuickFind::find);
    findButton = new QPushButton(this);
    connect(findButton, &QPushButton::clicked, this, &QQuickFind::find);
    replaceText = new QLineEdit(this);
    replaceText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Enter in the replacement field replaces once; replacing all takes its own button.
    connect(replaceText, &QLineEdit::returnPressed, this, &QQuickFind::replace);
    replaceButton = new QPushButton(this);
    connect(replaceButton, &QPushButton::clicked, this, &QQuickFind::replace);
    replaceAllButton = new QPushButton(this);
    connect(replaceAllButton, &QPushButton::clicked, this, &QQuickFind::replaceAll);

    auto* row = new QHBoxLayout;
    for (QToolButton* toggle : toggles)
        row->addWidget(toggle);
    row->addWidget(findText);
    row->addWidget(findButton);
    row->addWidget(replaceText);
    row->addWidget(replaceButton);
    row->addWidget(replaceAllButton);
    setLayout(row);

    // Without a configuration the toggles stay unchecked.
    if (QMugenModel* config = QMugenModel::instance()) {
        for (int i = 0; i < 4; ++i)
            toggles[i]->setChecked(config->value(QLatin1String(Toggles[i].setting)).toBool());
    }
    // Both calls use the toggles and buttons without a null check, so they come after all of these
    // are created.
    retranslate();
    updateIcons();
}

QQuickFind::~QQuickFind()
{
    // The toggles are child widgets, deleted only after this body by the QWidget destructor, so
    // they can still be read here.
    if (QMugenModel* config = QMugenModel::instance()) {
        for (int i = 0; i < 4; ++i)
            config->value(QLatin1String(Toggles[i].setting)) = toggles[i]->isChecked();
    }
}

void QQuickFind::retranslate()
{
    // The table only marks its tooltips for translation; tr() looks them up here, in the current
    // language.
    for (int i = 0; i < 4; ++i)
        toggles[i]->setToolTip(tr(Toggles[i].toolTip));
    findButton->setText(tr("Find"));
    replaceButton->setText(tr("Replace"));
    replaceAllButton->setText(tr("Replace All"));
}

void QQuickFind::updateIcons()
{
    for (int i = 0; i < 4; ++i)
        toggles[i]->setIcon(QIconsetManager::iconOf(QLatin1String(Toggles[i].icon)));
}

QMap<QQuickFindOption, bool> QQuickFind::options() const
{
    QMap<QQuickFindOption, bool> map;
    for (int i = 0; i < 4; ++i)
        map.insert(QQuickFindOption(i), toggles[i]->isChecked());
    return map;
}

void QQuickFind::find()
{
    emit doFind(findText->text(), options());
    // Set after the signal, so the button ends up with the focus and the space bar repeats the
    // search.
    findButton->setFocus(Qt::OtherFocusReason);
}

void QQuickFind::replace()
{
    emit doReplace(findText->text(), replaceText->text(), options(), false);
    replaceButton->setFocus(Qt::OtherFocusReason);
}

void QQuickFind::replaceAll()
{
    emit doReplace(findText->text(), replaceText->text(), options(), true);
    replaceAllButton->setFocus(Qt::OtherFocusReason);
}

void QQuickFind::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    findText->selectAll();
    findText->setFocus(Qt::OtherFocusReason);
}
