/*
 * Lists the files of a preset folder as rows of a Qt list model. The constructor scans the folder
 * once and stores the names, and rowCount and data answer from that list, so files added later do
 * not appear. Names stay untranslated in the list because they lead back to the files; translation
 * happens only when a view asks for the display text.
 */
#include "editors/text/wizards/qpalfxmodel.h"

#include <QDir>
#include <QFileInfo>

// The presets that ship in data/palFX, so that translations can name them.
static const struct
{
    const char* source;
    const char* comment;
} shippedPresets[] = {
    QT_TRANSLATE_NOOP3("QPalFXModel", "Blue - Violet - Crimson Burn", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Shock (bluish)", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Shock (Black & White)", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Dust - Gray Burn", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Evil (purple)", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Evil (red)", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Fire", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Ice", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Red - Blood Burn", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Poison (purple)", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Poison (green)", "PalFX"),
    QT_TRANSLATE_NOOP3("QPalFXModel", "Yellow - Orange Burn", "PalFX"),
};

QPalFXModel::QPalFXModel(QObject* parent, const QString& folder) : QAbstractListModel(parent)
{
    // The table serves the translation tools alone; the rows come from the folder.
    Q_UNUSED(shippedPresets)
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : files)
        names.append(file.completeBaseName());
}

int QPalFXModel::rowCount(const QModelIndex&) const
{
    return int(names.size());
}

QVariant QPalFXModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= names.size() || role != Qt::DisplayRole)
        return QVariant();
    // The file name is itself the translation key. Without a translation tr returns it unchanged,
    // so other presets still get a label.
    return tr(names.at(index.row()).toLocal8Bit().constData(), "PalFX");
}
