/*
 * Defines the destructor out of line; it does no extra work.
 */
#include "app/interface/controls/qinterfacecontrol.h"

QInterfaceControl::~QInterfaceControl() = default;
