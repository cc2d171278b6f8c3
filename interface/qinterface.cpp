#include "interface/qinterface.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/appearance/qlanguagemanager.h"
#include "interface/appearance/qpresetmanager.h"
#include "interface/bases/qinterfaceeditor.h"
#include "interface/bases/qinterfaceextraeditor.h"
#include "interface/bases/qinterfaceworkspace.h"
#include "interface/controls/qclickablelabel.h"
#include "interface/controls/qfieldwheelguard.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/controls/qstatuslabels.h"
#include "interface/controls/qtimedstatusmessage.h"
#include "interface/controls/typedvalue.h"
#include "interface/toolbars/toolbarholder.h"
#include "interface/toolbars/toolbarinfo.h"
#include "project/qproject.h"
#include "scripting/qscriptmanager.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
QInterface* g_interface = nullptr;

const int GlobalScopes[] = {QAction2::GlobalScope, -1};

// Long enough to be read after the command it tells of.
const int StatusMessageMsecs = 15000;

QVariant setting(const char* key)
{
    QMugenModel* config = QMugenModel::instance();
    return config ? config->value(QLatin1String(key)) : QVariant();
}

// A tool window's slot, when the window offers it, so the controller runs
// with any subset of the tool windows present.
void callIfOffered(QObject* tool, const char* method)
{
    invokeIfOffered(tool, (QByteArray(method) + "()").constData());
}

// The controller's actions that presets may place as panel controls.
const char* const ActionControls[] = {
    "edit_undo", "edit_redo", "edit_cut", "edit_copy", "edit_paste", "edit_find_replace",
    "edit_find_replace_multi", "view_left_panel", "view_right_panel", "view_organizer", "view_actions",
    "view_calculator", "view_clipboard", "view_issues",
};

// The edit wiring: the signals that reach the current main editor only.
struct EditWire
{
    int sender;  // 0 the controller, 1 the quick-find bar, 2 the multi-line find window
    const char* signal;
    const char* slot;
};

const EditWire EditWires[] = {
    {0, SIGNAL(editUndo()), SLOT(undo())},
    {0, SIGNAL(editRedo()), SLOT(redo())},
    {0, SIGNAL(editCut()), SLOT(cut())},
    {0, SIGNAL(editCopy()), SLOT(copy())},
    {0, SIGNAL(editPaste()), SLOT(paste())},
    {1, SIGNAL(doFind(QString,QMap<QQuickFindOption,bool>)), SLOT(find(QString,QMap<QQuickFindOption,bool>))},
    {1, SIGNAL(doReplace(QString,QString,QMap<QQuickFindOption,bool>,bool)),
     SLOT(replace(QString,QString,QMap<QQuickFindOption,bool>,bool))},
    {2, SIGNAL(find(QString,QMap<QQuickFindOption,bool>)), SLOT(find(QString,QMap<QQuickFindOption,bool>))},
    {2, SIGNAL(replace(QString,QString,QMap<QQuickFindOption,bool>,bool)),
     SLOT(replace(QString,QString,QMap<QQuickFindOption,bool>,bool))},
};
}  // namespace

// In ascending id order.
template <class Component>
static void takeAndDeleteAll(QMap<int, Component*>& registry)
{
    while (!registry.isEmpty())
        delete registry.take(registry.firstKey());
}

QInterface* QInterface::instance()
{
    return g_interface;
}

void QInterface::setInstance(QInterface* controller)
{
    g_interface = controller;
}

QInterface::QInterface(QMainWindow* window, QDockWidget* actionDock, QAbstractItemView* actionView)
    : QObject(nullptr)
    , m_taskbar(window)
    , m_actions(window)
    , m_actionDock(actionDock)
    , m_actionView(actionView)
    , m_window(window)
    , m_switchGroup(window)
{
    m_switchGroup.setExclusive(true);

    QWidget* centralWidget = m_window->centralWidget();
    if (!centralWidget) {
        centralWidget = new QWidget(m_window);
        m_window->setCentralWidget(centralWidget);
    }
    auto* central = new QVBoxLayout;
    central->setContentsMargins(0, 0, 0, 0);
    central->setSpacing(0);
    centralWidget->setLayout(central);

    createStatusBar();
    createMenus();
    createControls();
    createToolBars(central);
    createPanels();
    createProjectTabs(central);

    connect(&m_switchGroup, &QActionGroup::triggered, this, &QInterface::editorSwitch);
    m_taskbar.registerMessage();

    if (m_actionView) {
        m_actionView->setModel(m_actions.actionList());
        connect(m_actionView, &QAbstractItemView::clicked, this, &QInterface::actionChanged);
    }
    if (QScriptManager* scripts = QScriptManager::instance())
        scripts->setProjects(this);
}

