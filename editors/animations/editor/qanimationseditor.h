#pragma once
// The main editor of the animations (id 2): the Animations menu, its named
// actions and panel controls, stepping through the actions and frames of the
// project's AIR file on the canvas workspace, editing every frame value,
// dragging and nudging the offset, adding and deleting frames, copying
// values forward, playing an action with its loop start, and drawing,
// deleting, switching, copying and replicating collision boxes. Each
// project keeps its own current action and frame across project tabs.

#include "editors/animations/editor/playclock.h"
#include "editors/animations/editor/qanimationseditordata.h"
#include "editors/text/qtextdocumenteditor.h"
#include "media/render/clsnbox.h"

#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <functional>

class AnimEditTxt;
class QAction2;
class QAnimations;
class QAnimSpriteWorkspace;
class QOrganizableObject;
class QSprRender;
class QSyntaxTextEditor;

// A text document editor by descent, but with no document of its own: its
// text is one action at a time, in its text window.
class QAnimationsEditor : public QTextDocumentEditor
{
    Q_OBJECT
public:
    QAnimationsEditor();
    ~QAnimationsEditor() override;

    int id() override { return MainEditor::Animations; }
    const char* name() override { return "editor_air"; }
    const char* groupName() override { return "animations"; }
    bool isModified() override;
    QMenu* menu() override { return animMenu; }
    int features() override { return ExtraToolbar | LeftPanel | RightPanel; }
    int workspaceId() override { return Workspace::Canvas; }
    void activate(bool connect) override;
    void deactivate() override;
    void applyConfig() override;
    int projectTypes() override
    {
        return projectTypeSet(QProjectType::Character, QProjectType::Storyboard, QProjectType::Stage);
    }
    void setProject(QProject* project) override;
    bool confirmDiscard(QProject* project) override;
    int menuTextId() override { return UiText::AnimationsMenu; }
    void retranslate(QTranslationUnit* texts) override;
    // No text document of its own: the animations are shown on the canvas.
    QSyntaxTextEditor* document() override { return nullptr; }

    // The bound project's selection; -1 or a count past the end means none.
    int currentAction() const;
    int currentFrame() const;
    bool hasCurrentAction() const;
    bool hasCurrentFrame() const;
    // Stores a new selection of the bound project, shown at the next activation.
    void setSelection(int action, int frame);
    // Where the GIF export's save dialog opens.
    QString gifDir() const;
    bool isPlaying() const { return playTimer.isActive(); }

    // Enabling and ranges after the list or the frames may have changed.
    void updateEnabled();
    void updateSelRange();
    void updateFrameSelRange();
    void updateFrameEnabled();

    // The next animation after start (before it when backward) whose number
    // matches the text whole or whose name contains it; -1 when none does.
    static int findAnimation(const QAnimations* animations, int start, const QString& text,
                             const QMap<QQuickFindOption, bool>& options);

    QMenu* animMenu = nullptr;
    QAnimSpriteWorkspace* canvas = nullptr;
    QPointer<QProject> project;
    QPointer<QAnimations> animations;
    // While false every change slot of a panel control, and the Play, Stop
    // and Add CLSN toggles, ignore what they receive.
    bool syncEnabled = true;
    QAction2* playAction = nullptr;
    QAction2* stopAction = nullptr;
    QAction2* clsnAdd1Action = nullptr;
    QAction2* clsnAdd2Action = nullptr;
    // Frame playback returns to after the last frame.
    int loopStart = 0;
    QTimer playTimer;
    PlayClock playClock;
    // Milliseconds of a steady clock, for the play clock.
    std::function<qint64()> playNow;
    AnimEditTxt* textDialog = nullptr;

signals:
    void enabled(bool on);
    void enabled2(bool on);
    void frameEnabled(bool on);
    void transEnabled(bool on);
    void setSelPos(int index);
    void setPosText(QString text);
    void setNumber(int number);
    void setName(QString name);
    void setFrameSelPos(int index);
    void setFramePosText(QString text);
    void setFrameGrp(int group);
    void setFrameNum(int image);
    void setFrameX(int x);
    void setFrameY(int y);
    void setFrameTime(int time);
    void setFrameFlip(int flip);
    void setFrameTrans(int blend);
    void setFrameSrc(int value);
    void setFrameDst(int value);
    void setFrameLoop(bool on);
    void setFrameScaleX(double scale);
    void setFrameScaleY(double scale);
    void setFrameAngle(double angle);
    void setFrameIBlend(bool on);
    void setFrameIOffset(bool on);
    void setFrameIScale(bool on);
    void setFrameIAngle(bool on);

public slots:
    // New, Open, Save and Save as of the AIR file on its own.
    void clear() override;
    void open() override;
    void save() override;
    void saveAs() override;
    // The animations keep no undo history, and none of a text document is reached from here.
    void undo() override {}
    void redo() override {}
    // The selected boxes, or without any the current animation as AIR text.
    void cut() override;
    void copy() override;
    void paste() override;
    // By number (whole) or name (contained), case-sensitive.
    void find(const QString& text, const QMap<QQuickFindOption, bool>& options) override;
    // Up to five digits give a new number, anything else a new name.
    void replace(const QString& text, const QString& replacement, const QMap<QQuickFindOption, bool>& options,
                 bool all) override;

