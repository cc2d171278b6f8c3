// The animation editor's selection: which action and frame are current, and
// what the panel, the status bar, the text window and the canvas show of
// them.

#include "core/base/helpers.h"
#include "interface/bases/qinterfaceextraeditor.h"
#include "interface/controls/qpanelentry.h"
#include "interface/qinterface.h"
#include "editors/animations/dialogs/animedittxt.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"

#include <QAbstractSlider>

namespace {
// The stored group 0xFFFF is the blank frame, -1; every other group and
// every image number reads as the unsigned value that was typed.
int shownGroup(qint16 group)
{
    // A typed 40000 is stored as -25536 and reads as 40000 again; only 65535, stored as -1, stays
    // -1.
    return group == -1 ? -1 : int(quint16(group));
}
}  // namespace

void QAnimationsEditor::updateEnabled()
{
    emit enabled(hasCurrentAction());
}

// Call this after the number of actions changes and before definePos: a scroll bar holds a value
// to its range, so a new last index would be cut back while the old range stands.
void QAnimationsEditor::updateSelRange()
{
    setSliderRange("air_sel", 0, animations ? animations->count() : 0);
    updateEnabled();
    QInterface* controller = QInterface::instance();
    invokeIfOffered(controller->extraEditor(SideEditor::Organizer), "updateEnabled()");
    invokeIfOffered(controller->extraEditor(SideEditor::Thumbnails), "updateEnabled()");
}

void QAnimationsEditor::updateFrameSelRange()
{
    setSliderRange("air_frame_sel", 0, animations ? animations->frameCount(currentAction()) : 0);
    updateFrameEnabled();
}

void QAnimationsEditor::updateFrameEnabled()
{
    const bool on = hasCurrentFrame();
    emit frameEnabled(on);
    emit transEnabled(on);
}

// Shows the action at index and starts it from frame 0. The scroll bar reaches this slot, and
// definePos and showSelection call it directly. While syncEnabled is false it does nothing, so the
// calls that need it must come after the flag is set again.
void QAnimationsEditor::selPosChanged(int index)
{
    if (!syncEnabled || !animations)
        return;
    loopStart = 0;
    setCurrentAction(index);
    QSprRender* view = renderer();
    if (view)
        view->setCurrent(index);

    const int count = animations->count();
    // An index outside the list, as after the last action was deleted, takes the other branch,
    // which empties the panel and the text window.
    if (index >= 0 && index < count) {
        textDialog->setText(animations->actionText(index));
        const AnimActionInfo info = view ? view->actionInfo : animations->actionInfo(index);
        // Number and name go into controls that report changes; with the flag down, what they
        // report back is not taken for an edit by the user.
        syncEnabled = false;
        emit setPosText(QStringLiteral("%1 / %2").arg(index + 1).arg(count));
        emit setNumber(info.number);
        emit setName(info.name);
        syncEnabled = true;
        updateFrameSelRange();
        // A frame bar that already stands at 0 reports no change, so the slot is also called
        // directly; otherwise frame 0 of the new action would not be shown.
        emit setFrameSelPos(0);
        frameSelPosChanged(0);
    } else {
        textDialog->setText(QString());
        syncEnabled = false;
        emit setPosText(QStringLiteral("0 / 0"));
        emit setNumber(0);
        emit setName(QString());
        syncEnabled = true;
        updateFrameEnabled();
    }
}

// Only emits, and each signal may come back through a change slot of the panel. Callers therefore
// lower syncEnabled first, as both branches of frameSelPosChanged do.
void QAnimationsEditor::showFrameValues(const AnimFrameData& frame)
{
    emit setFrameGrp(shownGroup(frame.group));
    emit setFrameNum(int(quint16(frame.number)));
    emit setFrameX(frame.x);
    emit setFrameY(frame.y);
    emit setFrameTime(frame.time);
    emit setFrameFlip(frame.flip);
    emit setFrameTrans(frame.trans);
    emit setFrameSrc(frame.src);
    emit setFrameDst(frame.dst);
    emit setFrameLoop(frame.loop);
    emit setFrameScaleX(frame.scaleX);
    emit setFrameScaleY(frame.scaleY);
    emit setFrameAngle(frame.angle);
    emit setFrameIBlend(frame.iBlend);
    emit setFrameIOffset(frame.iOffset);
    emit setFrameIScale(frame.iScale);
    emit setFrameIAngle(frame.iAngle);
}

