#pragma once
// The backups of one project: the time-stamped folders inside "backup"
// beside its definition file, read once when the list is made.

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

class QBakManager : public QAbstractListModel
{
public:
    // A definition file that is not on disk has no backups.
    explicit QBakManager(const QString& definitionFile);
    ~QBakManager() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The definition file inside the backup of a valid row of this model.
    QString backupPath(const QModelIndex& index) const;

private:
    QStringList folders;
    QString projectDir;       // canonical folder of the definition file
    QString projectFileName;  // the definition file's name, without folder
};
