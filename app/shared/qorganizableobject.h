#pragma once
// Common base of every list the organizer panel can reorder: the sprite
// archive, its palette list, the animation list and the sound archive.

#include <QAbstractListModel>

class QOrganizableObject : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Moves row `from` to position `to`.
    virtual void move(uint from, uint to) = 0;
    // Puts the rows in the list's natural order.
    virtual void autoOrganize() = 0;
};
