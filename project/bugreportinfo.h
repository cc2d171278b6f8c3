#pragma once
// What a bug report says besides the log: the parts of the project the
// problem concerns, in the order of the project's files, and the user's words.

#include <QString>

struct BugReportInfo
{
    bool definitions = false;
    bool sprites = false;
    bool animations = false;
    bool commands = false;
    bool states = false;
    bool sounds = false;
    QString description;
};
