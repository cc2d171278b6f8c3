/*
 * Shared helpers: file dialog filters, XML parsing that reports its own errors, signal connections
 * without duplicates, and the choice of a text codec. Both XML loaders end in reportXmlResult, and
 * detectCodec falls back on codePageCodec, which looks the configured number up in codePageNames.
 */
#include "app/helpers.h"

#include "app/qprompt.h"

#include <QDomDocument>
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

// The position in this table is the number codePageCodec receives: 1 gives UTF-8, 16 gives
// Shift-JIS. Inserting or reordering names changes what an existing number selects.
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

static bool reportXmlResult(bool parsed, const QString& error)
{
    if (!parsed)
        QPrompt::critical(nullptr, QStringLiteral("XML"), error, QMessageBox::Ok, QMessageBox::Ok);
    return parsed;
}

bool setXmlContent(QDomDocument& document, const QString& text)
{
    QString error;
    // The error text is bound by reference, so reportXmlResult sees what setContent wrote
    // whichever argument is evaluated first.
    return reportXmlResult(document.setContent(text, &error), error);
}

bool setXmlContent(QDomDocument& document, QIODevice* device)
{
    QString error;
    const QByteArray bytes = device ? device->readAll() : QByteArray();
    return reportXmlResult(document.setContent(bytes, &error), error);
}

bool reconnectUnique(const QObject* sender, const char* signal, const QObject* receiver, const char* method)
{
    // Removes every identical connection made earlier, so repeated calls still run the slot once
    // per signal.
    QObject::disconnect(sender, signal, receiver, method);
    return bool(QObject::connect(sender, signal, receiver, method, Qt::AutoConnection));
}

static QTextCodec* codePageCodec(int codePage)
{
    if (codePage <= 0 || codePage >= codePageCount)
        return QTextCodec::codecForLocale();
    QByteArray name(codePageNames[codePage]);
    // The toolkit no longer knows JIS7 by that name; it is ISO-2022-JP.
    if (name == "JIS7")
        name = "ISO-2022-JP";
    QTextCodec* codec = QTextCodec::codecForName(name);
    return codec ? codec : QTextCodec::codecForLocale();
}

QTextCodec* detectCodec(QIODevice* device, int codePage)
{
    if (!device)
        return codePageCodec(codePage);
    // Reads from the current position to the end; the device is then put back to its start so the
    // caller can read the text itself.
    const QByteArray content = device->readAll();
    device->seek(0);

    QByteArray charset;
    uchardet_t detector = uchardet_new();
    if (detector) {
        if (uchardet_handle_data(detector, content.constData(), size_t(content.size())) == 0) {
            uchardet_data_end(detector);
            // Copied into a QByteArray here, because the string belongs to the detector and goes
            // away with uchardet_delete.
            charset = uchardet_get_charset(detector);
        }
        uchardet_delete(detector);
    }

    // Plain ASCII fits every code page, so the configured one decides.
    const QByteArray upper = charset.toUpper();
    if (!charset.isEmpty() && upper != "ASCII" && upper != "US-ASCII") {
        // A detected name for which the toolkit has no codec also falls through to the configured
        // code page.
        if (QTextCodec* codec = QTextCodec::codecForName(charset))
            return codec;
    }
    return codePageCodec(codePage);
}
