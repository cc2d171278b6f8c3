/*
 * Builds the editor from the bottom up: appearance services, configuration, presets and languages,
 * templates and scripts, and last the controller with its workspaces and editors. The controller
 * reaches dialogs through a table of callbacks filled in here. Services are owned by unique_ptr
 * members, and many are also published through a static instance pointer that owns nothing.
 * Language changes arrive in retranslate, a close request passes the checks in closeEvent, and the
 * destructor saves the configuration once the controller is gone.
 */
#include "app/mainwindow.h"

#include "core/base/helpers.h"
#include "core/base/qappfolder.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/qwin7taskbar.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/appearance/qlanguagemanager.h"
#include "interface/appearance/qpresetmanager.h"
#include "interface/appearance/qstylesheets.h"
#include "interface/qinterface.h"
#include "core/shared/qdatacache.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/animations/sounds/editor/qsoundseditor.h"
#include "editors/animations/thumbnails/qthumbnailseditor.h"
#include "editors/sprites/dialogs/paldlg.h"
#include "editors/sprites/dialogs/savespr.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/organizer/qorganizereditor.h"
#include "editors/sprites/palettes/qpaletteseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "editors/text/browser/qreferencedocseditor.h"
#include "editors/text/browser/qwebbrowserworkspace.h"
#include "editors/text/qcommandseditor.h"
#include "editors/text/qdefinitionseditor.h"
#include "editors/text/qstateseditor.h"
#include "editors/text/qtextworkspace.h"
#include "media/animations/qanimations.h"
#include "editors/scripts/scripted.h"
#include "scripting/projecttemplate.h"
#include "scripting/qscriptmanager.h"
#include "services/aboutdlg.h"
#include "services/bakdlg.h"
#include "services/bugdlg.h"
#include "services/calculator.h"
#include "services/clipdlg.h"
#include "services/errordlg.h"
#include "services/options/mugrundlg.h"
#include "services/options/options.h"
#include "services/qhistorymanager.h"
#include "sprites/codecs/cachefilters.h"
#include "syntax/mugen/qmugensyntaxhierarchy.h"
#include "syntax/qtextformats.h"
#include "syntax/colorsets/qcolorsetmanager.h"
#include "texteditor/document/qfilewatchermanager.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "interface/find/finddlgmlt.h"
#include "interface/find/qquickfind.h"
#include "texteditor/sctrls/qsctrlmanager.h"
#include "texteditor/snippets/qsnippetmanager.h"

#include "ui_mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>

