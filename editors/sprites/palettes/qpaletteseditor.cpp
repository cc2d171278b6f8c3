// The palettes side editor: its menu, actions and panel controls, its life
// as the right panel's page, and the selection of the current palette.

#include "editors/sprites/palettes/qpaletteseditor.h"

#include "core/base/helpers.h"
#include "core/base/qtranslationunit.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qinterfacecontrolwidgetbase.h"
#include "interface/controls/qpanelentry.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/dialogs/archive/remapdlg.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/qsprites.h"

#include <QAbstractSlider>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
// These lists travel as bare pointers with no length beside them, so the closing -1 is what marks
// their end; keep it last when adding an id.
const int SpriteEditorScope[] = {1, -1};
const int SpriteAndAnimationScope[] = {1, 2, -1};
const int GlobalScope[] = {7, -1};

// One row per menu action. createActions() walks the rows in order, so the order here is the order
// in the menu, and separatorAfter puts a line below the row.
struct Command
{
    const char* key;
    int textId;
    bool checkable;
    const int* scope;
    bool follows;  // enabled(bool) drives it
    // A SLOT() string, matched by name at run time: renaming or retyping a slot still compiles
    // here but leaves its action without effect.
    const char* slot;
    bool separatorAfter;
};

// The rows that don't follow enabled(bool) are the ones that can run without a current palette;
// their slots check for an archive themselves where they need one.
const Command MenuCommands[] = {
    {"pal_clear", 115, false, SpriteEditorScope, false, SLOT(clear()), false},
    {"pal_clear_unused", 116, false, SpriteEditorScope, false, SLOT(clearUnused()), false},
    {"pal_add", 117, false, SpriteEditorScope, false, SLOT(add()), false},
    {"pal_delete", 118, false, SpriteEditorScope, true, SLOT(del()), false},
    {"pal_delete_duplicates", 119, false, SpriteEditorScope, true, SLOT(delDupl()), false},
    {"pal_open", 120, false, SpriteEditorScope, true, SLOT(open()), false},
    {"pal_save", 121, false, SpriteEditorScope, true, SLOT(save()), true},
    {"pal_switch_count", 122, false, SpriteEditorScope, true, SLOT(switchCount()), false},
    {"pal_remap", 123, true, SpriteAndAnimationScope, true, SLOT(remap()), true},
    {"pal_undo", 124, false, SpriteEditorScope, true, SLOT(undo()), false},
    {"pal_redo", 125, false, SpriteEditorScope, true, SLOT(redo()), false},
    {"pal_switch_color", 126, false, SpriteEditorScope, true, SLOT(switchColor()), false},
    {"pal_pick_color", 127, true, SpriteEditorScope, true, SLOT(pickColor(bool)), false},
    {"pal_set_color", 128, false, SpriteEditorScope, true, SLOT(setColor()), false},
    {"pal_apply_sprite", 129, false, SpriteEditorScope, true, SLOT(setSprPal()), false},
    {"pal_apply_group", 130, false, SpriteEditorScope, true, SLOT(setGrpPal()), true},
    {"pal_advanced", 131, false, GlobalScope, false, SLOT(advanced()), false},
};

using Range = QInterfaceControlWidgetBase::IntRange;
// Group and number are 16-bit values the archive record holds signed and the panel shows unsigned,
// so -1 appears as 65535 and the spin boxes must reach that far.
const Range NumberRange{0, 65535};
const int NoText = QInterfaceControlWidgetBase::NoText;

