#pragma once
// Main editor 6: the reference documentation in the browser workspace. It
// edits nothing; its switch action ends the Help menu. While it is current
// the side panels are away and the floating tool windows step aside, coming
// back when another editor is chosen.

#include "editors/text/browser/qbrowserpart.h"

#include <QPointer>

class QWebBrowserWorkspace;

class QReferenceDocsEditor : public QBrowserEditorPart
{
    Q_OBJECT
public:
    // The browser workspace is registered already.
    QReferenceDocsEditor();
    ~QReferenceDocsEditor() override;

    int id() override { return MainEditor::ReferenceDocs; }
    const char* name() override { return "ref_docs"; }
    const char* groupName() override { return "docs"; }
    bool isModified() override { return false; }
    QMenu* menu() override { return nullptr; }
    int features() override { return 0; }
    int workspaceId() override { return Workspace::Browser; }
    void registered() override;
    void activate(bool connect) override;
    void deactivate() override;
    int projectTypes() override { return AllProjectTypes; }
    bool confirmDiscard(QProject*) override { return true; }
    int menuTextId() override { return UiText::ReferenceDocumentation; }
    // Loads the index page of the configured language.
    void retranslate(QTranslationUnit* texts) override;

    // The index of the language's folder under "docs", or the English one
    // when that folder has none.
    static QString indexPage(const QString& appFolder, const QString& language);

private:
    QPointer<QWebBrowserWorkspace> m_workspace;
};
