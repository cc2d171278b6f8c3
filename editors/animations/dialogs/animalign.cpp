/*
 * Applies one operation with an x and a y value to every frame of the selected animations. Frame
 * offsets are read and written back through the model, while collision boxes are edited in place
 * through the lists it hands out, so the slot itself marks the model modified and signals the
 * change once at the end. The dialog's list shows that same model, so a selected row number is
 * also the action index.
 */
#include "editors/animations/dialogs/animalign.h"

#include "editors/sprites/dialogs/archive/rowselection.h"
#include "media/animations/qanimations.h"

#include "ui_animalign.h"

#include <QItemSelectionModel>

#include <limits>

namespace {
// Sums and products are formed in 64 bits, then kept to what a box or an
// offset holds, instead of wrapping round to the far side.
int clamped(qint64 value)
{
    // Bounded while still 64 bits wide, so 2147483647 + 10 stays 2147483647 after narrowing.
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

// Truncated toward zero, as C++ divides: -3 * 50 / 100 gives -1.
int scaled(int coordinate, int percent)
{
    return clamped(qint64(coordinate) * percent / 100);
}

// One box after the operation with the values x and y; coordinates stay in
// the 32-bit range however far the values push them.
QRect changedBox(const QRect& box, int operation, int x, int y)
{
    int x1, y1, x2, y2;
    // Works on corners rather than a position and size, so that one edge can move while the
    // opposite one stays.
    box.getCoords(&x1, &y1, &x2, &y2);
    switch (operation) {
    case AnimAlign::OffsetBoxes:
        x1 = clamped(qint64(x1) + x);
        x2 = clamped(qint64(x2) + x);
        y1 = clamped(qint64(y1) + y);
        y2 = clamped(qint64(y2) + y);
        break;
    case AnimAlign::ResizeTopLeft:
        // Subtracted so that a positive value enlarges the box: a left edge at 10 with x = 4 moves
        // to 6. A negative value shrinks it.
        x1 = clamped(qint64(x1) - x);
        y1 = clamped(qint64(y1) - y);
        break;
    case AnimAlign::ResizeBottomRight:
        x2 = clamped(qint64(x2) + x);
        y2 = clamped(qint64(y2) + y);
        break;
    case AnimAlign::ScaleBoxes:
        // Scales about the origin, not the box's own centre: edges -30 and 40 at 150 percent
        // become -45 and 60, so a box away from the origin also shifts.
        x1 = scaled(x1, x);
        x2 = scaled(x2, x);
        y1 = scaled(y1, y);
        y2 = scaled(y2, y);
        break;
    default:
        break;
    }
    QRect result;
    result.setCoords(x1, y1, x2, y2);
    return result;
}
}  // namespace

AnimAlign::AnimAlign(QWidget* parent, QAnimations* animations)
    : QDialog(parent), ui(new Ui::AnimAlign), m_animations(animations)
{
    ui->setupUi(this);
    adjustSize();
    ui->list->setModel(animations);
}

AnimAlign::~AnimAlign()
{
    delete ui;
}


void AnimAlign::on_pushButton_clicked()
{
    if (!m_animations || !ui->list->selectionModel())
        return;
    const QModelIndexList rows = ui->list->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    const int x = ui->xVal->value();
    const int y = ui->yVal->value();
    // The list index is used directly as an Operation, so the entries in the form must keep the
    // order of the enum. With no entry chosen it is -1 and neither branch below runs.
    const int operation = ui->mode->currentIndex();
    bool boxesChanged = false;
    for (const QModelIndex& row : rows) {
        const int action = row.row();
        for (int frame = 0; frame < m_animations->frameCount(action); ++frame) {
            if (operation == OffsetAxis) {
                // A local copy, which takes effect only through setFrame().
                AnimFrameData data = m_animations->frame(action, frame);
                data.x = clamped(qint64(data.x) + x);
                data.y = clamped(qint64(data.y) + y);
                m_animations->setFrame(action, frame, data);
            } else if (operation >= OffsetBoxes && operation <= ScaleBoxes) {
                // Relies on the kinds from Clsn1 to Clsn2Default being consecutive values; a kind
                // without a list is skipped.
                for (int kind = Clsn1; kind <= Clsn2Default; ++kind) {
                    QList<QRect>* boxes = m_animations->clsnList(action, frame, kind);
                    if (!boxes)
                        continue;
                    for (QRect& box : *boxes)
                        box = changedBox(box, operation, x, y);
                }
                boxesChanged = true;
            }
        }
    }
    // The boxes were edited in place: the list says so itself.
    if (boxesChanged) {
        m_animations->modified = true;
        emit m_animations->changed();
    }
    // The dialog's own signal, which hides QWidget::update(). It follows both offset and box
    // operations, but is not reached when no row is selected.
    emit update();
}

void AnimAlign::on_pushButton_2_clicked()
{
    reject();
}

void AnimAlign::on_pushButton_3_clicked()
{
    // Inverts the selection; without a model the row count passed is 0.
    selectRows(ui->list, m_animations ? m_animations->rowCount() : 0, QItemSelectionModel::Toggle);
}

void AnimAlign::on_pushButton_4_clicked()
{
    selectRows(ui->list, m_animations ? m_animations->rowCount() : 0, QItemSelectionModel::Clear);
}

void AnimAlign::on_pushButton_5_clicked()
{
    selectRows(ui->list, m_animations ? m_animations->rowCount() : 0, QItemSelectionModel::Select);
}
