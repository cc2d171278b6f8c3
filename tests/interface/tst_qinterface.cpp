/*
 * Tests the controller that ties main editors, side editors, workspaces, toolbars, panels and
 * projects together. Recording components stand in for the real ones and append each registration,
 * activation, deactivation, project change and deletion to one shared string list, so a test
 * mostly clears that list, performs one switch and compares the exact sequence. Edit and find
 * commands are counted per editor instead, which reveals both a command that reaches the wrong
 * editor and one delivered twice. A harness builds the window, configuration and controller in a
 * fixed order and takes them down with the controller first, because the components still write to
 * the log while they are deleted.
 */
#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qclickablelabel.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/qinterface.h"
#include "interface/toolbars/toolbarholder.h"
#include "interface/toolbars/toolbarinfo.h"
#include "recordingcomponents.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QDockWidget>
#include <QListView>
#include <QMainWindow>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "project/qproject.h"

// A real project of the given type; the test owns it.
static QProject* makeProject(quint32 type)
{
    auto* project = new QProject(0, false);
    project->setType(QProjectType(type));
    return project;
}
static void releaseProject(QProject* project)
{
    delete project;
}

namespace {
// Scope lists end with -1, and the numbers before it are main editor ids: after switching to
// Commands the action registry reports scope 3, after Sprites scope 1.
const int CommandsScope[] = {3, -1};
const int SpritesScope[] = {1, -1};

// A main window with the controller and the recording components, built in
// the main window's order.
struct Harness
{
    // Members are destroyed in reverse order, so whatever the controller and its components use
    // while going away (configuration, log, window) is declared before the controller. The
    // component pointers in the set are dead once the controller is gone.
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QMugenModel config;
    QStringList log;
    QMainWindow window;
    QDockWidget* dock = nullptr;
    QListView* list = nullptr;
    std::unique_ptr<QInterface> controller;
    RecordingSet set;
    QList<QProject*> projects;

    explicit Harness(bool withDock = true)
    {
        // The configuration is filled and made the current instance before the controller is
        // constructed, because toolbar placement is already settled in the controller's
        // constructor.
        config.setDefaults();
        QMugenModel::setInstance(&config);
        window.setCentralWidget(new QWidget);
        // Without the dock both pointers stay null and the controller has to run with no action
        // list to fill.
        if (withDock) {
            dock = new QDockWidget(&window);
            list = new QListView(dock);
            dock->setWidget(list);
        }
        controller = std::make_unique<QInterface>(&window, dock, list);
        QInterface::setInstance(controller.get());
        // Registration comes before init, which builds the switch actions and pages from the
        // registered components and selects the first editor.
        set = registerRecordingComponents(*controller, &log);
        controller->init();
        // The view toggles, when the menus made them, start checked here.
        for (const char* key : {"view_left_panel", "view_right_panel", "view_actions"}) {
            // The lookup gives null when no menu made the toggle. An unchecked toggle keeps its
            // panel hidden whatever editor is current, so the tests on panel visibility depend on
            // this step.
            if (QAction2* action = controller->actions()->find(QLatin1String(key)))
                action->setChecked(true);
        }
        // Drops the start-up calls, so a test compares just the calls it caused itself.
        log.clear();
    }
    ~Harness()
    {
        // The controller goes first: its components log their deletion, and it may still hold one
        // of the projects released below. After a test that has already reset it, this does
        // nothing.
        controller.reset();
        QInterface::setInstance(nullptr);
        QMugenModel::setInstance(nullptr);
        for (QProject* p : projects)
            releaseProject(p);
    }
    // Creates a new project on each call, even for the same type, and keeps it for release in the
    // destructor. Two calls with type 1 therefore give two different projects, which the tests on
    // changing projects need.
    QProject* project(quint32 type)
    {
        projects << makeProject(type);
        return projects.last();
    }
    // Editors are registered in id order, so the id is also the index: 1 is editor_sff, 3 is
    // editor_cmd.
    RecordingEditor* editor(int id) { return set.editors.at(id); }
    QStringList toolbarKeys(ToolbarHolder* holder) const
    {
        QStringList keys;
        // Separators become "|". The cast assumes that the other entries are QAction2 objects, so
        // this must not be used on a bar holding plain QAction entries such as the ones
        // toolbarPlacement adds.
        for (QAction* a : holder->toolBar()->actions())
            keys << (a->isSeparator() ? QStringLiteral("|") : static_cast<QAction2*>(a)->key());
        return keys;
    }
    // Fills a description with new actions of the given keys ("" = separator).
    void describe(const QString& description, const QStringList& keys, const int* scopes)
    {
        ToolbarInfo* info = controller->toolbarInfo(description);
        // QVERIFY returns from this helper alone. On an unknown description the test is marked as
        // failed, but the calling function goes on.
        QVERIFY(info);
        for (const QString& key : keys)
            info->append(key.isEmpty() ? nullptr : controller->actions()->createAction(scopes, key, 74));
    }
};

// Flattens the command counters of the editors into strings such as "editor_sff.undo=1". Comparing
// the whole list with a single entry proves three things at once: the right editor was reached, no
// other was, and the command arrived once.
QStringList allSlotCalls(const RecordingSet& set)
{
    QStringList calls;
    for (RecordingEditor* e : set.editors) {
        for (auto it = e->slotCalls.cbegin(); it != e->slotCalls.cend(); ++it)
            calls << QStringLiteral("%1.%2=%3").arg(QLatin1String(e->name()), it.key()).arg(it.value());
    }
    return calls;
}
}  // namespace

