#pragma once
// An item of the variables tree of a M.U.G.E.N. outline: a group, a variable
// number, or a usage naming the statedef whose states set the variable.

#include <QList>

struct MugenOutlineItem;

struct MugenVarItem
{
    QList<MugenVarItem*> children;
    MugenVarItem* parent = nullptr;
    MugenOutlineItem* section = nullptr;
    qint32 number = -1;

    void append(MugenVarItem* child)
    {
        child->parent = this;
        children.append(child);
    }
};
