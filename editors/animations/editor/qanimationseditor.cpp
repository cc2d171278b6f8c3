/*
 * Builds the animation editor's menu and controls from static tables and ties them to the shared
 * canvas while the editor is active. Each table row names its slot and signals as text, and the
 * constructor turns the rows into actions and widgets registered with the interface. The selected
 * action and frame are kept per animations object in m_data, so setProject must have run before
 * the index accessors give anything but -1. activate links the canvas, the organizer and the
 * interface to this editor and then shows the selection; deactivate stops play and undoes those
 * links.
 */
#include "editors/animations/editor/qanimationseditor.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/actions/qaction2.h"
#include "interface/bases/qinterfaceextraeditor.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/animations/dialogs/animedittxt.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "editors/text/qtextworkspace.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QMainWindow>
#include <QMenu>
#include <QDeadlineTimer>
#include <QMenuBar>

namespace {
const int EditorScope[] = {2, -1};

// Which editor signal drives an action's or a widget's enabled state.
enum Enabler { Always, Animation, AddAnimation, Frame, Transparency };

// Gives the signal as the text the SIGNAL macro makes, which Qt matches by signature at run time.
// Always falls to the default and gives null: no signal then drives the enabled state.
const char* enablerSignal(Enabler enabler)
{
    switch (enabler) {
    case Animation:
        return SIGNAL(enabled(bool));
    case AddAnimation:
        return SIGNAL(enabled2(bool));
    case Frame:
        return SIGNAL(frameEnabled(bool));
    case Transparency:
        return SIGNAL(transEnabled(bool));
    default:
        return nullptr;
    }
}

// One action as a table row. The slot is text from the SLOT macro, so a wrong name or signature
// still compiles and shows only when the connection is made.
struct Command
{
    const char* key;
    int textId;
    bool checkable;
    const char* slot;
    Enabler enabler;
    bool separatorAfter;
    // A pointer to the editor's own field, through which createActions stores the new action;
    // setClsnMode, for one, needs clsnAdd1Action and clsnAdd2Action to uncheck the other drawing
    // mode.
    QAction2* QAnimationsEditor::*member;  // null: not kept
};

// The rows stand in menu order, since createActions appends them one by one, with a separator
// after each row that asks for it.
const Command MenuCommands[] = {
    {"air_new", 137, false, SLOT(clear()), Always, false, nullptr},
    {"air_open", 138, false, SLOT(open()), Always, false, nullptr},
    {"air_save", 139, false, SLOT(save()), Always, false, nullptr},
    {"air_saveas", 140, false, SLOT(saveAs()), Always, true, nullptr},
    {"air_text_full", 141, true, SLOT(txtModeChanged(bool)), Always, true, nullptr},
    {"air_add", 142, false, SLOT(add()), AddAnimation, false, nullptr},
    {"air_delete", 143, false, SLOT(del()), Animation, false, nullptr},
    {"air_duplicate", 144, false, SLOT(duplicate()), Animation, false, nullptr},
    {"air_edit_text", 145, false, SLOT(editText()), Animation, false, nullptr},
    {"air_save_gif", 146, false, SLOT(saveGIF()), Animation, false, nullptr},
    {"air_play", 147, true, SLOT(playChanged(bool)), Animation, false, &QAnimationsEditor::playAction},
    {"air_stop", 148, true, SLOT(stopChanged(bool)), Animation, true, &QAnimationsEditor::stopAction},
    {"air_frame_add", 149, false, SLOT(frameAdd()), Animation, false, nullptr},
    {"air_frame_delete", 150, false, SLOT(frameDel()), Frame, false, nullptr},
    {"air_frameall_time", 151, false, SLOT(frameAllTime()), Frame, false, nullptr},
    {"air_frameall_flip", 152, false, SLOT(frameAllFlip()), Frame, false, nullptr},
    {"air_frameall_trans", 153, false, SLOT(frameAllTrans()), Frame, false, nullptr},
    {"air_frame_align", 154, false, SLOT(frameAlign()), Frame, true, nullptr},
    {"air_clsn_add1", 155, true, SLOT(clsnAdd1Changed(bool)), Frame, false, &QAnimationsEditor::clsnAdd1Action},
    {"air_clsn_add2", 156, true, SLOT(clsnAdd2Changed(bool)), Frame, false, &QAnimationsEditor::clsnAdd2Action},
    {"air_clsn_del", 157, false, SLOT(clsnDel()), Frame, false, nullptr},
    {"air_clsn_delall", 158, false, SLOT(clsnDelAll()), Frame, false, nullptr},
    {"air_clsn_delall_anim", 159, false, SLOT(clsnDelAllAnim()), Frame, false, nullptr},
    {"air_clsn_type", 160, false, SLOT(clsnSwType()), Frame, false, nullptr},
    {"air_clsn_default", 161, false, SLOT(clsnSwDef()), Frame, false, nullptr},
    {"air_clsn_prev", 162, false, SLOT(clsnPrev()), Frame, false, nullptr},
    {"air_clsn_allinst", 163, false, SLOT(clsnAllInst()), Frame, true, nullptr},
    {"air_import_proj", 164, false, SLOT(projImport()), Always, false, nullptr},
};

// These actions are left out of the menu: createControls makes them and registers them among the
// frame controls. It reads neither checkable, separatorAfter nor member, so setting those here has
// no effect.
const Command MoveCommands[] = {
    {"air_pos_left", 172, false, SLOT(axisLeft()), Frame, false, nullptr},
    {"air_pos_up", 173, false, SLOT(axisUp()), Frame, false, nullptr},
    {"air_pos_right", 174, false, SLOT(axisRight()), Frame, false, nullptr},
    {"air_pos_down", 175, false, SLOT(axisDown()), Frame, false, nullptr},
};

using IntRange = QInterfaceControlWidgetBase::IntRange;
using DoubleRange = QInterfaceControlWidgetBase::DoubleRange;
// The minimum is written as a subtraction because 2147483648 does not fit in an int: negating that
// literal would give a wider type.
const IntRange FullRange{-2147483647 - 1, 2147483647};
const IntRange ActionNumberRange{-2147483647 - 1, 2147483647, true};
// The group may go down to -1, while the image number below starts at 0.
const IntRange GroupRange{-1, 65535};
const IntRange ImageRange{0, 65535};
// Both ends count, so 256 is a valid value and an alpha does not fit in one byte.
const IntRange AlphaRange{0, 256};
const DoubleRange ScaleRange{0.0, 100.0, 0.1};
const int NoText = QInterfaceControlWidgetBase::NoText;
// The list travels through Control::extra as a bare pointer without a length, so the closing -1
// has to stay last here and in TransItems.
const int FlipItems[] = {NoText, 190, 191, 192, -1};
const int TransItems[] = {NoText, 193, 194, -1};

// One widget as a table row. Values go both ways: the widget's edits reach the editor through
// slot, and the editor's valueSignal sets what the widget shows. A label such as air_sel_lb has
// only the second.
struct Control
{
    const char* key;
    int kind;
    int textId;
    const char* slot;
    const char* valueSignal;
    Enabler enabler;
    // Untyped, so the compiler cannot check it against kind: a SpinBox row points to an IntRange,
    // a DoubleSpinBox row to a DoubleRange or null, a ComboBox row to a list of text ids. The
    // pointer is handed on as it is, and the tables it points to last as long as the program.
    const void* extra;
};

// The move actions' controls follow "air_frame_yaxis".
const char* const MovesAfter = "air_frame_yaxis";

// The widgets are registered in this order. The row whose key equals MovesAfter also triggers the
// move actions, so renaming that key in only one of the two places would leave them uncreated.
const Control Controls[] = {
    {"air_sel", QInterfaceControl::ScrollBar, NoText, SLOT(selPosChanged(int)), SIGNAL(setSelPos(int)), Always,
     nullptr},
    {"air_sel_lb", QInterfaceControl::Label, NoText, nullptr, SIGNAL(setPosText(QString)), Always, nullptr},
    {"air_number_lb", QInterfaceControl::Label, 165, nullptr, nullptr, Always, nullptr},
    {"air_number", QInterfaceControl::SpinBox, NoText, SLOT(numChanged(int)), SIGNAL(setNumber(int)), Animation,
     &ActionNumberRange},
    {"air_name_lb", QInterfaceControl::Label, 166, nullptr, nullptr, Always, nullptr},
    {"air_name", QInterfaceControl::LineEdit, NoText, SLOT(nameChanged(QString)), SIGNAL(setName(QString)),
     Animation, nullptr},
    {"air_frame_lb", QInterfaceControl::Label, 167, nullptr, nullptr, Always, nullptr},
    {"air_frame_sel", QInterfaceControl::ScrollBar, NoText, SLOT(frameSelPosChanged(int)),
     SIGNAL(setFrameSelPos(int)), Always, nullptr},
    {"air_frame_sel_lb", QInterfaceControl::Label, NoText, nullptr, SIGNAL(setFramePosText(QString)), Always,
     nullptr},
    {"air_frame_grp_lb", QInterfaceControl::Label, 168, nullptr, nullptr, Always, nullptr},
    {"air_frame_grp", QInterfaceControl::SpinBox, NoText, SLOT(frameGrpChanged(int)), SIGNAL(setFrameGrp(int)),
     Frame, &GroupRange},
    {"air_frame_num_lb", QInterfaceControl::Label, 169, nullptr, nullptr, Always, nullptr},
    {"air_frame_num", QInterfaceControl::SpinBox, NoText, SLOT(frameNumChanged(int)), SIGNAL(setFrameNum(int)),
     Frame, &ImageRange},
    {"air_frame_xaxis_lb", QInterfaceControl::Label, 170, nullptr, nullptr, Always, nullptr},
    {"air_frame_xaxis", QInterfaceControl::SpinBox, NoText, SLOT(frameXChanged(int)), SIGNAL(setFrameX(int)), Frame,
     &FullRange},
    {"air_frame_yaxis_lb", QInterfaceControl::Label, 171, nullptr, nullptr, Always, nullptr},
    {"air_frame_yaxis", QInterfaceControl::SpinBox, NoText, SLOT(frameYChanged(int)), SIGNAL(setFrameY(int)), Frame,
     &FullRange},
    {"air_frame_time_lb", QInterfaceControl::Label, 176, nullptr, nullptr, Always, nullptr},
    {"air_frame_time", QInterfaceControl::SpinBox, NoText, SLOT(frameTimeChanged(int)), SIGNAL(setFrameTime(int)),
     Frame, &FullRange},
    {"air_frame_flip_lb", QInterfaceControl::Label, 177, nullptr, nullptr, Always, nullptr},
    {"air_frame_flip", QInterfaceControl::ComboBox, NoText, SLOT(frameFlipChanged(int)), SIGNAL(setFrameFlip(int)),
     Frame, FlipItems},
    {"air_frame_trans_lb", QInterfaceControl::Label, 178, nullptr, nullptr, Always, nullptr},
    {"air_frame_trans", QInterfaceControl::ComboBox, NoText, SLOT(frameTransChanged(int)),
     SIGNAL(setFrameTrans(int)), Frame, TransItems},
    {"air_frame_transsrc_lb", QInterfaceControl::Label, 179, nullptr, nullptr, Always, nullptr},
    {"air_frame_transsrc", QInterfaceControl::SpinBox, NoText, SLOT(frameSrcChanged(int)), SIGNAL(setFrameSrc(int)),
     Transparency, &AlphaRange},
    {"air_frame_transdst_lb", QInterfaceControl::Label, 180, nullptr, nullptr, Always, nullptr},
    {"air_frame_transdst", QInterfaceControl::SpinBox, NoText, SLOT(frameDstChanged(int)), SIGNAL(setFrameDst(int)),
     Transparency, &AlphaRange},
    {"air_frame_loop", QInterfaceControl::CheckBox, 181, SLOT(frameLoopChanged(bool)), SIGNAL(setFrameLoop(bool)),
     Frame, nullptr},
    {"air_frame_xscale_lb", QInterfaceControl::Label, 182, nullptr, nullptr, Always, nullptr},
    {"air_frame_xscale", QInterfaceControl::DoubleSpinBox, NoText, SLOT(frameScaleXChanged(double)),
     SIGNAL(setFrameScaleX(double)), Frame, &ScaleRange},
    {"air_frame_yscale_lb", QInterfaceControl::Label, 183, nullptr, nullptr, Always, nullptr},
    {"air_frame_yscale", QInterfaceControl::DoubleSpinBox, NoText, SLOT(frameScaleYChanged(double)),
     SIGNAL(setFrameScaleY(double)), Frame, &ScaleRange},
    {"air_frame_angle_lb", QInterfaceControl::Label, 184, nullptr, nullptr, Always, nullptr},
    {"air_frame_angle", QInterfaceControl::DoubleSpinBox, NoText, SLOT(frameAngleChanged(double)),
     SIGNAL(setFrameAngle(double)), Frame, nullptr},
    {"air_frame_intp", QInterfaceControl::Label, 185, nullptr, nullptr, Always, nullptr},
    {"air_frame_intp_offset", QInterfaceControl::CheckBox, 186, SLOT(frameIOffsetChanged(bool)),
     SIGNAL(setFrameIOffset(bool)), Frame, nullptr},
    {"air_frame_intp_blend", QInterfaceControl::CheckBox, 187, SLOT(frameIBlendChanged(bool)),
     SIGNAL(setFrameIBlend(bool)), Frame, nullptr},
    {"air_frame_intp_scale", QInterfaceControl::CheckBox, 188, SLOT(frameIScaleChanged(bool)),
     SIGNAL(setFrameIScale(bool)), Frame, nullptr},
    {"air_frame_intp_angle", QInterfaceControl::CheckBox, 189, SLOT(frameIAngleChanged(bool)),
     SIGNAL(setFrameIAngle(bool)), Frame, nullptr},
};
}  // namespace