    void definePos(int index);
    // The canvas cursor and the guides in the status bar.
    void cursorChanged(const QPoint& position) override;
    void updateSel();
    void forceStop();
    void axisChanged(QRenderMode mode, QPoint point);
    void orgChanged(bool palettes);
    QOrganizableObject* orgObject(bool palettes);
    void clsnModeExit();
    void playTimeOut();
    void add();
    void del();
    void duplicate();
    void editText();
    void txtModeChanged(bool on);
    void saveGIF();
    void playChanged(bool on);
    void stopChanged(bool on);
    void frameAdd();
    void frameDel();
    void frameAllTime();
    void frameAllFlip();
    void frameAllTrans();
    void frameAlign();
    void clsnAdd1Changed(bool on);
    void clsnAdd2Changed(bool on);
    void clsnDel();
    void clsnDelAll();
    void clsnDelAllAnim();
    void clsnSwType();
    void clsnSwDef();
    void clsnPrev();
    void clsnAllInst();
    void projImport();
    void selPosChanged(int index);
    void numChanged(int number);
    void nameChanged(const QString& name);
    void frameSelPosChanged(int index);
    void frameGrpChanged(int group);
    void frameNumChanged(int image);
    void frameXChanged(int x);
    void frameYChanged(int y);
    void axisLeft();
    void axisUp();
    void axisRight();
    void axisDown();
    void frameTimeChanged(int time);
    void frameFlipChanged(int flip);
    void frameTransChanged(int blend);
    void frameSrcChanged(int value);
    void frameDstChanged(int value);
    void frameLoopChanged(bool on);
    void frameScaleXChanged(double scale);
    void frameScaleYChanged(double scale);
    void frameAngleChanged(double angle);
    void frameIBlendChanged(bool on);
    void frameIOffsetChanged(bool on);
    void frameIScaleChanged(bool on);
    void frameIAngleChanged(bool on);
    void updateFromText(const QString& text);
    void animChanged();
    void extraAxisChanged(QPoint point);
    void extraAxisMoved();
    void updateStarted();
    void updateFinished();

private:
    QSprRender* renderer() const;
    // Why the current action may not take the number (another action holds
    // it); empty when it may.
    QString numberTaken(int number) const;
    QAnimationsEditorData* data();
    void setCurrentAction(int index);
    void setCurrentFrame(int index);
    // The stored action and frame, shown in the panel and on the canvas.
    void showSelection();
    void createActions();
    void createControls();
    // Writes the working copy of the current frame; nothing without one.
    bool commitFrame();
    // What the canvas does after a frame value changed.
    enum FrameRedraw { RedrawNothing, Repaint, Relayout, ReloadSprite };
    // A panel value into the working copy, committed, then the canvas and the text window.
    void editFrame(const std::function<void(AnimFrameData&)>& change, FrameRedraw redraw);
    // The current frame again, its sprite drawn with the sprite's own palette.
    void reloadFrame();
    // Copies the fields from the current frame to every later frame.
    void applyToNextFrames(void (*copy)(AnimFrameData& to, const AnimFrameData& from));
    // One pixel of offset from a move action.
    void nudge(int dx, int dy);
    void setClsnMode(bool on, int kind);
    // Marks the animations modified and announces it, when a box edit changed a list.
    void boxesEdited(bool changed);
    void setChecked(QAction2* action, bool on);
    // The panel's frame values from a record.
    void showFrameValues(const AnimFrameData& frame);
    // The label of the frame's place and of the ticks up to its end.
    void showFramePosition();
    // Waits for the end of the frame shown now, which lasts `time` ticks.
    void startTimer(int time);
    // Whether the animations may be saved, the editor current and playback stopped then.
    bool readyToSave();
    // Writes the animations to the file, which becomes theirs; a failure is reported.
    void writeTo(const QString& file, bool utf8);

    // One record per animation list, from its first binding until it is destroyed.
    QMap<const QAnimations*, QAnimationsEditorData> m_data;
};