QInterface::~QInterface()
{
    // A running engine ends with the window, and its copies go.
    endMugenRun(false);
    QScriptManager* scripts = QScriptManager::instance();
    if (scripts && scripts->projects() == this)
        scripts->setProjects(nullptr);
    // The current editor lets go of what it shows before the documents go.
    if (QInterfaceEditor* current = m_editors.value(m_currentEditor)) {
        unwireEditor(current);
        current->deactivate();
    }
    m_currentEditor = NoEditor;
    while (!m_projects.isEmpty())
        delete m_projects.takeFirst();
    m_project = nullptr;

    // Each is taken out of its registry before it goes, so nothing reaches it while it does.
    takeAndDeleteAll(m_extraEditors);
    takeAndDeleteAll(m_editors);
    takeAndDeleteAll(m_workspaces);

    while (!m_controls.isEmpty())
        delete m_controls.take(m_controls.firstKey());

    qDeleteAll(m_toolbars);
    m_toolbars.clear();

    if (!m_stateSaved)
        saveState();
    // The quick-find bar, laid out in the window, writes its options into the configuration as it goes.
    if (auto* bar = qobject_cast<QWidget*>(m_quickFind); bar && m_window->isAncestorOf(bar))
        delete bar;
    m_quickFind = nullptr;
    // The tool windows built on the main window, then the history.
    for (QObject** tool : {&m_issues, &m_findMulti, &m_calculator, &m_clipboard}) {
        if (*tool && (*tool)->parent() == m_window)
            delete *tool;
        *tool = nullptr;
    }
    delete m_history;
    m_history = nullptr;

    delete m_mainToolbar;
    delete m_extraToolbar;
    delete m_editorToolbar;
    m_mainToolbar = m_extraToolbar = m_editorToolbar = nullptr;

    if (g_interface == this)
        g_interface = nullptr;
}

void QInterface::createStatusBar()
{
    m_statusBar = new QStatusBar(m_window);
    auto* labels = new QStatusLabels;
    for (int i = 0; i < QStatusLabels::Count; ++i)
        m_status[i] = labels->label(i);
    m_statusBar->addWidget(labels, 1);
    m_window->setStatusBar(m_statusBar);
    m_statusMessage = new QTimedStatusMessage(m_window);
}

void QInterface::setStatusText(int label, const QString& text)
{
    if (label < 0 || label >= 4)
        return;
    m_status[label]->setText(text);
}

void QInterface::showStatusMessage(const QString& text)
{
    if (m_statusMessage)
        m_statusMessage->show(text, StatusMessageMsecs);
}

void QInterface::createControls()
{
    struct EditorCommand
    {
        const char* key;
        int textId;
        const char* slot;
    };
    const EditorCommand commands[] = {
        {"editor_new", 49, SLOT(editorNew())},
        {"editor_open", 50, SLOT(editorOpen())},
        {"editor_save", 51, SLOT(editorSave())},
        {"editor_saveas", 52, SLOT(editorSaveAs())},
    };
    for (const EditorCommand& command : commands) {
        QAction2* action =
            m_actions.createAction(GlobalScopes, QLatin1String(command.key), command.textId, false, this, command.slot);
        addControl(QLatin1String(command.key), new QInterfaceControlAction(action));
    }
    // The menus made these actions; one the menus do not hold is not offered.
    for (const char* key : ActionControls) {
        if (QAction2* action = m_actions.find(QLatin1String(key)))
            addControl(QLatin1String(key), new QInterfaceControlAction(action));
    }
}

void QInterface::addControl(const QString& name, QInterfaceControl* control)
{
    QInterfaceControl*& entry = m_controls[name];
    // Names are unique; a second registration replaces the first, which nothing can reach any more.
    if (entry != control)
        delete entry;
    entry = control;
}

QWidget* QInterface::controlWidget(const QString& name, int index) const
{
    QInterfaceControl* control = m_controls.value(name);
    return control ? control->widget(index) : nullptr;
}

