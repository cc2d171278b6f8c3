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

protected:
    // An insertion sort of rows 0 … count − 1, one moveRow(i, j) per step:
    // row i goes before the first earlier row j that it precedes (before(i, j),
    // a strict weak order). The rows before i are in order already, so that
    // place is found by halving, and a sorted list costs one comparison a row.
    template <typename Before, typename MoveRow>
    static void organizeByInsertion(int count, Before before, MoveRow moveRow)
    {
        for (int i = 1; i < count; ++i) {
            if (!before(i, i - 1))
                continue;
            int low = 0;
            int high = i - 1;
            while (low < high) {
                const int mid = low + (high - low) / 2;
                if (before(i, mid))
                    high = mid;
                else
                    low = mid + 1;
            }
            moveRow(uint(i), uint(low));
        }
    }
};
