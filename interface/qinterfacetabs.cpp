// The open projects, one per tab of the project tab bar (and of the taskbar),
// and the commands that open, create and close them.

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "interface/actions/qaction2.h"
#include "interface/bases/qinterfaceeditor.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/controls/typedvalue.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "core/shared/qdatacache.h"
#include "scripting/dialogs/projdlg.h"
#include "syntax/mugen/qmugensyntaxhierarchy.h"
#include "syntax/qsyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMetaObject>
#include <QStackedLayout>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// Never reset, so a closed project's name is never given again.
int g_newProjects = 0;

// Reads a copy. Without a configuration the invalid QVariant converts to 0, false or an empty
// string, which the callers take as the setting.
QVariant setting(const char* key)
{
    QMugenModel* config = QMugenModel::instance();
    return config ? config->value(QLatin1String(key)) : QVariant();
}

// Nothing in it yet: the start-up project the first opened one replaces.
bool isUntouched(QProject* project)
{
    return project->definitions()->text().isEmpty() && project->sprites.count() == 0
           && project->sprites.paletteCount() == 0 && project->animations.count() == 0
           && project->commands()->text().isEmpty() && project->statesCount() == 0
           && project->sounds.count() == 0;
}
}  // namespace

// The number given to the latest new project, 0 before the first; closing projects does not lower
// it.
int QInterface::newProjectCounter()
{
    return g_newProjects;
}

// Puts the tab bar above a row of left panel, editor pages and right panel, with the quick search
// below the pages. The panels and the quick search must exist before this runs. Tab bar and
// taskbar signals lead to the same slots, so both must number the projects alike.
void QInterface::createProjectTabs(QVBoxLayout* central)
{
    m_centralPages = new QStackedLayout;

    m_projectTabs = new QTabBar(m_window);
    m_projectTabs->setExpanding(false);
    m_projectTabs->setMovable(true);
    m_projectTabs->setTabsClosable(true);
    m_projectTabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(m_projectTabs, &QTabBar::currentChanged, this, &QInterface::projTabsChanged);
    connect(m_projectTabs, &QTabBar::tabMoved, this, &QInterface::projTabsMoved);
    connect(m_projectTabs, &QTabBar::tabCloseRequested, this, &QInterface::projTabsClosed);
    // Index 0 places the bar above whatever the layout already holds.
    central->insertWidget(0, m_projectTabs);

    auto* centre = new QVBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    centre->addLayout(m_centralPages);
    if (auto* quickFind = qobject_cast<QWidget*>(m_quickFind))
        centre->addWidget(quickFind);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_leftPanel);
    row->addLayout(centre);
    row->addWidget(m_rightPanel);
    central->addLayout(row);

    connect(&m_taskbar, &QWin7Taskbar::onInitialize, this, &QInterface::win7Init);
    connect(&m_taskbar, &QWin7Taskbar::onTabClick, this, &QInterface::projTabClick);
    connect(&m_taskbar, &QWin7Taskbar::onTabClose, this, &QInterface::projTabsClosed);
    connect(&m_taskbar, &QWin7Taskbar::onTabHover, this, &QInterface::projTabActivate);
    // The taskbar needs the returned picture at once, and a queued call could not deliver one.
    connect(&m_taskbar, &QWin7Taskbar::getTabImage, this, &QInterface::win7Thumb, Qt::DirectConnection);
}

// Routes a project's questions and notices to the controller. openProject() calls it before
// reading, so refusals and the palette question raised during the load are already heard.
void QInterface::connectProject(QProject* project)
{
    connect(project, &QProject::saveFileName, this, &QInterface::saveFileName);
    connect(project, &QProject::spritesVersionToSave, this, &QInterface::spritesVersionToSave);
    connect(project, &QProject::canSave, this, &QInterface::canSave);
    connect(project, &QProject::mayWriteOver, this, &QInterface::mayWriteOverParts);
    connect(project, &QProject::nameChanged, this, &QInterface::changeTabName);
    connect(project, &QProject::typeChanged, this, &QInterface::projTypeChanged);
    connect(project, &QProject::versionChanged, this, &QInterface::projVerChanged);
    connect(&project->sprites, &QSprites::charPalette, this, &QInterface::charPalette);
    connect(&project->sprites, &QSprites::noticeAdded, this, &QInterface::showIssues);
    connect(&project->sprites, &QSprites::loadRefused, this, &QInterface::spritesLoadRefused);
    connect(&project->sprites, &QSprites::saveRefused, this, &QInterface::spritesSaveRefused);
    connect(&project->messages, &QAbstractItemModel::rowsInserted, this, &QInterface::scheduleMessageNotice);
}

