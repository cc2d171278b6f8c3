/*
 * Builds the canvas page around one renderer: a host widget to draw in, the view and zoom actions
 * with their menu entries and panel controls, and the floating window for the extra cross. The
 * checkable actions hold the view state, and toggling one runs a slot that passes the checks on to
 * the renderer and asks it to redraw. Stored settings set the checks in the constructor and the
 * destructor writes them back, so the actions and the renderer must still exist then. Applying the
 * configuration replaces the host widget but keeps the same renderer object.
 */
#include "editors/sprites/workspace/qanimspriteworkspace.h"

#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/dialogs/exaxisdlg.h"
#include "editors/sprites/dialogs/savespr.h"
#include "media/render/qsprrender.h"
#include "media/render/renderhost.h"
#include "syntax/colorsets/qcolorsetmanager.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {
const int SpriteAndAnimationScopes[] = {1, 2, -1};
const int EveryScope[] = {QAction2::GlobalScope, -1};

// Ties an action to the field that keeps it: the constructor's loop stores the new action through
// the member pointer, so another entry needs only a row, plus a field if its state is read later.
struct ViewAction
{
    const char* key;
    int textId;
    bool checkable;
    const char* slot;
    QAction2* QAnimSpriteWorkspace::*member;  // null: not kept
};

// The keys of the settings of the check states, in the order they are read and written.
struct ViewSetting
{
    const char* key;
    QAction2* QAnimSpriteWorkspace::*member;
};
}  // namespace

