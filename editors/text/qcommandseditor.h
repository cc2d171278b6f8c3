#pragma once
// Main editor 3: the command file (CMD) of a character project.

#include "editors/text/qprojectdocumenteditor.h"

class QCommandsEditor : public QProjectDocumentEditor
{
    Q_OBJECT

public:
    QCommandsEditor();
    ~QCommandsEditor() override;
};
