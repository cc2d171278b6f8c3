#pragma once
// One kind of controller of the vocabulary (state controller, BG type, BG
// controller type or font definition type) with its parameters.

#include "syntax/mugen/mugenparaminfo.h"

#include <QMap>
#include <QString>

struct MugenControllerInfo
{
    quint32 minVersion = 0;
    QString name;
    QString deprecated;
    QMap<QString, MugenParamInfo> params;
};
