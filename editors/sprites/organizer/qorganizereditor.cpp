/*
 * Shows the sprite organizer's rows in a list and turns the selection into moves on the model
 * behind it. activate(true) asks for that model through the object signal, puts it in the list and
 * works out whether the commands are enabled; setProject drops it again. The move slots take the
 * sorted selection from selectedRows, compute a target row and pass both to moveRowsUp or
 * moveRowsDown, which end in finish and its changed signal. The automatic order skips the
 * selection and works on the whole model.
 */
#include "editors/sprites/organizer/qorganizereditor.h"

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/qinterface.h"

#include <QItemSelectionModel>
#include <QListView>

#include <algorithm>

namespace {
const int SpriteEditorScope[] = {1, -1};
const int GlobalScope[] = {7, -1};

// One row of the table from which the constructor makes an action and its control. The key names
// both, and the slot is text resolved at run time, so it must match a declared slot exactly.
struct MoveCommand
{
    const char* key;
    int textId;
    const char* slot;
};

const MoveCommand MoveCommands[] = {
    {"org_up", 236, SLOT(moveUp())},         {"org_down", 237, SLOT(moveDown())},
    {"org_up_10", 238, SLOT(moveUp10())},    {"org_down_10", 239, SLOT(moveDown10())},
    {"org_top", 240, SLOT(moveTop())},       {"org_bottom", 241, SLOT(moveBottom())},
    {"org_auto", 242, SLOT(moveAuto())},
};

// The control receives the address of this object, which stays valid because it lives as long as
// the program.
const QInterfaceControlWidgetBase::ListOptions ListSettings{0, true, true};
}  // namespace

QOrganizerEditor::QOrganizerEditor()
{
    QInterface* controller = QInterface::instance();
    QActionManager* actions = controller->actions();
    QAction2* palette = actions->createAction(SpriteEditorScope, QStringLiteral("org_palette"), 114, true, this,
                                              SLOT(palToggled(bool)));
    m_palette = palette;
    controller->addControl(QStringLiteral("org_list"),
                           new QInterfaceControlWidget(QInterfaceControl::ListView,
                                                       QInterfaceControlWidgetBase::NoText, nullptr, nullptr,
                                                       nullptr, nullptr, &ListSettings));
    for (const MoveCommand& command : MoveCommands) {
        QAction2* action = actions->createAction(GlobalScope, QLatin1String(command.key), command.textId, false, this,
                                                 command.slot, SIGNAL(enabled(bool)));
        // There is no model yet, so the commands start disabled until updateEnabled emits
        // enabled(bool).
        action->setEnabled(false);
        controller->addControl(QLatin1String(command.key), new QInterfaceControlAction(action));
    }
    controller->addControl(QStringLiteral("org_palette"), new QInterfaceControlAction(palette));
    // The list can be looked up once org_list has been added. The cast gives null for any other
    // kind of widget, hence the checks of m_list elsewhere.
    m_list = qobject_cast<QListView*>(controller->controlWidget(QStringLiteral("org_list"), 0));
}

QOrganizerEditor::~QOrganizerEditor() = default;

bool QOrganizerEditor::palettes() const
{
    return m_palette && m_palette->isChecked();
}

void QOrganizerEditor::activate(bool on)
{
    QInterfaceExtraEditor::activate(on);
    if (on) {
        QInterface* controller = QInterface::instance();
        if (m_palette)
            m_palette->setVisible(controller->currentEditorId() == MainEditor::Sprites);
        // The signal's return value is the model supplied by the connected slot; with no slot
        // connected it is null and the list is emptied.
        m_object = emit object(palettes());
        if (m_list)
            m_list->setModel(m_object.data());
    }
    updateEnabled();
}

void QOrganizerEditor::setProject(QProject*)
{
    // Until the next activate(true) the null model makes selectedRows return nothing and moveAuto
    // return early.
    m_object = nullptr;
    if (m_list)
        m_list->setModel(nullptr);
}

void QOrganizerEditor::updateEnabled()
{
    m_enabled = QMugenModel::setting("show_organizer").toBool() && m_object && m_object->rowCount() > 0;
    emit enabled(m_enabled);
}

QList<int> QOrganizerEditor::selectedRows() const
{
    QList<int> rows;
    // Row numbers count only while the list shows this very model; otherwise they would point at
    // other rows.
    if (!m_enabled || !m_object || !m_list || m_list->model() != m_object.data() || !m_list->selectionModel())
        return rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows(0))
        rows.append(index.row());
    // The selection comes in no fixed order, while the callers rely on first and last being the
    // outermost rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Gathers the rows into one block starting at target. Going from the top keeps the row numbers
// still to come valid: rows 3 and 5 with target 2 give move(3, 2) and move(5, 3).
void QOrganizerEditor::moveRowsUp(const QList<int>& rows, int target)
{
    for (int i = 0; i < rows.size(); ++i)
        m_object->move(uint(rows.at(i)), uint(target + i));
    finish(target);
}

// Here target is where the last row lands, and the work goes from the bottom: rows 3 and 5 with
// target 6 give move(5, 6) and move(3, 5).
void QOrganizerEditor::moveRowsDown(const QList<int>& rows, int target)
{
    const int c = int(rows.size());
    for (int i = 0; i < c; ++i)
        m_object->move(uint(rows.at(c - 1 - i)), uint(target - i));
    finish(target);
}

void QOrganizerEditor::finish(int visibleRow)
{
    if (m_list && m_object)
        m_list->scrollTo(m_object->index(visibleRow, 0), QAbstractItemView::EnsureVisible);
    emit changed(palettes());
}

void QOrganizerEditor::moveUp()
{
    const QList<int> rows = selectedRows();
    if (!rows.isEmpty() && rows.first() >= 1)
        moveRowsUp(rows, rows.first() - 1);
}

void QOrganizerEditor::moveUp10()
{
    const QList<int> rows = selectedRows();
    // The step shrinks near the top: a first row of 25 goes to 15, one of 4 goes to 0.
    if (!rows.isEmpty() && rows.first() >= 1)
        moveRowsUp(rows, rows.first() - std::min(rows.first(), 10));
}

void QOrganizerEditor::moveTop()
{
    const QList<int> rows = selectedRows();
    if (!rows.isEmpty() && rows.first() >= 1)
        moveRowsUp(rows, 0);
}

void QOrganizerEditor::moveDown()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const int n = m_object->rowCount();
    if (rows.last() + 1 < n)
        moveRowsDown(rows, rows.last() + 1);
}

void QOrganizerEditor::moveDown10()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const int n = m_object->rowCount();
    const int l = rows.last();
    // With 100 rows and the last selected row at 95, the step is 4 and the block ends at row 99.
    if (l < n - 1)
        moveRowsDown(rows, l + std::min(n - 1 - l, 10));
}

void QOrganizerEditor::moveBottom()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const int n = m_object->rowCount();
    if (rows.last() < n - 1)
        moveRowsDown(rows, n - 1);
}

void QOrganizerEditor::moveAuto()
{
    if (!m_enabled || !m_object)
        return;
    m_object->autoOrganize();
    emit changed(palettes());
}

void QOrganizerEditor::palToggled(bool)
{
    // The flag is not needed, since activate reads the toggle through palettes() and fetches the
    // matching model.
    activate(true);
}
