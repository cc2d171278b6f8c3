// Writing AIR text: the exact frame, box and action lines, the file layout
// with its banner, line ends and byte-order mark, the flags a save changes,
// and real engine files read, written and read again unchanged.

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "media/animations/qairwriter.h"
#include "tests/media/animtestsupport.h"
#include "tests/support/testdata.h"

using namespace animtest;

// Drives QAirWriter and QAnimations through tables and small models built by hand, then compares
// text, files and reloaded models with exact expectations. Rows from the _data slots reach the
// matching test through QFETCH, and an AnimFrameData column needs the metatype declared here.
// Single frame lines and numbers are checked first, then whole action text, then files on disk in
// a temporary folder. The round-trip tests close the loop: what the writer produced is parsed by
// load or updateFromText, and modelDump of both models must agree. Each test builds its own model
// and folder, so no state passes from one test to another.
Q_DECLARE_METATYPE(AnimFrameData)

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. A missing output
// therefore shows up as a failed comparison in the caller.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The defaults are the values for which frameLine writes no optional column: no flip, no
// transparency, both weights 256, scales and angle 0. A row names only what it changes. Time is
// fixed at 5, and the sprite group, number and offsets keep the defaults of the struct, which the
// expected lines show as 0.
AnimFrameData frameData(qint8 flip = 0, qint8 trans = 0, quint16 src = 256, quint16 dst = 256,
                        float scaleX = 0, float scaleY = 0, float angle = 0)
{
    AnimFrameData d;
    d.time = 5;
    d.flip = flip;
    d.trans = trans;
    d.src = src;
    d.dst = dst;
    d.scaleX = scaleX;
    d.scaleY = scaleY;
    d.angle = angle;
    return d;
}

// The exact bytes expected at the head of a saved file, after any byte-order mark. The line ends
// are spelled out as CRLF because the comparison is made on raw bytes, with no text-mode
// translation.
const QByteArray kBanner =
    ";--------------------------------------------------------------------------;\r\n"
    ";--------------------------  Made in  Parvane 3  --------------------------;\r\n"
    ";---------------------  https://parvane.example.org/  ---------------------;\r\n"
    ";--------------------------------------------------------------------------;\r\n";

} // namespace

// Qt Test finds the tests as private slots and runs them in declaration order. A slot ending in
// _data is not a test itself; it fills the table for the slot of the same name without the suffix,
// so the two must be renamed together.
class TestAirWriter : public QObject
{
    Q_OBJECT
private slots:
    void frameLine_data();
    void frameLine();
    void numbers_data();
    void numbers();
    void clsnSection();
    void actionText();
    void copyAction();
    void emptyModelSavesBanner();
    void fileLayout();
    void saveFlags();
    void saveFailureKeepsModel();
    void saveInPlace();
    void encodings_data();
    void encodings();
    void savedEncodingIsKept_data();
    void savedEncodingIsKept();
    void writtenTextReadsBack();
    void manyFramesAndBoxes();
    void realFilesRoundTrip_data();
    void realFilesRoundTrip();
};

