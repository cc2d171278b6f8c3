// The animation editor's frame editing: the panel's frame values, the
// action's number and name, offset drags and one-pixel moves, the extra
// cross, copying values to the following frames, adding and deleting
// frames, and playback on a timer.

#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"

#include <QMainWindow>
#include <limits>

// Stores the renderer's working copy of the frame through commit(2); the number and name slots use
// commit(1) for the action's own data. False means that nothing was stored, and editFrame then
// skips both redraw and text update.
bool QAnimationsEditor::commitFrame()
{
    QSprRender* view = renderer();
    // Without a current frame the renderer's frame index may still name a frame of the action.
    if (!view || !hasCurrentFrame())
        return false;
    view->commit(2);
    return true;
}

// Must run after the commit, because setFrame selects the frame by its index again. The palette is
// read after that call, so it belongs to the sprite now selected, not to the one shown before.
void QAnimationsEditor::reloadFrame()
{
    QSprRender* view = renderer();
    if (!view)
        return;
    view->setFrame(currentFrame());
    view->setPalette(int(view->spriteInfo.palette));
    view->update();
}

// ---- Frame values -----------------------------------------------------------

void QAnimationsEditor::editFrame(const std::function<void(AnimFrameData&)>& change, FrameRedraw redraw)
{
    QSprRender* view = renderer();
    // Showing a record in the panel makes its controls report changes too. The guard keeps those
    // reports from being written back as edits.
    if (!syncEnabled || !view)
        return;
    // The change lands in the working copy before the check for a current frame; without such a
    // frame it stays there and is not stored.
    change(view->frameData);
    if (!commitFrame())
        return;
    // The commit comes first, so the canvas is redrawn after the new value is stored. A new group
    // or image number needs the whole frame selected again, while an offset needs just a new
    // layout.
    switch (redraw) {
    case RedrawNothing:
        break;
    case Repaint:
        view->update();
        break;
    case Relayout:
        view->refresh();
        break;
    case ReloadSprite:
        reloadFrame();
        break;
    }
    animChanged();
}

void QAnimationsEditor::frameGrpChanged(int group)
{
    // 65535 is stored as the blank frame's -1.
    editFrame([group](AnimFrameData& frame) { frame.group = qint16(group); }, ReloadSprite);
}

void QAnimationsEditor::frameNumChanged(int image)
{
    // Narrowed like the group: 65535 becomes -1, and 40000 becomes 40000 - 65536 = -25536.
    editFrame([image](AnimFrameData& frame) { frame.number = qint16(image); }, ReloadSprite);
}

void QAnimationsEditor::frameXChanged(int x)
{
    editFrame([x](AnimFrameData& frame) { frame.x = x; }, Relayout);
}

void QAnimationsEditor::frameYChanged(int y)
{
    editFrame([y](AnimFrameData& frame) { frame.y = y; }, Relayout);
}

void QAnimationsEditor::frameTimeChanged(int time)
{
    // A duration does not alter the still picture, so the canvas is left alone.
    editFrame([time](AnimFrameData& frame) { frame.time = time; }, RedrawNothing);
    // The label sums the times up to this frame.
    showFramePosition();
}

void QAnimationsEditor::frameFlipChanged(int flip)
{
    // The commit mirrors the sprite image anew, since the flip now differs from the stored one.
    if (flip >= 0)
        editFrame([flip](AnimFrameData& frame) { frame.flip = qint8(flip); }, Relayout);
}

void QAnimationsEditor::frameTransChanged(int blend)
{
    // The source and destination values belong to addition alone.
    emit transEnabled(blend == 1);
    // A negative value is no choice and leaves the stored blend as it is. The signal above goes
    // out regardless, even while syncEnabled is false, so the enabling of the two value controls
    // follows the frame being shown.
    if (blend >= 0)
        editFrame([blend](AnimFrameData& frame) { frame.trans = qint8(blend); }, Repaint);
}

void QAnimationsEditor::frameSrcChanged(int value)
{
    editFrame([value](AnimFrameData& frame) { frame.src = quint16(value); }, Repaint);
}

void QAnimationsEditor::frameDstChanged(int value)
{
    editFrame([value](AnimFrameData& frame) { frame.dst = quint16(value); }, Repaint);
}

void QAnimationsEditor::frameLoopChanged(bool on)
{
    editFrame([on](AnimFrameData& frame) { frame.loop = on; }, RedrawNothing);
}

