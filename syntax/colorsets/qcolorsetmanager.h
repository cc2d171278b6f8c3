#pragma once
// The colours of the nineteen colour items (the highlighters' nine text
// categories, four code-editor highlights, the view background gradient and
// the four kinds of collision box) in one map, read from and written to the
// colour-set files of one folder ("<name>.xml", OBRColorsML). Also the list
// of sets in that folder and a one-column model of the items for the options
// dialog. Everything that colours something reads the map by item key; a key
// the map lacks reads as black, not bold, not italic.

#include "syntax/colorsets/qcolorsetitem.h"

#include <QAbstractListModel>
#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

class QColorsetManager : public QAbstractListModel
{
    Q_OBJECT

public:
    enum { ItemCount = 19 };

    explicit QColorsetManager(const QString& folder);
    ~QColorsetManager() override;

    // The process-wide manager, set by the main window when it creates it.
    static QColorsetManager* instance();
    static void setInstance(QColorsetManager* manager);

    // The set list: entry 0 is the translated "Custom", then the sets of the folder.
    int count() const { return int(names.size()); }
    QString name(int i) const { return names.at(i); }
    // The set an entry of the list stands for: entry 0 is always the set "Custom".
    QString setName(int i) const;
    // The key of colour item i (0 to 18); a null string otherwise.
    static QString key(int i);
    // The entry of a key without inserting it; the default entry when absent.
    QColorsetItem item(const QString& key) const { return colors.value(key); }
    // The colour of an item of the process-wide set; black without a set or the item.
    static QColor itemColor(const char* key)
    {
        const QColorsetManager* manager = instance();
        return manager ? manager->item(QLatin1String(key)).color : QColor(Qt::black);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The folder of the sets ("colorsets" beside the executable).
    const QString& folderPath() const { return folder; }

    void reloadNames();
    // Replaces the map with the set stored under the name. False, keeping the
    // map and the current name, when the name is the current one, leaves the
    // folder, or the file is missing, unreadable, malformed or wrongly rooted;
    // problem, when given, then names a file there that could not be taken,
    // for the caller to tell.
    bool load(const QString& name, QString* problem = nullptr);
    // Writes the map to path; with makeCurrent the file's base name becomes
    // the current set and the list is read again. False when nothing was written.
    bool save(const QString& path, bool makeCurrent);

    QMap<QString, QColorsetItem> colors;
    QString currentName;

private:
    QString folder;
    QStringList names;
};

// Black or white, whichever reads better on the background.
QColor contrastTextColor(const QColor& background);