// Every service may use the ones created before it; they go away in the
// reverse order (see the members).
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    // Comes first because the controller is later given ui->actions and ui->actList, which do not
    // exist before this call.
    ui->setupUi(this);

    // Plug-ins are also looked up beside the executable.
    QCoreApplication::addLibraryPath(appFolder());

    // The loader returns its findings instead of showing them; errors and warnings are then shown
    // here, one message each, and start-up goes on in either case.
    const QSyntaxTextEditor::SyntaxFileNotes syntax = QSyntaxTextEditor::loadSyntaxProperties(appFolder());
    for (const QString& problem : syntax.errors)
        QPrompt::xmlProblem(problem);
    for (const QString& leftOut : syntax.warnings)
        QPrompt::warning(QApplication::activeWindow(), QStringLiteral("XML"), leftOut);

    initCacheFilters();

    m_iconsets = std::make_unique<QIconsetManager>(appFolder() + QStringLiteral("/iconsets"));
    QIconsetManager::setInstance(m_iconsets.get());
    m_styles = std::make_unique<QStyleSheets>(appFolder() + QStringLiteral("/styles"));
    QStyleSheets::setInstance(m_styles.get());
    m_colorsets = std::make_unique<QColorsetManager>(appFolder() + QStringLiteral("/colorsets"));
    QColorsetManager::setInstance(m_colorsets.get());
    m_textFormats = std::make_unique<QTextFormats>();
    // The global is a plain alias of the member, which keeps ownership; the destructor clears it
    // again.
    textFormats = m_textFormats.get();

    m_config = std::make_unique<QMugenModel>();
    QMugenModel::setInstance(m_config.get());
    // A missing or broken file leaves the defaults; a broken one is kept aside.
    const QString config = appFolder() + QStringLiteral("/config.xml");
    QString problem;
    // The load runs only when keepUnreadableSettings returns true. Both calls write to the same
    // problem text, so at most one message appears.
    if (keepUnreadableSettings(config, QStringLiteral("configuration"), &problem))
        m_config->load(config, &problem);
    if (!problem.isEmpty())
        QPrompt::xmlProblem(problem);
    // Written as they change, so a run that ends without closing keeps them.
    m_config->writeOnChange(config);
    connect(m_config.get(), &QMugenModel::writeFailed, this, [this](const QString& path) {
        QPrompt::warning(this, tr("Settings"),
                         tr("Could not write %1. The settings changed are kept in this run and written again at "
                            "the next change and at exit.")
                             .arg(QDir::toNativeSeparators(path)));
    });

    m_presets = std::make_unique<QPresetManager>(appFolder());
    QPresetManager::setInstance(m_presets.get());
    // A preset names the colour set; a failed load keeps the colours there are.
    m_presets->setColorsetLoader([colorsets = m_colorsets.get()](const QString& name) {
        QString problem;
        if (!colorsets->load(name, &problem) && !problem.isEmpty())
            QPrompt::xmlProblem(problem);
    });
    m_languages = std::make_unique<QLanguageManager>(appFolder() + QStringLiteral("/languages"));
    QLanguageManager::setInstance(m_languages.get());
    // From here on a language change can call retranslate before the snippets and the controller
    // exist, which is why that method tests both pointers.
    connect(m_languages.get(), &QLanguageManager::langChanged, this, &MainWindow::retranslate);
    m_sctrls = std::make_unique<QSCtrlManager>(appFolder() + QStringLiteral("/sctrls"));
    QSCtrlManager::setInstance(m_sctrls.get());
    m_scripts = std::make_unique<QScriptManager>(this, appFolder());
    m_snippets = std::make_unique<QSnippetManager>(this, appFolder() + QStringLiteral("/snippets"));
    QSnippetManager::setInstance(m_snippets.get());
    m_fileWatcher = std::make_unique<QFileWatcherManager>();

    // Starts from the table already in place, so an entry not assigned below keeps its present
    // value. The table is put back before the controller is constructed, so the callbacks are
    // there from its first use.
    QInterface::Services services = QInterface::services();
    services.history = [](QMenu* menu, const QString& file, quint8 maximum) -> QObject* {
        return new QHistoryManager(menu, file, maximum);
    };
    services.spritesVersion = &SaveSpr::ask;
    services.paletteChoice = &PalDlg::ask;
    // Captures the script manager as a raw pointer; the destructor resets the controller first,
    // while m_scripts is still alive.
    services.projectTemplate = [scripts = m_scripts.get()](const QString& name, QProject* project, QWidget* parent) {
        return runProjectTemplate(scripts, name, project, parent);
    };
    services.scriptEditor = [](QWidget* parent) {
        ScriptEd dialog(parent);
        QPrompt::exec(&dialog);
    };
    services.issues = [](QWidget* parent) -> QObject* { return new ErrorDlg(parent); };
    // Cancelling gives a null string. The chosen backup is read while the dialog still exists on
    // the stack.
    services.chooseBackup = [](QWidget* parent, const QString& definition) -> QString {
        BakDlg dialog(parent, definition);
        if (QPrompt::exec(&dialog) != QDialog::Accepted)
            return QString();
        return dialog.selectedBackup();
    };
    services.clipboard = [](QWidget* parent) -> QObject* { return new ClipDlg(parent); };
    services.calculator = [](QWidget* parent) -> QObject* { return new Calculator(parent); };
    services.about = [](QWidget* parent) {
        AboutDlg about(parent);
        QPrompt::exec(&about);
    };
    // The report is written only when the dialog is accepted; after a cancel the caller's object
    // is unchanged and the result is false.
    services.bugReport = [](QWidget* parent, BugReportInfo* report) {
        BugDlg questions(parent);
        if (QPrompt::exec(&questions) != QDialog::Accepted)
            return false;
        *report = questions.report();
        return true;
    };
    services.options = [](const QString& folder, QWidget* parent) -> QObject* { return new Options(folder, parent); };
    services.quickFind = [](QWidget* parent) -> QObject* { return new QQuickFind(parent); };
    services.findMulti = [](QWidget* parent) -> QObject* { return new FindDlgMlt(parent); };
    services.chooseEngine = &MugRunDlg::choose;
    QInterface::setServices(services);
    m_interface = std::make_unique<QInterface>(this, ui->actions, ui->actList);
    QInterface::setInstance(m_interface.get());
    // The outline shows the icon the icon set gives "st_" and the item's kind.
    QMugenSyntaxHierarchy::setIconProvider([](const QString& key) {
        QIconsetManager* icons = QIconsetManager::instance();
        return icons ? icons->icon(key) : QIcon();
    });
    // Workspaces are registered before the editors, and everything is registered before init runs.
    m_interface->addWorkspace(new QTextWorkspace);
    m_interface->addWorkspace(new QAnimSpriteWorkspace);
    m_interface->addWorkspace(new QWebBrowserWorkspace);
    // Main editors in id order; the documentation comes last: its switch
    // action ends the Help menu.
    m_interface->addEditor(new QDefinitionsEditor);
    m_interface->addEditor(new QSpritesEditor);
    m_interface->addEditor(new QAnimationsEditor);
    m_interface->addEditor(new QCommandsEditor);
    m_interface->addEditor(new QStatesEditor);
    m_interface->addEditor(new QSoundsEditor);
    m_interface->addEditor(new QReferenceDocsEditor);
    // Side editors in id order, after the main editors: the palettes panel's
    // menu goes before the menu bar's sixth entry as it stands then, beside
    // the Sprites menu.
    m_interface->addExtraEditor(new QOrganizerEditor);
    m_interface->addExtraEditor(new QPalettesEditor);
    m_interface->addExtraEditor(new QThumbnailsEditor);
    m_interface->init();
}