// Needs an interface that already has its main window, canvas workspace, texts and action manager,
// as all of them are used here. The actions must exist before the loop that registers the menu's
// entries as controls.
QAnimationsEditor::QAnimationsEditor()
{
    QInterface* controller = QInterface::instance();
    // The cast gives null when the workspace is missing or of another type; renderer() then gives
    // null too, and its callers test for that.
    canvas = qobject_cast<QAnimSpriteWorkspace*>(controller->workspace(Workspace::Canvas));

    QMainWindow* window = controller->mainWindow();
    textDialog = new AnimEditTxt(window);
    connect(textDialog, &AnimEditTxt::updateFromText, this, &QAnimationsEditor::updateFromText);

    // The timer repeats, so it goes on firing until it is stopped.
    playTimer.setSingleShot(false);
    playTimer.setTimerType(Qt::PreciseTimer);
    // A deadline taken from the current time is simply now, in milliseconds of Qt's steady clock,
    // which is the kind of time PlayClock expects; a change of the system's date does not disturb
    // it.
    playNow = [] { return QDeadlineTimer::current(Qt::PreciseTimer).deadline(); };
    connect(&playTimer, &QTimer::timeout, this, &QAnimationsEditor::playTimeOut);

    QMenuBar* bar = window->menuBar();
    animMenu = new QMenu(bar);
    // Titled now, like the actions, so the menu is never blank before a language is applied.
    controller->texts()->applyToMenu(animMenu, 136);
    createActions();
    // In front of Tools, which stands before Help at the end of the bar.
    const QList<QAction*> menus = bar->actions();
    // The list was taken before the insertion, so it does not hold animMenu. With 6 menus the new
    // one goes before index 4, the last but one; with fewer than two, the null makes insertMenu
    // append it.
    bar->insertMenu(menus.size() >= 2 ? menus.at(menus.size() - 2) : nullptr, animMenu);
    for (QAction* entry : animMenu->actions()) {
        auto* action = qobject_cast<QAction2*>(entry);
        // The separators are plain QAction objects, so the cast gives null for them and they get
        // no control.
        if (!action)
            continue;
        // The text mode toggle is registered under a name other than its action key; every other
        // entry keeps its own key. Code that looks up the control needs the first name, code that
        // looks up the action the second.
        const QString key = action->key() == QLatin1String("air_text_full") ? QStringLiteral("air_text_mode")
                                                                             : action->key();
        controller->addControl(key, new QInterfaceControlAction(action));
    }
    createControls();
}

