/*
 * Connects the sounds of the current project to the menu, the panel, the organizer and the canvas.
 * The constructor registers the tables that bind commands and controls to slots, setProject
 * chooses the archive, and activate connects its signals and shows the current sound; deactivate
 * stops playback and takes those connections down. The position lives in the archive as its
 * current index, so after a change of content the range is refreshed first and definePos then
 * follows that index. While m_handleChanges is false, the panel's reports of values set by code
 * are ignored.
 */
#include "editors/animations/sounds/editor/qsoundseditor.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/bases/qinterfaceextraeditor.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/controls/qmenucommand.h"
#include "interface/controls/qpanelentry.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "media/sounds/qsounds.h"
#include "sprites/qsprites.h"


namespace {
const int EditorScope[] = {5, -1};

// SLOT() turns the names into strings that Qt resolves at run time: renaming a slot without
// changing its row still compiles, but the command stops working. The constructor looks up three
// of these actions by name.
const QMenuCommand MenuCommands[] = {
    {"snd_new", 214, false, SLOT(clear()), false, false},
    {"snd_open", 215, false, SLOT(open()), false, false},
    {"snd_save", 216, false, SLOT(save()), false, false},
    {"snd_saveas", 217, false, SLOT(saveAs()), false, true},
    {"snd_add", 218, false, SLOT(add()), false, false},
    {"snd_delete", 219, false, SLOT(del()), true, false},
    {"snd_openwav", 220, false, SLOT(openWav()), true, false},
    {"snd_savewav", 221, false, SLOT(saveWav()), true, false},
    {"snd_duplicate", 222, false, SLOT(duplicate()), true, false},
    {"snd_delete_grp", 223, false, SLOT(delGroup()), true, false},
    {"snd_rename_grp", 224, false, SLOT(renameGroup()), true, false},
    {"snd_play", 225, true, SLOT(play(bool)), true, false},
    {"snd_play_loop", 226, true, SLOT(playLoop(bool)), true, false},
    {"snd_stop", 227, true, SLOT(stop(bool)), true, true},
    {"snd_export", 228, false, SLOT(fileExport()), true, false},
    {"snd_import", 229, false, SLOT(fileImport()), false, false},
    {"snd_import_proj", 230, false, SLOT(projImport()), false, false},
};

using Range = QInterfaceControlWidgetBase::IntRange;
// Typed whole: a pair another sound holds is asked about once, not per digit.
const Range PairRange{0, 65535, true};
const int NoText = QInterfaceControlWidgetBase::NoText;

// A row with both a slot and a signal works in both directions: a value the editor sends out can
// come back through the slot as a change, which is what m_handleChanges is there to suppress.
const QPanelEntry PanelEntries[] = {
    {"snd_sel", QInterfaceControl::ScrollBar, NoText, SLOT(selPosChanged(int)), SIGNAL(setSelPos(int)), false, nullptr},
    {"snd_sel_lb", QInterfaceControl::Label, NoText, nullptr, SIGNAL(setPosText(QString)), false, nullptr},
    {"snd_grp_lb", QInterfaceControl::Label, 231, nullptr, nullptr, false, nullptr},
    {"snd_grp", QInterfaceControl::SpinBox, NoText, SLOT(grpChanged(int)), SIGNAL(setGroup(int)), true, &PairRange},
    {"snd_num_lb", QInterfaceControl::Label, 232, nullptr, nullptr, false, nullptr},
    {"snd_num", QInterfaceControl::SpinBox, NoText, SLOT(numChanged(int)), SIGNAL(setNumber(int)), true, &PairRange},
    {"snd_prev_grp", 0, 233, SLOT(prevGrp()), nullptr, true, nullptr},
    {"snd_next_grp", 0, 234, SLOT(nextGrp()), nullptr, true, nullptr},
    {"snd_info_lb", QInterfaceControl::Label, NoText, nullptr, SIGNAL(setInfoText(QString)), false, nullptr},
};
}  // namespace

QSoundsEditor::QSoundsEditor()
    : QCanvasEditor(UiText::SoundsMenu, QT_TR_NOOP("Do you really want to discard the changes made in the sounds?"))
{
    // Has to come before the three lookups below, which search for actions by the names in
    // MenuCommands.
    addMenuCommands(m_menu, MenuCommands, EditorScope, this);
    QActionManager* actions = QInterface::instance()->actions();
    m_playAction = actions->find(QStringLiteral("snd_play"));
    m_playLoopAction = actions->find(QStringLiteral("snd_play_loop"));
    m_stopAction = actions->find(QStringLiteral("snd_stop"));
    registerPanelEntries(PanelEntries, EditorScope, this, false);
}

// The actions and controls belong to the controller.
QSoundsEditor::~QSoundsEditor() = default;

bool QSoundsEditor::isModifiedIn(const QProject* project) const
{
    return project && project->sounds.modified;
}

