#pragma once
// What an editor's commands reach through the controller most often: the
// main window as the parent of their questions, the interface's texts, and
// the progress dialog of a long operation.

#include "core/base/qprogress.h"
#include "core/base/qtranslationunit.h"
#include "interface/qinterface.h"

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

// Runs work under the window-modal progress dialog, fed by the model's
// progress signal while it runs.
template <typename Model, typename Work>
void withProgress(Model* model, const QString& title, Work work)
{
    QInterface* controller = QInterface::instance();
    QProgress progress(controller->mainWindow(), title, controller->taskbar());
    const QMetaObject::Connection link = QObject::connect(model, &Model::progress, &progress, &QProgress::onProgress);
    work();
    QObject::disconnect(link);
}

}  // namespace editorcontext