// Each row pairs the slot a control reports to with the signal that sets it. For pal_sel the two
// form a loop: setSelPos() moves the bar, and the bar's report runs selPosChanged(), which does
// the actual selecting.
const QPanelEntry PanelEntries[] = {
    {"pal_sel", QInterfaceControl::ScrollBar, NoText, SLOT(selPosChanged(int)), SIGNAL(setSelPos(int)), false,
     nullptr},
    {"pal_sel_lb", QInterfaceControl::Label, NoText, nullptr, SIGNAL(setPosText(QString)), false, nullptr},
    {"pal_grp_lb", QInterfaceControl::Label, 132, nullptr, nullptr, false, nullptr},
    {"pal_grp", QInterfaceControl::SpinBox, NoText, SLOT(grpChanged(int)), SIGNAL(setGroup(int)), true, &NumberRange},
    {"pal_num_lb", QInterfaceControl::Label, 133, nullptr, nullptr, false, nullptr},
    {"pal_num", QInterfaceControl::SpinBox, NoText, SLOT(numChanged(int)), SIGNAL(setNumber(int)), true, &NumberRange},
    {"pal_prev_grp", 0, 134, SLOT(prevGrp()), nullptr, true, nullptr},
    {"pal_next_grp", 0, 135, SLOT(nextGrp()), nullptr, true, nullptr},
    {"pal_view", QInterfaceControl::PaletteView, NoText, SLOT(changed()), SIGNAL(setColorCount(ushort)), false,
     nullptr},
};
}  // namespace

// The order matters: createActions() fills m_menu, so the menu has to exist first, and the grid
// can be looked up only once createControls() has registered it.
QPalettesEditor::QPalettesEditor()
{
    QInterface* controller = QInterface::instance();
    m_workspace = qobject_cast<QAnimSpriteWorkspace*>(controller->workspace(Workspace::Canvas));
    m_remapDlg = new RemapDlg(controller->mainWindow());

    QMenuBar* bar = controller->mainWindow()->menuBar();
    m_menu = new QMenu(bar);
    // Titled now, like the editors' menus, so it is never blank before a language is applied.
    controller->texts()->applyToMenu(m_menu, 114);
    // Before whatever stands at index 5 now; at the end when nothing does.
    bar->insertMenu(bar->actions().value(5), m_menu);

    createActions();
    createControls();

    m_view = qobject_cast<QPaletteWidget*>(controller->controlWidget(QStringLiteral("pal_view"), 0));
    // Without a grid both pointers stay null, which is why the other methods test them before
    // drawing or editing colours.
    if (m_view) {
        m_viewPalette = m_view->palette();
        connect(m_view.data(), &QPaletteWidget::colorMoved, this, &QPalettesEditor::colorMoved);
    }
}

QPalettesEditor::~QPalettesEditor()
{
    delete m_remapDlg;
}

void QPalettesEditor::createActions()
{
    QInterface* controller = QInterface::instance();
    QActionManager* actions = controller->actions();
    for (const Command& command : MenuCommands) {
        QAction2* action =
            actions->createAction(command.scope, QLatin1String(command.key), command.textId, command.checkable, this,
                                  command.slot, command.follows ? SIGNAL(enabled(bool)) : nullptr);
        // Rows that follow the signal start disabled and wait for updateEnabled(), so nothing that
        // needs a palette can be triggered before a project is there.
        action->setEnabled(!command.follows);
        m_menu->addAction(action);
        if (command.separatorAfter)
            m_menu->addSeparator();
        // Kept because deactivate() has to uncheck it. The key must match its row in MenuCommands,
        // or the pointer stays null and the check mark stays on.
        if (qstrcmp(command.key, "pal_pick_color") == 0)
            m_pickAction = action;
    }
    // Reads the finished menu back; separators are plain QAction objects, fail the cast and are
    // passed over.
    for (QAction* entry : m_menu->actions()) {
        if (auto* action = qobject_cast<QAction2*>(entry))
            controller->addControl(action->key(), new QInterfaceControlAction(action));
    }
}

void QPalettesEditor::createControls()
{
    registerPanelEntries(PanelEntries, SpriteEditorScope, this, true);
}

void QPalettesEditor::retranslate(QTranslationUnit* texts)
{
    if (texts && m_menu)
        texts->applyToMenu(m_menu, 114);
}

QSprRender* QPalettesEditor::renderer() const
{
    return m_workspace ? m_workspace->renderer() : nullptr;
}

QSpritesEditor* QPalettesEditor::spriteEditor() const
{
    return qobject_cast<QSpritesEditor*>(QInterface::instance()->editor(MainEditor::Sprites));
}

