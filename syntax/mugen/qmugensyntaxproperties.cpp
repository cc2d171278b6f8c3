#include "syntax/mugen/qmugensyntaxproperties.h"

QMugenSyntaxProperties::QMugenSyntaxProperties() = default;

QMugenSyntaxProperties::~QMugenSyntaxProperties() = default;

bool QMugenSyntaxProperties::load(const QString&)
{
    return false;
}
