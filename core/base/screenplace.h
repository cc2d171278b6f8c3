#pragma once
// Keeping a window where the user can see it.

#include <QRect>

// A window's place (frame top-left and client size) inside the available
// area of the screen it overlaps most, or of the primary screen when it
// overlaps none (a screen gone since the last run must not hide the window);
// a place larger than that area is made smaller.
QRect onScreen(const QRect& place);
