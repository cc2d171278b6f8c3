#pragma once
// The names a command file gives its commands, read as M.U.G.E.N. reads
// them: from the "name" key of every section whose header begins with
// "[Command", the text between the quotes.

#include <QSet>
#include <QString>
#include <QStringView>

namespace MugenCommandNames {

QSet<QString> read(QStringView text);

} // namespace MugenCommandNames
