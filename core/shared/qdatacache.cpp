/*
 * Keeps byte blocks under 32-bit ids. add() takes a record from a process-wide pool, store() packs
 * the bytes and, in a file cache, moves them to the end of the temporary file, and get() goes back
 * the same way through storedBytes(). The pool owns the records; a cache's index only borrows them
 * until release() blanks them and hands them back. The pool's mutex guards the record lists and
 * the set of caches, not a cache's own index or file.
 */
#include "core/shared/qdatacache.h"

#include "core/shared/qpvcachefilter.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

namespace {

// Entry records shared by every cache; recycled last-in first-out so that an
// add after a remove gets the removed id back.
struct EntryPool
{
    // Recursive because destroyPool() calls purge() while holding it; a plain mutex would deadlock
    // there.
    QRecursiveMutex lock;
    QList<CacheEntry*> all;
    QList<CacheEntry*> released;
    // Lets destroyPool() reach the index of each cache that still exists.
    QSet<QDataCache*> caches;
    quint32 nextId = 1;

    ~EntryPool()
    {
        qDeleteAll(all);
    }

    CacheEntry* take()
    {
        QMutexLocker locker(&lock);
        if (!released.isEmpty())
            return released.takeLast();
        auto* e = new CacheEntry;
        e->id = nextId++;
        // Id 0 is never handed out, so a counter that wraps round restarts at 1.
        if (nextId == 0)
            nextId = 1;
        all.append(e);
        return e;
    }

    void giveBack(CacheEntry* e)
    {
        QMutexLocker locker(&lock);
        released.append(e);
    }
};

EntryPool& pool()
{
    static EntryPool p;
    return p;
}

} // namespace

QDataCache::QDataCache(quint32 type, const QString& name, bool compress, int level)
    : m_type(type), m_file(QDir::tempPath() + QLatin1Char('/') + name), m_compress(compress),
      m_level(level)
{
    // The pool must outlive every cache, also the process-wide static ones.
    EntryPool& p = pool();
    QMutexLocker locker(&p.lock);
    p.caches.insert(this);
    if (m_type == TemporaryFile)
        m_file.open();
}

QDataCache::~QDataCache()
{
    // After destroyPool() the index is empty, so this touches no freed record.
    releaseAll();
    EntryPool& p = pool();
    QMutexLocker locker(&p.lock);
    p.caches.remove(this);
}

void QDataCache::store(CacheEntry* e, const QByteArray& bytes, bool allowCompress)
{
    e->compressed = false;
    if (m_compress && allowCompress && bytes.size() >= MinCompressedSize) {
        QByteArray packed = qCompress(bytes, m_level);
        // The packed form must save an eighth: 8000 bytes are kept compressed only at 7000 or
        // fewer.
        if (!packed.isEmpty() && packed.size() <= bytes.size() - bytes.size() / 8) {
            e->data = std::move(packed);
            e->compressed = true;
        }
    }
    if (!e->compressed)
        e->data = bytes;
    // Taken before the data is cleared below, since storedBytes() needs the length to read the
    // block back from the file.
    e->storedSize = quint32(e->data.size());
    e->rawSize = quint32(bytes.size());
    e->offset = 0;
    if (m_type != TemporaryFile)
        return;
    // A block that cannot be written to the file stays in memory: the user's
    // images must not vanish because the temporary disk is full.
    if (!m_file.isOpen())
        return;
    const qint64 end = m_file.size();
    if (m_file.seek(end) && m_file.write(e->data) == e->data.size()) {
        e->offset = end;
        e->data.clear();
    } else {
        // Cuts off a partly written block, so the next one starts at the old end; the bytes stay
        // in e->data.
        m_file.resize(end);
    }
}

QByteArray QDataCache::storedBytes(const CacheEntry* e) const
{
    // In a file cache, data that is not empty marks a block that could not be written, so it is
    // served from memory.
    if (m_type != TemporaryFile || e->storedSize == 0 || !e->data.isEmpty())
        return e->data;
    if (!m_file.seek(e->offset))
        return QByteArray();
    return m_file.read(e->storedSize);
}

