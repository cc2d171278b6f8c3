// The interactive half of the canvas: the collision-box table of the shown
// frame and its editing, the hit test, and mouse, wheel and key input.
#include "media/render/qsprrender.h"

#include "media/animations/qanimations.h"
#include "sprites/qsprites.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// Dragging one of these handles moves the left edge, so moveOrResizeSelection() counts a drag to
// the left as growth and shifts the boxes with it.
bool isLeftHandle(int code)
{
    return code == HitTopLeft || code == HitLeft || code == HitBottomLeft;
}

bool isTopHandle(int code)
{
    return code == HitTopLeft || code == HitTop || code == HitTopRight;
}

// Colour slot of a kind in clsnColors (Clsn1, Clsn1Default, Clsn2, Clsn2Default).
int colorSlot(ClsnKind kind)
{
    // The slots put a kind next to its default, while the kinds themselves have the default 2
    // above its own kind (see loadClsn()), so a kind cannot index clsnColors directly.
    // clsnVisible, in contrast, is indexed by the kind itself.
    switch (kind) {
    case Clsn1:
        return 0;
    case Clsn1Default:
        return 1;
    case Clsn2:
        return 2;
    default:
        return 3;
    }
}

QRect ordered(const QRect& r)
{
    return QRect(QPoint(qMin(r.left(), r.right()), qMin(r.top(), r.bottom())),
                 QPoint(qMax(r.left(), r.right()), qMax(r.top(), r.bottom())));
}

} // namespace

// The editing loops collect their changes in a flag and call this once at the end, so listeners
// hear one changed() for a whole group of boxes and none when nothing was altered.
void QSprRender::clsnEdited()
{
    if (!animations)
        return;
    animations->modified = true;
    emit animations->changed();
}

// ---- Table -----------------------------------------------------------------

void QSprRender::loadClsn()
{
    // The table is a copy of what the frame shows, and the selection is lost when it is rebuilt. A
    // box remembers its frame, kind and index, which together lead back to its entry in clsnList()
    // when an edit is stored.
    anySelected = false;
    boxes.clear();
    if (!animations)
        return;
    const auto append = [&](const QList<QRect>& list, ClsnKind kind, int frame) {
        for (int k = 0; k < list.size(); ++k) {
            ClsnBox box;
            box.rect = list.at(k);
            box.kind = kind;
            box.frame = frame;
            box.index = k;
            boxes.append(box);
        }
    };
    for (ClsnKind k : {Clsn1, Clsn2}) {
        const QList<QRect>* own = animations->clsnList(current, frameIndex, k);
        if (own && !own->isEmpty()) {
            append(*own, k, frameIndex);
            continue;
        }
        // The nearest defaults at or before the frame win. With defaults in frames 2 and 4, a
        // frame 5 without boxes of its own shows those of frame 4. They are marked with frame 4,
        // so editing them changes that frame's list and with it the later frames that inherit it.
        for (int f = frameIndex; f >= 0; --f) {
            const QList<QRect>* defaults = animations->clsnList(current, f, k + 2);
            if (defaults && !defaults->isEmpty()) {
                append(*defaults, ClsnKind(k + 2), f);
                break;
            }
        }
    }
}

QRect QSprRender::screenOf(const QRect& box) const
{
    // Files also give boxes bottom-up (y1 below y2); both edges are inside.
    const QRect r = ordered(box);
    // The right and bottom edges count as inside, hence the + 1. At scale 2 with the axis at x =
    // 100, a box from -5 to 4 starts at 90 and is 20 wide.
    const double s = scale();
    return QRect(int(s * r.left() + axis.x()), int(s * r.top() + axis.y()),
                 int(s * (r.right() + 1 - r.left())), int(s * (r.bottom() + 1 - r.top())));
}

void QSprRender::layoutBoxes()
{
    for (ClsnBox& box : boxes)
        box.screen = screenOf(box.rect);
    if (anySelected)
        updateSelectionFrame();
}