// Optional columns are found by position, so an unused column before a used one must stay as an
// empty field, while unused columns at the end are dropped. With only an angle, "5, , , , , 45"
// holds four empty fields after the time: flip, transparency, scaleX and scaleY.
void TestAirWriter::frameLine_data()
{
    QTest::addColumn<AnimFrameData>("data");
    QTest::addColumn<QString>("line");

    QTest::newRow("nothing optional") << frameData() << "0,0, 0,0, 5";
    // Flip is a pair of bits: 1 gives V and 2 gives H. With both set, 3, the letters come out in
    // the fixed order VH.
    QTest::newRow("horizontal flip") << frameData(2) << "0,0, 0,0, 5, H";
    QTest::newRow("vertical flip") << frameData(1) << "0,0, 0,0, 5, V";
    QTest::newRow("both flips") << frameData(3) << "0,0, 0,0, 5, VH";
    // For trans 1 the weights choose the spelling: 256 and 128 give A1, 256 and 256 give plain A,
    // and other pairs, such as 128 and 64, are written out as AS128D64.
    QTest::newRow("A1 without flip") << frameData(0, 1, 256, 128) << "0,0, 0,0, 5, , A1";
    QTest::newRow("A") << frameData(0, 1) << "0,0, 0,0, 5, , A";
    QTest::newRow("weighted") << frameData(0, 1, 128, 64) << "0,0, 0,0, 5, , AS128D64";
    QTest::newRow("subtractive with flip") << frameData(2, 2) << "0,0, 0,0, 5, H, S";
    QTest::newRow("angle only") << frameData(0, 0, 256, 256, 0, 0, 45) << "0,0, 0,0, 5, , , , , 45";
    QTest::newRow("scales only") << frameData(0, 0, 256, 256, 2, 2) << "0,0, 0,0, 5, , , 2,2";
    // A scale of 0 means "not given", so its field is left empty rather than written as 0. The
    // comma before 1.5 keeps the value in the scaleY column; with scaleX alone no trailing comma
    // is written.
    QTest::newRow("scaleY only") << frameData(0, 0, 256, 256, 0, 1.5f) << "0,0, 0,0, 5, , , ,1.5";
    QTest::newRow("scaleX only") << frameData(0, 0, 256, 256, 0.25f) << "0,0, 0,0, 5, , , 0.25";
    // The spacing is part of the expected text: when an angle follows the scales, there is a space
    // before the comma as well, "1.5,-2 , -90.5".
    QTest::newRow("everything") << frameData(3, 1, 10, 20, 1.5f, -2, -90.5f)
                                << "0,0, 0,0, 5, VH, AS10D20, 1.5,-2 , -90.5";
    // The smallest step that six decimals can show. General float formatting would switch to an
    // exponent here, 1e-06, so this row pins the fixed notation.
    QTest::newRow("tiny scale in fixed notation") << frameData(0, 0, 256, 256, 0.000001f)
                                                  << "0,0, 0,0, 5, , , 0.000001";

    // These fields have no parameter in frameData, so they are set by hand. -32768 is the lowest
    // qint16 and guards against a sign or width change on the way to text; a time of -1 must also
    // stay signed.
    AnimFrameData signedValues = frameData();
    signedValues.group = -1;
    signedValues.number = qint16(-32768);
    signedValues.x = -12;
    signedValues.y = 300;
    signedValues.time = -1;
    QTest::newRow("signed values") << signedValues << "-1,-32768, -12,300, -1";
}

void TestAirWriter::frameLine()
{
    QFETCH(AnimFrameData, data);
    QFETCH(QString, line);
    QCOMPARE(QAirWriter::frameLine(data), line);
}

// The rows pin one rule: round to six decimals in fixed notation, then drop trailing zeros and a
// bare decimal point. 1.1f is really about 1.10000002, which rounds to 1.100000 and is trimmed to
// 1.1.
void TestAirWriter::numbers_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("integer") << 2.0f << "2";
    QTest::newRow("half") << 1.5f << "1.5";
    QTest::newRow("quarter") << 0.25f << "0.25";
    QTest::newRow("no exponent") << 1e-7f << "0";
    // Rounded to six decimals this is -0.000000, and trimming alone would leave "-0". The sign has
    // to go as well.
    QTest::newRow("no negative zero") << -1e-7f << "0";
    QTest::newRow("six decimals") << 0.1234567f << "0.123457";
    QTest::newRow("float noise trimmed") << 1.1f << "1.1";
    // The zeros here stand before the decimal point, so trimming must not touch them.
    QTest::newRow("large") << 1e10f << "10000000000";
    QTest::newRow("negative") << -0.5f << "-0.5";
}

void TestAirWriter::numbers()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(QAirWriter::number(value), text);
}