// Stands for the quick-find bar and the multi-line find window: the signals they send.
class FindTools : public QObject
{
    Q_OBJECT
signals:
    void doFind(const QString&, const QMap<QQuickFindOption, bool>&);
    void doReplace(const QString&, const QString&, const QMap<QQuickFindOption, bool>&, bool);
    void find(const QString&, const QMap<QQuickFindOption, bool>&);
    void replace(const QString&, const QString&, const QMap<QQuickFindOption, bool>&, bool);
};

class ControllerWithFindTools : public QInterface
{
public:
    ControllerWithFindTools(QMainWindow* window, QObject* quickFind, QObject* findMulti)
        : QInterface(window)
    {
        m_quickFind = quickFind;
        m_findMulti = findMulti;
    }
};

class TstQInterface : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in the order of declaration. A slot whose name ends in
    // _data fills the table for the slot of the same name, which then runs once per row.
    void registry();
    void withoutActionList();
    void switchSpritesToCommands();
    void switchKeepsSharedWorkspace();
    void switchToSameEditor();
    void switchToNone();
    void editorSwitchAction();
    void makeCurrent();
    void editCommandReachesCurrentOnly_data();
    void editCommandReachesCurrentOnly();
    void findToolsReachCurrentOnly_data();
    void findToolsReachCurrentOnly();
    void rightPanelFollowsSideEditor();
    void panelTitles();
    void projectBinding();
    void projectOfTab();
    void projectTypeHidesEditors_data();
    void projectTypeHidesEditors();
    void typeOfOtherProjectIgnored();
    void toolbarsKeepDisabledActions();
    void toolbarPlacement_data();
    void toolbarPlacement();
    void statusBar();
    void destructionOrder();
};

void TstQInterface::registry()
{
    // Built by hand instead of with the harness, because the harness clears the log and so would
    // hide the registration and start-up calls checked here.
    QStringList log;
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    auto controller = std::make_unique<QInterface>(&window);
    QInterface::setInstance(controller.get());
    RecordingSet set = registerRecordingComponents(*controller, &log);
    // Only main editors log a registration, in id order. The side editors and workspaces add no
    // entry.
    QCOMPARE(log, (QStringList{"editor_def.registered", "editor_sff.registered", "editor_air.registered",
                               "editor_cmd.registered", "editor_st.registered", "editor_snd.registered",
                               "ref_docs.registered"}));
    log.clear();
    controller->init();

    // A switch action carries its editor twice: the id as object name, for example "1", and the
    // editor's name as key, here "editor_sff". Global scope keeps it usable whatever editor is
    // current.
    const QList<QAction*> switches = controller->switchGroup()->actions();
    QCOMPARE(switches.size(), 7);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(switches.at(i)->objectName(), QString::number(i));
        QCOMPARE(static_cast<QAction2*>(switches.at(i))->key(), QLatin1String(set.editors.at(i)->name()));
        QVERIFY(static_cast<QAction2*>(switches.at(i))->inScope(QAction2::GlobalScope));
    }
    QCOMPARE(switches.at(1)->text(), QStringLiteral("Sprites"));
    QVERIFY(switches.first()->isChecked());
    QCOMPARE(controller->currentEditorId(), int(MainEditor::Definitions));
    // The first editor is marked current; the configuration step's
    // re-selection activates it again once every component applied its settings.
    QVERIFY(log.indexOf("browser.applyConfig") >= 0);
    QVERIFY(log.lastIndexOf("editor_def.activate(true)") > log.indexOf("browser.applyConfig"));
    QVERIFY(set.editors.first()->isActive());

    // One left page per main editor, one right page per side editor and one central page per
    // workspace, each at the index of its id.
    QCOMPARE(controller->leftPages()->count(), 7);
    QCOMPARE(controller->rightPages()->count(), 3);
    QCOMPARE(controller->centralPages()->count(), 3);
    QCOMPARE(controller->centralPages()->widget(1), set.workspaces.at(1)->widget());
    QCOMPARE(controller->leftPages()->widget(3), controller->leftPage(QStringLiteral("commands")));
    QCOMPARE(controller->rightPages()->widget(2), controller->rightPage(QStringLiteral("thumbnails")));

    // The order of the keys is no part of the contract, so both lists are sorted before the
    // comparison. The twelve are main and extra, seven for the main editors and three for the
    // workspaces; side editors have none.
    QStringList keys = controller->toolbarKeys();
    keys.sort();
    QStringList expected{"main", "extra", "definitions", "sprites", "animations", "commands", "states",
                         "sounds", "docs", "text", "animsprites", "browser"};
    expected.sort();
    QCOMPARE(keys, expected);
    for (const QString& key : keys) {
        QCOMPARE(controller->toolbarInfo(key)->iconSize, 16);
        QVERIFY(controller->toolbarInfo(key)->entries.isEmpty());
    }
    controller.reset();
    QInterface::setInstance(nullptr);
}

void TstQInterface::withoutActionList()
{
    // No dock and no list: the scope still follows the current editor, while the row model stays
    // empty.
    Harness h(false);
    h.controller->setCurrentEditor(MainEditor::Sprites);
    QCOMPARE(h.controller->actions()->scope(), 1);
    QCOMPARE(h.controller->actions()->actionList()->rowCount(), 0);
}