QAnimSpriteWorkspace::QAnimSpriteWorkspace()
{
    // The renderer, the container and the layout must exist before createRenderWidget, which uses
    // all three.
    m_renderer = new QSprRender;

    QInterface* controller = QInterface::instance();
    QMainWindow* window = controller->mainWindow();
    m_container = new QWidget(window->centralWidget());
    m_layout = new QVBoxLayout(m_container);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    createRenderWidget();

    QActionManager* actions = controller->actions();
    // Created without a parent, so this class owns the menu and the destructor deletes it.
    m_zoomMenu = new QMenu;
    m_zoomMenu->addAction(actions->createAction(SpriteAndAnimationScopes, QStringLiteral("view_zoomreset"), 54,
                                                false, this, SLOT(zoomActual())));
    m_zoomMenu->addAction(actions->createAction(SpriteAndAnimationScopes, QStringLiteral("view_zoomout"), 55, false,
                                                this, SLOT(zoomOut())));
    m_zoomMenu->addAction(actions->createAction(SpriteAndAnimationScopes, QStringLiteral("view_zoomin"), 56, false,
                                                this, SLOT(zoomIn())));

    const ViewAction viewActions[] = {
        {"view_center_axis", 27, false, SLOT(centerAxis()), nullptr},
        {"view_spr_cross", 28, true, SLOT(showCross(bool)), &QAnimSpriteWorkspace::m_sprCross},
        {"view_anim_cross", 29, true, SLOT(showCross(bool)), &QAnimSpriteWorkspace::m_animCross},
        {"view_extra_cross", 30, true, SLOT(showExtraCross(bool)), &QAnimSpriteWorkspace::m_extraCrossAction},
        {"view_rulers", 31, true, SLOT(showCLSN(bool)), &QAnimSpriteWorkspace::m_rulers},
        {"view_guide_lines", 32, true, SLOT(showGuideLns(bool)), &QAnimSpriteWorkspace::m_guides},
        {"view_attack_clsn", 33, true, SLOT(showCLSN(bool)), &QAnimSpriteWorkspace::m_clsn1},
        {"view_collision_clsn", 34, true, SLOT(showCLSN(bool)), &QAnimSpriteWorkspace::m_clsn2},
        {"view_default_clsn1", 35, true, SLOT(showCLSN(bool)), &QAnimSpriteWorkspace::m_clsn1Default},
        {"view_default_clsn2", 36, true, SLOT(showCLSN(bool)), &QAnimSpriteWorkspace::m_clsn2Default},
    };
    // The View menu is found by position, third on the bar, so the menus before it must be in
    // place when this page is constructed. With fewer than three menus the actions are still
    // created and kept, only not listed in a menu.
    const QList<QAction*> menus = window->menuBar()->actions();
    QMenu* viewMenu = menus.size() > 2 ? menus.at(2)->menu() : nullptr;
    if (viewMenu)
        viewMenu->addSeparator();
    for (const ViewAction& entry : viewActions) {
        QAction2* action = actions->createAction(EveryScope, QLatin1String(entry.key), entry.textId, entry.checkable,
                                                 this, entry.slot);
        if (entry.member)
            this->*entry.member = action;
        if (viewMenu)
            viewMenu->addAction(action);
    }
    // Titled now, like the actions, so the entry is never blank before a language is applied.
    controller->texts()->applyToMenu(m_zoomMenu, 53);
    if (viewMenu)
        viewMenu->addMenu(m_zoomMenu);

    // Control name first, action key second. They differ in two rows: view_clsn1 drives
    // view_attack_clsn and view_clsn2 drives view_collision_clsn. The keys must match those given
    // to createAction above, because a control whose action is not found is skipped without a
    // message.
    const char* const controls[][2] = {
        {"view_center_axis", "view_center_axis"},
        {"view_extra_cross", "view_extra_cross"},
        {"view_rulers", "view_rulers"},
        {"view_guide_lines", "view_guide_lines"},
        {"view_clsn1", "view_attack_clsn"},
        {"view_clsn2", "view_collision_clsn"},
        {"view_default_clsn1", "view_default_clsn1"},
        {"view_default_clsn2", "view_default_clsn2"},
        {"view_zoomreset", "view_zoomreset"},
        {"view_zoomout", "view_zoomout"},
        {"view_zoomin", "view_zoomin"},
    };
    for (const auto& control : controls) {
        if (QAction2* action = actions->find(QLatin1String(control[1])))
            controller->addControl(QLatin1String(control[0]), new QInterfaceControlAction(action));
    }

    m_extraCross = new ExAxisDlg(window);
    connect(m_extraCross, &ExAxisDlg::axisClose, this, &QAnimSpriteWorkspace::extraCrossClosed);

    // A check that changes runs its slot, which hands the states to the renderer.
    const ViewSetting states[] = {
        {"show_rulers", &QAnimSpriteWorkspace::m_rulers},       {"show_guides", &QAnimSpriteWorkspace::m_guides},
        {"show_spr_cross", &QAnimSpriteWorkspace::m_sprCross},  {"show_anim_cross", &QAnimSpriteWorkspace::m_animCross},
        {"show_clsn1", &QAnimSpriteWorkspace::m_clsn1},         {"show_clsn2", &QAnimSpriteWorkspace::m_clsn2},
        {"show_clsn_def1", &QAnimSpriteWorkspace::m_clsn1Default},
        {"show_clsn_def2", &QAnimSpriteWorkspace::m_clsn2Default},
    };
    // Every action must exist before this loop, since the slot run by one check reads others too:
    // checking m_rulers runs showCLSN, which passes on five checks at once.
    for (const ViewSetting& state : states)
        (this->*state.member)->setChecked(QMugenModel::setting(state.key).toBool());

    m_renderer->setAxis(QMugenModel::setting("main_axis_x").toInt(), QMugenModel::setting("main_axis_y").toInt());
    m_renderer->setZoomLevel(quint8(QMugenModel::setting("zoom_level").toInt()));
    // Whatever was stored, the view matches the View menu.
    m_renderer->setShowCross(m_sprCross->isChecked(), m_animCross->isChecked());
    // Needed because setChecked(false) on an action that is already unchecked signals nothing, so
    // with all five stored as off no slot would have passed them on.
    passClsnVisibility();
}

