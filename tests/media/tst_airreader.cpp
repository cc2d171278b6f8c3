// Reading AIR text into the animation model: every construct of the format,
// the messages for malformed lines, action names from comments, encodings,
// and the text operations (update from text, paste, boxes from text).

#include <QClipboard>
#include <QMimeData>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "media/animations/qanimationparser.h"
#include "tests/media/animtestsupport.h"

using namespace animtest;

namespace {

// Parses text the way load does, without a file.
void parseInto(QAnimations& model, QMessages* messages, const QString& text)
{
    // The list may be null, in which case the messages are dropped. The name passed here is the
    // prefix the expected messages carry, as in "t.air(2): ...".
    QAnimationParser parser(messages, QStringLiteral("t.air"));
    // The text has to be set before the loop, because the loop looks at the current token before
    // it parses anything.
    parser.setText(text);
    // The loop ends only if each parseAction call moves the parser on, up to the end of the text.
    // The actions go straight into the list, past appendAction, so tests that watch signals or the
    // modified flag go through load, updateFromText or the other model calls instead.
    while (parser.token() != TokenEndOfText)
        model.actions.append(parser.parseAction());
}

// Returns the full path of the new file, or a null string when it can't be opened or takes fewer
// bytes than given. The bytes are written as they are, without text mode, so the line ends and
// byte order marks in a fixture reach the reader unchanged.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    // The QFile is destroyed on return, which flushes and closes it, so the caller can load the
    // path at once.
    return path;
}

const char* const kEveryConstruct =
    "; Made by someone\n"
    ";-------------------------------------------\n"
    "[Info]\n"
    "name = \"x\"\n"
    "\n"
    "; Stand\r\n"
    "[Begin Action 0]\r\n"
    "Clsn2Default: 2\r\n"
    " Clsn2[0] = 10, 0, -10, -80\r\n"
    " Clsn2[1] = -5,-90, 5,-80\r\n"
    "Loopstart\r\n"
    "0,0, 0,0, 10\r\n"
    "Interpolate Offset\r\n"
    "interpolate blend\r\n"
    "Interpolate Scale\r\n"
    "Interpolate Angle\r\n"
    "Clsn1: 1\r\n"
    "  Clsn1[0] = 30,-50, 5,-60\r\n"
    "0,1, 2,-3, -1, H, A\r\n"
    "0,2, 0,0, 4, V, A1\r\n"
    "0,3, 0,0, 4, VH, S\r\n"
    "0,4, 0,0, 4, hv, AS128D64\r\n"
    "0,5, 0,0, 4, , as256d64, 1.5, 2\r\n"
    "0,6, 0,0, 4, , , .5,-2, 45\r\n"
    "0,7, 0,0, 4,,,,, -90.5\r\n"
    "\r\n"
    "[BG 1]\r\n"
    "type = normal\r\n"
    "\r\n"
    ";  Walk back  \r\n"
    "[begin ACTION -5]\r\n"
    "clsn1default: 1\r\n"
    " clsn1[0] = 0,0, 1,1\r\n"
    "1,0, 0,0, 3\r\n"
    "; Empty one\r\n"
    "[BEGIN action 7]\r\n";

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the test of the same name. Most tests compare text dumps of the model and of the message
// list, so a change in the dump format in animtestsupport.h shows up in the expected strings here.
class TestAirReader : public QObject
{
    Q_OBJECT
private slots:
    void everyConstruct();
    void sourceLines();
    void malformedLines_data();
    void malformedLines();
    void names_data();
    void names();
    void load();
    void loadMissingFileKeepsModel();
    void loadKeepsPathUnlessTold();
    void loadStageDefinition();
    void loadShiftJis();
    void updateFromText();
    void actionTextProblem_data();
    void actionTextProblem();
    void pasteAction_data();
    void pasteAction();
    void addClsnFromText();
    void withoutMessageList();
    void malformedBoxesSurviveASave_data();
    void malformedBoxesSurviveASave();
};

// Parses the full sample once and compares the whole model with its dump, then requires that no
// message was raised.
void TestAirReader::everyConstruct()
{
    QMessages messages;
    QAnimations model(&messages);
    parseInto(model, &messages, QString::fromLatin1(kEveryConstruct));

    // In the dump, c0 to c3 are Clsn1, Clsn2, Clsn1Default and Clsn2Default. Corners are sorted:
    // "30,-50, 5,-60" becomes (5,-60,30,-50). Flip H is f2, V is f1 and both together f3, in
    // either case. "A1" is weights 256/128, and a scale left out stays 0,0. The four Interpolate
    // lines mark just the frame after them, hence iOBSA on 0,1 and dashes on 0,2.
    const QStringList expected = {
        QStringLiteral("action 0 \"Stand\""),
        QStringLiteral("  L 0,0 0,0 t10 f0 b0/256/256 s0,0 a0 i---- c3[(-10,-80,10,0) (-5,-90,5,-80)]"),
        QStringLiteral("  0,1 2,-3 t-1 f2 b1/256/256 s0,0 a0 iOBSA c0[(5,-60,30,-50)]"),
        QStringLiteral("  0,2 0,0 t4 f1 b1/256/128 s0,0 a0 i----"),
        QStringLiteral("  0,3 0,0 t4 f3 b2/256/256 s0,0 a0 i----"),
        QStringLiteral("  0,4 0,0 t4 f3 b1/128/64 s0,0 a0 i----"),
        QStringLiteral("  0,5 0,0 t4 f0 b1/256/64 s1.5,2 a0 i----"),
        QStringLiteral("  0,6 0,0 t4 f0 b0/256/256 s0.5,-2 a45 i----"),
        QStringLiteral("  0,7 0,0 t4 f0 b0/256/256 s0,0 a-90.5 i----"),
        QStringLiteral("action -5 \"Walk back\""),
        QStringLiteral("  1,0 0,0 t3 f0 b0/256/256 s0,0 a0 i---- c2[(0,0,1,1)]"),
        QStringLiteral("action 7 \"Empty one\""),
    };
    QCOMPARE(modelDump(model), expected);
    // An empty list here also shows that the lines under [Info] and [BG 1] are skipped without a
    // warning.
    QCOMPARE(messageDump(messages), QStringList());
}

