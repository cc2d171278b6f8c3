// The animation model: queries, edits with their announcements, ordering,
// the record pools and the bug-report stream.

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

#include "tests/media/animtestsupport.h"

using namespace animtest;

namespace {

// Actions numbered as given, each with one frame carrying that number as group.
void fill(QAnimations& model, const QList<int>& numbers)
{
    // Goes through the public edit calls, so it also raises the modified flag. Tests that check
    // the flag reset it after filling.
    for (int n : numbers) {
        model.appendAction();
        const int i = model.count() - 1;
        model.setActionName(i, AnimActionInfo{QStringLiteral("a%1").arg(i), n});
        AnimFrameData d = model.frame(i, 0);
        // The group repeats the action number, which lets move check that frames travel with their
        // action. Numbers must fit in 16 bits for that comparison to hold.
        d.group = qint16(n);
        model.setFrame(i, 0, d);
    }
}

QList<int> numbers(const QAnimations& model)
{
    QList<int> out;
    for (int i = 0; i < model.count(); ++i)
        out << model.actionInfo(i).number;
    return out;
}

// A model with every field of every record set to something distinct.
void fillRich(QAnimations& model)
{
    for (int a = 0; a < 3; ++a) {
        AnimAction* action = QAnimations::allocAction();
        // The lists are emptied before use because allocation can hand back a released record; the
        // contents must not depend on what it held.
        action->frames.clear();
        // The middle action gets a null name, so the round trip can check that null comes back as
        // null and not as an empty string.
        action->name = a == 1 ? QString() : QString::fromUtf8("Name \u00e9\u4e2d %1").arg(a);
        action->number = a * 100 - 50;
        action->firstLine = a * 10;
        action->headerLine = a * 10 + 1;
        // The three actions get one, two and three frames, so a miscounted frame list shows up in
        // the dump.
        for (int f = 0; f < a + 1; ++f) {
            AnimFrame* frame = QAnimations::allocFrame();
            for (int l = 0; l < LineCount; ++l)
                frame->lines[l] = a * 1000 + f * 100 + l;
            AnimFrameData& d = frame->data;
            d.loop = f == 0;
            d.group = qint16(-3 - f);
            // Close to the signed 16-bit maximum of 32767, so a narrower type would change it.
            d.number = qint16(30000 + f);
            d.x = -100000 - f;
            d.y = 7 + f;
            d.time = -1;
            d.flip = qint8(f % 4);
            d.trans = 1;
            // Above 32767, so it survives only as an unsigned 16-bit value.
            d.src = 40000;
            d.dst = quint16(f);
            d.scaleX = 1.25f;
            // -0.1 has no exact binary form. Widening the float to a double in the stream and
            // narrowing it again must give the same float.
            d.scaleY = -0.1f;
            d.angle = 359.9f;
            d.iOffset = true;
            d.iBlend = f % 2;
            d.iScale = false;
            d.iAngle = true;
            // List k receives k boxes, so list 0 stays empty and each list has a different length.
            // For k = 2 and b = 1 the corners are (-11, -2) and (1, 7).
            for (int k = 0; k < 4; ++k) {
                frame->clsn[k].clear();
                for (int b = 0; b < k; ++b)
                    frame->clsn[k].append(QRect(QPoint(-b - 10, -k), QPoint(b, k + 5)));
            }
            action->frames.append(frame);
        }
        // Appending to the list directly bypasses the model's signals and its modified flag, which
        // suits models that only serve as stream sources.
        model.actions.append(action);
    }
}

} // namespace

class TestAnimations : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void queriesOutOfRange();
    void displayText();
    void find_data();
    void find();
    void frameEdits();
    void appendAndInsertAction();
    void duplicateAction();
    void removeAction();
    void clear();
    void move_data();
    void move();
    void autoOrganize();
    void poolReusesReleasedRecords();
    void streamRoundTrip();
    void streamAppends();
    void appendActionsFromMoves();
    void streamLayout();
    void truncatedStreamStops();
    void damagedCountsStop_data();
    void damagedCountsStop();
};

