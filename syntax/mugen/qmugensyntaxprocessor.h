#pragma once
// The processor of the engine's text files (definitions, commands, states,
// animation text, stages, storyboards, fonts). It embeds the text's outline
// and re-checks the whole document when the engine version changes.

#include "syntax/mugen/qmugensyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"

class QMugenSyntaxProperties;

class QMugenSyntaxProcessor : public QSyntaxProcessor
{
public:
    QMugenSyntaxProcessor(QTextDocument* document, QMugenSyntaxProperties* properties, bool checkErrors);
    ~QMugenSyntaxProcessor() override;

    QSyntaxHierarchy* hierarchy() override;
    void versionChanged() override;

    QMugenSyntaxProperties* properties;
    QMugenSyntaxHierarchy outline;
    // Errors are recorded and underlined only when set.
    bool checkErrors;

protected:
    void highlightBlock(const QString& text) override;
};
