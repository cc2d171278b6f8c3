#pragma once
// Icon sets: sub-folders of "iconsets" beside the executable, each with an
// "Iconset.xml" naming the image file of every icon key (action keys and a
// few other names). One process-wide manager keeps the current set.

#include <QIcon>
#include <QMap>
#include <QString>
#include <QStringList>

class QActionManager;

class QIconsetManager
{
public:
    explicit QIconsetManager(const QString& folder);
    ~QIconsetManager();

    // The process-wide manager, set by the main window when it creates it.
    static QIconsetManager* instance();
    static void setInstance(QIconsetManager* manager);
    // The key's icon in the process-wide manager's set; empty without a manager.
    static QIcon iconOf(const QString& key);

    // Re-lists the sets; the current set and its files stay.
    void reload();
    int count() const { return m_names.size(); }
    // Empty outside 0 to count() - 1.
    QString name(int i) const { return m_names.value(i); }
    QString current() const { return m_current; }
    QIcon icon(const QString& key) const;
    // load: switch to the set first; then put the set's icons on every action.
    void apply(const QString& name, QActionManager* actions, bool load);

private:
    QString path(const QString& file) const;

    QString m_folder;
    QStringList m_names;
    QMap<QString, QString> m_files;
    QString m_current;
};
