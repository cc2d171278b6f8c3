#pragma once
// The one main window and root of the editor: it creates every process-wide
// service in a fixed order, then the controller, and tears them down in the
// reverse order, saving the configuration on the way.

#include <QMainWindow>

#include <memory>

class QColorsetManager;
class QFileWatcherManager;
class QIconsetManager;
class QInterface;
class QLanguageManager;
class QMugenModel;
class QPresetManager;
class QSCtrlManager;
class QScriptManager;
class QSnippetManager;
class QStyleSheets;
class QTextFormats;
namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

public slots:
    void retranslate();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void changeEvent(QEvent* event) override;

private:
    // Frees the tables the whole program shares (syntax descriptions, sprite
    // codecs, record pools) once every service below is gone.
    struct ProgramTables
    {
        ~ProgramTables();
    };

    // Members go in the reverse order of their declaration: the services in
    // creation order, so each outlives the ones that may use it, then the
    // shared tables, then the form.
    std::unique_ptr<Ui::MainWindow> ui;
    ProgramTables m_tables;
    std::unique_ptr<QIconsetManager> m_iconsets;
    std::unique_ptr<QStyleSheets> m_styles;
    std::unique_ptr<QColorsetManager> m_colorsets;
    std::unique_ptr<QTextFormats> m_textFormats;
    std::unique_ptr<QMugenModel> m_config;
    std::unique_ptr<QPresetManager> m_presets;
    std::unique_ptr<QLanguageManager> m_languages;
    std::unique_ptr<QSCtrlManager> m_sctrls;
    std::unique_ptr<QScriptManager> m_scripts;
    std::unique_ptr<QSnippetManager> m_snippets;
    std::unique_ptr<QFileWatcherManager> m_fileWatcher;
    std::unique_ptr<QInterface> m_interface;
};