// Saving comes before the deletes because the values are read from the live renderer and actions.
// The check of the extra cross is not stored.
QAnimSpriteWorkspace::~QAnimSpriteWorkspace()
{
    QMugenModel::setSetting("main_axis_x", m_renderer->axis.x());
    QMugenModel::setSetting("main_axis_y", m_renderer->axis.y());
    QMugenModel::setSetting("zoom_level", int(m_renderer->zoomLevel));
    QMugenModel::setSetting("show_rulers", m_rulers->isChecked());
    QMugenModel::setSetting("show_guides", m_guides->isChecked());
    QMugenModel::setSetting("show_spr_cross", m_sprCross->isChecked());
    QMugenModel::setSetting("show_anim_cross", m_animCross->isChecked());
    QMugenModel::setSetting("show_clsn1", m_clsn1->isChecked());
    QMugenModel::setSetting("show_clsn2", m_clsn2->isChecked());
    QMugenModel::setSetting("show_clsn_def1", m_clsn1Default->isChecked());
    QMugenModel::setSetting("show_clsn_def2", m_clsn2Default->isChecked());

    // The host was created on top of the renderer, so it goes before it. The dialog and the host
    // are held in QPointers, which turn null if the object was destroyed elsewhere, and deleting
    // null does nothing.
    delete m_extraCross.data();
    delete m_host.data();
    delete m_renderer;
    // Taking the submenu away also takes its entry out of the View menu.
    delete m_zoomMenu;
}

QString QAnimSpriteWorkspace::versionText(quint32 version)
{
    return QStringLiteral("Version: %1.%2.%3.%4")
        .arg(version >> 24)
        .arg((version >> 16) & 0xff)
        .arg((version >> 8) & 0xff)
        .arg(version & 0xff);
}

// Replaces the host widget and leaves the renderer in place. m_host is null from the delete until
// the new host is assigned, also while the warning below is open, so code that can run in between
// has to check it as centerAxis does.
void QAnimSpriteWorkspace::createRenderWidget()
{
    delete m_host.data();
    bool useOpenGL = QMugenModel::setting("use_opengl").toBool();
    if (useOpenGL && !openGLHostable()) {
        // Only this call falls back. The stored setting is not changed, so the next configuration
        // apply checks for OpenGL again.
        useOpenGL = false;
        if (!m_toldNoOpenGL) {
            m_toldNoOpenGL = true;
            QPrompt::warning(QInterface::instance()->mainWindow(), tr("OpenGL"),
                             tr("OpenGL is not available on this display; the canvas is drawn without it."));
        }
    }
    m_host = createRenderHost(m_renderer, useOpenGL, m_container);
    m_host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout->addWidget(m_host, 0);
}

// Brings the extra cross back if its check is on and the renderer is in the animation view. In
// another mode the cross and its window are switched off but the check stays, so a later
// activation can restore them.
void QAnimSpriteWorkspace::activate()
{
    QInterfaceWorkspace::activate();
    const bool show = m_renderer->mode == AnimationView && m_extraCrossAction->isChecked();
    m_renderer->setShowExtraCross(show);
    updateExtraCross(show, m_renderer->extraAxis.x(), m_renderer->extraAxis.y());
}

// Puts the floating window away with the page. The check is left alone for activate to read, and
// the zeros are unused because hiding ignores the position.
void QAnimSpriteWorkspace::deactivate()
{
    QInterfaceWorkspace::deactivate();
    updateExtraCross(false, 0, 0);
}

void QAnimSpriteWorkspace::applyConfig()
{
    // Comes first because use_opengl may have changed, which needs another kind of host. The
    // refresh at the end then draws with all the new values in place.
    createRenderWidget();
    auto setting = [](const char* key) { return QMugenModel::setting(key); };
    auto colour = [](const char* key) { return QColorsetManager::itemColor(key); };
    m_renderer->setBackground(colour("back_start"), colour("back_end"),
                              quint8(setting("background_type").toInt()), setting("background_x").toInt(),
                              setting("background_y").toInt(), setting("background_file").toString());
    m_renderer->setClsnColors(colour("clsn1"), colour("clsn1def"), colour("clsn2"), colour("clsn2def"));
    m_renderer->loadCrosshairs(quint8(setting("crosshair_type").toInt()), setting("crosshair_sprite").toString(),
                               setting("crosshair_animation").toString(), setting("crosshair_extra").toString());
    m_renderer->setDrawOrder(setting("clsn_over_axis").toBool(), setting("sprite_over_guides").toBool());
    m_renderer->refresh();
}

