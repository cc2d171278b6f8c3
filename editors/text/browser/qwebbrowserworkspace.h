#pragma once
// Workspace 2: the central page that shows the reference documentation. A
// QTextBrowser renders the shipped HTML pages: it runs no scripts or plug-ins
// and loads no remote content, follows links between local pages only, and
// zooms the text alone.

#include "editors/text/browser/qbrowserpart.h"

#include <QPointer>
#include <QTextBrowser>

class QUrl;

class QWebBrowserWorkspace : public QBrowserPart<QInterfaceWorkspace>
{
    Q_OBJECT
public:
    // The controller exists: the view is a child of the main window's central widget.
    QWebBrowserWorkspace();
    ~QWebBrowserWorkspace() override;

    int id() override { return Workspace::Browser; }
    const char* name() override { return "browser"; }
    QWidget* widget() override;

    QTextBrowser* view() const { return m_view.data(); }
    // Shows the local page; the view keeps its own history from there.
    void load(const QString& file);

private:
    void follow(const QUrl& url);

    // Belongs to the widget tree, not to the workspace.
    QPointer<QTextBrowser> m_view;
};