void TstQInterface::switchSpritesToCommands()
{
    Harness h;
    // The descriptions are filled before the switch, since switching is what copies them to the
    // toolbars. The scopes differ on purpose: toolbars show their description whatever the scope,
    // whereas the action list filters by it.
    h.describe(QStringLiteral("extra"), {"extra_one", "", "extra_two"}, CommandsScope);
    h.describe(QStringLiteral("text"), {"text_one"}, CommandsScope);
    h.describe(QStringLiteral("animsprites"), {"canvas_one"}, SpritesScope);
    h.describe(QStringLiteral("commands"), {"cmd_one", "cmd_two"}, CommandsScope);
    h.describe(QStringLiteral("sprites"), {"spr_one"}, SpritesScope);
    // Gives Sprites a selected side editor, so that the right panel is open before the switch and
    // its hiding afterwards means something.
    h.editor(1)->sideEditor = 1;

    h.controller->setCurrentEditor(MainEditor::Sprites);
    QCOMPARE(h.controller->currentWorkspaceId(), 1);
    // The extra toolbar joins two descriptions: the fixed "extra" entries first, then those of the
    // current workspace. Here that adds canvas_one; after the switch to the text workspace
    // text_one takes its place.
    QCOMPARE(h.toolbarKeys(h.controller->extraToolbar()),
             (QStringList{"extra_one", "|", "extra_two", "canvas_one"}));
    // The window is not shown in this test, so isVisible would be false for all its children.
    // isHidden reports the explicit hide state and works without showing anything.
    QVERIFY(!h.controller->rightPanel()->isHidden());
    h.log.clear();

    h.controller->setCurrentEditor(MainEditor::Commands);

    // The old editor is left before the new one is entered, and the workspaces follow after both.
    // No palettes entry appears: the right panel is hidden without deactivating the side editor.
    QCOMPARE(h.log, (QStringList{"editor_sff.deactivate", "editor_cmd.activate(true)", "animsprites.deactivate",
                                 "text.activate"}));
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Commands));
    QCOMPARE(h.controller->currentWorkspaceId(), 0);
    QCOMPARE(h.controller->centralPages()->currentIndex(), 0);
    QCOMPARE(h.toolbarKeys(h.controller->extraToolbar()), (QStringList{"extra_one", "|", "extra_two", "text_one"}));
    QCOMPARE(h.toolbarKeys(h.controller->editorToolbar()), (QStringList{"cmd_one", "cmd_two"}));
    QVERIFY(!h.controller->extraToolbar()->toolBar()->isHidden());
    QVERIFY(!h.controller->leftPanel()->isHidden());
    QVERIFY(h.controller->rightPanel()->isHidden());
    QCOMPARE(h.controller->leftPages()->currentIndex(), 3);
    QCOMPARE(h.controller->leftPanel()->title(), QStringLiteral("Commands"));
    QVERIFY(h.controller->switchGroup()->actions().at(3)->isChecked());
    QVERIFY(!h.controller->switchGroup()->actions().at(1)->isChecked());
    QCOMPARE(h.controller->actions()->scope(), 3);
    QActionList* rows = h.controller->actions()->actionList();
    // Five rows are the actions of scope 3: extra_one, extra_two, text_one, cmd_one and cmd_two.
    // The separator is no action, and canvas_one and spr_one belong to scope 1.
    QCOMPARE(rows->rowCount(), 5);
    QCOMPARE(rows->action(0)->key(), QStringLiteral("extra_one"));
    QVERIFY(!h.dock->isHidden());
    QVERIFY(h.editor(3)->isActive());
    QVERIFY(!h.editor(1)->isActive());
}

void TstQInterface::switchKeepsSharedWorkspace()
{
    Harness h;
    h.controller->setCurrentEditor(MainEditor::Sprites);
    h.log.clear();
    h.controller->setCurrentEditor(MainEditor::Sounds);
    // Sprites and Sounds use the same workspace, so it is activated again for the new editor
    // without being deactivated first.
    QCOMPARE(h.log, (QStringList{"editor_sff.deactivate", "editor_snd.activate(true)", "animsprites.activate"}));
}

void TstQInterface::switchToSameEditor()
{
    Harness h;
    h.describe(QStringLiteral("sprites"), {"spr_one"}, SpritesScope);
    h.controller->setCurrentEditor(MainEditor::Sprites);
    // Emptied by hand so that the check below can tell a real refill from a toolbar that was
    // simply left alone.
    h.controller->editorToolbar()->toolBar()->clear();
    h.log.clear();
    h.controller->setCurrentEditor(MainEditor::Sprites);
    // Selecting the current editor again is not skipped: it activates editor and workspace anew,
    // but without a deactivation before.
    QCOMPARE(h.log, (QStringList{"editor_sff.activate(true)", "animsprites.activate"}));
    QCOMPARE(h.toolbarKeys(h.controller->editorToolbar()), QStringList{"spr_one"});
    // Invoked by name through the meta-object, so the string must match the method exactly. A
    // count of 1 shows that the second selection did not leave the editor connected twice.
    QMetaObject::invokeMethod(h.controller.get(), "editUndo");
    QCOMPARE(allSlotCalls(h.set), QStringList{"editor_sff.undo=1"});
}

