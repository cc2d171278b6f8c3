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
// Whether a named file is looked for at all: a name that is absolute, has a
// drive letter or is longer than a file name may be is not.
enum class NameCheck { Readable, Absolute, TooLong };
NameCheck checkName(const QString& name);
// The longest name a definition text may give a file.
const int MaxNameLength = 255;
// Where the engine finds a file named from inside its own tree: the file
// below the nearest folder above (or at) from that holds a folder named
// subFolder (any case), as subFolder + "/" + name; a null string when
// there is no such folder or file. "stages" for the sprites a stage names
// with "stages/", "data" for the common states of a character.
QString engineFile(const QString& from, const QString& subFolder, const QString& name);
// That folder itself; a null string when there is none.
QString engineFolder(const QString& from, const QString& subFolder);
// The same below an installation of the engine, known by its executable
// (written with "\" or "/"): the folder that holds it, then subFolder and
// name, any case; a null string when there is no such regular file.
QString installedFile(const QString& executable, const QString& subFolder, const QString& name);
// The name engineFile takes for a file that lies inside that subFolder (the
// part below it, with "/"), or a null string when the file lies elsewhere;
// the file need not be there yet, its folder must.
QString engineName(const QString& from, const QString& subFolder, const QString& file);
// The path to write a copy of a named file to inside folder (which ends with
// "/"), or a null string when the name is empty, absolute, has a drive letter
// or leaves the folder once cleaned: a copy never writes outside its folder.
QString copyTarget(const QString& folder, const QString& name);

} // namespace ProjectPaths
