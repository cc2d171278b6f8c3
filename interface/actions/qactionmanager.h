#pragma once
// Owns the named actions of one window. One key sequence may serve one
// action per editor: a single shared shortcut action per key sequence is
// added to the window, and a press is handed to the action of the current
// scope. Also the two-column table ("Function", "Keys") the options dialog
// edits, and the reader and writer of "shortcuts.xml".

#include "core/base/qtranslationunit.h"
#include "interface/actions/qactionlist.h"

#include <QAbstractTableModel>
#include <QKeySequence>
#include <QList>

class QAction;
class QAction2;
class QWidget;

class QActionManager : public QAbstractTableModel
{
    Q_OBJECT
public:
    // parent: the window whose commands the manager holds.
    explicit QActionManager(QWidget* parent);
    ~QActionManager() override;

    // scopes: scope numbers ended by a negative value, as {7, -1} for a global action.
    // With a receiver, slot gets triggered() (or toggled(bool) when checkable)
    // and enabler (a signal with one bool) drives setEnabled(bool).
    QAction2* createAction(const int* scopes, const QString& key, int textId, bool checkable = false,
                           QObject* receiver = nullptr, const char* slot = nullptr,
                           const char* enabler = nullptr);
    QAction2* find(const QString& key) const;
    int count() const { return m_actions.size(); }
    // Null outside 0 to count() - 1.
    QAction2* action(int i) const { return (i >= 0 && i < m_actions.size()) ? m_actions.at(i) : nullptr; }
    int scope() const { return m_scope; }
    void setScope(int scope) { m_scope = scope; }

    void retranslate();
    void retranslateAction(QAction2* action);

    // Assigns, moves or (with an empty sequence) clears the action's key
    // sequence; refuses with "Conflict!" when an action of a shared scope
    // already answers it.
    void setShortcut(QAction2* action, const QKeySequence& keys);

    bool saveShortcuts(const QString& path) const;
    bool loadShortcuts(const QString& path);

    QTranslationUnit* texts() { return &m_texts; }
    QActionList* actionList() { return &m_actionList; }
    // The shared shortcut actions, in creation order.
    const QList<QAction*>& shortcutActions() const { return m_shortcuts; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    void shortcutTriggered();

private:
    QAction2* rowAction(const QModelIndex& index) const;

    QWidget* m_window;
    QTranslationUnit m_texts;
    QList<QAction2*> m_actions;
    QList<QAction*> m_shortcuts;
    int m_scope = 8;
    QActionList m_actionList;
};
