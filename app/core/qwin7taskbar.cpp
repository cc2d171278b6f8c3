/*
 * Do-nothing form of the taskbar: the window pointer is only stored, no signal is emitted, and
 * winEvent returns false without touching result, so the caller goes on with the message itself.
 */
#include "app/core/qwin7taskbar.h"

QWin7Taskbar::QWin7Taskbar(QWidget* mainWindow) : QObject(nullptr), m_window(mainWindow) {}

QWin7Taskbar::~QWin7Taskbar() = default;

void QWin7Taskbar::registerMessage() {}

bool QWin7Taskbar::winEvent(void*, qintptr*) { return false; }

void QWin7Taskbar::addTab(const QString&, const QIcon&, const QPixmap&) {}

void QWin7Taskbar::removeTab(int) {}

void QWin7Taskbar::moveTab(int, int) {}

void QWin7Taskbar::setActiveTab(int) {}

void QWin7Taskbar::updateTab(int, const QString&, const QIcon&, const QPixmap&) {}

void QWin7Taskbar::setProgressValue(int, int) {}

void QWin7Taskbar::setProgressState(int) {}
