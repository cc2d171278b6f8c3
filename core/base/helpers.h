#pragma once
// Small shared helpers: the file-dialog filters, the fallback code pages of
// "default_codepage", a save dialog, an XML loader that hands on parse errors,
// a connection that is never doubled, the encoding guess of text readers and
// the removal of a folder with everything in it.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QDomDocument;
class QDomElement;
class QFile;
class QIODevice;
class QTextCodec;
class QWidget;

// Filters of the file dialogs, indexed 0 to 7; entry 0 holds four filters.
extern const char* const fileFilters[8];
const int fileFilterCount = 8;

// Fallback code pages, indexed by "default_codepage"; entry 0 is empty and
// stands for the system's local encoding.
extern const char* const codePageNames[47];
const int codePageCount = 47;

// The save-file dialog (through QPrompt); empty when cancelled.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
// The same, with "." and suffix added to a chosen name that has no suffix, as
// the lists that show such files find them only by it. The dialog did not ask
// about the name so made: an existing file of that name is replaced only
// when the user says so (empty otherwise).
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        const QString& suffix);

// Parse XML into the document; a parse error, or nesting deeper or more
// elements than any file of the editor needs (the DOM takes minutes over a
// deep one, and gigabytes over a flat one), gives false and, in problem, a
// text naming the source (the device's file, or the name given) and the
// line; so does a file above the text ceiling, before it is read. The caller
// tells it (QPrompt::xmlProblem, for the editor's own files); nothing here
// opens a box.
bool setXmlContent(QDomDocument& document, const QString& text, const QString& source, QString* problem);
bool setXmlContent(QDomDocument& document, QIODevice* device, QString* problem);
// The deepest nesting of elements setXmlContent takes.
const int xmlDepthLimit = 64;
// The most elements setXmlContent takes: 1,000,000 (the largest shipped file
// holds 13,000). Tests lower it; the setter gives the previous one.
int xmlElementLimit();
int setXmlElementLimit(int elements);

// Reads one of the editor's own XML files into the document: its root element
// when the file opens, parses and its root has the tag; a null element
// otherwise, with problem set when the file did not parse.
QDomElement readXmlFile(const QString& path, const QString& rootTag, QDomDocument& document, QString* problem);

// As readXmlFile, but a file that is there and gives no such document (not a
// regular file, not opened, another root) sets problem too; a missing file
// is no fault.
QDomElement readNamedXmlFile(const QString& path, const QString& rootTag, QDomDocument& document,
                             QString* problem);

// Before a settings file that the editor writes back when it closes is read:
// a file there that does not read (not well-formed, another root element,
// above the text ceiling) is renamed with ".bad" added, so the defaults
// written at exit replace nothing. False when the file was found unreadable,
// with problem naming the fault and what was done.
bool keepUnreadableSettings(const QString& path, const QString& rootTag, QString* problem);

// Writes XML made by an auto-formatting QXmlStreamWriter the way the editor's
// own files are written: no leading line break, CR LF line ends, a final line
// end, the file replaced only once every byte is written. False on failure.
bool writeCrlfXml(const QString& path, QByteArray xml);

// A number as plain decimal text, as the engine's files hold numbers: fixed
// notation rounded to at most that many decimals, never an exponent, without
// trailing zeros or a bare point (2.5, 1000000, 0), "-0" written as 0. A value
// that is not finite gives 0.
QString plainDecimal(double value, int decimals);

// Removes any identical connection first, so the pair is connected exactly once.
bool reconnectUnique(const QObject* sender, const char* signal, const QObject* receiver, const char* method);

// Connects (once) or disconnects a signal of an optional component: nothing
// when the sender is null or its class lacks the signal.
void linkIfOffered(QObject* sender, const char* signal, QObject* receiver, const char* slot, bool link);

// Calls the object's method of that signature ("updateMenu()", "definePos(int)")
// when its class offers one, so a caller works with or without the component;
// false when the object is null or lacks the method.
bool invokeIfOffered(QObject* object, const char* signature, QGenericArgument argument = QGenericArgument());

// Guesses the encoding of the device's content and rewinds it to position 0.
// Falls back to the code page at the index (0, or outside the table: the
// system's encoding) when nothing usable is detected. Never null.
QTextCodec* detectCodec(QIODevice* device, int codePage);

// The codec of the fallback code page at the index (0, or outside the table:
// the system's encoding). Never null.
QTextCodec* codePageCodec(int codePage);

// Opens the file for reading only when it is a regular file: a folder, a
// device or a FIFO could give no text, never end or block the open.
bool openRegularFile(QFile& file);

// The most a whole-file read takes of each kind of file, what its format can
// hold: a wrong pick (a video, a disk image) is refused instead of read.
// An animation or sound archive is held whole with what its editor makes of
// it, so its ceiling is what fits in 4 GB of address space with the window:
// an AIR file takes about 140 bytes a byte (its frames and the text window
// of an action), an SND archive about 1 (bench_ceilings measures both).
enum class FileKind {
    Media,      // an image or a sound sample: 512 MiB
    Palette,    // a palette file: 1 MiB
    Text,       // a text or XML file: 32 MiB
    Animations, // an AIR file: 16 MiB
    Sounds,     // an SND archive: 1 GiB
};
qint64 fileCeiling(FileKind kind);
// Sets the ceiling of a kind (tests lower them); gives the previous one.
qint64 setFileCeiling(FileKind kind, qint64 bytes);
// Empty when the file is within the ceiling of its kind; otherwise a message
// naming the file, its size and the ceiling.
QString fileCeilingProblem(const QFile& file, FileKind kind);
// The most lines a text document takes: a line costs the editor far more
// than its characters, so a text of short lines is bound by its lines.
qint64 textLineCeiling();
qint64 setTextLineCeiling(qint64 lines);
// Empty when a text of that many lines is within the line ceiling;
// otherwise a message naming the file, its lines and the ceiling.
QString textLinesProblem(const QString& path, qint64 lines);
// A whole-file read: the bytes, or why there are none. The caller tells the
// refusal where its other failures go (a box, the issue list, a script's error).
struct FileRead
{
    QByteArray bytes;
    // Why the file was refused (larger than its ceiling); empty when it was
    // read, and when it is missing, not a regular file or does not read:
    // the caller's own words name those.
    QString refusal;
    bool ok = false;
    explicit operator bool() const { return ok; }
};
// The whole content of a regular file within the ceiling of its kind, never
// more than its size.
FileRead readRegularFile(const QString& path, FileKind kind);

// The path of a file named on Windows: a backslash read as "/", the path cleaned, and
// each part that does not exist as written matched without regard to case in
// its folder. The cleaned path as written when nothing matches.
QString resolveFilePath(const QString& written);
// One key for every spelling of one file (links, letter case on a Windows
// share): its canonical path, or its absolute path when it does not exist,
// in lower case.
QString samePathKey(const QString& path);
// File names as a message lists them: one a line, in the system's spelling.
QString nativeFileList(const QStringList& files);
// Names as a list shows them when some read alike (the project tabs, the
// recent projects): each name another one shares gets as many of its
// folder's last parts as tell the two apart, "Kung Fu Man (chars/kfm)".
// folders[i] is the absolute folder of names[i].
QStringList namesToldApart(const QStringList& names, const QStringList& folders);

// Deletes the folder with everything in it; true when no folder is left at
// the path (also when none was there; a file there is left alone). Links
// inside are removed, never followed, and a link at the path itself is
// removed alone, so nothing outside the folder is touched.
bool removeDir(const QString& path);
