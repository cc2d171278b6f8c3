/*
 * Holds the behaviour the main editors share: the active flag, the discard question and the check
 * for binary files. makeCurrent only sends a request to the controller; the flag itself changes in
 * activate and deactivate, which is why overrides must call them.
 */
#include "interface/bases/qinterfaceeditor.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/qinterface.h"
#include "texteditor/document/textencoding.h"

#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

QInterfaceEditor::QInterfaceEditor() = default;

QInterfaceEditor::~QInterfaceEditor() = default;

void QInterfaceEditor::registered()
{
}

void QInterfaceEditor::activate(bool connect)
{
    // A refresh passes false and must not mark an idle editor as active.
    if (connect)
        m_active = true;
}

void QInterfaceEditor::deactivate()
{
    m_active = false;
}

// Needs an existing controller, which supplies the title, parent window and texts. A project
// titled "Hero" gives "Hero: " and the question; No is the default button, so a stray Enter
// discards nothing.
bool QInterfaceEditor::askDiscard(QProject* project, const QString& question)
{
    QInterface* controller = QInterface::instance();
    // At close every open project is asked about, some of them alike by name.
    const QString title = controller->projectTitle(project);
    return QPrompt::question(controller->mainWindow(), controller->texts()->text(UiText::DiscardChanges),
                             title.isEmpty() ? question : QStringLiteral("%1: %2").arg(title, question),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool QInterfaceEditor::refuseBinaryText(const QString& file, const QString& title, FileKind kind)
{
    // The refusal is tested before the bytes, so an oversized file gets its own message instead of
    // the NUL one.
    const FileRead read = readRegularFile(resolveFilePath(file), kind);
    QInterface* controller = QInterface::instance();
    if (!read.refusal.isEmpty()) {
        QPrompt::warning(controller ? controller->mainWindow() : nullptr, title, read.refusal, QMessageBox::Ok,
                         QMessageBox::Ok);
        return true;
    }
    // A file that does not read is left to the loader, which says so.
    if (!read || !TextEncoding::holdsNul(read.bytes))
        return false;
    QPrompt::warning(controller ? controller->mainWindow() : nullptr, title,
                     tr("%1 holds a NUL byte: it is not a text file and was not opened.")
                         .arg(QDir::toNativeSeparators(file)),
                     QMessageBox::Ok, QMessageBox::Ok);
    return true;
}

// An active editor returns at once, so repeated calls do not switch again.
void QInterfaceEditor::makeCurrent()
{
    if (m_active)
        return;
    if (QInterface* controller = QInterface::instance())
        controller->setCurrentEditor(id());
}