void QInterface::showIssues()
{
    if (auto* issues = qobject_cast<QWidget*>(m_issues))
        issues->show();
}

// Finds the tab of an open file, or -1. Both paths go through samePathKey() before they are
// compared, and projects without a file name are passed over, as they can match no path.
int QInterface::openProjectIndex(const QString& path) const
{
    const QString key = samePathKey(path);
    for (int i = 0; i < m_projects.size(); ++i) {
        const QString file = m_projects.at(i)->definitions()->fileName();
        if (!file.isEmpty() && samePathKey(file) == key)
            return i;
    }
    return -1;
}

// Switches to the project if it is open already, else reads it and adds a tab. The project joins
// the list only after a successful read, so a failed one can simply be deleted.
void QInterface::openProject(const QString& path)
{
    // A second copy of an open project would overwrite the first one's edits on save.
    const int open = openProjectIndex(path);
    if (open >= 0) {
        m_projectTabs->setCurrentIndex(open);
        if (m_history)
            QMetaObject::invokeMethod(m_history, "addEntry",
                                      Q_ARG(QString, m_projects.at(open)->definitions()->fileName()));
        return;
    }
    auto* project = new QProject(setting("cache_type").toUInt(), setting("cache_compression").toBool());
    connectProject(project);
    bool opened;
    {
        // The block ends the progress display before any warning about a refusal is shown.
        QProgress progress(m_window, tr("Loading project..."), &m_taskbar);
        connect(project, &QProject::progress, &progress, &QProgress::onProgress);
        opened = project->open(path, setting("default_codepage").toInt(), setting("backup_onload").toBool(), false);
    }
    if (!opened) {
        // Without a refusal text the failure ends here with no message.
        if (!project->refusal.isEmpty())
            QPrompt::warning(m_window, tr("Open project"), project->refusal);
        delete project;
        return;
    }

    // In the list before the tab: the first tab of an empty bar is current at once.
    m_projects.append(project);
    const QString name = project->name();
    m_projectTabs->addTab(name);
    m_taskbar.addTab(name, m_window->windowIcon(), QPixmap());
    // The tab data holds the plain name; showTabNames() works out the visible text from it and
    // needs it set first.
    m_projectTabs->setTabData(m_projects.size() - 1, name);
    showTabNames();
    m_projectTabs->setCurrentIndex(m_projects.size() - 1);
    if (m_history)
        QMetaObject::invokeMethod(m_history, "addEntry", Q_ARG(QString, path));
    project->setPath(QStringLiteral("proj_path"), QFileInfo(path).absolutePath());

    // Called directly, now that the new project is the current one, instead of waiting for the
    // timer that scheduleMessageNotice() starts.
    noticeMessages();
    // The new project was appended, so index 0 is the older one. Closing it only now leaves one
    // project in the list, and projTabsClosed() need not create a replacement.
    if (m_projects.size() == 2 && isUntouched(m_projects.at(0)))
        projTabsClosed(0);
}

void QInterface::fileOpen()
{
    const QString path = QPrompt::getOpenFileName(m_window, tr("Open project"), setting("proj_path").toString(),
                                                  QLatin1String(fileFilters[3]));
    if (!path.isEmpty())
        openProject(path);
}

