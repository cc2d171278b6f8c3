#pragma once
// Main editor 6: the reference documentation in the browser workspace. It
// edits nothing; its switch action ends the Help menu. While it is current
// the side panels are away and the floating tool windows step aside, coming
// back when another editor is chosen.

#include "interface/bases/qinterfaceeditor.h"

#include <QPointer>

class QWebBrowserWorkspace;

class QReferenceDocsEditor : public QInterfaceEditor
{
    Q_OBJECT
public:
    // The browser workspace is registered already.
    QReferenceDocsEditor();
    ~QReferenceDocsEditor() override;

    int id() override { return 6; }
    const char* name() override { return "ref_docs"; }
    const char* groupName() override { return "docs"; }
    bool isModified() override { return false; }
    QMenu* menu() override { return nullptr; }
    int features() override { return 0; }
    int workspaceId() override { return 2; }
    void registered() override;
    void activate(bool connect) override;
    void deactivate() override;
    void applyConfig() override {}
    int projectTypes() override { return 15; }
    void setProject(QProject*) override {}
    bool confirmDiscard(QProject*) override { return true; }
    int menuTextId() override { return 39; }
    // Loads the index page of the configured language.
    void retranslate(QTranslationUnit* texts) override;

    // The index of the language's folder under "docs", or the English one
    // when that folder has none.
    static QString indexPage(const QString& appFolder, const QString& language);

public slots:
    void clear() override {}
    void open() override {}
    void save() override {}
    void saveAs() override {}
    void undo() override {}
    void redo() override {}
    void cut() override {}
    void copy() override {}
    void paste() override {}
    void find(const QString&, const QMap<QQuickFindOption, bool>&) override {}
    void replace(const QString&, const QString&, const QMap<QQuickFindOption, bool>&, bool) override {}

private:
    QPointer<QWebBrowserWorkspace> m_workspace;
};