// The renderer receives pointers to objects inside the project, so project must not be null and
// another one has to be set before the renderer draws after this one is gone. m_sprites turns null
// by itself, which statusClicked checks.
void QAnimSpriteWorkspace::setProject(QProject* project)
{
    m_renderer->setAnimations(&project->animations);
    m_renderer->setSprites(&project->sprites);
    m_sprites = &project->sprites;
}

void QAnimSpriteWorkspace::retranslate(QTranslationUnit* texts)
{
    texts->applyToMenu(m_zoomMenu, 53);
    m_extraCross->retranslate();
}

void QAnimSpriteWorkspace::statusClicked()
{
    if (m_renderer->mode != SpriteView || !m_sprites)
        return;
    QInterface* controller = QInterface::instance();
    const quint32 version = SaveSpr::ask(controller->mainWindow(), m_sprites->version());
    // Zero stands for no choice, so the archive and the status text stay as they are.
    if (version == 0)
        return;
    // Takes effect at the next save: no undo step, no modified mark.
    m_sprites->setVersion(version);
    controller->setStatusText(2, versionText(m_sprites->version()));
}

void QAnimSpriteWorkspace::centerAxis()
{
    // Whole pixels, rounded down: a host of 801 by 600 puts the axis at 400, 300. Without a host
    // the axis stays where it was.
    if (m_host)
        m_renderer->setAxis(m_host->width() / 2, m_host->height() / 2);
    m_renderer->refresh();
}

void QAnimSpriteWorkspace::passClsnVisibility()
{
    m_renderer->setClsnVisibility(m_clsn1->isChecked(), m_clsn2->isChecked(), m_clsn1Default->isChecked(),
                                  m_clsn2Default->isChecked(), m_rulers->isChecked());
}

// The argument is ignored because five actions share this slot and it does not tell which one
// changed, so all their states are read again.
void QAnimSpriteWorkspace::showCLSN(bool)
{
    passClsnVisibility();
    m_renderer->refresh();
}

void QAnimSpriteWorkspace::showCross(bool)
{
    m_renderer->setShowCross(m_sprCross->isChecked(), m_animCross->isChecked());
    m_renderer->refresh();
}

// Outside the animation view the check changes but nothing is drawn or opened; activate reads the
// check the next time the page is entered.
void QAnimSpriteWorkspace::showExtraCross(bool on)
{
    if (m_renderer->mode != AnimationView)
        return;
    m_renderer->setShowExtraCross(on);
    m_renderer->refresh();
    updateExtraCross(on, m_renderer->extraAxis.x(), m_renderer->extraAxis.y());
}

void QAnimSpriteWorkspace::showGuideLns(bool on)
{
    m_renderer->setShowGuides(on);
    m_renderer->update();
}

void QAnimSpriteWorkspace::zoomActual()
{
    m_renderer->setZoomLevel(2);
    m_renderer->refresh();
}

void QAnimSpriteWorkspace::zoomOut()
{
    m_renderer->zoomOut();
}

void QAnimSpriteWorkspace::zoomIn()
{
    m_renderer->zoomIn();
}

// Only clears the check. That change runs showExtraCross(false), which takes the cross off the
// canvas, so the window and the menu entry end in the same state.
void QAnimSpriteWorkspace::extraCrossClosed()
{
    m_extraCrossAction->setChecked(false);
}

// Shows or hides the floating window and remembers its place in between. Repeated calls are
// harmless: hiding a hidden window keeps the stored position, and showing a visible one returns
// early without passing on x and y.
void QAnimSpriteWorkspace::updateExtraCross(bool show, int x, int y)
{
    if (!m_extraCross)
        return;
    if (!show) {
        if (m_extraCross->isVisible()) {
            // geometry and setGeometry both leave out the window frame, so the window does not
            // creep when it is hidden and shown again. Hidden at (300, 120), it comes back there
            // with its current size.
            m_dialogPos = m_extraCross->geometry().topLeft();
            m_extraCross->hide();
        }
        return;
    }
    if (m_extraCross->isVisible())
        return;
    if (!m_dialogPos.isNull())
        m_extraCross->setGeometry(QRect(m_dialogPos, m_extraCross->size()));
    m_extraCross->showAxis(x, y);
}