void QPalettesEditor::showSpriteEditor()
{
    QInterface* controller = QInterface::instance();
    if (controller->currentEditorId() != MainEditor::Sprites)
        controller->setCurrentEditor(MainEditor::Sprites);
}

// Both sides are compared unsigned, so an index set from a negative position becomes a huge number
// and fails too. With an empty archive 0 < 0 is false.
bool QPalettesEditor::hasCurrentPalette() const
{
    return m_sprites && m_sprites->currentPalette() < uint(m_sprites->paletteCount());
}

void QPalettesEditor::redraw()
{
    if (QSprRender* view = renderer()) {
        if (m_sprites)
            view->setPalette(int(m_sprites->currentPalette()));
        view->update();
    }
}

void QPalettesEditor::setProject(QProject* project)
{
    // Has to happen while m_sprites still points to the previous project's archive; after the
    // assignment below its model could no longer be reached, and its changes would keep arriving
    // here.
    if (m_sprites)
        disconnect(m_sprites->remapModel(), &QAbstractItemModel::dataChanged, this, nullptr);
    m_project = project;
    m_sprites = project ? &project->sprites : nullptr;
    m_remapDlg->setModel(m_sprites ? m_sprites->remapModel() : nullptr);
    // Only this editor's own connection is made and cut: the remap window's
    // table view listens to the same signal.
    if (m_sprites)
        connect(m_sprites->remapModel(), &QAbstractItemModel::dataChanged, this, &QPalettesEditor::remapChanged,
                Qt::UniqueConnection);
}

// The parameter hides QObject::connect inside this method, so the canvas signal is hooked up
// through reconnectUnique().
void QPalettesEditor::activate(bool connect)
{
    QInterfaceExtraEditor::activate(connect);
    updateEnabled();
    if (!connect || !m_sprites)
        return;
    if (QSprRender* view = renderer())
        reconnectUnique(view, SIGNAL(colorCaptured(uchar)), this, SLOT(colorCaptured(uchar)));
    // Setting the range or the position can make the bar report a value. With handling off,
    // selPosChanged() ignores such reports, so a clamped bar can't change the archive's current
    // palette before it is read; the one selection wanted is then made directly.
    m_handleChanges = false;
    updateSelRange();
    emit setSelPos(int(m_sprites->currentPalette()));
    m_handleChanges = true;
    selPosChanged(int(m_sprites->currentPalette()));
}

void QPalettesEditor::deactivate()
{
    QInterfaceExtraEditor::deactivate();
    QSprRender* view = renderer();
    if (view)
        disconnect(view, SIGNAL(colorCaptured(uchar)), this, SLOT(colorCaptured(uchar)));
    // Unchecking the action may call pickColor(false), which would run showSpriteEditor() and
    // bring the sprite editor back while the panel is being left. With handling off it returns at
    // once, and the picker is switched off directly below.
    m_handleChanges = false;
    if (m_pickAction)
        m_pickAction->setChecked(false);
    m_handleChanges = true;
    if (view)
        view->setColorPicker(false);
}

void QPalettesEditor::updateEnabled()
{
    emit enabled(hasCurrentPalette());
}

// A new range may move the scroll bar and, through its report, the current palette. Callers that
// changed the list therefore follow with definePos(), which shows the right palette even if the
// bar stayed where it was.
void QPalettesEditor::updateSelRange()
{
    QInterface* controller = QInterface::instance();
    setSliderRange("pal_sel", 0, m_sprites ? m_sprites->paletteCount() : 0);
    updateEnabled();
    invokeIfOffered(controller->extraEditor(SideEditor::Organizer), "updateEnabled()");
}

