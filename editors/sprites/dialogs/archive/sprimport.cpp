/*
 * Gathers the settings for copying sprites out of another open project. Editing a number ticks the
 * option it belongs to, and options() reads the widgets into one record, to be called before the
 * dialog is destroyed.
 */
#include "editors/sprites/dialogs/archive/sprimport.h"

#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/dialogs/archive/otherprojects.h"


#include <utility>

#include "ui_sprimport.h"

sprimport::sprimport(QWidget* parent) : QDialog(parent), ui(new Ui::sprimport)
{
    ui->setupUi(this);
    adjustSize();
    fillOtherProjects(ui->projList, QInterface::instance() ? QInterface::instance()->project(-1) : nullptr);
    // Connected after setupUi, so the values the form starts with do not tick an option.
    connect(ui->grpFrom, &QSpinBox::valueChanged, this, &sprimport::grpFChanged);
    connect(ui->grpTo, &QSpinBox::valueChanged, this, &sprimport::grpTChanged);
    connect(ui->addVal, &QSpinBox::valueChanged, this, &sprimport::numChanged);
}

sprimport::~sprimport()
{
    delete ui;
}

void sprimport::on_buttonBox_accepted()
{
    accept();
}

void sprimport::on_buttonBox_rejected()
{
    reject();
}

// Raising the lower bound pulls the upper one along: from 10 with to 5 makes both 10.
void sprimport::grpFChanged(int)
{
    ui->grp->setChecked(true);
    if (ui->grpTo->value() < ui->grpFrom->value())
        ui->grpTo->setValue(ui->grpFrom->value());
}

void sprimport::grpTChanged(int)
{
    ui->grp->setChecked(true);
}

void sprimport::numChanged(int)
{
    ui->add->setChecked(true);
}

SprImportOptions sprimport::options() const
{
    SprImportOptions options;
    readImportRange(*ui, options);
    // An empty combo box reports -1, which would become 255 as quint8; it counts as mode 0
    // instead.
    options.paletteMode = quint8(qMax(0, ui->pal->currentIndex()));
    options.palGroup = ui->pGrp->value();
    options.palIndex = ui->pIdx->value();
    return options;
}
