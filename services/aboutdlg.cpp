/*
 * Registers the image resources before building the form, so that they are available to it, then
 * sets the version text and fits the size.
 */
#include "services/aboutdlg.h"

#include "ui_aboutdlg.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initServiceImages()
{
    Q_INIT_RESOURCE(services);
}

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent), ui(new Ui::AboutDlg)
{
    initServiceImages();
    ui->setupUi(this);
    ui->ver->setText(QStringLiteral("3.0.840.2012"));
    adjustSize();
}

AboutDlg::~AboutDlg()
{
    delete ui;
}
