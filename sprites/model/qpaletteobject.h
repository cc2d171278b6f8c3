#pragma once
// The archive's palette list as a list model, so that the palettes side
// editor and the organizer can show and reorder it.

#include "core/shared/qorganizableobject.h"

class QSprites;

class QPaletteObject : public QOrganizableObject
{
public:
    explicit QPaletteObject(QSprites* sprites);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Renumbers palette links and the sprites' palette indexes; not undoable.
    void move(uint from, uint to) override;
    void autoOrganize() override;

private:
    friend class QSprites; // announces the rows the archive adds and removes
    QSprites* m_sprites;
};