void TestAirReader::sourceLines()
{
    QAnimations model(nullptr);
    parseInto(model, nullptr, QString::fromLatin1(kEveryConstruct));
    QCOMPARE(model.count(), 3);
    const AnimAction* stand = model.actions.at(0);
    // firstLine is the naming comment above the header, not the header itself, so the comment
    // belongs to the action's range of lines.
    QCOMPARE(stand->firstLine, 5);
    QCOMPARE(stand->headerLine, 6);
    const AnimFrame* first = stand->frames.at(0);
    // first, box headers 0..3, frame, box ends 0..3, unused, loop, angle, offset, blend, scale
    const int expected[16] = {7, -1, -1, -1, 7, 11, -1, -1, -1, 9, -1, 10, -1, -1, -1, -1};
    for (int l = 0; l < 16; ++l)
        QCOMPARE(first->lines[l], expected[l]);
    const AnimFrame* second = stand->frames.at(1);
    const int expected2[16] = {12, 16, -1, -1, -1, 18, 17, -1, -1, -1, -1, -1, 15, 12, 13, 14};
    for (int l = 0; l < 16; ++l)
        QCOMPARE(second->lines[l], expected2[l]);
    const AnimAction* walk = model.actions.at(1);
    QCOMPARE(walk->firstLine, 29);
    QCOMPARE(walk->headerLine, 30);
}

