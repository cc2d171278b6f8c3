#pragma once
// One entry of the Lua outline: it owns its children.

#include <QList>
#include <QString>

struct LuaOutlineItem
{
    LuaOutlineItem() = default;
    ~LuaOutlineItem() { qDeleteAll(children); }
    LuaOutlineItem(const LuaOutlineItem&) = delete;
    LuaOutlineItem& operator=(const LuaOutlineItem&) = delete;

    QList<LuaOutlineItem*> children;
    LuaOutlineItem* parent = nullptr;
    QString kind;  // the icon key after "st_"
    QString name;
    int line = 0;  // from 1
    int row = 0;   // within the parent
};
