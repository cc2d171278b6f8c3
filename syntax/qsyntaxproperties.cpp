/*
 * Defines the virtual destructor, so a vocabulary can be deleted through a base pointer.
 */
#include "syntax/qsyntaxproperties.h"

QSyntaxProperties::~QSyntaxProperties() = default;
