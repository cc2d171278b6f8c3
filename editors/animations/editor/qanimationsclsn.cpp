// The animation editor's collision boxes: the drawing modes, the edits of the
// boxes selected on the canvas, and the edits of whole box lists (delete
// all, copy from the previous frame, replicate to every frame that shows the
// same sprite).

#include "core/base/qprompt.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"

#include <QMainWindow>

namespace {
const ClsnKind AllKinds[] = {Clsn1, Clsn2, Clsn1Default, Clsn2Default};

// Empties the frame's four lists; true when one held a box.
bool clearFrameBoxes(QAnimations& animations, int action, int frame)
{
    bool changed = false;
    for (ClsnKind kind : AllKinds) {
        if (QList<QRect>* list = animations.clsnList(action, frame, kind)) {
            changed = changed || !list->isEmpty();
            list->clear();
        }
    }
    return changed;
}

// Gives the frame copies of the four lists; true when one differed.
bool copyFrameBoxes(QAnimations& animations, int action, int frame, const QList<QRect> (&source)[4])
{
    bool changed = false;
    for (ClsnKind kind : AllKinds) {
        QList<QRect>* list = animations.clsnList(action, frame, kind);
        if (list && *list != source[kind]) {
            *list = source[kind];
            changed = true;
        }
    }
    return changed;
}
}  // namespace

void QAnimationsEditor::boxesEdited(bool changed)
{
    // A command that changed no list leaves the animations as they were.
    if (!changed || !animations)
        return;
    animations->modified = true;
    emit animations->changed();
}

void QAnimationsEditor::setClsnMode(bool on, int kind)
{
    if (!syncEnabled)
        return;
    QSprRender* view = renderer();
    if (!on) {
        if (view)
            view->setClsnMode(false, kind);
        return;
    }
    makeCurrent();
    syncEnabled = false;
    setChecked(kind == Clsn1 ? clsnAdd2Action : clsnAdd1Action, false);
    syncEnabled = true;
    if (view)
        view->setClsnMode(true, kind);
}

void QAnimationsEditor::clsnAdd1Changed(bool on)
{
    setClsnMode(on, Clsn1);
}

void QAnimationsEditor::clsnAdd2Changed(bool on)
{
    setClsnMode(on, Clsn2);
}

void QAnimationsEditor::clsnModeExit()
{
    const bool guard = syncEnabled;
    syncEnabled = false;
    setChecked(clsnAdd1Action, false);
    setChecked(clsnAdd2Action, false);
    syncEnabled = guard;
    animChanged();
}

// The renderer marks the animations modified when it changed a list.
void QAnimationsEditor::clsnDel()
{
    QSprRender* view = renderer();
    if (!view || !hasCurrentFrame())
        return;
    makeCurrent();
    view->removeSelectedClsn();
    animChanged();
}

void QAnimationsEditor::clsnSwType()
{
    QSprRender* view = renderer();
    if (!view || !hasCurrentFrame())
        return;
    makeCurrent();
    view->switchSelectedClsn(false);
    animChanged();
}

void QAnimationsEditor::clsnSwDef()
{
    QSprRender* view = renderer();
    if (!view || !hasCurrentFrame())
        return;
    makeCurrent();
    view->switchSelectedClsn(true);
    animChanged();
}

void QAnimationsEditor::clsnDelAll()
{
    if (!hasCurrentFrame())
        return;
    makeCurrent();
    boxesEdited(clearFrameBoxes(*animations, currentAction(), currentFrame()));
    // The canvas now shows the defaults the frame inherits, if any.
    frameSelPosChanged(currentFrame());
    animChanged();
}

void QAnimationsEditor::clsnDelAllAnim()
{
    if (!hasCurrentFrame())
        return;
    makeCurrent();
    const int action = currentAction();
    bool changed = false;
    for (int j = 0; j < animations->frameCount(action); ++j)
        changed = clearFrameBoxes(*animations, action, j) || changed;
    boxesEdited(changed);
    frameSelPosChanged(currentFrame());
    animChanged();
}

void QAnimationsEditor::clsnPrev()
{
    if (!hasCurrentFrame() || currentFrame() == 0)
        return;
    makeCurrent();
    const int action = currentAction();
    const int frame = currentFrame();
    QList<QRect> previous[4];
    for (ClsnKind kind : AllKinds)
        previous[kind] = *animations->clsnList(action, frame - 1, kind);
    boxesEdited(copyFrameBoxes(*animations, action, frame, previous));
    frameSelPosChanged(frame);
    animChanged();
}

void QAnimationsEditor::clsnAllInst()
{
    if (!hasCurrentFrame())
        return;
    QInterface* controller = QInterface::instance();
    const QMessageBox::StandardButton answer = QPrompt::question(
        controller->mainWindow(), tr("Confirmation"),
        tr("Do you really want to replicate the CLSNs of the current frame in all instances of it? All existing "
           "CLSNs in these frames will be replaced."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    const int action = currentAction();
    const int frame = currentFrame();
    const AnimFrameData shown = animations->frame(action, frame);
    QList<QRect> boxes[4];
    for (ClsnKind kind : AllKinds)
        boxes[kind] = *animations->clsnList(action, frame, kind);
    makeCurrent();

    // Any frame of any action that shows the same sprite, whatever its offset, time or flip.
    bool changed = false;
    for (int a = 0; a < animations->count(); ++a) {
        for (int j = 0; j < animations->frameCount(a); ++j) {
            if (a == action && j == frame)
                continue;
            const AnimFrameData other = animations->frame(a, j);
            if (quint16(other.group) != quint16(shown.group) || quint16(other.number) != quint16(shown.number))
                continue;
            changed = copyFrameBoxes(*animations, a, j, boxes) || changed;
        }
    }
    boxesEdited(changed);
    animChanged();
}