void QInterface::applyConfig()
{
    // A new language retranslates everything here, before the preset places the controls.
    if (QLanguageManager* languages = QLanguageManager::instance())
        languages->setLanguage(setting("language").toString());

    const QString colorset = setting("colorset").toString();
    const QString stylesheet = setting("stylesheet").toString();
    const QString iconset = setting("iconset").toString();
    const QString preset = setting("preset").toString();
    if (QPresetManager* presets = QPresetManager::instance())
        presets->apply(preset, iconset, stylesheet, colorset);

    m_mainToolbar->fillToolBar(m_toolbars.value(QStringLiteral("main")), false);
    callIfOffered(m_quickFind, "updateIcons");

    for (QInterfaceExtraEditor* editor : std::as_const(m_extraEditors)) {
        if (editor)
            editor->applyConfig();
    }
    for (QInterfaceEditor* editor : std::as_const(m_editors)) {
        if (editor)
            editor->applyConfig();
    }
    for (QInterfaceWorkspace* workspace : std::as_const(m_workspaces)) {
        if (workspace)
            workspace->applyConfig();
    }
    // The switch refills the editor and extra toolbars and decides the panels.
    reselectEditor();
}

void QInterface::retranslate()
{
    QTranslationUnit* table = texts();
    for (QInterfaceControl* control : std::as_const(m_controls))
        control->retranslate(table);
    for (QInterfaceExtraEditor* editor : std::as_const(m_extraEditors)) {
        if (editor)
            editor->retranslate(table);
    }
    for (QInterfaceEditor* editor : std::as_const(m_editors)) {
        if (editor)
            editor->retranslate(table);
    }
    for (QInterfaceWorkspace* workspace : std::as_const(m_workspaces)) {
        if (workspace)
            workspace->retranslate(table);
    }
    if (m_recentMenu)
        table->applyToMenu(m_recentMenu, 42);
    callIfOffered(m_history, "updateMenu");
    m_actions.retranslate();
    callIfOffered(m_issues, "retranslate");
    callIfOffered(m_quickFind, "retranslate");
    callIfOffered(m_findMulti, "retranslate");
    callIfOffered(m_calculator, "retranslate");
    callIfOffered(m_clipboard, "retranslate");
}

void QInterface::editorNew()
{
    if (QInterfaceEditor* editor = m_editors.value(m_currentEditor))
        editor->clear();
}

void QInterface::editorOpen()
{
    if (QInterfaceEditor* editor = m_editors.value(m_currentEditor))
        editor->open();
}

void QInterface::editorSave()
{
    if (QInterfaceEditor* editor = m_editors.value(m_currentEditor))
        editor->save();
}

void QInterface::editorSaveAs()
{
    if (QInterfaceEditor* editor = m_editors.value(m_currentEditor))
        editor->saveAs();
}

void QInterface::createToolBars(QVBoxLayout* central)
{
    auto* mainBar = new QToolBar(tr("Main"), m_window);
    mainBar->setFloatable(false);
    m_mainToolbar = new ToolbarHolder(mainBar);
    m_toolbars.insert(QStringLiteral("main"), new ToolbarInfo);

    auto* extraBar = new QToolBar(tr("Extra"), m_window);
    extraBar->setFloatable(false);
    m_extraToolbar = new ToolbarHolder(extraBar);
    m_toolbars.insert(QStringLiteral("extra"), new ToolbarInfo);

    int mainArea = setting("main_toolbar").toInt();
    int extraArea = setting("extra_toolbar").toInt();
    // An absent, empty or unknown area is the top.
    auto known = [](int area) {
        return area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea || area == Qt::TopToolBarArea
               || area == Qt::BottomToolBarArea;
    };
    if (!known(mainArea))
        mainArea = Qt::TopToolBarArea;
    if (!known(extraArea))
        extraArea = Qt::TopToolBarArea;
    const bool mainFirst = setting("toolbar_first").toBool();
    const bool lineBreak = mainArea == extraArea && setting("toolbar_break").toBool();

    QToolBar* first = mainFirst ? mainBar : extraBar;
    QToolBar* second = mainFirst ? extraBar : mainBar;
    const auto firstArea = Qt::ToolBarArea(mainFirst ? mainArea : extraArea);
    const auto secondArea = Qt::ToolBarArea(mainFirst ? extraArea : mainArea);
    m_window->addToolBar(firstArea, first);
    if (lineBreak)
        m_window->addToolBarBreak(firstArea);
    m_window->addToolBar(secondArea, second);

    auto* editorBar = new QToolBar(m_window->centralWidget());
    editorBar->setFloatable(false);
    m_editorToolbar = new ToolbarHolder(editorBar);
    central->addWidget(editorBar);
}