QAnimationsEditor::~QAnimationsEditor()
{
    // The dialog's Qt parent is the main window, not this editor, so without this it would stay
    // alive after the editor is gone. Deleting a child also takes it off its parent's list.
    delete textDialog;
}

// Makes one action per row of MenuCommands, with this editor as the receiver of its slot. animMenu
// must already exist, and the constructor reads the keys back from the menu afterwards.
void QAnimationsEditor::createActions()
{
    QActionManager* actions = QInterface::instance()->actions();
    for (const Command& command : MenuCommands) {
        QAction2* action = actions->createAction(EditorScope, QLatin1String(command.key), command.textId,
                                                 command.checkable, this, command.slot,
                                                 enablerSignal(command.enabler));
        animMenu->addAction(action);
        if (command.separatorAfter)
            animMenu->addSeparator();
        // For the air_play row this sets playAction; rows with a null member leave the action
        // reachable only through the menu and the action manager.
        if (command.member)
            this->*command.member = action;
    }
}

// Registers a widget for each row of Controls, and slips the move actions in right after the row
// named by MovesAfter: air_frame_yaxis, then left, up, right and down, then air_frame_time_lb.
void QAnimationsEditor::createControls()
{
    QInterface* controller = QInterface::instance();
    QActionManager* actions = controller->actions();
    for (const Control& entry : Controls) {
        controller->addControl(QLatin1String(entry.key),
                               new QInterfaceControlWidget(entry.kind, entry.textId, this, entry.slot,
                                                           entry.valueSignal, enablerSignal(entry.enabler),
                                                           entry.extra));
        // The keys are C strings, so they are compared by content; comparing the pointers would
        // depend on whether equal literals share storage.
        if (qstrcmp(entry.key, MovesAfter) != 0)
            continue;
        for (const Command& command : MoveCommands) {
            QAction2* action = actions->createAction(EditorScope, QLatin1String(command.key), command.textId, false,
                                                     this, command.slot, enablerSignal(command.enabler));
            controller->addControl(QLatin1String(command.key), new QInterfaceControlAction(action));
        }
    }
}

