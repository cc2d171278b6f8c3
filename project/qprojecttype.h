#pragma once
// The kind of content a project holds. Each value is one bit, so editors can
// declare the set of kinds they serve as a bitwise or.

#include <QtGlobal>

enum class QProjectType : quint32 {
    Character = 1,  // definition with a "files" section
    Storyboard = 2, // "scenedef"
    Stage = 4,      // "bgdef"
    Font = 8        // "def"
};

// The set of the kinds given, as an editor declares the ones it serves.
template <class... Kinds>
constexpr int projectTypeSet(Kinds... kinds)
{
    return (0 | ... | int(kinds));
}
constexpr int AllProjectTypes =
    projectTypeSet(QProjectType::Character, QProjectType::Storyboard, QProjectType::Stage, QProjectType::Font);
