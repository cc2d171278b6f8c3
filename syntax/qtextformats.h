#pragma once
// The character formats every syntax processor colours text with, one per
// category, and the code editors' font. One instance serves the process.

#include "syntax/colorsets/qcolorsetitem.h"

#include <QFont>
#include <QMap>
#include <QString>
#include <QTextCharFormat>

class QTextFormats
{
public:
    enum Category { Comment, Number, String, Keyword, Block, Controller, Trigger, Const, Value, CategoryCount };

    // Key of each category in a colour set, by category.
    static const char* const categoryNames[CategoryCount];

    QTextFormats();

    // With apply false the formats take the font at the next fromColorset.
    void setFont(const QFont& font, bool apply);
    // Adds the categories the set lacks (black, plain); true when any format changed.
    bool fromColorset(QMap<QString, QColorsetItem>& colours);
    bool applyColorsetItem(int index, const QColorsetItem& item);
    QColorsetItem colorsetItem(int index) const;

    QTextCharFormat formats[CategoryCount];
    QFont font;
};

// The process-wide formats; set by the main window when it creates them.
extern QTextFormats* textFormats;
