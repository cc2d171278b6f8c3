/*
 * Runs cut, copy and paste through signals and keeps named items in a manager that is also the
 * list's model. Cut and copy share store, which empties the clipboard, emits the action and asks
 * for a name if something arrived. Paste and remove act on the first selected row.
 */
#include "services/clipdlg.h"

#include "core/base/qprompt.h"

#include "ui_clipdlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

ClipDlg::ClipDlg(QWidget* parent) : QDialog(parent), ui(new Ui::ClipDlg)
{
    ui->setupUi(this);
    adjustSize();
    ui->list->setModel(&m_manager);
}

ClipDlg::~ClipDlg()
{
    delete ui;
}

void ClipDlg::retranslate()
{
    setWindowTitle(tr("Clipboard"));
    ui->bCut->setText(tr("Cut"));
    ui->bCopy->setText(tr("Copy"));
    ui->bPaste->setText(tr("Paste"));
    ui->bRemove->setText(tr("Remove"));
}

void ClipDlg::store(QClipboardAction action, const QString& title)
{
    // Without an editor nothing would be cut or copied; the clipboard stays as it is.
    bool present = false;
    // The receiver answers through the reference, so it must be connected directly; with no
    // receiver the answer stays false.
    emit editorPresent(present);
    if (!present)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // The check below relies on the receiver having filled the clipboard before this returns.
    emit execAction(action);
    // Where the platform cannot tell who owns the clipboard, what is on it now
    // (it was emptied just before) decides.
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!clipboard->ownsClipboard() && (!data || data->formats().isEmpty()))
        return;
    bool ok = false;
    const QString name = QPrompt::getText(this, title, tr("Item name:"), QString(), &ok);
    // Cancelling or giving an empty name adds no item, but the cut or copy has already happened.
    if (ok && !name.isEmpty())
        m_manager.add(name);
}

void ClipDlg::on_bCut_clicked()
{
    store(QClipboardCut, tr("Cut"));
}

void ClipDlg::on_bCopy_clicked()
{
    store(QClipboardCopy, tr("Copy"));
}

void ClipDlg::on_bPaste_clicked()
{
    const QModelIndexList selected = ui->list->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // Must come before the paste action, which would otherwise go out ahead of the chosen item.
    m_manager.restore(uint(selected.first().row()));
    emit execAction(QClipboardPaste);
}

void ClipDlg::on_bRemove_clicked()
{
    const QModelIndexList selected = ui->list->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    m_manager.remove(uint(selected.first().row()));
}