void QAnimationsEditor::frameScaleXChanged(double scale)
{
    // The panel works in double and the frame keeps float, so a scale such as 0.1 is stored as the
    // nearest float.
    editFrame([scale](AnimFrameData& frame) { frame.scaleX = float(scale); }, Repaint);
}

void QAnimationsEditor::frameScaleYChanged(double scale)
{
    editFrame([scale](AnimFrameData& frame) { frame.scaleY = float(scale); }, Repaint);
}

void QAnimationsEditor::frameAngleChanged(double angle)
{
    editFrame([angle](AnimFrameData& frame) { frame.angle = float(angle); }, Repaint);
}

void QAnimationsEditor::frameIOffsetChanged(bool on)
{
    editFrame([on](AnimFrameData& frame) { frame.iOffset = on; }, RedrawNothing);
}

void QAnimationsEditor::frameIBlendChanged(bool on)
{
    editFrame([on](AnimFrameData& frame) { frame.iBlend = on; }, RedrawNothing);
}

void QAnimationsEditor::frameIScaleChanged(bool on)
{
    editFrame([on](AnimFrameData& frame) { frame.iScale = on; }, RedrawNothing);
}

void QAnimationsEditor::frameIAngleChanged(bool on)
{
    editFrame([on](AnimFrameData& frame) { frame.iAngle = on; }, RedrawNothing);
}

// ---- Number and name --------------------------------------------------------

void QAnimationsEditor::numChanged(int number)
{
    QSprRender* view = renderer();
    if (!syncEnabled || !view || !hasCurrentAction())
        return;
    // Entering the number the action already has ends here, without a commit.
    if (number == view->actionInfo.number)
        return;
    if (const QString taken = numberTaken(number); !taken.isEmpty()) {
        QPrompt::warning(QInterface::instance()->mainWindow(), tr("Action number"),
                         tr("%1 The number was not changed.").arg(taken));
        // The panel gets the old number back with the slots muted, or setting it would come in
        // here again as an edit. The former guard value is restored rather than plain true, so a
        // caller that had muted the slots keeps them muted.
        const bool guard = syncEnabled;
        syncEnabled = false;
        emit setNumber(view->actionInfo.number);
        syncEnabled = guard;
        return;
    }
    view->actionInfo.number = number;
    view->commit(1);
}

QString QAnimationsEditor::numberTaken(int number) const
{
    const int action = currentAction();
    // An action's own number does not count as taken. The index goes to actionInfo without a range
    // check here; numChanged makes sure of a current action beforehand.
    if (!animations || number == animations->actionInfo(action).number)
        return QString();
    const int holder = animations->indexOfNumber(number, action);
    if (holder < 0)
        return QString();
    // List indexes start at 0 but the message counts from 1: a holder at index 4 among 12 actions
    // reads "5 of 12".
    return tr("Action %1 exists already (%2 of %3 in the list).").arg(number).arg(holder + 1).arg(animations->count());
}

void QAnimationsEditor::nameChanged(const QString& name)
{
    QSprRender* view = renderer();
    if (!syncEnabled || !view || !hasCurrentAction())
        return;
    // Unlike numbers, names are not checked for duplicates.
    view->actionInfo.name = name;
    view->commit(1);
}

// ---- Offset -----------------------------------------------------------------

void QAnimationsEditor::axisChanged(QRenderMode, QPoint point)
{
    // The panel is updated with its slots muted, so it does not answer with edits of its own. Both
    // coordinates are then stored by direct calls, which do nothing if the caller had already
    // muted the slots.
    const bool guard = syncEnabled;
    syncEnabled = false;
    emit setFrameX(point.x());
    emit setFrameY(point.y());
    syncEnabled = guard;
    frameXChanged(point.x());
    frameYChanged(point.y());
}

void QAnimationsEditor::nudge(int dx, int dy)
{
    makeCurrent();
    QSprRender* view = renderer();
    if (!view || !hasCurrentFrame())
        return;
    // Changes the working copy directly instead of through editFrame, so a move also takes effect
    // while syncEnabled is false.
    view->frameData.x += dx;
    view->frameData.y += dy;
    const bool guard = syncEnabled;
    syncEnabled = false;
    if (dx != 0)
        emit setFrameX(view->frameData.x);
    if (dy != 0)
        emit setFrameY(view->frameData.y);
    syncEnabled = guard;
    view->refresh();
    commitFrame();
    animChanged();
}

