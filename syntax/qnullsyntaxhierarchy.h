/*
 * Fills in the pure virtuals of both QAbstractItemModel and QSyntaxHierarchy, so that the class
 * can be instantiated where an outline is required. It adds no state; setViewMode and setName are
 * inherited and still store their values.
 */
#pragma once
// The outline of a plain-text document: always empty.

#include "syntax/qsyntaxhierarchy.h"

class QNullSyntaxHierarchy : public QSyntaxHierarchy
{
    Q_OBJECT

public:
    explicit QNullSyntaxHierarchy(QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    // Hides QObject::parent(), so the owning object has to be asked for through the base class.
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void rebuild(const QString& text) override;
    int lineOf(const QModelIndex& index) const override;
    QModelIndex indexAt(int line) const override;
    bool sectionExists(const QString& name) const override;
    QString findValue(const QString& section, const QString& key) const override;
};