// The body handles only what needs an explicit order: the controller goes while every service is
// still alive, and the configuration is saved after it but before m_config is destroyed. The
// remaining members are released after the body, last declared first, so the file watcher goes
// before the snippets and the icon sets go last of the services.
MainWindow::~MainWindow()
{
    // Controller first: it writes the interface state into the configuration.
    m_interface.reset();

    // The folder is asked for again: the configuration is written where the program runs now.
    if (m_config)
        m_config->save(appFolder() + QStringLiteral("/config.xml"));
    // Clears the alias only if it still points to this window's formats, so a pointer set by
    // someone else in the meantime is kept.
    if (textFormats == m_textFormats.get())
        textFormats = nullptr;
    QMugenSyntaxHierarchy::setIconProvider(nullptr);
}

// Undoes loadSyntaxProperties and initCacheFilters from the constructor and empties the shared
// pools. As a member's destructor it also runs when the constructor leaves by an exception after
// m_tables was built.
MainWindow::ProgramTables::~ProgramTables()
{
    QSyntaxTextEditor::freeSyntaxProperties();
    QMugenSyntaxHierarchy::freeItemPools();
    deleteCacheFilters();
    QAnimations::freePools();
    QDataCache::destroyPool();
}

// Reached in two ways, from the language manager's langChanged signal and from a LanguageChange
// event, so it has to bear being run more than once for one switch.
void MainWindow::retranslate()
{
    ui->retranslateUi(this);
    if (m_interface)
        m_interface->retranslate();
    // Snippet names are shown translated.
    if (m_snippets)
        m_snippets->reload();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An absent setting converts to false, so the question is then skipped. No is the default
    // button, and any answer but Yes keeps the window open.
    if (m_config && m_config->value(QStringLiteral("confirm_close")).toBool()) {
        const QMessageBox::StandardButton answer =
            QPrompt::question(this, tr("Close"), tr("Do you really want to close Parvane?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    // Unsaved work is offered to its editors whether or not the close was confirmed.
    if (m_interface && !m_interface->confirmClose()) {
        event->ignore();
        return;
    }
    // Told only after both checks have passed, so a cancelled close never reaches this call.
    if (m_interface)
        m_interface->closeAccepted();
    QMainWindow::closeEvent(event);
}

// Returning true ends the handling of the message, with result as winEvent left it; otherwise the
// base class decides. The controller may be null, since messages can arrive during construction
// and teardown, but its taskbar must exist.
bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // The controller's taskbar integration sees native messages first.
    if (m_interface && m_interface->taskbar()->winEvent(message, result))
        return true;
    return QMainWindow::nativeEvent(eventType, message, result);
}

void MainWindow::changeEvent(QEvent* event)
{
    // The base class handles the event first, so the texts are replaced on a window that has
    // already taken in the change.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}