void QSprRender::updateSelectionFrame()
{
    // The start values are inside out, so the first selected box within that range replaces them.
    // With no box selected the handles would be made of these start values, so a box must be
    // selected before the call.
    int left = 5000, top = 5000, right = -5000, bottom = -5000;
    for (const ClsnBox& box : std::as_const(boxes)) {
        if (!box.selected)
            continue;
        left = qMin(left, box.screen.left());
        top = qMin(top, box.screen.top());
        right = qMax(right, box.screen.right());
        bottom = qMax(bottom, box.screen.bottom());
    }
    const int mx = left + (right - left) / 2;
    const int my = top + (bottom - top) / 2;
    // The order is that of the hit codes from HitTopLeft on: hitTestClsn() turns handle i into
    // HitTopLeft + i, and mousePress() takes handles 0 and 7 as opposite corners. Reordering one
    // side alone would make a handle resize the wrong edge.
    handles[0] = QPoint(left, top);
    handles[1] = QPoint(mx, top);
    handles[2] = QPoint(right, top);
    handles[3] = QPoint(right, my);
    handles[4] = QPoint(left, my);
    handles[5] = QPoint(left, bottom);
    handles[6] = QPoint(mx, bottom);
    handles[7] = QPoint(right, bottom);
}

void QSprRender::clearSelection()
{
    if (!anySelected)
        return;
    for (ClsnBox& box : boxes)
        box.selected = false;
    currentBox = -1;
    anySelected = false;
    requestUpdate();
}

// ---- Drawing ---------------------------------------------------------------

void QSprRender::drawClsn(QPainter* painter, int t)
{
    painter->setPen(Qt::NoPen);
    for (const ClsnBox& box : std::as_const(boxes)) {
        if (!clsnVisible[box.kind])
            continue;
        const QColor colour = clsnColors[colorSlot(box.kind)];
        const QRect r = ordered(box.screen);
        if (box.selected) {
            const bool isDefault = box.kind == Clsn1Default || box.kind == Clsn2Default;
            painter->fillRect(r, QBrush(Qt::black, isDefault ? Qt::FDiagPattern : Qt::BDiagPattern));
        }
        // The border is four filled strips of t pixels lying inside the rectangle: with left 10
        // and t 2 the left strip covers columns 10 and 11. So the painted border stays within the
        // area that hitTestClsn() counts as the box.
        painter->fillRect(QRect(QPoint(r.left(), r.top()), QPoint(r.left() + t - 1, r.bottom())), colour);
        painter->fillRect(QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.top() + t - 1)), colour);
        painter->fillRect(QRect(QPoint(r.right() + 1 - t, r.top()), QPoint(r.right(), r.bottom())), colour);
        painter->fillRect(QRect(QPoint(r.left(), r.bottom() + 1 - t), QPoint(r.right(), r.bottom())), colour);
    }
    // While a new box is being drawn the handles are not kept up to date (see
    // moveOrResizeSelection()), so they stay hidden until the release.
    if (anySelected && !(clsnMode && dragging)) {
        painter->setPen(QPen(QBrush(Qt::gray), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::white);
        for (const QPoint& h : handles)
            painter->drawRect(h.x() - 4, h.y() - 4, 8, 8);
    }
}

// ---- Hit tests -------------------------------------------------------------

bool QSprRender::hitTestClsn(const QPoint& p, HitCode& code)
{
    // Besides answering, this moves currentBox, on which mousePress() relies after a HitBox.
    // Hovering runs it too, through mouseMove().
    if (mode != AnimationView || boxes.isEmpty())
        return false;
    if (anySelected) {
        for (int i = 0; i < 8; ++i) {
            if (QRect(handles[i].x() - 4, handles[i].y() - 4, 8, 8).contains(p)) {
                code = HitCode(HitTopLeft + i);
                return true;
            }
        }
    }
    // Over overlapping boxes the current box alternates between the first two.
    bool onCurrent = false;
    // With boxes 0 and 1 under the pointer and box 0 current, the loop passes 0 and picks 1; the
    // next call picks 0 again. onCurrent covers the case where the current box is the single hit.
    for (int i = 0; i < boxes.size(); ++i) {
        const ClsnBox& box = boxes.at(i);
        if (!clsnVisible[box.kind] || !ordered(box.screen).contains(p))
            continue;
        if (i != currentBox) {
            currentBox = i;
            code = HitBox;
            return true;
        }
        onCurrent = true;
    }
    if (onCurrent)
        code = HitBox;
    return onCurrent;
}