void QAnimationsEditor::axisLeft()
{
    nudge(-1, 0);
}

void QAnimationsEditor::axisUp()
{
    // Y grows downwards: moving up from -40 gives -41.
    nudge(0, -1);
}

void QAnimationsEditor::axisRight()
{
    nudge(1, 0);
}

void QAnimationsEditor::axisDown()
{
    nudge(0, 1);
}

void QAnimationsEditor::extraAxisMoved()
{
    // Passes the cross from the canvas to its dialog, if there is one; extraAxisChanged carries it
    // the other way.
    QSprRender* view = renderer();
    if (view && canvas && canvas->extraCrossDialog())
        canvas->extraCrossDialog()->setAxis(view->extraAxis.x(), view->extraAxis.y());
}

void QAnimationsEditor::extraAxisChanged(QPoint point)
{
    if (QSprRender* view = renderer()) {
        // The extra cross is kept in the renderer alone: no frame is committed and the animations
        // are not announced as changed.
        view->extraAxis = point;
        view->refresh();
    }
}

// ---- Frames -----------------------------------------------------------------

void QAnimationsEditor::applyToNextFrames(void (*copy)(AnimFrameData& to, const AnimFrameData& from))
{
    QSprRender* view = renderer();
    const int action = currentAction();
    const int n = animations ? animations->frameCount(action) : 0;
    if (n < 2 || !view || !hasCurrentFrame())
        return;
    makeCurrent();
    // Copied by value, so nothing that happens to the working copy during the loop can change the
    // source.
    const AnimFrameData source = view->frameData;
    // With frame 2 current among 6, frames 3, 4 and 5 are changed; the current and earlier ones
    // stay as they are. Each is read whole and written back whole, so fields the callback does not
    // touch survive.
    for (int j = currentFrame() + 1; j < n; ++j) {
        AnimFrameData frame = animations->frame(action, j);
        copy(frame, source);
        animations->setFrame(action, j, frame);
    }
    // Selects the same frame again, so the panel and the canvas start from the stored values.
    frameSelPosChanged(currentFrame());
    animChanged();
}

void QAnimationsEditor::frameAllTime()
{
    applyToNextFrames([](AnimFrameData& to, const AnimFrameData& from) { to.time = from.time; });
}

void QAnimationsEditor::frameAllFlip()
{
    applyToNextFrames([](AnimFrameData& to, const AnimFrameData& from) { to.flip = from.flip; });
}

void QAnimationsEditor::frameAllTrans()
{
    // The source and destination values travel with the blend mode, since addition is defined by
    // all three together.
    applyToNextFrames([](AnimFrameData& to, const AnimFrameData& from) {
        to.trans = from.trans;
        to.src = from.src;
        to.dst = from.dst;
    });
}

void QAnimationsEditor::frameAdd()
{
    makeCurrent();
    // Playback would go on moving the current frame, from which the insert position is worked out.
    forceStop();
    if (!hasCurrentAction())
        return;
    const int action = currentAction();
    // A new frame goes right after the current one: with frame 2 current it becomes frame 3. An
    // empty action is handled apart, because its remembered frame may still be 0, which would give
    // position 1 in a list without frames.
    const int position = animations->frameCount(action) == 0 ? 0 : currentFrame() + 1;
    animations->insertFrame(action, position);
    // The range is widened first, so that the new position lies within it when the control is
    // moved there.
    updateFrameSelRange();
    emit setFrameSelPos(position);
    // Called directly as well, since a control that already stands at this position, such as 0,
    // may report no change.
    frameSelPosChanged(position);
}

