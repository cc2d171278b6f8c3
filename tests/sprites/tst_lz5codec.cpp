/*
 * Checks the LZ5 decoder and encoder against bytes written by hand, and the encoder's match search
 * against a slow, plain one. In the stored form a flag byte comes before up to eight packets,
 * lowest bit first: a clear bit means a run of one colour, a set bit a copy from earlier pixels.
 * referenceMatch looks at each distance in turn; findLz5Match has to give the same match through
 * an Lz5MatchIndex, and encodeLz5 the same bytes as lz5Packets and lz5Bytes fed with the plain
 * search. The random data use fixed seeds, so a failure can be repeated.
 */
#include "codectestutil.h"
#include "sprites/codecs/qlz5cachefilter.h"

#include <QtTest>

#include <algorithm>

namespace {

// The match search exactly as the format's encoder defines it: every distance
// from 2 to 1024, longest acceptable match first, then the smallest distance.
Lz5Match referenceMatch(const uchar* data, int p, int total)
{
    Lz5Match best;
    int bestLength = 1;
    if (p < 2)
        return best;
    // d never exceeds p, so p - d stays inside the data. Distance 1 is not tried. The match may
    // run past p and overlap itself, as a copy repeats the bytes it has just written.
    for (int d = 2; d <= qMin(p, 1024); ++d) {
        if (data[p - d] != data[p])
            continue;
        int length = 1;
        int changes = 0;
        // The run starts at 1 but goes back to 0 after a change, so 8 equal bytes make a long run
        // at the start of the match, while later on it takes 9.
        int run = 1;
        bool longRun = false;
        while (p + length < total && length < 258 && data[p - d + length] == data[p + length]) {
            if (data[p + length] == data[p + length - 1]) {
                if (++run > 7)
                    longRun = true;
            } else {
                ++changes;
                run = 0;
            }
            ++length;
        }
        // A match of one repeated value is left to the runs. The strict comparison keeps the
        // smaller distance when two matches are equally long.
        if (changes == 0 || length <= bestLength)
            continue;
        const uchar last = data[p + length - 1];
        // At the end of the data the next value counts as 0, so a match with a single change that
        // ends in 0 there is refused.
        const uchar next = p + length < total ? data[p + length] : 0;
        bool isShort;
        if (length <= 64 && d <= 256) {
            // With just one change, the match must also end where the colour changes. A refused
            // match is dropped, not shortened, and the search goes on with the next distance.
            if (!(changes >= 2 || (changes == 1 && last != next)))
                continue;
            isShort = true;
        } else {
            if (!((changes == 2 && longRun) || (length >= 4 && changes >= 3)))
                continue;
            isShort = false;
        }
        best = {true, isShort, quint16(d), qint16(length)};
        bestLength = length;
    }
    return best;
}

// A long run stores the colour, then the count less 8 in one byte, so count must be from 8 to 263.
// The colour must be below 32, because the top three bits would otherwise hold a short run's
// count.
QByteArray rleLong(int colour, int count)
{
    QByteArray b;
    b.append(char(colour));
    b.append(char(count - 8));
    return b;
}

} // namespace

class TestLz5Codec : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void longCopyFrom1024Back();
    void copiesRepeatTheirDistance_data();
    void copiesRepeatTheirDistance();
    void encode_data();
    void encode();
    void recycledBitsOfFourShortPackets();
    void longMatchNeedsARun_data();
    void longMatchNeedsARun();
    void indexMatchesReferenceSearch_data();
    void indexMatchesReferenceSearch();
    void roundTrip_data();
    void roundTrip();
    void refusesWideValues();
};

