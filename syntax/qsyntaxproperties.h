#pragma once
// The vocabulary of one syntax kind, read from a syntax description file and
// shared by every processor of that kind.

#include <QString>

class QSyntaxProperties
{
public:
    virtual ~QSyntaxProperties();
    virtual bool load(const QString& path) = 0;
};
