#pragma once
// Showing the start-up splash so that it is on the screen before the pause
// that follows it.

class QSplashScreen;

// How long to wait for the window system to expose the splash. Past it the
// splash is painted anyway and start-up goes on.
constexpr int SplashExposeWaitMs = 500;

// Shows the splash and returns once it has been exposed and painted (or the
// wait above has passed). show() only asks the window system for the window;
// it arrives with a later event, which a blocked event loop never handles.
void presentSplash(QSplashScreen& splash);
