/*
 * Gathers routines for save names, file and XML reading, text encodings, paths and signal
 * connections. The file readers check the size against the ceiling of the file's kind before
 * taking its bytes, and XML goes through a streaming pass before a DOM is built from it. Problems
 * are handed back as translated text, where an empty string means there is none. The limits are
 * variables shared by the whole file, and their setters return the old value so that a caller can
 * put it back.
 */
#include "core/base/helpers.h"

#include "core/base/qprompt.h"
#include "core/base/savefile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QObject>
#include <QLocale>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <utility>

#include <uchardet/uchardet.h>

#include <cmath>

const char* const fileFilters[8] = {
    "Constants (*.cns);;States (*.st);;Text (*.txt);;Lua script (*.lua)",
    "Animations (*.air)",
    "Commands (*.cmd)",
    "Definitions (*.def)",
    "Sprites (*.sff)",
    "Sounds (*.snd)",
    "WAVEform Audio Format (*.wav)",
    "Parvane Export (*.pve)",
};

// The position is the code page number that codePageCodec() takes: 1 is UTF-8 and 16 is Shift-JIS.
// Moving an entry changes what an existing number selects. Entry 0 has no name and stands for the
// locale's codec.
const char* const codePageNames[47] = {
    "",           "UTF-8",      "UTF-16",      "UTF-16BE",   "UTF-16LE",   "UTF-32",     "UTF-32BE",
    "UTF-32LE",   "Big5",       "Big5-HKSCS",  "eucJP",      "eucKR",      "GB2312",     "GBK",
    "GB18030",    "JIS7",       "Shift-JIS",   "TSCII",      "KOI8-R",     "KOI8-U",     "ISO8859-1",
    "ISO8859-2",  "ISO8859-3",  "ISO8859-4",   "ISO8859-5",  "ISO8859-6",  "ISO8859-7",  "ISO8859-8",
    "ISO8859-8-i", "ISO8859-9", "ISO8859-10",  "ISO8859-13", "ISO8859-14", "ISO8859-15", "IBM 850",
    "IBM 866",    "CP874",      "CP1250",      "CP1251",     "CP1252",     "CP1253",     "CP1254",
    "CP1255",     "CP1256",     "CP1257",      "CP1258",     "TIS-620",
};

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return QPrompt::getSaveFileName(parent, caption, dir, filter, nullptr);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        const QString& suffix)
{
    const QString chosen = getSaveFileName(parent, caption, dir, filter);
    // An empty name is passed on as it is, and a name that already has a suffix keeps it, even a
    // different one.
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    // Both "kfm" and "kfm." become "kfm.def" for the suffix "def". This path is not the one chosen
    // in the dialog, so an existing file under it needs a question of its own; any answer but Yes
    // returns an empty string, as if nothing had been chosen.
    const QString path = (chosen.endsWith(QLatin1Char('.')) ? chosen : chosen + QLatin1Char('.')) + suffix;
    if (QFileInfo::exists(path)
        && QPrompt::question(parent, caption,
                             QObject::tr("%1 already exists. Do you want to replace it?")
                                 .arg(QDir::toNativeSeparators(path)),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return QString();
    return path;
}

namespace {

// Indexed by int(FileKind), so the order must follow the enum. The shifts by 20 give MiB and the
// one by 30 gives GiB.
qint64 fileCeilings[] = {
    qint64(512) << 20, // FileKind::Media
    qint64(1) << 20,   // FileKind::Palette
    qint64(32) << 20,  // FileKind::Text
    qint64(16) << 20,  // FileKind::Animations
    qint64(1) << 30,   // FileKind::Sounds
};

// With the byte ceiling, what a text shown and saved in its editor may take
// in a 4 GiB address space.
qint64 textLines = 2000000;

int elementLimit = 1000000;

QString xmlError(const QString& source, qint64 line, const QString& error)
{
    const QString name = source.isEmpty() ? QObject::tr("XML text") : QDir::toNativeSeparators(source);
    return QObject::tr("%1, line %2: %3").arg(name).arg(line).arg(error);
}

// Walks the elements before the DOM sees them, so a deep nesting or a flood
// of elements is refused at once. Fed a line at a time, the reader tells an
// error (one of encoding too) at the line it is on. The problem, naming the
// source and the line; empty when the document took the XML.
template <class Xml>
QString xmlProblem(QDomDocument& document, const Xml& xml, const QString& source)
{
    QXmlStreamReader reader;
    // With namespaces off, a prefix that is not declared, as in "<a:b/>", is no error.
    reader.setNamespaceProcessing(false);
    qsizetype fed = 0;
    int depth = 0;
    int elements = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // An empty element yields a start and an end token as well, so siblings add to the count
        // but not to the depth: "<a><b/><c/></a>" reaches depth 2 with 3 elements.
        if (token == QXmlStreamReader::StartElement && ++depth > xmlDepthLimit)
            return xmlError(source, reader.lineNumber(),
                            QObject::tr("elements nested deeper than %1 levels").arg(xmlDepthLimit));
        if (token == QXmlStreamReader::StartElement && ++elements > elementLimit)
            return xmlError(source, reader.lineNumber(),
                            QObject::tr("more than %1 elements").arg(elementLimit));
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token == QXmlStreamReader::EndDocument)
            break;
        if (token != QXmlStreamReader::Invalid)
            continue;
        // The reader begins without data, so its first token is Invalid with a premature end,
        // which here only asks for the next line. Any other error is final, and so is a premature
        // end once all of xml has been fed; empty XML therefore fails in the first round.
        if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError || fed == xml.size())
            return xmlError(source, reader.lineNumber(), reader.errorString());
        const qsizetype end = xml.indexOf('\n', fed);
        const qsizetype next = end < 0 ? xml.size() : end + 1;
        reader.addData(xml.mid(fed, next - fed));
        fed = next;
    }
    QString error;
    int line = 0;
    // The DOM parser reads the whole text again and can still refuse it; then its own line and
    // message are reported.
    if (!document.setContent(xml, &error, &line))
        return xmlError(source, line, error);
    return QString();
}

