#pragma once
// The palettes side editor of the right panel (side editor 1): the palettes
// of the current project's sprite archive one at a time, with their group and
// number, a grid that edits the colours in place (its own twelve-state
// history is the only undo for colours), the palette list operations, palette
// files and the advanced palette editor. It is the palette half of the sprite
// editor: its operations make that editor current and redraw the canvas.

#include "interface/bases/qinterfaceextraeditor.h"
#include "sprites/model/paletteinfo.h"

#include <QModelIndex>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QAnimSpriteWorkspace;
class QMenu;
class QPaletteWidget;
class QProject;
class QRGBPalette;
struct QRGBPal;
class QSprRender;
class QSprites;
class QSpritesEditor;
class RemapDlg;

class QPalettesEditor : public QInterfaceExtraEditor
{
    Q_OBJECT
public:
    QPalettesEditor();
    ~QPalettesEditor() override;

    int id() override { return SideEditor::Palettes; }
    const char* name() override { return "palettes"; }
    bool isModified() override { return false; }
    void activate(bool connect) override;
    void deactivate() override;
    void setProject(QProject* project) override;
    int menuTextId() override { return UiText::PalettesMenu; }
    void retranslate(QTranslationUnit* texts) override;

    QMenu* menu() const { return m_menu; }
    // The record of the palette shown, read when it was selected.
    const PaletteInfo& info() const { return m_info; }
    // True while the archive's current palette index names a palette.
    bool hasCurrentPalette() const;

    // Emits enabled(bool) with hasCurrentPalette().
    Q_INVOKABLE void updateEnabled();
    // After the palette list changed: the scroll bar's range follows the
    // palette count, the enabled state and the organizer follow.
    Q_INVOKABLE void updateSelRange();
    // Makes palette i current and shows it afresh, also when it was current.
    Q_INVOKABLE void definePos(int i);

    // The file-dialog filters of palette files.
    static QString readFilter();
    static QString writeFilter();

signals:
    void enabled(bool on);
    void setSelPos(int index);
    void setPosText(QString text);
    void setGroup(int group);
    void setNumber(int number);
    void setColorCount(ushort count);

public slots:
    // Palette list and files.
    void clear();
    void clearUnused();
    void add();
    void del();
    void delDupl();
    void open();
    void save();
    // Colours and the remap table.
    void switchCount();
    void remap();
    void undo();
    void redo();
    void switchColor();
    void pickColor(bool on);
    void setColor();
    // Sprites and the advanced editor.
    void setSprPal();
    void setGrpPal();
    void advanced();
    // The panel.
    void selPosChanged(int index);
    void prevGrp();
    void grpChanged(int value);
    void nextGrp();
    void numChanged(int value);
    void remapChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void changed();
    void colorCaptured(uchar index);
    void colorMoved(ushort from, ushort to);
    // A palette the advanced editor hands over, stored under a group and number asked for.
    void setPalette(QRGBPal* palette);

private:
    QSprRender* renderer() const;
    QSpritesEditor* spriteEditor() const;
    // Makes the sprite editor current unless it is already: re-activating it
    // would select the current sprite's palette over the one shown.
    void showSpriteEditor();
    // Writes the grid's colours into the current palette.
    void writeViewColors();
    // Redraws the canvas with the current palette.
    void redraw();
    // Writes the current palette's archive record with one field changed,
    // leaving what colour edits made of it (colour count, own colours).
    void writeInfo(const std::function<void(PaletteInfo&)>& change);
    QString startDir() const;
    void createActions();
    void createControls();

    QMenu* m_menu = nullptr;
    QPointer<QAction> m_pickAction;
    QAnimSpriteWorkspace* m_workspace = nullptr;
    QPointer<QProject> m_project;
    QPointer<QSprites> m_sprites;
    RemapDlg* m_remapDlg = nullptr;
    QPointer<QPaletteWidget> m_view;
    QRGBPalette* m_viewPalette = nullptr;
    PaletteInfo m_info;
    // While false the slots that react to the controls do nothing.
    bool m_handleChanges = true;
    // Counts the selections shown, so definePos knows whether the scroll bar reported one.
    quint64 m_shown = 0;
};
