#include "interface/bases/qinterfaceeditor.h"

#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/qinterface.h"

#include <QMainWindow>
#include <QMessageBox>

QInterfaceEditor::QInterfaceEditor() = default;

QInterfaceEditor::~QInterfaceEditor() = default;

void QInterfaceEditor::registered()
{
}

void QInterfaceEditor::activate(bool connect)
{
    if (connect)
        m_active = true;
}

void QInterfaceEditor::deactivate()
{
    m_active = false;
}

bool QInterfaceEditor::askDiscard(const QString& question)
{
    QInterface* controller = QInterface::instance();
    return QPrompt::question(controller->mainWindow(), controller->texts()->text(319), question,
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void QInterfaceEditor::makeCurrent()
{
    if (m_active)
        return;
    if (QInterface* controller = QInterface::instance())
        controller->setCurrentEditor(id());
}
