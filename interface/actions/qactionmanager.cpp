/*
 * Creates the actions, ties them to key sequences and routes key presses by editor scope. Each
 * sequence in use has one plain QAction on the window, which counts its users in data(); the named
 * actions point to it through link(). A press arrives in shortcutTriggered, which picks the action
 * by the current scope. Table edits and loaded files both go through setShortcut, so the conflict
 * check and the user count hold for either source.
 */
#include "interface/actions/qactionmanager.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "core/base/savefile.h"
#include "interface/actions/qaction2.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/controls/typedvalue.h"

#include <QDomDocument>
#include <QFile>
#include <QTextStream>
#include <QWidget>

QActionManager::QActionManager(QWidget* parent)
    : QAbstractTableModel(parent)
    , m_window(parent)
    , m_actionList(this)
{
}

QActionManager::~QActionManager()
{
    // The actions are also children of the window and the shortcuts children of this object;
    // deleting them here takes them off their parents, so neither is deleted twice.
    qDeleteAll(m_actions);
    m_actions.clear();
    qDeleteAll(m_shortcuts);
    m_shortcuts.clear();
}

QAction2* QActionManager::createAction(const int* scopes, const QString& key, int textId, bool checkable,
                                       QObject* receiver, const char* slot, const char* enabler)
{
    auto* action = new QAction2(m_window, textId, scopes);
    action->setKey(key);
    action->setCheckable(checkable);
    // Connected before the receiver, so its slot sees what is typed.
    connect(action, checkable ? &QAction::toggled : &QAction::triggered, action, [] { commitTypedValue(); });
    if (receiver) {
        if (slot) {
            // The string-based connect takes signatures made with SLOT() and SIGNAL(), which lets
            // callers pass slot and enabler as plain parameters.
            if (checkable)
                connect(action, SIGNAL(toggled(bool)), receiver, slot);
            else
                connect(action, SIGNAL(triggered()), receiver, slot);
        }
        if (enabler)
            connect(receiver, enabler, action, SLOT(setEnabled(bool)));
    }
    // The position in this list is the table row and also the order in which shortcutTriggered
    // looks for a match.
    m_actions.append(action);
    // Texts at once, so nothing is blank before the first retranslation.
    retranslateAction(action);
    return action;
}

QAction2* QActionManager::find(const QString& key) const
{
    for (QAction2* action : m_actions) {
        if (action->key() == key)
            return action;
    }
    return nullptr;
}

void QActionManager::retranslate()
{
    for (QAction2* action : m_actions)
        retranslateAction(action);
}

void QActionManager::retranslateAction(QAction2* action)
{
    // With a link the text becomes, for instance, "Save", a tab and " (Ctrl+S)"; menus show what
    // follows the tab in their shortcut column. The text is rebuilt from the table each time, so
    // suffixes never pile up.
    QString text = m_texts.text(uint(action->textId()));
    if (action->link())
        text += QStringLiteral("\t (") + action->link()->shortcut().toString(QKeySequence::PortableText)
                + QLatin1Char(')');
    action->setText(text);
    const QString tip = m_texts.statusTip(uint(action->textId()));
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setWhatsThis(m_texts.whatsThis(uint(action->textId())));
}

void QActionManager::setShortcut(QAction2* action, const QKeySequence& keys)
{
    // loadShortcuts passes the result of find directly, which is null for an unknown key.
    if (!action)
        return;
    QAction* found = nullptr;
    if (!keys.isEmpty()) {
        for (QAction* shortcut : m_shortcuts) {
            if (shortcut->shortcut() == keys) {
                found = shortcut;
                break;
            }
        }
    }
    // The check runs before anything is changed, so a refused action keeps its old keys. If an
    // action of scopes {0} holds the sequence, one of {1} may join it, while one of {0, 1} is
    // refused.
    if (found) {
        for (QAction2* other : m_actions) {
            if (other == action || other->link() != found)
                continue;
            if (other->inScope(QAction2::GlobalScope) || other->sharesScopeWith(action)) {
                QPrompt::warning(m_window, tr("Conflict!"),
                                 tr("This shortcut conflict with another that resides in the same scope."),
                                 QMessageBox::Ok);
                return;
            }
        }
    }

    // Leaves the old shortcut first. With two users the count drops to 1 and the shortcut stays
    // for the other; with one it drops to 0 and the shortcut is removed from the window and
    // deleted.
    if (QAction* old = action->link()) {
        const int users = old->data().toInt() - 1;
        old->setData(users);
        action->setLink(nullptr);
        if (users <= 0) {
            if (m_window)
                m_window->removeAction(old);
            m_shortcuts.removeOne(old);
            delete old;
            // Happens when the only user is given its own sequence again: the match has just been
            // deleted, so a new one must be made below.
            if (old == found)
                found = nullptr;
        }
    }

    if (keys.isEmpty()) {
        retranslateAction(action);
        return;
    }
    // Qt treats a key held by two active shortcuts as ambiguous and triggers neither, hence a
    // single QAction per sequence. Its count starts at 0 and is raised below, as for a shortcut
    // that was found.
    if (!found) {
        found = new QAction(this);
        found->setShortcut(keys);
        found->setData(0);
        connect(found, SIGNAL(triggered()), this, SLOT(shortcutTriggered()));
        m_shortcuts.append(found);
        if (m_window)
            m_window->addAction(found);
    }
    found->setData(found->data().toInt() + 1);
    action->setLink(found);
    retranslateAction(action);
}

