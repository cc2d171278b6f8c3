/*
 * Shows a timed message in the status bar and brings it back after a status tip has covered it,
 * for the time it has left. It filters the window's status tip events and watches the bar for
 * messages from elsewhere.
 */
#include "interface/controls/qtimedstatusmessage.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QStatusTipEvent>

QTimedStatusMessage::QTimedStatusMessage(QMainWindow* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    connect(window->statusBar(), &QStatusBar::messageChanged, this, &QTimedStatusMessage::shown);
}

void QTimedStatusMessage::show(const QString& text, int msecs)
{
    // Stored before it is shown: shown() runs during showMessage and would otherwise take the new
    // text for a foreign one.
    m_text = text;
    m_end.setRemainingTime(msecs);
    m_window->statusBar()->showMessage(text, msecs);
}

bool QTimedStatusMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::StatusTip)
        return false;
    // Shown here as the window would show it, so that its changes are known for a tip's.
    QStatusBar* bar = m_window->statusBar();
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    m_tipShowing = true;
    // An empty tip means the pointer has left. At least 1 ms is passed, since 0 would show the
    // message without a time limit.
    if (tip.isEmpty() && !m_text.isEmpty() && !m_end.hasExpired())
        bar->showMessage(m_text, int(qMax<qint64>(1, m_end.remainingTime())));
    else
        bar->showMessage(tip);
    m_tipShowing = false;
    // Stops the event here, so the window does not show the tip again.
    return true;
}

void QTimedStatusMessage::shown(const QString& text)
{
    // Another text, or the empty one sent when the time runs out, ends the message, so no later
    // tip revives it.
    if (!m_tipShowing && text != m_text)
        m_text.clear();
}
