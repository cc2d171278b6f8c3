#include "app/main/mainwindow.h"

#include "app/core/qappfolder.h"
#include "app/core/qmugenmodel.h"
#include "app/core/qprompt.h"
#include "app/core/qwin7taskbar.h"
#include "app/interface/appearance/qiconsetmanager.h"
#include "app/interface/appearance/qlanguagemanager.h"
#include "app/interface/appearance/qpresetmanager.h"
#include "app/interface/appearance/qstylesheets.h"
#include "app/interface/qinterface.h"
#include "app/shared/qdatacache.h"
#include "media/animations/qanimations.h"
#include "services/qhistorymanager.h"
#include "sprites/codecs/cachefilters.h"
#include "syntax/mugen/qmugensyntaxhierarchy.h"
#include "syntax/qtextformats.h"
#include "texteditor/document/qfilewatchermanager.h"
#include "texteditor/document/qsyntaxtexteditor.h"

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
    // Colour sets: QColorsetManager with appFolder() + "/colorsets".
    textFormats = new QTextFormats;

    m_config = new QMugenModel;
    QMugenModel::setInstance(m_config);
    // A missing or broken file leaves the defaults.
    m_config->load(appFolder() + QStringLiteral("/config.xml"));

    m_presets = new QPresetManager(appFolder());
    QPresetManager::setInstance(m_presets);
    m_languages = new QLanguageManager(appFolder() + QStringLiteral("/languages"));
    QLanguageManager::setInstance(m_languages);
    connect(m_languages, &QLanguageManager::langChanged, this, &MainWindow::retranslate);
    // State-controller templates: QSCtrlManager with appFolder() + "/sctrls".
    // Scripts: QScriptManager with this window and appFolder().
    // Snippets: QSnippetManager with this window and appFolder() + "/snippets".
    m_fileWatcher = new QFileWatcherManager;

    QInterface::Services services = QInterface::services();
    services.history = [](QMenu* menu, const QString& file, quint8 maximum) -> QObject* {
        return new QHistoryManager(menu, file, maximum);
    };
    QInterface::setServices(services);
    m_interface = new QInterface(this, ui->actions, ui->actList);
    QInterface::setInstance(m_interface);
    // Workspaces (ids 0-2): QTextWorkspace, QAnimSpriteWorkspace, QWebBrowserWorkspace.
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

    delete m_fileWatcher;
    m_fileWatcher = nullptr;
    // Script host and state-controller templates go here, in this order.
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
    // Colour sets go here.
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
    // Then the snippet list.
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