void TstQInterface::switchToNone()
{
    Harness h;
    h.describe(QStringLiteral("sprites"), {"spr_one"}, SpritesScope);
    h.describe(QStringLiteral("extra"), {"extra_one"}, SpritesScope);
    h.controller->setCurrentEditor(MainEditor::Sprites);
    h.log.clear();
    h.controller->setCurrentEditor(QInterface::NoEditor);
    // The shown workspace is left alone.
    QCOMPARE(h.log, QStringList{"editor_sff.deactivate"});
    QCOMPARE(h.controller->currentWorkspaceId(), int(QInterface::NoWorkspace));
    // The extra toolbar is hidden although its description has an entry: with no editor current,
    // neither toolbar has anything to serve. The same holds for both panels.
    QVERIFY(h.controller->extraToolbar()->toolBar()->isHidden());
    QVERIFY(h.controller->editorToolbar()->toolBar()->isHidden());
    QVERIFY(h.controller->editorToolbar()->toolBar()->actions().isEmpty());
    QVERIFY(h.controller->leftPanel()->isHidden());
    QVERIFY(h.controller->rightPanel()->isHidden());
    // With no editor the scope becomes 8, which is outside the main editor ids 0 to 6, so neither
    // described action gets a row.
    QCOMPARE(h.controller->actions()->scope(), 8);
    QCOMPARE(h.controller->actions()->actionList()->rowCount(), 0);
    QMetaObject::invokeMethod(h.controller.get(), "editCopy");
    QVERIFY(allSlotCalls(h.set).isEmpty());

    // From none no workspace is current, so none is deactivated.
    h.log.clear();
    h.controller->setCurrentEditor(MainEditor::Animations);
    QCOMPARE(h.log, (QStringList{"editor_air.activate(true)", "animsprites.activate"}));

    // The canvas stayed on screen through none; once the text workspace is
    // current, the status label reaches only the text workspace.
    h.controller->setCurrentEditor(QInterface::NoEditor);
    h.controller->setCurrentEditor(MainEditor::Commands);
    QTest::mouseClick(h.controller->statusLabel(2), Qt::LeftButton);
    QCOMPARE(h.set.workspaces.at(0)->statusClicks, 1);
    QCOMPARE(h.set.workspaces.at(1)->statusClicks, 0);
}

void TstQInterface::editorSwitchAction()
{
    Harness h;
    h.controller->setCurrentEditor(MainEditor::Definitions);
    h.log.clear();
    // A null action has to be ignored completely: no log entry and no change of editor.
    h.controller->editorSwitch(nullptr);
    QVERIFY(h.log.isEmpty());
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Definitions));
    h.controller->switchGroup()->actions().at(4)->trigger();
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::States));
    // Definitions and States share the text workspace, hence one activation of it and no
    // deactivation.
    QCOMPARE(h.log, (QStringList{"editor_def.deactivate", "editor_st.activate(true)", "text.activate"}));
}

void TstQInterface::makeCurrent()
{
    Harness h;
    // A freshly created editor is inactive: its first makeCurrent switches to it.
    h.editor(2)->makeCurrent();
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Animations));
    QCOMPARE(h.controller->currentWorkspaceId(), 1);
    h.log.clear();
    // An editor that is already active does nothing here. This differs from setCurrentEditor,
    // which runs a full switch even for the current editor.
    h.editor(2)->makeCurrent();
    QVERIFY(h.log.isEmpty());
}

void TstQInterface::editCommandReachesCurrentOnly_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("slot");
    QTest::newRow("undo") << "editUndo" << "undo";
    QTest::newRow("redo") << "editRedo" << "redo";
    QTest::newRow("cut") << "editCut" << "cut";
    QTest::newRow("copy") << "editCopy" << "copy";
    QTest::newRow("paste") << "editPaste" << "paste";
}

void TstQInterface::editCommandReachesCurrentOnly()
{
    QFETCH(QString, signal);
    QFETCH(QString, slot);
    Harness h;
    // Every way of becoming current, including back and forth and a new project.
    h.controller->setCurrentEditor(MainEditor::Definitions);
    h.controller->setCurrentEditor(MainEditor::Sprites);
    h.controller->setCurrentEditor(MainEditor::Commands);
    h.controller->setCurrentEditor(MainEditor::Sprites);
    h.controller->setCurrentEditor(MainEditor::Sprites);
    // Both projects are of type 1, which hides no editor, so the current editor changes through
    // the calls here and not through a fallback.
    h.controller->setCurrentProject(h.project(1));
    h.controller->setCurrentEditor(MainEditor::States);
    h.controller->setCurrentProject(h.project(1));
    QMetaObject::invokeMethod(h.controller.get(), signal.toLatin1().constData());
    // A connection left over from one of the steps above would show up as a second entry or as a
    // count above 1.
    QCOMPARE(allSlotCalls(h.set), QStringList{QStringLiteral("editor_st.%1=1").arg(slot)});
}

void TstQInterface::findToolsReachCurrentOnly_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<bool>("replacing");
    QTest::newRow("quick find") << false << false;
    QTest::newRow("quick replace") << false << true;
    QTest::newRow("multi-line find") << true << false;
    QTest::newRow("multi-line replace") << true << true;
}