// Null when there is no canvas or the canvas has no renderer, so each caller must check the result
// before using it.
QSprRender* QAnimationsEditor::renderer() const
{
    return canvas ? canvas->renderer() : nullptr;
}

// Looks up the record with find, so that asking never adds an entry. The pointer leads into m_data
// itself: use it at once and do not keep it across a change of project or the end of an animations
// object.
QAnimationsEditorData* QAnimationsEditor::data()
{
    if (!animations)
        return nullptr;
    auto it = m_data.find(animations.data());
    return it == m_data.end() ? nullptr : &it.value();
}

// No project and no record both end at constEnd, so one test gives -1 for either. The index is
// returned as stored and may lie past the end after actions were removed; hasCurrentAction tells
// whether it can be used.
int QAnimationsEditor::currentAction() const
{
    const auto it = animations ? m_data.constFind(animations.data()) : m_data.constEnd();
    return it == m_data.constEnd() ? -1 : it->currentAction;
}

int QAnimationsEditor::currentFrame() const
{
    const auto it = animations ? m_data.constFind(animations.data()) : m_data.constEnd();
    return it == m_data.constEnd() ? -1 : it->currentFrame;
}

// Stores the index without a range check and does nothing when there is no record. It only changes
// the record: neither the controls nor the canvas are told.
void QAnimationsEditor::setCurrentAction(int index)
{
    if (QAnimationsEditorData* record = data())
        record->currentAction = index;
}