void QInterface::createPanels()
{
    auto make = [this](QPanelWidget*& panel, QStackedLayout*& pages) {
        panel = new QPanelWidget(m_window);
        panel->setMinimumSize(220, 0);
        panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // A page taller than the room a small screen leaves scrolls; the
        // panel's own background shows through.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        auto* holder = new QWidget;
        pages = new QStackedLayout(holder);
        scroll->setWidget(holder);
        // The wheel that scrolls the panel leaves the values under the pointer alone.
        new QFieldWheelGuard(holder);
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(scroll);
        QStackedLayout* shown = pages;
        connect(pages, &QStackedLayout::currentChanged, this, [shown] { fitPanelPage(shown); });
        connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [shown] { fitPanelPage(shown); });
    };
    make(m_leftPanel, m_leftPages);
    make(m_rightPanel, m_rightPages);
}

void QInterface::fitPanelPage(QStackedLayout* pages)
{
    // The pages place their controls by position, so they have no size of
    // their own to scroll over: the current page's controls give it.
    const QWidget* page = pages->currentWidget();
    const QRect used = page ? page->childrenRect() : QRect();
    QWidget* holder = pages->parentWidget();
    holder->setMinimumSize(used.isValid() ? used.right() + 1 : 0, used.isValid() ? used.bottom() + 1 : 0);
    // A scroll bar stands beside the controls rather than over them: the
    // panel widens by its width while it is needed.
    auto* scroll = qobject_cast<QScrollArea*>(holder->parentWidget() ? holder->parentWidget()->parentWidget() : nullptr);
    if (!scroll)
        return;
    const QScrollBar* bar = scroll->verticalScrollBar();
    scroll->setMinimumWidth(bar->maximum() > 0 ? holder->minimumWidth() + bar->sizeHint().width() : 0);
}

void QInterface::fitPanelPages()
{
    fitPanelPage(m_leftPages);
    fitPanelPage(m_rightPages);
}

void QInterface::addWorkspace(QInterfaceWorkspace* workspace)
{
    m_workspaces.insert(workspace->id(), workspace);
    m_centralPages->addWidget(workspace->widget());
    m_toolbars.insert(QLatin1String(workspace->name()), new ToolbarInfo);
}

void QInterface::addEditor(QInterfaceEditor* editor)
{
    const int id = editor->id();
    m_editors.insert(id, editor);
    QAction2* action = m_actions.createAction(GlobalScopes, QLatin1String(editor->name()),
                                              editor->menuTextId(), true);
    m_switchGroup.addAction(action);
    action->setObjectName(QString::number(id));

    const QString group = QLatin1String(editor->groupName());
    m_toolbars.insert(group, new ToolbarInfo);
    auto* page = new QWidget(m_leftPanel);
    m_leftPageMap.insert(group, page);
    m_leftPages->addWidget(page);

    editor->registered();
}

void QInterface::addExtraEditor(QInterfaceExtraEditor* editor)
{
    m_extraEditors.insert(editor->id(), editor);
    auto* page = new QWidget(m_rightPanel);
    m_rightPageMap.insert(QLatin1String(editor->name()), page);
    m_rightPages->addWidget(page);
}

void QInterface::init()
{
    restoreState();
    const QList<QAction*> switches = m_switchGroup.actions();
    if (!switches.isEmpty()) {
        switches.first()->setChecked(true);
        m_currentEditor = switches.first()->objectName().toInt();
    } else {
        setCurrentEditor(NoEditor);
    }
    // Then the first, empty project tab (its binding activates the checked
    // editor), the configuration and the tool-script part of the Tools menu.
    newProject(false);
    applyConfig();
    // Without a language to install nothing retranslated: the texts that
    // follow the language (menu titles, the documentation page) are set here.
    QLanguageManager* languages = QLanguageManager::instance();
    if (!languages || languages->current().isEmpty())
        retranslate();
    buildToolsMenu();
}

QProject* QInterface::project(int tab) const
{
    if (tab < 0 || tab >= m_projects.size())
        return m_project;
    return m_projects.at(tab);
}

void QInterface::wireEditor(QInterfaceEditor* editor)
{
    for (const EditWire& wire : EditWires) {
        const QObject* sender = wire.sender == 0 ? this : wire.sender == 1 ? m_quickFind : m_findMulti;
        if (sender)
            reconnectUnique(sender, wire.signal, editor, wire.slot);
    }
}