void TestAirWriter::clsnSection()
{
    // QRect built from two points takes the second as the inclusive bottom right corner. The text
    // holds the two corners, not a size: the first box is 30 wide, yet it is written as -13, -79,
    // 16, 0.
    const QList<QRect> two = {QRect(QPoint(-13, -79), QPoint(16, 0)), QRect(QPoint(-7, -93), QPoint(5, -79))};
    QCOMPARE(QAnimations::clsnSectionText(two, QStringLiteral("Clsn1"), QStringLiteral("Default:")),
             QStringLiteral("Clsn1Default:2\r\n  Clsn1[0] = -13, -79, 16, 0\r\n  Clsn1[1] = -7, -93, 5, -79\r\n"));
    // The third argument is added to the name in the header only. The box lines use the bare name,
    // which is why default boxes in the block above are also written as Clsn1[0].
    QCOMPARE(QAnimations::clsnSectionText(two.mid(0, 1), QStringLiteral("Clsn2"), QStringLiteral(":")),
             QStringLiteral("Clsn2:1\r\n  Clsn2[0] = -13, -79, 16, 0\r\n"));
    // No boxes means no header either, so frames without boxes add nothing to an action's text.
    QVERIFY(QAnimations::clsnSectionText({}, QStringLiteral("Clsn2"), QStringLiteral(":")).isEmpty());
}

// Fills one frame with every flag and all four box lists to pin the order of the output. The flags
// are set in a different order from the one expected, and the default boxes are appended last but
// must be written first, so the order comes from the writer and not from the calls.
void TestAirWriter::actionText()
{
    QAnimations model(nullptr);
    model.appendAction();
    model.setActionName(0, AnimActionInfo{QStringLiteral("Stand"), 0});
    AnimFrameData d = frameData();
    d.loop = true;
    d.iAngle = true;
    d.iOffset = true;
    d.iBlend = true;
    d.iScale = true;
    // appendAction already supplies frame 0, so setFrame can replace it without an appendFrame
    // first.
    model.setFrame(0, 0, d);
    model.clsnList(0, 0, Clsn1)->append(QRect(QPoint(1, 2), QPoint(3, 4)));
    model.clsnList(0, 0, Clsn2)->append(QRect(QPoint(5, 6), QPoint(7, 8)));
    model.clsnList(0, 0, Clsn1Default)->append(QRect(QPoint(9, 10), QPoint(11, 12)));
    model.clsnList(0, 0, Clsn2Default)->append(QRect(QPoint(13, 14), QPoint(15, 16)));
    // The second frame shows the values a new frame gets, "-1,0, 0,0, 10", and that it repeats
    // none of the first frame's flags or boxes.
    model.appendFrame(0);

    QCOMPARE(model.actionText(0),
             QStringLiteral("; Stand\r\n"
                            "[Begin Action 0]\r\n"
                            "Loopstart\r\n"
                            "Interpolate Offset\r\n"
                            "Interpolate Blend\r\n"
                            "Interpolate Scale\r\n"
                            "Interpolate Angle\r\n"
                            "Clsn1Default:1\r\n"
                            "  Clsn1[0] = 9, 10, 11, 12\r\n"
                            "Clsn2Default:1\r\n"
                            "  Clsn2[0] = 13, 14, 15, 16\r\n"
                            "Clsn1:1\r\n"
                            "  Clsn1[0] = 1, 2, 3, 4\r\n"
                            "Clsn2:1\r\n"
                            "  Clsn2[0] = 5, 6, 7, 8\r\n"
                            "0,0, 0,0, 5\r\n"
                            "-1,0, 0,0, 10\r\n"));
    // An index past the last action gives a null string, which copyAction's test relies on for an
    // empty clipboard.
    QVERIFY(model.actionText(1).isNull());

    // An unnamed action still gets its comment line, "; " with nothing after it, and a negative
    // action number is written as it is.
    model.setActionName(0, AnimActionInfo{QString(), -3});
    QVERIFY(model.actionText(0).startsWith(QStringLiteral("; \r\n[Begin Action -3]\r\n")));
}

