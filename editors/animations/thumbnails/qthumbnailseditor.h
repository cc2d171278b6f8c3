#pragma once
// The thumbnails of the right panel (side editor 2), beside the animation
// editor: one sprite group of the project as a grid, whose selection becomes
// frames of the current animation or of a new one, or is saved as images.
// Each project keeps the group it shows.

#include "interface/bases/qinterfaceextraeditor.h"
#include "editors/animations/thumbnails/qthumbnailsdata.h"

#include <QComboBox>
#include <QList>
#include <QListView>
#include <QMap>
#include <QPointer>

class QAnimations;
class QAnimationsEditor;
class QSprites;
class QThumbModel;

class QThumbnailsEditor : public QInterfaceExtraEditor
{
    Q_OBJECT
public:
    QThumbnailsEditor();
    ~QThumbnailsEditor() override;

    int id() override { return SideEditor::Thumbnails; }
    const char* name() override { return "thumbnails"; }
    bool isModified() override { return false; }
    void activate(bool on) override;
    void setProject(QProject* project) override;
    int menuTextId() override { return UiText::ThumbnailsMenu; }

    QThumbModel* model() const { return m_model; }
    QComboBox* groupList() const { return m_groupList; }
    QListView* view() const { return m_view; }
    // The bound project's group; negative when none was chosen yet.
    int group() const;

signals:
    void enabled(bool on);
    // Adding to the current animation also needs one.
    void addEnabled(bool on);
    void setGroup(int index);

public slots:
    void updateEnabled();
    void grpChanged(int index);
    void add();
    void addAll();
    void newAnim();
    void newAnimAll();
    void save();

private:
    QThumbnailsData* data();
    QAnimationsEditor* animationEditor() const;
    QList<quint16> selectedNumbers() const;
    QList<quint16> allNumbers() const;
    void addFrames(const QList<quint16>& numbers);
    void newAnimation(const QList<quint16>& numbers);

    QPointer<QProject> m_project;
    QPointer<QAnimations> m_animations;
    QPointer<QSprites> m_sprites;
    QPointer<QComboBox> m_groupList;
    QPointer<QListView> m_view;
    QThumbModel* m_model = nullptr;
    // False while an activation refills the group list.
    bool m_ready = true;
    // One record per animation list, from its first binding until it is destroyed.
    QMap<const QAnimations*, QThumbnailsData> m_data;
};
