/*
 * Finds the icon set folders, reads the chosen set's map from icon key to image file and puts the
 * icons on the actions. The map outlives the load, so apply can run again without reading the
 * file, and iconOf can serve the list and table models through the process-wide pointer.
 */
#include "interface/appearance/qiconsetmanager.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

namespace {
// Not owned; the destructor resets it, after which iconOf returns empty icons.
QIconsetManager* g_iconsets = nullptr;
}

QIconsetManager::QIconsetManager(const QString& folder)
    : m_folder(folder)
{
    reload();
}

QIconsetManager::~QIconsetManager()
{
    if (g_iconsets == this)
        g_iconsets = nullptr;
}

QIconsetManager* QIconsetManager::instance()
{
    return g_iconsets;
}

void QIconsetManager::setInstance(QIconsetManager* manager)
{
    g_iconsets = manager;
}

QIcon QIconsetManager::iconOf(const QString& key)
{
    return g_iconsets ? g_iconsets->icon(key) : QIcon();
}

void QIconsetManager::reload()
{
    m_names.clear();
    const QStringList entries = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        m_names.append(entry);
}

// Built from the current set: folder "iconsets", set "Dark" and file "pen.png" give
// "iconsets/Dark/pen.png".
QString QIconsetManager::path(const QString& file) const
{
    return m_folder + QLatin1Char('/') + m_current + QLatin1Char('/') + file;
}

QIcon QIconsetManager::icon(const QString& key) const
{
    return QIcon(path(m_files.value(key)));
}

void QIconsetManager::apply(const QString& name, QActionManager* actions, bool load)
{
    if (load) {
        // Choosing the current set again leaves the actions untouched; to refresh their icons,
        // call with load false.
        if (name == m_current)
            return;
        m_current.clear();
        if (!m_names.contains(name))
            return;
        // Must be set before the file is read, because path() builds on it.
        m_current = name;
        m_files.clear();
        // A set that cannot be read keeps the actions' previous icons.
        QDomDocument document;
        QString problem;
        const QDomElement root =
            readNamedXmlFile(path(QStringLiteral("Iconset.xml")), QStringLiteral("iconset"), document, &problem);
        if (!problem.isEmpty())
            QPrompt::xmlProblem(problem);
        if (root.isNull())
            return;
        for (QDomElement icon = root.firstChildElement(QStringLiteral("icon")); !icon.isNull();
             icon = icon.nextSiblingElement(QStringLiteral("icon")))
            m_files[icon.attribute(QStringLiteral("name"))] = icon.attribute(QStringLiteral("file"));
    }
    // Also the way out when the set names no icons: the actions are then left alone rather than
    // blanked.
    if (m_files.isEmpty() || !actions)
        return;
    for (int i = 0; i < actions->count(); ++i) {
        QAction2* action = actions->action(i);
        const auto file = m_files.constFind(action->key());
        // Once a set is loaded, an action it does not name loses its icon instead of keeping one
        // from the previous set.
        if (action->key().isEmpty() || file == m_files.constEnd())
            action->setIcon(QIcon());
        else
            action->setIcon(QIcon(path(file.value())));
    }
}
