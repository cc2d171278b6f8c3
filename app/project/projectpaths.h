#pragma once
// Turning the file names of a definition text into paths. Content made on
// Windows writes "\" and any letter case; reading finds such a file on any
// system, writing keeps the spelling the text uses.

#include <QString>

namespace ProjectPaths {

// The name with "\" turned into "/".
QString normalized(const QString& name);
// The path to read a named file from: folder + "/" + name, where a part of
// the name that does not exist as written is matched without regard to case
// in its folder. The path as written when nothing matches.
QString readPath(const QString& folder, const QString& name);
// The path to write a copy of a named file to inside folder (which ends with
// "/"), or a null string when the name is empty, absolute, has a drive letter
// or leaves the folder once cleaned: a copy never writes outside its folder.
QString copyTarget(const QString& folder, const QString& name);

} // namespace ProjectPaths