void QInterface::unwireEditor(QInterfaceEditor* editor)
{
    for (const EditWire& wire : EditWires) {
        const QObject* sender = wire.sender == 0 ? this : wire.sender == 1 ? m_quickFind : m_findMulti;
        if (sender)
            disconnect(sender, wire.signal, editor, wire.slot);
    }
}

QAction* QInterface::switchAction(int id) const
{
    // Named by the editor's id, so ids without an editor leave no gap to count.
    for (QAction* action : m_switchGroup.actions()) {
        if (action->objectName().toInt() == id)
            return action;
    }
    return nullptr;
}

bool QInterface::isOn(QAction* action)
{
    // Without its View toggle a panel follows the editor's features alone.
    return !action || action->isChecked();
}

void QInterface::setCurrentEditor(int id)
{
    // What is typed belongs to the editor being left.
    if (id != m_currentEditor)
        commitTypedValue();
    QInterfaceEditor* old = m_editors.value(m_currentEditor);
    QInterfaceEditor* editor = old;
    const bool changed = id != m_currentEditor;
    if (changed) {
        if (old) {
            unwireEditor(old);
            old->deactivate();
        }
        editor = m_editors.value(id);
        if (editor)
            wireEditor(editor);
        m_currentEditor = id;
        if (QAction* action = switchAction(id))
            action->setChecked(true);
    }

    if (!editor) {
        // The workspace on screen stays there, still wired to the status label.
        m_currentWorkspace = NoWorkspace;
        m_extraToolbar->fillToolBar(nullptr, false);
        m_editorToolbar->fillToolBar(nullptr, false);
        m_leftPanel->hide();
        m_rightPanel->hide();
    } else {
        editor->activate(true);
        // A text editor knows whether it is modified only once it shows its document.
        if (changed)
            updateEditorName();

        const int workspaceId = editor->workspaceId();
        if (workspaceId != m_currentWorkspace) {
            if (QInterfaceWorkspace* previous = m_workspaces.value(m_currentWorkspace)) {
                disconnect(m_status[2], SIGNAL(clicked()), previous, SLOT(statusClicked()));
                previous->deactivate();
            } else if (m_currentWorkspace == NoWorkspace) {
                // After a switch to none the workspace left on screen kept the
                // status label; only the current workspace may answer it.
                for (QInterfaceWorkspace* shown : std::as_const(m_workspaces))
                    disconnect(m_status[2], SIGNAL(clicked()), shown, SLOT(statusClicked()));
            }
            if (QInterfaceWorkspace* next = m_workspaces.value(workspaceId)) {
                m_centralPages->setCurrentWidget(next->widget());
                reconnectUnique(m_status[2], SIGNAL(clicked()), next, SLOT(statusClicked()));
            }
            m_currentWorkspace = workspaceId;
        }
        QInterfaceWorkspace* workspace = m_workspaces.value(m_currentWorkspace);
        if (workspace)
            workspace->activate();

        const int features = editor->features();
        m_editorToolbar->fillToolBar(m_toolbars.value(QLatin1String(editor->groupName())), false);
        if (features & QInterfaceEditor::ExtraToolbar) {
            m_extraToolbar->fillToolBar(m_toolbars.value(QStringLiteral("extra")), false);
            if (workspace)
                m_extraToolbar->fillToolBar(m_toolbars.value(QLatin1String(workspace->name())), true);
        } else {
            m_extraToolbar->fillToolBar(nullptr, false);
        }

        m_leftPanel->setVisible(isOn(m_leftPanelAction) && (features & QInterfaceEditor::LeftPanel));
        const bool sideEditor = m_extraEditors.contains(m_currentExtraEditor);
        m_rightPanel->setVisible(sideEditor && isOn(m_rightPanelAction) && (features & QInterfaceEditor::RightPanel));
        if (QWidget* page = m_leftPageMap.value(QLatin1String(editor->groupName())))
            m_leftPages->setCurrentWidget(page);
    }

    if (m_actionDock) {
        m_actions.actionList()->setScope(m_currentEditor);
        m_actionDock->setVisible(isOn(m_actionsAction));
    }
    m_actions.setScope(m_currentEditor);
}

void QInterface::setCurrentExtraEditor(int id)
{
    QInterfaceExtraEditor* old = m_extraEditors.value(m_currentExtraEditor);
    QInterfaceExtraEditor* editor = old;
    const bool changed = id != m_currentExtraEditor;
    if (changed) {
        if (old)
            old->deactivate();
        editor = m_extraEditors.value(id);
        // An id without a registered side editor has nothing to show.
        m_rightPanel->setVisible(editor != nullptr);
        if (editor)
            m_rightPages->setCurrentWidget(m_rightPageMap.value(QLatin1String(editor->name())));
    }
    if (editor)
        editor->activate(true);
    if (changed) {
        m_currentExtraEditor = id;
        updateExtraEditorName();
    }
}

