#pragma once
// The folder beside the executable where the editor keeps its own files
// (configuration, shortcuts, history, syntax descriptions, data folders).
// Tests point it at a temporary folder.

#include <QString>

// The folder without a trailing separator.
QString appFolder();
// Overrides the folder; an empty path returns to the executable's folder.
void setAppFolder(const QString& path);
