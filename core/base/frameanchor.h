#pragma once
// Keeps a window's frame where it was placed while a window manager frames
// it. Before that Qt cannot tell the frame from the client area and may
// place the client where the frame was asked for, which puts the title bar
// above the screen. For a few seconds after the show (Qt learns the frame
// without telling the widget, so it is looked at every 50 ms) the frame is
// put where it was asked for, and the client made smaller where the frame
// would not fit the screen with it; a window moved elsewhere meanwhile stays
// where it is. The anchor is owned by the window and goes by itself.

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

class FrameAnchor : public QObject
{
public:
    // Starts at the window's next show, or at once when it is shown already.
    FrameAnchor(QWidget* window, QPoint framePosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void check();

    QWidget* m_window;
    QPoint m_target;
    QTimer m_check;
    bool m_fitted = false;
};
