/*
 * Collects the settings for added sprites, starting from the palette numbers and axis the caller
 * passes in. The nine anchor buttons act as a group that may also be empty: an anchor switches the
 * typed axis off, and none brings it back. values() turns the form into plain numbers.
 */
#include "editors/sprites/dialogs/addspr.h"

#include "ui_addspr.h"

#include <QToolButton>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSpriteDialogResources()
{
    Q_INIT_RESOURCE(spritedialogs);
}

AddSpr::AddSpr(QWidget* parent, quint16 palGroup, quint16 palIndex, int axisX, int axisY)
    : QDialog(parent), ui(new Ui::AddSpr)
{
    initSpriteDialogResources();
    ui->setupUi(this);
    adjustSize();
    for (QToolButton* anchor : {ui->AxisNO, ui->AxisN, ui->AxisNL, ui->AxisO, ui->AxisC, ui->AxisL, ui->AxisSO,
                                ui->AxisS, ui->AxisSL})
        connect(anchor, &QToolButton::toggled, this, &AddSpr::axisToggled);
    ui->pGrp->setValue(palGroup);
    ui->pIdx->setValue(palIndex);
    ui->AxisX->setValue(axisX);
    ui->AxisY->setValue(axisY);
}

AddSpr::~AddSpr()
{
    delete ui;
}

AddSprValues AddSpr::values() const
{
    AddSprValues v;
    v.axisX = ui->AxisX->value();
    v.axisY = ui->AxisY->value();
    v.group = quint16(ui->Grp->value());
    v.firstIndex = quint16(ui->Img->value());
    v.palGroup = quint16(ui->pGrp->value());
    v.palIndex = quint16(ui->pIdx->value());
    v.stepOne = ui->OneInc->isChecked();
    const QToolButton* anchors[] = {ui->AxisNO, ui->AxisN, ui->AxisNL, ui->AxisO, ui->AxisC,
                                    ui->AxisL,  ui->AxisSO, ui->AxisS, ui->AxisSL};
    // The array order defines the result: AxisC, at k = 4, gives 5. With no button checked, the
    // position keeps its default 0.
    for (int k = 0; k < 9; ++k) {
        if (anchors[k]->isChecked()) {
            v.axisPosition = quint8(k + 1);
            break;
        }
    }
    v.paletteMode = quint8(ui->pal->currentIndex());
    v.cropMode = quint8(ui->cropImg->currentIndex());
    v.reversed = ui->reversed->isChecked();
    return v;
}

void AddSpr::on_pal_currentIndexChanged(int index)
{
    // Index 0 keeps the image's own palette, so the target numbers matter only from 1 on.
    ui->pGrp->setEnabled(index > 0);
    ui->pIdx->setEnabled(index > 0);
}

void AddSpr::axisToggled(bool checked)
{
    if (!m_guard)
        return;
    if (checked) {
        m_guard = false;
        auto* sender = qobject_cast<QToolButton*>(QObject::sender());
        if (sender && sender->parentWidget()) {
            // Unchecks every other tool button below the same parent, so an unrelated one placed
            // there would be cleared as well. The nested toggles return at the guard, and only the
            // outer call sets the axis fields.
            for (QToolButton* other : sender->parentWidget()->findChildren<QToolButton*>()) {
                if (other != sender)
                    other->setChecked(false);
            }
        }
        m_guard = true;
    }
    ui->AxisX->setEnabled(!checked);
    ui->AxisY->setEnabled(!checked);
}

void AddSpr::on_buttonBox_clicked(QAbstractButton* button)
{
    if (ui->buttonBox->standardButton(button) == QDialogButtonBox::Ok)
        accept();
    else
        reject();
}
