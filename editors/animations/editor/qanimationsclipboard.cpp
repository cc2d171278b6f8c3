// The animation editor's clipboard: the collision boxes selected on the
// canvas as AIR box sections, or, with none selected, the whole current
// animation as AIR text, which pastes as a new animation (also into another
// project).

#include "editors/animations/editor/qanimationseditor.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"

namespace {
// The canvas, when it shows these animations; its box selection then is theirs.
QSprRender* showing(QSprRender* view, const QAnimations* animations)
{
    return view && animations && view->animations == animations ? view : nullptr;
}
}  // namespace

void QAnimationsEditor::copy()
{
    if (!animations)
        return;
    QSprRender* view = showing(renderer(), animations);
    if (view && view->copyClsn())
        return;
    animations->copyAction(currentAction());
}

void QAnimationsEditor::cut()
{
    if (!animations)
        return;
    QSprRender* view = showing(renderer(), animations);
    if (view && view->copyClsn()) {
        makeCurrent();
        // Marks the animations modified when a list changed.
        view->removeSelectedClsn();
        animChanged();
        return;
    }
    const int i = currentAction();
    animations->copyAction(i);
    if (!hasCurrentAction())
        return;
    forceStop();
    makeCurrent();
    animations->removeAction(i);
    updateSelRange();
    definePos(i);
}

void QAnimationsEditor::paste()
{
    if (!animations)
        return;
    QSprRender* view = showing(renderer(), animations);
    if (view && view->pasteClsn()) {
        frameSelPosChanged(currentFrame());
        animChanged();
        return;
    }
    forceStop();
    makeCurrent();
    const int count = animations->count();
    const int at = qBound(0, currentAction() + 1, count);
    if (!animations->pasteAction(at))
        return;
    updateSelRange();
    definePos(at);
}
