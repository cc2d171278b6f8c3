#pragma once
// A snippet field whose input is one line of text or a number. The type text
// read from a file is kept as it is, known or not.

#include "texteditor/snippets/qsnipfield.h"

class QRegularSnipField : public QSnipField
{
public:
    explicit QRegularSnipField(const QString& typeText = QStringLiteral("string"))
        : typeText(typeText)
    {
    }

    QString type() const override { return typeText; }
    QString attributes() const override { return QString(); }

    QString typeText;
};
