#pragma once
// A number field that is typed whole takes its value on Enter or when it
// loses the focus. A shortcut, a close or a switch of project or editor
// leaves the focus where it is, so each commits what is typed first: the
// command then acts on what the author sees.

// Commits the value typed into the focused number field, if any; its
// change slot runs (and may ask) before this returns.
void commitTypedValue();
