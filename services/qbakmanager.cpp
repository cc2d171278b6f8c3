#include "services/qbakmanager.h"

#include <QDir>
#include <QFileInfo>

QBakManager::QBakManager(const QString& definitionFile)
{
    const QFileInfo definition(definitionFile);
    projectDir = definition.canonicalPath();
    projectFileName = definition.fileName();
    // Without a folder on disk the listing would look at "/backup" of the
    // root instead.
    if (projectDir.isEmpty())
        return;
    // By name, as the folders are listed; not the order they were made in.
    const QStringList names =
        QDir(projectDir + QStringLiteral("/backup")).entryList(QDir::Dirs | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1Char('.')))
            folders.append(name);
    }
}

QBakManager::~QBakManager() = default;

int QBakManager::rowCount(const QModelIndex&) const
{
    return int(folders.size());
}

QVariant QBakManager::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= folders.size() || role != Qt::DisplayRole)
        return QVariant();
    return folders.at(index.row());
}

QString QBakManager::backupPath(const QModelIndex& index) const
{
    return projectDir + QStringLiteral("/backup/") + folders.value(index.row()) + QLatin1Char('/') + projectFileName;
}
