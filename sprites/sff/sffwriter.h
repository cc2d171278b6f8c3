#pragma once
// Writer of SFF sprite archives 1.01, 2.00 and 2.01.
//
// It writes what it is given: the caller prepares the sprites (links, colour
// reduction, same-palette flags) and writes to a QSaveFile, so that a failure
// or a cancel never touches the file already on disk. For version 2 each own
// sprite is stored in the format its version asks for; a sprite already held
// in that form is passed through byte for byte, any other is decoded and
// encoded again, and the new form can be handed back to the caller to keep.

#include "sprites/model/paletteitem.h"
#include "sprites/model/spriteitem.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

class QDataCache;
class QIODevice;

struct SffWriteSprite
{
    SpriteInfo info;
    SpriteSize size;
    quint16 codec = 0;
    quint32 cacheId = 0; // the stored bytes in the cache, or 0 …
    QByteArray held;     // … the stored bytes here (a sprite changed for this write only)
    bool samePalette = false; // 1.01: uses the palette of the sprite before it
};

// A sprite re-encoded by the writer: the archive may keep the new form.
struct SffEncodedForm
{
    int sprite = 0;
    quint16 codec = 0;
    QByteArray bytes;
};

class SffWriter
{
public:
    SffWriter(const QDataCache& cache, quint32 version, bool useMatches);

    // Called after each palette and sprite with (step, 0); false cancels.
    // The first call of a save is the caller's.
    std::function<bool(uint current, uint total)> progress;
    // Gather the re-encoded forms for takeEncodedForms().
    bool collectForms = false;

    bool write(QIODevice* out, const QVector<PaletteItem>& palettes, const QVector<SffWriteSprite>& sprites);

    // After a failed write: the message to show (empty for a cancel or a
    // failed device write), and whether the user cancelled.
    QString error() const { return m_error; }
    bool cancelled() const { return m_cancelled; }
    QVector<SffEncodedForm> takeEncodedForms();

    // The version-2 format code of an own sprite: 12 ARGB, 11 RGB, 4 (LZ5)
    // when its palette is stored with 32 colours and no pixel is above 31
    // (highestIndex -1: not looked at, taken as below), 2 in 2.00, else 10.
    static quint8 chooseFormat(const SffWriteSprite& sprite, quint16 paletteColours, int highestIndex,
                               quint32 version);
    // 1.01: the same-palette flag of each sprite. The engine maker's decoder
    // gives a flagged sprite the colours of the last sprite before it that
    // holds an image, and shows a link with its owner's colours whatever its
    // flag; a sprite is flagged only where that sprite and the one just
    // before it are on its palette, so that either reading shows the same.
    static QVector<bool> samePaletteFlags(const QVector<SffWriteSprite>& sprites);
    // Whether palettes p and q (links followed) hold the same colours.
    static bool sameColours(const QVector<PaletteItem>& palettes, int p, int q);
    // The format a sprite is held in now: its codec, PNG split by image format.
    static quint8 currentForm(const SffWriteSprite& sprite);

private:
    bool writeV1(QIODevice* out, const QVector<PaletteItem>& palettes, const QVector<SffWriteSprite>& sprites);
    bool writeV2(QIODevice* out, const QVector<PaletteItem>& palettes, const QVector<SffWriteSprite>& sprites);
    bool storedBytes(const SffWriteSprite& sprite, QByteArray& out) const;
    // The colour count each palette is stored with: its own, or 256 where a
    // sprite on it uses an index past its end; highest gets the highest pixel
    // index of each sprite looked at (-1 elsewhere).
    QVector<quint16> storedColourCounts(const QVector<PaletteItem>& palettes, const QVector<SffWriteSprite>& sprites,
                                        QVector<int>& highest) const;
    QImage decoded(const SffWriteSprite& sprite) const;
    bool fail(int sprite, const char* what);
    bool step(uint& counter);

    const QDataCache& m_cache;
    quint32 m_version;
    bool m_useMatches;
    QString m_error;
    bool m_cancelled = false;
    QVector<SffEncodedForm> m_forms;
};
