/*
 * Passes the margin's events on to the editor that owns it, which also tells how wide the margin
 * must be.
 */
#include "texteditor/editor/qeditorextraarea.h"

#include "texteditor/editor/qtexteditor.h"

#include <QCoreApplication>
#include <QWheelEvent>

QEditorExtraArea::QEditorExtraArea(QTextEditor* owner)
    : QWidget(owner)
    , editor(owner)
{
    setAutoFillBackground(true);
    // Moves are wanted without a button held too: the editor picks the block range to highlight
    // from them.
    setAttribute(Qt::WA_MouseTracking);
}

QSize QEditorExtraArea::sizeHint() const
{
    // Only the width counts here; the editor sets the height with the geometry.
    return QSize(editor->extraAreaWidth(), 0);
}

void QEditorExtraArea::mousePressEvent(QMouseEvent* event)
{
    editor->extraAreaMouseEvent(event);
}

void QEditorExtraArea::mouseReleaseEvent(QMouseEvent* event)
{
    editor->extraAreaMouseEvent(event);
}

void QEditorExtraArea::mouseMoveEvent(QMouseEvent* event)
{
    editor->extraAreaMouseEvent(event);
}

void QEditorExtraArea::wheelEvent(QWheelEvent* event)
{
    // sendEvent marks the event as not spontaneous.
    QCoreApplication::sendEvent(editor->viewport(), event);
}

void QEditorExtraArea::leaveEvent(QEvent* event)
{
    editor->extraAreaLeaveEvent(event);
}

void QEditorExtraArea::paintEvent(QPaintEvent* event)
{
    editor->extraAreaPaintEvent(event);
}