void TestAirWriter::copyAction()
{
    QAnimations model(nullptr);
    model.appendAction();
    model.copyAction(0);
    QCOMPARE(QGuiApplication::clipboard()->text(), model.actionText(0));
    // An index out of range empties the clipboard instead of leaving the previous action there.
    // QCOMPARE treats null and empty strings as equal, so either satisfies the check.
    model.copyAction(5);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void TestAirWriter::emptyModelSavesBanner()
{
    QTemporaryDir dir;
    QAnimations model(nullptr);
    const QString path = dir.filePath(QStringLiteral("empty.air"));
    // The second argument of save asks for UTF-8 whatever codecName holds, and the third marks the
    // save as a copy.
    QVERIFY(model.save(path, true, false));
    QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF") + kBanner);
    // Splitting at the line feed leaves the carriage return on each piece, hence 77. The last
    // piece, after the final line feed, is empty and is skipped.
    for (const QByteArray& line : kBanner.split('\n')) {
        if (!line.isEmpty())
            QCOMPARE(line.size(), 77); // 76 characters and the carriage return
    }
}

void TestAirWriter::fileLayout()
{
    QTemporaryDir dir;
    QAnimations model(nullptr);
    model.appendAction();
    model.appendAction();
    model.setActionName(0, AnimActionInfo{QStringLiteral("One"), 1});
    model.setActionName(1, AnimActionInfo{QStringLiteral("Two"), 2});
    const QString path = dir.filePath(QStringLiteral("two.air"));
    QVERIFY(model.save(path, true, false));
    // Each action is written as a line end, its text and another line end. Two neighbours are
    // therefore separated by two blank lines, while the first has one blank line before it and the
    // last one after it.
    QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF") + kBanner
                                + "\r\n; One\r\n[Begin Action 1]\r\n-1,0, 0,0, 10\r\n"
                                  "\r\n\r\n; Two\r\n[Begin Action 2]\r\n-1,0, 0,0, 10\r\n\r\n");
}

void TestAirWriter::saveFlags()
{
    QTemporaryDir dir;
    QAnimations model(nullptr);
    model.appendAction();
    model.fileName = QStringLiteral("kfm.air");
    model.path = dir.filePath(QStringLiteral("kfm.air"));
    // The spy is created after appendAction, so it counts only signals sent by the saves below.
    QSignalSpy changed(&model, &QAnimations::changed);

    // A copy (backup, export) leaves the live model alone.
    QVERIFY(model.save(dir.filePath(QStringLiteral("backup.air")), false, true));
    QVERIFY(model.modified);
    QCOMPARE(model.path, dir.filePath(QStringLiteral("kfm.air")));
    QCOMPARE(model.fileName, QStringLiteral("kfm.air"));
    QCOMPARE(changed.size(), 0);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("backup.air"))));

    const QString other = dir.filePath(QStringLiteral("other.air"));
    // An ordinary save makes the new file the model's own: the path and file name follow it,
    // modified is cleared and changed is sent exactly once.
    QVERIFY(model.save(other, false, false));
    QVERIFY(!model.modified);
    QCOMPARE(model.path, other);
    QCOMPARE(model.fileName, QStringLiteral("other.air"));
    QCOMPARE(changed.size(), 1);
}

void TestAirWriter::saveFailureKeepsModel()
{
    QTemporaryDir dir;
    QAnimations model(nullptr);
    model.appendAction();
    model.fileName = QStringLiteral("kfm.air");
    QSignalSpy changed(&model, &QAnimations::changed);
    // The parent folder does not exist and save does not create it. A failed save must leave the
    // model as unsaved as before, so that the user's changes still count as pending.
    QVERIFY(!model.save(dir.filePath(QStringLiteral("missing/folder/x.air")), false, false));
    QVERIFY(model.modified);
    QVERIFY(model.path.isNull());
    QCOMPARE(model.fileName, QStringLiteral("kfm.air"));
    QCOMPARE(changed.size(), 0);

    // A target that cannot be replaced keeps its old content.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(locked));
    const QString target = locked + QStringLiteral("/kfm.air");
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("original");
    }
    // Without write permission on the folder no new file can be created in it or renamed over the
    // target, though the target itself can still be read.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool saved = model.save(target, false, false);
    // Permissions are restored before any check, because QSKIP and a failing QCOMPARE return from
    // the function at once and QTemporaryDir could not then delete the folder's content.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (saved)
        QSKIP("running with rights that ignore folder permissions");
    QCOMPARE(readAll(target), QByteArray("original"));
    QVERIFY(model.modified);
}

