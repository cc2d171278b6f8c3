/*
 * Edits a point in two spin boxes and reports each user change as axisChanged, while values set by
 * code stay silent.
 */
#include "editors/sprites/dialogs/exaxisdlg.h"

#include "ui_exaxisdlg.h"

#include <QCloseEvent>
#include <QSpinBox>

ExAxisDlg::ExAxisDlg(QWidget* parent) : QDialog(parent), ui(new Ui::ExAxisDlg)
{
    ui->setupUi(this);
    adjustSize();
    connect(ui->xVal, SIGNAL(valueChanged(int)), this, SLOT(valueChanged(int)));
    connect(ui->yVal, SIGNAL(valueChanged(int)), this, SLOT(valueChanged(int)));
}

ExAxisDlg::~ExAxisDlg()
{
    delete ui;
}

void ExAxisDlg::setAxis(int x, int y)
{
    // Without the flag, going from (1, 2) to (5, 6) would first report (5, 2), since each setValue
    // signals at once.
    m_react = false;
    ui->xVal->setValue(x);
    ui->yVal->setValue(y);
    m_react = true;
}

void ExAxisDlg::showAxis(int x, int y)
{
    setAxis(x, y);
    show();
}

void ExAxisDlg::retranslate()
{
    setWindowTitle(QCoreApplication::translate("ExAxisDlg", "Extra cross"));
}

void ExAxisDlg::valueChanged(int)
{
    if (m_react)
        emit axisChanged(QPoint(ui->xVal->value(), ui->yVal->value()));
}

void ExAxisDlg::closeEvent(QCloseEvent* event)
{
    // Tells listeners before the base class handles the closing.
    emit axisClose();
    QDialog::closeEvent(event);
}
