/*
 * Implements workspaces, main editors and side editors that answer fixed values from their
 * constructors and append the controller's calls to one shared string list, so a test can compare
 * the order of calls across components. registerRecordingComponents() creates the set and hands
 * each component to the controller unless its id is taken. The activate and deactivate overrides
 * log first and then run the base class, so entries caused by the base class come after their own.
 * The list must outlive the components, because their destructors still write to it.
 */
#include "recordingcomponents.h"

#include "interface/qinterface.h"

// name and group are kept as pointers, not copied, so they must outlive the editor;
// registerRecordingComponents() passes string literals.
RecordingEditor::RecordingEditor(QStringList* log, int id, const char* name, const char* group, int features,
                                 int workspace, int types, int textId)
    : m_log(log)
    , m_id(id)
    , m_name(name)
    , m_group(group)
    , m_features(features)
    , m_workspace(workspace)
    , m_types(types)
    , m_textId(textId)
{
    // Editors other than the reference documentation have a menu of their own.
    if (id != 6)
        m_menu = new QMenu(QString::fromLatin1(name));
}

RecordingEditor::~RecordingEditor()
{
    log("deleted");
    // The QPointer turns null if the menu was already destroyed elsewhere, for example with a
    // parent, and deleting null does nothing.
    delete m_menu;
}

void RecordingEditor::log(const char* op)
{
    m_log->append(QString::fromLatin1(m_name) + QLatin1Char('.') + QLatin1String(op));
}

void RecordingEditor::hit(const char* slot)
{
    // operator[] starts a new name at 0, so the first call makes it 1. A slot that was not reached
    // has no entry at all.
    ++slotCalls[QLatin1String(slot)];
    log(slot);
}

int RecordingEditor::id()
{
    return m_id;
}

const char* RecordingEditor::groupName()
{
    return m_group;
}

bool RecordingEditor::isModified()
{
    return modified;
}

QMenu* RecordingEditor::menu()
{
    return m_menu;
}

int RecordingEditor::features()
{
    return m_features;
}

int RecordingEditor::workspaceId()
{
    return m_workspace;
}

void RecordingEditor::registered()
{
    log("registered");
}

void RecordingEditor::activate(bool connect)
{
    log(connect ? "activate(true)" : "activate(false)");
    QInterfaceEditor::activate(connect);
    // The side editor is requested only on a connecting activation and after the base class has
    // run, so log entries it causes follow "activate(true)". The value 3 requests none.
    if (connect && sideEditor != 3)
        QInterface::instance()->setCurrentExtraEditor(sideEditor);
}

void RecordingEditor::deactivate()
{
    log("deactivate");
    QInterfaceEditor::deactivate();
}

void RecordingEditor::applyConfig()
{
    log("applyConfig");
}

int RecordingEditor::projectTypes()
{
    return m_types;
}

void RecordingEditor::setProject(QProject* p)
{
    log("setProject");
    project = p;
}

bool RecordingEditor::confirmDiscard(QProject* project)
{
    log("confirmDiscard");
    // The call is logged before askDiscard runs, so anything the callback logs comes later. The
    // parameter hides the member project, which stays unchanged here.
    return askDiscard ? askDiscard(project) : agreesToDiscard;
}

int RecordingEditor::menuTextId()
{
    return m_textId;
}

void RecordingEditor::retranslate(QTranslationUnit*)
{
    log("retranslate");
}

RecordingWorkspace::RecordingWorkspace(QStringList* log, int id, const char* name)
    : m_log(log)
    , m_id(id)
    , m_name(name)
{
}

RecordingWorkspace::~RecordingWorkspace()
{
    m_log->append(QString::fromLatin1(m_name) + QLatin1String(".deleted"));
    delete m_widget;
}

QWidget* RecordingWorkspace::widget()
{
    // Created on first request. If something else has destroyed the widget, the QPointer is null
    // and the next call makes a new one.
    if (!m_widget)
        m_widget = new QWidget;
    return m_widget;
}

void RecordingWorkspace::activate()
{
    m_log->append(QString::fromLatin1(m_name) + QLatin1String(".activate"));
    QInterfaceWorkspace::activate();
}

