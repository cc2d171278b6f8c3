#pragma once
// What the files of QMugenSyntaxProcessor share: the block states of the
// sections and small tests of characters and words. Private to them.

#include "syntax/qtextformats.h"

#include <QChar>
#include <QString>
#include <QTextCharFormat>

namespace MugenCheck {

inline const QTextCharFormat& textFormat(QTextFormats::Category category)
{
    static const QTextCharFormat plain;
    return textFormats ? textFormats->formats[category] : plain;
}

inline bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

inline bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

inline bool equalsIgnoringCase(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Whether the key is one of a run of NUL-separated words ending in an empty one.
inline bool isOneOf(const QString& key, const char* keys)
{
    for (const char* p = keys; *p; p += qstrlen(p) + 1) {
        if (key == QLatin1String(p))
            return true;
    }
    return false;
}

// Block states of the sections; see the table of headers in checkHeader.
enum BlockState {
    NoSection = -1,
    Working = 0,
    Remap = 1,
    Defaults = 2,
    Command = 3,
    Statedef = 4,
    Data = 5,
    Size = 6,
    Velocity = 7,
    Movement = 8,
    Quotes = 9,
    Action = 10,
    Info = 11,
    Files = 12,
    PaletteKeymap = 13,
    Arcade = 14,
    State = 15,
    Camera = 16,
    PlayerInfo = 17,
    Bound = 18,
    Scaling = 19,
    StageInfo = 20,
    Shadow = 21,
    Reflection = 22,
    Music = 23,
    BgDef = 24,
    Bg = 25,
    BgCtrlDef = 26,
    BgCtrl = 27,
    FntV2 = 28,
    Def = 29,
    SceneDef = 30,
    Scene = 31,
    NothingSelected = 32,
    FirstStateController = 33,
    FirstBgController = 200,
    FirstBgControl = 210,
    FirstFntDef = 250
};

} // namespace MugenCheck
