#pragma once
// The organizer of the right panel (side editor 0): shows the list the
// current main editor hands over (sprites, palettes, animations or sounds),
// moves the selected rows by one, by ten, to the top or the bottom, or lets
// the list sort itself, and tells the editor so it can select its item again.

#include "interface/bases/qinterfaceextraeditor.h"
#include "core/shared/qorganizableobject.h"

#include "interface/actions/qaction2.h"

#include <QList>
#include <QListView>
#include <QPointer>

class QOrganizerEditor : public QInterfaceExtraEditor
{
    Q_OBJECT
public:
    QOrganizerEditor();
    ~QOrganizerEditor() override;

    int id() override { return SideEditor::Organizer; }
    const char* name() override { return "organizer"; }
    bool isModified() override { return false; }
    void activate(bool on) override;
    // The list is forgotten: it belongs to the project that was bound before.
    void setProject(QProject* project) override;
    int menuTextId() override { return UiText::OrganizerMenu; }

    QOrganizableObject* organized() const { return m_object.data(); }
    QListView* list() const { return m_list; }

public slots:
    // Re-evaluates at once whether the move actions are enabled and says so.
    void updateEnabled();

signals:
    void changed(bool palettes);
    QOrganizableObject* object(bool palettes);
    void enabled(bool on);

public slots:
    void moveUp();
    void moveDown();
    void moveUp10();
    void moveDown10();
    void moveTop();
    void moveBottom();
    void moveAuto();
    void palToggled(bool on);

private:
    bool palettes() const;
    // The selected rows in ascending order; empty while the moves are disabled.
    QList<int> selectedRows() const;
    // The rows go to one block starting at target (up) or ending there (down).
    void moveRowsUp(const QList<int>& rows, int target);
    void moveRowsDown(const QList<int>& rows, int target);
    void finish(int visibleRow);

    QPointer<QOrganizableObject> m_object;
    QPointer<QListView> m_list;
    QPointer<QAction2> m_palette;
    bool m_enabled = false;
};
