#pragma once
// The throw creator's script run: "common/Throw" is run by the script
// manager, and its global makeThrow(info, binds) turns the dialog's values
// into the text of the throw states.

#include "editors/text/wizards/throwvalues.h"

#include <QString>

class QScriptManager;

// The text makeThrow returned. Throws std::exception: the Lua message when
// the script fails to load or run, lua::RuntimeError when makeThrow is
// missing or raises an error, lua::CastError when it returns no string; the
// message or the value stays on top of the manager's state. The caller
// closes the state either way.
QString makeThrowText(QScriptManager* manager, const ThrowValues& values);
