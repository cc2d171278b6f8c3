#pragma once
// The one main controller: owns the registered workspaces, main editors and
// side editors, the named actions, the toolbar descriptions and the side
// panels, switches between editors and hands the current project to every
// component. Editors reach it through QInterface::instance(); scripts reach
// its open projects through the script manager.

#include "core/base/qwin7taskbar.h"
#include "interface/actions/qactionmanager.h"
#include "interface/bases/editorids.h"
#include "interface/bases/qclipboardaction.h"

#include <QActionGroup>
#include <QList>
#include <QMap>
#include <QObject>
#include <QModelIndex>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "project/qprojectfile.h"
#include "scripting/qscriptprojects.h"

class QAbstractItemView;
struct CopyPlan;
class QAction;
class QAction2;
struct BugReportInfo;
class QClickableLabel;
class QDockWidget;
class QInterfaceControl;
class QInterfaceEditor;
class QInterfaceExtraEditor;
class QInterfaceWorkspace;
class QMainWindow;
class QMenu;
class QMugenModel;
struct MugenInstallEntry;
class QPanelWidget;
class QProcess;
class QProject;
struct QRGBPal;
class QTabBar;
class QStackedLayout;
class QStatusBar;
class QTimedStatusMessage;
class QVBoxLayout;
class QWidget;
class ToolbarHolder;
class ToolbarInfo;

// The answer of the palette question when a sprite's image is replaced: the
// palette mode (0 the image's own, 1 forced to, 2 exchanged with the palette
// group, number), and whether an indexed image's palette is reversed.
struct SpritePaletteChoice
{
    quint8 mode = 2;
    bool reversed = false;
    quint16 group = 0;
    quint16 number = 0;
};

class QInterface : public QObject, public QScriptProjects
{
    Q_OBJECT
public:
    // "None" values of the current ids.
    enum { NoEditor = MainEditor::None, NoWorkspace = Workspace::None, NoExtraEditor = SideEditor::None };

    QInterface(QMainWindow* window, QDockWidget* actionDock = nullptr, QAbstractItemView* actionView = nullptr);
    ~QInterface() override;

    // The process-wide controller, set by the main window.
    static QInterface* instance();
    static void setInstance(QInterface* controller);

    // Registration, in id order for each kind.
    void addWorkspace(QInterfaceWorkspace* workspace);
    void addEditor(QInterfaceEditor* editor);
    void addExtraEditor(QInterfaceExtraEditor* editor);
    // The last start-up step.
    void init();

    // The project of a tab; any index outside the tabs gives the current project.
    QProject* project(int tab = -1) const override;
    int projectCount() const override { return int(m_projects.size()); }
    const QList<QProject*>& projects() const { return m_projects; }

    // Refills the Tools menu after its own entries with the tool scripts.
    void buildToolsMenu();

    void setCurrentEditor(int id);
    void setCurrentExtraEditor(int id);
    // Re-binds every component to the current project.
    void projectChanged();
    // Shows the menus and switch actions of the editors serving the type,
    // then makes sure an editor is current.
    void applyProjectType(quint32 type);
    void reselectEditor();
    void updateProjectStatus();
    // Makes the project current and re-binds the components; the project
    // tabs call it when the current tab changes.
    void setCurrentProject(QProject* project);

    void setStatusText(int label, const QString& text);
    // A passing note over the status labels: what a command did or could not do.
    void showStatusMessage(const QString& text);

    // Offers a clicked issue location to the handlers in owner order; the
    // first that returns true took it.
    using LocationHandler = bool (*)(QObject* owner, const QString& file, quint32 line);
    void addLocationHandler(QObject* owner, LocationHandler handler);
    // Asks whether a text file is to be written as UTF-8.
    bool askSaveUtf8();
    // Stores the four tool windows' visibility and place, hiding them; the
    // counterpart shows the stored ones again.
    void saveWindowsState();
    void restoreWindowsState();
    QTabBar* projectTabs() const { return m_projectTabs; }
    // The project as its tab names it (with the folders that tell alike
    // names apart); its name when it has no tab.
    QString projectTitle(QProject* project) const;
    QMenu* recentMenu() const { return m_recentMenu; }
    QObject* history() const { return m_history; }
    static int newProjectCounter();
    // Asks every editor about every open project before the program closes;
    // false when any refused (every one is still asked).
    bool confirmClose();
    // Once the close is accepted: the current editor lets go, and the
    // interface state goes into the configuration while the tool windows
    // are still shown; the destructor stores it only when this never ran.
    void closeAccepted();