void QInterface::editorSwitch(QAction* action)
{
    if (!action)
        return;
    setCurrentEditor(action->objectName().toInt());
}

// A panel's title: the editor's menu text, with "*" while it has unsaved changes.
template <class Editor>
static void setPanelTitle(QPanelWidget* panel, Editor* editor, QTranslationUnit* texts)
{
    if (!editor)
        return;
    QString title = texts->text(uint(editor->menuTextId()));
    if (editor->isModified())
        title += QLatin1Char('*');
    panel->setTitle(title);
}

void QInterface::updateEditorName()
{
    setPanelTitle(m_leftPanel, m_editors.value(m_currentEditor), texts());
}

void QInterface::updateExtraEditorName()
{
    setPanelTitle(m_rightPanel, m_extraEditors.value(m_currentExtraEditor), texts());
}

void QInterface::setCurrentProject(QProject* project)
{
    // What is typed belongs to the project being left.
    if (project != m_project)
        commitTypedValue();
    m_project = project;
    if (m_project)
        projectChanged();
}

void QInterface::projectChanged()
{
    if (!m_project)
        return;

    QInterfaceWorkspace* currentWorkspace = m_workspaces.value(m_currentWorkspace);
    if (currentWorkspace)
        currentWorkspace->deactivate();
    for (QInterfaceWorkspace* workspace : std::as_const(m_workspaces)) {
        if (workspace != currentWorkspace)
            workspace->deactivate();
        workspace->setProject(m_project);
        workspace->activate();
    }

    QInterfaceEditor* currentEditor = m_editors.value(m_currentEditor);
    if (currentEditor) {
        unwireEditor(currentEditor);
        currentEditor->deactivate();
    }
    for (QInterfaceEditor* editor : std::as_const(m_editors)) {
        if (editor != currentEditor)
            editor->deactivate();
        editor->setProject(m_project);
        editor->activate(false);
    }

    QInterfaceExtraEditor* currentExtra = m_extraEditors.value(m_currentExtraEditor);
    if (currentExtra)
        currentExtra->deactivate();
    for (QInterfaceExtraEditor* editor : std::as_const(m_extraEditors)) {
        if (editor != currentExtra)
            editor->deactivate();
        editor->setProject(m_project);
        editor->activate(false);
    }

    if (currentEditor) {
        wireEditor(currentEditor);
        currentEditor->activate(true);
    }
    // The issue list follows the current project's messages.
    if (m_issues && m_issues->metaObject()->indexOfMethod("setModel(QAbstractItemModel*)") >= 0)
        QMetaObject::invokeMethod(m_issues, "setModel", Q_ARG(QAbstractItemModel*, &m_project->messages));
    updateLoadBackup();
    projTypeChanged(m_project);
}

void QInterface::projTypeChanged(QProject* project)
{
    if (!project || project != m_project)
        return;
    applyProjectType(quint32(project->type()));
}

void QInterface::applyProjectType(quint32 type)
{
    for (QInterfaceEditor* editor : std::as_const(m_editors)) {
        const bool visible = (quint32(editor->projectTypes()) & type) != 0;
        if (QMenu* menu = editor->menu())
            menu->menuAction()->setVisible(visible);
        if (QAction* action = switchAction(editor->id()))
            action->setVisible(visible);
    }
    reselectEditor();
    updateProjectStatus();
}

void QInterface::reselectEditor()
{
    // The checked editor when it still serves the project, else the first
    // that does; there is always a current editor while one is usable.
    QAction* target = m_switchGroup.checkedAction();
    if (!target || !target->isVisible()) {
        target = nullptr;
        for (QAction* action : m_switchGroup.actions()) {
            if (action->isVisible()) {
                target = action;
                break;
            }
        }
    }
    if (!target) {
        setCurrentEditor(NoEditor);
        return;
    }
    const int id = target->objectName().toInt();
    if (id == m_currentEditor) {
        // A full switch from none re-applies workspace, toolbars and panels;
        // the editor stays wired, so nothing is unwired or deactivated.
        m_currentEditor = NoEditor;
    }
    target->setChecked(true);
    editorSwitch(target);
}

void QInterface::projVerChanged(QProject* project)
{
    if (project && project == m_project)
        updateProjectStatus();
}
