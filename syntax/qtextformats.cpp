/*
 * Keeps one character format per category in step with a colour set and the editors' font.
 * fromColorset finds each category by name and passes its item to applyColorsetItem, which builds
 * the format from the current font and the item; colorsetItem reads the item back. The index links
 * the names to the formats, so categoryNames has to keep the order of the Category enum.
 */
#include "syntax/qtextformats.h"

QTextFormats* textFormats = nullptr;

const char* const QTextFormats::categoryNames[CategoryCount] = {
    "comment", "number", "string", "keyword", "block", "controller", "trigger", "const", "value",
};

QTextFormats::QTextFormats()
    : font(QStringLiteral("Courier"), 10)
{
    font.setFixedPitch(true);
}

void QTextFormats::setFont(const QFont& newFont, bool apply)
{
    font = newFont;
    if (!apply)
        return;
    // Weight and slant belong to the category, so they are carried over into the new font.
    for (QTextCharFormat& format : formats) {
        QFont f = font;
        f.setWeight(QFont::Weight(format.fontWeight()));
        f.setItalic(format.fontItalic());
        format.setFont(f);
    }
}

bool QTextFormats::fromColorset(QMap<QString, QColorsetItem>& colours)
{
    bool changed = false;
    for (int i = 0; i < CategoryCount; ++i) {
        const QString key = QLatin1String(categoryNames[i]);
        auto it = colours.find(key);
        if (it == colours.end())
            it = colours.insert(key, QColorsetItem());
        // No early exit after a change: the later categories still have to be applied.
        if (applyColorsetItem(i, it.value()))
            changed = true;
    }
    return changed;
}

bool QTextFormats::applyColorsetItem(int index, const QColorsetItem& item)
{
    if (index < 0 || index >= CategoryCount)
        return false;
    QTextCharFormat& format = formats[index];
    // A format without a colour of its own draws in the document's colour,
    // so giving it one is a change even when that colour is black.
    const bool hasColour = format.hasProperty(QTextFormat::ForegroundBrush);
    const bool bold = format.fontWeight() == QFont::Bold;
    // A new font alone does not count as a change, though the format takes it below.
    const bool changed = !hasColour || format.foreground().color() != item.color || bold != item.bold
                         || format.fontItalic() != item.italic;

    QFont f = font;
    f.setWeight(item.bold ? QFont::Bold : QFont::Normal);
    f.setItalic(item.italic);
    format.setFont(f);
    format.setForeground(QBrush(item.color));
    return changed;
}

QColorsetItem QTextFormats::colorsetItem(int index) const
{
    QColorsetItem item;
    if (index < 0 || index >= CategoryCount)
        return item;
    const QTextCharFormat& format = formats[index];
    item.color = format.foreground().color();
    item.bold = format.fontWeight() == QFont::Bold;
    item.italic = format.fontItalic();
    return item;
}
