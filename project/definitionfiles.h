#pragma once
// The files a definition text names, read with the shared lexer: the
// "files" section of a character, the sprite archive of a stage ("bgdef"),
// a storyboard ("scenedef") or a font ("def"), and the name in "info".

#include "project/projectinfo.h"

#include <QString>

namespace DefinitionFiles {

// Fills the names of info (its folder is the caller's) and sets name to the
// "name" of the "info" section (a quoted name without its quotes); name is
// left as it was when the text gives none.
void read(const QString& text, ProjectInfo& info, QString& name);

} // namespace DefinitionFiles