// Each row gives a text, the messages it must raise in order, and the model that must still come
// out. Even where the message says the engine refuses a line, the reader mostly keeps what it
// could read, so the model column matters as much as the message.
void TestAirReader::malformedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("model");

    const QString head = QStringLiteral("[Begin Action 1]\n");
    // The dump of "1,0, 0,0, 5". Many rows end with this frame line to show that reading went on
    // correctly after the bad line.
    const QString plain = QStringLiteral("  1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i----");
    const QString action = QStringLiteral("action 1 \"\"");

    QTest::newRow("extra text after the last field")
        << head + "0,0, 0,0, 5 x y\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(2): The time '5 x y' is not a whole number: M.U.G.E.N. reads 5"}
        << QStringList{action, "  0,0 0,0 t5 f0 b0/256/256 s0,0 a0 i----", plain};
    QTest::newRow("number in the flip column")
        << head + "1,0, 0,0, 5, 3\n"
        << QStringList{"W:t.air(2): Invalid flip type '3'"}
        << QStringList{action, plain};
    // The values are group, number, x, y, time, flip, blending, two scales and angle. The 9 is the
    // eleventh, so it is dropped and the other ten stand.
    QTest::newRow("column after the angle")
        << head + "1,0, 0,0, 5, , , 1,1, 0, 9\n"
        << QStringList{"W:t.air(2): A frame line holds at most ten values: M.U.G.E.N. passes over '9'"}
        << QStringList{action, "  1,0 0,0 t5 f0 b0/256/256 s1,1 a0 i----"};
    QTest::newRow("invalid flip")
        << head + "1,0, 0,0, 5, X\n"
        << QStringList{"W:t.air(2): Invalid flip type 'X'"}
        << QStringList{action, plain};
    // A weight of four digits makes the whole blending value invalid, and the frame falls back to
    // no blending with weights 256/256.
    QTest::newRow("four-digit blending weight")
        << head + "1,0, 0,0, 5, , AS1000D1\n"
        << QStringList{"W:t.air(2): Invalid transparency 'AS1000D1'"}
        << QStringList{action, plain};
    QTest::newRow("invalid interpolation")
        << head + "Interpolate Spin\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(2): Invalid interpolation type 'Spin'"}
        << QStringList{action, plain};
    QTest::newRow("interpolation without a type")
        << head + "Interpolate\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(2): Interpolate names no type: Offset, Blend, Scale or Angle"}
        << QStringList{action, plain};
    QTest::newRow("unknown word")
        << head + "Foo\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(2): M.U.G.E.N. ignores the line 'Foo': a comment starts with ';'"}
        << QStringList{action, plain};
    // The rest of the line goes with the word, yet the message quotes just the first word, as in
    // the row above.
    QTest::newRow("unknown word with more on its line")
        << head + "Foo bar\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(2): M.U.G.E.N. ignores the line 'Foo': a comment starts with ';'"}
        << QStringList{action, plain};
    // The frame before it is all sevens, so a value carried over by mistake would show up as 7.
    // The group 1.5 is cut to 1, and the frame is kept.
    QTest::newRow("float group read by its whole part")
        << head + "7,7, 7,7, 7\n1.5,0, 0,0, 5\n"
        << QStringList{"W:t.air(3): The sprite group '1.5' is not a whole number: M.U.G.E.N. reads 1"}
        << QStringList{action, "  7,7 7,7 t7 f0 b0/256/256 s0,0 a0 i----",
                       "  1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i----"};
    // The missing time becomes 0, neither the 9 of the frame before nor the first number of the
    // next line. The next line must still be read as a frame of its own.
    QTest::newRow("missing time keeps the next line")
        << head + "9,9, 9,9, 9\n1,2, 3,4\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(3): Too few values: a frame line is group, number, x, y, time, and M.U.G.E.N. "
                       "refuses one of 4"}
        << QStringList{action, "  9,9 9,9 t9 f0 b0/256/256 s0,0 a0 i----",
                       "  1,2 3,4 t0 f0 b0/256/256 s0,0 a0 i----", plain};
    // Blank and comment lines count: header 1, blank 2, comment 3, blank 4, frame 5.
    QTest::newRow("line number after blank and comment lines")
        << head + "\n; note\n\n1,0, 0,0, 5 z\n"
        << QStringList{"W:t.air(5): The time '5 z' is not a whole number: M.U.G.E.N. reads 5"}
        << QStringList{action, plain};
    // A header without a usable number still opens an action, with number 0.
    QTest::newRow("header number not an integer")
        << QStringLiteral("[Begin Action x]\n1,0, 0,0, 5\n")
        << QStringList{"W:t.air(1): The action number 'x' is not a whole number"}
        << QStringList{"action 0 \"\"", plain};
    // The misspelt header still opens action 1 in the model, so its frames aren't lost; the
    // message tells that the engine would skip them.
    QTest::newRow("misspelt header word")
        << QStringLiteral("[Begin Acton 1]\n1,0, 0,0, 5\n")
        << QStringList{"W:t.air(1): M.U.G.E.N. reads no action header in '[Begin Acton 1]': it reads "
                       "'[Begin Action n]', one blank between the words, and passes over the lines up to the next one"}
        << QStringList{action, plain};
    // The missing fourth corner is taken as -1, so the box is 1,2,3,-1 before sorting and
    // (1,-1,3,2) after it.
    QTest::newRow("box line missing a corner")
        << head + "Clsn2: 1\n Clsn2[0] = 1, 2, 3\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(3): A box has four corners, x1, y1, x2, y2: M.U.G.E.N. refuses one of 3"}
        << QStringList{action, "  1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i---- c1[(1,-1,3,2)]"};
    QTest::newRow("box count larger than its lines")
        << head + "Clsn2: 3\n Clsn2[0] = 0,0, 1,1\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(2): Clsn2: 3 announces 3 boxes, 1 follows"}
        << QStringList{action, "  1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i---- c1[(0,0,1,1)]"};
    // The boxes beyond the count are kept too: the lines present decide, not the number announced.
    QTest::newRow("box count smaller than its lines")
        << head + "Clsn1: 1\n Clsn1[0] = 0,0, 1,1\n Clsn1[1] = 2,2, 3,3\n Clsn1[2] = 4,4, 5,5\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(2): Clsn1: 1 announces 1 box, 3 follow"}
        << QStringList{action, "  1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i---- c0[(0,0,1,1) (2,2,3,3) (4,4,5,5)]"};
    // A plain 'Clsn' gets its kind from the header above it, here Clsn2Default, which is c3 in the
    // dump.
    QTest::newRow("box line of no kind counts for its header")
        << head + "Clsn2Default: 1\n Clsn[0] = 0,0, 1,1\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(3): 'Clsn' names no box kind: M.U.G.E.N. counts it as a box of its header"}
        << QStringList{action, "  1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i---- c3[(0,0,1,1)]"};
    // Values are taken from the left, so the 5 becomes y and the time is the one missing, read as
    // 0.
    QTest::newRow("frame of four values")
        << head + "1,0, 0, 5\n"
        << QStringList{"E:t.air(2): Too few values: a frame line is group, number, x, y, time, and M.U.G.E.N. "
                       "refuses one of 4"}
        << QStringList{action, "  1,0 0,5 t0 f0 b0/256/256 s0,0 a0 i----"};
    // The header sets the kind and the name on the box line is ignored without a message: the box
    // lands in c0, Clsn1.
    QTest::newRow("box line of the other kind")
        << head + "Clsn1: 1\n Clsn2[0] = 0,0, 1,1\n1,0, 0,0, 5\n"
        << QStringList{}
        << QStringList{action, "  1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i---- c0[(0,0,1,1)]"};
    QTest::newRow("box lines of both kinds under one header")
        << head + "Clsn2: 2\n Clsn1[0] = 0,0, 1,1\n Clsn2[1] = 2,2, 3,3\n1,0, 0,0, 5\n"
        << QStringList{}
        << QStringList{action, "  1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i---- c1[(0,0,1,1) (2,2,3,3)]"};
    QTest::newRow("default box line of the other kind")
        << head + "Clsn2Default: 1\n Clsn1[0] = 0,0, 1,1\n1,0, 0,0, 5\n"
        << QStringList{}
        << QStringList{action, "  1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i---- c3[(0,0,1,1)]"};
    // Without the colon no section is opened, and the frame gets no boxes.
    QTest::newRow("box section without a colon")
        << head + "Clsn1 1\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(2): A box count follows a colon, as in 'Clsn2: 1': M.U.G.E.N. refuses 'Clsn1 1'"}
        << QStringList{action, plain};
    // The Loopstart has no frame to belong to before the next header, so a frame of zeros is made
    // to carry it. Without that frame the marker would be lost from the model.
    QTest::newRow("markers with no frame line before the next header")
        << head + "Loopstart\n[Begin Action 2]\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(2): No frame line follows: M.U.G.E.N. passes over the lines from here to the end of "
                       "the action"}
        << QStringList{action, "  L 0,0 0,0 t0 f0 b0/256/256 s0,0 a0 i----", "action 2 \"\"", plain};
    // The same as above, but ended by the end of the text. There is no line end after the last
    // word, so the reader has to finish a line without one.
    QTest::newRow("markers at the end of the text")
        << head + "Loopstart"
        << QStringList{"W:t.air(2): No frame line follows: M.U.G.E.N. passes over the lines from here to the end of "
                       "the action"}
        << QStringList{action, "  L 0,0 0,0 t0 f0 b0/256/256 s0,0 a0 i----"};
    QTest::newRow("stray punctuation line")
        << head + "1,0, 0,0, 5\n: \n2,0, 0,0, 5\n"
        << QStringList{"W:t.air(3): M.U.G.E.N. ignores the line ':': a comment starts with ';'"}
        << QStringList{action, plain, "  2,0 0,0 t5 f0 b0/256/256 s0,0 a0 i----"};
    QTest::newRow("stray word line before the next header")
        << head + "1,0, 0,0, 5\n GUARDSTART (stand)\n[Begin Action 2]\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(3): M.U.G.E.N. ignores the line 'GUARDSTART': a comment starts with ';'"}
        << QStringList{action, plain, "action 2 \"\"", plain};
    // A line that starts with punctuation is quoted in full, unlike one that starts with a word.
    QTest::newRow("stray line at the end of the text")
        << head + "1,0, 0,0, 5\n, x"
        << QStringList{"W:t.air(3): M.U.G.E.N. ignores the line ', x': a comment starts with ';'"}
        << QStringList{action, plain};
    // The stray line must not clear the pending Loopstart: the L still reaches the frame after it.
    QTest::newRow("stray line between a marker and its frame line")
        << head + "Loopstart\n= 3\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(3): M.U.G.E.N. ignores the line '= 3': a comment starts with ';'"}
        << QStringList{action, "  L 1,0 0,0 t5 f0 b0/256/256 s0,0 a0 i----"};
    // A missing corner after a complete box keeps the value of that box. The second box is 5,6,7
    // with the 4 left from the first, sorted to (5,4,7,6). A first box has no such value and gets
    // -1 instead.
    QTest::newRow("running corners of a section")
        << head + "Clsn2: 2\n Clsn2[0] = 1, 2, 3, 4\n Clsn2[1] = 5, 6, 7\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(4): A box has four corners, x1, y1, x2, y2: M.U.G.E.N. refuses one of 3"}
        << QStringList{action, plain + " c1[(1,2,3,4) (5,4,7,6)]"};
    // A count of 0 is an error of its own, even though no box lines follow and the numbers would
    // agree.
    QTest::newRow("a box count of 0")
        << head + "Clsn1: 0\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(2): Clsn1: the box count '0' is no whole number above 0: M.U.G.E.N. refuses the boxes"}
        << QStringList{action, plain};
    // What M.U.G.E.N 1.0 refuses and what it reads otherwise than written.
    QTest::newRow("five values with a word for the time")
        << head + "1,0, 0, 5, H\n"
        << QStringList{"W:t.air(2): The time 'H' is not a number"}
        << QStringList{action, "  1,0 0,5 t0 f0 b0/256/256 s0,0 a0 i----"};
    // An empty value in the middle keeps its column and reads as 0, so the values after it don't
    // move to the left.
    QTest::newRow("an empty value before the last")
        << head + "1,, 0,0, 5\n"
        << QStringList{"W:t.air(2): The sprite number is empty"}
        << QStringList{action, plain};
    // An empty last value doesn't count at all: this is an error for four values, not a warning
    // for an empty one.
    QTest::newRow("an empty time is no value")
        << head + "1,0, 0,0, \n"
        << QStringList{"E:t.air(2): Too few values: a frame line is group, number, x, y, time, and M.U.G.E.N. "
                       "refuses one of 4"}
        << QStringList{action, "  1,0 0,0 t0 f0 b0/256/256 s0,0 a0 i----"};
    // A line is taken for a frame line only if it starts with a digit. The line is passed over and
    // makes no frame, while "1.5,0, ..." above is read with group 1.
    QTest::newRow("a line that starts with no digit is passed over")
        << head + ".5,0, 0,0, 5\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(2): M.U.G.E.N. ignores the line '.5': a comment starts with ';'"}
        << QStringList{action, plain};
    // The count is read as 2 and two boxes follow, so there is a warning about the number but no
    // error about the count.
    QTest::newRow("a count read by the digits it begins with")
        << head + "Clsn2: 2.5\n Clsn2[0] = 0,0, 1,1\n Clsn2[1] = 2,2, 3,3\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(2): Clsn2: the box count '2.5' is not a whole number: M.U.G.E.N. reads 2"}
        << QStringList{action, plain + " c1[(0,0,1,1) (2,2,3,3)]"};
    // "1+1" is read as 1. As the count then doesn't match the two boxes, the mismatch error is the
    // single message, and no warning about the number comes with it.
    QTest::newRow("a count so read that the boxes do not match")
        << head + "Clsn2: 1+1\n Clsn2[0] = 0,0, 1,1\n Clsn2[1] = 2,2, 3,3\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(2): Clsn2: 1+1 announces 1 box, 2 follow"}
        << QStringList{action, plain + " c1[(0,0,1,1) (2,2,3,3)]"};
    // A leading plus makes the count unusable where "1+1" is not, since "+1" doesn't begin with a
    // digit. The box itself is still kept.
    QTest::newRow("a count with a plus")
        << head + "Clsn2: +1\n Clsn2[0] = 0,0, 1,1\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(2): Clsn2: the box count '+1' is no whole number above 0: M.U.G.E.N. refuses the "
                       "boxes"}
        << QStringList{action, plain + " c1[(0,0,1,1)]"};
    // An unknown header has no kind to pass on, so here the name on the box line decides, and the
    // box goes to c1.
    QTest::newRow("a box kind the engine does not know")
        << head + "Clsn3: 1\n Clsn2[0] = 0,0, 1,1\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(2): 'Clsn3' is no box kind: M.U.G.E.N. reads Clsn1, Clsn2, Clsn1Default and "
                       "Clsn2Default"}
        << QStringList{action, plain + " c1[(0,0,1,1)]"};
    // With no section above them, the boxes take the kind from their own names and go to the next
    // frame, 2,0, not to the one before them. Two such lines in a row raise one message.
    QTest::newRow("box lines without a count above them")
        << head + "1,0, 0,0, 5\n Clsn1[0] = 0,0, 1,1\n Clsn1[1] = 2,2, 3,3\n2,0, 0,0, 5\n"
        << QStringList{"E:t.air(3): 'Clsn1' has no box count above it: M.U.G.E.N. refuses a box outside a section "
                       "such as 'Clsn2: 1'"}
        << QStringList{action, plain, "  2,0 0,0 t5 f0 b0/256/256 s0,0 a0 i---- c0[(0,0,1,1) (2,2,3,3)]"};
    // The faulty box line is dropped and the next one kept. The count then differs from the boxes
    // stored, but that raises no second message.
    QTest::newRow("a box line without its equals sign")
        << head + "Clsn2: 2\n Clsn2[0] 0,0, 1,1\n Clsn2[1] = 2,2, 3,3\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(3): A box line has '=' before its corners: M.U.G.E.N. refuses 'Clsn2[0] 0,0, 1,1'"}
        << QStringList{action, plain + " c1[(2,2,3,3)]"};
    QTest::newRow("a line of text among the boxes")
        << head + "Clsn2: 2\n Box[0] = 0,0, 1,1\n Clsn2[1] = 2,2, 3,3\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(3): 'Box[0]' is no box line: 'Clsn2: 2' announces 2 boxes, and M.U.G.E.N. refuses "
                       "any other line among them"}
        << QStringList{action, plain + " c1[(2,2,3,3)]"};
    // A corner without a number reads as 0, and the box stays.
    QTest::newRow("a corner with no number")
        << head + "Clsn2: 1\n Clsn2[0] = 0,a, 1,1\n1,0, 0,0, 5\n"
        << QStringList{"E:t.air(3): The box corner 'a' holds no number: M.U.G.E.N. refuses the box"}
        << QStringList{action, plain + " c1[(0,0,1,1)]"};
    // The fifth value, 9, is dropped without a message; the one warning is about 1.5.
    QTest::newRow("a corner read by the number it begins with")
        << head + "Clsn2: 1\n Clsn2[0] = 0,1.5, 4,4, 9\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(3): The box corner '1.5' is not a whole number: M.U.G.E.N. reads 1"}
        << QStringList{action, plain + " c1[(0,1,4,4)]"};
    // The box read before the next header is kept on an added frame of zeros. This is a warning,
    // while the same shortfall followed by a frame line, tested further up, is an error.
    QTest::newRow("a section the next header cuts short")
        << head + "1,0, 0,0, 5\nClsn2: 2\n Clsn2[0] = 0,0, 1,1\n[Begin Action 2]\n1,0, 0,0, 5\n"
        << QStringList{"W:t.air(3): Clsn2: 2 announces 2 boxes, and the action ends after 1: M.U.G.E.N. passes "
                       "over them"}
        << QStringList{action, plain, "  0,0 0,0 t0 f0 b0/256/256 s0,0 a0 i---- c1[(0,0,1,1)]", "action 2 \"\"",
                       plain};
    // The header has two blanks between its words. The frame line has three values, which would be
    // an error elsewhere, but under such a header nothing more is reported. The values are still
    // read.
    QTest::newRow("a header the engine does not read leaves its lines unchecked")
        << QStringLiteral("[Begin  Action 1]\n1,0, 0\n")
        << QStringList{"W:t.air(1): M.U.G.E.N. reads no action header in '[Begin  Action 1]': it reads "
                       "'[Begin Action n]', one blank between the words, and passes over the lines up to the next one"}
        << QStringList{action, "  1,0 0,0 t0 f0 b0/256/256 s0,0 a0 i----"};
    QTest::newRow("an action number defined twice")
        << head + "1,0, 0,0, 5\n" + head + "1,0, 0,0, 5\n"
        << QStringList{"W:t.air(3): Action 1 is defined again: line 1 defines it first"}
        << QStringList{action, plain, action, plain};

}