void TestLz5Codec::decode_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("pixels");
    // A run's top three bits are its count and the low five its colour: 0x83 is 100 00011, four
    // times 3. With a count of 0 the next byte holds it, so 05 02 is 2 + 8 = 10 times 5.
    QTest::newRow("short rle") << 4 << hex("00 83") << hex("03030303");
    QTest::newRow("long rle") << 10 << hex("00 05 02") << QByteArray(10, '\x05');
    // A short copy stores its length less 1 in the low six bits and its distance less 1 in the
    // next byte: 03 00 copies 4 bytes from 1 back.
    QTest::newRow("offset byte 0 copies the last byte") << 5 << hex("02 21 03 00") << hex("0101010101");
    // Short packets 1 to 3 carry offset bytes, the fourth takes its offset from
    // the recycled bits; a fifth starts a new count.
    QTest::newRow("fourth short packet has no offset byte")
        << 12 << hex("7C 21 22 01 01 01 03 01 00 C1 01 09") << hex("0102 0102 0102 0202 0102 0102");
    // Low six bits of 0 mark a long copy. The top two bits and the next byte are the distance less
    // 1, the last byte the length less 3: 00 01 04 copies 7 bytes from 2 back.
    QTest::newRow("long lz") << 9 << hex("04 21 22 00 01 04") << hex("0102 01020102010201");
    // The count byte of the long run is missing and is read as 0, which still gives 8 pixels. The
    // rest of the image stays zero.
    QTest::newRow("stream ends inside a packet") << 12 << hex("00 03") << (QByteArray(8, '\x03') + QByteArray(4, '\0'));
    // A copy from before the first pixel ends decoding for good: the valid run 83 behind it must
    // not show up in the image.
    QTest::newRow("offset before the first byte ends the data") << 4 << hex("01 01 00 83") << hex("00000000");
    QTest::newRow("offset reaching one byte too far") << 4 << hex("02 21 01 01 83") << hex("01000000");
    QTest::newRow("data past the image stops") << 3 << hex("00 E5 E6") << hex("050505");
    // Far from both ends: 100 × 5, then a copy from 200 back, then packets
    // that must not be decoded.
    QTest::newRow("offset before the first byte, far from the end")
        << 3000 << (hex("02 05 5C 00 C7 10") + QByteArray(40, '\x21'))
        << (QByteArray(100, '\x05') + QByteArray(2900, '\0'));
}

void TestLz5Codec::decode()
{
    QFETCH(int, width);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, pixels);
    const QImage image = decodeLz5(quint16(width), 1, stored);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(packed(image), pixels);
}

void TestLz5Codec::longCopyFrom1024Back()
{
    // 3 × 3, 789 × 1, 232 × 2, then C0 FF FF: 258 bytes from 1024 back.
    QByteArray stored = hex("20 63") + rleLong(1, 263) + rleLong(1, 263) + rleLong(1, 263)
                        + rleLong(2, 232) + hex("C0 FF FF");
    // The runs add up to 3 + 789 + 232 = 1024 pixels, so the copy starts at the very first one. C0
    // FF FF holds the largest values a long copy can store: 1023 + 1 for the distance and 255 + 3
    // for the length.
    QByteArray expected = QByteArray(3, '\x03') + QByteArray(789, '\x01') + QByteArray(232, '\x02');
    expected += expected.left(258);
    const QImage image = decodeLz5(quint16(expected.size()), 1, stored);
    QCOMPARE(packed(image), expected);
}

void TestLz5Codec::copiesRepeatTheirDistance_data()
{
    QTest::addColumn<int>("distance");
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 31, 33, 64, 300, 1024})
        QTest::addRow("distance %d", d) << d;
}

void TestLz5Codec::copiesRepeatTheirDistance()
{
    // 1024 pixels of changing colours, then copies of 3 to 258 bytes from
    // `distance` back between single pixels, through several rows and up to
    // a few bytes before the end of the image.
    QFETCH(int, distance);
    const int width = 1001, height = 5, total = width * height;
    std::vector<Lz5Packet> packets;
    QByteArray expected;
    // Runs of 1 to 7 fit short packets, and the colours 1 to 31 stay within five bits. Stopping at
    // 1024 pixels or more makes the largest distance valid from the first copy on.
    for (int i = 0; expected.size() < 1024; ++i) {
        const int n = 1 + i % 7;
        packets.push_back({false, true, quint16(1 + i % 31), qint16(n)});
        expected += QByteArray(n, char(1 + i % 31));
    }
    const int lengths[] = {3, 4, 9, 16, 17, 31, 32, 33, 100, 258};
    for (int i = 0;; ++i) {
        const int length = lengths[i % 10];
        // A round adds the copy and one pixel. Stopping here leaves at least 5 pixels unwritten at
        // the end, which must stay zero.
        if (expected.size() + length + 1 > total - 5)
            break;
        packets.push_back({true, false, quint16(distance), qint16(length)});
        // Going byte by byte lets a copy longer than its distance read what it has just added:
        // distance 2 and length 9 repeat the last two pixels over and over.
        for (int k = 0; k < length; ++k)
            expected += expected.at(expected.size() - distance);
        packets.push_back({false, true, quint16(i % 32), 1});
        expected += char(i % 32);
    }
    expected += QByteArray(total - expected.size(), '\0');
    const QImage image = decodeLz5(quint16(width), quint16(height), lz5Bytes(packets));
    QCOMPARE(packed(image), expected);
    // The padding of each row stays zero.
    for (int y = 0; y < height; ++y)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(image.constScanLine(y)) + width, 3), QByteArray(3, '\0'));
}

