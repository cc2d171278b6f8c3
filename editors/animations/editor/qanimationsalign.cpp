// The animation editor's alignment tool, run over the project's animations.

#include "core/base/qprompt.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "editors/animations/dialogs/animalign.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "media/animations/qanimations.h"

#include <QMainWindow>

// Runs the alignment dialog over the current project's animations: updateSel answers each update
// the dialog signals while it is open, and animChanged follows once it has returned, whatever its
// result.
void QAnimationsEditor::frameAlign()
{
    if (!animations)
        return;
    makeCurrent();
    AnimAlign dialog(editorcontext::mainWindow(), animations.data());
    connect(&dialog, &AnimAlign::update, this, &QAnimationsEditor::updateSel);
    QPrompt::exec(&dialog);
    animChanged();
}