// A new model keeps the message object it was given, has no rows and no path, counts as unmodified
// and assumes UTF-8.
void TestAnimations::construction()
{
    QMessages messages;
    QAnimations model(&messages);
    QCOMPARE(model.messages, &messages);
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.codecName, QByteArray("UTF-8"));
    QVERIFY(!model.modified);
    QVERIFY(model.path.isNull());
    QVERIFY(model.parent() == nullptr);
}

void TestAnimations::queriesOutOfRange()
{
    QAnimations model(nullptr);
    // One action with one frame makes index 1 the first invalid index on both levels.
    fill(model, {5});
    QCOMPARE(model.frameCount(1), 0);
    QCOMPARE(model.frameCount(-1), 0);
    // Queries out of range answer with defaults: number 0, an empty name, a default frame. Callers
    // cannot tell these from real values without checking the count.
    QCOMPARE(model.actionInfo(3).number, 0);
    QVERIFY(model.actionInfo(3).name.isEmpty());
    QCOMPARE(model.frame(0, 1), AnimFrameData());
    QCOMPARE(model.frame(-1, 0), AnimFrameData());
    QVERIFY(model.clsnList(0, 1, Clsn1) == nullptr);
    QVERIFY(model.clsnList(1, 0, Clsn1) == nullptr);
    // There are four box lists, so 4 is the first invalid list index. Unlike the value queries,
    // this one signals failure with a null pointer.
    QVERIFY(model.clsnList(0, 0, 4) == nullptr);
    QVERIFY(model.clsnList(0, 0, Clsn2) != nullptr);
    QCOMPARE(model.rowCount(model.index(0)), 0); // actions have no child rows

    // Edits out of range change nothing and say nothing.
    model.modified = false;
    // The spy is created after filling, so it counts only what the rejected edits below would
    // emit.
    QSignalSpy changed(&model, &QAnimations::changed);
    model.setFrame(0, 5, AnimFrameData());
    model.setActionName(2, AnimActionInfo());
    // It is the action index that is rejected here. With a valid action, a frame index past the
    // end appends instead, as frameEdits shows.
    model.insertFrame(4, 0);
    model.appendFrame(-1);
    model.removeFrame(0, 1);
    model.duplicateAction(1, -1);
    model.removeAction(1);
    model.insertAction(-2);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!model.modified);
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.frameCount(0), 1);
}

void TestAnimations::displayText()
{
    QAnimations model(nullptr);
    fill(model, {12});
    model.setActionName(0, AnimActionInfo{QStringLiteral("Stand"), 12});
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("12 - Stand"));
    // Roles without a value return an invalid variant, and so does a row past the end on the next
    // line.
    QVERIFY(!model.data(model.index(0), Qt::EditRole).isValid());
    QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
}

void TestAnimations::find_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("found");

    // Actions: 0 "x" #5, 1 "12" #7, 2 "y" #12, 3 "Stand" #12
    QTest::newRow("name before number in list order") << 0 << "12" << 1;
    QTest::newRow("from after the first") << 2 << "12" << 2;
    // The number is compared as text, so 012 does not equal 12.
    QTest::newRow("leading zero is no match") << 0 << "012" << -1;
    QTest::newRow("name is case-sensitive") << 0 << "stand" << -1;
    QTest::newRow("name") << 0 << "Stand" << 3;
    // Start 4 equals the count, so nothing is searched, and there is no wrap back to action 0,
    // which has number 5.
    QTest::newRow("start past the end") << 4 << "5" << -1;
    QTest::newRow("number") << 0 << "5" << 0;
}

void TestAnimations::find()
{
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(int, found);
    QAnimations model(nullptr);
    // The numbers repeat 12 on purpose, so the start position decides which of the two is found.
    fill(model, {5, 7, 12, 12});
    model.setActionName(0, AnimActionInfo{QStringLiteral("x"), 5});
    model.setActionName(1, AnimActionInfo{QStringLiteral("12"), 7});
    model.setActionName(2, AnimActionInfo{QStringLiteral("y"), 12});
    model.setActionName(3, AnimActionInfo{QStringLiteral("Stand"), 12});
    QCOMPARE(model.find(start, text), found);
}

