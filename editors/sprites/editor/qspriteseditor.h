#pragma once
// The main editor of the sprite archive (id 1): the Sprites menu, its named
// actions and panel controls, and browsing the archive sprite by sprite in
// the canvas workspace, with each archive's selection and onion skin kept
// across project tabs.

#include "editors/sprites/editor/qspriteseditordata.h"
#include "editors/sprites/workspace/qcanvaseditor.h"
#include "media/render/clsnbox.h"

#include <QImage>
#include <QMap>
#include <QPoint>
#include <QPointer>


class ImgEdit;
class QAction2;
class QAnimSpriteWorkspace;
class QOrganizableObject;
class QSprRender;
class QSprites;

class QSpritesEditor : public QCanvasEditor
{
    Q_OBJECT
public:
    QSpritesEditor();
    ~QSpritesEditor() override;

    int id() override { return MainEditor::Sprites; }
    const char* name() override { return "editor_sff"; }
    const char* groupName() override { return "sprites"; }
    void registered() override;
    void activate(bool connect) override;
    void deactivate() override;
    void applyConfig() override;
    int projectTypes() override { return AllProjectTypes; }
    void setProject(QProject* project) override;

    // The enabling rule: true while the current index names a sprite.
    bool hasCurrentSprite() const;
    // Refreshes the scroll bar ranges and the enabled states after the sprite count may have changed.
    void updateSelRange();
    void updateOnionRange();
    // The folder the sprite file dialogs open in.
    QString startDir() const;
    // The bound archive's record; null while none is bound.
    const QSpritesEditorData* editorData() const;
    // The image editor window, created hidden with this editor.
    ImgEdit* imageEditor() const;

    // The first sprite after start (before it, backward) whose "group,number"
    // text matches; -1 when none does. start itself is not tried.
    static int findSprite(const QSprites& sprites, int start, const QString& text,
                          const QMap<QQuickFindOption, bool>& options);
    // The new group and number a replacement text "[group][,number]" gives a
    // sprite; false when the text has another form.
    static bool applyReplacement(const QString& replacement, quint16& group, quint16& number);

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
    // Archive files.
    void clear() override;
    void open() override;
    void save() override;
    void saveAs() override;
    void fileExport();
    void fileImport();
    void projImport();
    // Sprites added, removed and changed.
    void add();
    void del();
    void duplicate();
    void delGroup();
    void renameGroup();
    void crop();
    void cropAll();
    void splitRGB();
    void undo() override;
    void redo() override;
    void cut() override;
    void copy() override;
    void paste() override;

    // Sprite images from and to files.
    void openImg();
    // Replaces the current sprite's image, asking for its palette when the
    // image's colours are not those of the current palette.
    void changeSprite(QImage& image);
    void saveImg();
    void saveImgAlign();

    // Sprites found by their "group,number" text.
    void find(const QString& text, const QMap<QQuickFindOption, bool>& options) override;
    void replace(const QString& text, const QString& replacement, const QMap<QQuickFindOption, bool>& options,
                 bool all) override;

    // The current sprite's values from the panel.
    void grpChanged(int value);
    void numChanged(int value);
    void decLoadChanged(bool on);
    void xChanged(int value);
    void yChanged(int value);
    // One-pixel nudges of the sprite on the canvas.
    void axisLeft();
    void axisUp();
    void axisRight();
    void axisDown();
    // The sprite placed against the guides' crossing.
    void alignTopLeft();
    void alignTopRight();
    void alignBotLeft();
    void alignBotRight();
    void alignTopCenter();
    void alignBotCenter();
    void alignCenterCenter();
    void alignCenterLeft();
    void alignCenterRight();
    // The axis the user dragged on the canvas.
    void axisChanged(QRenderMode mode, QPoint point);
    void nextGrp();
    void prevGrp();
    void frameSpr(bool on);
    void alignTools();
    void orderMustBeChanged(QList<uint> indexes);

    // The image editor on the current sprite, or on a blank picture.
    void imgEditor();
    // A picture from the image editor into the current sprite (a new first
    // sprite in an empty archive), as one undoable change.
    void setSprite(QImage& image);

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
    bool isModifiedIn(const QProject* project) const override;
    bool isCharacter() const;
    // Commits the renderer's copy of the current sprite's description.
    void commitInfo();
    // Shows an axis in the spin boxes without committing it.
    void showAxis(int x, int y);
    // Nudges the axis by (dx, dy), committed as one step.
    void nudge(int dx, int dy);
    // Shows the axis that puts the point (fx * w / 2, fy * h / 2) of the
    // sprite on the guides' crossing; the spin boxes commit what changed.
    void alignToGuides(int fx, int fy);
    // Whether the current sprite may take the group and number: the author is
    // asked when another sprite holds them, and a No shows its own again.
    bool mayTakePair(quint16 group, quint16 number);
    // Asks once whether sprites may be added under the pairs ("group,number")
    // other sprites hold already; true when none is held or for Yes.
    bool mayAddTakenSprites(const QStringList& pairs, uint titleId) const;
    // Shows the archive again after its sprite list was replaced or grew.
    void showRebuilt();
    QSpritesEditorData* data();
    // The palettes side editor selects the palette when it is there; else the view takes it directly.
    void showPalette(int palette);
    // The onion flag with the configured effect and opacity.
    void passOnion(bool on);
    // The onion label: the sprite's place in this archive and its number.
    void showOnionText(int index);
    // The filter of the file dialogs that read sprite images.
    static QString imageFilter();
    // The group and number of the palette the palettes side editor shows.
    void currentPaletteId(quint16& group, quint16& number) const;
    // Saves images one by one or aligned on a common axis.
    void saveImages(bool aligned);
    // Updates the ranges and shows the sprite at index, or the last one when the archive has shrunk below it.
    void showAfterChange(int index);

    QPointer<QSprites> m_sprites;
    // One record per archive, from its first binding until it is destroyed.
    QMap<const QSprites*, QSpritesEditorData> m_data;
    // While false the panel's change slots ignore what they receive.
    bool m_react = true;
    QPointer<QAction2> m_frameSprite;
    QPointer<ImgEdit> m_imageEditor;
};