// Parses one row's text and compares the messages before the model, so a wrong message is what a
// failing row reports first.
void TestAirReader::malformedLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, model);

    QMessages list;
    QAnimations animations(&list);
    parseInto(animations, &list, text);
    QCOMPARE(messageDump(list), messages);
    QCOMPARE(modelDump(animations), model);
}

// The name comes from the comment block that touches the header. These rows fix which line of the
// block is taken, and what cuts the block off.
void TestAirReader::names_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("comment directly above")
        << "; Stand\n[Begin Action 0]\n" << QStringList{"Stand"};
    QTest::newRow("blank line between")
        << "; Stand\n\n[Begin Action 0]\n" << QStringList{""};
    // The row of equals signs doesn't qualify as a name, so the first line after it does. "fast"
    // is not joined to it.
    QTest::newRow("first qualifying line of a block")
        << ";==========\n; Run\n; fast\n[Begin Action 0]\n" << QStringList{"Run"};
    // The lines of dashes can't name the action, and a blank line cuts them off as well. The
    // comment right above the header holds nothing but a blank, which gives an empty name.
    QTest::newRow("writer banner never names")
        << ";--------------------------------------------------------------------------;\r\n"
           ";--------------------------  Made in  Parvane 3  --------------------------;\r\n"
           ";--------------------------------------------------------------------------;\r\n"
           "\r\n; \r\n[Begin Action 0]\r\n0,0, 0,0, 1\r\n"
        << QStringList{""};
    // A comment at the end of a frame line counts for the next header, not for its own action.
    QTest::newRow("comment after the last frame line names the next")
        << "[Begin Action 0]\n0,0, 0,0, 1 ; Next\n[Begin Action 1]\n" << QStringList{"", "Next"};
    // A frame line between the comment and the next header doesn't cut them apart; a blank line
    // does, as the row below shows.
    QTest::newRow("comment inside the body names the next")
        << "[Begin Action 0]\n0,0, 0,0, 1\n; Inner\n0,1, 0,0, 1\n[Begin Action 1]\n"
        << QStringList{"", "Inner"};
    QTest::newRow("blank line after the body comment")
        << "[Begin Action 0]\n0,0, 0,0, 1\n; Inner\n\n[Begin Action 1]\n" << QStringList{"", ""};
    // A run of six identical characters is enough to rule a comment out as a name, even inside a
    // word.
    QTest::newRow("six identical characters")
        << "; Hoooooold\n[Begin Action 0]\n" << QStringList{""};
    // Blanks and tabs at both ends are removed; the two blanks inside stay.
    QTest::newRow("surrounding blanks trimmed")
        << ";\t  Big  punch \t\r\n[Begin Action 0]\n" << QStringList{"Big  punch"};
}