void TestAnimations::frameEdits()
{
    QAnimations model(nullptr);
    model.appendAction();
    QCOMPARE(model.frameCount(0), 1);
    // A copy of the values a new frame gets from the model: group -1 and time 10. These differ
    // from a default-constructed record.
    const AnimFrameData fresh = model.frame(0, 0);
    QCOMPARE(fresh.group, qint16(-1));
    QCOMPARE(fresh.time, 10);
    QCOMPARE(fresh.number, qint16(0));
    QCOMPARE(fresh.src, quint16(0));

    model.modified = false;
    QSignalSpy changed(&model, &QAnimations::changed);
    QSignalSpy rows(&model, &QAbstractItemModel::rowsInserted);

    AnimFrameData d = fresh;
    d.group = 4;
    model.setFrame(0, 0, d);
    // Boxes are edited through the returned pointer, so the model does not notice this change and
    // emits nothing for it.
    model.clsnList(0, 0, Clsn1)->append(QRect(0, 0, 2, 2));
    model.insertFrame(0, 0);   // new frame in front
    model.insertFrame(0, 99);  // appended
    model.appendFrame(0);
    // Four announcements: one for setFrame, two for insertFrame and one for appendFrame. The box
    // edit adds none.
    QCOMPARE(changed.size(), 4);
    QCOMPARE(rows.size(), 0); // rows are actions
    QVERIFY(model.modified);
    QCOMPARE(model.frameCount(0), 4);
    // The insertion in front pushed the edited frame from index 0 to 1, and its box moved with it.
    QCOMPARE(model.frame(0, 1).group, qint16(4));
    QCOMPARE(model.clsnList(0, 1, Clsn1)->size(), 1);
    QCOMPARE(model.frame(0, 0).group, qint16(-1));
    QVERIFY(model.clsnList(0, 0, Clsn1)->isEmpty());
    for (int l = 0; l < LineCount; ++l)
        QCOMPARE(model.actions.at(0)->frames.at(0)->lines[l], -1);

    // Removes the edited frame, whose record holds group 4 and one box. The append further down
    // checks that neither leaks into a new frame.
    model.removeFrame(0, 1);
    QCOMPARE(model.frameCount(0), 3);
    QCOMPARE(changed.size(), 5);

    // A frame made after a removal starts clean even though its record is reused.
    model.appendFrame(0);
    QCOMPARE(model.frame(0, 3).group, qint16(-1));
    QVERIFY(model.clsnList(0, 3, Clsn1)->isEmpty());
}

void TestAnimations::appendAndInsertAction()
{
    QAnimations model(nullptr);
    QSignalSpy changed(&model, &QAnimations::changed);
    QSignalSpy rows(&model, &QAbstractItemModel::rowsInserted);
    model.appendAction();
    model.appendAction();
    QCOMPARE(changed.size(), 4); // once for the action, once for its frame
    QCOMPARE(rows.size(), 2);
    // The arguments of rowsInserted are parent, first and last, so position 1 holds the first
    // inserted row.
    QCOMPARE(rows.at(1).at(1).toInt(), 1);
    QCOMPARE(numbers(model), (QList<int>{0, 1}));
    QCOMPARE(model.actions.at(1)->firstLine, -1);
    QCOMPARE(model.actions.at(1)->headerLine, -1);

    // The number comes from the count, not from the position: with two actions present the new one
    // at index 1 gets number 2.
    model.insertAction(1); // numbered with the old count
    QCOMPARE(numbers(model), (QList<int>{0, 2, 1}));
    QCOMPARE(rows.last().at(1).toInt(), 1);
    QCOMPARE(model.frameCount(1), 1);
    QVERIFY(model.actionInfo(1).name.isEmpty());

    model.insertAction(model.count()); // same as append
    QCOMPARE(numbers(model), (QList<int>{0, 2, 1, 3}));
    QCOMPARE(rows.last().at(1).toInt(), 3);
    // Four actions were added with two announcements each.
    QCOMPARE(changed.size(), 8);
}

