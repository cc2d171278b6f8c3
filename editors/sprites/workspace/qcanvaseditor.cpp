/*
 * Gives the canvas editors their common parts: a menu of their own on the menu bar, access to the
 * canvas page's renderer, and the questions asked before discarding, importing, exporting or
 * reusing a group and number. Subclasses supply the question texts and isModifiedIn, and the
 * methods here translate, fill in and show them. The canvas page has to be registered before an
 * editor is constructed, because the constructor looks it up once and keeps the pointer.
 */
#include "editors/sprites/workspace/qcanvaseditor.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "editors/sprites/dialogs/groups/expdlg.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "interface/qinterface.h"
#include "project/qproject.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

QCanvasEditor::QCanvasEditor(int menuTextId, const char* discardQuestion)
    : m_menuTextId(menuTextId), m_discardQuestion(discardQuestion)
{
    QInterface* controller = QInterface::instance();
    // The cast gives null when no canvas page is found, and renderer() then returns null too.
    m_workspace = qobject_cast<QAnimSpriteWorkspace*>(controller->workspace(Workspace::Canvas));

    QMenuBar* bar = controller->mainWindow()->menuBar();
    m_menu = new QMenu(bar);
    // Titled now, like the actions, so the menu is never blank before a language is applied.
    controller->texts()->applyToMenu(m_menu, m_menuTextId);
    // In front of Tools, which stands before Help at the end of the bar.
    const QList<QAction*> menus = bar->actions();
    // With five menus on the bar, index 3 is Tools and the new menu goes before it; the next
    // editor finds six, and index 4 is Tools again, so menus line up in order of construction.
    // With fewer than two, the null makes insertMenu append.
    bar->insertMenu(menus.size() >= 2 ? menus.at(menus.size() - 2) : nullptr, m_menu);
}

// The menu belongs to the menu bar.
QCanvasEditor::~QCanvasEditor() = default;

void QCanvasEditor::retranslate(QTranslationUnit* texts)
{
    texts->applyToMenu(m_menu, m_menuTextId);
}

bool QCanvasEditor::isModified()
{
    return isModifiedIn(m_project);
}

// An unmodified project passes without a question. metaObject() is virtual, so the text is looked
// up under the subclass's name, the context where its QT_TR_NOOP strings are collected.
bool QCanvasEditor::confirmDiscard(QProject* project)
{
    return !isModifiedIn(project)
           || askDiscard(project, QCoreApplication::translate(metaObject()->className(), m_discardQuestion));
}

bool QCanvasEditor::mayShareHeldPair(const char* question, quint16 group, quint16 number, int holder,
                                     int count) const
{
    // holder counts from 0 and is shown from 1: group 9000, number 1, holder 4 and count 120 fill
    // in "9000,1", 5 and 120.
    const QString text = QCoreApplication::translate(metaObject()->className(), question)
                             .arg(QStringLiteral("%1,%2").arg(uint(group)).arg(uint(number)))
                             .arg(holder + 1)
                             .arg(count);
    // No is the default button, so pressing Enter at once does not accept the shared pair.
    return QPrompt::question(QInterface::instance()->mainWindow(), tr("Group and number"), text,
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool QCanvasEditor::mayAddTakenPairs(const QStringList& pairs, uint titleId, const char* question) const
{
    if (pairs.isEmpty())
        return true;
    QInterface* controller = QInterface::instance();
    return QPrompt::question(controller->mainWindow(), controller->texts()->text(titleId),
                             QCoreApplication::translate(metaObject()->className(), question)
                                 .arg(pairs.join(QLatin1String(", "))),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool QCanvasEditor::anotherProjectOpen()
{
    QInterface* controller = QInterface::instance();
    // The list includes the project being imported into, so a source needs at least two.
    if (controller->projects().size() >= 2)
        return true;
    QPrompt::warning(controller->mainWindow(), tr("Warning"), tr("You can't import from the destination project! Open the project to import from in another tab, "
                        "then run this command again."),
                     QMessageBox::Ok);
    return false;
}

QString QCanvasEditor::askExport(int captionId, const QString& folder, const QString& filters, ExpDlgValues& values)
{
    QInterface* controller = QInterface::instance();
    ExpDlg dialog(controller->mainWindow());
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return QString();
    // Written as soon as the first dialog is accepted, even if the file dialog is then cancelled,
    // so callers must go by the returned name and not by values.
    values = dialog.values();
    return getSaveFileName(controller->mainWindow(), controller->texts()->text(captionId), folder, filters);
}

QSprRender* QCanvasEditor::renderer() const
{
    return m_workspace ? m_workspace->renderer() : nullptr;
}
