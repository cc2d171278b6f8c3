#pragma once
// One file of a project, as named in the questions the project asks while
// saving. The numbers are the ids of the main editors of those files.

enum class QProjectFile : int {
    Definitions = 0,
    Sprites = 1,
    Animations = 2,
    Commands = 3,
    States = 4,
    Sounds = 5
};

// One part of a project: its kind and, for the states, the document's place.
struct QProjectPart
{
    QProjectFile kind;
    int index = 0;
};
