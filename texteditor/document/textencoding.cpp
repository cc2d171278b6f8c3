#include "texteditor/document/textencoding.h"

#include "core/base/helpers.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QTextCodec>

namespace TextEncoding {

namespace {

QTextCodec* byName(const char* name)
{
    return QTextCodec::codecForName(name);
}

QTextCodec* codecForBom(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return byName("UTF-8");
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)))
        return byName("UTF-32LE");
    if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return byName("UTF-32BE");
    if (bytes.startsWith("\xFF\xFE"))
        return byName("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return byName("UTF-16BE");
    return nullptr;
}

bool isValidUtf8WithNonAscii(const QByteArray& bytes)
{
    bool nonAscii = false;
    for (char c : bytes) {
        if (uchar(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    }
    if (!nonAscii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

bool hasBom(QTextCodec* codec, const QByteArray& bytes)
{
    return isUnicode(codec) && codecForBom(bytes) == codec;
}

// Whether reading the bytes and writing the text back gives the same bytes.
bool isFaithful(QTextCodec* codec, const QByteArray& bytes)
{
    bool lossless = false;
    return encode(codec, decode(codec, bytes), hasBom(codec, bytes), &lossless) == bytes && lossless;
}

} // namespace

QTextCodec* codecForBytes(const QByteArray& bytes, int codePage)
{
    QTextCodec* codec = codecForBom(bytes);
    if (!codec && isValidUtf8WithNonAscii(bytes))
        codec = byName("UTF-8");
    if (!codec) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        codec = detectCodec(&buffer, codePage);
    }
    if (isFaithful(codec, bytes))
        return codec;
    QTextCodec* fallback = codePageCodec(codePage);
    if (fallback != codec && isFaithful(fallback, bytes))
        return fallback;
    return byName("ISO-8859-1");
}

bool isUnicode(const QTextCodec* codec)
{
    return codec && codec->name().toUpper().startsWith("UTF-");
}

bool holdsNul(const QByteArray& bytes)
{
    QTextCodec* codec = codecForBom(bytes);
    if (!codec)
        return bytes.contains('\0');
    return decode(codec, bytes).contains(QChar(0));
}

QString decode(QTextCodec* codec, const QByteArray& bytes)
{
    return codec->toUnicode(bytes);
}

QByteArray encode(QTextCodec* codec, const QString& text, bool bom, bool* lossless)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    // The mark is written as the encoded U+FEFF through the same state, so it
    // always matches the byte order the encoding writes.
    const QChar mark(0xFEFF);
    QByteArray bytes = bom ? codec->fromUnicode(&mark, 1, &state) : QByteArray();
    // Room for the fewest bytes the text can take: Qt's encoders take three
    // times the text for their result at once.
    const QChar space(QLatin1Char(' '));
    QTextCodec::ConverterState unit(QTextCodec::IgnoreHeader);
    bytes.reserve(bytes.size() + text.size() * codec->fromUnicode(&space, 1, &unit).size());
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = qMin(PieceSize, text.size() - at);
        // A surrogate pair is one character: it is never cut in two.
        if (at + length < text.size() && text.at(at + length - 1).isHighSurrogate())
            --length;
        bytes.append(codec->fromUnicode(text.constData() + at, int(length), &state));
        at += length;
    }

    // Read back through one state, so a character whose bytes lie across
    // two pieces is read whole.
    QTextCodec::ConverterState back(QTextCodec::IgnoreHeader);
    const qsizetype markSize = bom ? 1 : 0;
    qsizetype readBack = 0;  // characters of the mark and the text read back so far
    bool same = state.invalidChars == 0 && state.remainingChars == 0;
    for (qsizetype at = 0; same && at < bytes.size(); at += PieceSize) {
        const QString piece =
            codec->toUnicode(bytes.constData() + at, int(qMin(PieceSize, bytes.size() - at)), &back);
        QStringView rest(piece);
        if (readBack < markSize && !rest.isEmpty()) {
            same = rest.front() == mark;
            rest = rest.mid(1);
        }
        const qsizetype inText = qMax<qsizetype>(readBack - markSize, 0);
        same = same && inText + rest.size() <= text.size() && QStringView(text).mid(inText, rest.size()) == rest;
        readBack += piece.size();
    }
    *lossless = same && back.remainingChars == 0 && readBack == markSize + text.size();
    return bytes;
}

} // namespace TextEncoding