void TestAnimations::duplicateAction()
{
    QAnimations model(nullptr);
    fill(model, {5, 9});
    model.appendFrame(0);
    model.clsnList(0, 0, Clsn2)->append(QRect(QPoint(-1, -2), QPoint(3, 4)));
    // The boxes sit in different lists of two different frames, so the copy has to cover every
    // frame and more than one list.
    model.clsnList(0, 1, Clsn1Default)->append(QRect(QPoint(0, 0), QPoint(1, 1)));

    QSignalSpy rows(&model, &QAbstractItemModel::rowsInserted);
    // A second argument of -1 keeps the original number, 5. The call with 7 at the end assigns a
    // new one. Either way the copy lands directly behind its source.
    model.duplicateAction(0, -1);
    QCOMPARE(numbers(model), (QList<int>{5, 5, 9}));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(1).toInt(), 1);
    // Compares the three dump entries of the original with the three of the copy that follows it.
    QCOMPARE(modelDump(model).mid(0, 3), modelDump(model).mid(3, 3));
    // The slots of the copy hold -1, the same as in a newly created frame.
    for (int l = 0; l < LineCount; ++l)
        QCOMPARE(model.actions.at(1)->frames.at(0)->lines[l], -1);

    // The copy owns its own boxes.
    (*model.clsnList(1, 0, Clsn2))[0] = QRect(0, 0, 50, 50);
    // The assignment above went through the copy's list; the original must still show its own
    // corners, which a shared list would not.
    QCOMPARE(model.clsnList(0, 0, Clsn2)->at(0), QRect(QPoint(-1, -2), QPoint(3, 4)));

    model.duplicateAction(2, 7); // the last one: appended
    QCOMPARE(numbers(model), (QList<int>{5, 5, 9, 7}));
}

void TestAnimations::removeAction()
{
    QAnimations model(nullptr);
    fill(model, {1, 2, 3});
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAnimations::changed);
    model.removeAction(1);
    QCOMPARE(numbers(model), (QList<int>{1, 3}));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    // One announcement covers the whole removal, although the action's frame goes with it.
    QCOMPARE(changed.size(), 1);
}

void TestAnimations::clear()
{
    QAnimations empty(nullptr);
    QSignalSpy emptyChanged(&empty, &QAnimations::changed);
    QSignalSpy emptyRemoved(&empty, &QAbstractItemModel::rowsRemoved);
    empty.clear();
    // Clearing an empty model still emits changed but reports no removed rows, since Qt has no way
    // to express an empty row range.
    QCOMPARE(emptyChanged.size(), 1);
    QCOMPARE(emptyRemoved.size(), 0);

    QAnimations model(nullptr);
    fill(model, {1, 2, 3});
    model.codecName = "Shift_JIS";
    model.path = QStringLiteral("/x/kfm.air");
    model.fileName = QStringLiteral("kfm.air");
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.clear();
    QCOMPARE(model.count(), 0);
    // All rows go in one step, reported as the range 0 to 2, not as three single removals.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(removed.at(0).at(2).toInt(), 2);
    // Clearing also restores the document state to that of a new model: codec, path and modified
    // flag. The flag was raised by the filling above.
    QCOMPARE(model.codecName, QByteArray("UTF-8"));
    QVERIFY(model.path.isNull());
    QVERIFY(!model.modified);
}

// The target is the index the action has after the move, not the row to insert before that Qt's
// own row moves use. Moving 0 to 2 therefore puts action 0 at index 2.
void TestAnimations::move_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("result");

    QTest::newRow("down") << 0 << 2 << QList<int>{1, 2, 0, 3};
    QTest::newRow("up") << 3 << 1 << QList<int>{0, 3, 1, 2};
    QTest::newRow("to the end") << 1 << 3 << QList<int>{0, 2, 3, 1};
    // A move onto itself counts as no change, like the two rows out of range below it.
    QTest::newRow("same place") << 2 << 2 << QList<int>{0, 1, 2, 3};
    QTest::newRow("from out of range") << 4 << 0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("to out of range") << 0 << 4 << QList<int>{0, 1, 2, 3};
}