template <class Xml>
bool parseXml(QDomDocument& document, const Xml& xml, const QString& source, QString* problem)
{
    QString found = xmlProblem(document, xml, source);
    // Taken before the move below, after which found can no longer be relied on.
    const bool parsed = found.isEmpty();
    if (problem)
        *problem = std::move(found);
    return parsed;
}

// The first of "<path>.bad", "<path>.bad.2", ... that names nothing yet.
QString freeAsideName(const QString& path)
{
    QString aside = path + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".bad.%1").arg(n);
    return aside;
}


} // namespace

int xmlElementLimit()
{
    return elementLimit;
}

int setXmlElementLimit(int elements)
{
    return std::exchange(elementLimit, elements);
}

bool setXmlContent(QDomDocument& document, const QString& text, const QString& source, QString* problem)
{
    return parseXml(document, text, source, problem);
}

bool setXmlContent(QDomDocument& document, QIODevice* device, QString* problem)
{
    // Only a QFile has a name to report and a ceiling to keep; another device is read to its end
    // without a size check. A null device counts as empty XML and gives a parse error.
    auto* file = qobject_cast<QFile*>(device);
    const QString source = file ? file->fileName() : QString();
    if (file) {
        QString refusal = fileCeilingProblem(*file, FileKind::Text);
        if (!refusal.isEmpty()) {
            if (problem)
                *problem = std::move(refusal);
            return false;
        }
    }
    const QByteArray bytes = device ? device->readAll() : QByteArray();
    return parseXml(document, bytes, source, problem);
}

bool openRegularFile(QFile& file)
{
    // The check comes first because opening a FIFO can block.
    return QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly);
}

qint64 fileCeiling(FileKind kind)
{
    return fileCeilings[int(kind)];
}

qint64 setFileCeiling(FileKind kind, qint64 bytes)
{
    return std::exchange(fileCeilings[int(kind)], bytes);
}

QString fileCeilingProblem(const QFile& file, FileKind kind)
{
    const qint64 size = file.size();
    // A file of exactly the ceiling passes: with 1 MiB, 1048576 bytes are accepted and 1048577 are
    // refused.
    if (size <= fileCeiling(kind))
        return QString();
    const QLocale locale = QLocale::c();
    // arg() with several strings fills all marks in one pass, so a "%2" inside a file name is not
    // taken for a mark.
    return QObject::tr("%1 holds %2 bytes, more than the %3 the editor reads of such a file.")
        .arg(QDir::toNativeSeparators(file.fileName()), locale.toString(size),
             locale.formattedDataSize(fileCeiling(kind)));
}

qint64 textLineCeiling()
{
    return textLines;
}

