#pragma once
// The one settings store of the editor: every setting by lower-case key, with
// defaults, read from and written to "config.xml" (and the user's exported
// configurations), plus the list of engine installations as a list model.

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimer>
#include <QVariant>

struct MugenInstallEntry
{
    QString name;    // shown in lists
    QString exe;     // full path of the engine's executable
    QString params;  // parameter line, may hold "%N" project marks
};

class QMugenModel : public QAbstractListModel
{
    Q_OBJECT
public:
    QMugenModel();
    ~QMugenModel() override;

    // The process-wide store, set by the main window when it creates it.
    static QMugenModel* instance();
    static void setInstance(QMugenModel* model);

    // Empties the settings and sets every default; the installations stay.
    void setDefaults();
    // Starts from the defaults, then takes the file's settings and
    // installations; problem, when given, names a file that did not parse.
    bool load(const QString& path, QString* problem = nullptr);
    bool save(const QString& path);
    // From now on the store is written to path once after each turn of the
    // event loop in which its settings or installations changed, so a run
    // that is killed keeps them; a write that fails is told by writeFailed.
    void writeOnChange(const QString& path);
    // For code that changed config directly: the change counts as any other.
    void announceChange();

    // A key never set is inserted empty: it reads as false, 0 and "".
    QVariant& value(const QString& key) { return config[key]; }
    // The process-wide store's value; empty while there is no store.
    static QVariant setting(const char* key)
    {
        QMugenModel* store = instance();
        return store ? store->value(QLatin1String(key)) : QVariant();
    }
    static void setSetting(const char* key, const QVariant& value) { setSetting(QLatin1String(key), value); }
    static void setSetting(const QString& key, const QVariant& value);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The options dialog edits the list directly and announces each change.
    using QAbstractListModel::beginInsertRows;
    using QAbstractListModel::beginMoveRows;
    using QAbstractListModel::beginRemoveRows;
    using QAbstractListModel::endInsertRows;
    using QAbstractListModel::endMoveRows;
    using QAbstractListModel::endRemoveRows;

    QList<MugenInstallEntry*> installations;  // owned; list order is the file's index order
    QMap<QString, QVariant> config;

    // Loading takes back installations 0 to this − 1.
    static const int MaxLoadedInstallations = 50;

signals:
    // A setting or an installation changed, through this store's own operations.
    void changed();
    // The write after a change failed (told once, until a write succeeds
    // again); the file on disk is as it was.
    void writeFailed(const QString& path);

private:
    void clearInstallations();
    void removeInstallationKeysFrom(int count);
    // The file's text: every setting, the installations as keys.
    QByteArray xml();
    void writeChanges();

    QString m_changeFile;
    QTimer m_changeTimer;
    QByteArray m_written; // what the last write on change put in the file
    bool m_writeFailing = false;
};
