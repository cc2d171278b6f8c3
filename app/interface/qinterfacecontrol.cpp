/*
 * Defines the destructor out of line; it adds no cleanup.
 */
#include "app/interface/qinterfacecontrol.h"

QInterfaceControl::~QInterfaceControl() = default;
