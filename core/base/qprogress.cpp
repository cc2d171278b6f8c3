#include "core/base/qprogress.h"

#include "core/base/qwin7taskbar.h"

#include <QCoreApplication>

QProgress::QProgress(QWidget* parent, const QString& title, QWin7Taskbar* taskbar)
    : QProgressDialog(parent), m_taskbar(taskbar)
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
}

QProgress::~QProgress()
{
    if (m_taskbar)
        m_taskbar->setProgressState(0);
}

void QProgress::setRange(int minimum, int maximum)
{
    setMinimum(minimum);
    setMaximum(maximum);
}

bool QProgress::setValue(int value)
{
    // Reaching the maximum resets the dialog, which forgets a cancellation.
    const bool cancelledBefore = wasCanceled();
    QProgressDialog::setValue(value);
    if (m_taskbar)
        m_taskbar->setProgressValue(value, maximum());
    return !(cancelledBefore || wasCanceled());
}

void QProgress::showAfter(int msecs)
{
    m_delayed = true;
    setMinimumDuration(msecs);
}

void QProgress::onProgress(uint current, uint total, bool& flag)
{
    if (current == 0) {
        setRange(0, int(total));
        // Qt's dialog shows itself once its estimate passes the minimum duration.
        if (!m_delayed)
            setVisible(true);
    }
    flag = setValue(int(current));
    // Until a delayed dialog shows, the window takes no input: the
    // operation it would reach is still halfway.
    if (!m_delayed || isVisible())
        QCoreApplication::processEvents();
}