// Relies on sender(), so it works only when invoked by a shortcut's signal. Under scope 8, the
// initial value, even global actions do not answer.
void QActionManager::shortcutTriggered()
{
    auto* pressed = qobject_cast<QAction*>(sender());
    if (!pressed || m_scope > QAction2::GlobalScope)
        return;
    for (QAction2* action : m_actions) {
        if (action->link() != pressed)
            continue;
        if (!action->inScope(QAction2::GlobalScope) && !action->inScope(m_scope))
            continue;
        // The first action in force decides; a disabled one swallows the key.
        if (action->isEnabled())
            action->activate(QAction::Trigger);
        return;
    }
}

bool QActionManager::saveShortcuts(const QString& path) const
{
    QDomDocument document(QStringLiteral("OBRShortcutML"));
    QDomElement root = document.createElement(QStringLiteral("shortcuts"));
    document.appendChild(root);
    // Actions without keys are not written, and loading touches only the actions that the file
    // names.
    for (QAction2* action : m_actions) {
        if (!action->link())
            continue;
        QDomElement element = document.createElement(QStringLiteral("shortcut"));
        element.setAttribute(QStringLiteral("action"), action->key());
        element.setAttribute(QStringLiteral("keys"),
                             action->link()->shortcut().toString(QKeySequence::PortableText));
        root.appendChild(element);
    }

    return writeSaveFile(path, [&](QIODevice& file) {
        QTextStream stream(&file);
        document.save(stream, 4);
        // The stream buffers its output, so it is flushed before its status is read; otherwise a
        // failed write could go unnoticed.
        stream.flush();
        return stream.status() == QTextStream::Ok;
    });
}

bool QActionManager::loadShortcuts(const QString& path)
{
    QDomDocument document;
    QString problem;
    const QDomElement root = readXmlFile(path, QStringLiteral("shortcuts"), document, &problem);
    if (!problem.isEmpty())
        QPrompt::xmlProblem(problem);
    if (root.isNull())
        return false;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull() || element.tagName() != QLatin1String("shortcut"))
            continue;
        // A missing or empty "keys" attribute gives an empty sequence, which clears the action's
        // shortcut. Entries apply in file order, each checked against the keys in force at that
        // moment.
        const QKeySequence keys = QKeySequence::fromString(element.attribute(QStringLiteral("keys")),
                                                           QKeySequence::PortableText);
        setShortcut(find(element.attribute(QStringLiteral("action"))), keys);
    }
    return true;
}

QAction2* QActionManager::rowAction(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.model() != this
        || index.row() >= m_actions.size())
        return nullptr;
    return m_actions.at(index.row());
}

int QActionManager::rowCount(const QModelIndex&) const
{
    return m_actions.size();
}

int QActionManager::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant QActionManager::data(const QModelIndex& index, int role) const
{
    QAction2* action = rowAction(index);
    if (!action)
        return QVariant();
    // The editor starts from the same portable text that is displayed, and setData parses that
    // format back.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == 0)
            return action->toolTip();
        if (action->link())
            return action->link()->shortcut().toString(QKeySequence::PortableText);
        return QVariant();
    }
    if (role == Qt::DecorationRole && index.column() == 0)
        return QIconsetManager::iconOf(action->key());
    return QVariant();
}

bool QActionManager::setData(const QModelIndex& index, const QVariant& value, int role)
{
    QAction2* action = rowAction(index);
    if (!action || role != Qt::EditRole)
        return false;
    // Empty text yields an empty sequence and so clears the key.
    setShortcut(action, QKeySequence::fromString(value.toString(), QKeySequence::PortableText));
    return true;
}

QVariant QActionManager::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return tr("Function");
    if (section == 1)
        return tr("Keys");
    return QVariant();
}

Qt::ItemFlags QActionManager::flags(const QModelIndex& index) const
{
    if (index.isValid() && index.column() == 1)
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled;
}
