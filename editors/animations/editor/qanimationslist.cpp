// The animation editor's list of animations: adding, deleting and
// duplicating them, and editing the current one as AIR text in the text
// window.

#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "editors/animations/dialogs/animedittxt.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/text/dialogs/gtotodlg.h"
#include "media/animations/qanimations.h"

#include <QMainWindow>

namespace {
using editorcontext::mainWindow;
using editorcontext::text;
}  // namespace

void QAnimationsEditor::add()
{
    makeCurrent();
    forceStop();
    if (!animations)
        return;
    const int count = animations->count();
    const int at = qBound(0, currentAction() + 1, count);
    animations->insertAction(at);
    updateSelRange();
    definePos(at);
}

void QAnimationsEditor::del()
{
    forceStop();
    if (!hasCurrentAction())
        return;
    const int i = currentAction();
    if (QMugenModel::setting("confirm_delete").toBool()
        && QPrompt::question(mainWindow(), text(UiText::AnimationDelete),
                             tr("Do you really want to delete the animation?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    makeCurrent();
    animations->removeAction(i);
    updateSelRange();
    definePos(i);
}

void QAnimationsEditor::duplicate()
{
    forceStop();
    if (!hasCurrentAction())
        return;
    const int i = currentAction();
    makeCurrent();
    // Action 0 is a number like any other.
    GtoToDlg dialog(mainWindow(), animations->actionInfo(i).number, 0);
    int number = -1;
    if (QPrompt::question(mainWindow(), text(UiText::AnimationDuplicate), tr("Do you want to define a new number?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            == QMessageBox::Yes
        && QPrompt::exec(&dialog) == QDialog::Accepted)
        number = dialog.value();
    animations->duplicateAction(i, number);
    updateSelRange();
    definePos(i + 1);
}

void QAnimationsEditor::editText()
{
    forceStop();
    makeCurrent();
    textDialog->setText(animations ? animations->actionText(currentAction()) : QString());
    textDialog->show();
    textDialog->raise();
}

void QAnimationsEditor::updateFromText(const QString& text)
{
    makeCurrent();
    if (!hasCurrentAction())
        return;
    // A text the parser would turn into an empty action number 0 is refused
    // before the action it would replace is touched.
    int line = 0;
    int number = 0;
    const QAnimations::TextProblem problem = QAnimations::actionTextProblem(text, &line, &number);
    if (problem != QAnimations::NoTextProblem) {
        const QString why = problem == QAnimations::NoActionHeader
                                ? tr("Line %1 of the text window: the text holds no action header "
                                     "(\"[Begin Action n]\"). The animation was not changed.")
                                : tr("Line %1 of the text window: the action header is not followed by a frame. "
                                     "The animation was not changed.");
        QPrompt::warning(textDialog, textDialog->windowTitle(), why.arg(line));
        return;
    }
    const int action = currentAction();
    // Two actions of one number: the engine plays only one of them.
    if (const QString taken = numberTaken(number); !taken.isEmpty()) {
        QPrompt::warning(textDialog, textDialog->windowTitle(),
                         tr("Line %1 of the text window: %2 The animation was not changed.").arg(line).arg(taken));
        return;
    }
    forceStop();
    const int frame = currentFrame();
    // A text with errors would be applied as the parser guessed it (a frame
    // of time 0, say): it is refused, and the issue list says why.
    if (!animations->updateFromText(action, text, tr("Text window"), true))
        return;
    selPosChanged(action);
    // The frame bar holds the value to the new frame count; a change selects that frame.
    emit setFrameSelPos(frame);
}
