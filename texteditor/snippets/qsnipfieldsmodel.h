#pragma once
// The fields of the snippet being edited, in snippet order, listed by title.
// The model owns its fields.

#include <QAbstractListModel>
#include <QList>

class QSnipField;

class QSnipFieldsModel : public QAbstractListModel
{
public:
    QSnipFieldsModel() = default;
    ~QSnipFieldsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Takes ownership and appends the field as the last row.
    void addField(QSnipField* field);
    // Moves the one row from to to; the view keeps it selected.
    void moveField(int from, int to);
    // Deletes the field of the row; a row outside the list is ignored.
    void removeField(int row);

    QList<QSnipField*> fields;
};