    // Services of later folders, installed by the main window before the
    // controller is built; without one the command that needs it is disabled.
    struct Services
    {
        // The recent-projects history (menu, file, maximum).
        std::function<QObject*(QMenu*, const QString&, quint8)> history;
        // The SFF version dialog: the preselected version, 0 when cancelled.
        std::function<quint32(QWidget*, quint32)> spritesVersion;
        // Runs a project template on a new project; false discards it.
        std::function<bool(const QString&, QProject*, QWidget*)> projectTemplate;
        // Runs the script editor modally on the window.
        std::function<void(QWidget*)> scriptEditor;
        // Tool windows, parented to the main window; the quick-find bar is
        // laid out below the central pages.
        std::function<QObject*(QWidget*)> issues, quickFind, findMulti, clipboard, calculator;
        // The backup chooser for a definition file: the chosen backup's
        // definition file, empty when cancelled.
        std::function<QString(QWidget*, const QString&)> chooseBackup;
        // The Help menu's modal dialogs, on the main window: the about box, and
        // the bug-report questions (false when the user cancelled).
        std::function<void(QWidget*)> about;
        std::function<bool(QWidget*, BugReportInfo*)> bugReport;
        // The options dialog (application folder, parent), with a signal applied()
        // and an invokable bool execute().
        std::function<QObject*(const QString&, QWidget*)> options;
        // The test run's choice among several engine installations of the
        // store: fills the chosen one's executable and parameters, false when
        // the user cancelled.
        std::function<bool(QWidget*, QMugenModel*, MugenInstallEntry*)> chooseEngine;
        // The palette question of a sprite image change, over the parent with
        // the palette preset in the choice: false when the user leaves it,
        // else the choice holds the palette mode, reversed flag and palette.
        std::function<bool(QWidget*, SpritePaletteChoice*)> paletteChoice;
    };
    static void setServices(const Services& services);
    static const Services& services();

    // Panel controls by name; the controller owns them from registration on.
    void addControl(const QString& name, QInterfaceControl* control);
    // Widget index of the named control; null for a name never registered.
    QWidget* controlWidget(const QString& name, int index) const;
    const QMap<QString, QInterfaceControl*>& controls() const { return m_controls; }
    // Gives every text of the interface the current language.
    void retranslate();

    QMainWindow* mainWindow() const { return m_window; }
    QWin7Taskbar* taskbar() { return &m_taskbar; }
    QActionManager* actions() { return &m_actions; }
    QTranslationUnit* texts() { return m_actions.texts(); }
    int currentEditorId() const { return m_currentEditor; }
    int currentExtraEditorId() const { return m_currentExtraEditor; }
    int currentWorkspaceId() const { return m_currentWorkspace; }
    QInterfaceEditor* editor(int id) const { return m_editors.value(id); }
    QInterfaceExtraEditor* extraEditor(int id) const { return m_extraEditors.value(id); }
    QInterfaceWorkspace* workspace(int id) const { return m_workspaces.value(id); }
    ToolbarInfo* toolbarInfo(const QString& key) const { return m_toolbars.value(key); }
    QStringList toolbarKeys() const { return m_toolbars.keys(); }
    ToolbarHolder* mainToolbar() const { return m_mainToolbar; }
    ToolbarHolder* extraToolbar() const { return m_extraToolbar; }
    ToolbarHolder* editorToolbar() const { return m_editorToolbar; }
    QPanelWidget* leftPanel() const { return m_leftPanel; }
    QPanelWidget* rightPanel() const { return m_rightPanel; }
    QStackedLayout* leftPages() const { return m_leftPages; }
    QStackedLayout* rightPages() const { return m_rightPages; }
    QStackedLayout* centralPages() const { return m_centralPages; }
    QWidget* leftPage(const QString& groupName) const { return m_leftPageMap.value(groupName); }
    QWidget* rightPage(const QString& name) const { return m_rightPageMap.value(name); }
    // Each side panel scrolls over the controls of its current page; called
    // when controls were placed on the pages.
    void fitPanelPages();
    // Whether a test run's engine is running.
    bool mugenRunning() const { return m_mugen != nullptr; }
    QClickableLabel* statusLabel(int i) const { return (i >= 0 && i < 4) ? m_status[i] : nullptr; }
    QActionGroup* switchGroup() { return &m_switchGroup; }

signals:
    void editUndo();
    void editRedo();
    void editCut();
    void editCopy();
    void editPaste();

public slots:
    // Brings language, preset, toolbars and every component in line with the configuration.
    void applyConfig();
    // The current editor's file commands, offered as panel controls.
    void editorNew();
    void editorOpen();
    void editorSave();
    void editorSaveAs();
    void updateEditorName();
    void updateExtraEditorName();
    void editorSwitch(QAction* action);
    void projTypeChanged(QProject* project);
    void projVerChanged(QProject* project);

