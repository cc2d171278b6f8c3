/*
 * Wraps each change of the field list in Qt's begin and end calls, so attached views follow row by
 * row. Code that changed the list directly would leave them stale.
 */
#include "texteditor/snippets/qsnipfieldsmodel.h"

#include "texteditor/snippets/qsnipfield.h"

QSnipFieldsModel::~QSnipFieldsModel()
{
    qDeleteAll(fields);
}

int QSnipFieldsModel::rowCount(const QModelIndex&) const
{
    return int(fields.size());
}

QVariant QSnipFieldsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= fields.size())
        return QVariant();
    return fields.at(index.row())->title;
}

void QSnipFieldsModel::addField(QSnipField* field)
{
    const int row = int(fields.size());
    beginInsertRows(QModelIndex(), row, row);
    fields.append(field);
    endInsertRows();
}

void QSnipFieldsModel::moveField(int from, int to)
{
    if (from < 0 || from >= fields.size() || to < 0 || to >= fields.size() || from == to)
        return;
    // Qt counts the destination before the move: one further down when moving down.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    // QList::move takes the final index, unlike the call above: to move row 0 to 1, Qt is told 2
    // and the list 1.
    fields.move(from, to);
    endMoveRows();
}

void QSnipFieldsModel::removeField(int row)
{
    if (row < 0 || row >= fields.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // The field leaves the list and is destroyed here, so pointers to it must not be kept.
    delete fields.takeAt(row);
    endRemoveRows();
}
