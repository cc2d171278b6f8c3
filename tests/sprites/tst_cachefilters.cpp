/*
 * Exercises the cacheFilters table, the conversions between bits per pixel and QImage formats, and
 * the bytes that codecs and the cache hand back for a sprite. The table is global state:
 * initTestCase fills it before the tests index it by codec, and cleanupTestCase empties it and
 * checks the result. The data-driven tests pair a _data slot with the slot that fetches its rows.
 */
#include "core/shared/qdatacache.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/codecs/qbypasscachefilter.h"
#include "sprites/codecs/qpngcachefilter.h"

#include <QtTest>

class TestCacheFilters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase()
    {
        // Deleting must also reset the slots to null, otherwise they would keep pointers to freed
        // filters.
        deleteCacheFilters();
        for (QPVCacheFilter* f : cacheFilters)
            QVERIFY(!f);
    }
    void table();
    void bppToFormat_data();
    void bppToFormat();
    void formatToBpp_data();
    void formatToBpp();
    void rowsFollowRecord_data();
    void rowsFollowRecord();
    void selfDescribingCodecsIgnoreRecord();
    void rawSpriteThroughCache_data();
    void rawSpriteThroughCache();
};

void TestCacheFilters::table()
{
    // A null slot is a valid entry: rawSpriteThroughCache passes this one to the cache to mean
    // that no decoding is needed.
    QVERIFY(!cacheFilters[CodecNone]);
    for (int i = 1; i < CacheFilterCount; ++i)
        QVERIFY(cacheFilters[i]);
}

void TestCacheFilters::bppToFormat_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("format");
    QTest::newRow("5") << 5 << int(QImage::Format_Indexed8);
    QTest::newRow("8") << 8 << int(QImage::Format_Indexed8);
    QTest::newRow("16") << 16 << int(QImage::Format_Invalid);
    QTest::newRow("24") << 24 << int(QImage::Format_RGB32);
    QTest::newRow("32") << 32 << int(QImage::Format_ARGB32);
    QTest::newRow("0") << 0 << int(QImage::Format_Invalid);
    // The test casts to uchar before the call, so 264 = 256 + 8 loses its high bit and arrives as
    // 8.
    QTest::newRow("264 as a byte is 8") << 264 << int(QImage::Format_Indexed8);
}

void TestCacheFilters::bppToFormat()
{
    QFETCH(int, bits);
    QFETCH(int, format);
    QCOMPARE(int(bppToImageFormat(uchar(bits))), format);
}

void TestCacheFilters::formatToBpp_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bits");
    QTest::newRow("indexed") << int(QImage::Format_Indexed8) << 8;
    // RGB32 occupies four bytes per pixel in memory but counts as 24, which mirrors the 24 row of
    // bppToFormat_data.
    QTest::newRow("rgb32") << int(QImage::Format_RGB32) << 24;
    QTest::newRow("argb32") << int(QImage::Format_ARGB32) << 32;
    QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << 0;
    QTest::newRow("rgb888") << int(QImage::Format_RGB888) << 0;
}

void TestCacheFilters::formatToBpp()
{
    QFETCH(int, format);
    QFETCH(int, bits);
    QCOMPARE(imageFormatToBpp(QImage::Format(format)), bits);
}

void TestCacheFilters::rowsFollowRecord_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("recordFormat");
    QTest::addColumn<int>("rowLength");
    // 5 × 2 sprite: 8-bit rows pad to 8 bytes, 32-bit rows take 20.
    QTest::newRow("rle8 8-bit") << int(CodecRle8) << int(QImage::Format_Indexed8) << 8;
    QTest::newRow("rle8 argb") << int(CodecRle8) << int(QImage::Format_ARGB32) << 20;
    // The two 5-bit codecs expand to one byte per pixel, so an ARGB record does not widen their
    // rows: 5 bytes pad to 8, not 20.
    QTest::newRow("rle5 record argb") << int(CodecRle5) << int(QImage::Format_ARGB32) << 8;
    QTest::newRow("lz5 record argb") << int(CodecLz5) << int(QImage::Format_ARGB32) << 8;
}

void TestCacheFilters::rowsFollowRecord()
{
    QFETCH(int, codec);
    QFETCH(int, recordFormat);
    QFETCH(int, rowLength);
    const SpriteSize size{5, 2, quint32(recordFormat)};
    // Empty input still gives a buffer of full size, because the size comes from the record and
    // not from the data.
    const QByteArray rows = cacheFilters[codec]->filter(QByteArray(), &size);
    QCOMPARE(rows.size(), 2 * rowLength);
    QCOMPARE(rows, QByteArray(2 * rowLength, '\0')); // no data: every pixel stays 0
}

void TestCacheFilters::selfDescribingCodecsIgnoreRecord()
{
    QImage image(3, 2, QImage::Format_Indexed8);
    image.setColorCount(256);
    image.fill(7);
    const QByteArray png = encodePng(image);
    const SpriteSize wrong{50, 60, QImage::Format_ARGB32};
    // The PNG's own 3 × 2 size counts: 3 bytes pad to 4, times 2 rows. The record would have asked
    // for 50 × 4 × 60 = 12000 bytes.
    QCOMPARE(cacheFilters[CodecPng]->filter(png, &wrong).size(), 2 * 4);
    // Undecodable input gives an empty array, not the zeroed rows that the record-driven codecs
    // return.
    QCOMPARE(cacheFilters[CodecPng]->filter("no png", &wrong), QByteArray());
    QCOMPARE(cacheFilters[CodecPcx]->filter("no pcx", &wrong), QByteArray());
}

void TestCacheFilters::rawSpriteThroughCache_data()
{
    QTest::addColumn<bool>("compress");
    QTest::newRow("plain") << false;
    QTest::newRow("compressing") << true;
}

void TestCacheFilters::rawSpriteThroughCache()
{
    QFETCH(bool, compress);
    QDataCache cache(QDataCache::Memory, "tst_codec0", compress);
    const QByteArray rows(8192, '\x05');
    const quint32 id = cache.add(rows, true);
    QByteArray out;
    // Without a filter the cache must return the original rows, undoing its own compression if it
    // has any.
    QVERIFY(cache.get(id, out, cacheFilters[CodecNone], nullptr));
    QCOMPARE(out, rows);
    QByPassCacheFilter bypass;
    QVERIFY(cache.get(id, out, &bypass, nullptr));
    // The bypass filter exposes the stored form, so a compressing cache must match qCompress at
    // its default level (-1) byte for byte.
    QCOMPARE(out, compress ? qCompress(rows, -1) : rows);
}

QTEST_GUILESS_MAIN(TestCacheFilters)
#include "tst_cachefilters.moc"
