#pragma once
// The source list of the import dialogs: every open project but one, by the
// name on its tab, each item holding its project.

class QComboBox;
class QProject;

void fillOtherProjects(QComboBox* list, const QProject* exclude);
