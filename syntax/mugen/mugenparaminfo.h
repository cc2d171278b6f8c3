#pragma once
// The description of one parameter or one trigger of the vocabulary.

#include "syntax/mugen/mugenvaluetype.h"

#include <QString>

struct MugenParamInfo
{
    qint32 type = MugenUnknownType;
    quint32 minVersion = 0;  // lowest engine version that knows it; 0 for every version
    QString deprecated;      // version label under which it is deprecated; empty for none
    // "intn": the largest number of values; pattern types: the value pattern.
    QString extra;
    // A controller or section without it is refused by M.U.G.E.N.
    bool required = false;
    // Triggers: a value may be given to it with ":="; its value is text,
    // read only as compared to a quoted text.
    bool assignable = false;
    bool text = false;
    // The trigger names a command, which the command file must define.
    bool commandName = false;
};
