#pragma once
// The run of a project template on a new project, as the new-project command
// makes it: the script "project/<template>" is run and its function
// `template` called with the project; any failure is shown under
// "Template script error". The state is closed afterwards in every case.

#include <QString>

class QProject;
class QScriptManager;
class QWidget;

// The new-project command's dialog and run: asks for a template (through
// QPrompt::exec), makes the project and runs the template on it. The project
// to open (owned by the caller), or null when the user cancelled or the
// template discarded it.
QProject* newProjectFromTemplate(QScriptManager* manager, QWidget* window, quint32 cacheType, bool cacheCompression);

// True when the project is to be opened: an empty template (a blank
// project), or a template function that returned true.
bool runProjectTemplate(QScriptManager* manager, const QString& templateName, QProject* project, QWidget* parent);