// With askTemplate the user picks a template first, and cancelling leaves everything as it was.
// Without it an empty project is made unasked, as projTabsClosed() needs when the last one goes.
void QInterface::newProject(bool askTemplate)
{
    QString templateName;
    if (askTemplate) {
        ProjDlg dialog(m_window);
        if (QPrompt::exec(&dialog) != QDialog::Accepted)
            return;
        templateName = dialog.selectedTemplate();
    }
    auto* project = new QProject(setting("cache_type").toUInt(), setting("cache_compression").toBool());
    if (!templateName.isEmpty()) {
        // A template that cannot run does not confirm its project.
        const Services& made = services();
        if (!made.projectTemplate || !made.projectTemplate(templateName, project, m_window)) {
            delete project;
            return;
        }
    }
    // Connected only after the template has run, so signals sent while it fills the project do not
    // reach the controller.
    connectProject(project);

    // Counted past the last early return: a cancelled dialog or failed template uses up no number.
    ++g_newProjects;
    const QString name = tr("Project %1").arg(g_newProjects);
    QSyntaxTextEditor* definitions = project->definitions();
    // The outline exists only if the text has a syntax processor; without one just the tab carries
    // the name.
    if (QSyntaxHierarchy* outline = definitions->processor ? definitions->processor->hierarchy() : nullptr)
        outline->setName(name);

    m_projects.append(project);
    m_projectTabs->addTab(name);
    m_taskbar.addTab(name, m_window->windowIcon(), QPixmap());
    m_projectTabs->setTabData(m_projects.size() - 1, name);
    showTabNames();
    m_projectTabs->setCurrentIndex(m_projects.size() - 1);
}

void QInterface::fileNew()
{
    newProject(true);
}

// Closes one project after every editor has agreed; a single refusal leaves it open and unchanged
// in the list. List, tab bar and taskbar lose the same index, and the project is deleted last,
// once none of them refers to it.
void QInterface::projTabsClosed(int index)
{
    if (index < 0 || index >= m_projects.size())
        return;
    QProject* project = m_projects.at(index);
    // A value still being typed is an unsaved change too.
    commitTypedValue();
    // Every editor is asked, also after one refused.
    bool agreed = true;
    // The call stands left of &&, so an earlier refusal cannot short-circuit it.
    for (QInterfaceEditor* editor : std::as_const(m_editors))
        agreed = editor->confirmDiscard(project) && agreed;
    if (!agreed)
        return;

    // The window is never left without a project: the replacement is appended at index 1 and made
    // current, then index 0 is removed.
    if (m_projects.size() == 1)
        newProject(false);
    // The list shrinks before the tab bar does, because removeTab() can signal a new current
    // index, which projTabsChanged() looks up in the list as it will be afterwards.
    m_projects.removeAt(index);
    // Cleared before the tab goes, so nothing run by the switch takes the closing project for the
    // current one.
    if (m_project == project)
        m_project = nullptr;
    m_projectTabs->removeTab(index);
    m_taskbar.removeTab(index);
    delete project;
    showTabNames();

    QMugenSyntaxHierarchy::trimItemPool();
    QDataCache::purge();
}

// With no tab the index is -1, which projTabsClosed() ignores.
void QInterface::fileClose()
{
    projTabsClosed(m_projectTabs->currentIndex());
}

void QInterface::fileCloseAll()
{
    // Runs from the end, so a removal shifts no index still to be visited. With three projects, 2
    // and 1 go first; 0 is then the last one and is replaced by an empty project. A refused
    // project stays and the loop goes on.
    for (int i = m_projects.size() - 1; i >= 0; --i)
        projTabsClosed(i);
}

void QInterface::fileCloseAllCurr()
{
    for (int i = m_projects.size() - 1; i >= 0; --i) {
        // The current index is read anew on each pass. With four tabs and 1 current, 3 and 2 are
        // closed, 1 is skipped and 0 is closed, after which the kept project sits at 0.
        if (i != m_projectTabs->currentIndex())
            projTabsClosed(i);
    }
}

// Follows the tab bar's current tab, whether a click, a closing or code changed it. The bar sends
// -1 when its last tab goes, and then no project is current.
void QInterface::projTabsChanged(int index)
{
    if (index < 0 || index >= m_projects.size()) {
        m_project = nullptr;
        return;
    }
    setCurrentProject(m_projects.at(index));
    m_taskbar.setActiveTab(index);
}

void QInterface::projTabsMoved(int from, int to)
{
    if (from < 0 || from >= m_projects.size() || to < 0 || to >= m_projects.size())
        return;
    // The tab bar has already moved its tab; list and taskbar follow, or an index would name
    // different projects in each.
    m_projects.move(from, to);
    m_taskbar.moveTab(from, to);
}