void QAnimationsEditor::frameDel()
{
    if (!hasCurrentFrame())
        return;
    // Fixed before the question is put, so the answer applies to the frame that was current when
    // deletion was requested.
    const int frame = currentFrame();
    QInterface* controller = QInterface::instance();
    if (QMugenModel::setting("confirm_delete").toBool()) {
        const QMessageBox::StandardButton answer =
            QPrompt::question(controller->mainWindow(), controller->texts()->text(UiText::AnimationDeleteFrame),
                              tr("Do you really want to delete the frame?"), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return;
    }
    makeCurrent();
    const int action = currentAction();
    animations->removeFrame(action, frame);
    updateFrameSelRange();
    // After the removal the same index names the following frame. Deleting index 4 of 5 leaves 4
    // frames, so 3 is shown; deleting the sole frame gives -1, which means none.
    const int shown = frame < animations->frameCount(action) ? frame : frame - 1;
    emit setFrameSelPos(shown);
    frameSelPosChanged(shown);
}

void QAnimationsEditor::updateSel()
{
    makeCurrent();
    // Selecting the current action anew refreshes what is shown of it without moving the
    // selection.
    selPosChanged(currentAction());
}

// ---- Playback ---------------------------------------------------------------

void QAnimationsEditor::setChecked(QAction2* action, bool on)
{
    if (action)
        action->setChecked(on);
}

void QAnimationsEditor::startTimer(int time)
{
    // Long holds are clamped to what the timer takes.
    const qint64 ms = playClock.wait(time, playNow());
    // QTimer takes its interval as an int, and a wait beyond 2147483647 ms would overflow the
    // conversion.
    const int interval = int(qMin<qint64>(ms, std::numeric_limits<int>::max()));
    // Setting the interval of a running timer restarts its countdown, so both branches wait the
    // full interval from now.
    if (playTimer.isActive())
        playTimer.setInterval(interval);
    else
        playTimer.start(interval);
}

void QAnimationsEditor::playChanged(bool)
{
    if (!syncEnabled)
        return;
    makeCurrent();
    QSprRender* view = renderer();
    // Muted while both buttons are set, since checking one would otherwise run the slot of the
    // other. The slot's argument is ignored: pressing Play during playback checks it again and
    // restarts the timing from the current frame.
    syncEnabled = false;
    if (!view || !hasCurrentFrame()) {
        // Nothing to play: the timer would spin on a zero time.
        setChecked(playAction, false);
        setChecked(stopAction, true);
        syncEnabled = true;
        return;
    }
    setChecked(playAction, true);
    setChecked(stopAction, false);
    syncEnabled = true;
    emit frameEnabled(false);
    emit transEnabled(false);
    // Until a frame marked as loop start is reached, playback returns to the first frame.
    loopStart = 0;
    const int time = view->frameData.time;
    // A negative time holds the frame for good, so there is no end to wait for; forceStop puts the
    // buttons and the panel back to the stopped state.
    if (time < 0) {
        forceStop();
        return;
    }
    playTimer.stop();
    // The clock has to be started before startTimer asks it for the first wait.
    playClock.start(playNow());
    startTimer(time);
}

void QAnimationsEditor::stopChanged(bool)
{
    if (!syncEnabled)
        return;
    // Pressing Stop while already stopped would uncheck it; setting both buttons here keeps
    // exactly one of the two checked.
    syncEnabled = false;
    setChecked(playAction, false);
    setChecked(stopAction, true);
    syncEnabled = true;
    playTimer.stop();
    // Only a frame that is there can be edited again.
    const bool frame = hasCurrentFrame();
    const QSprRender* view = renderer();
    emit frameEnabled(frame);
    // Same rule as in frameTransChanged: the source and destination values can be edited for
    // addition alone.
    emit transEnabled(frame && view && view->frameData.trans == 1);
}

void QAnimationsEditor::forceStop()
{
    // The timer is stopped before anything else, so playback ends even if the actions do not exist
    // yet or the slots are muted.
    playTimer.stop();
    if (!stopAction)
        return;
    // Read before the button is checked. If playback was on, stopChanged is called directly to
    // enable the panel again; a second run through the button's own signal would give the same
    // result. If Stop was already on, the panel is left alone.
    const bool wasOn = stopAction->isChecked();
    stopAction->setChecked(true);
    if (!wasOn)
        stopChanged(true);
}

void QAnimationsEditor::playTimeOut()
{
    QSprRender* view = renderer();
    const int n = animations ? animations->frameCount(currentAction()) : 0;
    if (!view || n == 0) {
        forceStop();
        return;
    }
    // With 6 frames and loopStart 2, frame 5 is followed by 2 and frame 3 by 4. The comparison
    // also catches a current frame past the end of the list.
    const int next = currentFrame() >= n - 1 ? loopStart : currentFrame() + 1;
    // Has to come first: the lines below rely on the control passing the position on as the new
    // selection, so that frameData and currentFrame() already describe the frame now shown.
    emit setFrameSelPos(next);
    // A loop mark takes effect when its frame is reached, so with several marks the one passed
    // last counts.
    if (view->frameData.loop)
        loopStart = currentFrame();
    const int time = view->frameData.time;
    // Playback ends on a frame with a negative time, which stays selected and can be edited again.
    if (time < 0)
        forceStop();
    else
        startTimer(time);
}