void QAnimationsEditor::frameSelPosChanged(int index)
{
    if (!syncEnabled || !animations)
        return;
    setCurrentFrame(index);
    QSprRender* view = renderer();
    const int action = currentAction();
    const int n = animations->frameCount(action);
    if (view) {
        view->setFrame(index);
        // Without a frame the renderer forgets the action's number and name
        // too; the working copy keeps them, so that editing one of them
        // does not write the other away.
        if ((index < 0 || index >= n) && hasCurrentAction())
            view->actionInfo = animations->actionInfo(action);
    }

    if (index < 0 || index >= n) {
        syncEnabled = false;
        emit setFramePosText(QStringLiteral("0 / 0"));
        // A default frame resets the controls, so that no values of the frame shown before remain.
        showFrameValues(AnimFrameData());
        syncEnabled = true;
        return;
    }

    // With a renderer the values come from its working copy, which is why setFrame has to run
    // before this line.
    const AnimFrameData frame = view ? view->frameData : animations->frame(action, index);
    syncEnabled = false;
    showFramePosition();
    showFrameValues(frame);
    frameTransChanged(frame.trans);
    syncEnabled = true;

    if (view) {
        view->setPalette(int(view->spriteInfo.palette));
        view->update();
    }
}

void QAnimationsEditor::showFramePosition()
{
    const int action = currentAction();
    const int index = currentFrame();
    const int n = animations ? animations->frameCount(action) : 0;
    if (index < 0 || index >= n)
        return;
    // -1: a frame up to here holds for ever, so the action never gets further.
    qint64 ticks = 0;
    // The sum includes the current frame. Times 5, 7, 3 at index 1 give "2 / 3 - 12 ticks"; times
    // 5, -1, 3 give -1 at index 1 and at index 2. The 64-bit sum keeps long 32-bit times from
    // overflowing.
    for (int j = 0; j <= index; ++j) {
        const qint32 time = animations->frame(action, j).time;
        if (time < 0) {
            ticks = -1;
            break;
        }
        ticks += time;
    }
    emit setFramePosText(QStringLiteral("%1 / %2 - %3 ticks").arg(index + 1).arg(n).arg(ticks));
}

void QAnimationsEditor::definePos(int index)
{
    if (!animations)
        return;
    // Read before the signal, because selPosChanged may store the new index while the signal is
    // being delivered. Compared afterwards, the two would then be equal and the action would be
    // shown twice.
    const int remembered = currentAction();
    emit setSelPos(index);
    // The scroll bar reports no change then: the same action is shown afresh.
    if (index == remembered)
        selPosChanged(index);
}

void QAnimationsEditor::orgChanged(bool)
{
    QSprRender* view = renderer();
    if (!animations || !view)
        return;
    // Looks the action up by its number, as its index may have changed in the organizer while the
    // renderer's copy still holds the number.
    definePos(animations->find(0, QString::number(view->actionInfo.number)));
}

void QAnimationsEditor::cursorChanged(const QPoint& position)
{
    QInterface* controller = QInterface::instance();
    controller->setStatusText(0, tr("Position: %1, %2").arg(position.x()).arg(position.y()));
    // A horizontal guide is placed by its y and a vertical one by its x, hence the swapped order.
    if (QSprRender* view = renderer())
        controller->setStatusText(
            1, tr("Horizontal guide: %1, Vertical guide: %2").arg(view->guide.y()).arg(view->guide.x()));
    controller->setStatusText(2, QString());
}

// Counterpart of updateFinished: the four signals switched off here come on again there, three of
// them through showSelection and only where an action or frame is current.
void QAnimationsEditor::updateStarted()
{
    forceStop();
    emit enabled(false);
    emit enabled2(false);
    emit frameEnabled(false);
    emit transEnabled(false);
}

void QAnimationsEditor::updateFinished()
{
    // sender() is null outside a signal delivery, so a direct call does nothing. Signals of other
    // animations, or those arriving while another editor is current, are dropped too.
    if (!animations || sender() != animations.data() || QInterface::instance()->currentEditorId() != id())
        return;
    emit enabled2(true);
    // With no actions, frameSelPosChanged returns before its own update, so the repaint is asked
    // for here.
    if (animations->count() == 0) {
        if (QSprRender* view = renderer())
            view->update();
    }
    showSelection();
}

void QAnimationsEditor::showSelection()
{
    // The scroll bars follow the stored selection without reporting it back;
    // then the action is shown from frame 0 and the stored frame restored.
    syncEnabled = false;
    updateSelRange();
    emit setSelPos(currentAction());
    syncEnabled = true;
    // Saved before selPosChanged, which ends by selecting frame 0. With action 3 and frame 5
    // stored, that call leaves frame 0, and the last lines bring 5 back.
    const int frame = currentFrame();
    selPosChanged(currentAction());
    syncEnabled = false;
    updateFrameSelRange();
    emit setFrameSelPos(frame);
    syncEnabled = true;
    // The frame bar's report was ignored while the flag was down, so the frame is shown by this
    // call, made with the flag up.
    frameSelPosChanged(frame);
}

void QAnimationsEditor::animChanged()
{
    if (!animations)
        return;
    // A hidden text window gets an empty text, which spares building it on each change; editText
    // fills it in when the window is opened.
    textDialog->setText(textDialog->isVisible() ? animations->actionText(currentAction()) : QString());
}

// Stores the two positions without emitting anything itself; the controls follow when
// showSelection runs.
void QAnimationsEditor::setSelection(int action, int frame)
{
    setCurrentAction(action);
    setCurrentFrame(frame);
}