void QAnimationsEditor::setCurrentFrame(int index)
{
    if (QAnimationsEditorData* record = data())
        record->currentFrame = index;
}

// The casts let one comparison reject both ends: -1 becomes 4294967295 as uint. With 3 actions, 0
// to 2 pass, while 3 and -1 fail.
bool QAnimationsEditor::hasCurrentAction() const
{
    return animations && uint(currentAction()) < uint(animations->count());
}

// Uses the same unsigned comparison. The action index is passed on unchecked, so this relies on
// frameCount giving 0 for an action that does not exist.
bool QAnimationsEditor::hasCurrentFrame() const
{
    return animations && uint(currentFrame()) < uint(animations->frameCount(currentAction()));
}

bool QAnimationsEditor::isModified()
{
    return animations && animations->modified;
}

// Switches to another project's animations, or to none for null. Records of earlier projects stay
// in m_data as long as their animations live, so going back to a project finds its action and
// frame again.
void QAnimationsEditor::setProject(QProject* newProject)
{
    project = newProject;
    animations = newProject ? &newProject->animations : nullptr;
    // The contains test does two jobs: it keeps the selection already stored for these animations,
    // and it makes the destroyed connection only once for each object.
    if (const QAnimations* key = animations.data(); key && !m_data.contains(key)) {
        m_data.insert(key, QAnimationsEditorData());
        // When destroyed is emitted only the QObject part is left, so key serves as a lookup value
        // and is not dereferenced. Removing the record also keeps a later object at the same
        // address from inheriting an old selection. With this editor as context, the connection
        // ends with the editor.
        connect(key, &QObject::destroyed, this, [this, key] { m_data.remove(key); });
    }
    // Animation text is checked against the project's engine version.
    QSyntaxProcessor* processor = textDialog->document()->processor;
    // The version is set only when it differs, and with no project the processor keeps the last
    // one.
    if (newProject && processor && processor->version != newProject->version())
        processor->setVersion(newProject->version());
}

