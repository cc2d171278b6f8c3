#pragma once
// Main editor 0: the project's definition file (DEF).

#include "editors/text/qprojectdocumenteditor.h"

class QDefinitionsEditor : public QProjectDocumentEditor
{
    Q_OBJECT

public:
    QDefinitionsEditor();
    ~QDefinitionsEditor() override;
};