void TstQInterface::findToolsReachCurrentOnly()
{
    QFETCH(bool, multiLine);
    QFETCH(bool, replacing);
    QStringList log;
    QList<QProject*> projects;
    FindTools quickFind;
    FindTools findMulti;
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    {
        ControllerWithFindTools controller(&window, &quickFind, &findMulti);
        QInterface::setInstance(&controller);
        RecordingSet set = registerRecordingComponents(controller, &log);
        controller.init();
        // Commands is entered several times, with another editor and a project change in between,
        // so that a doubled connection would raise the count beyond 1.
        controller.setCurrentEditor(MainEditor::Commands);
        controller.setCurrentEditor(MainEditor::Definitions);
        controller.setCurrentEditor(MainEditor::Commands);
        projects << makeProject(1);
        controller.setCurrentProject(projects.last());
        controller.setCurrentEditor(MainEditor::Commands);

        // The two tools use different signal names for the same request: doFind and doReplace on
        // the quick bar, find and replace on the multi-line window. All four must end in the
        // editor's find or replace slot.
        FindTools& tools = multiLine ? findMulti : quickFind;
        const QMap<QQuickFindOption, bool> options{{QQuickFindCaseSensitive, true}};
        if (replacing && multiLine)
            emit tools.replace(QStringLiteral("a"), QStringLiteral("b"), options, true);
        else if (replacing)
            emit tools.doReplace(QStringLiteral("a"), QStringLiteral("b"), options, false);
        else if (multiLine)
            emit tools.find(QStringLiteral("a"), options);
        else
            emit tools.doFind(QStringLiteral("a"), options);
        QCOMPARE(allSlotCalls(set),
                 QStringList{replacing ? QStringLiteral("editor_cmd.replace=1") : QStringLiteral("editor_cmd.find=1")});

        // With no editor current, the find tools reach nobody.
        controller.setCurrentEditor(QInterface::NoEditor);
        emit quickFind.doFind(QStringLiteral("a"), options);
        emit findMulti.find(QStringLiteral("a"), options);
        // The size is still 1, the entry from the request above, so the two signals just sent
        // added no new entry.
        QCOMPARE(allSlotCalls(set).size(), 1);
    }
    // Instance and projects are let go after the block, when the controller that may refer to them
    // has been destroyed.
    QInterface::setInstance(nullptr);
    for (QProject* p : projects)
        releaseProject(p);
}

void TstQInterface::rightPanelFollowsSideEditor()
{
    Harness h;
    h.controller->setCurrentEditor(MainEditor::Sprites);
    // No side editor selected yet.
    QVERIFY(h.controller->rightPanel()->isHidden());
    h.log.clear();
    h.controller->setCurrentExtraEditor(SideEditor::Thumbnails);
    QCOMPARE(h.log, QStringList{"thumbnails.activate(true)"});
    QVERIFY(!h.controller->rightPanel()->isHidden());
    QCOMPARE(h.controller->rightPages()->currentIndex(), 2);
    QCOMPARE(h.controller->rightPanel()->title(), QStringLiteral("Thumbnails"));

    h.log.clear();
    h.controller->setCurrentExtraEditor(SideEditor::Thumbnails);
    // As with main editors, selecting the same side editor again activates it once more without a
    // deactivation.
    QCOMPARE(h.log, QStringList{"thumbnails.activate(true)"});
    h.log.clear();
    h.controller->setCurrentExtraEditor(SideEditor::Organizer);
    QCOMPARE(h.log, (QStringList{"thumbnails.deactivate", "organizer.activate(true)"}));
    QCOMPARE(h.controller->rightPanel()->title(), QStringLiteral("Organizer"));

    // The selected side editor outlives the change of main editor: Animations shows the right
    // panel at once, without a new selection, while Definitions hides it.
    h.controller->setCurrentEditor(MainEditor::Animations);
    QVERIFY(!h.controller->rightPanel()->isHidden());
    h.controller->setCurrentEditor(MainEditor::Definitions);
    QVERIFY(h.controller->rightPanel()->isHidden());

    // The view toggle overrides the editor's wish: when unchecked, the panel stays hidden even for
    // Sprites, which would show it. The check is skipped when no menu made the toggle.
    if (QAction2* toggle = h.controller->actions()->find(QStringLiteral("view_right_panel"))) {
        toggle->setChecked(false);
        h.controller->setCurrentEditor(MainEditor::Sprites);
        QVERIFY(h.controller->rightPanel()->isHidden());
    }
}

void TstQInterface::panelTitles()
{
    Harness h;
    h.controller->setCurrentEditor(MainEditor::Sprites);
    QCOMPARE(h.controller->leftPanel()->title(), QStringLiteral("Sprites"));
    // Setting the flag alone does not touch the title; updateEditorName reads it and appends the
    // asterisk.
    h.editor(1)->modified = true;
    h.controller->updateEditorName();
    QCOMPARE(h.controller->leftPanel()->title(), QStringLiteral("Sprites*"));
    h.controller->setCurrentEditor(MainEditor::ReferenceDocs);
    QCOMPARE(h.controller->leftPanel()->title(), QStringLiteral("Reference Documentation"));
    // The documentation editor has no panel.
    QVERIFY(h.controller->leftPanel()->isHidden());
}

