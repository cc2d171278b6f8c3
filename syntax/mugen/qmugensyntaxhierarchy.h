#pragma once
// The outline of a M.U.G.E.N. text: the sections tree (headers, keys, states
// under their statedef, commands under one group) and the variables tree
// (which statedefs set each variable). Items come from two process-wide pools
// so the rebuild after every pause in typing reuses the previous items.

#include "syntax/mugen/mugenoutlineitem.h"
#include "syntax/mugen/mugenvaritem.h"
#include "syntax/qsyntaxhierarchy.h"

#include <QIcon>

class QMugenSyntaxHierarchy : public QSyntaxHierarchy
{
    Q_OBJECT

public:
    enum ViewMode { SectionsView = 0, VariablesView = 1 };

    static const int IntegerCount = 60;
    static const int FloatCount = 40;

    QMugenSyntaxHierarchy();
    ~QMugenSyntaxHierarchy() override;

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
    void setViewMode(int mode) override;

    static MugenOutlineItem* takeItem();
    static MugenVarItem* takeVarItem();
    static void releaseItem(MugenOutlineItem* item);
    static void releaseVarItem(MugenVarItem* item);
    static void clearItem(MugenOutlineItem* item);
    static void clearVarItem(MugenVarItem* item);
    // Deletes the free items of both pools; items in a tree stay.
    static void trimItemPool();
    // Deletes every item of both pools; only when no outline exists any more.
    static void freeItemPools();
    // Where the sections view takes the icon of a key ("st_" + kind): the
    // icon-set manager lives above this library, so the main window hands
    // its lookup in. Without one every icon is empty.
    using IconProvider = QIcon (*)(const QString& key);
    static void setIconProvider(IconProvider provider);

    // Items each pool holds, free or in a tree.
    static int itemPoolSize();
    static int varItemPoolSize();

    qint32 uniqueCommandCount = 0;
    MugenVarItem* varsRoot = nullptr;
    MugenOutlineItem* sectionsRoot = nullptr;

private:
    int topLevelCount() const;
    template <typename Change>
    void replaceTopLevel(Change change);
    // While set, the top level reads as empty: the rows are being replaced
    // between a removal and an insertion announced to the views.
    bool rowsHidden = false;
    QModelIndex indexOfItem(MugenOutlineItem* item) const;
};
