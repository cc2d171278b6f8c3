/*
 * Keeps a list of project paths, newest first, and mirrors it in a menu. Loading, adding and
 * clearing change the list and then rebuild the whole menu from it, so the two agree. A chosen
 * entry leaves as a signal carrying its path; whoever receives it does the opening. The list
 * reaches the disk only through save(), which nothing here calls by itself.
 */
#include "services/qhistorymanager.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "core/base/savefile.h"

#include <QAction>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTextStream>

// A maximum of 0 is raised to 1 because addEntry() drops the last entry of a full list before it
// adds one: with 0, an empty list would count as full and have nothing to drop.
QHistoryManager::QHistoryManager(QMenu* menu, const QString& historyFile, quint8 maximum)
    : QObject(nullptr), m_maximum(maximum < 1 ? 1 : maximum), m_menu(menu), m_historyFile(historyFile)
{
}

QHistoryManager::~QHistoryManager() = default;

bool QHistoryManager::load()
{
    QFile file(m_historyFile);
    if (!openRegularFile(file))
        return false;
    QDomDocument document;
    QString problem;
    if (!setXmlContent(document, &file, &problem)) {
        QPrompt::xmlProblem(problem);
        return false;
    }
    file.close();
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("history"))
        return false;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull() || element.tagName() != QLatin1String("entry"))
            continue;
        const QString path = element.attribute(QStringLiteral("file"));
        // A path whose file is gone is left out of the list, so the next save() forgets it for
        // good.
        if (!path.isEmpty() && QFileInfo::exists(path))
            m_entries.append(path);
    }
    return updateMenu();
}

bool QHistoryManager::save()
{
    QDomImplementation dom;
    QDomDocument document(dom.createDocumentType(QStringLiteral("OBRHistoryML"), QString(), QString()));
    QDomElement root = document.createElement(QStringLiteral("history"));
    document.appendChild(root);
    for (const QString& path : std::as_const(m_entries)) {
        QDomElement entry = document.createElement(QStringLiteral("entry"));
        entry.setAttribute(QStringLiteral("file"), path);
        root.appendChild(entry);
    }
    return writeSaveFile(
        m_historyFile,
        [&](QIODevice& file) {
            QTextStream stream(&file);
            stream.setEncoding(QStringConverter::Utf8);
            document.save(stream, 4);
            // The stream buffers its text, so a failed write may show in the status only after
            // this flush.
            stream.flush();
            return stream.status() == QTextStream::Ok;
        },
        QIODevice::WriteOnly | QIODevice::Text);
}

bool QHistoryManager::addEntry(const QString& path)
{
    // Entries reopened by "Open all" would otherwise each move to the front and reverse the order
    // of the list.
    if (!m_addingEnabled)
        return false;
    const int existing = int(m_entries.indexOf(path));
    if (existing >= 0) {
        // With A, B, C listed, adding C gives C, A, B. The comparison is by exact text, so another
        // spelling of the same path counts as a new entry.
        m_entries.move(existing, 0);
    } else {
        // With a maximum of 3 and A, B, C listed, adding D drops C and gives D, A, B.
        if (m_entries.size() >= m_maximum)
            m_entries.removeLast();
        m_entries.prepend(path);
    }
    return updateMenu();
}

bool QHistoryManager::updateMenu()
{
    if (!m_menu)
        return true;
    // The entry being chosen may be the sender still being delivered, so the
    // old entries go once control is back in the event loop.
    const QList<QAction*> old = m_menu->actions();
    for (QAction* action : old) {
        m_menu->removeAction(action);
        // Actions that belong to another owner are only taken out of the menu, not deleted.
        if (action->parent() == m_menu)
            action->deleteLater();
    }
    // Copies of one project read alike: their folders tell them apart, as the tabs do.
    QStringList names;
    QStringList folders;
    for (const QString& path : std::as_const(m_entries)) {
        const QFileInfo file(QDir::fromNativeSeparators(path));
        names << file.completeBaseName();
        folders << file.absolutePath();
    }
    const QStringList texts = namesToldApart(names, folders);
    m_menu->setToolTipsVisible(true);
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString& path = m_entries.at(i);
        QAction* action = m_menu->addAction(texts.at(i));
        // The path travels as data because the visible text is only a name; actionTriggered()
        // reads it back from here.
        action->setData(path);
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, &QHistoryManager::actionTriggered);
    }
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("Open all")), &QAction::triggered, this, &QHistoryManager::allTriggered);
    connect(m_menu->addAction(tr("Clear")), &QAction::triggered, this, &QHistoryManager::clearTriggered);
    return true;
}

void QHistoryManager::actionTriggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        emit entryTriggered(action->data().toString());
}

void QHistoryManager::allTriggered()
{
    m_addingEnabled = false;
    // The loop runs over a copy, since a receiver may change the list while the signals go out.
    // The flag covers only receivers that run during the emit, not queued ones.
    const QStringList paths = m_entries;
    for (const QString& path : paths)
        emit entryTriggered(path);
    m_addingEnabled = true;
}

void QHistoryManager::clearTriggered()
{
    // The history file keeps its old entries until save() runs.
    m_entries.clear();
    updateMenu();
}