    // Project tabs and project commands.
    void openProject(const QString& path);
    void fileOpen();
    void newProject(bool askTemplate = true);
    void fileNew();
    void projTabsClosed(int index);
    void fileClose();
    void fileCloseAll();
    void fileCloseAllCurr();
    void projTabsChanged(int index);
    void projTabsMoved(int from, int to);
    void changeTabName(QProject* project, QString name);
    void projTabClick(int index);
    void projTabActivate(int index);
    void win7Init();
    QPixmap win7Thumb(int index, QSize size, bool livePreview);
    void fileBackup();
    void fileLoadBackup();

    // The test run: saves copies of the projects the chosen installation's
    // parameters name under the engine's "chars/", starts the engine and
    // returns; the copies go when the engine has ended.
    void fileRunMugen();
    void mugenFinished(int exitCode);

    // The project's questions while it saves, and the File menu's saving.
    QString saveFileName(QProjectFile kind, QString folder);
    quint32 spritesVersionToSave(quint32 version);
    bool canSave(QProject* project, QProjectFile kind, quint32 version);
    // Before a save writes over the part's own file when that changed on
    // disk since the project last read or wrote it (kind 0: the definition):
    // Yes reads it again, its edits gone; No writes over it; Cancel stops.
    // True when the save may go on.
    bool mayWriteOver(QProject* project, QProjectFile kind, int index);
    // The same for the parts listed, in one question.
    bool mayWriteOverParts(QProject* project, const QList<QProjectPart>& parts);
    void fileSave();
    void fileSaveAs();

    // Runs a new options dialog; each of its applies re-applies the configuration.
    void toolsOptions();
    void editFind(bool state);
    void viewLeftPanel(bool state);
    void viewRightPanel(bool state);
    void viewOrganizer(bool state);
    void viewActions(bool state);
    void execAction(QClipboardAction action);
    // Whether a main editor is current, for the clipboard window.
    void editorPresent(bool& present);
    void actionChanged(const QModelIndex& index);

    // The script editor, then the Tools menu rebuilt; and the run of a tool script's entry.
    void toolsScript();
    void toolActivated();

    void charPalette(QRGBPal* palette);
    // The boxes of a sprite archive that did not load or save, over the window
    // the author works in.
    void spritesLoadRefused(const QString& why);
    void spritesSaveRefused(const QString& why);
    void itemClicked(QString file, uint line);
    // Opens the issue list, which shows the current project's messages.
    void showIssues();

    // The Help menu, and reading back a bug-report archive into the current project.
    void helpAbout();
    void helpReportBug();
    void restoreBugReport();

protected:
    void createStatusBar();
    void createMenus();
    void createControls();
    void createToolBars(QVBoxLayout* central);
    void createPanels();
    static void fitPanelPage(QStackedLayout* pages);
    void createProjectTabs(QVBoxLayout* central);
    void restoreState();
    void saveState();
    bool m_stateSaved = false;
    void connectProject(QProject* project);
    // Each tab's text and tooltip from its project's name and definition file.
    void showTabNames();
    // The palette question of Save and Save as, under the title of that text id.
    bool askPalettes(int titleId);
    // The author's answers to a plan of a copy before it is written: with
    // askOutside, whether files named outside the new folder are copied into
    // it; which palette each palette file named by several keys holds when
    // they were edited differently. False when the author cancels.
    bool answerPlan(CopyPlan& plan, bool askOutside);

