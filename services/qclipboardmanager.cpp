/*
 * Keeps named copies of what the system clipboard held and puts them back on request, serving the
 * names as rows of a Qt list model. The list holds raw pointers that the model owns, so code that
 * drops an item must also delete it. Row changes sit between the begin and end calls that keep
 * attached views in step.
 */
#include "services/qclipboardmanager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

QClipboardManager::QClipboardManager() : QAbstractListModel(nullptr) {}

QClipboardManager::~QClipboardManager()
{
    qDeleteAll(m_items);
}

void QClipboardManager::add(const QString& name)
{
    const int row = int(m_items.size());
    beginInsertRows(QModelIndex(), row, row);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // The row is added even when the clipboard offers nothing; its value then stays invalid.
    auto* item = new ClipboardItem{name, QVariant()};
    if (data && data->hasText())
        item->value = data->text();
    else if (data)
        item->value = data->imageData();
    m_items.append(item);
    endInsertRows();
}

void QClipboardManager::restore(uint row)
{
    // A row of -1 arrives here as 4294967295, so this one test refuses negative rows too.
    if (row >= uint(m_items.size()))
        return;
    const QVariant& value = m_items.at(row)->value;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (value.typeId() == QMetaType::QString)
        clipboard->setText(value.toString(), QClipboard::Clipboard);
    else
        clipboard->setImage(qvariant_cast<QImage>(value), QClipboard::Clipboard);
}

void QClipboardManager::remove(uint row)
{
    if (row >= uint(m_items.size()))
        return;
    beginRemoveRows(QModelIndex(), int(row), int(row));
    delete m_items.takeAt(row);
    endRemoveRows();
}

int QClipboardManager::rowCount(const QModelIndex&) const
{
    return int(m_items.size());
}

QVariant QClipboardManager::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || role != Qt::DisplayRole)
        return QVariant();
    return m_items.at(index.row())->name;
}
