#pragma once
// A named action: a key, the id of its texts in the text table and the
// editor scopes it is in force in. Its key sequence lives on a shared
// shortcut action (link) owned by the action manager.

#include <QAction>
#include <QString>

class QAction2 : public QAction
{
    Q_OBJECT
public:
    // Scope numbers: 0 to 6 the main editors, 7 global, 8 none.
    enum { GlobalScope = 7, NoScope = 8, ScopeCount = 8 };

    // scopes: scope numbers 0 to 7 ended by the first negative value.
    QAction2(QObject* parent, int textId, const int* scopes);
    ~QAction2() override;

    int textId() const { return m_textId; }
    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    // Whether the action is in force in the scope (0 to 7).
    bool inScope(int scope) const { return scope >= 0 && scope < ScopeCount && m_scopes[scope]; }
    bool sharesScopeWith(const QAction2* other) const;
    QAction* link() const { return m_link; }
    void setLink(QAction* link) { m_link = link; }

private:
    int m_textId;
    QString m_key;
    bool m_scopes[ScopeCount];
    QAction* m_link = nullptr;
};