void TestAnimations::move()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, result);
    QAnimations model(nullptr);
    fill(model, {0, 1, 2, 3});
    model.modified = false;
    QSignalSpy changed(&model, &QAnimations::changed);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    model.move(uint(from), uint(to));
    QCOMPARE(numbers(model), result);
    // An expected order equal to the starting order marks a row that must do nothing: no signals
    // and an untouched modified flag.
    const bool moves = result != QList<int>{0, 1, 2, 3};
    QCOMPARE(changed.size(), moves ? 1 : 0);
    QCOMPARE(moved.size(), moves ? 1 : 0);
    QCOMPARE(model.modified, moves);
    // Each action still carries its own frame.
    for (int i = 0; i < model.count(); ++i)
        QCOMPARE(int(model.frame(i, 0).group), model.actionInfo(i).number);
}

void TestAnimations::autoOrganize()
{
    QAnimations model(nullptr);
    // Two actions share number 5, so the result shows whether equal numbers keep their order.
    fill(model, {5, 3, 5, 1});
    model.setActionName(0, AnimActionInfo{QStringLiteral("first five"), 5});
    model.setActionName(2, AnimActionInfo{QStringLiteral("second five"), 5});
    model.autoOrganize();
    QCOMPARE(numbers(model), (QList<int>{1, 3, 5, 5}));
    // The sort has to be stable: the two fives stay in their former order at positions 2 and 3.
    QCOMPARE(model.actionInfo(2).name, QStringLiteral("first five"));
    QCOMPARE(model.actionInfo(3).name, QStringLiteral("second five"));

    model.modified = false;
    QSignalSpy changed(&model, &QAnimations::changed);
    // The list is sorted already, so a second run must neither announce a change nor mark the
    // model as modified.
    model.autoOrganize();
    QCOMPARE(changed.size(), 0);
    QVERIFY(!model.modified);
}

void TestAnimations::poolReusesReleasedRecords()
{
    QAnimations model(nullptr);
    fill(model, {1});
    // Both addresses are noted before the removal and only compared afterwards; the records are
    // not read through these pointers.
    AnimFrame* frame = model.actions.at(0)->frames.at(0);
    AnimAction* action = model.actions.at(0);
    model.removeAction(0);
    // Last in, first out: the frame and the action just released come back.
    model.appendAction();
    QCOMPARE(model.actions.at(0), action);
    QCOMPARE(model.actions.at(0)->frames.at(0), frame);
    // The recycled frame carried group 1, so -1 shows that its values were reset when it was
    // handed out again.
    QCOMPARE(model.frame(0, 0).group, qint16(-1));
}

void TestAnimations::streamRoundTrip()
{
    QAnimations source(nullptr);
    fillRich(source);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    // The bytes before and after the model check that reading starts at the current position and
    // stops exactly where writing stopped, as needed when the model is one part of a larger
    // stream.
    buffer.write("head");
    source.writeStream(&buffer);
    const qint64 end = buffer.pos();
    buffer.write("tail");

    QAnimations copy(nullptr);
    // Raised beforehand to show that reading leaves the flag alone.
    copy.modified = true;
    QSignalSpy changed(&copy, &QAnimations::changed);
    QSignalSpy rows(&copy, &QAbstractItemModel::rowsInserted);
    // Skips the four bytes of head.
    buffer.seek(4);
    QVERIFY(copy.readStream(&buffer));
    QCOMPARE(buffer.pos(), end);
    QCOMPARE(modelDump(copy, true), modelDump(source, true));
    QVERIFY(copy.actions.at(1)->name.isNull());
    // Reading is silent, with neither changed nor row signals. A caller with an attached view has
    // to tell it about the new rows itself.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(rows.size(), 0);
    QVERIFY(copy.modified);
}