    // The find tools, whose find and replace reach the current editor only.
    QObject* m_quickFind = nullptr;
    QObject* m_findMulti = nullptr;
    // Tool windows and the history manager, retranslated with the rest.
    QObject* m_issues = nullptr;
    QObject* m_calculator = nullptr;
    QObject* m_history = nullptr;
    QObject* m_clipboard = nullptr;

private:
    // The tab of the open project whose definition file is path, or -1.
    int openProjectIndex(const QString& path) const;
    void wireEditor(QInterfaceEditor* editor);
    void unwireEditor(QInterfaceEditor* editor);
    static bool isOn(QAction* action);
    QAction* switchAction(int id) const;
    // Load backup serves a project whose definition file is on disk.
    void updateLoadBackup();
    // Creates a copy folder of the test run under chars, the base name or the
    // next free "<base>_1", "<base>_2"...; its name, or empty when none could be made.
    static QString makeCopyFolder(const QString& chars, const QString& base);
    // Ends a test run: the engine's process goes, and so do the copy folders it made.
    void endMugenRun(bool tellFailures);
    void removeMadeChars();
    // What the tool script of that menu entry printed, in the issue list.
    void showToolOutput(const QString& tool);
    // Tells the author of the errors and warnings the current project's list
    // gained since the last time: an error opens the issue list, warnings
    // alone are counted in the status bar. The schedule gathers what one
    // command added into one notice.
    void scheduleMessageNotice();
    void noticeMessages();

    QWin7Taskbar m_taskbar;
    QActionManager m_actions;
    QDockWidget* m_actionDock;
    QAbstractItemView* m_actionView;
    QMainWindow* m_window;

    ToolbarHolder* m_mainToolbar = nullptr;
    ToolbarHolder* m_extraToolbar = nullptr;
    ToolbarHolder* m_editorToolbar = nullptr;
    QMap<QString, ToolbarInfo*> m_toolbars;
    QPanelWidget* m_leftPanel = nullptr;
    QPanelWidget* m_rightPanel = nullptr;
    QStackedLayout* m_leftPages = nullptr;
    QStackedLayout* m_rightPages = nullptr;
    QMap<QString, QWidget*> m_leftPageMap;
    QMap<QString, QWidget*> m_rightPageMap;
    QClickableLabel* m_status[4] = {};
    QStatusBar* m_statusBar = nullptr;
    QTimedStatusMessage* m_statusMessage = nullptr;
    bool m_noticePending = false;
    QMenu* m_recentMenu = nullptr;
    // Kept actions; created with the menus.
    QAction2* m_findAction = nullptr;
    QAction2* m_leftPanelAction = nullptr;
    QAction2* m_rightPanelAction = nullptr;
    QAction2* m_actionsAction = nullptr;
    QAction2* m_organizerAction = nullptr;
    QAction2* m_runMugenAction = nullptr;
    QActionGroup m_switchGroup;

    QProject* m_project = nullptr;
    QList<QProject*> m_projects;
    int m_currentEditor = NoEditor;
    QMap<int, QInterfaceEditor*> m_editors;
    int m_currentExtraEditor = NoExtraEditor;
    QMap<int, QInterfaceExtraEditor*> m_extraEditors;
    QStackedLayout* m_centralPages = nullptr;
    int m_currentWorkspace = NoWorkspace;
    QMap<int, QInterfaceWorkspace*> m_workspaces;
    QMap<QString, QInterfaceControl*> m_controls;
    QTabBar* m_projectTabs = nullptr;
    // The engine of the test run and the copy folders that run made (only those are removed).
    QProcess* m_mugen = nullptr;
    QStringList m_mugenFolders;
    // The engine's "chars/" when the run made it; empty when it was there.
    QString m_madeChars;
    QMap<QObject*, LocationHandler> m_locationHandlers;
    // Follows the main window's geometry while it is neither maximized nor full screen.
    class NormalGeometry* m_normalGeometry = nullptr;
};
