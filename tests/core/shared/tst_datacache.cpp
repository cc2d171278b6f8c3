/*
 * Exercises QDataCache, which stores byte blocks under numeric ids, in memory or in a temporary
 * file, with or without compression. Most tests run once for each of the four combinations in
 * modes_data: blocks go in through add and come back through get, and a filter passed to get shows
 * the bytes as they are stored. Ids come from one pool shared by the caches of the process, so
 * what one cache removes affects the ids another receives. For that reason the test that destroys
 * the pool has to stay last, as Qt Test runs slots in the order of declaration.
 */
#include "core/shared/qdatacache.h"
#include "sprites/codecs/qbypasscachefilter.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The same size and seed give the same bytes, so tests can rebuild a block instead of keeping it.
// Bytes 0 to 6 are zero, 7 to 20 are random values from 0 to 3, 21 to 27 are zero again, and so
// on. Two seeds can therefore differ only in samples longer than seven bytes.
QByteArray sample(int size, quint32 seed)
{
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    // Few values, long runs: compressible like sprite rows.
    for (int i = 0; i < size; ++i)
        b[i] = char((i / 7) % 3 == 0 ? 0 : rng.bounded(4));
    return b;
}

// Counts the calls and hands the stored bytes back with a marker.
class RecordingFilter : public QPVCacheFilter
{
public:
    QByteArray seen;
    // Only the pointer is kept, to compare addresses; it is valid as long as the caller's object
    // lives.
    const SpriteSize* size = nullptr;
    QByteArray filter(const QByteArray& stored, const SpriteSize* s) override
    {
        seen = stored;
        size = s;
        // A fixed text that no test stores, so finding it in the output proves that get returned
        // the filter's result.
        return "decoded";
    }
};

} // namespace

class TestDataCache : public QObject
{
    Q_OBJECT
private slots:
    void modes_data();
    // Qt Test finds a table by the slot's name plus _data, so each slot needs its own forwarder to
    // share the four rows.
    void roundTrip_data() { modes_data(); }
    void roundTrip();
    void unknownIds_data() { modes_data(); }
    void unknownIds();
    void idsAreSharedAndReused_data() { modes_data(); }
    void idsAreSharedAndReused();
    void equality_data() { modes_data(); }
    void equality();
    void filterSeesStoredBytes_data() { modes_data(); }
    void filterSeesStoredBytes();
    void replace_data() { modes_data(); }
    void replace();
    void clear_data() { modes_data(); }
    void clear();
    void fileCacheKeepsNoBytesInMemory();
    void compressesOnlyWhenItPays_data();
    void compressesOnlyWhenItPays();
    void purgeFreesReleasedRecords();
    // Last: it frees every record of the process.
    void destroyPoolLeavesLiveCachesEmpty();
};

void TestDataCache::modes_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<bool>("compress");
    // The cast matters: a value's type must match the column's type, which is also the one QFETCH
    // names.
    QTest::newRow("memory") << quint32(QDataCache::Memory) << false;
    QTest::newRow("memory compressed") << quint32(QDataCache::Memory) << true;
    QTest::newRow("file") << quint32(QDataCache::TemporaryFile) << false;
    QTest::newRow("file compressed") << quint32(QDataCache::TemporaryFile) << true;
}

void TestDataCache::roundTrip()
{
    QFETCH(quint32, type);
    QFETCH(bool, compress);
    QDataCache cache(type, "tst_roundtrip", compress);
    QList<QPair<quint32, QByteArray>> blocks;
    for (int i = 0; i < 20; ++i) {
        // Sizes run from 0 to 703 in steps of 37, so the first block is empty.
        const QByteArray b = sample(i * 37, quint32(i));
        // Blocks a codec decodes are stored uncompressed; raw ones may be
        // compressed. Both must come back as given when read without a codec.
        blocks.append({cache.add(b, i % 2 == 0), b});
    }
    for (const auto& [id, bytes] : blocks) {
        // The old content must be overwritten, also by the empty block, for which get still
        // returns true.
        QByteArray out = "stale";
        QVERIFY(cache.get(id, out));
        QCOMPARE(out, bytes);
    }
    QCOMPARE(cache.count(), 20);
}

