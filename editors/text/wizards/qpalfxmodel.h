#pragma once
// The PalFX presets of a folder: one row per readable file, named by the
// file's name up to its last dot and shown translated.

#include <QAbstractListModel>
#include <QStringList>

class QPalFXModel : public QAbstractListModel
{
    Q_OBJECT
public:
    QPalFXModel(QObject* parent, const QString& folder);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Untranslated, in list order: the file of row i is names[i] + ".xml".
    QStringList names;
};
