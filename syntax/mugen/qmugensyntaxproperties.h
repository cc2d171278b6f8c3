#pragma once
// The M.U.G.E.N. vocabulary read from "syntax_mugen.xml": sections,
// controllers, parameters, triggers and constants with their value types.

#include "syntax/qsyntaxproperties.h"

class QMugenSyntaxProperties : public QSyntaxProperties
{
public:
    QMugenSyntaxProperties();
    ~QMugenSyntaxProperties() override;

    // No description reader yet: nothing is read and the vocabulary stays empty.
    bool load(const QString& path) override;
};