void QInterface::changeTabName(QProject* project, QString name)
{
    const int index = m_projects.indexOf(project);
    // A name announced while openProject() is still reading finds the project not yet listed and
    // is dropped; openProject() asks for the name itself afterwards.
    if (index < 0 || name.isEmpty())
        return;
    m_projectTabs->setTabData(index, name);
    showTabNames();
}

// Recomputes all tab texts together, since one project's name can change how another has to be
// told apart. Needs list, tab bar and taskbar to have equal length, so it is called only after a
// project is added to or removed from all three.
void QInterface::showTabNames()
{
    QStringList names;
    QStringList folders;
    for (int i = 0; i < m_projects.size(); ++i) {
        names << m_projectTabs->tabData(i).toString();
        const QString file = m_projects.at(i)->definitions()->fileName();
        folders << (file.isEmpty() ? QString() : QFileInfo(file).absolutePath());
    }
    // Two copies of one character read the same: the folders tell them apart.
    const QStringList texts = namesToldApart(names, folders);
    for (int i = 0; i < m_projects.size(); ++i) {
        const QString& text = texts.at(i);
        const QString file = m_projects.at(i)->definitions()->fileName();
        m_projectTabs->setTabToolTip(i, file.isEmpty() ? QString() : QDir::toNativeSeparators(file));
        // Only a changed text is written, which spares the taskbar needless updates.
        if (m_projectTabs->tabText(i) != text) {
            m_projectTabs->setTabText(i, text);
            m_taskbar.updateTab(i, text, m_window->windowIcon(), QPixmap());
        }
    }
}

// Prefers the tab's text, which may have been extended to tell it from a namesake. A project
// without a tab gives its own name, and null gives an empty string.
QString QInterface::projectTitle(QProject* project) const
{
    const int index = int(m_projects.indexOf(project));
    if (index >= 0 && m_projectTabs && index < m_projectTabs->count())
        return m_projectTabs->tabText(index);
    return project ? project->name() : QString();
}

void QInterface::projTabClick(int index)
{
    // Removes the minimized bit and keeps the others, so a maximized window comes back maximized:
    // 3 (minimized 1 + maximized 2) becomes 2, plus the active bit 8.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->activateWindow();
    projTabActivate(index);
}

// Also reached by hovering over a taskbar tab, which thus switches the project in the window
// itself.
void QInterface::projTabActivate(int index)
{
    if (index != m_projectTabs->currentIndex())
        m_projectTabs->setCurrentIndex(index);
}

void QInterface::win7Init()
{
    // A repeated announcement finds the tabs registered already. Every open
    // project gets its taskbar tab, so the taskbar's indexes stay the tab bar's.
    if (m_taskbar.count() > 0)
        return;
    for (int i = 0; i < m_projectTabs->count(); ++i)
        m_taskbar.addTab(m_projectTabs->tabText(i), m_window->windowIcon(), QPixmap());
}

