/*
 * Adds the offset in two spin boxes to the axis of each selected sprite. The archive itself is the
 * list's model, so a row number serves directly as a sprite index.
 */
#include "editors/sprites/dialogs/archive/spralign.h"

#include "editors/sprites/dialogs/archive/rowselection.h"
#include "sprites/qsprites.h"

#include "ui_spralign.h"

SprAlign::SprAlign(QWidget* parent, QSprites* sprites) : QDialog(parent), ui(new Ui::SprAlign), m_sprites(sprites)
{
    ui->setupUi(this);
    adjustSize();
    ui->list->setModel(sprites);
}

SprAlign::~SprAlign()
{
    delete ui;
}

void SprAlign::on_pushButton_3_clicked()
{
    selectRows(ui->list, m_sprites->count(), QItemSelectionModel::Toggle);
}

void SprAlign::on_pushButton_4_clicked()
{
    selectRows(ui->list, m_sprites->count(), QItemSelectionModel::Clear);
}

void SprAlign::on_pushButton_5_clicked()
{
    selectRows(ui->list, m_sprites->count(), QItemSelectionModel::Select);
}

void SprAlign::on_pushButton_2_clicked()
{
    reject();
}

// The offset is relative and the dialog stays open: applying x = 5 twice moves the axis by 10, up
// to the limits of clampAxis.
void SprAlign::on_pushButton_clicked()
{
    const QModelIndexList rows = ui->list->selectionModel()->selectedRows(0);
    for (const QModelIndex& row : rows) {
        SpriteInfo info = m_sprites->info(uint(row.row()));
        info.x = SpriteInfo::clampAxis(info.x + ui->xVal->value());
        info.y = SpriteInfo::clampAxis(info.y + ui->yVal->value());
        m_sprites->changeInfo(uint(row.row()), info);
    }
    // Sent once after the loop, so listeners refresh once however many sprites changed.
    if (!rows.isEmpty())
        emit update();
}