// Comparing whole lists also checks how many actions were read.
void TestAirReader::names()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QAnimations model(nullptr);
    parseInto(model, nullptr, text);
    QStringList got;
    for (int i = 0; i < model.count(); ++i)
        got << model.actionInfo(i).name;
    QCOMPARE(got, names);
}

// Loads a real file and checks what parseInto can't: the file name and path, the codec, the
// modified flag and the signals.
void TestAirReader::load()
{
    QTemporaryDir dir;
    // The byte order mark stands right before the comment that names the action, so a mark left in
    // the text would spoil the name.
    const QString path = writeFile(dir, QStringLiteral("kfm.air"),
                                   "\xEF\xBB\xBF; Stand\r\n[Begin Action 0]\r\n0,0, 0,0, 5 bad\r\n");
    QMessages messages;
    QAnimations model(&messages);
    // Set beforehand to show that load clears it.
    model.modified = true;
    QSignalSpy changed(&model, &QAnimations::changed);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QVERIFY(model.load(path, 0, false));
    QCOMPARE(model.fileName, QStringLiteral("kfm.air"));
    QCOMPARE(model.path, path);
    QCOMPARE(model.codecName, QByteArray("UTF-8"));
    QVERIFY(!model.modified);
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.actionInfo(0).name, QStringLiteral("Stand"));
    QCOMPARE(messageDump(messages),
             QStringList{"W:kfm.air(3): The time '5 bad' is not a whole number: M.U.G.E.N. reads 5"});
    QCOMPARE(changed.size(), 2); // the clear, then the load
    QCOMPARE(inserted.size(), 1);
    // Argument 2 of rowsInserted is the last row inserted, so 0 means one row for the one action.
    QCOMPARE(inserted.at(0).at(2).toInt(), 0);

    // No header at all: an empty model, and still a success.
    const QString none = writeFile(dir, QStringLiteral("none.air"), "; nothing here\r\n[Info]\r\n");
    QVERIFY(model.load(none, 0, false));
    QCOMPARE(model.count(), 0);
}