HitCode QSprRender::guideHit(const QPoint& p) const
{
    const double s = scale();
    const int t = lineWidth();
    const int gx = qRound(s * guide.x()) + axis.x() - 1;
    const int gy = qRound(s * guide.y()) + axis.y() - 1;
    if (p.x() >= gx && p.x() <= gx + 1 + t)
        return HitVerticalGuide;
    if (p.y() >= gy && p.y() <= gy + 1 + t)
        return HitHorizontalGuide;
    return HitView;
}

HitCode QSprRender::hitTest(const QPoint& p)
{
    // The first match wins, so the order of the tests is the order of priority; spriteOverGuides
    // and clsnOverAxis move the guides and the boxes before or after the rest. A read-only canvas
    // answers HitView throughout, so nothing but the view can be dragged.
    if (readOnly)
        return HitView;
    if (!spriteOverGuides && showGuides) {
        const HitCode g = guideHit(p);
        if (g != HitView)
            return g;
    }
    if (mode == AnimationView && clsnMode)
        return HitView;
    HitCode code = HitView;
    if (clsnOverAxis && hitTestClsn(p, code))
        return code;
    if (showExtraCross && extraCrossRect.contains(p))
        return HitExtraCross;
    if (showAnimCross && mode == AnimationView && animCrossRect.contains(p))
        return HitAnimCross;
    // The main cross answers HitView, not a code of its own: dragging it moves the whole view, and
    // it shields what is tested after it from the press.
    if (showMainCross && mainCrossRect.contains(p))
        return HitView;
    if (!clsnOverAxis && hitTestClsn(p, code))
        return code;
    if (spriteRect.contains(p))
        return HitSprite;
    if (spriteOverGuides && showGuides)
        return guideHit(p);
    return HitView;
}

// ---- Mouse -----------------------------------------------------------------

bool QSprRender::pickColor(const QPoint& p)
{
    if (image.format() != QImage::Format_Indexed8)
        return false;
    // The pixel under the pointer, whatever part of it was pressed.
    const double s = scale();
    // floor, not a plain cast: half a pixel left of the sprite, -0.5 becomes -1 and fails valid(),
    // while a cast would give 0 and pick column 0.
    const int px = int(std::floor((p.x() - spriteRect.left()) / s));
    const int py = int(std::floor((p.y() - spriteRect.top()) / s));
    if (!image.valid(px, py))
        return false;
    emit colorCaptured(uchar(image.pixelIndex(px, py)));
    return true;
}

void QSprRender::mousePress(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Another button records what lies under it for mouseRelease(), but not during a left drag,
    // which goes on using the hitCode of its own press.
    if (event->button() != Qt::LeftButton) {
        if (!dragging)
            hitCode = hitTest(p);
        return;
    }
    if (widget)
        widget->setFocus();
    dragging = true;
    lastPos = p;

    if (clsnMode && mode == AnimationView && !readOnly) {
        const QList<QRect>* list = animations ? animations->clsnList(current, frameIndex, clsnKind) : nullptr;
        if (!list) {
            hitCode = HitView;
            return;
        }
        // A new box is drawn as a resize by its bottom right handle. Its frame has an extent of 1,
        // so the scale factor is the drag plus 1: 30 pixels to the right give 31, and the
        // one-pixel box becomes 31 pixels wide.
        hitCode = HitBottomRight;
        for (ClsnBox& box : boxes)
            box.selected = false;
        dragFrame = QRect(QPoint(p.x(), p.y()), QPoint(p.x() + 1, p.y() + 1));
        ClsnBox box;
        box.screen = QRect(p, p);
        box.saved = box.screen;
        box.kind = clsnKind;
        box.frame = frameIndex;
        // The place the rectangle will take when writeBoxesBack() appends it to the list; until
        // then the box lives in the table alone.
        box.index = int(list->size());
        box.selected = true;
        boxes.append(box);
        currentBox = int(boxes.size()) - 1;
        anySelected = true;
        return;
    }

    if (event->modifiers() & Qt::ControlModifier)
        hitCode = HitView;
    else
        hitCode = hitTest(p);
    // The whole drag of the sprite, press to release, is one undo step.
    if (hitCode == HitSprite && mode == SpriteView && sprites && !colorPicker)
        sprites->beginInfoEdit(uint(current));

    if (hitCode == HitBox) {
        const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        // Pressing a box that is already selected keeps the whole selection, so that a group can
        // be dragged by one of its boxes.
        if (anySelected && !adding && !boxes.at(currentBox).selected) {
            for (ClsnBox& box : boxes)
                box.selected = false;
        }
        boxes[currentBox].selected = true;
        anySelected = true;
        updateSelectionFrame();
        requestUpdate();
    } else if (hitCode >= HitTopLeft) {
        // Resizing works from these saved rectangles and from the frame at the press, so repeated
        // mouse moves do not add up rounding errors.
        for (ClsnBox& box : boxes) {
            if (box.selected)
                box.saved = box.screen;
        }
        dragFrame = QRect(handles[0], handles[7]);
    } else {
        clearSelection();
        if (hitCode == HitSprite && colorPicker)
            pickColor(p);
    }
}

