/*
 * Lists the language folders by their info.xml and installs all translation files of the chosen
 * one into the application. Reloading removes the translators, rebuilds the list and then selects
 * the current language again by its folder name. Listeners learn of a change through langChanged.
 */
#include "interface/appearance/qlanguagemanager.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTranslator>

namespace {
// Not owned; cleared when the manager it points to is destroyed.
QLanguageManager* g_languages = nullptr;
}

QLanguageManager::QLanguageManager(const QString& folder)
    : QObject(nullptr)
    , m_folder(folder)
{
    reload();
}

QLanguageManager::~QLanguageManager()
{
    removeTranslators();
    if (g_languages == this)
        g_languages = nullptr;
}

QLanguageManager* QLanguageManager::instance()
{
    return g_languages;
}

void QLanguageManager::setInstance(QLanguageManager* manager)
{
    g_languages = manager;
}

void QLanguageManager::removeTranslators()
{
    // Each translator is taken out of the application before it is deleted, so that no lookup can
    // reach a deleted object.
    for (QTranslator* translator : std::as_const(m_translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_translators.clear();
}

void QLanguageManager::reload()
{
    const QStringList entries = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    removeTranslators();
    m_languages.clear();
    for (const QString& entry : entries) {
        if (entry.startsWith(QLatin1Char('.')))
            continue;
        QDomDocument document;
        QString problem;
        const QDomElement root = readXmlFile(m_folder + QLatin1Char('/') + entry + QStringLiteral("/info.xml"),
                                             QStringLiteral("language"), document, &problem);
        if (!problem.isEmpty())
            QPrompt::xmlProblem(problem);
        // A folder whose description cannot be read is left out, so setLanguage will not accept it
        // either.
        if (root.isNull())
            continue;
        LanguageInfo info;
        info.folder = entry;
        // Elements may come in any order; other tags are ignored, and a repeated tag overwrites
        // the earlier value.
        for (QDomElement element = root.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement()) {
            const QString value = element.attribute(QStringLiteral("value"));
            if (element.tagName() == QLatin1String("name"))
                info.name = value;
            else if (element.tagName() == QLatin1String("author"))
                info.author = value;
            else if (element.tagName() == QLatin1String("contact"))
                info.contact = value;
        }
        m_languages.append(info);
    }
    // With no current language, or one whose folder is gone, this ends without a translator and
    // without langChanged.
    setLanguage(m_current);
}

void QLanguageManager::setLanguage(const QString& folder)
{
    // A copy: reload passes the current name itself.
    const QString name = folder;
    // Cleared first, so that an unknown name leaves it empty; the translators already installed
    // then stay.
    m_current.clear();
    if (indexOf(name) >= 0)
        m_current = name;
    if (m_current.isEmpty())
        return;

    removeTranslators();
    const QString path = m_folder + QLatin1Char('/') + m_current;
    const QStringList files = QDir(path).entryList(QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name);
    // Qt searches the translator installed last first, so with a.qm and b.qm a text found in both
    // comes from b.qm.
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".qm"), Qt::CaseInsensitive))
            continue;
        auto* translator = new QTranslator;
        if (translator->load(file, path))
            QCoreApplication::installTranslator(translator);
        // Kept even when loading failed, so that removeTranslators deletes it as well.
        m_translators.append(translator);
    }
    // Sent after the last installation, so listeners that fetch their texts again get the new
    // language.
    emit langChanged();
}

QString QLanguageManager::name(int i) const
{
    if (i < 0 || i >= m_languages.size())
        return QString();
    return m_languages.at(i).folder;
}

// Compares the folder name, not the display name from info.xml, and the case must match.
int QLanguageManager::indexOf(const QString& folder) const
{
    for (int i = 0; i < m_languages.size(); ++i) {
        if (m_languages.at(i).folder == folder)
            return i;
    }
    return -1;
}