void RecordingWorkspace::deactivate()
{
    m_log->append(QString::fromLatin1(m_name) + QLatin1String(".deactivate"));
    QInterfaceWorkspace::deactivate();
}

void RecordingWorkspace::applyConfig()
{
    m_log->append(QString::fromLatin1(m_name) + QLatin1String(".applyConfig"));
}

void RecordingWorkspace::setProject(QProject* p)
{
    m_log->append(QString::fromLatin1(m_name) + QLatin1String(".setProject"));
    project = p;
}

void RecordingWorkspace::retranslate(QTranslationUnit*)
{
}

void RecordingWorkspace::statusClicked()
{
    // Clicks are only counted, not logged, so they do not disturb a comparison of the log.
    ++statusClicks;
}

RecordingExtraEditor::RecordingExtraEditor(QStringList* log, int id, const char* name, int textId)
    : m_log(log)
    , m_id(id)
    , m_name(name)
    , m_textId(textId)
{
}

RecordingExtraEditor::~RecordingExtraEditor()
{
    m_log->append(QString::fromLatin1(m_name) + QLatin1String(".deleted"));
}

void RecordingExtraEditor::activate(bool connect)
{
    m_log->append(QString::fromLatin1(m_name) + (connect ? QLatin1String(".activate(true)")
                                                        : QLatin1String(".activate(false)")));
    QInterfaceExtraEditor::activate(connect);
}

void RecordingExtraEditor::deactivate()
{
    m_log->append(QString::fromLatin1(m_name) + QLatin1String(".deactivate"));
    QInterfaceExtraEditor::deactivate();
}

// Leaves no log entry, unlike applyConfig() of the editors and workspaces; a test cannot expect
// one from a side editor.
void RecordingExtraEditor::applyConfig()
{
}

void RecordingExtraEditor::setProject(QProject* p)
{
    m_log->append(QString::fromLatin1(m_name) + QLatin1String(".setProject"));
    project = p;
}

void RecordingExtraEditor::retranslate(QTranslationUnit*)
{
}

RecordingSet registerRecordingComponents(QInterface& controller, QStringList* log)
{
    RecordingSet set;
    set.workspaces = {new RecordingWorkspace(log, 0, "text"), new RecordingWorkspace(log, 1, "animsprites"),
                      new RecordingWorkspace(log, 2, "browser")};
    // After name and group come features, workspace id, project types and menu text id:
    // "editor_sff" answers 7, 1, 15 and 69. The workspace ids 0 to 2 refer to the list above,
    // which is registered first.
    set.editors = {
        new RecordingEditor(log, 0, "editor_def", "definitions", 3, 0, 15, 64),
        new RecordingEditor(log, 1, "editor_sff", "sprites", 7, 1, 15, 69),
        new RecordingEditor(log, 2, "editor_air", "animations", 7, 1, 7, 136),
        new RecordingEditor(log, 3, "editor_cmd", "commands", 3, 0, 1, 195),
        new RecordingEditor(log, 4, "editor_st", "states", 11, 0, 1, 200),
        new RecordingEditor(log, 5, "editor_snd", "sounds", 7, 1, 1, 213),
        new RecordingEditor(log, 6, "ref_docs", "docs", 0, 2, 15, 39),
    };
    set.extraEditors = {new RecordingExtraEditor(log, 0, "organizer", 235),
                        new RecordingExtraEditor(log, 1, "palettes", 114),
                        new RecordingExtraEditor(log, 2, "thumbnails", 243)};
    // The loop variable is a reference to the list's own pointer, so setting it to null changes
    // the returned set and the index still equals the id.
    for (auto*& w : set.workspaces) {
        if (controller.workspace(w->id())) {
            // Deleting a rejected component runs its logging destructor, so the log gets
            // "text.deleted" for a workspace that was never registered. Clear the log after this
            // call if only later entries matter.
            delete w;
            w = nullptr;
        } else {
            controller.addWorkspace(w);
        }
    }
    for (auto*& e : set.editors) {
        if (controller.editor(e->id())) {
            delete e;
            e = nullptr;
        } else {
            controller.addEditor(e);
        }
    }
    for (auto*& x : set.extraEditors) {
        if (controller.extraEditor(x->id())) {
            delete x;
            x = nullptr;
        } else {
            controller.addExtraEditor(x);
        }
    }
    return set;
}
