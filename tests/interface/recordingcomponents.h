#pragma once
// Workspaces, main editors and side editors that answer the values of the
// real ones and write every call the controller makes into one shared log,
// as "<name>.<operation>" (e.g. "editor_sff.deactivate", "text.activate").

#include "interface/bases/qinterfaceeditor.h"
#include "interface/bases/qinterfaceextraeditor.h"
#include "interface/bases/qinterfaceworkspace.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class RecordingEditor : public QInterfaceEditor
{
    Q_OBJECT
public:
    RecordingEditor(QStringList* log, int id, const char* name, const char* group, int features, int workspace,
                    int types, int textId);
    ~RecordingEditor() override;

    int id() override;
    const char* name() override { return m_name; }
    const char* groupName() override;
    bool isModified() override;
    QMenu* menu() override;
    int features() override;
    int workspaceId() override;
    void registered() override;
    void activate(bool connect) override;
    void deactivate() override;
    void applyConfig() override;
    int projectTypes() override;
    void setProject(QProject* project) override;
    bool confirmDiscard(QProject* project) override;
    int menuTextId() override;
    void retranslate(QTranslationUnit* texts) override;

    bool modified = false;
    // Answer of confirmDiscard; a set question answers instead, as an editor
    // with unsaved changes asks the user.
    bool agreesToDiscard = true;
    std::function<bool(QProject*)> askDiscard;
    QProject* project = nullptr;
    // Side editor the editor selects when it becomes current (3: none).
    int sideEditor = 3;
    // Counts of the slots reached, by name.
    QMap<QString, int> slotCalls;

public slots:
    void clear() override { hit("clear"); }
    void open() override { hit("open"); }
    void save() override { hit("save"); }
    void saveAs() override { hit("saveAs"); }
    void undo() override { hit("undo"); }
    void redo() override { hit("redo"); }
    void cut() override { hit("cut"); }
    void copy() override { hit("copy"); }
    void paste() override { hit("paste"); }
    void find(const QString&, const QMap<QQuickFindOption, bool>&) override { hit("find"); }
    void replace(const QString&, const QString&, const QMap<QQuickFindOption, bool>&, bool) override
    {
        hit("replace");
    }

private:
    void log(const char* op);
    void hit(const char* slot);

    QStringList* m_log;
    int m_id;
    const char* m_name;
    const char* m_group;
    int m_features;
    int m_workspace;
    int m_types;
    int m_textId;
    QPointer<QMenu> m_menu;
};

class RecordingWorkspace : public QInterfaceWorkspace
{
    Q_OBJECT
public:
    RecordingWorkspace(QStringList* log, int id, const char* name);
    ~RecordingWorkspace() override;

    int id() override { return m_id; }
    const char* name() override { return m_name; }
    QWidget* widget() override;
    void activate() override;
    void deactivate() override;
    void applyConfig() override;
    void setProject(QProject* project) override;
    void retranslate(QTranslationUnit* texts) override;

    QProject* project = nullptr;
    int statusClicks = 0;

public slots:
    void statusClicked() override;

private:
    QStringList* m_log;
    int m_id;
    const char* m_name;
    QPointer<QWidget> m_widget;
};

class RecordingExtraEditor : public QInterfaceExtraEditor
{
public:
    RecordingExtraEditor(QStringList* log, int id, const char* name, int textId);
    ~RecordingExtraEditor() override;

    int id() override { return m_id; }
    const char* name() override { return m_name; }
    bool isModified() override { return false; }
    void activate(bool connect) override;
    void deactivate() override;
    void applyConfig() override;
    void setProject(QProject* project) override;
    int menuTextId() override { return m_textId; }
    void retranslate(QTranslationUnit* texts) override;

    QProject* project = nullptr;

private:
    QStringList* m_log;
    int m_id;
    const char* m_name;
    int m_textId;
};

class QInterface;

// The registered components of the editor, in id order, with the values the
// real ones answer.
struct RecordingSet
{
    QList<RecordingWorkspace*> workspaces;
    QList<RecordingEditor*> editors;
    QList<RecordingExtraEditor*> extraEditors;
};

// Registers three workspaces, seven editors and three side editors in id
// order, as the main window does; the controller owns them afterwards. An id
// the controller already has keeps its component and gets a null entry.
RecordingSet registerRecordingComponents(QInterface& controller, QStringList* log);
