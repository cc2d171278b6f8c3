#pragma once
// The one main window and root of the editor: it creates every process-wide
// service in a fixed order, then the controller and the editors, and tears
// them down in the reverse order, saving the configuration on the way.

#include <QMainWindow>

class QFileWatcherManager;
class QIconsetManager;
class QInterface;
class QLanguageManager;
class QMugenModel;
class QPresetManager;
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
    QMugenModel* m_config = nullptr;
    QPresetManager* m_presets = nullptr;
    QLanguageManager* m_languages = nullptr;
    QFileWatcherManager* m_fileWatcher = nullptr;
    QInterface* m_interface = nullptr;
};