static Qt::CursorShape cursorFor(int code, bool adding, bool dragging, bool picker)
{
    switch (code) {
    case HitView:
        return adding ? Qt::CrossCursor : dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    case HitSprite:
        return picker ? Qt::CrossCursor : Qt::SizeAllCursor;
    case HitAnimCross:
    case HitExtraCross:
    case HitBox:
        return Qt::SizeAllCursor;
    case HitHorizontalGuide:
    case HitTop:
    case HitBottom:
        return Qt::SizeVerCursor;
    case HitVerticalGuide:
    case HitRight:
    case HitLeft:
        return Qt::SizeHorCursor;
    case HitTopLeft:
    case HitBottomRight:
        return Qt::SizeFDiagCursor;
    case HitTopRight:
    case HitBottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void QSprRender::mouseMove(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A drag keeps the code of its press, so a pointer that outruns the item does not let go of
    // it.
    const HitCode code = dragging ? hitCode : hitTest(p);
    setHostCursor(cursorFor(code, clsnMode, dragging, colorPicker));
    emit cursorChanged(p - axis);
    if (!dragging)
        return;
    if (colorPicker) {
        pickColor(p);
        return;
    }

    const double s = scale();
    int dx, dy;
    // At the three lowest zoom levels, and when panning, one pointer pixel counts as one step.
    // Higher up the way is divided by the scale and cut to whole image pixels: at scale 3, a way
    // of 7 gives 2.
    const bool hostPixels = zoomLevel <= 2 || code == HitView;
    if (hostPixels) {
        dx = p.x() - lastPos.x();
        dy = p.y() - lastPos.y();
    } else {
        dx = (code == HitTop || code == HitBottom || code == HitHorizontalGuide)
                 ? 0 : int((p.x() - lastPos.x()) / s);
        dy = (code == HitRight || code == HitLeft || code == HitVerticalGuide)
                 ? 0 : int((p.y() - lastPos.y()) / s);
    }
    // Moves go step by step, so lastPos follows: for a way of 7 at scale 3 it advances by 6, and 1
    // is left for the next event. For the handles lastPos stays at the press, since
    // moveOrResizeSelection() needs the whole drag.
    if (code <= HitBox) {
        // Whole image pixels move; the rest of a partial pixel carries over.
        if (hostPixels)
            lastPos = p;
        else
            lastPos = QPoint(int(s * dx + lastPos.x()), int(s * dy + lastPos.y()));
    }
    if (dx == 0 && dy == 0)
        return;

    const QPoint shift(qRound(dx * s), qRound(dy * s));
    switch (code) {
    case HitView:
        axis += QPoint(dx, dy);
        layout();
        break;
    case HitSprite:
        if (mode == SpriteView) {
            spriteInfo.x = SpriteInfo::clampAxis(spriteInfo.x - dx);
            spriteInfo.y = SpriteInfo::clampAxis(spriteInfo.y - dy);
            if (sprites)
                sprites->changeInfo(uint(current), spriteInfo);
            spriteRect.translate(shift);
            animCrossRect.translate(shift);
            emit axisChanged(mode, QPoint(spriteInfo.x, spriteInfo.y));
            break;
        }
        // In the animation view the sprite and the cross share the frame's offset, so dragging
        // either one changes frameData.
        Q_FALLTHROUGH();
    case HitAnimCross:
        frameData.x += dx;
        frameData.y += dy;
        if (animations)
            animations->setFrame(current, frameIndex, frameData);
        spriteRect.translate(shift);
        animCrossRect.translate(shift);
        emit axisChanged(mode, QPoint(frameData.x, frameData.y));
        break;
    case HitExtraCross:
        extraAxis += QPoint(dx, dy);
        extraCrossRect.translate(shift);
        emit extraAxisChanged();
        break;
    case HitHorizontalGuide:
        guide.ry() += dy;
        break;
    case HitVerticalGuide:
        guide.rx() += dx;
        break;
    case HitBox:
        moveOrResizeSelection(false, code, shift.x(), shift.y());
        break;
    default:
        moveOrResizeSelection(true, code, shift.x(), shift.y());
        break;
    }
    repaintNow();
}

// Works on the screen rectangles alone; the stored ones follow in writeBoxesBack() at the release.
// For a move ex and ey are the step since the last event, for a resize the whole way since the
// press.
void QSprRender::moveOrResizeSelection(bool resize, int code, int ex, int ey)
{
    if (boxes.isEmpty())
        return;
    if (!resize) {
        for (ClsnBox& box : boxes) {
            if (box.selected)
                box.screen.translate(ex, ey);
        }
        for (QPoint& h : handles)
            h += QPoint(ex, ey);
        return;
    }
    // An edge handle ignores the other direction. For left and top handles the sign turns, because
    // dragging outwards there is negative but makes the frame larger.
    const int ux = (code == HitTop || code == HitBottom) ? 0 : isLeftHandle(code) ? -ex : ex;
    const int uy = (code == HitLeft || code == HitRight) ? 0 : isTopHandle(code) ? -ey : ey;
    const int fx = dragFrame.left();
    const int fy = dragFrame.top();
    // A frame of one-pixel boxes has no extent to scale: treat it as one
    // pixel wide (or high), as a new box is.
    const int fw = qMax(1, dragFrame.right() - fx);
    const int fh = qMax(1, dragFrame.bottom() - fy);
    // The boxes are scaled about the frame's top left corner, and left or top handles then shift
    // them. With a frame from 100 to 200 and the left handle moved by -50, the factor is 1.5, and
    // a box from 150 to 199 becomes 125 to 199: the right edge stays. Dragged well beyond the
    // opposite edge, the factor turns negative and the edges come out swapped, which ordered()
    // undoes for drawing and storing.
    const double kx = double(fw + ux) / fw;
    const double ky = double(fh + uy) / fh;
    for (ClsnBox& box : boxes) {
        if (!box.selected)
            continue;
        const QRect& r = box.saved;
        const int left = int((r.left() - fx) * kx + fx) + (isLeftHandle(code) ? ex : 0);
        const int top = int((r.top() - fy) * ky + fy) + (isTopHandle(code) ? ey : 0);
        const int right = left - 1 + int(kx * (r.right() + 1 - r.left()));
        const int bottom = top - 1 + int(ky * (r.bottom() + 1 - r.top()));
        box.screen = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    if (!clsnMode)
        updateSelectionFrame();
}

void QSprRender::writeBoxesBack()
{
    const double s = scale();
    bool edited = false;
    for (int i = 0; i < boxes.size(); ++i) {
        ClsnBox& box = boxes[i];
        if (!box.selected)
            continue;
        // A box pressed but neither moved nor resized keeps its rectangle:
        // below 1x the way back from the screen would round it elsewhere.
        if (!clsnMode && box.screen == screenOf(box.rect))
            continue;
        box.screen = ordered(box.screen);
        const QRect& r = box.screen;
        // Reverses screenOf(): at scale 2 with the axis at x = 100, a box 20 wide at 90 becomes x
        // = -5 and w = 10, so its right edge is 4.
        const int w = qRound((r.right() + 1 - r.left()) / s);
        const int h = qRound((r.bottom() + 1 - r.top()) / s);
        const int x = qRound((r.left() - axis.x()) / s);
        const int y = qRound((r.top() - axis.y()) / s);
        const QRect rect(QPoint(x, y), QPoint(x + w - 1, y + h - 1));
        if (clsnMode) {
            QList<QRect>* list = animations ? animations->clsnList(current, frameIndex, clsnKind) : nullptr;
            // A click too small for a whole image pixel adds no box.
            if (!list || w <= 0 || h <= 0) {
                boxes.removeAt(i);
                --i;
                currentBox = -1;
                continue;
            }
            box.index = int(list->size());
            box.rect = rect;
            list->append(rect);
            edited = true;
        } else {
            // The list is found by box.frame and box.kind, not by the shown frame: an inherited
            // default is changed where it is defined. An unchanged rectangle is skipped so that it
            // does not mark the animations as modified.
            QList<QRect>* list = animations ? animations->clsnList(current, box.frame, box.kind) : nullptr;
            if (!list || box.index < 0 || box.index >= list->size() || list->at(box.index) == rect)
                continue;
            (*list)[box.index] = rect;
            box.rect = rect;
            edited = true;
        }
    }
    anySelected = false;
    for (const ClsnBox& box : std::as_const(boxes))
        anySelected = anySelected || box.selected;
    if (edited)
        clsnEdited();
}

void QSprRender::mouseRelease(QMouseEvent* event)
{
    if (hitCode == HitView)
        setHostCursor(Qt::OpenHandCursor);
    dragging = false;
    if (event->button() == Qt::LeftButton && sprites)
        sprites->endInfoEdit();
    if (event->button() == Qt::RightButton) {
        clsnMode = false;
        emit clsnModeExit();
        return;
    }
    // What codes below HitBox move was already updated in mouseMove(); boxes and handles are
    // written to the animation here, once per drag.
    if (event->button() != Qt::LeftButton || hitCode < HitBox)
        return;
    writeBoxesBack();
    if (clsnMode) {
        if (anySelected)
            updateSelectionFrame();
        requestUpdate();
    }
}

void QSprRender::wheel(QWheelEvent* event)
{
    // One notch of 120 is one level; a smaller turn counts as 0. The sum is bounded while still an
    // int, as -1 stored in a quint8 would be 255.
    const int level = int(zoomLevel) + event->angleDelta().y() / 120;
    zoomLevel = quint8(qBound(0, level, 9));
    layout();
    requestUpdate();
}

// ---- Keys and box operations ----------------------------------------------

void QSprRender::keyPress(QKeyEvent* event)
{
    // Arrow keys of the number pad carry the keypad flag; it is no modifier.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return;
    switch (event->key()) {
    case Qt::Key_Delete:
        removeSelectedClsn();
        break;
    case Qt::Key_Left:
        moveSelectedClsn(-1, 0);
        break;
    case Qt::Key_Up:
        moveSelectedClsn(0, -1);
        break;
    case Qt::Key_Right:
        moveSelectedClsn(1, 0);
        break;
    case Qt::Key_Down:
        moveSelectedClsn(0, 1);
        break;
    default:
        break;
    }
}

void QSprRender::moveSelectedClsn(int dx, int dy)
{
    if (!anySelected)
        return;
    const double s = scale();
    // A key step is one image pixel and goes straight into the list; screen and handles take the
    // scaled step. Nothing is read back from the screen, so no rounding reaches the stored box.
    const QPoint shift(qRound(s * dx), qRound(s * dy));
    bool edited = false;
    for (ClsnBox& box : boxes) {
        if (!box.selected)
            continue;
        QList<QRect>* list = animations ? animations->clsnList(current, box.frame, box.kind) : nullptr;
        if (!list || box.index < 0 || box.index >= list->size())
            continue;
        box.rect.translate(dx, dy);
        (*list)[box.index] = box.rect;
        box.screen.translate(shift);
        edited = true;
    }
    for (QPoint& h : handles)
        h += shift;
    if (edited)
        clsnEdited();
    requestUpdate();
}

void QSprRender::removeSelectedClsn()
{
    if (!anySelected)
        return;
    bool edited = false;
    // Backwards, so the positions of the boxes still to be removed stay valid.
    for (int i = int(boxes.size()) - 1; i >= 0; --i) {
        const ClsnBox& box = boxes.at(i);
        if (!box.selected)
            continue;
        QList<QRect>* list = animations ? animations->clsnList(current, box.frame, box.kind) : nullptr;
        if (list && box.index >= 0 && box.index < list->size()) {
            list->removeAt(box.index);
            edited = true;
        }
    }
    anySelected = false;
    currentBox = -1;
    // Removal leaves the remaining indexes out of date, and taking a frame's last own box can
    // bring the defaults into view; the table is therefore rebuilt before listeners hear of the
    // edit.
    loadClsn();
    if (edited)
        clsnEdited();
    refresh();
}

void QSprRender::switchSelectedClsn(bool toDefault)
{
    if (!anySelected || !animations)
        return;
    bool edited = false;
    for (int i = 0; i < boxes.size(); ++i) {
        ClsnBox& box = boxes[i];
        if (!box.selected)
            continue;
        QList<QRect>* from = animations->clsnList(current, box.frame, box.kind);
        // The flip works both ways: with 2 a box changes between own and default, with 1 between
        // Clsn1 and Clsn2. So toDefault also turns a default box into an own box of the frame that
        // holds it.
        const ClsnKind kind = ClsnKind(toDefault ? box.kind ^ 2 : box.kind ^ 1);
        QList<QRect>* to = animations->clsnList(current, box.frame, kind);
        if (!from || !to || box.index < 0 || box.index >= from->size())
            continue;
        from->removeAt(box.index);
        // The list has closed the gap, so the boxes after it move down: removing index 1 turns 2
        // into 1. This must run before box takes its new kind and index, because the comparison
        // needs the old ones.
        for (ClsnBox& other : boxes) {
            if (other.kind == box.kind && other.frame == box.frame && other.index > box.index)
                --other.index;
        }
        box.index = int(to->size());
        to->append(box.rect);
        box.kind = kind;
        edited = true;
    }
    if (edited)
        clsnEdited();
    requestUpdate();
}

QString QSprRender::clsnText() const
{
    // Sections in AIR order: the defaults first, then the frame's own boxes.
    static const ClsnKind order[4] = {Clsn1Default, Clsn2Default, Clsn1, Clsn2};
    QString text;
    for (ClsnKind kind : order) {
        const int n = (kind == Clsn1 || kind == Clsn1Default) ? 1 : 2;
        QString lines;
        // The numbers count the selected boxes of this section from 0, not their places in the
        // frame's list, so the header's count and the lines agree.
        int count = 0;
        for (const ClsnBox& box : boxes) {
            if (!box.selected || box.kind != kind)
                continue;
            lines += QStringLiteral("  Clsn%1[%2] = %3, %4, %5, %6\n")
                         .arg(n)
                         .arg(count++)
                         .arg(box.rect.left())
                         .arg(box.rect.top())
                         .arg(box.rect.right())
                         .arg(box.rect.bottom());
        }
        if (count == 0)
            continue;
        const bool isDefault = kind == Clsn1Default || kind == Clsn2Default;
        text += QStringLiteral("Clsn%1%2: %3\n").arg(n).arg(isDefault ? QStringLiteral("Default") : QString()).arg(count);
        text += lines;
    }
    return text;
}

bool QSprRender::copyClsn()
{
    if (!anySelected)
        return false;
    QGuiApplication::clipboard()->setText(clsnText());
    return true;
}

bool QSprRender::pasteClsn()
{
    const QString text = QGuiApplication::clipboard()->text();
    // Text of whole actions holds "[Begin Action"; box text never holds "in".
    if (!animations || !text.contains(QLatin1String("Clsn")) || text.contains(QLatin1String("in")))
        return false;
    animations->addClsnFromText(current, frameIndex, text);
    return true;
}
