#pragma once
// Codes of the value types of parameters and triggers in the M.U.G.E.N.
// vocabulary. Parameter and trigger types share one code space; names that
// both use ("exp", "exp2", "exp3", "value") share a code.

enum MugenValueType {
    MugenInt = 0,
    MugenInt2 = 1,
    MugenInt3 = 2,
    MugenIntN = 3,
    MugenIntFloat3 = 4,
    MugenIntFloat3Opt = 5,
    MugenFloat = 6,
    MugenFloat2 = 7,
    MugenFloat2Opt = 8,
    MugenFloat3 = 9,
    MugenExp = 10,
    MugenExp2 = 11,
    MugenExp2Value = 12,
    MugenExp3 = 13,
    MugenExp4 = 14,
    MugenExpN = 15,
    MugenExp2Opt = 16,
    MugenExp3Nil = 17,
    MugenString = 18,
    MugenStrExp = 19,
    MugenStrExp2 = 20,
    MugenExpStr = 21,
    MugenExpStrExp2 = 22,
    MugenValue = 23,
    MugenNilExp = 24,
    MugenExpOpt = 25,
    MugenOpInt = 26,
    MugenOpInt2 = 27,
    MugenOp2Int2 = 28,
    MugenOpStr = 29,
    MugenValueEq = 30,
    MugenConst = 31,
    MugenUnknownType = 32,
    // The command file's keys: a command's name in quotes, its key string,
    // a time read as a whole number, a button of [Remap].
    MugenQuoted = 33,
    MugenCommandKeys = 34,
    MugenTime = 35,
    MugenButton = 36
};