void TestDataCache::unknownIds()
{
    QFETCH(quint32, type);
    QFETCH(bool, compress);
    QDataCache mine(type, "tst_unknown_a", compress);
    QDataCache other(type, "tst_unknown_b", compress);
    // The id is valid in the other cache, so the refusals below are about ownership and not about
    // an unknown number.
    const quint32 foreign = other.add("abc", true);
    QByteArray out = "untouched";
    QVERIFY(!mine.get(foreign, out));
    QCOMPARE(out, QByteArray("untouched"));
    QVERIFY(!mine.get(0, out));
    QVERIFY(!mine.replace(foreign, "x", true));
    QVERIFY(!mine.remove(foreign));
    QVERIFY(!mine.equals(foreign, foreign));
    // The refused replace and remove must have left the owner's block unharmed.
    QVERIFY(other.get(foreign, out));
    QCOMPARE(out, QByteArray("abc"));
}

void TestDataCache::idsAreSharedAndReused()
{
    QFETCH(quint32, type);
    QFETCH(bool, compress);
    QDataCache a(type, "tst_ids_a", compress);
    QDataCache b(type, "tst_ids_b", compress);
    QSet<quint32> ids;
    for (int i = 0; i < 10; ++i) {
        ids.insert(a.add(sample(10, quint32(i)), true));
        ids.insert(b.add(sample(10, quint32(i)), true));
    }
    // Twenty distinct ids from two caches show that neither hands out a number the other is using.
    QCOMPARE(ids.size(), 20);
    QVERIFY(!ids.contains(0));

    // The record of a removed block serves the next add of any cache.
    const quint32 gone = *ids.begin();
    QDataCache& owner = a.contains(gone) ? a : b;
    QDataCache& stranger = a.contains(gone) ? b : a;
    QVERIFY(owner.remove(gone));
    QVERIFY(!owner.contains(gone));
    const quint32 again = stranger.add("new", false);
    QCOMPARE(again, gone);
    QByteArray out;
    QVERIFY(stranger.get(again, out));
    QCOMPARE(out, QByteArray("new"));

    // Last in, first out.
    const quint32 x = a.add("x", false);
    const quint32 y = a.add("y", false);
    QVERIFY(a.remove(x));
    QVERIFY(a.remove(y));
    // x was released first and y second, so y is handed out first, here to a cache that owned
    // neither.
    QCOMPARE(b.add("1", false), y);
    QCOMPARE(b.add("2", false), x);
}

void TestDataCache::equality()
{
    QFETCH(quint32, type);
    QFETCH(bool, compress);
    QDataCache cache(type, "tst_equals", compress);
    const QByteArray s = sample(500, 7);
    const quint32 a = cache.add(s, true);
    const quint32 b = cache.add(s, true);
    const quint32 c = cache.add(sample(500, 8), true);
    const quint32 plain = cache.add(s, false);
    const quint32 empty = cache.add(QByteArray(), true);
    const quint32 empty2 = cache.add(QByteArray(), true);
    QVERIFY(cache.equals(a, a));
    QVERIFY(cache.equals(a, b));
    QVERIFY(!cache.equals(a, c));
    QVERIFY(cache.equals(a, plain)); // same bytes, stored once compressed, once not
    // An empty block is not equal even to itself, so a false result does not prove that two blocks
    // differ.
    QVERIFY(!cache.equals(empty, empty));
    QVERIFY(!cache.equals(empty, empty2));
    QVERIFY(!cache.equals(a, 0));
}