void QPalettesEditor::definePos(int i)
{
    // selPosChanged() raises m_shown for each selection it accepts, so an unchanged count after
    // the signal means the bar kept silent. Example: the bar stands at 0 and definePos(0) is
    // called; no report comes, and the palette is shown by the direct call at the end.
    const quint64 shown = m_shown;
    emit setSelPos(i);
    if (m_shown != shown)
        return;
    // The scroll bar reports nothing when its value stays; the palette it
    // stands at is shown then, which is i unless i lies outside its range.
    auto* bar = qobject_cast<QAbstractSlider*>(QInterface::instance()->controlWidget(QStringLiteral("pal_sel"), 0));
    selPosChanged(bar ? bar->value() : i);
}

// The one place where a palette becomes current: archive index, record, labels, spin boxes, grid
// and canvas are brought into line here. An index outside the list is accepted and shows an empty
// panel.
void QPalettesEditor::selPosChanged(int i)
{
    if (!m_handleChanges || !m_sprites)
        return;
    // Counted before the range check, so a report of an empty position also tells definePos() that
    // the selection was dealt with.
    ++m_shown;
    m_sprites->setCurrentPalette(uint(i));
    if (i >= 0 && i < m_sprites->paletteCount()) {
        m_info = m_sprites->paletteInfo(uint(i));
        // Filling the spin boxes and the grid makes them report changes. With handling off,
        // grpChanged(), numChanged() and changed() don't write half-updated values back into the
        // archive.
        m_handleChanges = false;
        emit setPosText(QStringLiteral("%1 / %2").arg(i + 1).arg(m_sprites->paletteCount()));
        emit setGroup(quint16(m_info.group));
        emit setNumber(quint16(m_info.number));
        if (m_viewPalette) {
            if (const uchar* data = m_sprites->paletteData(uint(i)))
                m_viewPalette->setData(data);
        }
        // The grid's history belongs to one palette; kept across a selection, an undo would bring
        // the previous palette's colours into this one.
        if (m_view)
            m_view->resetHistory();
        m_handleChanges = true;
        emit setColorCount(m_info.colors);
        redraw();
        return;
    }
    // Handling stays on here, since writeInfo() and writeViewColors() check hasCurrentPalette()
    // themselves. The grid is filled with black by a gradient from black to black over entries 0
    // to 255.
    emit setPosText(QStringLiteral("0 / 0"));
    emit setGroup(0);
    emit setNumber(0);
    if (m_viewPalette)
        m_viewPalette->gradient(0, QRGB(0, 0, 0), 255, QRGB(0, 0, 0));
}

// Only moves the scroll bar; the palette changes through the bar's report, so when there is no
// other group to go to nothing is reloaded and the grid's history survives.
void QPalettesEditor::prevGrp()
{
    if (m_sprites)
        emit setSelPos(int(m_sprites->previousPaletteGroup(m_sprites->currentPalette())));
}

void QPalettesEditor::nextGrp()
{
    if (m_sprites)
        emit setSelPos(int(m_sprites->nextPaletteGroup(m_sprites->currentPalette())));
}

void QPalettesEditor::writeInfo(const std::function<void(PaletteInfo&)>& change)
{
    if (!hasCurrentPalette())
        return;
    const uint current = m_sprites->currentPalette();
    // Read afresh instead of taken from m_info, which dates from the selection and could put back
    // an outdated colour count. Afterwards m_info takes the stored record, so info() and the group
    // that save() proposes stay right.
    PaletteInfo stored = m_sprites->paletteInfo(current);
    change(stored);
    m_sprites->setPaletteInfo(current, stored);
    m_info = stored;
}

void QPalettesEditor::grpChanged(int value)
{
    // The value goes through quint16 to qint16, the reverse of what selPosChanged() does for
    // display: 65535 is stored as -1, 9000 stays 9000.
    if (m_handleChanges)
        writeInfo([value](PaletteInfo& info) { info.group = qint16(quint16(value)); });
}

void QPalettesEditor::numChanged(int value)
{
    if (m_handleChanges)
        writeInfo([value](PaletteInfo& info) { info.number = qint16(quint16(value)); });
}

QString QPalettesEditor::startDir() const
{
    // Empty when no project is set or the project has no such path.
    return m_project ? m_project->paths.value(QStringLiteral("proj_path")) : QString();
}
