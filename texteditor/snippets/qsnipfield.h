#pragma once
// One field of a snippet being edited: its name (the code refers to it as
// "@" and the name) and its title (the label of its input). The subclasses
// say how the field's type and further attributes are written.

#include <QString>

class QSnipField
{
public:
    virtual ~QSnipField() = default;

    // The text of the type attribute.
    virtual QString type() const = 0;
    // What follows the type attribute in the file, escaped; empty when nothing.
    virtual QString attributes() const = 0;

    QString name;
    QString title;
};
