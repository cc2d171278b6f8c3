#pragma once
// Base of the main editors. The controller drives an editor through these
// operations only; see QInterface for when each one is called.

#include "core/base/helpers.h"
#include "core/base/uitext.h"
#include "interface/bases/editorids.h"
#include "interface/bases/qquickfindoption.h"
#include "project/qprojecttype.h"

#include <QObject>
#include <QString>

class QMenu;
class QProject;
class QTranslationUnit;

class QInterfaceEditor : public QObject
{
    Q_OBJECT
public:
    // Feature flags answered by features().
    enum Feature {
        ExtraToolbar = 1,  // the extra toolbar shows "extra" and the workspace's buttons
        LeftPanel = 2,     // the left panel may show
        RightPanel = 4,    // the right panel may show
        StateList = 8      // the text workspace shows its state-controller list
    };

    QInterfaceEditor();
    ~QInterfaceEditor() override;

    virtual int id() = 0;
    // Key of the editor's switch action.
    virtual const char* name() = 0;
    // Key of the editor's toolbar description and left-panel page.
    virtual const char* groupName() = 0;
    virtual bool isModified() = 0;
    virtual QMenu* menu() = 0;
    virtual int features() = 0;
    virtual int workspaceId() = 0;
    // Called once, right after the controller registered the editor.
    virtual void registered();
    // true: the editor became current (the edit signals are wired to it);
    // false: a refresh after setProject. Overrides call the base.
    virtual void activate(bool connect);
    // Overrides call the base.
    virtual void deactivate();
    virtual void applyConfig() = 0;
    // Bit mask of the project types served (1 character, 2 storyboard, 4 stage, 8 font).
    virtual int projectTypes() = 0;
    virtual void setProject(QProject* project) = 0;
    // false keeps the project open.
    virtual bool confirmDiscard(QProject* project) = 0;
    virtual int menuTextId() = 0;
    virtual void retranslate(QTranslationUnit* texts) = 0;

    bool isActive() const { return m_active; }
    // Asks the controller to make this editor current unless it is active already.
    void makeCurrent();

protected:
    // Asks whether the changes the question names may be discarded, naming
    // the project as its tab does; true for Yes.
    static bool askDiscard(QProject* project, const QString& question);
    // Refuses, in a box under the title, a file that holds a NUL byte (read as
    // text and saved, a binary file would be destroyed) or is above the
    // ceiling of its kind. True when refused.
    static bool refuseBinaryText(const QString& file, const QString& title, FileKind kind = FileKind::Text);

public slots:
    virtual void clear() = 0;
    virtual void open() = 0;
    virtual void save() = 0;
    virtual void saveAs() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void find(const QString& text, const QMap<QQuickFindOption, bool>& options) = 0;
    virtual void replace(const QString& text, const QString& replacement,
                         const QMap<QQuickFindOption, bool>& options, bool all) = 0;

private:
    bool m_active = false;
};