// A failed load must leave the model as it was: the actions, the path, and the modified flag that
// the edits above had set.
void TestAirReader::loadMissingFileKeepsModel()
{
    QAnimations model(nullptr);
    model.appendAction();
    // The initialiser gives the name first, then the number.
    model.setActionName(0, AnimActionInfo{QStringLiteral("kept"), 4});
    model.path = QStringLiteral("/old/path.air");
    QVERIFY(!model.load(QStringLiteral("/nonexistent/folder/x.air"), 0, false));
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.actionInfo(0).name, QStringLiteral("kept"));
    QVERIFY(model.modified);
    QCOMPARE(model.path, QStringLiteral("/old/path.air"));
}

// With true as the last argument the load sets fileName but leaves path null, so the model isn't
// tied to the file it was read from.
void TestAirReader::loadKeepsPathUnlessTold()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("stage.def"), "[Begin Action 1]\r\n1,0, 0,0, 5\r\n");
    QAnimations model(nullptr);
    QVERIFY(model.load(path, 0, true));
    QVERIFY(model.path.isNull());
    QCOMPARE(model.fileName, QStringLiteral("stage.def"));
    QCOMPARE(model.count(), 1);
}

// A stage definition mixes [BG] sections with actions. The lines of the other sections must
// neither become frames nor raise messages, even "start = 0,0", which comes after frames of action
// 10.
void TestAirReader::loadStageDefinition()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("stage.def"),
                                   "[Info]\r\nname = \"Stage\"\r\n\r\n[BGdef]\r\nspr = s.sff\r\n\r\n"
                                   "[BG 1]\r\ntype = anim\r\nactionno = 10\r\n\r\n"
                                   "[Begin Action 10]\r\n10,0, 0,0, 5\r\n10,1, 0,0, 5\r\n\r\n"
                                   "[BG 2]\r\ntype = normal\r\nstart = 0,0\r\n\r\n"
                                   "[Begin Action 11]\r\n11,0, 0,0, -1\r\n");
    QMessages messages;
    QAnimations model(&messages);
    QVERIFY(model.load(path, 0, true));
    QCOMPARE(modelDump(model),
             (QStringList{"action 10 \"\"", "  10,0 0,0 t5 f0 b0/256/256 s0,0 a0 i----",
                          "  10,1 0,0 t5 f0 b0/256/256 s0,0 a0 i----", "action 11 \"\"",
                          "  11,0 0,0 t-1 f0 b0/256/256 s0,0 a0 i----"}));
    QCOMPARE(messageDump(messages), QStringList());
}

// Reads a file in Shift_JIS, saves it, and checks that the names are written back in the same code
// page.
void TestAirReader::loadShiftJis()
{
    QTextCodec* sjis = QTextCodec::codecForName("Shift_JIS");
    // codecForName returns null when the Qt build has no such codec, and the pointer is used right
    // below.
    QVERIFY(sjis);
    const QString text = QString::fromUtf8(
        "; キャラクターのアニメーションデータです。\r\n"
        "; 詳しい説明は付属の文書を読んでください。\r\n"
        "\r\n"
        "; 立ちポーズ\r\n"
        "[Begin Action 0]\r\n"
        "0,0, 0,0, 10\r\n"
        "\r\n"
        "; 歩き始めの動作と振り向き\r\n"
        "[Begin Action 20]\r\n"
        "20,0, 0,0, 5\r\n"
        "\r\n"
        "; 攻撃を受けた時のやられポーズ\r\n"
        "[Begin Action 5000]\r\n"
        "5000,0, 0,0, 5\r\n");
    const QByteArray bytes = sjis->fromUnicode(text);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("sjis.air"), bytes);
    QAnimations model(nullptr);
    QVERIFY(model.load(path, 0, false));
    // The load call has the same arguments as for the UTF-8 file in load(), so the codec must come
    // from the bytes themselves. Upper case makes the comparison independent of how the codec
    // spells its name.
    QCOMPARE(model.codecName.toUpper(), QByteArray("SHIFT_JIS"));
    QCOMPARE(model.actionInfo(0).name, QString::fromUtf8("立ちポーズ"));
    QCOMPARE(model.actionInfo(2).name, QString::fromUtf8("攻撃を受けた時のやられポーズ"));

    const QString saved = dir.filePath(QStringLiteral("saved.air"));
    QVERIFY(model.save(saved, false, false));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray out = file.readAll();
    QVERIFY(!out.startsWith("\xEF\xBB\xBF")); // no mark for a code page
    for (const char* name : {"立ちポーズ", "歩き始めの動作と振り向き", "攻撃を受けた時のやられポーズ"}) {
        // The name must stand directly above the header, with no blank line, or it would not be
        // read back as the name.
        const QByteArray encoded = "; " + sjis->fromUnicode(QString::fromUtf8(name)) + "\r\n[Begin Action";
        QVERIFY2(out.contains(encoded), name);
    }
}

