#pragma once
// Reads the frame of an export description (.pve): option lines before the
// first section, "[Name]" sections, and "key = value" lines inside them.
// The sprite and sound imports use it: the frame is the same for both,
// so the reader knows nothing of either.
//
//   ExportDescriptionReader reader(text, folder, {"SoundDef"});
//   while (auto item = reader.next())
//       if (item == ExportDescriptionReader::Key && reader.name().compare("group", Qt::CaseInsensitive) == 0)
//           reader.intValue(group);
//
// A key or option line whose value is not read is skipped; a malformed value
// leaves the caller's field as it was and skips the rest of its line.

#include "core/base/qmugenlexer.h"

#include <QString>
#include <QStringList>

class ExportDescriptionReader
{
public:
    enum Item {
        End = 0,      // end of the text
        Option,       // a line outside any section that begins with an identifier: name()
        SectionStart, // "[name]" with one of the section names (matched exactly): name()
        SectionEnd,   // the current section is over
        Key,          // a line inside a section that begins with an identifier: name()
    };

    // text: the whole description; folder: where its file values are looked
    // for; sections: the section names that open sections.
    ExportDescriptionReader(const QString& text, const QString& folder, const QStringList& sections);

    Item next();
    // The identifier of the current option or key, or the current section's name.
    QString name() const { return m_name; }

    // "= integer": true and value set, or false and value untouched.
    bool intValue(int& value);
    // "= integer , integer".
    bool pairValue(int& first, int& second);
    // "= text" up to the line end or a ';', trimmed, joined to the folder
    // (Windows separators and letter case resolved). A name that would leave
    // the folder (absolute, a drive, "..") is refused: false, and
    // refusedFile() gives it as written.
    bool fileValue(QString& path);
    // The file value the last fileValue call refused; empty when it refused none.
    QString refusedFile() const { return m_refused; }
    // What the import tells of that refusal, naming the description file; empty when none was refused.
    QString refusal(const QString& descriptionFile) const;

private:
    // Drops what is left of the current line; m_token becomes the next line's first token.
    void finishLine();

    const QString m_text; // the lexer reads it in place
    QMugenLexer m_lexer;
    QString m_folder;
    QStringList m_sections;
    QString m_name;
    QString m_refused;
    int m_token;             // first token of the line about to be handled
    int m_last = 0;          // last token read on the open line
    bool m_lineOpen = false; // the current item's line is not consumed yet
    bool m_inSection = false;
};