qint64 setTextLineCeiling(qint64 lines)
{
    return std::exchange(textLines, lines);
}

QString textLinesProblem(const QString& path, qint64 lines)
{
    if (lines <= textLines)
        return QString();
    const QLocale locale = QLocale::c();
    return QObject::tr("%1 holds %2 lines, more than the %3 lines the editor reads of a text.")
        .arg(QDir::toNativeSeparators(path), locale.toString(lines), locale.toString(textLines));
}

// A refusal text is set only when the file is above its ceiling. A file that does not open or
// fails while being read has ok unset and no refusal, which is how a caller tells the cases apart.
FileRead readRegularFile(const QString& path, FileKind kind)
{
    FileRead read;
    QFile file(path);
    if (!openRegularFile(file))
        return read;
    read.refusal = fileCeilingProblem(file, kind);
    if (!read.refusal.isEmpty())
        return read;
    read.bytes = file.read(file.size());
    read.ok = file.error() == QFileDevice::NoError;
    // What was read before an error is dropped, so a cut-off file cannot pass for a whole one.
    if (!read.ok)
        read.bytes.clear();
    return read;
}

// Every failure gives a null element, but problem gets a text only from setXmlContent(). A file
// that does not open leaves it untouched, and a different root tag leaves it empty.
QDomElement readXmlFile(const QString& path, const QString& rootTag, QDomDocument& document, QString* problem)
{
    QFile file(path);
    if (!openRegularFile(file) || !setXmlContent(document, &file, problem))
        return QDomElement();
    const QDomElement root = document.documentElement();
    return root.tagName() == rootTag ? root : QDomElement();
}

namespace {

// Why the regular file at path gives no document with that root (it does not
// open, is above the text ceiling, is not well-formed or has another root);
// empty when it does.
QString xmlFileProblem(const QString& path, const QString& rootTag, QDomDocument& document)
{
    // Both callers have already checked that path is a regular file, so this open does not wait on
    // a FIFO.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QObject::tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    QString problem = fileCeilingProblem(file, FileKind::Text);
    if (problem.isEmpty())
        problem = xmlProblem(document, file.readAll(), path);
    if (problem.isEmpty() && document.documentElement().tagName() != rootTag)
        problem = QObject::tr("%1 was not read: its first element is <%2>, not <%3>.")
                      .arg(QDir::toNativeSeparators(path), document.documentElement().tagName(), rootTag);
    return problem;
}

} // namespace

QDomElement readNamedXmlFile(const QString& path, const QString& rootTag, QDomDocument& document,
                             QString* problem)
{
    const QFileInfo info(path);
    // A missing file is no problem: the element is null and problem is left alone, unlike for a
    // file that exists but cannot be used.
    if (!info.exists())
        return QDomElement();
    // A FIFO or a device is never opened: open() could block start-up.
    QString found = info.isFile() ? xmlFileProblem(path, rootTag, document)
                                  : QObject::tr("%1 could not be read: it is not a regular file.")
                                        .arg(QDir::toNativeSeparators(path));
    if (found.isEmpty())
        return document.documentElement();
    if (problem)
        *problem = std::move(found);
    return QDomElement();
}

// Has to run before the settings are written again, as that would replace the unreadable file.
// True means there is nothing to keep aside: no regular file, or one that reads well. False is
// returned whether or not the rename worked, and only the text in problem tells which.
bool keepUnreadableSettings(const QString& path, const QString& rootTag, QString* problem)
{
    // Only a regular file can be read, and is worth keeping.
    if (!QFileInfo(path).isFile())
        return true;
    QDomDocument document;
    const QString found = xmlFileProblem(path, rootTag, document);
    if (found.isEmpty())
        return true;
    // A folder that refuses the rename refuses the write at exit as well.
    const QString aside = freeAsideName(path);
    const QString name = QFileInfo(path).fileName();
    const QString done =
        QFile::rename(path, aside)
            ? QObject::tr("The file was kept as %1. The editor starts with the default settings and writes a new "
                          "%2 when it closes.")
                  .arg(QDir::toNativeSeparators(aside), name)
            : QObject::tr("The file could not be renamed and stays as it is. The editor starts with the default "
                          "settings.");
    if (problem)
        *problem = found + QStringLiteral("\n\n") + done;
    return false;
}

