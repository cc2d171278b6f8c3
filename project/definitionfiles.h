#pragma once
// The files a definition text names, read with the shared lexer: the
// "files" section of a character, the sprite archive of a stage ("bgdef"),
// a storyboard ("scenedef") or a font ("def"), and the name in "info"; line
// by line the rest a copy needs (a character's storyboards, a storyboard's
// sounds, fonts and music, a stage's music); and where in the text such a
// name is written, for giving it another.

#include "project/projectinfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace DefinitionFiles {

// Fills the names of info (its folder is the caller's) and sets name to the
// "name" of the "info" section (a quoted name without its quotes); name is
// left as it was when the text gives none.
void read(const QString& text, ProjectInfo& info, QString& name);

// Where an entry's value stands: its line (from 0), and its start and
// length in that line, without the blanks around it and the comment after it.
struct ValueSpan
{
    int line;
    int start;
    int length;
};

// A "key = value" line and the section it stands in.
struct Entry
{
    QString section;
    QString key;
    QString value;
    ValueSpan span;
};
QList<Entry> entries(const QStringList& lines);

// The values of the "key = value" entries in every section of that name
// (any letter case) whose key and value pass matches.
QList<ValueSpan> findValues(const QStringList& lines, const QString& section,
                            const std::function<bool(const QString& key, const QString& value)>& matches);

// The entries whose value is one of the keys of values, each with the value
// it takes instead.
QList<std::pair<ValueSpan, QString>> valueRenames(const QStringList& lines, const QHash<QString, QString>& values);
// The text with those entries renamed; the rest of each line, comments
// included, stays.
QString renameValues(const QString& text, const QHash<QString, QString>& values);

} // namespace DefinitionFiles
