#pragma once
// The named snapshots of the system clipboard that the clipboard window keeps
// for the length of a run, one row each, in the order they were taken.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

// One snapshot: a text, the image the clipboard offered, or nothing.
struct ClipboardItem
{
    QString name;
    QVariant value;
};

class QClipboardManager : public QAbstractListModel
{
public:
    QClipboardManager();
    ~QClipboardManager() override;

    // Takes what the system clipboard holds now; text wins over an image.
    void add(const QString& name);
    // Puts the row's snapshot back on the system clipboard.
    void restore(uint row);
    void remove(uint row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ClipboardItem*> m_items;
};
