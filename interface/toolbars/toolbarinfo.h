#pragma once
// The content of one toolbar: an icon size and its actions in order, a null
// entry standing for a separator. Presets fill it; ToolbarHolder shows it.

#include <QList>

class QAction;

class ToolbarInfo
{
public:
    int iconSize = 16;
    QList<QAction*> entries;

    bool contains(QAction* action) const;
    // Empties the list; the icon size stays.
    void clear();
    // A null action appends a separator.
    void append(QAction* action);
};
