#pragma once
// An item of the sections tree of a M.U.G.E.N. outline. Items belong to the
// outline item pool; a tree only links them.

#include <QList>
#include <QString>

struct MugenOutlineItem
{
    QList<MugenOutlineItem*> children;
    MugenOutlineItem* parent = nullptr;
    QString kind;  // icon key after "st_"
    QString name;
    QString value;
    qint32 row = 0;
    qint32 line = 0;  // 1-based source line; 0 for none

    void append(MugenOutlineItem* child)
    {
        child->parent = this;
        child->row = qint32(children.size());
        children.append(child);
    }
};