bool writeCrlfXml(const QString& path, QByteArray xml)
{
    // Auto-formatting starts the document with a line break.
    while (xml.startsWith('\n'))
        xml.remove(0, 1);
    if (!xml.endsWith('\n'))
        xml.append('\n');
    // Brings all line ends to "\n" first. Without this step an existing "\r\n" would turn into
    // "\r\r\n" in the next one.
    xml.replace("\r\n", "\n");
    xml.replace("\n", "\r\n");

    // A short write counts as a failure, as the callback compares the bytes written with the full
    // size.
    return writeSaveFile(path, [&](QIODevice& file) { return file.write(xml) == xml.size(); });
}

QString plainDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', qMax(0, decimals));
    // Zeros are cut only behind a decimal point, or "100" would shrink to "1". With 3 decimals 2.5
    // goes from "2.500" to "2.5", and 3 goes from "3.000" over "3." to "3". The loop needs no
    // lower bound because it stops at the point at the latest.
    if (text.contains(QLatin1Char('.'))) {
        qsizetype end = text.size();
        while (text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (text.at(end - 1) == QLatin1Char('.'))
            --end;
        text.truncate(end);
    }
    // A small negative value can round to nothing: -0.0004 with 3 decimals gives "-0.000", which
    // was cut to "-0" above.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool reconnectUnique(const QObject* sender, const char* signal, const QObject* receiver, const char* method)
{
    // Removes every earlier connection of this pair, so exactly one is left afterwards.
    // Qt::UniqueConnection would instead fail on an existing one, and the result could not be told
    // from a real failure.
    QObject::disconnect(sender, signal, receiver, method);
    return bool(QObject::connect(sender, signal, receiver, method, Qt::AutoConnection));
}

// A sender without the signal is passed over quietly, where a plain connect() would print a
// warning. The signature is normalized because indexOfSignal() compares exact text: "changed(
// const QString & )" is looked up as "changed(QString)".
void linkIfOffered(QObject* sender, const char* signal, QObject* receiver, const char* slot, bool link)
{
    // signal + 1: past the code digit that SIGNAL() puts in front.
    if (!sender || sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) < 0)
        return;
    if (link)
        reconnectUnique(sender, signal, receiver, slot);
    else
        QObject::disconnect(sender, signal, receiver, slot);
}

// The signature is given plain, without the code digit of SLOT(). The lookup uses all of it, but
// invokeMethod() wants the bare name: "goTo(int)" is called as "goTo", with the type taken from
// the argument.
bool invokeIfOffered(QObject* object, const char* signature, QGenericArgument argument)
{
    if (!object)
        return false;
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    if (object->metaObject()->indexOfMethod(normalized.constData()) < 0)
        return false;
    const QByteArray name = normalized.left(normalized.indexOf('('));
    return QMetaObject::invokeMethod(object, name.constData(), argument);
}

QTextCodec* codePageCodec(int codePage)
{
    // Number 0 and numbers outside the table mean the locale's codec, as does a name below for
    // which Qt has no codec.
    if (codePage <= 0 || codePage >= codePageCount)
        return QTextCodec::codecForLocale();
    QByteArray name(codePageNames[codePage]);
    // Qt no longer knows JIS7 by that name; it is ISO-2022-JP.
    if (name == "JIS7")
        name = "ISO-2022-JP";
    QTextCodec* codec = QTextCodec::codecForName(name);
    return codec ? codec : QTextCodec::codecForLocale();
}

QTextCodec* detectCodec(QIODevice* device, int codePage)
{
    if (!device)
        return codePageCodec(codePage);
    const QByteArray content = device->readAll();
    // Back to the start so that the text can be read again with the codec found; the device has to
    // be seekable.
    device->seek(0);

    QByteArray charset;
    uchardet_t detector = uchardet_new();
    if (detector) {
        if (uchardet_handle_data(detector, content.constData(), size_t(content.size())) == 0) {
            uchardet_data_end(detector);
            // The name belongs to the detector, so it is copied into charset before
            // uchardet_delete(). uchardet_data_end() must come first, since it is what settles the
            // result.
            charset = uchardet_get_charset(detector);
        }
        uchardet_delete(detector);
    }

    // Plain ASCII fits every code page, so the configured one decides.
    const QByteArray upper = charset.toUpper();
    if (!charset.isEmpty() && upper != "ASCII" && upper != "US-ASCII") {
        // A charset that Qt has no codec for falls through to the configured code page, like a
        // text whose charset was not detected.
        if (QTextCodec* codec = QTextCodec::codecForName(charset))
            return codec;
    }
    return codePageCodec(codePage);
}

