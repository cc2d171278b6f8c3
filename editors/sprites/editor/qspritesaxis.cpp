// The sprite editor's editing of the current sprite's description: the
// panel's group, number, axis and decompress-on-load values, the one-pixel
// nudges, the alignment with the canvas guides, the axis dragged on the
// canvas, group stepping, the frame's sprite and the alignment tool.
//
// Every edit changes the renderer's copy of the sprite's description and has
// the renderer commit it; the archive turns each commit into one undo step.

#include "core/base/qprompt.h"
#include "interface/qinterface.h"
#include "editors/sprites/dialogs/archive/orderdlg.h"
#include "editors/sprites/dialogs/archive/spralign.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "media/render/qsprrender.h"
#include "sprites/qsprites.h"

#include <QMainWindow>

void QSpritesEditor::commitInfo()
{
    if (QSprRender* view = renderer())
        view->commit(0);
}

bool QSpritesEditor::mayTakePair(quint16 group, quint16 number)
{
    QSprRender* view = renderer();
    const uint current = m_sprites->index();
    int other = m_sprites->find(0, group, number);
    if (other == int(current))
        other = m_sprites->find(current + 1, group, number);
    if (other < 0)
        return true;
    if (mayShareHeldPair(QT_TR_NOOP("Sprite %1 exists already (%2 of %3 in the list). Give this sprite the same "
                                    "group and number? The engine shows only one of them."),
                         group, number, other, m_sprites->count()))
        return true;
    m_react = false;
    emit setGroup(int(view->spriteInfo.group));
    emit setNumber(int(view->spriteInfo.number));
    m_react = true;
    return false;
}

void QSpritesEditor::grpChanged(int value)
{
    QSprRender* view = renderer();
    if (!m_react || !view)
        return;
    if (quint16(value) != view->spriteInfo.group && !mayTakePair(quint16(value), view->spriteInfo.number))
        return;
    view->spriteInfo.group = quint16(value);
    commitInfo();
}

void QSpritesEditor::numChanged(int value)
{
    QSprRender* view = renderer();
    if (!m_react || !view)
        return;
    if (quint16(value) != view->spriteInfo.number && !mayTakePair(view->spriteInfo.group, quint16(value)))
        return;
    view->spriteInfo.number = quint16(value);
    commitInfo();
}

void QSpritesEditor::decLoadChanged(bool on)
{
    QSprRender* view = renderer();
    if (!m_react || !view)
        return;
    view->spriteInfo.flags = on ? 1 : 0;
    commitInfo();
}

void QSpritesEditor::xChanged(int value)
{
    QSprRender* view = renderer();
    if (!m_react || !view)
        return;
    view->spriteInfo.x = SpriteInfo::clampAxis(value);
    commitInfo();
    view->refresh();
}

void QSpritesEditor::yChanged(int value)
{
    QSprRender* view = renderer();
    if (!m_react || !view)
        return;
    view->spriteInfo.y = SpriteInfo::clampAxis(value);
    commitInfo();
    view->refresh();
}

void QSpritesEditor::showAxis(int x, int y)
{
    // The previous value comes back, so a call made while the flag is clear leaves it clear.
    const bool react = m_react;
    m_react = false;
    emit setX(x);
    emit setY(y);
    m_react = react;
}

void QSpritesEditor::nudge(int dx, int dy)
{
    makeCurrent();
    QSprRender* view = renderer();
    if (!view)
        return;
    SpriteInfo& info = view->spriteInfo;
    info.x = SpriteInfo::clampAxis(info.x + dx);
    info.y = SpriteInfo::clampAxis(info.y + dy);
    showAxis(info.x, info.y);
    view->refresh();
    commitInfo();
}

// A larger axis puts the image further left or up.
void QSpritesEditor::axisLeft()
{
    nudge(1, 0);
}

void QSpritesEditor::axisUp()
{
    nudge(0, 1);
}

void QSpritesEditor::axisRight()
{
    nudge(-1, 0);
}

void QSpritesEditor::axisDown()
{
    nudge(0, -1);
}

void QSpritesEditor::alignToGuides(int fx, int fy)
{
    makeCurrent();
    QSprRender* view = renderer();
    if (!view)
        return;
    const auto part = [](int whole, int f) { return f == 0 ? 0 : f == 1 ? whole / 2 : whole; };
    const int w = view->spriteSize.width;
    const int h = view->spriteSize.height;
    // The spin boxes clamp and commit; one that already shows its value reports nothing.
    emit setX(part(w, fx) - view->guide.x());
    emit setY(part(h, fy) - view->guide.y());
}

void QSpritesEditor::alignTopLeft()
{
    alignToGuides(0, 0);
}

void QSpritesEditor::alignTopRight()
{
    alignToGuides(2, 0);
}

void QSpritesEditor::alignBotLeft()
{
    alignToGuides(0, 2);
}

void QSpritesEditor::alignBotRight()
{
    alignToGuides(2, 2);
}

void QSpritesEditor::alignTopCenter()
{
    alignToGuides(1, 0);
}

void QSpritesEditor::alignBotCenter()
{
    alignToGuides(1, 2);
}

void QSpritesEditor::alignCenterCenter()
{
    alignToGuides(1, 1);
}

void QSpritesEditor::alignCenterLeft()
{
    alignToGuides(0, 1);
}

void QSpritesEditor::alignCenterRight()
{
    alignToGuides(2, 1);
}

void QSpritesEditor::axisChanged(QRenderMode mode, QPoint point)
{
    Q_UNUSED(mode);
    // The renderer has committed the point already: writing it again records nothing.
    showAxis(point.x(), point.y());
    xChanged(point.x());
    yChanged(point.y());
}

void QSpritesEditor::nextGrp()
{
    makeCurrent();
    if (m_sprites)
        emit setSelPos(int(m_sprites->nextGroup(m_sprites->index())));
}

void QSpritesEditor::prevGrp()
{
    makeCurrent();
    if (m_sprites)
        emit setSelPos(int(m_sprites->previousGroup(m_sprites->index())));
}

void QSpritesEditor::frameSpr(bool on)
{
    Q_UNUSED(on);
    // Activating the editor again selects the frame's sprite while the action is checked.
    if (m_react)
        QInterface::instance()->setCurrentEditor(MainEditor::Sprites);
}

void QSpritesEditor::alignTools()
{
    makeCurrent();
    if (!m_sprites)
        return;
    SprAlign dialog(QInterface::instance()->mainWindow(), m_sprites);
    connect(&dialog, &SprAlign::update, this, &QSpritesEditor::updateSel);
    QPrompt::exec(&dialog);
}

void QSpritesEditor::orderMustBeChanged(QList<uint> indexes)
{
    if (!m_sprites)
        return;
    OrderDlg dialog(QInterface::instance()->mainWindow(), m_sprites, indexes);
    QPrompt::exec(&dialog);
}
