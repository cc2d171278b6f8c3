#pragma once
// One row of an editor's menu table, and the building of a whole menu from
// one: each row becomes a named action in the menu (with a separator after it
// where the row says so), registered with the controller as a control that
// presets may place.

#include <cstddef>

class QAction2;
class QMenu;
class QObject;

struct QMenuCommand
{
    const char* key;
    int textId;
    bool checkable;
    const char* slot;
    bool follows;  // the receiver's enabled(bool) drives it
    bool separatorAfter;
};

// Adds the commands to the menu in order, with the scopes given.
void addMenuCommands(QMenu* menu, const QMenuCommand* commands, std::size_t count, const int* scopes,
                     QObject* receiver);

template <std::size_t N>
void addMenuCommands(QMenu* menu, const QMenuCommand (&commands)[N], const int* scopes, QObject* receiver)
{
    addMenuCommands(menu, commands, N, scopes, receiver);
}
