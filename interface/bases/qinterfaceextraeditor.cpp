/*
 * Tracks whether a side editor is active; activate(false) is a refresh and leaves the flag alone.
 */
#include "interface/bases/qinterfaceextraeditor.h"

QInterfaceExtraEditor::QInterfaceExtraEditor() = default;

QInterfaceExtraEditor::~QInterfaceExtraEditor() = default;

void QInterfaceExtraEditor::activate(bool connect)
{
    if (connect)
        m_active = true;
}

void QInterfaceExtraEditor::deactivate()
{
    m_active = false;
}
