#pragma once
// The recently opened projects: the entries of one menu, kept in the history
// file between runs; choosing one asks the controller to open it.

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

class QHistoryManager : public QObject
{
    Q_OBJECT
public:
    // menu is not owned; maximum is at least 1.
    QHistoryManager(QMenu* menu, const QString& historyFile, quint8 maximum);
    ~QHistoryManager() override;

    // Entries whose file still exists, in file order; false when the file is
    // missing, unreadable or not a history.
    Q_INVOKABLE bool load();
    // Replaces the file only once the whole list is written.
    Q_INVOKABLE bool save();
    // Puts the path first (moving an equal entry); false while "Open all" runs.
    Q_INVOKABLE bool addEntry(const QString& path);
    Q_INVOKABLE bool updateMenu();

    const QStringList& entries() const { return m_entries; }

signals:
    void entryTriggered(const QString& path);

public slots:
    void clearTriggered();
    void allTriggered();
    void actionTriggered();

private:
    bool m_addingEnabled = true;
    quint8 m_maximum;
    QMenu* m_menu;
    QString m_historyFile;
    QStringList m_entries;
};
