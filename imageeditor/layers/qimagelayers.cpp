/*
 * Presents the layers to Qt's views as an editable, checkable list and keeps a counted reference
 * to each layer it holds. Edits from a view arrive through setData, where a rename is recorded for
 * undo and a visibility change is not. Insertions and removals are wrapped in the model's begin
 * and end calls, and changed follows once the rows are consistent again.
 */
#include "imageeditor/layers/qimagelayers.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/qimagecanvas.h"
#include "imageeditor/undo/rasterlayeradd.h"
#include "imageeditor/undo/rasterlayerdel.h"

QImageLayers::QImageLayers(QImageCanvas* canvas) : m_canvas(canvas) {}

QImageLayers::~QImageLayers()
{
    for (QImageLayer* layer : std::as_const(m_layers))
        layer->release();
}

int QImageLayers::rowCount(const QModelIndex&) const { return count(); }

QVariant QImageLayers::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    const QImageLayer* l = m_layers.at(index.row());
    if (role == Qt::CheckStateRole)
        return int(l->isVisible() ? Qt::Checked : Qt::Unchecked);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return l->name();
    return QVariant();
}

bool QImageLayers::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= count())
        return false;
    QImageLayer* l = m_layers.at(index.row());
    if (role == Qt::EditRole) {
        l->setName(value.toString(), true);
        return true;
    }
    if (role == Qt::CheckStateRole) {
        // Only the full Checked state shows the layer; a partial check counts as hidden.
        const bool visible = value.toInt() == Qt::Checked;
        if (visible != l->isVisible()) {
            l->setVisible(visible);
            emit changed();
        }
        return true;
    }
    return false;
}

Qt::ItemFlags QImageLayers::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsEnabled;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
}

void QImageLayers::insert(QImageLayer* layer, bool undoable)
{
    beginInsertRows(QModelIndex(), 0, 0);
    m_layers.prepend(layer);
    if (undoable)
        m_canvas->undoStack()->push(new RasterLayerAdd(m_canvas, layer));
    else
        layer->addRef();
    endInsertRows();
    emit changed();
}

void QImageLayers::removeAt(int row, bool undoable)
{
    // Also catches the -1 that indexOf gives remove for a layer that is not in the list.
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    QImageLayer* layer = m_layers.takeAt(row);
    // The canvas and the undo command get the layer while the list's reference still keeps it
    // alive; releasing it first could destroy it before they see it.
    m_canvas->layerRemoved(layer);
    if (undoable)
        m_canvas->undoStack()->push(new RasterLayerDel(m_canvas, layer));
    layer->release();
    endRemoveRows();
    emit changed();
}

void QImageLayers::remove(QImageLayer* layer, bool undoable) { removeAt(indexOf(layer), undoable); }

void QImageLayers::clear()
{
    if (m_layers.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, count() - 1);
    m_canvas->undoStack()->clear();
    // The list is emptied before the loop, so whatever layerRemoved triggers finds no layers in
    // it, while the copy keeps the pointers for the releases.
    const QList<QImageLayer*> layers = m_layers;
    m_layers.clear();
    for (QImageLayer* layer : layers) {
        m_canvas->layerRemoved(layer);
        layer->release();
    }
    endRemoveRows();
    emit changed();
}