namespace {
// The entry of the folder whose name equals part without regard to case, the
// exact spelling first; a null string when there is none.
QString matchEntry(const QString& folder, const QString& part)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + part))
        return part;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // Null rather than merely empty, because resolveFilePath() tests with isNull().
    return QString();
}
} // namespace

QString resolveFilePath(const QString& written)
{
    QString asWritten = written;
    asWritten.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (asWritten.isEmpty())
        return asWritten;
    // Cleaned first, as Windows resolves "sub/../x" without needing "sub".
    asWritten = QDir::cleanPath(asWritten);
    if (QFileInfo::exists(asWritten))
        return asWritten;

    // From the deepest folder that exists as written, each further part is
    // matched without regard to case.
    QString base = asWritten;
    // Parts are taken off the end until the remaining base exists. For "Chars/KFM.def" where only
    // "chars/kfm.def" is on disk, rest becomes "Chars", "KFM.def" with an empty base, and the loop
    // below builds "chars" and then "chars/kfm.def".
    QStringList rest;
    for (;;) {
        const int cut = int(base.lastIndexOf(QLatin1Char('/')));
        if (cut < 0) {
            rest.prepend(base);
            base.clear();
            break;
        }
        rest.prepend(base.mid(cut + 1));
        base.truncate(cut);
        // The cut was at the leading slash of an absolute path, so the search goes down from the
        // root.
        if (base.isEmpty()) {
            base = QStringLiteral("/");
            break;
        }
        if (QFileInfo::exists(base))
            break;
    }
    QString path = base;
    for (const QString& part : std::as_const(rest)) {
        const QString entry = matchEntry(path.isEmpty() ? QStringLiteral(".") : path, part);
        // One part without a match gives up the whole search, and the caller gets the cleaned path
        // as it was written, not a half-corrected one.
        if (entry.isNull())
            return asWritten;
        // An empty path stands for the current folder. The first entry is taken alone, so a
        // relative path stays relative without a leading "./".
        if (path.isEmpty())
            path = entry;
        else
            path += (path.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + entry;
    }
    return path;
}

QString samePathKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // A path that does not exist has no canonical form, so its absolute one is used. Lower case
    // makes spellings that differ only in case equal, which makes this a key for comparing and not
    // a path to open.
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toLower();
}

QString nativeFileList(const QStringList& files)
{
    QStringList shown;
    for (const QString& file : files)
        shown.append(QDir::toNativeSeparators(file));
    return shown.join(QLatin1Char('\n'));
}

QStringList namesToldApart(const QStringList& names, const QStringList& folders)
{
    const auto tail = [](const QStringList& parts, int depth) {
        return parts.mid(qMax(0, int(parts.size()) - depth)).join(QLatin1Char('/'));
    };
    QList<QStringList> parts;
    for (const QString& folder : folders)
        parts << QDir::fromNativeSeparators(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList texts;
    for (int i = 0; i < names.size(); ++i) {
        QString text = names.at(i);
        // value() gives an empty list when there are fewer folders than names; such a name stays
        // as it is.
        const QStringList& own = parts.value(i);
        for (int depth = 1; depth <= own.size(); ++depth) {
            bool alike = false;
            for (int j = 0; j < names.size() && !alike; ++j) {
                // At depth 1 an equal name is enough to need a folder; deeper, the folders shown
                // so far must be equal too. Two "a.def" in "x/kfm" and "y/kfm" first get "(kfm)",
                // which is still alike, and then "(x/kfm)" and "(y/kfm)". Names in identical
                // folders end with their full folder.
                if (j != i && names.at(j) == names.at(i))
                    alike = depth == 1 || tail(parts.value(j), depth - 1) == tail(own, depth - 1);
            }
            if (!alike)
                break;
            text = QStringLiteral("%1 (%2)").arg(names.at(i), QDir::toNativeSeparators(tail(own, depth)));
        }
        texts << text;
    }
    return texts;
}

bool removeDir(const QString& path)
{
    const QFileInfo info(path);
    // Tested before isDir(), which follows links: only the link is removed and the folder it
    // points to keeps its content.
    if (info.isSymLink())
        return QFile::remove(path);
    // A path that is no folder, be it missing or a plain file, is left alone and counts as
    // success.
    if (!info.isDir())
        return true;
    return QDir(path).removeRecursively();
}