// Replaces one row by the first action in a text. The second action in the text is ignored, so the
// model keeps its two rows.
void TestAirReader::updateFromText()
{
    QMessages messages;
    QAnimations model(&messages);
    model.fileName = QStringLiteral("kfm.air");
    model.appendAction();
    model.appendAction();
    model.modified = false;
    QSignalSpy changed(&model, &QAnimations::changed);
    model.updateFromText(1, QStringLiteral("; First\r\n[Begin Action 200]\r\n200,0, 0,0, 3\r\n\r\n"
                                           "; Second\r\n[Begin Action 201]\r\n201,0, 0,0, 3\r\n"));
    // mid(2) skips action 0, which dumps as two lines: a new action starts with one frame.
    QCOMPARE(modelDump(model).mid(2),
             (QStringList{"action 200 \"First\"", "  200,0 0,0 t3 f0 b0/256/256 s0,0 a0 i----"}));
    QCOMPARE(model.count(), 2);
    QVERIFY(model.modified);
    QCOMPARE(changed.size(), 1);
    // The message gives the number read from the text, 200, and not the one the row had before.
    QCOMPARE(messageDump(messages), QStringList{"I:Update animation 200 from text"});

    // Out of range: nothing at all.
    model.updateFromText(2, QStringLiteral("[Begin Action 3]\r\n"));
    QCOMPARE(messages.rowCount(), 1);
    QCOMPARE(model.count(), 2);

    // A text without a header gives an action with no frames and the error.
    model.updateFromText(0, QStringLiteral("0,0, 0,0, 5\r\n"));
    QCOMPARE(model.frameCount(0), 0);
    // The information line comes before the problems found in the text. The action gets number 0,
    // as no header gave one.
    QCOMPARE(messageDump(messages).mid(1),
             (QStringList{"I:Update animation 0 from text",
                          "E:kfm.air(1): No action header: an action starts '[Begin Action n]'"}));

    // A text from elsewhere is named in the messages, with its own lines.
    model.updateFromText(0, QStringLiteral("\n[Begin Action 4]\n4,0, 0,0, 5, x\n"), QStringLiteral("Text window"));
    QCOMPARE(messageDump(messages).mid(3),
             (QStringList{"I:Update animation 4 from text", "W:Text window(3): Invalid flip type 'x'"}));
}

// Each row gives a text, the problem it must report and the line it is reported on, counted from
// 1.
void TestAirReader::actionTextProblem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("line");

    const int header = QAnimations::NoActionHeader;
    const int frame = QAnimations::NoFrame;
    QTest::newRow("empty") << "" << header << 1;
    QTest::newRow("only comments and blanks") << "; note\n\n  ; more\n" << header << 1;
    QTest::newRow("frames without a header") << "; note\n\n0,0, 0,0, 5\n" << header << 3;
    // The escape \x02 ends before the g, which is no hexadecimal digit, so the text holds two
    // control characters and then the word.
    QTest::newRow("garbage") << "\x01\x02garbage" << header << 1;
    QTest::newRow("another section") << "[Statedef 200]\ntype = S\n" << header << 1;
    // When the header is there but has no frame, the line reported is that of the header, not of
    // the comment above it.
    QTest::newRow("header alone") << "; Stand\n[Begin Action 5]\n" << frame << 2;
    QTest::newRow("header over garbage") << "[Begin Action 5]\nxyz\n" << frame << 1;
    // The frame belongs to the second action. Only the first counts, and it has none.
    QTest::newRow("header over another header") << "\n[Begin Action 5]\n[Begin Action 6]\n6,0, 0,0, 3\n"
                                                << frame << 2;
    QTest::newRow("a frame, CR LF") << "[Begin Action 5]\r\n5,0, 0,0, 3\r\n" << int(QAnimations::NoTextProblem)
                                    << 1;
}

void TestAirReader::actionTextProblem()
{
    QFETCH(QString, text);
    QFETCH(int, problem);
    QFETCH(int, line);
    // Starts at 0, a line no row expects, so the check fails if the call leaves it unset, even
    // where there is no problem.
    int at = 0;
    QCOMPARE(int(QAnimations::actionTextProblem(text, &at)), problem);
    QCOMPARE(at, line);
}

// A position from 0 up to the last row is where the new action lands; one past the end or below 0
// appends. In an empty model, position 5 therefore gives row 0.
void TestAirReader::pasteAction_data()
{
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expectedRow");

    QTest::newRow("into an empty model") << 0 << 5 << 0;
    QTest::newRow("in the middle") << 3 << 1 << 1;
    QTest::newRow("past the end appends") << 3 << 9 << 3;
    QTest::newRow("negative appends") << 3 << -1 << 3;
}

// Pastes through the system clipboard, so the test replaces whatever is on it.
void TestAirReader::pasteAction()
{
    QFETCH(int, actions);
    QFETCH(int, position);
    QFETCH(int, expectedRow);

    QAnimations model(nullptr);
    for (int i = 0; i < actions; ++i)
        model.appendAction();
    QGuiApplication::clipboard()->setText(QStringLiteral("; Pasted\r\n[Begin Action 77]\r\n77,0, 0,0, 3\r\n"));
    QVERIFY(model.pasteAction(position));
    QCOMPARE(model.count(), actions + 1);
    QCOMPARE(model.actionInfo(expectedRow).number, 77);
    QCOMPARE(model.actionInfo(expectedRow).name, QStringLiteral("Pasted"));
    QCOMPARE(model.frame(expectedRow, 0).group, qint16(77));

    // With nothing on the clipboard the paste must fail and leave the number of actions as it was.
    QGuiApplication::clipboard()->clear();
    QVERIFY(!model.pasteAction(0));
    QCOMPARE(model.count(), actions + 1);
    // An empty text, as a copy without an animation leaves, pastes nothing either.
    auto* empty = new QMimeData;
    empty->setData(QStringLiteral("text/plain"), QByteArray(""));
    // The clipboard takes ownership of the object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(empty);
    QVERIFY(!model.pasteAction(0));
    QCOMPARE(model.count(), actions + 1);
}