void TstQInterface::projectBinding()
{
    Harness h;
    // A side editor must be selected, otherwise the sequence below would lack the steps that
    // deactivate and restore it.
    h.editor(1)->sideEditor = 1;
    h.controller->setCurrentEditor(MainEditor::Sprites);
    h.log.clear();
    QProject* project = h.project(1);
    h.controller->setCurrentProject(project);

    // Components are deactivated before they get the project and activated after it. The current
    // one of each group is deactivated ahead of the others and not a second time on its turn, yet
    // keeps its place in id order for the rest. The argument of activate is false during this
    // rebinding and true when an editor becomes current.
    const QStringList expected{
        // Workspaces, the current one first.
        "animsprites.deactivate", "text.deactivate", "text.setProject", "text.activate", "animsprites.setProject",
        "animsprites.activate", "browser.deactivate", "browser.setProject", "browser.activate",
        // Main editors, the current one unwired and deactivated first.
        "editor_sff.deactivate", "editor_def.deactivate", "editor_def.setProject", "editor_def.activate(false)",
        "editor_sff.setProject", "editor_sff.activate(false)", "editor_air.deactivate", "editor_air.setProject",
        "editor_air.activate(false)", "editor_cmd.deactivate", "editor_cmd.setProject",
        "editor_cmd.activate(false)", "editor_st.deactivate", "editor_st.setProject", "editor_st.activate(false)",
        "editor_snd.deactivate", "editor_snd.setProject", "editor_snd.activate(false)", "ref_docs.deactivate",
        "ref_docs.setProject", "ref_docs.activate(false)",
        // Side editors, the current one first.
        "palettes.deactivate", "organizer.deactivate", "organizer.setProject", "organizer.activate(false)",
        "palettes.setProject", "palettes.activate(false)", "thumbnails.deactivate", "thumbnails.setProject",
        "thumbnails.activate(false)",
        // The current editor rewired and activated; it selects its side editor again.
        "editor_sff.activate(true)", "palettes.activate(true)",
        // The type is applied and the same editor re-selected through a full switch.
        "editor_sff.activate(true)", "palettes.activate(true)", "animsprites.activate"};
    QCOMPARE(h.log, expected);

    for (RecordingWorkspace* w : h.set.workspaces)
        QCOMPARE(w->project, project);
    for (RecordingEditor* e : h.set.editors) {
        QCOMPARE(e->project, project);
        // The rebinding called activate(false) on all main editors, yet only the current one may
        // end up active.
        QCOMPARE(e->isActive(), e->id() == 1);
    }
    for (RecordingExtraEditor* x : h.set.extraEditors) {
        QCOMPARE(x->project, project);
        QCOMPARE(x->isActive(), x->id() == 1);
    }
    QMetaObject::invokeMethod(h.controller.get(), "editUndo");
    QCOMPARE(allSlotCalls(h.set), QStringList{"editor_sff.undo=1"});
}

void TstQInterface::projectOfTab()
{
    Harness h;
    // The start-up project holds tab 0 and is current.
    QProject* startup = h.controller->project(-1);
    QVERIFY(startup);
    QCOMPARE(h.controller->projects(), QList<QProject*>{startup});
    QProject* project = h.project(1);
    h.controller->setCurrentProject(project);
    QCOMPARE(h.controller->project(0), startup);
    // An index without a tab gives the current project. Tab 0 still gives the start-up project,
    // although it is no longer current.
    for (int tab : {-1, 1, 100})
        QCOMPARE(h.controller->project(tab), project);
}

void TstQInterface::projectTypeHidesEditors_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("visible");  // switch actions shown, by id
    QTest::addColumn<int>("expected");
    // Types 4 and 2 hide the editors 3, 4 and 5, type 8 hides 2 as well, and type 1 hides none.
    // The expected editor is the current one if its digit is in the visible list, otherwise 0: for
    // type 4, editor 3 falls back to 0 while editor 2 stays.
    QTest::newRow("stage, commands current") << 4u << 3 << "0126" << 0;
    QTest::newRow("stage, states current") << 4u << 4 << "0126" << 0;
    QTest::newRow("stage, sounds current") << 4u << 5 << "0126" << 0;
    QTest::newRow("stage, animations current") << 4u << 2 << "0126" << 2;
    QTest::newRow("storyboard, sprites current") << 2u << 1 << "0126" << 1;
    QTest::newRow("font, animations current") << 8u << 2 << "016" << 0;
    QTest::newRow("character, sounds current") << 1u << 5 << "0123456" << 5;
}

void TstQInterface::projectTypeHidesEditors()
{
    QFETCH(quint32, type);
    QFETCH(int, current);
    QFETCH(QString, visible);
    QFETCH(int, expected);
    Harness h;
    // The editor is chosen before the project, so that applying the type finds a current editor it
    // may have to replace.
    h.controller->setCurrentEditor(current);
    h.controller->setCurrentProject(h.project(type));

    for (int id = 0; id < 7; ++id) {
        const bool shown = visible.contains(QChar('0' + id));
        QCOMPARE(h.controller->switchGroup()->actions().at(id)->isVisible(), shown);
        // An editor may have no menu. Where there is one, it is shown and hidden together with the
        // switch action.
        if (QMenu* menu = h.editor(id)->menu())
            QCOMPARE(menu->menuAction()->isVisible(), shown);
    }
    // A current editor remains, active, and alone in receiving the Edit commands.
    QCOMPARE(h.controller->currentEditorId(), expected);
    QVERIFY(h.controller->switchGroup()->actions().at(expected)->isChecked());
    for (RecordingEditor* e : h.set.editors)
        QCOMPARE(e->isActive(), e->id() == expected);
    QMetaObject::invokeMethod(h.controller.get(), "editPaste");
    QCOMPARE(allSlotCalls(h.set), QStringList{QStringLiteral("%1.paste=1").arg(h.editor(expected)->name())});
    // The action scope has to follow the fallback too, not stay with the editor that was hidden.
    QCOMPARE(h.controller->actions()->scope(), expected);
}

void TstQInterface::typeOfOtherProjectIgnored()
{
    Harness h;
    h.controller->setCurrentProject(h.project(1));
    // Applied directly, while the current project itself is of type 1. The hidden Commands action
    // thus reveals whether a later notice caused the type to be applied again.
    h.controller->applyProjectType(4);
    h.log.clear();
    // This call creates a second project that is not current. Its type 1 would bring Commands back
    // if the notice were acted on; the null project is to be ignored likewise.
    h.controller->projTypeChanged(h.project(1));
    h.controller->projTypeChanged(nullptr);
    QVERIFY(h.log.isEmpty());
    QVERIFY(!h.controller->switchGroup()->actions().at(3)->isVisible());
}

