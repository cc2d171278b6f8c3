#pragma once
// What the editors shown on the canvas page share: the editor's own menu,
// placed in front of Tools and titled from the text table, the page's
// renderer, and the toolbar and panels they all show.

#include "interface/bases/qinterfaceeditor.h"

#include <QPointer>
#include <QStringList>

class QAnimSpriteWorkspace;
struct ExpDlgValues;
class QProject;
class QSprRender;

class QCanvasEditor : public QInterfaceEditor
{
    Q_OBJECT
public:
    // The menu takes its title from the text table entry menuTextId;
    // discardQuestion asks before the editor's part of a project is discarded.
    QCanvasEditor(int menuTextId, const char* discardQuestion);
    ~QCanvasEditor() override;

    bool isModified() override;
    bool confirmDiscard(QProject* project) override;
    QMenu* menu() override { return m_menu; }
    int features() override { return ExtraToolbar | LeftPanel | RightPanel; }
    int workspaceId() override { return Workspace::Canvas; }
    int menuTextId() override { return m_menuTextId; }
    void retranslate(QTranslationUnit* texts) override;
    // For an editor with settings of its own.
    void applyConfig() override {}

public slots:
    // For an editor whose items have a clipboard form.
    void cut() override {}
    void copy() override {}
    void paste() override {}

public:

    // false, after telling the author, while no other project is open to import from.
    static bool anotherProjectOpen();
    // Asks what to export (everything or one group) and then the file to write,
    // in a dialog captioned with the text table entry captionId; an empty name
    // when the author cancelled either.
    static QString askExport(int captionId, const QString& folder, const QString& filters, ExpDlgValues& values);

protected:
    // Whether the editor's part of that project (none: false) has unsaved changes.
    virtual bool isModifiedIn(const QProject* project) const = 0;
    // Asks before the current item takes the group and number that item
    // holder of count holds; true for Yes. question is the editor's own text
    // (QT_TR_NOOP): %1 the pair, %2 the holder's place, %3 the count.
    bool mayShareHeldPair(const char* question, quint16 group, quint16 number, int holder, int count) const;
    // Asks once whether items may be added under the pairs ("group,number")
    // other items hold already; true when none is held or for Yes. question
    // is the editor's own text (QT_TR_NOOP), %1 the pairs.
    bool mayAddTakenPairs(const QStringList& pairs, uint titleId, const char* question) const;
    QSprRender* renderer() const;

    QMenu* m_menu = nullptr;
    QAnimSpriteWorkspace* m_workspace = nullptr;
    QPointer<QProject> m_project;

private:
    const int m_menuTextId;
    const char* const m_discardQuestion;
};
