#pragma once
// The Lua vocabulary read from "syntax_lua.xml": the names coloured as
// functions and those coloured as classes.

#include "syntax/qsyntaxproperties.h"

#include <QStringList>

class QLuaSyntaxProperties : public QSyntaxProperties
{
public:
    QLuaSyntaxProperties();
    ~QLuaSyntaxProperties() override;

    // Appends the names of the file's "function" and "class" elements; false
    // for a missing, unreadable or malformed file or another root element.
    bool load(const QString& path, QString* problem = nullptr) override;

    QStringList functions;
    QStringList classes;
};
