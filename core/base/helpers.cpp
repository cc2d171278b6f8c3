#include "core/base/helpers.h"

#include "core/base/qprompt.h"
#include "core/base/savefile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QObject>
#include <QTextCodec>

#include <uchardet/uchardet.h>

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
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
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

static bool reportXmlResult(bool parsed, const QString& error)
{
    if (!parsed)
        QPrompt::critical(nullptr, QStringLiteral("XML"), error, QMessageBox::Ok, QMessageBox::Ok);
    return parsed;
}

bool setXmlContent(QDomDocument& document, const QString& text)
{
    QString error;
    return reportXmlResult(document.setContent(text, &error), error);
}

bool setXmlContent(QDomDocument& document, QIODevice* device)
{
    QString error;
    const QByteArray bytes = device ? device->readAll() : QByteArray();
    return reportXmlResult(document.setContent(bytes, &error), error);
}

bool openRegularFile(QFile& file)
{
    return QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly);
}

bool readRegularFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    bytes = file.read(file.size());
    return file.error() == QFileDevice::NoError;
}

QDomElement readXmlFile(const QString& path, const QString& rootTag, QDomDocument& document)
{
    QFile file(path);
    if (!openRegularFile(file) || !setXmlContent(document, &file))
        return QDomElement();
    const QDomElement root = document.documentElement();
    return root.tagName() == rootTag ? root : QDomElement();
}

bool writeCrlfXml(const QString& path, QByteArray xml)
{
    // Auto-formatting starts the document with a line break.
    while (xml.startsWith('\n'))
        xml.remove(0, 1);
    if (!xml.endsWith('\n'))
        xml.append('\n');
    xml.replace("\r\n", "\n");
    xml.replace("\n", "\r\n");

    return writeSaveFile(path, [&](QIODevice& file) { return file.write(xml) == xml.size(); });
}

bool reconnectUnique(const QObject* sender, const char* signal, const QObject* receiver, const char* method)
{
    QObject::disconnect(sender, signal, receiver, method);
    return bool(QObject::connect(sender, signal, receiver, method, Qt::AutoConnection));
}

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
    device->seek(0);

    QByteArray charset;
    uchardet_t detector = uchardet_new();
    if (detector) {
        if (uchardet_handle_data(detector, content.constData(), size_t(content.size())) == 0) {
            uchardet_data_end(detector);
            charset = uchardet_get_charset(detector);
        }
        uchardet_delete(detector);
    }

    // Plain ASCII fits every code page, so the configured one decides.
    const QByteArray upper = charset.toUpper();
    if (!charset.isEmpty() && upper != "ASCII" && upper != "US-ASCII") {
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
        if (entry.isNull())
            return asWritten;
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
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toLower();
}

QString nativeFileList(const QStringList& files)
{
    QStringList shown;
    for (const QString& file : files)
        shown.append(QDir::toNativeSeparators(file));
    return shown.join(QLatin1Char('\n'));
}

bool removeDir(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.isDir())
        return true;
    return QDir(path).removeRecursively();
}