void TestAnimations::streamAppends()
{
    QAnimations source(nullptr);
    fill(source, {8, 9});
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    source.writeStream(&buffer);

    QAnimations target(nullptr);
    fill(target, {1});
    buffer.seek(0);
    QVERIFY(target.readStream(&buffer));
    // Reading adds to the existing actions and does not replace them. A caller that wants a fresh
    // model must clear it first.
    QCOMPARE(numbers(target), (QList<int>{1, 8, 9}));
}

void TestAnimations::appendActionsFromMoves()
{
    QAnimations source(nullptr);
    fill(source, {8, 9});
    QAnimations target(nullptr);
    fill(target, {1});
    target.modified = false;
    QSignalSpy rows(&target, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&target, &QAnimations::changed);
    // Unlike readStream, this announces the new rows and marks the target as modified. The records
    // leave the source, which ends up empty.
    target.appendActionsFrom(source);
    QCOMPARE(numbers(target), (QList<int>{1, 8, 9}));
    QCOMPARE(source.count(), 0);
    // Both actions arrive as one inserted range, rows 1 to 2, with a single change announcement.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(1).toInt(), 1);
    QCOMPARE(rows.at(0).at(2).toInt(), 2);
    QCOMPARE(changed.size(), 1);
    QVERIFY(target.modified);

    // Nothing to move changes nothing.
    target.modified = false;
    target.appendActionsFrom(source);
    QCOMPARE(target.count(), 3);
    QVERIFY(!target.modified);
}

void TestAnimations::streamLayout()
{
    // One action, named "A", number 2, lines 3 and 4, one frame.
    QAnimations model(nullptr);
    AnimAction* action = QAnimations::allocAction();
    // Every field is set by hand here, since the comparison covers each byte and must not depend
    // on what a recycled record held.
    action->frames.clear();
    action->name = QStringLiteral("A");
    action->number = 2;
    action->firstLine = 3;
    action->headerLine = 4;
    AnimFrame* frame = QAnimations::allocFrame();
    for (qint32& l : frame->lines)
        l = -1;
    frame->data = AnimFrameData();
    frame->data.angle = 1.5f;
    // Two different bytes make the byte order visible: 0x0102 must appear as 01 02, high byte
    // first.
    frame->data.group = 0x0102;
    frame->data.src = 256;
    for (QList<QRect>& boxes : frame->clsn)
        boxes.clear();
    frame->clsn[Clsn2].append(QRect(QPoint(-1, 2), QPoint(3, 4)));
    action->frames.append(frame);
    model.actions.append(action);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    model.writeStream(&buffer);
    const QByteArray bytes = buffer.data();

    QByteArray expected;
    expected += QByteArray::fromHex("ffffffff");              // reserved, null
    expected += QByteArray::fromHex("00000001");              // one action
    // The length counts bytes, so one UTF-16 character gives 2. The explicit size is needed
    // because the literal starts with a zero byte, where a plain C string would end.
    expected += QByteArray::fromHex("00000002") + QByteArray("\0A", 2); // "A" in UTF-16BE
    // In order: the number, the first line, the header line and the count of frames.
    expected += QByteArray::fromHex("00000002" "00000003" "00000004" "00000001");
    expected += QByteArray::fromHex("3ff8000000000000");      // angle 1.5 as a double
    expected += QByteArray::fromHex("00000000" "00000000");   // x, y
    expected += QByteArray::fromHex("00" "0102" "00" "00" "0000" "00" "00" "00"); // flip..loop
    expected += QByteArray::fromHex("0000000000000000" "0000000000000000"); // scales
    // The time is 0 because the data was default-constructed; only frames created by the model's
    // edit calls start at 10. The last two bytes are src, 256.
    expected += QByteArray::fromHex("00000000" "00" "0000" "0100"); // time, trans, dst, src
    for (int l = 0; l < LineCount; ++l)
        expected += QByteArray::fromHex("ffffffff");
    // Four box lists follow, each a count and then its boxes: 0, 1, 0 and 0. The one box is
    // written as its corners, -1, 2, 3 and 4, in 32 bits each.
    expected += QByteArray::fromHex("00000000" "00000001" "ffffffff" "00000002" "00000003"
                                    "00000004" "00000000" "00000000");
    // Comparing hex text makes a mismatch readable in the test output.
    QCOMPARE(bytes.toHex(), expected.toHex());
}