// Supplies the taskbar's pictures: a live preview shows the whole window as it is, whatever the
// index; a thumbnail shows one fixed sprite of the project, or a placeholder if the archive lacks
// it.
QPixmap QInterface::win7Thumb(int index, QSize size, bool livePreview)
{
    QPixmap image;
    if (livePreview) {
        image = m_window->grab();
    } else {
        if (index < 0 || index >= m_projects.size())
            return QPixmap();
        QSprites& sprites = m_projects.at(index)->sprites;
        const int sprite = sprites.find(0, 9000, 1);
        image = sprite >= 0 ? QPixmap::fromImage(sprites.image(uint(sprite), -1))
                            : QPixmap(QStringLiteral(":/imgs/Imgs/unknown.png"));
    }
    // The proportions are kept, so the result may be smaller than asked on one side: a 100 x 200
    // image fitted into 100 x 100 becomes 50 x 100.
    return image.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

void QInterface::fileBackup()
{
    if (!m_project)
        return;
    QString folder;
    bool made;
    {
        QProgress progress(m_window, tr("Creating backup..."), &m_taskbar);
        connect(m_project, &QProject::progress, &progress, &QProgress::onProgress);
        // The project fills in the folder and passes its copy plan back through the callback,
        // where answerPlan() decides. The folder is read only after success.
        made = m_project->backup(&folder, [this](CopyPlan& plan) { return answerPlan(plan, false); });
    }
    if (made)
        showStatusMessage(tr("Backup created in %1").arg(QDir::toNativeSeparators(QDir::cleanPath(folder))));
}

void QInterface::updateLoadBackup()
{
    QAction2* action = m_actions.find(QStringLiteral("file_load_backup"));
    if (!action)
        return;
    // A project never saved has no folder its backups could be in.
    action->setEnabled(services().chooseBackup && m_project
                       && QFileInfo(m_project->definitions()->fileName()).isFile());
}

// Replaces the current project's content with a chosen backup, in the same project object and tab.
// Everything that can stop it without harm comes first: the folder check, the choice and the
// editors' consent.
void QInterface::fileLoadBackup()
{
    QProject* project = m_project;
    const Services& made = services();
    if (!project || !made.chooseBackup)
        return;
    const QString definition = project->definitions()->fileName();
    if (!QFileInfo(definition).isFile())
        return;
    // Dated folders reached through a link are another project's, or nobody's.
    const QString folder = QFileInfo(definition).absolutePath();
    if (!QProject::backupFolderInside(folder)) {
        QPrompt::warning(m_window, tr("Load backup"),
                         tr("The backup folder %1 is a link or leads outside the project folder: no backup was "
                            "loaded.")
                             .arg(QDir::toNativeSeparators(folder + QStringLiteral("/backup"))));
        return;
    }
    const QString chosen = made.chooseBackup(m_window, definition);
    if (chosen.isEmpty())
        return;
    // The backup replaces every part, as closing would: each editor may keep its changes.
    bool agreed = true;
    // Asked as in projTabsClosed(): each editor is called even after a refusal.
    for (QInterfaceEditor* editor : std::as_const(m_editors))
        agreed = editor->confirmDiscard(project) && agreed;
    if (!agreed)
        return;

    // Reading replaces the state documents: the current editor lets go of
    // what it shows first and is bound again below.
    if (QInterfaceEditor* current = m_editors.value(m_currentEditor))
        current->deactivate();
    // Checked first, so a backup that cannot be read leaves the project untouched.
    const QString found = resolveFilePath(chosen);
    bool opened = false;
    if (!found.isEmpty() && QFileInfo(found).isFile() && QFileInfo(found).isReadable()) {
        QProgress progress(m_window, tr("Loading backup..."), &m_taskbar);
        connect(project, &QProject::progress, &progress, &QProgress::onProgress);
        opened = project->open(found, setting("default_codepage").toInt(), false, true);
    }
    // Reached alike when the path does not resolve, the file is unreadable or the read fails.
    if (!opened) {
        QPrompt::warning(m_window, tr("Load backup"),
                         tr("The backup %1 could not be read.").arg(QDir::toNativeSeparators(chosen)));
    }
    // Needed after a failure too, because the current editor was deactivated above and would
    // otherwise stay unbound.
    projectChanged();
}

// Asks every editor about every project and closes nothing itself; one refusal makes the answer
// false, but the remaining questions are still put.
bool QInterface::confirmClose()
{
    commitTypedValue();
    bool agreed = true;
    for (QProject* project : std::as_const(m_projects)) {
        for (QInterfaceEditor* editor : std::as_const(m_editors))
            agreed = editor->confirmDiscard(project) && agreed;
    }
    return agreed;
}

void QInterface::closeAccepted()
{
    // The current editor lets go first, as at destruction: the documentation
    // page gives back the tool windows it put away.
    if (QInterfaceEditor* current = m_editors.value(m_currentEditor)) {
        // Unwired before it is deactivated, so what it does while letting go no longer comes
        // through that wiring.
        unwireEditor(current);
        current->deactivate();
    }
    m_currentEditor = NoEditor;
    saveState();
    // Marks the state as stored. Saving hides the tool windows, so storing it once more would
    // record them as closed.
    m_stateSaved = true;
}
