/*
 * Shows the reference documentation as an editor of its own: it puts its action at the end of the
 * Help menu and loads the index page for the configured language into the browser workspace.
 * Entering the page saves the state of the tool windows and leaving it restores that state, so the
 * two calls have to stay paired.
 */
#include "editors/text/browser/qreferencedocseditor.h"

#include "core/base/qappfolder.h"
#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "editors/text/browser/qwebbrowserworkspace.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

QReferenceDocsEditor::QReferenceDocsEditor()
    : m_workspace(qobject_cast<QWebBrowserWorkspace*>(QInterface::instance()->workspace(Workspace::Browser)))
{
}

QReferenceDocsEditor::~QReferenceDocsEditor() = default;

void QReferenceDocsEditor::registered()
{
    QInterface* controller = QInterface::instance();
    const QList<QAction*> menus = controller->mainWindow()->menuBar()->actions();
    QMenu* help = menus.isEmpty() ? nullptr : menus.last()->menu();
    QAction2* action = controller->actions()->find(QLatin1String(name()));
    // Both are checked before anything is added, so a missing action leaves no stray separator in
    // the menu.
    if (!help || !action)
        return;
    help->addSeparator();
    help->addAction(action);
}

void QReferenceDocsEditor::activate(bool connect)
{
    // Only the step onto the page puts the tool windows away: choosing it
    // again while it is shown would record them as hidden and lose them.
    const bool arriving = connect && !isActive();
    QInterfaceEditor::activate(connect);
    if (arriving)
        QInterface::instance()->saveWindowsState();
}

void QReferenceDocsEditor::deactivate()
{
    // Read before the base call, which ends the active state. A deactivate without a matching
    // activate then restores nothing.
    const bool leaving = isActive();
    QInterfaceEditor::deactivate();
    if (leaving)
        QInterface::instance()->restoreWindowsState();
}

QString QReferenceDocsEditor::indexPage(const QString& folder, const QString& language)
{
    // Folder "/app" and language "fr-fr" give "/app/docs/fr-fr/index.html". The English fallback
    // is returned without checking that it exists.
    const QString page = folder + QStringLiteral("/docs/") + language + QStringLiteral("/index.html");
    if (QFileInfo(page).isFile())
        return page;
    return folder + QStringLiteral("/docs/en-us/index.html");
}

void QReferenceDocsEditor::retranslate(QTranslationUnit*)
{
    // The language comes from the setting and not from the argument, so the setting must be
    // updated before this is called.
    const QString language = QMugenModel::setting("language").toString();
    if (m_workspace)
        m_workspace->load(indexPage(appFolder(), language));
}
