#pragma once
// The files a definition text names, as the text spells them (trimmed),
// relative to the folder of the definition file; empty when not named.

#include <QMap>
#include <QString>
#include <QStringList>

// Palette files by the number of the character palette each one gives: the
// engine reads "pal1" to "pal12" as palettes 1,1 to 1,12.
using PaletteFiles = QMap<int, QString>;

struct ProjectInfo
{
    PaletteFiles palettes;
    QStringList states;   // in the order written, each name once
    QStringList commonStates;  // those of them named by "stcommon", which the engine also finds in its data folder
    QString folder;       // absolute folder of the definition file
    QString sprite;       // also the archive of a stage, storyboard or font
    // A stage's sprite name began with "stages/", which is taken off above:
    // the engine reads such a name from its own folder.
    bool spriteInStages = false;
    QString animation;
    QString sound;
    QString commands;
    // The names of the other files the text names, in the order written:
    // "files" entries (such as "ai", or a second key of one palette number),
    // then a storyboard's sounds, fonts and music and a stage's music.
    QStringList others;
    // The other definition files it names (a character's storyboards, a
    // storyboard's fonts written as definitions): a copy holds the files
    // these name too.
    QStringList definitions;
};
