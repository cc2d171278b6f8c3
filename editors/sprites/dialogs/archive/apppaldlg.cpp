/*
 * Lets the user mark sprite groups in a list and returns their numbers. The buttons change the
 * selection through selectRows() or end the dialog, and selectedGroups() reads what is selected at
 * the time of the call.
 */
#include "editors/sprites/dialogs/archive/apppaldlg.h"

#include "editors/sprites/dialogs/archive/qsprgroupmodel.h"
#include "editors/sprites/dialogs/archive/rowselection.h"

#include "ui_apppaldlg.h"

AppPalDlg::AppPalDlg(QWidget* parent, const QSprites* sprites) : QDialog(parent), ui(new Ui::AppPalDlg)
{
    ui->setupUi(this);
    adjustSize();
    m_groups = new QSprGroupModel(sprites, ui->list);
    ui->list->setModel(m_groups);
}

AppPalDlg::~AppPalDlg()
{
    // Frees only the form's record of pointers; the widgets, and the model below the list, go with
    // the dialog.
    delete ui;
}

QList<int> AppPalDlg::selectedGroups() const
{
    QList<int> groups;
    for (const QModelIndex& row : ui->list->selectionModel()->selectedRows(0))
        groups.append(m_groups->data(row).toString().toInt());
    return groups;
}

void AppPalDlg::on_pushButton_3_clicked()
{
    selectRows(ui->list, m_groups->rowCount(), QItemSelectionModel::Toggle);
}

void AppPalDlg::on_pushButton_4_clicked()
{
    selectRows(ui->list, m_groups->rowCount(), QItemSelectionModel::Clear);
}

void AppPalDlg::on_pushButton_5_clicked()
{
    selectRows(ui->list, m_groups->rowCount(), QItemSelectionModel::Select);
}

void AppPalDlg::on_pushButton_2_clicked()
{
    reject();
}

void AppPalDlg::on_pushButton_clicked()
{
    accept();
}