// saveInPlace needs both a path and an existing file at that path. It refuses otherwise and does
// not create the file, so a file deleted meanwhile is not silently brought back.
void TestAirWriter::saveInPlace()
{
    QTemporaryDir dir;
    QAnimations model(nullptr);
    model.appendAction();
    QVERIFY(!model.saveInPlace()); // no path
    model.path = dir.filePath(QStringLiteral("gone.air"));
    QVERIFY(!model.saveInPlace()); // no file there
    QVERIFY(!QFileInfo::exists(model.path));

    const QString path = dir.filePath(QStringLiteral("kfm.air"));
    {
        // An empty file is enough, since only its existence matters. The inner block closes it
        // before the save replaces it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    model.path = path;
    QVERIFY(model.saveInPlace());
    QVERIFY(!model.modified);
    QVERIFY(readAll(path).contains("[Begin Action 0]"));
}

// Each expected start includes the first characters of the banner straight after the mark. A
// second mark would push the semicolon back by its own length and fail the comparison.
void TestAirWriter::encodings_data()
{
    QTest::addColumn<QByteArray>("codecName");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QByteArray>("start");

    QTest::newRow("UTF-8 marked") << QByteArray("UTF-8") << false << QByteArray("\xEF\xBB\xBF;-");
    // The length is given because the array holds a zero byte; without it the QByteArray
    // constructor would stop there and keep only FF FE 3B.
    QTest::newRow("UTF-16LE marked") << QByteArray("UTF-16LE") << false << QByteArray("\xFF\xFE;\0-", 5);
    QTest::newRow("UTF-16BE marked") << QByteArray("UTF-16BE") << false << QByteArray("\xFE\xFF\0;", 4);
    QTest::newRow("UTF-16 marked once") << QByteArray("UTF-16") << false << QByteArray("\xFF\xFE;\0-", 5);
    QTest::newRow("code page unmarked") << QByteArray("windows-1252") << false << QByteArray(";-");
    // The UTF-8 request wins over the stored code page.
    QTest::newRow("UTF-8 asked for") << QByteArray("Shift_JIS") << true << QByteArray("\xEF\xBB\xBF;-");
    QTest::newRow("unknown name falls back to UTF-8") << QByteArray("no-such-codec") << false
                                                      << QByteArray("\xEF\xBB\xBF;-");
}

void TestAirWriter::encodings()
{
    QFETCH(QByteArray, codecName);
    QFETCH(bool, utf8);
    QFETCH(QByteArray, start);

    QTemporaryDir dir;
    QAnimations model(nullptr);
    model.appendAction();
    // The accented letter is one byte, E9, in windows-1252 and two, C3 A9, in UTF-8. Reading the
    // name back correctly therefore shows that load decoded the file the way save encoded it,
    // which plain ASCII could not show.
    model.setActionName(0, AnimActionInfo{QString::fromUtf8("Caf\u00e9"), 3});
    model.codecName = codecName;
    const QString path = dir.filePath(QStringLiteral("e.air"));
    QVERIFY(model.save(path, utf8, false));
    const QByteArray bytes = readAll(path);
    QVERIFY2(bytes.startsWith(start), bytes.left(8).toHex().constData());
    // Only one mark, and the text reads back.
    QAnimations back(nullptr);
    QVERIFY(back.load(path, 0, false));
    QCOMPARE(back.actionInfo(0).name, QString::fromUtf8("Caf\u00e9"));
    QCOMPARE(back.actionInfo(0).number, 3);
}

// A normal save as UTF-8 also switches the stored codecName, because the model's file is now
// UTF-8. A copy leaves codecName alone, since the model's own file has not changed.
void TestAirWriter::savedEncodingIsKept_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("asCopy");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("as UTF-8") << true << false << QByteArray("UTF-8");
    QTest::newRow("in the stored encoding") << false << false << QByteArray("windows-1252");
    QTest::newRow("a copy as UTF-8") << true << true << QByteArray("windows-1252");
}

