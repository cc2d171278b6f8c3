#pragma once
// The outline of a Lua text. The rebuild finds no entries, so the outline
// views show nothing for Lua and every query finds nothing; the model still
// serves a tree of entries in the form the other outlines use.

#include "syntax/lua/luaoutlineitem.h"
#include "syntax/qsyntaxhierarchy.h"

class QLuaSyntaxHierarchy : public QSyntaxHierarchy
{
    Q_OBJECT

public:
    QLuaSyntaxHierarchy();
    ~QLuaSyntaxHierarchy() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void rebuild(const QString& text) override;
    int lineOf(const QModelIndex& index) const override;
    QModelIndex indexAt(int line) const override;
    bool sectionExists(const QString& name) const override;
    QString findValue(const QString& section, const QString& key) const override;
    // The view mode means nothing for Lua and is not kept.
    void setViewMode(int mode) override;

    // None before the first rebuild and after a rebuild from empty text.
    LuaOutlineItem* root = nullptr;

private:
    LuaOutlineItem* itemOf(const QModelIndex& index) const;
};
