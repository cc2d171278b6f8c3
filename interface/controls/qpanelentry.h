#pragma once
// One row of an editor's table of panel controls, and the registration of a
// whole table with the controller: an action shown as a tool button (kind 0)
// or a panel widget of that kind, wired to the receiver's slot, value signal
// and enabled(bool). A widget may stand in two places at once (copies 2), one
// widget a place, kept in step.

#include <cstddef>

class QObject;

struct QPanelEntry
{
    const char* key;
    int kind;  // 0: an action; else a QInterfaceControl kind
    int textId;
    const char* slot;
    const char* valueSignal;
    bool follows;  // the receiver's enabled(bool) drives it
    const void* extra;
    int copies = 1;
};

// Registers the entries in order; actions take the scopes given. With
// startDisabled, the controls that follows drives start disabled, until the
// receiver's first enabled(bool) says otherwise.
void registerPanelEntries(const QPanelEntry* entries, std::size_t count, const int* scopes, QObject* receiver,
                          bool startDisabled);

// Gives the list scroll bar of that control (and copy) the places 0 .. count - 1;
// the minimum is set first, so an empty list gives -1 .. -1, which selects nothing.
void setSliderRange(const char* control, int copy, int count);

template <std::size_t N>
void registerPanelEntries(const QPanelEntry (&entries)[N], const int* scopes, QObject* receiver, bool startDisabled)
{
    registerPanelEntries(entries, N, scopes, receiver, startDisabled);
}
