#pragma once
// Reads from one line of an engine text, and from that line alone, what the
// checks of the other lines of its section rest on.

#include "syntax/blockdata/textlinefacts.h"

#include <QString>
#include <QStringView>

namespace MugenLineFacts {

TextLineFacts read(QStringView text);

// The column of the line's first character that is neither blank nor a
// line end (a NUL counts, and reads as the end of the line); -1 when none.
int firstColumn(QStringView text);

// The key the line begins with at that column, lower-cased.
QString keyAt(QStringView text, int column);

// The word after a type line's "=", as written.
QString typeOf(QStringView text);

// Whether a key is triggerall or a numbered trigger, in any case.
bool isTriggerKey(QStringView key);

// The hash read() gives a key, lower-cased as keyAt() gives it.
quint32 keyHash(QStringView key);

} // namespace MugenLineFacts