void TestAirWriter::savedEncodingIsKept()
{
    QFETCH(bool, utf8);
    QFETCH(bool, asCopy);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    QAnimations model(nullptr);
    model.appendAction();
    model.codecName = "windows-1252";
    const QString path = dir.filePath(QStringLiteral("k.air"));
    QVERIFY(model.save(path, utf8, asCopy));
    QCOMPARE(model.codecName, after);
    // The next save in place writes what the file now is.
    if (!asCopy) {
        QVERIFY(model.saveInPlace());
        // saveInPlace takes no encoding and goes by codecName. The mark must be there exactly when
        // the first save was made as UTF-8; windows-1252 is written without one.
        QCOMPARE(readAll(path).startsWith("\xEF\xBB\xBF"), utf8);
    }
}

void TestAirWriter::writtenTextReadsBack()
{
    // Every field the text carries comes back; only the source lines differ.
    QAnimations model(nullptr);
    model.appendAction();
    model.setActionName(0, AnimActionInfo{QStringLiteral("All"), -7});
    // Values are chosen to be distinct and partly unusual, such as a weight of 999 above 256, so
    // that a swapped, clamped or dropped field shows in the dump. iBlend and iScale stay off,
    // which tests that unset flags come back unset.
    AnimFrameData d = frameData(3, 1, 10, 999, 1.5f, 0.25f, 12.5f);
    d.loop = d.iOffset = d.iAngle = true;
    d.group = 9000;
    d.number = -2;
    d.x = -300;
    d.y = 40;
    d.time = -1;
    model.setFrame(0, 0, d);
    model.clsnList(0, 0, Clsn2Default)->append(QRect(QPoint(-10, -80), QPoint(10, 0)));
    // With inclusive corners this box covers one point and is not an empty QRect. It must be
    // written and read like the others.
    model.clsnList(0, 0, Clsn1)->append(QRect(QPoint(0, 0), QPoint(0, 0)));
    model.appendFrame(0);
    AnimFrameData s = frameData(0, 2);
    model.setFrame(0, 1, s);
    model.appendFrame(0);
    AnimFrameData a1 = frameData(1, 1, 256, 128);
    model.setFrame(0, 2, a1);

    QAnimations back(nullptr);
    // updateFromText replaces the action at an index, so there has to be an action 0 to receive
    // the text. Its number, -7, comes from the text, as the message checked below shows.
    back.appendAction();
    QMessages messages;
    back.messages = &messages;
    back.updateFromText(0, model.actionText(0));
    QCOMPARE(modelDump(back), modelDump(model));
    QCOMPARE(messageDump(messages), QStringList{"I:Update animation -7 from text"});
}

void TestAirWriter::manyFramesAndBoxes()
{
    // Frame and box indexes go past 255.
    QAnimations model(nullptr);
    model.appendAction();
    // appendAction gives the first frame, and the loop adds 299, so the last index is 299. Held in
    // eight bits it would wrap to 43, and the boxes would land on the wrong frame.
    for (int j = 1; j < 300; ++j)
        model.appendFrame(0);
    QList<QRect>* boxes = model.clsnList(0, 299, Clsn1);
    QVERIFY(boxes);
    for (int k = 0; k < 300; ++k)
        boxes->append(QRect(QPoint(k, 0), QPoint(k + 1, 1)));
    const QString text = model.actionText(0);
    QVERIFY(text.contains(QStringLiteral("Clsn1:300\r\n")));
    QVERIFY(text.contains(QStringLiteral("  Clsn1[299] = 299, 0, 300, 1\r\n")));

    QAnimations back(nullptr);
    back.appendAction();
    back.updateFromText(0, text);
    QCOMPARE(back.frameCount(0), 300);
    QCOMPARE(back.clsnList(0, 299, Clsn1)->size(), 300);
    QCOMPARE(back.clsnList(0, 299, Clsn1)->last(), QRect(QPoint(299, 0), QPoint(300, 1)));
}

