#pragma once
// Byte blocks of a project's media (sprite images, sound samples, undo copies)
// kept in memory or in one temporary file, optionally compressed. Callers keep
// only the 32-bit id; ids are unique across every cache of the process, since
// all entry records come from one shared pool.

#include "core/shared/spritesize.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTemporaryFile>

class QPVCacheFilter;

struct CacheEntry
{
    QByteArray data;     // memory cache: the stored bytes; file cache: empty once written
    qint64 offset = 0;   // position in the temporary file
    quint32 storedSize = 0;
    quint32 rawSize = 0;
    quint32 id = 0;      // fixed for the record's lifetime, never 0
    bool compressed = false;
    quint64 sequence = 0; // order of adding within its cache, newest highest
};

class QDataCache
{
public:
    enum StorageType : quint32 { Memory = 0, TemporaryFile = 1 };
    // zlib's fastest level: nearly the size of its default at a fraction of the time.
    static constexpr int FastLevel = 1;
    // Smaller blocks are kept as they are: compressing them saves little and
    // costs a full zlib set-up each.
    static constexpr int MinCompressedSize = 4096;

    // A compressing cache keeps a block compressed only when the caller
    // allows it, the block has MinCompressedSize bytes or more and zlib
    // saves at least an eighth of it; every entry records which it is.
    QDataCache(quint32 type, const QString& name, bool compress, int level = -1);
    ~QDataCache();
    QDataCache(const QDataCache&) = delete;
    QDataCache& operator=(const QDataCache&) = delete;

    quint32 add(const QByteArray& bytes, bool allowCompress);
    bool replace(quint32 id, const QByteArray& bytes, bool allowCompress);
    bool get(quint32 id, QByteArray& out, QPVCacheFilter* filter = nullptr,
             const SpriteSize* size = nullptr) const;
    bool equals(quint32 id1, quint32 id2) const;
    // A hash of the bytes get() gives without a codec: blocks that equals()
    // calls equal have the same one (0 for an id not in this cache).
    size_t contentHash(quint32 id) const;
    bool remove(quint32 id);
    void clear();

    quint32 storageType() const { return m_type; }
    bool compresses() const { return m_compress; }
    int count() const { return int(m_index.size()); }
    bool contains(quint32 id) const { return m_index.contains(id); }
    // Bytes of the temporary file (0 for a memory cache).
    qint64 fileSize() const;

    // Frees the released entry records.
    static void purge();
    // Frees every entry record. Caches that still exist (the process-wide undo
    // caches) are left empty rather than holding freed records.
    static void destroyPool();

private:
    void store(CacheEntry* entry, const QByteArray& bytes, bool allowCompress);
    QByteArray storedBytes(const CacheEntry* entry) const;
    void release(CacheEntry* entry);
    void releaseAll();

    quint32 m_type;
    QHash<quint32, CacheEntry*> m_index;
    quint64 m_sequence = 0;
    mutable QTemporaryFile m_file; // reading moves its position
    bool m_compress;
    int m_level;
};
