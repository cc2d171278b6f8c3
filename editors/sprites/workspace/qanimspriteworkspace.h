#pragma once
// The canvas page that the sprite, animation and sound editors share: one
// renderer with its host widget (raster or OpenGL), the View menu's canvas
// entries with the Zoom submenu, their panel controls, the floating
// extra-cross window and the status-bar click that changes the archive's SFF
// version. The editors decide what is shown; this page decides how.

#include "interface/bases/qinterfaceworkspace.h"
#include "editors/sprites/dialogs/exaxisdlg.h"

#include <QPoint>
#include <QPointer>

class QAction2;
class QMenu;
class QSprRender;
class QSprites;
class QVBoxLayout;

class QAnimSpriteWorkspace : public QInterfaceWorkspace
{
    Q_OBJECT
public:
    QAnimSpriteWorkspace();
    ~QAnimSpriteWorkspace() override;

    int id() override { return Workspace::Canvas; }
    const char* name() override { return "animsprites"; }
    QWidget* widget() override { return m_container; }
    void activate() override;
    void deactivate() override;
    void applyConfig() override;
    void setProject(QProject* project) override;
    void retranslate(QTranslationUnit* texts) override;

    QSprRender* renderer() const { return m_renderer; }
    QWidget* hostWidget() const { return m_host; }
    ExAxisDlg* extraCrossDialog() const { return m_extraCross; }
    QMenu* zoomMenu() const { return m_zoomMenu; }

    // "Version: 2.0.1.0" for 0x02000100: the four bytes from the most significant down.
    static QString versionText(quint32 version);

public slots:
    void statusClicked() override;
    void centerAxis();
    void showCLSN(bool);
    void showCross(bool);
    void showExtraCross(bool on);
    void showGuideLns(bool on);
    void zoomActual();
    void zoomOut();
    void zoomIn();
    void extraCrossClosed();

private:
    void createRenderWidget();
    void updateExtraCross(bool show, int x, int y);
    void passClsnVisibility();

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_container = nullptr;
    QPointer<QWidget> m_host;
    QSprRender* m_renderer = nullptr;
    QPointer<QSprites> m_sprites;
    QMenu* m_zoomMenu = nullptr;
    QAction2* m_sprCross = nullptr;
    QAction2* m_animCross = nullptr;
    QAction2* m_extraCrossAction = nullptr;
    QAction2* m_rulers = nullptr;
    QAction2* m_guides = nullptr;
    QAction2* m_clsn1 = nullptr;
    QAction2* m_clsn2 = nullptr;
    QAction2* m_clsn1Default = nullptr;
    QAction2* m_clsn2Default = nullptr;
    // Where the extra-cross window was when last hidden; (0, 0) = nowhere yet.
    QPoint m_dialogPos;
    QPointer<ExAxisDlg> m_extraCross;
    // The OpenGL fallback is told once, not at every configuration apply.
    bool m_toldNoOpenGL = false;
};