void QAnimationsEditor::applyConfig()
{
    QTextWorkspace::applyEditorOptions(textDialog->textView());
}

void QAnimationsEditor::retranslate(QTranslationUnit* texts)
{
    // The text id must be the one the constructor uses, or the menu's title would change at the
    // first change of language.
    texts->applyToMenu(animMenu, 136);
    textDialog->retranslate();
}

// With connect false only the base activation and the enabled states are refreshed; links, canvas
// and selection stay untouched. The parameter hides QObject::connect in this body, so a plain
// connect call would not compile here.
void QAnimationsEditor::activate(bool connect)
{
    QTextDocumentEditor::activate(connect);
    updateEnabled();
    if (!connect)
        return;

    QInterface* controller = QInterface::instance();
    QSprRender* view = renderer();
    if (animations)
        reconnectUnique(animations, SIGNAL(changed()), controller, SLOT(updateEditorName()));
    // deactivate cuts the same links with the same signatures, so a signal added here needs its
    // counterpart there; otherwise the canvas would go on calling this editor while another one
    // uses it.
    if (view) {
        reconnectUnique(view, SIGNAL(clsnModeExit()), this, SLOT(clsnModeExit()));
        reconnectUnique(view, SIGNAL(extraAxisChanged()), this, SLOT(extraAxisMoved()));
        reconnectUnique(view, SIGNAL(axisChanged(QRenderMode, QPoint)), this, SLOT(axisChanged(QRenderMode, QPoint)));
        reconnectUnique(view, SIGNAL(cursorChanged(QPoint)), this, SLOT(cursorChanged(QPoint)));
    }
    if (canvas && canvas->extraCrossDialog())
        reconnectUnique(canvas->extraCrossDialog(), SIGNAL(axisChanged(QPoint)), this, SLOT(extraAxisChanged(QPoint)));
    QObject* organizer = controller->extraEditor(SideEditor::Organizer);
    // The last argument makes the link when true; deactivate passes false to break it.
    linkIfOffered(organizer, SIGNAL(changed(bool)), this, SLOT(orgChanged(bool)), true);
    linkIfOffered(organizer, SIGNAL(object(bool)), this, SLOT(orgObject(bool)), true);

    controller->setCurrentExtraEditor(QMugenModel::setting("show_organizer").toBool() ? 0 : 2);

    if (view) {
        view->setReadOnly(false);
        // The canvas stays suspended while mode, onion skin and selection are set one after
        // another, and is released only when all of them fit together.
        view->setSuspended(true);
        view->setMode(AnimationView);
        // The onion skin is the one the sprite editor keeps for this project's archive.
        auto* sprites = qobject_cast<QSpritesEditor*>(controller->editor(MainEditor::Sprites));
        // Without a sprite editor or its data, onion is null and the onion skin is turned off.
        const QSpritesEditorData* onion = sprites ? sprites->editorData() : nullptr;
        view->setOnion(onion && onion->onionSkin, QMugenModel::setting("onion_effect").toInt(),
                       QMugenModel::setting("onion_opacity").toInt());
    }

    // Has to come after setMode and before the canvas is released, so that the selection arrives
    // in the animation view.
    if (animations)
        showSelection();

    if (view) {
        // With no action there is no frame to pick a sprite, so the canvas's current index is set
        // to 0 here.
        if (!animations || animations->count() == 0)
            view->setCurrent(0);
        view->setSuspended(false);
        view->update();
    }
    // The canvas takes the keys: the shared code editor is hidden while the canvas shows.
    if (canvas && canvas->hostWidget())
        canvas->hostWidget()->setFocus();
}