quint32 QDataCache::add(const QByteArray& bytes, bool allowCompress)
{
    CacheEntry* e = pool().take();
    store(e, bytes, allowCompress);
    e->sequence = ++m_sequence;
    m_index.insert(e->id, e);
    return e->id;
}

bool QDataCache::replace(quint32 id, const QByteArray& bytes, bool allowCompress)
{
    CacheEntry* e = m_index.value(id);
    if (!e)
        return false;
    // The id and the sequence stay as they were. A file cache appends the new block; the old bytes
    // keep their place in the file until clear().
    e->data.clear();
    store(e, bytes, allowCompress);
    return true;
}

bool QDataCache::get(quint32 id, QByteArray& out, QPVCacheFilter* filter, const SpriteSize* size) const
{
    const CacheEntry* e = m_index.value(id);
    if (!e)
        return false;
    QByteArray bytes = storedBytes(e);
    // The codec receives the stored form; qUncompress does not run before it.
    if (filter)
        out = filter->filter(bytes, size);
    else if (e->compressed)
        out = qUncompress(bytes);
    else
        out = bytes;
    return true;
}

bool QDataCache::equals(quint32 id1, quint32 id2) const
{
    // An empty block equals nothing, not even itself, because this test comes before the one for
    // the same record.
    const CacheEntry* a = m_index.value(id1);
    if (!a || a->rawSize == 0)
        return false;
    const CacheEntry* b = m_index.value(id2);
    if (!b || a->rawSize != b->rawSize)
        return false;
    if (a == b)
        return true;
    // Blocks compressed alike compare in stored form; otherwise by their raw bytes.
    if (a->compressed == b->compressed)
        return storedBytes(a) == storedBytes(b);
    QByteArray x, y;
    get(id1, x);
    get(id2, y);
    return x == y;
}

size_t QDataCache::contentHash(quint32 id) const
{
    QByteArray bytes;
    if (!get(id, bytes))
        return 0;
    return qHash(bytes);
}

bool QDataCache::remove(quint32 id)
{
    CacheEntry* e = m_index.value(id);
    if (!e)
        return false;
    release(e);
    return true;
}

void QDataCache::clear()
{
    releaseAll();
    if (m_type == TemporaryFile && m_file.isOpen())
        m_file.resize(0);
}

qint64 QDataCache::fileSize() const
{
    return m_type == TemporaryFile ? m_file.size() : 0;
}

void QDataCache::releaseAll()
{
    // Newest first, so that the next adds get the oldest ids back first.
    QList<CacheEntry*> entries = m_index.values();
    // Ids 1, 2 and 3 added in that order go back as 3, 2, 1, so takeLast() hands out 1 next.
    std::sort(entries.begin(), entries.end(),
              [](const CacheEntry* a, const CacheEntry* b) { return a->sequence > b->sequence; });
    // Works on a copied list, because release() removes from m_index.
    for (CacheEntry* e : std::as_const(entries))
        release(e);
}

void QDataCache::release(CacheEntry* e)
{
    m_index.remove(e->id);
    e->data.clear();
    e->storedSize = e->rawSize = 0;
    e->offset = 0;
    e->compressed = false;
    pool().giveBack(e);
}

void QDataCache::purge()
{
    EntryPool& p = pool();
    QMutexLocker locker(&p.lock);
    // Released records are also listed in `all`, so they must leave it before being deleted, or
    // the pool's destructor would delete them again. The set keeps that lookup quick.
    const QSet<CacheEntry*> freed(p.released.cbegin(), p.released.cend());
    p.all.removeIf([&freed](CacheEntry* e) { return freed.contains(e); });
    qDeleteAll(p.released);
    p.released.clear();
}

void QDataCache::destroyPool()
{
    EntryPool& p = pool();
    QMutexLocker locker(&p.lock);
    // Empties the released list first; otherwise take() could later hand out a record deleted
    // below.
    purge();
    for (QDataCache* c : std::as_const(p.caches))
        c->m_index.clear();
    qDeleteAll(p.all);
    p.all.clear();
}
