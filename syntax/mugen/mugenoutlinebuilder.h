#pragma once
// Reads a M.U.G.E.N. text once, from start to end, into the two trees of an
// outline: sections with their keys, states, commands and quotes, and the
// variables each statedef's states set. Text it does not understand is skipped.

#include "core/base/qmugenlexer.h"

#include <QSet>
#include <QString>
#include <QVector>

class QMugenSyntaxHierarchy;
struct MugenOutlineItem;

class MugenOutlineBuilder
{
public:
    // The text must outlive the builder: the lexer reads it in place.
    MugenOutlineBuilder(QMugenSyntaxHierarchy& outline, const QString& text);

    // Fills the cleared trees of the outline.
    void build();

private:
    void toNextLine();
    void buildVariableSkeleton();
    void readSection();
    void readStatedef(MugenOutlineItem* item);
    void readState(MugenOutlineItem* item);
    void readCommand(MugenOutlineItem* item);
    void readInfo(MugenOutlineItem* item);
    void readConstants(MugenOutlineItem* item);
    void readQuotes(MugenOutlineItem* item);
    void readKeys(MugenOutlineItem* item);
    MugenOutlineItem* takeKeyItem(MugenOutlineItem* section);
    // The kind of the value's first token, whose text goes to firstText.
    int readValue(MugenOutlineItem* item, QString* firstText = nullptr);
    // Records each variable that the rest of a line assigns with ":=".
    static void recordAssignments(const QString& rest, QVector<int>& numbers, bool& setsVariables);
    void enterVariables(MugenOutlineItem* owner, const QVector<int>& numbers, bool isFloat);
    bool tokenIs(const char* word) const;

    QMugenSyntaxHierarchy& outline;
    QMugenLexer lexer;
    int token = QMugenLexer::End;
    MugenOutlineItem* currentStatedef = nullptr;
    MugenOutlineItem* commandsGroup = nullptr;
    QSet<QString> commandNames;
};
