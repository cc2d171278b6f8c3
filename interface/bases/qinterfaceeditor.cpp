#include "interface/bases/qinterfaceeditor.h"

#include "interface/qinterface.h"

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

void QInterfaceEditor::makeCurrent()
{
    if (m_active)
        return;
    if (QInterface* controller = QInterface::instance())
        controller->setCurrentEditor(id());
}