void TestLz5Codec::encode_data()
{
    QTest::addColumn<QByteArray>("pixels");
    QTest::addColumn<bool>("useMatches");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("300 equal without matches") << QByteArray(300, '\x04') << false
                                                << (hex("00") + rleLong(4, 263) + rleLong(4, 37));
    QTest::newRow("one repeated value is no match") << QByteArray(20, '\x04') << true << (hex("00") + rleLong(4, 20));
    QTest::newRow("repeats without matches stay rle") << hex("0102030102030102") << false
                                                      << hex("00 21 22 23 21 22 23 21 22");
    // Five single pixels and the run E0 (seven times 0) are packets 0 to 5, so the copy is packet
    // 6 and the flag byte is 40. 04 0B means 5 bytes from 12 back.
    QTest::newRow("run of 7 then a repeat") << hex("0102030405 00000000000000 0102030405") << true
                                            << hex("40 21 22 23 24 25 E0 04 0B");
    QTest::newRow("short match") << hex("01020102 03") << true << hex("04 21 22 01 01 23");
    // The second 01 02 could be copied from 2 back, but its last value 02 goes on in the next
    // pixel. The match is refused and the two 02 become one run, 42.
    QTest::newRow("a 2-byte match must end on a change") << hex("01020102 02") << true << hex("00 21 22 21 42");
}

void TestLz5Codec::encode()
{
    QFETCH(QByteArray, pixels);
    QFETCH(bool, useMatches);
    QFETCH(QByteArray, stored);
    bool ok = false;
    const QByteArray out = encodeLz5(indexedImage(int(pixels.size()), 1, pixels), useMatches, &ok);
    QVERIFY(ok);
    QCOMPARE(out.toHex(' '), stored.toHex(' '));
    QCOMPARE(packed(decodeLz5(quint16(pixels.size()), 1, out)), pixels);
}

void TestLz5Codec::recycledBitsOfFourShortPackets()
{
    // The fourth packet's reduced distance 182 = 0b10'11'01'10 is spread over
    // the high bits of the four length bytes.
    const std::vector<Lz5Packet> packets = {
        {false, false, 1, 200}, {true, true, 5, 3}, {true, true, 6, 2}, {true, true, 7, 4}, {true, true, 183, 2},
    };
    const QByteArray bytes = lz5Bytes(packets);
    QCOMPARE(bytes.toHex(' '), hex("1E 01 C0 82 04 C1 05 43 06 81").toHex(' '));
    // The pixels all have the same value, so decoding checks that the lengths add up to 200 + 3 +
    // 2 + 4 + 2 = 211 and that distance 183 stays inside the 209 pixels written by then.
    QCOMPARE(packed(decodeLz5(211, 1, bytes)), QByteArray(211, '\x01'));
}

void TestLz5Codec::longMatchNeedsARun_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<bool>("taken");
    QTest::newRow("starts with 8 equal") << hex("0707070707070707 0909 0B0B") << true;
    QTest::newRow("no run of 8") << hex("07070707 09090909 0B0B0B0B") << false;
    QTest::newRow("three changes need no run") << hex("07070707 09090909 0B0B 0C0C") << true;
}

void TestLz5Codec::longMatchNeedsARun()
{
    QFETCH(QByteArray, pattern);
    QFETCH(bool, taken);
    // The pattern stands at 0 and again at 300. That distance is above 256, so only the rule for
    // long matches can accept it. The copies are followed by 01 and 02, which ends the match
    // exactly at the pattern's length.
    const QByteArray data = pattern + QByteArray(300 - pattern.size(), '\x01') + pattern + hex("02");
    const auto* d = reinterpret_cast<const uchar*>(data.constData());
    Lz5MatchIndex index(d, int(data.size()));
    const Lz5Match m = findLz5Match(index, 300);
    QCOMPARE(m.found, taken);
    if (taken) {
        QVERIFY(!m.isShort);
        QCOMPARE(int(m.distance), 300);
        QCOMPARE(int(m.length), int(pattern.size()));
    }
    const Lz5Match r = referenceMatch(d, 300, int(data.size()));
    QCOMPARE(r.found, m.found);
}