void TestAnimations::truncatedStreamStops()
{
    QAnimations source(nullptr);
    fillRich(source);
    QBuffer full;
    QVERIFY(full.open(QIODevice::ReadWrite));
    source.writeStream(&full);
    const QByteArray bytes = full.data();

    // Every cut gives the complete actions before it and nothing of the cut one.
    int lastCount = 0;
    // Starts at 0, so an entirely empty stream is covered as well. Each prefix must be reported as
    // a failure.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        QByteArray part = bytes.left(cut);
        QBuffer buffer(&part);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QAnimations model(nullptr);
        QVERIFY(!model.readStream(&buffer));
        QVERIFY(model.count() < source.count());
        // A longer prefix can never yield fewer actions than a shorter one.
        QVERIFY(model.count() >= lastCount);
        lastCount = model.count();
        // What was read must match the beginning of the source dump, so no half-read action may be
        // left in the model.
        QCOMPARE(modelDump(model, true), modelDump(source, true).mid(0, modelDump(model, true).size()));
    }
    // The longest cut lacks only the final byte, which costs the last action and leaves the two
    // before it.
    QCOMPARE(lastCount, source.count() - 1);
}

void TestAnimations::damagedCountsStop_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("actions");

    const QByteArray head = QByteArray::fromHex("ffffffff");
    // A null name, number 1 and two line fields of 0, which makes 16 bytes. The count of frames is
    // missing so that each row can add its own.
    const QByteArray action = QByteArray::fromHex("ffffffff" "00000001" "00000000" "00000000");
    // The count claims 2147483647 actions. Even the complete action that follows is not kept, so
    // the count is refused before any action is added.
    QTest::newRow("huge action count") << head + QByteArray::fromHex("7fffffff") + action
                                                + QByteArray::fromHex("00000000") << 0;
    QTest::newRow("negative action count") << head + QByteArray::fromHex("ffffffff") << 0;
    // 268435456 frames are claimed with no bytes behind the count, and the action is dropped along
    // with them.
    QTest::newRow("huge frame count") << head + QByteArray::fromHex("00000001") + action
                                              + QByteArray::fromHex("10000000") << 0;
    QTest::newRow("negative frame count") << head + QByteArray::fromHex("00000001") + action
                                                  + QByteArray::fromHex("ffffffff") << 0;
    // UTF-16 text needs two bytes for each unit, so a length of 3 cannot be valid.
    QTest::newRow("odd string length") << head + QByteArray::fromHex("00000001" "00000003" "0041")
                                       << 0;
    QTest::newRow("huge string length") << head + QByteArray::fromHex("00000001" "7ffffff0") << 0;
    // An action without frames takes 20 bytes, so two need 40, but only 36 follow the count. The
    // result is 0 although the first action is complete.
    QTest::newRow("action count beyond the bytes left")
        << head + QByteArray::fromHex("00000002") + action + QByteArray::fromHex("00000000") + action
        << 0;
    // Here 60 bytes follow the count, enough for two actions without frames, so reading starts.
    // The first action is kept, and the second fails inside its only frame.
    QTest::newRow("second action cut in its frame")
        << head + QByteArray::fromHex("00000002") + action + QByteArray::fromHex("00000000") + action
               + QByteArray::fromHex("00000001") + QByteArray(20, '\0')
        << 1;
}

void TestAnimations::damagedCountsStop()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, actions);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QAnimations model(nullptr);
    // Every damaged stream reports failure, even when an action before the damage was kept, so the
    // count alone does not tell success from failure.
    QVERIFY(!model.readStream(&buffer));
    QCOMPARE(model.count(), actions);
}

QTEST_MAIN(TestAnimations)
#include "tst_qanimations.moc"
