#pragma once
// How text documents turn file bytes into text and back: the encoding a
// file is read with, and writing that keeps a byte-order mark for the
// Unicode encodings and never drops a character silently.

#include <QByteArray>
#include <QString>

class QTextCodec;

namespace TextEncoding {

// The encoding to read the bytes with. A byte-order mark decides first, then
// valid UTF-8 holding non-ASCII bytes (the detector takes short UTF-8 texts
// for a Latin code page), then the detector with the fallback code page. An
// encoding that would not give the same bytes back is replaced by the
// fallback, or by ISO 8859-1, which keeps every byte. Never null.
QTextCodec* codecForBytes(const QByteArray& bytes, int codePage);

bool isUnicode(const QTextCodec* codec);
// Whether the bytes hold a NUL character, as binary files do: read in the
// encoding a UTF-16 or UTF-32 byte-order mark names, else byte by byte.
bool holdsNul(const QByteArray& bytes);
// The bytes' text; a leading byte-order mark is not part of it.
QString decode(QTextCodec* codec, const QByteArray& bytes);
// The text's bytes, after a byte-order mark when bom is set. lossless is
// false when a character cannot be written in the encoding, or its bytes do
// not read back as the text. The text is encoded, and its bytes read back,
// PieceSize characters and bytes at a time, so a save needs little memory
// beyond the text and its bytes.
QByteArray encode(QTextCodec* codec, const QString& text, bool bom, bool* lossless);
inline constexpr qsizetype PieceSize = qsizetype(1) << 16;

} // namespace TextEncoding
