/*
 * Collects a source project, a range and a renumbering rule for an import, with widget edits
 * ticking the option they belong to. options() turns the final state into a record.
 */
#include "editors/sprites/dialogs/archive/tabimport.h"

#include "project/qproject.h"
#include "editors/sprites/dialogs/archive/otherprojects.h"

#include <utility>

#include "ui_tabimport.h"

TabImport::TabImport(QWidget* parent, QProject* exclude, const QString& groupLabel)
    : QDialog(parent), ui(new Ui::TabImport), m_exclude(exclude)
{
    ui->setupUi(this);
    adjustSize();
    ui->grp->setText(groupLabel);
    fillOtherProjects(ui->projList, m_exclude);
    connect(ui->grpFrom, &QSpinBox::valueChanged, this, &TabImport::grpFChanged);
    connect(ui->grpTo, &QSpinBox::valueChanged, this, &TabImport::grpTChanged);
    connect(ui->addVal, &QSpinBox::valueChanged, this, &TabImport::numChanged);
}

TabImport::~TabImport()
{
    delete ui;
}

// Only this bound pushes the other: from 7 with to 3 sets to to 7, which in turn runs grpTChanged.
void TabImport::grpFChanged(int)
{
    ui->grp->setChecked(true);
    if (ui->grpTo->value() < ui->grpFrom->value())
        ui->grpTo->setValue(ui->grpFrom->value());
}

// A value below the lower bound is left standing here.
void TabImport::grpTChanged(int)
{
    ui->grp->setChecked(true);
}

void TabImport::numChanged(int)
{
    ui->add->setChecked(true);
}

TabImportOptions TabImport::options() const
{
    TabImportOptions options;
    readImportRange(*ui, options);
    return options;
}
