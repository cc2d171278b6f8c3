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
    // The mark is written as the encoded U+FEFF, so it always matches the
    // byte order the encoding writes.
    const QString input = bom ? QString(QChar(0xFEFF)) + text : text;
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray bytes = codec->fromUnicode(input.constData(), int(input.size()), &state);
    QTextCodec::ConverterState back(QTextCodec::IgnoreHeader);
    *lossless = state.invalidChars == 0
                && codec->toUnicode(bytes.constData(), int(bytes.size()), &back) == input;
    return bytes;
}

} // namespace TextEncoding
