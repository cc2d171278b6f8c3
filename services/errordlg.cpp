#include "services/errordlg.h"

#include "ui_errordlg.h"

#include <QRegularExpression>
#include <QScreen>

namespace {
// Wide enough for a file name, a line and the usual message beside it.
const int OpeningWidth = 800;
}  // namespace

ErrorDlg::ErrorDlg(QWidget* parent) : QDialog(parent), ui(new Ui_ErrorDlg)
{
    ui->setupUi(this);
    ui->listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->listView->setTextElideMode(Qt::ElideNone);
    adjustSize();
    connect(ui->listView, &QListView::doubleClicked, this, &ErrorDlg::doubleClicked);
}

ErrorDlg::~ErrorDlg()
{
    delete ui;
}

void ErrorDlg::showEvent(QShowEvent* event)
{
    // The screen is known only once the dialog is placed on one.
    const QScreen* shownOn = screen();
    const int available = shownOn ? shownOn->availableGeometry().width() : OpeningWidth;
    const int least = qMin(OpeningWidth, available);
    setMinimumWidth(least);
    if (width() < least)
        resize(least, height());
    QDialog::showEvent(event);
}

void ErrorDlg::setModel(QAbstractItemModel* model)
{
    ui->listView->setModel(model);
}

void ErrorDlg::retranslate()
{
    setWindowTitle(tr("Issues"));
}

void ErrorDlg::doubleClicked(const QModelIndex& index)
{
    // Greedy: with several "(n)" after a dot, the last one is the line.
    static const QRegularExpression location(QStringLiteral("^(.*\\..*)\\((\\d+)\\)"));
    const QString text = index.model() ? index.data(Qt::DisplayRole).toString() : QString();
    const QRegularExpressionMatch match = location.match(text);
    if (!match.hasMatch())
        return;
    bool ok = false;
    const uint line = match.captured(2).toUInt(&ok);
    // A number past the range names no line there is.
    if (!ok)
        return;
    // Messages count lines from 1; a "(0)" still means the first line.
    emit itemClicked(match.captured(1), line > 0 ? line - 1 : 0);
}
