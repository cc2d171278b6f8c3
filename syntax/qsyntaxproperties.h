#pragma once
// The vocabulary of one syntax kind, read from a syntax description file and
// shared by every processor of that kind.

#include <QString>

class QSyntaxProperties
{
public:
    virtual ~QSyntaxProperties();
    // False when the file gives no vocabulary; problem, when given, then says
    // why the file did not read, or after a read what of it was left out.
    // Nothing here opens a box: the caller tells it.
    virtual bool load(const QString& path, QString* problem = nullptr) = 0;
};