// minimumActions is a lower bound, not an exact count, so a row with 0 also admits a file that has
// no actions. An empty firstName expects actionInfo(0) to give no name.
void TestAirWriter::realFilesRoundTrip_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("minimumActions");
    QTest::addColumn<QStringList>("firstMessages"); // what the original itself gets
    QTest::addColumn<QString>("firstName");

    // The sample character names some boxes of a Clsn1 section "Clsn2"; the
    // boxes are read into their section, as the engine reads them, and
    // written back with the section's name.
    QTest::newRow("character") << "mugen/chars/kfm/kfm.air" << 50 << QStringList() << "Standing Animation";
    QTest::newRow("fight screen effects") << "mugen/data/fightfx.air" << 10 << QStringList() << "Light hit spark";
    QTest::newRow("fight screen definition") << "mugen/data/fight.def" << 5 << QStringList() << "";
    QTest::newRow("intro storyboard") << "mugen/chars/kfm/intro.def" << 5 << QStringList() << "Background image";
    QTest::newRow("ending storyboard") << "mugen/chars/kfm/ending.def" << 5 << QStringList() << "Background image";
    QTest::newRow("stage") << "mugen/stages/kfm.def" << 0 << QStringList() << "";
    QTest::newRow("other stage") << "mugen/stages/stage0.def" << 0 << QStringList() << "";
}

void TestAirWriter::realFilesRoundTrip()
{
    QFETCH(QString, relative);
    QFETCH(int, minimumActions);
    QFETCH(QStringList, firstMessages);
    QFETCH(QString, firstName);
    const QString source = testDataPath(relative);
    if (source.isNull())
        QSKIP(qPrintable(QStringLiteral("real engine file absent: %1 (set PARVANE_TESTDATA_DIR)").arg(relative)));

    QMessages messages;
    QAnimations first(&messages);
    // The last argument is true for .def sources, which hold other sections beside their
    // animations. The files saved below are loaded with false, because they contain only AIR text.
    QVERIFY(first.load(source, 0, relative.endsWith(QLatin1String(".def"))));
    QCOMPARE(messageDump(messages).join(QLatin1Char('\n')), firstMessages.join(QLatin1Char('\n')));
    // The same list serves the second load, so it is emptied to show that the written file causes
    // no messages of its own.
    messages.clear();
    QVERIFY(first.count() >= minimumActions);
    QCOMPARE(first.actionInfo(0).name, firstName);

    QTemporaryDir dir;
    const QString once = dir.filePath(QStringLiteral("once.air"));
    const QString twice = dir.filePath(QStringLiteral("twice.air"));
    // Saved as a copy in the source's own encoding, so first keeps its codecName for the
    // comparison with second.
    QVERIFY(first.save(once, false, true));

    QAnimations second(&messages);
    QVERIFY(second.load(once, 0, false));
    QCOMPARE(messageDump(messages).join(QLatin1Char('\n')), QString());
    QCOMPARE(second.codecName, first.codecName);
    // A name with 6 or more identical characters in a row is not read back.
    const QRegularExpression repeated(QStringLiteral("(.)\\1{5}"));
    // Done after the save, so the file was written with the full names and only the expected side
    // of the comparison is adjusted. The list holds pointers, so clearing a name changes the model
    // itself; as_const just keeps the loop from detaching the list.
    for (AnimAction* action : std::as_const(first.actions)) {
        if (repeated.match(action->name).hasMatch())
            action->name.clear();
    }
    QCOMPARE(modelDump(second), modelDump(first));

    QVERIFY(second.save(twice, false, true));
    // Writing what was read must reach a fixed point, byte for byte. This covers the banner too,
    // which must not pile up or turn into an action name when a saved file is saved again.
    QCOMPARE(readAll(twice), readAll(once));

    // A character file keeps its byte-order mark and its line ends.
    if (readAll(source).startsWith("\xEF\xBB\xBF"))
        QVERIFY(readAll(once).startsWith("\xEF\xBB\xBF"));
    // Once every CRLF pair is removed, a remaining line feed would be one written without its
    // carriage return.
    QVERIFY(!readAll(once).replace("\r\n", "").contains('\n'));
}

// copyAction needs the clipboard, which exists only with a GUI application object. QTEST_MAIN
// creates one in a GUI build, whereas QTEST_GUILESS_MAIN would not.
QTEST_MAIN(TestAirWriter)
#include "tst_airwriter.moc"
