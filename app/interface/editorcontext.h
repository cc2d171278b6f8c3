#pragma once
// What an editor's commands reach through the controller most often: the
// main window as the parent of their questions, and the interface's texts.

#include "app/core/qtranslationunit.h"
#include "app/interface/qinterface.h"

#include <QMainWindow>

namespace editorcontext {

// Null before the controller exists (as in some tests).
inline QWidget* mainWindow()
{
    QInterface* controller = QInterface::instance();
    return controller ? controller->mainWindow() : nullptr;
}

// A text of the text table in the current language; empty without a controller.
inline QString text(uint id)
{
    QInterface* controller = QInterface::instance();
    return controller ? controller->texts()->text(id) : QString();
}

}  // namespace editorcontext