void TestDataCache::filterSeesStoredBytes()
{
    QFETCH(quint32, type);
    QFETCH(bool, compress);
    QDataCache cache(type, "tst_filter", compress);
    const QByteArray raw = sample(5000, 3);
    // Added with compression not allowed, so the filter must see the raw bytes even in the
    // compressed rows.
    const quint32 encoded = cache.add(raw, false);
    const quint32 rawId = cache.add(raw, true);
    RecordingFilter rec;
    SpriteSize size{3, 4, QImage::Format_Indexed8};
    QByteArray out;
    QVERIFY(cache.get(encoded, out, &rec, &size));
    QCOMPARE(out, QByteArray("decoded"));
    QCOMPARE(rec.seen, raw);
    // Compares addresses: the caller's size object itself must reach the filter, not a copy.
    QCOMPARE(rec.size, &size);

    // The pass-through codec fetches exactly what is stored, compressed or not.
    QByPassCacheFilter bypass;
    QVERIFY(cache.get(rawId, out, &bypass, nullptr));
    // The comparison is byte for byte, so it also fixes the cache's default level to the result of
    // -1, zlib's default.
    QCOMPARE(out, compress ? qCompress(raw, -1) : raw);
}

void TestDataCache::replace()
{
    QFETCH(quint32, type);
    QFETCH(bool, compress);
    QDataCache cache(type, "tst_replace", compress);
    const quint32 keep = cache.add(sample(100, 1), true);
    const quint32 id = cache.add(sample(1000, 2), true);
    const qint64 before = cache.fileSize();
    const QByteArray smaller = sample(10, 3);
    // Compression is not allowed here, so the file grows by exactly 10 bytes in both file rows.
    QVERIFY(cache.replace(id, smaller, false));
    QByteArray out;
    QVERIFY(cache.get(id, out));
    QCOMPARE(out, smaller);
    QVERIFY(cache.get(keep, out));
    QCOMPARE(out, sample(100, 1));
    if (type == QDataCache::TemporaryFile)
        QCOMPARE(cache.fileSize(), before + smaller.size()); // appended, old bytes stay
    else
        QCOMPARE(cache.fileSize(), 0);
}

void TestDataCache::clear()
{
    QFETCH(quint32, type);
    QFETCH(bool, compress);
    QDataCache cache(type, "tst_clear", compress);
    QList<quint32> ids;
    for (int i = 0; i < 5; ++i)
        ids.append(cache.add(sample(200, quint32(i)), false));
    cache.clear();
    QCOMPARE(cache.count(), 0);
    QCOMPARE(cache.fileSize(), 0);
    QByteArray out;
    for (quint32 id : ids)
        QVERIFY(!cache.get(id, out));
    // New blocks start at offset 0 again; they read back correctly.
    const QByteArray b = sample(64, 9);
    const quint32 id = cache.add(b, false);
    // Without the reset the file would hold 1064 bytes, five blocks of 200 and this one.
    // Compression is not allowed, so 64 holds in the compressed row too.
    QCOMPARE(cache.fileSize(), type == QDataCache::TemporaryFile ? 64 : 0);
    QVERIFY(cache.get(id, out));
    QCOMPARE(out, b);
}

void TestDataCache::fileCacheKeepsNoBytesInMemory()
{
    QDataCache cache(QDataCache::TemporaryFile, "tst_file", true);
    const QByteArray b = sample(5000, 5);
    cache.add(b, true);
    // The file holds the compressed block and nothing else: a header or padding added per block
    // would break this equality.
    QCOMPARE(cache.fileSize(), qCompress(b, -1).size());
}

void TestDataCache::compressesOnlyWhenItPays_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<bool>("compressed");
    QByteArray noise(20000, Qt::Uninitialized);
    QRandomGenerator rng(11);
    // Evenly spread random bytes do not shrink, so this block must stay raw although it is large
    // and compression is allowed.
    for (char& c : noise)
        c = char(rng.bounded(256));
    for (quint32 type : {quint32(QDataCache::Memory), quint32(QDataCache::TemporaryFile)}) {
        const char* where = type == QDataCache::Memory ? "memory" : "file";
        QTest::addRow("%s: sprite rows", where) << type << sample(20000, 1) << true << true;
        // This row and the next pin the threshold: a block of exactly MinCompressedSize is
        // compressed, one byte less is not.
        QTest::addRow("%s: smallest compressed size", where)
            << type << sample(QDataCache::MinCompressedSize, 2) << true << true;
        QTest::addRow("%s: below it", where) << type << sample(QDataCache::MinCompressedSize - 1, 2) << true << false;
        QTest::addRow("%s: noise", where) << type << noise << true << false;
        QTest::addRow("%s: not allowed", where) << type << sample(20000, 1) << false << false;
    }
}

