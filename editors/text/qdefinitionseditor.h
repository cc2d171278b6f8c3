#pragma once
// Main editor 0: the project's definition file (DEF). It also takes the
// issue locations of that file: a double click on one of its issues shows
// the line.

#include "editors/text/qprojectdocumenteditor.h"

class QDefinitionsEditor : public QProjectDocumentEditor
{
    Q_OBJECT

public:
    QDefinitionsEditor();
    ~QDefinitionsEditor() override;

    // line from 0. False, leaving everything as it is, for any file but the
    // current project's definition file; a relative name is taken in its folder.
    static bool gotoLocation(QObject* owner, const QString& file, quint32 line);
};
