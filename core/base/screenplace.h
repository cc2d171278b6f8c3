#pragma once
// Keeping a window where the user can see it.

#include <QMargins>
#include <QRect>

class QWidget;

// A window's place (frame top-left and client size) inside the available
// area of the screen it overlaps most, or of the primary screen when it
// overlaps none (a screen gone since the last run must not hide the window);
// a place larger than that area is made smaller. The frame's margins around
// the client count: the title bar stays on the screen with the rest.
QRect onScreen(const QRect& place, const QMargins& frame = QMargins());

// The margins a window's frame adds around its client area as Qt knows them
// now: none before a window manager has framed it.
QMargins frameMargins(const QWidget* window);
