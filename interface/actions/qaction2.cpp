/*
 * Turns a list of scope numbers into one flag per scope, so that later scope tests are plain array
 * lookups.
 */
#include "interface/actions/qaction2.h"

QAction2::QAction2(QObject* parent, int textId, const int* scopes)
    : QAction(parent)
    , m_textId(textId)
{
    for (bool& flag : m_scopes)
        flag = false;
    if (scopes) {
        for (const int* s = scopes; *s >= 0; ++s) {
            // 8 (none) never stands in a list; anything beyond is ignored.
            if (*s < ScopeCount)
                m_scopes[*s] = true;
        }
    }
}

QAction2::~QAction2() = default;

// The global scope counts as just another flag here: {7, -1} and {0, -1} share nothing.
bool QAction2::sharesScopeWith(const QAction2* other) const
{
    for (int s = 0; s < ScopeCount; ++s) {
        if (m_scopes[s] && other->m_scopes[s])
            return true;
    }
    return false;
}
