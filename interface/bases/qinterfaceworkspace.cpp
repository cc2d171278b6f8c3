/*
 * Tracks whether a workspace is active, and ignores status clicks unless a subclass overrides the
 * slot.
 */
#include "interface/bases/qinterfaceworkspace.h"

QInterfaceWorkspace::QInterfaceWorkspace() = default;

QInterfaceWorkspace::~QInterfaceWorkspace() = default;

void QInterfaceWorkspace::activate()
{
    m_active = true;
}

void QInterfaceWorkspace::deactivate()
{
    m_active = false;
}

void QInterfaceWorkspace::statusClicked()
{
}