bool QSoundsEditor::hasCurrentSound() const
{
    // The casts fold two tests into one: an index of -1 becomes 4294967295 and fails the
    // comparison, and with a count of 0 every index fails.
    return m_sounds && uint(m_sounds->current) < uint(m_sounds->count());
}

void QSoundsEditor::updateEnabled()
{
    emit enabled(hasCurrentSound());
}

// Moves the pointers only; connecting and showing are left to activate. As deactivate disconnects
// whatever m_sounds points to at that moment, it has to run before the pointer moves to another
// project.
void QSoundsEditor::setProject(QProject* project)
{
    m_project = project;
    m_sounds = project ? &project->sounds : nullptr;
}

void QSoundsEditor::activate(bool connect)
{
    QInterfaceEditor::activate(connect);
    updateEnabled();
    // Without connect only the base class and the enabled state are brought up to date; signals,
    // canvas and selection stay untouched.
    if (!connect)
        return;

    QInterface* controller = QInterface::instance();
    for (int label = 0; label < 3; ++label)
        controller->setStatusText(label, QString());

    if (m_sounds) {
        // Each of the four connections made here and below has its disconnect in deactivate; a new
        // one belongs in both places.
        reconnectUnique(m_sounds, SIGNAL(changed()), controller, SLOT(updateEditorName()));
        reconnectUnique(m_sounds, SIGNAL(stopped()), this, SLOT(forceStop()));
    }
    if (QObject* organizer = controller->extraEditor(SideEditor::Organizer)) {
        reconnectUnique(organizer, SIGNAL(changed(bool)), this, SLOT(orgChanged(bool)));
        reconnectUnique(organizer, SIGNAL(object(bool)), this, SLOT(orgObject(bool)));
    }
    controller->setCurrentExtraEditor(QMugenModel::setting("show_organizer").toBool() ? 0 : 3);

    if (QSprRender* view = renderer()) {
        view->setSuspended(true);
        view->setMode(SpriteView);
        // The canvas shows sprite 9000,1 of the project, read-only, while sounds are edited;
        // without a project the index is -1.
        view->setCurrent(m_project ? m_project->sprites.find(0, 9000, 1) : -1);
        view->setOnion(false, 0, 100);
        view->setSuspended(false);
        view->update();
        view->setReadOnly(true);
    }

    if (!m_sounds)
        return;
    // With the flag down the scroll bar's own report is ignored, and the direct call below shows
    // the sound once, even if the bar already stood at that index.
    m_handleChanges = false;
    updateSelRange();
    emit setSelPos(m_sounds->current);
    m_handleChanges = true;
    selPosChanged(m_sounds->current);
}

void QSoundsEditor::deactivate()
{
    QInterfaceEditor::deactivate();
    // A sound left playing would keep Play checked on an editor no one sees.
    if (m_stopAction && !m_stopAction->isChecked() && (m_playAction->isChecked() || m_playLoopAction->isChecked()))
        stop(true);
    else if (m_sounds)
        m_sounds->stop();
    QInterface* controller = QInterface::instance();
    if (m_sounds) {
        // Disconnected only after the stop above, so that a stopped signal it causes can still
        // reach forceStop.
        disconnect(m_sounds, SIGNAL(changed()), controller, SLOT(updateEditorName()));
        disconnect(m_sounds, SIGNAL(stopped()), this, SLOT(forceStop()));
    }
    if (QObject* organizer = controller->extraEditor(SideEditor::Organizer)) {
        disconnect(organizer, SIGNAL(changed(bool)), this, SLOT(orgChanged(bool)));
        disconnect(organizer, SIGNAL(object(bool)), this, SLOT(orgObject(bool)));
    }
}

// Needed after each change in the number of sounds and before definePos, so that the scroll bar
// accepts the new index.
void QSoundsEditor::updateSelRange()
{
    QInterface* controller = QInterface::instance();
    setSliderRange("snd_sel", 0, m_sounds ? m_sounds->count() : 0);
    updateEnabled();
    invokeIfOffered(controller->extraEditor(SideEditor::Organizer), "updateEnabled()");
}

void QSoundsEditor::undo()
{
    if (!m_sounds)
        return;
    // A step back can add or remove sounds, so the range is renewed next, and current is read only
    // after the step.
    m_sounds->undo();
    updateSelRange();
    definePos(m_sounds->current);
}

void QSoundsEditor::redo()
{
    if (!m_sounds)
        return;
    m_sounds->redo();
    updateSelRange();
    definePos(m_sounds->current);
}

// Connected to the organizer's object(bool) signal: the value returned here is what the
// organizer's emit yields, null while there are no sounds.
QOrganizableObject* QSoundsEditor::orgObject(bool)
{
    return m_sounds.data();
}

void QSoundsEditor::orgChanged(bool)
{
    // Searches by the group and number kept in m_info, since reordering can give the sound another
    // index.
    if (m_sounds)
        definePos(m_sounds->find(0, m_info.group, m_info.number));
}