void TstQInterface::toolbarsKeepDisabledActions()
{
    Harness h;
    h.describe(QStringLiteral("commands"), {"cmd_one", "cmd_two"}, CommandsScope);
    // The action must be described first, since that is what creates it. It is disabled before the
    // switch, because the switch could otherwise enable it along with the toolbar and the scope.
    QAction2* disabled = h.controller->actions()->find(QStringLiteral("cmd_two"));
    disabled->setEnabled(false);
    h.controller->setCurrentEditor(MainEditor::Commands);
    QCOMPARE(h.toolbarKeys(h.controller->editorToolbar()), (QStringList{"cmd_one", "cmd_two"}));
    QVERIFY(!disabled->isEnabled());
    QVERIFY(h.controller->actions()->find(QStringLiteral("cmd_one"))->isEnabled());
}

void TstQInterface::toolbarPlacement_data()
{
    QTest::addColumn<QString>("mainArea");
    QTest::addColumn<QString>("extraArea");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<int>("expectedMain");
    QTest::addColumn<int>("expectedExtra");
    QTest::addColumn<bool>("mainBeforeExtra");
    QTest::addColumn<bool>("broken");
    // The areas are Qt's values: 1 left, 4 top, 8 bottom. An empty text removes the key, and a
    // missing or zero area means top. Flags are accepted as "1" and "0" or as "true" and "false";
    // without them the extra bar stands first and there is no break.
    QTest::newRow("nothing set") << "" << "" << "" << "" << 4 << 4 << false << false;
    QTest::newRow("main first with a break") << "4" << "4" << "1" << "1" << 4 << 4 << true << true;
    QTest::newRow("extra first with a break") << "0" << "" << "false" << "true" << 4 << 4 << false << true;
    QTest::newRow("break ignored across areas") << "1" << "4" << "1" << "1" << 1 << 4 << true << false;
    QTest::newRow("zero is the top area") << "0" << "8" << "0" << "0" << 4 << 8 << false << false;
    QTest::newRow("bottom together") << "8" << "8" << "true" << "0" << 8 << 8 << true << false;
}

void TstQInterface::toolbarPlacement()
{
    QFETCH(QString, mainArea);
    QFETCH(QString, extraArea);
    QFETCH(QString, first);
    QFETCH(QString, lineBreak);
    QFETCH(int, expectedMain);
    QFETCH(int, expectedExtra);
    QFETCH(bool, mainBeforeExtra);
    QFETCH(bool, broken);

    QMugenModel config;
    config.setDefaults();
    const QStringList keys{"main_toolbar", "extra_toolbar", "toolbar_first", "toolbar_break"};
    const QStringList values{mainArea, extraArea, first, lineBreak};
    // The key is removed rather than set to an empty text, so that these rows exercise a setting
    // that does not exist at all, whatever the defaults contain.
    for (int i = 0; i < keys.size(); ++i) {
        if (values.at(i).isEmpty())
            config.config.remove(keys.at(i));
        else
            config.value(keys.at(i)) = values.at(i);
    }
    QMugenModel::setInstance(&config);
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    {
        // There is no call to init: the toolbars exist and are placed once the constructor
        // returns, so the configuration instance had to be set before.
        QInterface controller(&window);
        QToolBar* mainBar = controller.mainToolbar()->toolBar();
        QToolBar* extraBar = controller.extraToolbar()->toolBar();
        QCOMPARE(mainBar->windowTitle(), QStringLiteral("Main"));
        QCOMPARE(extraBar->windowTitle(), QStringLiteral("Extra"));
        QVERIFY(!mainBar->isFloatable());
        QVERIFY(!extraBar->isFloatable());
        QCOMPARE(int(window.toolBarArea(mainBar)), expectedMain);
        QCOMPARE(int(window.toolBarArea(extraBar)), expectedExtra);
        QToolBar* second = mainBeforeExtra ? extraBar : mainBar;
        QToolBar* firstBar = mainBeforeExtra ? mainBar : extraBar;
        // Qt stores a break as standing before a toolbar, so it belongs to the later of the two.
        // For "main first with a break" that is the extra bar, and the main bar must report none.
        QCOMPARE(window.toolBarBreak(second), broken);
        QVERIFY(!window.toolBarBreak(firstBar));
        if (expectedMain == expectedExtra) {
            // The order in the area shows in the laid-out positions.
            mainBar->addAction(QStringLiteral("m"));
            extraBar->addAction(QStringLiteral("e"));
            window.resize(800, 600);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (broken) {
                QVERIFY(second->geometry().top() != firstBar->geometry().top());
                QVERIFY(second->geometry().top() > firstBar->geometry().top() || expectedMain == 8);
            } else {
                QCOMPARE(second->geometry().top(), firstBar->geometry().top());
                QVERIFY(firstBar->geometry().left() < second->geometry().left());
            }
        }
        // The editor toolbar stands inside the central area, not among the window's toolbars.
        QCOMPARE(controller.editorToolbar()->toolBar()->parentWidget(), window.centralWidget());
    }
    QMugenModel::setInstance(nullptr);
}

