#pragma once
// Reader of SFF sprite archives 1.01, 2.00 and 2.01.
//
// The reader turns subfiles and nodes into sprite and palette records and
// hands each sprite's stored bytes to its target, which keeps them (the
// archive's data cache). It trusts no number in the file: every count, offset
// and size is checked against the bytes present, so a damaged or hostile file
// ends the read with an error item naming the file, never with a huge
// allocation or a walk past the end.

#include "sprites/model/paletteitem.h"
#include "sprites/model/spriteitem.h"
#include "sprites/palettes/qrgbpal.h"

#include <QList>
#include <QString>

class QIODevice;
class QMessages;

// What the reader needs of the archive it fills.
class SffReaderTarget
{
public:
    virtual ~SffReaderTarget() = default;

    // Palettes the archive holds already (1.01 keeps them and reuses the
    // character palette found among them).
    virtual int findPalette(qint16 group, qint16 number) const = 0;
    // Appends a palette (number -1: the next free one of the group); with
    // noDuplicate an existing palette of the same colours is reused. Returns its index.
    virtual int addPalette(const QRGBPal& colours, bool noDuplicate, qint16 group, qint16 number) = 0;
    // The colours of a palette the target holds.
    virtual QRGBPal paletteColours(int index) const = 0;
    virtual void clearPalettes() = 0;
    // Version 2: a palette as its node gives it; the target takes it over and
    // the reader fills its colours afterwards.
    virtual void appendPalette(PaletteItem* palette) = 0;
    // Asked once for a character palette that no PCX carries; may fill it.
    virtual void askCharacterPalette(QRGBPal* palette) = 0;
    // Keeps a sprite's bytes; returns their id (never 0).
    virtual quint32 store(const QByteArray& bytes, bool allowCompress) = 0;
    // False when the user cancelled.
    virtual bool progress(uint current, uint total) = 0;
};

class SffReader
{
public:
    enum class Result {
        Ok,
        NotSff,      // the signature is not that of an SFF file (an error item says so)
        Unsupported, // an SFF version this reader does not know (an error item)
        Broken,      // a count, offset or size the file cannot hold (an error item)
        BadLink,     // a 1.01 sprite linked to no earlier sprite (see problem())
        Cancelled,
    };

    // The device must be open for reading and allow seeking; fileName is the
    // name the messages give. messages may be null.
    SffReader(QIODevice* device, const QString& fileName, QMessages* messages, SffReaderTarget* target);
    ~SffReader();
    SffReader(const SffReader&) = delete;
    SffReader& operator=(const SffReader&) = delete;

    // isCharacter switches on the 1.01 character-palette rules.
    Result read(bool isCharacter);

    // The version word of the file (0 before it was read).
    quint32 version() const { return m_version; }
    // The sprites read, links resolved; the caller owns them afterwards.
    QList<SpriteItem*> takeSprites();
    // The text of a stopping problem (also given as an item where one was added).
    QString problem() const { return m_problem; }

private:
    Result readV1(bool isCharacter);
    Result readV2();
    Result broken(const QString& what);
    // The file ends inside what where names: told as a file cut short.
    Result cutShort(const QString& where);
    // "sprite G,N (sprite i+1 of count)", of a sprite read already.
    QString spriteNamed(int index, qint64 count) const;
    bool readAt(qint64 position, qint64 size, QByteArray& out);
    void resolveLinks();
    void warn(const QString& what);

    QIODevice* m_device;
    QString m_fileName;
    QMessages* m_messages;
    SffReaderTarget* m_target;
    qint64 m_size = 0;
    quint32 m_version = 0;
    QList<SpriteItem*> m_sprites;
    QString m_problem;
};