// Undoes what activate set up, so that the shared canvas and organizer no longer call this editor.
// The canvas keeps its mode and onion skin, since nothing here resets them.
void QAnimationsEditor::deactivate()
{
    // The base leaves the shared code editor without a document.
    QTextDocumentEditor::deactivate();
    // Play must end here, as the timer belongs to the editor and would otherwise go on firing
    // while another editor is shown.
    forceStop();
    // The dialog is only hidden, not deleted: it lives until the destructor and is used again.
    textDialog->hide();

    QInterface* controller = QInterface::instance();
    // Cuts only this link to the interface; the destroyed connection made in setProject must stay,
    // because it cleans up m_data.
    if (animations)
        disconnect(animations, SIGNAL(changed()), controller, SLOT(updateEditorName()));
    if (QSprRender* view = renderer()) {
        disconnect(view, SIGNAL(clsnModeExit()), this, SLOT(clsnModeExit()));
        disconnect(view, SIGNAL(extraAxisChanged()), this, SLOT(extraAxisMoved()));
        disconnect(view, SIGNAL(axisChanged(QRenderMode, QPoint)), this, SLOT(axisChanged(QRenderMode, QPoint)));
        disconnect(view, SIGNAL(cursorChanged(QPoint)), this, SLOT(cursorChanged(QPoint)));
    }
    if (canvas && canvas->extraCrossDialog())
        disconnect(canvas->extraCrossDialog(), SIGNAL(axisChanged(QPoint)), this, SLOT(extraAxisChanged(QPoint)));
    QObject* organizer = controller->extraEditor(SideEditor::Organizer);
    linkIfOffered(organizer, SIGNAL(changed(bool)), this, SLOT(orgChanged(bool)), false);
    linkIfOffered(organizer, SIGNAL(object(bool)), this, SLOT(orgObject(bool)), false);
}

// Answers the organizer's object signal: over a direct connection the slot's return value goes
// back to the emitter. It is null when no project is set.
QOrganizableObject* QAnimationsEditor::orgObject(bool)
{
    return animations.data();
}

// Does not read the new check state; it has the interface make this same editor current again by
// its id.
void QAnimationsEditor::txtModeChanged(bool)
{
    QInterface::instance()->setCurrentEditor(id());
}
