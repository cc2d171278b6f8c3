#pragma once
// The sprite archive of one project: sprites and palettes with their links,
// the data cache that holds the image bytes, the palette remap table and the
// undo stack of every sprite edit.
//
// A sprite or palette either owns its data or links to an earlier one that
// does; every insertion, removal and move renumbers the links and hands the
// data over when an owner would come to stand behind a sprite linked to it.

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QUndoStack>

#include "core/base/filestamps.h"
#include "core/shared/qdatacache.h"
#include "core/shared/qorganizableobject.h"
#include "sprites/model/paletteitem.h"
#include "sprites/model/qpaletteobject.h"
#include "sprites/model/qremapmodel.h"
#include "sprites/model/spriteitem.h"

class QMessages;

class QSprites : public QOrganizableObject
{
    Q_OBJECT
public:
    static constexpr quint32 Version101 = 0x01000100;
    static constexpr quint32 Version200 = 0x02000000;
    static constexpr quint32 Version201 = 0x02000100;

    QSprites(QMessages* messages, quint32 cacheType, bool cacheCompression,
             int compressionLevel = QDataCache::FastLevel);
    ~QSprites() override;

    // Empties the sprite list; palettes, remap table and version stay.
    void clear();
    void clearPalettes();

    // Sprites.
    int count() const { return int(m_sprites.size()); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    int find(uint from, quint16 group, quint16 number) const;
    SpriteInfo info(uint i) const;
    SpriteSize size(uint i) const;
    uint previousGroup(uint i) const;
    uint nextGroup(uint i) const;
    void axisBounds(QPoint& leftTop, QPoint& rightBottom) const;
    // The sprite decoded with its colour table; palette -1 = its own palette.
    QImage image(uint i, int palette = -1) const;
    // The sprite holding the pixels sprite i shows, or -1 for a broken chain.
    int dataHolder(uint i) const;

    // Palettes.
    int paletteCount() const { return int(m_palettes.size()); }
    int findPalette(uint from, qint16 group, qint16 number) const;
    PaletteInfo paletteInfo(uint i) const;
    // The colours palette i uses (links followed), or null.
    const uchar* paletteData(uint i) const;
    const uchar* remappedPaletteData(uint i) const;
    uint previousPaletteGroup(uint i) const;
    uint nextPaletteGroup(uint i) const;
    // The first of the first n palettes that shows these colours; the
    // palette count when there is none.
    int findPaletteData(const uchar* palette, int n) const;

    quint32 version() const { return m_version; }
    // Only the three version words the SFF reader and writer know are taken.
    void setVersion(quint32 version)
    {
        if (version == Version101 || version == Version200 || version == Version201)
            m_version = version;
    }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    // Whether the own file changed on disk since this model last read or
    // wrote it (false for a file it never did).
    bool changedOnDisk() const { return m_onDisk.changed(m_path); }
    // The own file as it is now counts as read: it was compared with what
    // the model holds.
    void noteOnDisk() { m_onDisk.note(m_path); }
    // The current sprite of the sprite editor; the model's index(row, column) stays reachable.
    using QOrganizableObject::index;
    uint index() const { return m_index; }
    void setIndex(uint index) { m_index = index; }
    uint currentPalette() const { return m_currentPalette; }
    void setCurrentPalette(uint index) { m_currentPalette = index; }

    QRemapModel* remapModel() { return &m_remap; }
    const QRemapModel* remapModel() const { return &m_remap; }
    QPaletteObject* paletteModel() { return &m_paletteModel; }
    QMessages* messages() const { return m_messages; }
    QDataCache& cache() { return m_cache; }
    QUndoStack* undoStack() { return &m_undo; }

    // While set, the elementary operations push undo commands. Readers,
    // importers and the commands themselves switch it off around their work.
    bool recordUndo() const { return m_recordUndo; }
    void setRecordUndo(bool on) { m_recordUndo = on; }

    void undo();
    void redo();
    void beginMacro(const QString& text);
    void endMacro();

    // Elementary changes. A change to the info the sprite already has
    // records nothing and announces nothing.
    void changeInfo(uint i, const SpriteInfo& info);
    // Between the two calls every change of sprite i's info is folded into
    // one undo step, pushed by endInfoEdit when the info differs from what
    // it was at beginInfoEdit (a drag on the canvas is one step).
    void beginInfoEdit(uint i);
    void endInfoEdit();
    void setPaletteInfo(uint i, const PaletteInfo& info);
    void setPaletteData(uint i, const uchar* data);
    void move(uint from, uint to) override;
    void autoOrganize() override;
    int compareForOrganize(const SpriteInfo& a, const SpriteInfo& b) const;

    // Sprite rows.
    void insertImage(uint i);
    void insert();
    void remove(uint i);

    // Images. Palette modes of changeImage: 0 the image's own colour table
    // (reused when already present), 1 the image adapted to the palette
    // (group, number), 2 that palette used as it is, anything else keeps the
    // sprite's palette index.
    bool changeImage(uint i, QImage& image, quint8 mode, bool reversed, quint16 group, quint16 number);
    void crop(uint i);
    // Makes sprite i an empty row again: the undo of giving an empty row its
    // first image. Records nothing.
    void clearImage(uint i);
    // Makes sprite i the owner of the image again that the first of
    // `followers` took over when i was removed, and links the followers back
    // to it: the undo of removing an owner. Records nothing.
    void restoreOwnership(uint i, const QList<uint>& followers);
    // Makes sprite i show the image of `owner` again, dropping a block of its
    // own: the undo of removing a linked sprite. Records nothing.
    void relink(uint i, uint owner);
    void cloneSprite(uint i, bool ownData);
    void splitRgb(uint i);

    // Groups.
    void renameGroup(quint16 group, quint16 newGroup, bool all, quint16 first, quint16 last);
    void removeGroup(quint16 group, bool all, quint16 first, quint16 last);

    // Clipboard.
    void copyToClipboard();
    bool paste();

    // Palettes.
    int addPalette(const uchar* palette, bool noDuplicate, qint16 group, qint16 number);
    int insertPalette(uint i, const uchar* palette, bool noDuplicate, qint16 group, qint16 number);
    void removePalette(uint i);
    void mergePaletteLinks();
    void removeUnusedPalettes();

    // Files.
    // A PCX cut short is refused when cutShort is given (see loadImageFile);
    // an image of a format other than PCX, PNG or BMP is refused with the reason.
    QImage loadImage(const QString& file, bool* cutShort = nullptr, QString* refusal = nullptr) const;
    bool saveImage(uint i, const QString& file, int palette) const;
    // A written file is remembered as holding palette i's colours.
    bool savePalette(uint i, const QString& file) const;
    // False when the file cannot be read as a palette; error, given, says why.
    bool loadPalette(const QString& file, uchar* palette, QString* error = nullptr) const;
    // What the palette files read or written hold, as far as the archive
    // knows: notePaletteFile remembers that the file holds palette i's
    // colours; a file never noted differs from every palette.
    void notePaletteFile(uint i, const QString& file) const;
    bool paletteDiffersFromFile(uint i, const QString& file) const;
    void forgetPaletteFiles() { m_paletteFiles.clear(); }

    // Built with the SFF reader and writer and the sprite export and import.
    bool loadSff(const QString& path, bool isCharacter, bool keepPath);
    // Whole or nothing: a write that fails leaves the archive as it was,
    // its conversion for the version taken back.
    bool saveSff(const QString& path, bool isCharacter, quint32 version, bool useMatches, bool saveAsCopy);
    // A Save as writes more files after the archive and may fail after the
    // archive was converted for the version it takes: the archive as it was
    // before, so that the conversion comes back off as one undo step. While a
    // point is held, the conversion's warnings wait for keepConversion.
    struct SavePoint
    {
        quint32 version = 0;
        QString path;
        bool modified = false;
        int palettes = 0;
        int undoIndex = 0;
    };
    SavePoint savePoint();
    // The archive's version, file, modified flag and content as at the point:
    // the undo steps since are undone and dropped, palettes added removed.
    void rollBack(const SavePoint& point);
    // The saves since the point stand: their warnings reach the message list.
    void keepConversion();
    bool saveIfExists(bool isCharacter);
    // Makes the archive fit its version, converted from the version from.
    bool prepareForVersion(bool isCharacter, bool linkIdentical, quint32 from);
    bool exportImage(uint index, const QString& file, int left, int top, int right, int bottom, int palette);
    // The stem of each sprite's (each palette's) file when sprites are written
    // as files, in archive order: "<group>-<number>", with "_2", "_3"... after
    // it for the second, third... of one group and number, so no file
    // replaces another.
    QStringList imageStems() const;
    QStringList paletteStems() const;
    // False when the description or one of its image and palette files was not written.
    bool exportSprites(const QString& file);
    bool exportGroup(quint16 group, const QString& file);
    // Why the list itself was refused (larger than a text may be); empty otherwise.
    QString importSprites(const QString& file, int index);

    // The records, for the readers and writers of the archive's files.
    QList<SpriteItem*>& spriteItems() { return m_sprites; }
    const QList<SpriteItem*>& spriteItems() const { return m_sprites; }
    QList<PaletteItem*>& paletteItems() { return m_palettes; }
    const QList<PaletteItem*>& paletteItems() const { return m_palettes; }

signals:
    void changed();
    void progress(uint current, uint total, bool& cont);
    void orderMustBeChanged(QList<uint> indexes);
    void charPalette(QRGBPal* palette);
    // Preparing for a version put a warning in the message list that the
    // author should read now.
    void noticeAdded();
    // A load or save failed for a reason the author is told at once: a 1.01
    // link to no earlier sprite, a sprite that could not be written. The
    // window shows it; the archive opens no box.
    void loadRefused(const QString& why);
    void saveRefused(const QString& why);

private:
    friend class QPaletteObject;

    const QRGBPal* paletteColors(int i) const;
    // An SFF 1.01 character's sprites 0,0 and 9000,0 moved onto palette 1,1,
    // their pixels remapped to the entries that show their colours in every
    // palette 1,n.
    void fitSpecialSprites();
    // Stores an image as the sprite's own raw rows, uncompressed.
    void storeOwnImage(SpriteItem* item, const QImage& image);
    void copySizeToLinked(uint i);
    // `to` takes over the image block `from` holds and becomes its owner.
    void handOver(SpriteItem* from, SpriteItem* to);
    void markChanged();
    // A warning of a conversion: told now, or when the held save stands.
    void conversionNote(const QString& warning);
    void publishConversionNotes();
    // Undoes the steps above index and drops them from the stack.
    void dropUndoSteps(int index);
    // Drops the palettes from that index on, with no undo step.
    void removePalettesFrom(int first);

    QRemapModel m_remap;
    bool m_recordUndo = true;
    // The open info edit: its sprite and that sprite's info at its start.
    bool m_infoEdit = false;
    uint m_infoEditIndex = 0;
    SpriteInfo m_infoEditStart;
    QMessages* m_messages;
    QList<SpriteItem*> m_sprites;
    QDataCache m_cache;
    QString m_path;
    FileStamps m_onDisk;
    quint32 m_version = Version201;
    uint m_index = 0;
    uint m_currentPalette = 0;
    bool m_modified = false;
    QUndoStack m_undo;
    QPaletteObject m_paletteModel;
    QList<PaletteItem*> m_palettes;
    // The colours each noted palette file holds, by absolute path. Not the
    // archive's content: a const write adds to it.
    mutable QHash<QString, QRGBPal> m_paletteFiles;
    // Save points held, and the conversion warnings waiting for them.
    int m_heldSaves = 0;
    QStringList m_conversionNotes;
};
