#pragma once
// A snippet field whose input is a choice from a list: the values and the
// texts shown for them, each joined by ",".

#include "texteditor/snippets/qsnipfield.h"

class QComboSnipField : public QSnipField
{
public:
    QString type() const override { return QStringLiteral("items"); }
    QString attributes() const override;

    QString values;
    QString titles;
};
