#pragma once
// The selection buttons of the list dialogs ("Select all", "Clear selection",
// "Inverse"): one flag applied to the rows 0 .. rows - 1 of column 0.

#include <QAbstractItemView>
#include <QItemSelectionModel>

inline void selectRows(QAbstractItemView* list, int rows, QItemSelectionModel::SelectionFlags flags)
{
    QItemSelectionModel* selection = list->selectionModel();
    QAbstractItemModel* model = list->model();
    if (!selection || !model)
        return;
    if (flags & QItemSelectionModel::Clear) {
        selection->select(QItemSelection(), flags);
        return;
    }
    if (rows <= 0)
        return;
    selection->select(QItemSelection(model->index(0, 0), model->index(rows - 1, 0)), flags);
}
