#pragma once
// Interface languages: sub-folders of "languages" beside the executable, each
// described by an "info.xml" and holding the translation files (*.qm) that
// are installed together when the language is chosen.

#include <QList>
#include <QObject>
#include <QString>

class QTranslator;

struct LanguageInfo
{
    QString folder;  // the folder's name; names the language in the configuration
    QString name;
    QString author;
    QString contact;
};

class QLanguageManager : public QObject
{
    Q_OBJECT
public:
    explicit QLanguageManager(const QString& folder);
    ~QLanguageManager() override;

    // The process-wide manager, set by the main window when it creates it.
    static QLanguageManager* instance();
    static void setInstance(QLanguageManager* manager);

    // Re-lists the languages and installs the current one again.
    void reload();
    // An unknown or empty name empties the current language and changes nothing else.
    void setLanguage(const QString& folder);
    int count() const { return m_languages.size(); }
    // Empty outside 0 to count() - 1.
    QString name(int i) const;
    int indexOf(const QString& folder) const;
    const LanguageInfo& language(int i) const { return m_languages.at(i); }
    QString current() const { return m_current; }
    // The translators of the current language, in installation order.
    const QList<QTranslator*>& translators() const { return m_translators; }

signals:
    void langChanged();

private:
    void removeTranslators();

    QString m_folder;
    QList<LanguageInfo> m_languages;
    QString m_current;
    QList<QTranslator*> m_translators;
};