void TestDataCache::compressesOnlyWhenItPays()
{
    QFETCH(quint32, type);
    QFETCH(QByteArray, raw);
    QFETCH(bool, allow);
    QFETCH(bool, compressed);
    QDataCache cache(type, "tst_pays", true, QDataCache::FastLevel);
    const quint32 id = cache.add(raw, allow);
    QByPassCacheFilter bypass;
    QByteArray stored;
    QVERIFY(cache.get(id, stored, &bypass, nullptr));
    // The level must be the one given to the constructor, since another level can produce
    // different bytes for the same input.
    QCOMPARE(stored, compressed ? qCompress(raw, QDataCache::FastLevel) : raw);
    // Whatever was kept, reading without a codec gives the bytes back, and
    // a block is equal to the same bytes kept the other way.
    QByteArray out;
    QVERIFY(cache.get(id, out));
    QCOMPARE(out, raw);
    // For the sprite rows one block is now compressed and the other raw, so equals has to compare
    // contents and not stored bytes. Both argument orders are tried so that the compressed block
    // stands once on each side.
    const quint32 other = cache.add(raw, !allow);
    QVERIFY(cache.equals(id, other));
    QVERIFY(cache.equals(other, id));
    // A replace must make the same choice as an add: with the same permission the block ends up
    // stored like the first one.
    QVERIFY(cache.replace(other, raw, allow));
    QVERIFY(cache.get(other, stored, &bypass, nullptr));
    QCOMPARE(stored, compressed ? qCompress(raw, QDataCache::FastLevel) : raw);
}

void TestDataCache::purgeFreesReleasedRecords()
{
    QDataCache cache(QDataCache::Memory, "tst_purge", false);
    const quint32 id = cache.add("a", false);
    QVERIFY(cache.remove(id));
    QDataCache::purge();
    // The freed record's id belongs to nobody now; a new record gets a fresh id.
    const quint32 next = cache.add("b", false);
    QVERIFY(next != 0);
    QByteArray out;
    QVERIFY(cache.get(next, out));
    QCOMPARE(out, QByteArray("b"));
    // Two outcomes are allowed: the old id is unknown, or its number was given to the new block
    // and get finds that one.
    QVERIFY(!cache.get(id, out) || id == next);
}

void TestDataCache::destroyPoolLeavesLiveCachesEmpty()
{
    // A process-wide undo cache outlives the pool's destruction at exit; it
    // must neither hand out nor release the freed records afterwards.
    static QDataCache undo(QDataCache::TemporaryFile, "tst_undo", true);
    const quint32 id = undo.add(sample(100, 1), true);
    {
        QDataCache project(QDataCache::Memory, "tst_project", false);
        project.add("x", false);
        // Called while both caches still hold a block, so their counts must drop to 0 without a
        // call to either. The project cache is then destroyed at the end of the block, after its
        // record is already gone.
        QDataCache::destroyPool();
        QCOMPARE(project.count(), 0);
    }
    QCOMPARE(undo.count(), 0);
    QByteArray out;
    QVERIFY(!undo.get(id, out));
    // The cache must remain usable: a new add after the destruction has to give an id that reads
    // back.
    const quint32 again = undo.add("after", false);
    QVERIFY(undo.get(again, out));
    QCOMPARE(out, QByteArray("after"));
}

QTEST_GUILESS_MAIN(TestDataCache)
#include "tst_datacache.moc"
