#include "app/main/mainwindow.h"

#include "app/interface/qiconsetmanager.h"
#include "app/interface/qinterface.h"
#include "app/interface/qlanguagemanager.h"
#include "app/interface/qpresetmanager.h"
#include "app/interface/qstylesheets.h"
#include "app/qappfolder.h"
#include "app/qmugenmodel.h"
#include "app/qprompt.h"
#include "app/qwin7taskbar.h"
#include "editors/text/qtextworkspace.h"
#include "media/animations/qanimations.h"
#include "services/qhistorymanager.h"
#include "sprites/cache/qdatacache.h"
#include "sprites/codecs/cachefilters.h"
#include "syntax/mugen/qmugensyntaxhierarchy.h"
#include "syntax/qtextformats.h"
#include "texteditor/colorsets/qcolorsetmanager.h"
#include "texteditor/qfilewatchermanager.h"
#include "texteditor/qsyntaxtexteditor.h"
#include "texteditor/sctrls/qsctrlmanager.h"
#include "texteditor/snippets/qsnippetmanager.h"

#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>

// Each later service takes its place in the order below; every service may use
// the ones created before it, and they go away in the reverse order.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    // Plug-ins are also looked up beside the executable.
    QCoreApplication::addLibraryPath(appFolder());

    QSyntaxTextEditor::loadSyntaxProperties(appFolder());

    initCacheFilters();

    m_iconsets = new QIconsetManager(appFolder() + QStringLiteral("/iconsets"));
    QIconsetManager::setInstance(m_iconsets);
    m_styles = new QStyleSheets(appFolder() + QStringLiteral("/styles"));
    QStyleSheets::setInstance(m_styles);
    m_colorsets = std::make_unique<QColorsetManager>(appFolder() + QStringLiteral("/colorsets"));
    QColorsetManager::setInstance(m_colorsets.get());
    textFormats = new QTextFormats;

    m_config = new QMugenModel;
    QMugenModel::setInstance(m_config);
    // A missing or broken file leaves the defaults.
    m_config->load(appFolder() + QStringLiteral("/config.xml"));

    m_presets = new QPresetManager(appFolder());
    QPresetManager::setInstance(m_presets);
    // A preset names the colour set; a failed load keeps the colours there are.
    m_presets->setColorsetLoader([colorsets = m_colorsets.get()](const QString& name) { colorsets->load(name); });
    m_languages = new QLanguageManager(appFolder() + QStringLiteral("/languages"));
    QLanguageManager::setInstance(m_languages);
    connect(m_languages, &QLanguageManager::langChanged, this, &MainWindow::retranslate);
    m_sctrls = std::make_unique<QSCtrlManager>(appFolder() + QStringLiteral("/sctrls"));
    QSCtrlManager::setInstance(m_sctrls.get());
    // Scripts: QScriptManager with this window and appFolder().
    m_snippets = std::make_unique<QSnippetManager>(this, appFolder() + QStringLiteral("/snippets"));
    QSnippetManager::setInstance(m_snippets.get());
    m_fileWatcher = new QFileWatcherManager;

    QInterface::Services services = QInterface::services();
    services.history = [](QMenu* menu, const QString& file, quint8 maximum) -> QObject* {
        return new QHistoryManager(menu, file, maximum);
    };
    QInterface::setServices(services);
    m_interface = new QInterface(this, ui->actions, ui->actList);
    QInterface::setInstance(m_interface);
    // The outline shows the icon the icon set gives "st_" and the item's kind.
    QMugenSyntaxHierarchy::setIconProvider([](const QString& key) {
        QIconsetManager* icons = QIconsetManager::instance();
        return icons ? icons->icon(key) : QIcon();
    });
    m_interface->addWorkspace(new QTextWorkspace);
    // Workspaces (ids 1-2): QAnimSpriteWorkspace, QWebBrowserWorkspace.
    // Main editors (ids 0-6): QDefinitionsEditor, QSpritesEditor, QAnimationsEditor,
    //   QCommandsEditor, QStatesEditor, QSoundsEditor, QReferenceDocsEditor.
    // Side editors (ids 0-2): QOrganizerEditor, QPalettesEditor, QThumbnailsEditor.
    m_interface->init();
}

MainWindow::~MainWindow()
{
    // Controller first: it writes the interface state into the configuration.
    delete m_interface;
    m_interface = nullptr;

    // The folder is asked for again: the configuration is written where the program runs now.
    if (m_config)
        m_config->save(appFolder() + QStringLiteral("/config.xml"));

    QMugenSyntaxHierarchy::setIconProvider(nullptr);
    delete m_fileWatcher;
    m_fileWatcher = nullptr;
    QSnippetManager::setInstance(nullptr);
    m_snippets.reset();
    // The script host goes here.
    QSCtrlManager::setInstance(nullptr);
    m_sctrls.reset();
    QLanguageManager::setInstance(nullptr);
    delete m_languages;
    m_languages = nullptr;
    QPresetManager::setInstance(nullptr);
    delete m_presets;
    m_presets = nullptr;
    delete m_config;
    m_config = nullptr;
    delete textFormats;
    textFormats = nullptr;
    QColorsetManager::setInstance(nullptr);
    m_colorsets.reset();
    QStyleSheets::setInstance(nullptr);
    delete m_styles;
    m_styles = nullptr;
    delete m_iconsets;
    m_iconsets = nullptr;

    // Module-wide resources.
    QSyntaxTextEditor::freeSyntaxProperties();
    QMugenSyntaxHierarchy::freeItemPools();
    deleteCacheFilters();
    QAnimations::freePools();
    QDataCache::destroyPool();

    delete ui;
}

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
    QMainWindow::closeEvent(event);
}

bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // The controller's taskbar integration sees native messages first.
    if (m_interface && m_interface->taskbar()->winEvent(message, result))
        return true;
    return QMainWindow::nativeEvent(eventType, message, result);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}
