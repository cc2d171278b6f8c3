#pragma once
// The text document of a project file (definitions, commands, states) or of
// the animation text: its text, path and encoding, a syntax processor of the
// kind the text looks like, and the processor's outline, rebuilt one second
// after the last change. It reads files with their encoding guessed, writes
// them back with CR LF line ends and, for the Unicode encodings, a
// byte-order mark, and takes part in file watching. It also owns the two
// process-wide syntax vocabularies.

#include "core/base/filestamps.h"
#include "texteditor/document/qelementtexteditor.h"
#include "texteditor/document/textcursorstate.h"

#include <QByteArray>
#include <functional>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTimer>

class QLuaSyntaxProperties;
class QMugenSyntaxProperties;
class QSyntaxProcessor;

class QSyntaxTextEditor : public QElementTextEditor
{
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition)

public:
    QSyntaxTextEditor(quint32 version, bool withHierarchy);
    ~QSyntaxTextEditor() override;

    QString fileName() override;
    // One undo step: the text read replaces the document's, which is then
    // unmodified; undoing it brings back the text as it was, modified.
    void reload(const QString& path) override;

    void setSyntax(int kind);
    // Gives the M.U.G.E.N. processor the current action lookup.
    void handOverActions();
    static int guessSyntax(const QString& text);

    // False, leaving the document as it was, when the file is missing or
    // unreadable. A path written on Windows ("\", another letter case) is
    // found on any system; the document keeps the path that was found.
    bool load(const QString& path, int codePage, bool keepName);
    // Replaces the file only once every byte is written; false, with the
    // document's path, modified flag and encoding unchanged, when the write
    // fails, runs short of memory (told in a message) or a character cannot
    // be written in the encoding and the user does not take UTF-8. keepName writes a copy: the document keeps its
    // path, modified flag and encoding.
    bool saveToFile(const QString& path, bool forceUtf8, bool keepName);
    // Writes another text as a copy of this document would be written: in
    // its encoding, the document left as it is.
    bool saveCopy(const QString& path, const QString& text);
    // Saves to the document's own file; false when it has none on disk.
    bool save();
    void clear();
    void setText(const QString& text);
    // The text with "\n" between lines; characters Qt's plain text
    // would change (no-break spaces, line separators) are kept.
    QString text() const;

    // Takes the file as the document's own and watches it.
    void setPath(const QString& newPath);
    // Whether the own file changed on disk since this model last read or
    // wrote it (false for a file it never did).
    bool changedOnDisk() const { return m_onDisk.changed(path); }
    // The own file as it is now counts as read: it was compared with what
    // the model holds.
    void noteOnDisk() { m_onDisk.note(path); }

    // What reading the vocabularies found for the author to hear: files that
    // did not read (errors) and entries one of them left out (warnings). The
    // window tells them; nothing here opens a box.
    struct SyntaxFileNotes
    {
        QStringList errors;
        QStringList warnings;
    };
    static SyntaxFileNotes loadSyntaxProperties(const QString& folder);
    static void freeSyntaxProperties();
    static QMugenSyntaxProperties* mugenProperties;
    // The M.U.G.E.N. vocabulary, an empty one when none was loaded; never null.
    static QMugenSyntaxProperties* mugenVocabulary();
    static QLuaSyntaxProperties* luaProperties;
    // The Lua vocabulary, likewise.
    static QLuaSyntaxProperties* luaVocabulary();

    // Operations of the script cursor.
    bool atLineStart() const;
    bool atLineEnd() const;
    bool atStart() const;
    bool atEnd() const;
    int lineNumber() const;
    int columnNumber() const;
    int position() const;
    void setPosition(int position);
    QString selectedText() const;
    void movePosition(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode, int count);
    void select(QTextCursor::SelectionType type);
    void clearSelection();
    void insertText(const QString& text);
    bool sectionExists(const QString& name) const;
    QString findValue(const QString& section, const QString& key) const;

    TextCursorState cursorState;
    QTextCursor cursor;
    // Whether the M.U.G.E.N. processors of this document mark errors.
    bool checkErrors = true;
    // Whether the project's animations hold an action; handed to the
    // M.U.G.E.N. processors this document makes. Empty: none is checked.
    std::function<bool(int)> actionExists;
    // Whether the command file names a command so; handed over alike.
    std::function<bool(const QString&)> commandExists;
    QTimer hierarchyTimer;
    QString path;
    QByteArray codecName = "UTF-8";
    // Why the last read refused its file (larger or longer than a text may
    // be); empty after a read and for a file that is missing or does not read.
    QString readRefusal;
    QSyntaxProcessor* processor = nullptr;
    bool hierarchyEnabled;
    // Set by the last saveToFile that stopped at a question the user
    // declined or at a message it showed, so callers do not report it again.
    bool saveStoppedByPrompt = false;

signals:
    void hierarchyUpdated();
    // Around reload, so a view can keep its caret and scroll position.
    void aboutToReload();
    void reloaded();
    // A file read's steps: 0 of total first, then one step a line checked
    // and one for the outline; goOn is not asked, a read runs to its end.
    void progress(uint current, uint total, bool& goOn);

public slots:
    void updateHierarchy();
    void docChanged();

private:
    // load's reading; undoable replaces the text as one undo step.
    bool read(const QString& path, int codePage, bool keepName, bool undoable);
    // The bytes of the text in the encoding, or in UTF-8 when the user takes
    // it for characters the encoding cannot hold; empty codec name when the
    // save must not go on.
    QByteArray encodedText(const QString& target, QByteArray& codec, QString content) const;
    // Writes content, or the document's text when it is null; a save short
    // of memory is told and fails.
    bool writeText(const QString& target, bool forceUtf8, bool keepName, const QString* content);
    // Encodes and writes; codec becomes the encoding written, or empty when
    // the author declined the save.
    bool writeBytes(const QString& target, QByteArray& codec, const QString& content);

    FileStamps m_onDisk;
};
