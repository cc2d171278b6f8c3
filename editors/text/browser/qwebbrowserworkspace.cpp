#include "editors/text/browser/qwebbrowserworkspace.h"

#include "interface/qinterface.h"

#include <QMainWindow>
#include <QTextBrowser>
#include <QUrl>

QWebBrowserWorkspace::QWebBrowserWorkspace()
{
    m_view = new QTextBrowser(QInterface::instance()->mainWindow()->centralWidget());
    m_view->setObjectName(QStringLiteral("ref_docs_view"));
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Links are followed here, so that one to the web is never opened by itself.
    m_view->setOpenLinks(false);
    m_view->setOpenExternalLinks(false);
    connect(m_view, &QTextBrowser::anchorClicked, this, &QWebBrowserWorkspace::follow);
}

QWebBrowserWorkspace::~QWebBrowserWorkspace() = default;

QWidget* QWebBrowserWorkspace::widget()
{
    return m_view.data();
}

void QWebBrowserWorkspace::load(const QString& file)
{
    if (m_view)
        m_view->setSource(QUrl::fromLocalFile(file));
}

void QWebBrowserWorkspace::follow(const QUrl& url)
{
    // A link within the pages resolves against the page shown; anything
    // that is not a local file (the web, mail) stays where it is.
    const QUrl target = m_view->source().resolved(url);
    if (target.isLocalFile())
        m_view->setSource(target);
}
