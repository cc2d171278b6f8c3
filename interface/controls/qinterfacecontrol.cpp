/*
 * Gives controls a virtual destructor, so they can be deleted through the base.
 */
#include "interface/controls/qinterfacecontrol.h"

QInterfaceControl::~QInterfaceControl() = default;
