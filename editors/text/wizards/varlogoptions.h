#pragma once
// How the states editor's variable usage log is written.

#include <QtGlobal>

struct VarLogOptions
{
    quint8 format = 0;       // 0 the state number, 1 its name, 2 the whole outline text
    bool onlyUsed = true;    // variables no state assigns get no line
    bool singleLine = true;  // the states of one variable share its line
    bool integers = true;    // the block of var(0) to var(59)
    bool floats = true;      // the block of fvar(0) to fvar(39)
};
