#pragma once
// The one main window and root of the editor: it creates every process-wide
// service in a fixed order, then the controller and the editors, and tears
// them down in the reverse order, saving the configuration on the way.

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
class QSnippetManager;
class QStyleSheets;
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
    Ui::MainWindow* ui;
    // The services this window owns, in creation order.
    QIconsetManager* m_iconsets = nullptr;
    QStyleSheets* m_styles = nullptr;
    std::unique_ptr<QColorsetManager> m_colorsets;
    QMugenModel* m_config = nullptr;
    QPresetManager* m_presets = nullptr;
    QLanguageManager* m_languages = nullptr;
    std::unique_ptr<QSCtrlManager> m_sctrls;
    std::unique_ptr<QSnippetManager> m_snippets;
    QFileWatcherManager* m_fileWatcher = nullptr;
    QInterface* m_interface = nullptr;
};
