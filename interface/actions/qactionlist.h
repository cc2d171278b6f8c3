#pragma once
// The rows of the "Action list" dock: the actions of one scope, in creation order.

#include <QAbstractListModel>
#include <QList>

class QAction2;
class QActionManager;

class QActionList : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit QActionList(QActionManager* manager);
    ~QActionList() override;

    // Refills the rows with the actions carrying that scope's flag; above 7 empties.
    void setScope(int scope);
    // Null for a row outside the list.
    QAction2* action(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QActionManager* m_manager;
    QList<QAction2*> m_rows;
};