// Adds boxes from a text to one frame: they are appended to those already there, each list chosen
// by the section header.
void TestAirReader::addClsnFromText()
{
    QMessages messages;
    QAnimations model(&messages);
    model.fileName = QStringLiteral("a.air");
    model.appendAction();
    // One box is there beforehand, to show that the new one is added after it and doesn't replace
    // it.
    model.clsnList(0, 0, Clsn2)->append(QRect(QPoint(0, 0), QPoint(1, 1)));
    model.modified = false;

    model.addClsnFromText(0, 0, QStringLiteral("Clsn2: 1\r\n  Clsn2[0] = 10, 0, -10, -80\r\n"
                                               "junk here\r\n"
                                               "Clsn1Default: 1\r\n  Clsn1[0] = 1, 2, 3, 4\r\n"
                                               "Clsn2Default: 1\r\n  Clsn1[0] = 5, 6, 7, 8\r\n"));
    QCOMPARE(boxesDump(*model.clsnList(0, 0, Clsn2)), QStringLiteral("(0,0,1,1) (-10,-80,10,0)"));
    // The box line says Clsn1, but its header says Clsn2Default, and the header decides.
    QCOMPARE(boxesDump(*model.clsnList(0, 0, Clsn2Default)), QStringLiteral("(5,6,7,8)"));
    QCOMPARE(boxesDump(*model.clsnList(0, 0, Clsn1Default)), QStringLiteral("(1,2,3,4)"));
    QVERIFY(model.clsnList(0, 0, Clsn1)->isEmpty());
    QVERIFY(model.modified);
    // The unknown line is reported and skipped, and the sections after it are still read.
    QCOMPARE(messageDump(messages),
             (QStringList{"I:Add CLSNs to the animation 0, frame 0 from text",
                          "W:a.air(3): Unknown identifier 'junk'"}));

    // The action has just frame 0, so frame 1 is out of range: no box is added and not even the
    // information line appears.
    model.addClsnFromText(0, 1, QStringLiteral("Clsn2: 1\r\n  Clsn2[0] = 1, 1, 2, 2\r\n"));
    QCOMPARE(messages.rowCount(), 2);
    QCOMPARE(model.clsnList(0, 0, Clsn2)->size(), 2);
}

void TestAirReader::withoutMessageList()
{
    // Without a list the problems are dropped and the result is the same.
    QAnimations withList(nullptr);
    QMessages messages;
    // The list goes to the parser, not to the model, which has none in either case. The text
    // raises two messages: the unknown word and the time "5 x".
    parseInto(withList, &messages, QStringLiteral("[Begin Action 1]\nFoo\n1,0, 0,0, 5 x\n"));
    QAnimations without(nullptr);
    parseInto(without, nullptr, QStringLiteral("[Begin Action 1]\nFoo\n1,0, 0,0, 5 x\n"));
    QCOMPARE(messages.rowCount(), 2);
    // With true the dumps include the source lines, so these must agree as well.
    QCOMPARE(modelDump(without, true), modelDump(withList, true));
}

// The expected corners follow from starting values of 0, 0, -1, -1, those of a null QRect, which
// the numbers read replace, and from sorting afterwards.
void TestAirReader::malformedBoxesSurviveASave_data()
{
    QTest::addColumn<QByteArray>("boxLines");
    QTest::addColumn<QString>("boxes");
    QTest::newRow("missing last corner") << QByteArray("Clsn2: 1\r\n  Clsn2[0]= -10,-20,10\r\n")
                                         << QStringLiteral("(-10,-20,10,-1)");
    QTest::newRow("trailing comma") << QByteArray("Clsn2: 1\r\n  Clsn2[0]= -10,-20,10,\r\n")
                                    << QStringLiteral("(-10,-20,10,-1)");
    QTest::newRow("two corners") << QByteArray("Clsn2: 1\r\n  Clsn2[0]= -10,-20\r\n")
                                 << QStringLiteral("(-10,-20,-1,-1)");
    // An empty corner reads as 0: -10,0,10,-5 sorts to (-10,-5,10,0).
    QTest::newRow("empty corner") << QByteArray("Clsn2: 1\r\n  Clsn2[0]= -10,,10,-5\r\n")
                                  << QStringLiteral("(-10,-5,10,0)");
    // Without commas just the first number is taken. That leaves -10,0,-1,-1, which sorts to
    // (-10,-1,-1,0).
    QTest::newRow("no commas") << QByteArray("Clsn2: 1\r\n  Clsn2[0]= -10 -20 10 -5\r\n")
                               << QStringLiteral("(-10,-1,-1,0)");
    QTest::newRow("first of two") << QByteArray("Clsn2: 2\r\n  Clsn2[0]= -10,-20,10\r\n  Clsn2[1]= 1,2,3,4\r\n")
                                  << QStringLiteral("(-10,-20,10,-1) (1,2,3,4)");
}

// Loads a faulty file, saves it and loads the result. The second load must raise no message and
// give the same model, so what was read from a bad line is written out in proper form.
void TestAirReader::malformedBoxesSurviveASave()
{
    QFETCH(QByteArray, boxLines);
    QFETCH(QString, boxes);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("b.air"),
                                   "[Begin Action 1]\r\n" + boxLines + "1,0, 0,0, 5\r\n2,0, 0,0, 5\r\n");
    QMessages messages;
    QAnimations model(&messages);
    QVERIFY(model.load(path, 0, false));
    // Makes sure the input really is faulty; otherwise the silent second load would prove nothing.
    QVERIFY(messages.rowCount() > 0);
    QCOMPARE(model.count(), 1);
    // The bad box line must not swallow the frame lines that follow it.
    QCOMPARE(model.actions.at(0)->frames.size(), 2);
    QCOMPARE(boxesDump(model.actions.at(0)->frames.at(0)->clsn[Clsn2]), boxes);
    const QString saved = dir.filePath(QStringLiteral("saved.air"));
    QVERIFY(model.save(saved, false, false));
    QMessages again;
    QAnimations back(&again);
    QVERIFY(back.load(saved, 0, false));
    // modelDump leaves out the source lines by default. That suits this comparison, where the
    // saved text may be laid out differently.
    QCOMPARE(messageDump(again), QStringList());
    QCOMPARE(modelDump(back), modelDump(model));
}

// The generated main creates the application object, which the clipboard and the icon pixmaps in
// messageDump need.
QTEST_MAIN(TestAirReader)
#include "tst_airreader.moc"
