#pragma once
// The files a definition text names, as the text spells them (trimmed),
// relative to the folder of the definition file; empty when not named.

#include <QString>
#include <QStringList>

struct ProjectInfo
{
    QStringList palettes; // in the order written
    QStringList states;   // in the order written, each name once
    QString folder;       // absolute folder of the definition file
    QString sprite;       // also the archive of a stage, storyboard or font
    // A stage's sprite name began with "stages/", which is taken off above:
    // the engine reads such a name from its own folder.
    bool spriteInStages = false;
    QString animation;
    QString sound;
    QString commands;
};