void TstQInterface::statusBar()
{
    Harness h;
    QStatusBar* bar = h.window.statusBar();
    h.window.resize(1000, 500);
    h.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    // Four labels side by side, left to right, sharing the bar's width.
    const auto shares = [&] {
        QList<int> widths;
        for (int i = 0; i < 4; ++i) {
            QClickableLabel* label = h.controller->statusLabel(i);
            widths << label->width();
            // An empty list signals labels that overlap or stand in the wrong order. A neighbour
            // that touches exactly starts one pixel after right(), since QRect counts the last
            // pixel as inside.
            if (i > 0 && label->x() < h.controller->statusLabel(i - 1)->geometry().right())
                return QList<int>();
        }
        return widths;
    };
    // The label sizes are settled while events are processed, so the test polls here before it
    // measures anything.
    QTRY_VERIFY(h.controller->statusLabel(3)->width() > 150);
    for (int i = 0; i < 4; ++i) {
        QClickableLabel* label = h.controller->statusLabel(i);
        QVERIFY(bar->isAncestorOf(label));
        // One pixel of difference is allowed for the rounding when the width is divided by four.
        QVERIFY(qAbs(label->width() - h.controller->statusLabel(0)->width()) <= 1);
        // A fixed size: a new text repaints the label and lays out nothing.
        QCOMPARE(label->minimumSize(), label->maximumSize());
    }
    const QList<int> wide = shares();
    QVERIFY(!wide.isEmpty());
    // Together the labels must cover more than three quarters of the bar: at a width of 1000 the
    // limit is 750, so a label needs at least 188 pixels.
    QVERIFY(wide.at(0) * 4 > bar->width() * 3 / 4);

    // A text never sizes its label: a long one is elided, the window keeps its size.
    h.controller->setStatusText(1, QStringLiteral("Line 3"));
    QCOMPARE(h.controller->statusLabel(1)->text(), QStringLiteral("Line 3"));
    QVERIFY(!h.controller->statusLabel(1)->isElided());
    const QString longer = QStringLiteral("Line: 3475, Column: 120, Line count: 3475, ") + QString(200, QLatin1Char('m'));
    const int minimum = h.window.minimumSizeHint().width();
    h.controller->setStatusText(1, longer);
    // Lets a pending layout run first, otherwise a size change caused by the text could go
    // unnoticed in the comparisons below.
    QCoreApplication::processEvents();
    QCOMPARE(h.controller->statusLabel(1)->text(), longer);
    QVERIFY(h.controller->statusLabel(1)->isElided());
    QCOMPARE(shares(), wide);
    QCOMPARE(h.window.minimumSizeHint().width(), minimum);
    // The labels have fixed sizes of about a quarter of the window. Had these counted towards the
    // window's minimum, it would come close to 1000 and the window could not be narrowed to 600
    // next.
    QVERIFY(minimum < 4 * 250);

    // A narrower window narrows every label.
    h.window.resize(600, 500);
    QTRY_VERIFY(h.controller->statusLabel(0)->width() < wide.at(0));
    QTRY_VERIFY(qAbs(h.controller->statusLabel(3)->width() - h.controller->statusLabel(0)->width()) <= 1);
    QVERIFY(h.controller->statusLabel(3)->geometry().right() < bar->width());

    // A larger font (a style sheet's comes so) gives the row the height to show it.
    QClickableLabel* line = h.controller->statusLabel(1);
    QFont larger = line->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    line->setFont(larger);
    // The height follows the font after events have been processed, and the size must be fixed
    // again at the new value.
    QTRY_VERIFY(line->height() >= line->fontMetrics().height());
    QCOMPARE(line->minimumSize(), line->maximumSize());

    // Commands and States share the text workspace, so the label is set up for it more than once.
    // A single click must still count once, and the canvas workspace that was left must not see
    // it.
    h.controller->setCurrentEditor(MainEditor::Sprites);
    h.controller->setCurrentEditor(MainEditor::Commands);
    h.controller->setCurrentEditor(MainEditor::States);
    QTest::mouseClick(h.controller->statusLabel(2), Qt::LeftButton);
    QCOMPARE(h.set.workspaces.at(0)->statusClicks, 1);
    QCOMPARE(h.set.workspaces.at(1)->statusClicks, 0);
    // Neither a right click nor a click on another label counts, so the number stays at 1.
    QTest::mouseClick(h.controller->statusLabel(2), Qt::RightButton);
    QTest::mouseClick(h.controller->statusLabel(1), Qt::LeftButton);
    QCOMPARE(h.set.workspaces.at(0)->statusClicks, 1);
}

void TstQInterface::destructionOrder()
{
    Harness h;
    h.controller.reset();
    // The log belongs to the harness and survives the controller. The filter leaves out other
    // entries written during the teardown, such as deactivations.
    QStringList deleted = h.log.filter(QStringLiteral(".deleted"));
    // Side editors go first, then the main editors, then the workspaces, each group in id order,
    // so an editor never outlives the workspace it works with.
    QCOMPARE(deleted, (QStringList{"organizer.deleted", "palettes.deleted", "thumbnails.deleted",
                                   "editor_def.deleted", "editor_sff.deleted", "editor_air.deleted",
                                   "editor_cmd.deleted", "editor_st.deleted", "editor_snd.deleted",
                                   "ref_docs.deleted", "text.deleted", "animsprites.deleted", "browser.deleted"}));
    // The test has not cleared the instance itself, so this shows that the controller withdraws it
    // when destroyed.
    QVERIFY(!QInterface::instance());
}

// Creates the application object the widgets need and runs the test slots. The moc include after
// it is required because classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TstQInterface)
#include "tst_qinterface.moc"
