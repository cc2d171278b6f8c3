#pragma once
// The main editor of the sprite archive (id 1): the Sprites menu, its named
// actions and panel controls, and browsing the archive sprite by sprite in
// the canvas workspace, with each archive's selection and onion skin kept
// across project tabs.

#include "app/interface/bases/qinterfaceeditor.h"
#include "editors/sprites/editor/qspriteseditordata.h"

#include <QMap>
#include <QPoint>
#include <QPointer>

class QAction2;
class QAnimSpriteWorkspace;
class QOrganizableObject;
class QSprRender;
class QSprites;

class QSpritesEditor : public QInterfaceEditor
{
    Q_OBJECT
public:
    QSpritesEditor();
    ~QSpritesEditor() override;

    int id() override { return 1; }
    const char* name() override { return "editor_sff"; }
    const char* groupName() override { return "sprites"; }
    bool isModified() override;
    QMenu* menu() override { return m_menu; }
    int features() override { return ExtraToolbar | LeftPanel | RightPanel; }
    int workspaceId() override { return 1; }
    void registered() override;
    void activate(bool connect) override;
    void deactivate() override;
    void applyConfig() override;
    int projectTypes() override { return 15; }
    void setProject(QProject* project) override;
    bool confirmDiscard(QProject* project) override;
    int menuTextId() override { return 69; }
    void retranslate(QTranslationUnit* texts) override;

    // The enabling rule: true while the current index names a sprite.
    bool hasCurrentSprite() const;
    // Refreshes the scroll bar ranges and the enabled states after the sprite count may have changed.
    void updateSelRange();
    void updateOnionRange();
    // The folder the sprite file dialogs open in.
    QString startDir() const;
    // The bound archive's record; null while none is bound.
    const QSpritesEditorData* editorData() const;

signals:
    void enabled(bool on);
    void setSelPos(int index);
    void setPosText(QString text);
    void setGroup(int group);
    void setNumber(int number);
    void setX(int x);
    void setY(int y);
    void setDecLoad(bool on);
    void setSwitchPal(bool on);
    void setTrans(bool on);
    void setLinkText(QString text);
    void setInfoText(QString text);
    void setOnionSkin(bool on);
    void setOnionSelPos(int index);
    void setOnionText(QString text);

public slots:
    // Archive files (New, Open, Save, Save as), editing and find have no
    // behaviour in this editor yet; their actions stay disabled.
    void clear() override {}
    void open() override {}
    void save() override {}
    void saveAs() override {}
    void undo() override {}
    void redo() override {}
    void cut() override {}
    void copy() override;
    void paste() override {}
    void find(const QString&, const QMap<QQuickFindOption, bool>&) override {}
    void replace(const QString&, const QString&, const QMap<QQuickFindOption, bool>&, bool) override {}

    QOrganizableObject* orgObject(bool palettes);

    void definePos(int index);
    void updateSel();
    void cursorChanged(QPoint point);
    void orgChanged(bool palettes);
    void selPosChanged(int index);
    void transChanged(bool on);
    void switchPalChanged(bool on);
    void onionSkinChanged(bool on);
    void onionSelPosChanged(int index);

private:
    QSprRender* renderer() const;
    QSpritesEditorData* data();
    // The palettes side editor selects the palette when it is there; else the view takes it directly.
    void showPalette(int palette);
    // The onion flag with the configured effect and opacity.
    void passOnion(bool on);
    void createActions();
    void createControls();

    QMenu* m_menu = nullptr;
    QAnimSpriteWorkspace* m_workspace = nullptr;
    QPointer<QProject> m_project;
    QPointer<QSprites> m_sprites;
    // One record per archive, from its first binding until it is destroyed.
    QMap<const QSprites*, QSpritesEditorData> m_data;
    // While false the panel's change slots ignore what they receive.
    bool m_react = true;
    QPointer<QAction2> m_frameSprite;
};
