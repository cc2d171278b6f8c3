/*
 * Shows the sprites that have to move in a table and lets the user either reorder the archive or
 * leave it.
 */
#include "editors/sprites/dialogs/archive/orderdlg.h"

#include "editors/sprites/dialogs/archive/qordermodel.h"
#include "sprites/qsprites.h"

#include <QHeaderView>

#include "ui_orderdlg.h"

OrderDlg::OrderDlg(QWidget* parent, QSprites* sprites, const QList<uint>& indexes)
    : QDialog(parent), ui(new Ui::OrderDlg), m_sprites(sprites)
{
    ui->setupUi(this);
    adjustSize();
    m_model = new QOrderModel(sprites, indexes, this);
    ui->tableView->setModel(m_model);
    ui->tableView->setColumnWidth(0, 50);
}

OrderDlg::~OrderDlg()
{
    delete ui;
}

void OrderDlg::on_pushButton_2_clicked()
{
    accept();
}

// Both buttons end in accept(), so the exec() result does not tell whether the archive was
// reordered.
void OrderDlg::on_pushButton_clicked()
{
    m_sprites->autoOrganize();
    accept();
}