void TestLz5Codec::indexMatchesReferenceSearch_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("random 2 values") << randomPixels(6000, 2, 1);
    QTest::newRow("random 4 values") << randomPixels(6000, 4, 2);
    QTest::newRow("random 32 values") << randomPixels(6000, 32, 3);
    QTest::newRow("sprite-like 120x90") << spriteLikePixels(120, 90, 12, 4);
    QTest::newRow("sprite-like 77x61") << spriteLikePixels(77, 61, 30, 5);
    QByteArray runs;
    QRandomGenerator rng(6);
    // The lengths lie around the limits: 7 and 8 where a run becomes long, 257 and 258 at the
    // longest match, and 300 beyond it.
    const int lengths[] = {1, 2, 5, 7, 8, 9, 12, 40, 257, 258, 300};
    while (runs.size() < 8000)
        runs += QByteArray(lengths[rng.bounded(11)], char(rng.bounded(3)));
    QTest::newRow("long runs") << runs;
    QByteArray tiled;
    // The pattern repeats every 37 bytes and moves up by one value every 500, so matches at many
    // multiples of 37 compete until the shift breaks them.
    for (int i = 0; i < 3000; ++i)
        tiled += char((i % 37) % 5 + (i / 500));
    QTest::newRow("tiled") << tiled;
    // Values of 64 and more share buckets with smaller ones (0 and 64, 1 and 65).
    QByteArray wide = randomPixels(6000, 6, 7);
    // Each random byte serves as an index into this table, so there must be as many entries as
    // randomPixels is asked for values, here 6.
    const char values[] = {0, 64, 1, 65, char(128), 2};
    for (char& c : wide)
        c = values[int(c)];
    QTest::newRow("values sharing buckets") << wide;
}

void TestLz5Codec::indexMatchesReferenceSearch()
{
    QFETCH(QByteArray, data);
    const auto* d = reinterpret_cast<const uchar*>(data.constData());
    const int total = int(data.size());
    int found = 0;
    // All four fields must agree, so a match of the same length at another distance fails too. The
    // count of matches found later proves that the comparison was not just between empty results.
    auto agrees = [&](Lz5MatchIndex& index, int p) {
        const Lz5Match a = findLz5Match(index, p);
        const Lz5Match b = referenceMatch(d, p, total);
        found += a.found;
        if (a.found == b.found && a.isShort == b.isShort && a.distance == b.distance && a.length == b.length)
            return true;
        qWarning("position %d: index %d/%d/%d/%d, reference %d/%d/%d/%d", p, a.found, a.isShort, a.distance,
                 a.length, b.found, b.isShort, b.distance, b.length);
        return false;
    };
    // One index serves all positions in rising order.
    Lz5MatchIndex index(d, total);
    for (int p = 0; p < total; ++p)
        QVERIFY(agrees(index, p));
    QVERIFY(found > 0);
    // Out of order, as the encoder never asks: far ahead, back, ahead again.
    Lz5MatchIndex jumping(d, total);
    for (int p : {total - 3, total / 2, 5, total - 300, 2, total - 1})
        QVERIFY(agrees(jumping, p));

    // So the whole encoder writes the bytes the plain search gives, for the
    // values an LZ5 image can hold.
    if (std::any_of(data.cbegin(), data.cend(), [](char c) { return uchar(c) >= 32; }))
        return;
    // Values of 32 and more have left the test by now, since encodeLz5 refuses them. lz5Packets
    // takes the search as a function, so both sides differ only in how they look for matches.
    const auto plain = [d, total](int p) { return referenceMatch(d, p, total); };
    bool ok = false;
    const QByteArray indexed = encodeLz5(indexedImage(total, 1, data), true, &ok);
    QVERIFY(ok);
    QCOMPARE(indexed, lz5Bytes(lz5Packets(d, total, true, plain)));
}

void TestLz5Codec::roundTrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("spriteLike");
    QTest::addColumn<bool>("useMatches");
    for (bool matches : {true, false}) {
        // None of the widths is a multiple of 4, so the rows of the 8-bit images have padding. It
        // must not get into the stored pixels.
        for (int w : {1, 3, 17, 101}) {
            QTest::addRow("%dx13 random %s", w, matches ? "matches" : "rle") << w << 13 << false << matches;
            QTest::addRow("%dx13 sprite %s", w, matches ? "matches" : "rle") << w << 13 << true << matches;
        }
        QTest::addRow("321x241 sprite %s", matches ? "matches" : "rle") << 321 << 241 << true << matches;
    }
}

void TestLz5Codec::roundTrip()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, spriteLike);
    QFETCH(bool, useMatches);
    const QByteArray px = spriteLike ? spriteLikePixels(width, height, 20, 9)
                                     : randomPixels(width * height, 3, quint32(width));
    bool ok = false;
    const QByteArray stored = encodeLz5(indexedImage(width, height, px), useMatches, &ok);
    QVERIFY(ok);
    QCOMPARE(packed(decodeLz5(quint16(width), quint16(height), stored)), px);
}

void TestLz5Codec::refusesWideValues()
{
    bool ok = true;
    // 0x20 is 32, the first value that does not fit the five colour bits. ok starts as true, so
    // the encoder has to clear it, and the result must be empty.
    QCOMPARE(encodeLz5(indexedImage(3, 1, hex("01 20 02")), true, &ok), QByteArray());
    QVERIFY(!ok);
    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.fill(0);
    QCOMPARE(encodeLz5(argb, true, &ok), QByteArray());
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(TestLz5Codec)
#include "tst_lz5codec.moc"
