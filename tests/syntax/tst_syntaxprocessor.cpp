/*
 * Checks that syntax processors keep block data, error counts and fold information in step with a
 * QTextDocument. A typical test puts a processor on a document, lets a check run, and compares
 * what hangs on the blocks with what the processor reports. The check is started either by a
 * direct rehighlight() or by the document's own change signal, and the second way needs
 * documentLayout() to be called before the edit. The vocabulary is borrowed from the test's stack
 * and declared ahead of the processors, so it is destroyed after them. Small subclasses at the top
 * open up hooks and protected members that the tests have to read.
 */
#include "mugencheckertestutil.h"

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/mugen/qmugensyntaxproperties.h"
#include "syntax/qnullsyntaxprocessor.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// Copies the version from inside the hook, so a test can tell that the new value is already stored
// when versionChanged() runs, and counts the calls to show that none is skipped.
class VersionProbe : public QNullSyntaxProcessor
{
public:
    using QNullSyntaxProcessor::QNullSyntaxProcessor;
    int calls = 0;
    quint32 seen = 0;
    void versionChanged() override
    {
        ++calls;
        seen = version;
    }
};

// A document that tells how many connections its contents signal has.
class WatchedDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;
    // QObject::receivers() is protected, so the count can be read only from within a subclass.
    int contentsListeners() const { return receivers(SIGNAL(contentsChange(int, int, int))); }
};

// A processor that hands out the tally its blocks count their errors in.
class TallyProcessor : public QNullSyntaxProcessor
{
public:
    using QNullSyntaxProcessor::QNullSyntaxProcessor;
    using QSyntaxProcessor::errorTally;
};

// Appends to the marks the block already has and stores the whole list through setMessages(),
// handing over the tally so the processor's running count learns of them. The block must already
// carry data. A failing QVERIFY leaves just this helper, not the test that called it, though the
// failure is still recorded.
void addMessages(QTextBlock block, const QList<bool>& errors, const QTextEditorBlockData::ErrorTally& tally)
{
    auto* data = QTextEditorBlockData::of(block);
    QVERIFY(data);
    QVector<TextBlockMessage> marks = data->messages();
    for (bool error : errors)
        marks.append({error, 0, 1, QStringLiteral("mark")});
    data->setMessages(marks, tally);
}

} // namespace

class TestSyntaxProcessor : public QObject
{
    Q_OBJECT

private slots:
    void plainTextDocument();
    void nullOutlineAnswersNothing_data();
    void nullOutlineAnswersNothing();
    void errorCount_data();
    void errorCount();
    void errorCountFollowsEdits_data();
    void errorCountFollowsEdits();
    void errorCountKeepsMarksOfAnEarlierProcessor();
    void setVersionAlwaysAnnounces();
    void mugenShell();
    void mugenVersionChangeRehighlights();
    void vocabularyOutlivesProcessors();
    void teardownCallsNothingBack_data();
    void teardownCallsNothingBack();
    void firstPassFoldsAsARecheck();
    void foldRevisionMovesOnlyWithFolding_data();
    void foldRevisionMovesOnlyWithFolding();
};

void TestSyntaxProcessor::plainTextDocument()
{
    // The text has headers and a comment that the M.U.G.E.N. checker would act on, so the defaults
    // found below show that the null processor really ignores content. The trailing line break
    // adds a fourth, empty block, which has to get data as well.
    QTextDocument doc(QStringLiteral("[Statedef 200]\ntype = S\n; comment\n"));
    QNullSyntaxProcessor processor(&doc);
    QCOMPARE(processor.kind, int(QSyntaxProcessor::None));
    QVERIFY(!processor.properties);
    QCOMPARE(processor.version, quint32(0x01010000));
    QCOMPARE(processor.document(), &doc);
    processor.rehighlight();

    for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next()) {
        const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
        QVERIFY(data);
        QCOMPARE(int(data->facts.kind), int(TextLineFacts::Unread));
        QVERIFY(!data->headerLine);
        QVERIFY(!data->closesSection);
        QVERIFY(!data->collapsed);
        QCOMPARE(data->foldLevel, 0);
        QVERIFY(data->messages().isEmpty());
        QVERIFY(data->parentheses().isEmpty());
        // QTextBlock reports -1 until a state is set, so 0 shows that the pass has visited this
        // block.
        QCOMPARE(block.userState(), 0);
        QVERIFY(block.layout()->formats().isEmpty());
    }

    // An existing block data stays attached as it is.
    QTextEditorBlockData* first = QTextEditorBlockData::of(doc.firstBlock());
    // Level 3 is a value the null pass does not produce by itself, as the loop above found 0
    // everywhere. Finding it again after a second pass shows that the data was neither replaced
    // nor reset.
    first->foldLevel = 3;
    processor.rehighlight();
    QCOMPARE(QTextEditorBlockData::of(doc.firstBlock()), first);
    QCOMPARE(first->foldLevel, 3);
}

void TestSyntaxProcessor::nullOutlineAnswersNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("line");

    // The rows ask for a section in another letter case, for one spelled exactly as in the text,
    // and for an empty name with a line before the start of the document. The answer has to be the
    // same for all three.
    QTest::newRow("info") << "info" << 0;
    QTest::newRow("files") << "Files" << 1;
    QTest::newRow("empty") << "" << -1;
}

void TestSyntaxProcessor::nullOutlineAnswersNothing()
{
    QFETCH(QString, name);
    QFETCH(int, line);

    QTextDocument doc(QStringLiteral("[Info]\nname = \"x\"\n[Files]\n"));
    QNullSyntaxProcessor processor(&doc);
    QSyntaxHierarchy* outline = processor.hierarchy();
    QCOMPARE(outline, &processor.outline);
    // The outline is given text with two sections and still has to stay at zero rows and columns,
    // so a view attached to it has nothing to show.
    outline->rebuild(doc.toPlainText());
    QCOMPARE(outline->rowCount(), 0);
    QCOMPARE(outline->columnCount(), 0);
    QVERIFY(!outline->index(0, 0).isValid());
    QVERIFY(!outline->sectionExists(name));
    // A null string, not merely an empty one, stands for a value that was not found.
    QVERIFY(outline->findValue(name, QStringLiteral("name")).isNull());
    QCOMPARE(outline->lineOf(QModelIndex()), 0);
    QVERIFY(!outline->indexAt(line).isValid());
    // The mode is remembered even though there are no rows it could rearrange.
    outline->setViewMode(1);
    QCOMPARE(outline->viewMode, 1);
}

void TestSyntaxProcessor::errorCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QList<bool>>>("marks");  // per block: true error, false warning
    QTest::addColumn<bool>("dropLastData");
    QTest::addColumn<int>("expected");

    QTest::newRow("empty document") << QString() << QList<QList<bool>>{} << false << 0;
    QTest::newRow("warnings only") << "a\nb" << QList<QList<bool>>{{false, false}, {false}} << false << 0;
    // Adds up to 1 + 0 + 2 = 3, as the warning in the first block does not count. The next row has
    // the same marks but drops the last block's data, which takes its 2 errors away and leaves 1.
    QTest::newRow("mixed over blocks") << "a\nb\nc" << QList<QList<bool>>{{true, false}, {}, {true, true}} << false
                                       << 3;
    QTest::newRow("block without data") << "a\nb\nc" << QList<QList<bool>>{{true, false}, {}, {true, true}} << true
                                        << 1;
}

void TestSyntaxProcessor::errorCount()
{
    QFETCH(QString, text);
    QFETCH(QList<QList<bool>>, marks);
    QFETCH(bool, dropLastData);
    QFETCH(int, expected);

    QTextDocument doc(text);
    TallyProcessor processor(&doc);
    // Run first so that every block has data, which addMessages() insists on.
    processor.rehighlight();
    QTextBlock block = doc.firstBlock();
    for (const QList<bool>& blockMarks : marks) {
        addMessages(block, blockMarks, processor.errorTally());
        block = block.next();
    }
    // Setting null user data makes Qt delete the old object, and the count has to give back the
    // errors that object held without any new check of the text.
    if (dropLastData)
        doc.lastBlock().setUserData(nullptr);
    QCOMPARE(processor.errorCount(), expected);
}

namespace {

// Every error mark the blocks hold, counted one by one.
int countedErrors(const QTextDocument& doc)
{
    int count = 0;
    for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next()) {
        // A block without data holds no marks and adds nothing, so this works on a document that
        // was checked only in part.
        if (const QTextEditorBlockData* data = QTextEditorBlockData::of(block)) {
            for (const TextBlockMessage& message : data->messages())
                count += message.isError ? 1 : 0;
        }
    }
    return count;
}

// Table rows carry these values cast to int, since a column's type has to be known to QMetaType
// and int is.
enum Edit { RemoveFirstLine, TypeSurplus, RemoveSurplus, MergeLines, UndoRemoval, ReplaceText, ClearText };

} // namespace

// The count kept as lines are checked matches a count of every mark after
// each kind of edit: lines removed, merged, typed into, undone, replaced.
void TestSyntaxProcessor::errorCountFollowsEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("expected");

    // The rows take [Foo] and [Bar] as one error each and [Data] as none. Removing the first line
    // therefore leaves 1, while merging it with the second gives "[Foo][Data]" above "[Bar]" and
    // keeps 2.
    const QString twoErrors = QStringLiteral("[Foo]\n[Data]\n[Bar]");
    QTest::newRow("error line removed") << twoErrors << int(RemoveFirstLine) << 1;
    QTest::newRow("error typed") << QStringLiteral("[Data]\n[Data]") << int(TypeSurplus) << 1;
    QTest::newRow("error taken back") << QStringLiteral("x[Data]\n[Data]") << int(RemoveSurplus) << 0;
    QTest::newRow("error lines merged") << twoErrors << int(MergeLines) << 2;
    QTest::newRow("removal undone") << twoErrors << int(UndoRemoval) << 2;
    QTest::newRow("text replaced") << twoErrors << int(ReplaceText) << 1;
    QTest::newRow("text cleared") << twoErrors << int(ClearText) << 0;
}

void TestSyntaxProcessor::errorCountFollowsEdits()
{
    QFETCH(QString, text);
    QFETCH(int, edit);
    QFETCH(int, expected);

    QTextDocument doc;
    doc.documentLayout();  // Qt tells of changes only to a document with a layout
    QMugenSyntaxProperties vocabulary;
    QMugenSyntaxProcessor processor(&doc, &vocabulary, true);
    // The text is set after the processor is attached, so the first check comes from the change
    // signal as it does for later edits, with no call to rehighlight().
    doc.setPlainText(text);
    QCOMPARE(processor.errorCount(), countedErrors(doc));

    QTextCursor cursor(&doc);
    switch (edit) {
    case RemoveFirstLine:
    case UndoRemoval:
        // The cursor starts at position 0, so moving to the next block with the anchor kept
        // selects the first line and its line break. Removing both takes the whole block away
        // instead of leaving an empty one.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // Compared before the undo too, so that the undone case is known to start from a correct
        // lower count and has to climb back from 1 to 2.
        QCOMPARE(processor.errorCount(), countedErrors(doc));
        if (edit == UndoRemoval)
            doc.undo();
        break;
    case TypeSurplus:
        // A word in front of the first header is code outside any section.
        cursor.insertText(QStringLiteral("x"));
        break;
    case RemoveSurplus:
        // The cursor is still at position 0, so this deletes the "x" in front of the first header.
        cursor.deleteChar();
        break;
    case MergeLines:
        // At the end of the first line the next character is the line break, and deleting it joins
        // the two blocks into one.
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.deleteChar();
        break;
    case ReplaceText:
        doc.setPlainText(QStringLiteral("[Foo] z"));
        break;
    case ClearText:
        doc.clear();
        break;
    }
    // The marks are counted before the running count is compared. A failure here means the checker
    // marked the text differently, whereas a failure on the next line alone means the tally went
    // out of step with the marks.
    QCOMPARE(countedErrors(doc), expected);
    QCOMPARE(processor.errorCount(), expected);
}

// A document changing kind keeps the marks its blocks hold until they are
// checked again; the new processor counts them from the start.
void TestSyntaxProcessor::errorCountKeepsMarksOfAnEarlierProcessor()
{
    QTextDocument doc;
    doc.documentLayout();
    QMugenSyntaxProperties vocabulary;
    auto* mugen = new QMugenSyntaxProcessor(&doc, &vocabulary, true);
    doc.setPlainText(QStringLiteral("[Foo]\n[Bar]"));
    QCOMPARE(mugen->errorCount(), 2);
    // The marks live in the blocks' user data, which belongs to the document, so they outlast the
    // processor that made them. It is deleted before the next one is built, so the document never
    // has two at a time.
    delete mugen;
    QNullSyntaxProcessor plain(&doc);
    QCOMPARE(plain.errorCount(), 2);
    // Dropping the data of "[Bar]" has to lower the new processor's count from 2 to 1, although
    // that mark was made under the old one. The blocks must therefore report to the new tally and
    // no longer to the deleted processor's.
    doc.lastBlock().setUserData(nullptr);
    QCOMPARE(plain.errorCount(), 1);
}

void TestSyntaxProcessor::setVersionAlwaysAnnounces()
{
    QTextDocument doc;
    VersionProbe probe(&doc);
    probe.setVersion(0x01000000);
    QCOMPARE(probe.calls, 1);
    QCOMPARE(probe.seen, quint32(0x01000000));
    // Setting the same version again still has to call the hook, so callers can use setVersion()
    // to force the work that hangs on it.
    probe.setVersion(0x01000000);
    QCOMPARE(probe.calls, 2);
}

void TestSyntaxProcessor::mugenShell()
{
    QTextDocument doc(QStringLiteral("[Info]\nname = \"Kung Fu Man\"\n"));
    QMugenSyntaxProperties vocabulary;
    QMugenSyntaxProcessor processor(&doc, &vocabulary, true);
    QCOMPARE(processor.kind, int(QSyntaxProcessor::Mugen));
    QCOMPARE(processor.properties, &vocabulary);
    // The qualified name reads the base class's member, which the derived class hides with its own
    // of the same name. Both have to point to the one vocabulary, or code working through the base
    // class would see something else.
    QCOMPARE(processor.QSyntaxProcessor::properties, static_cast<QSyntaxProperties*>(&vocabulary));
    QCOMPARE(processor.version, quint32(0x01010000));
    QVERIFY(processor.checkErrors);
    QCOMPARE(processor.hierarchy(), static_cast<QSyntaxHierarchy*>(&processor.outline));

    // The outline is rebuilt by hand from the text, and the name it finds comes back without the
    // quotes.
    processor.hierarchy()->rebuild(doc.toPlainText());
    QCOMPARE(processor.hierarchy()->name, QStringLiteral("Kung Fu Man"));
    processor.rehighlight();
    QVERIFY(QTextEditorBlockData::of(doc.firstBlock()));
}

// A text set into a document the checker already watches (as every open
// does) is folded as a second check of the same text folds it.
void TestSyntaxProcessor::firstPassFoldsAsARecheck()
{
    QTextDocument doc;
    doc.documentLayout();  // Qt tells of changes only to a document with a layout
    QMugenSyntaxProperties vocabulary;
    QMugenSyntaxProcessor processor(&doc, &vocabulary, true);
    doc.setPlainText(QStringLiteral("[Statedef 200]\ntype = S\n\n[State 200, 1]\ntype = Null\n; note\n\n"
                                    "[State 200, 2]\ntype = Null\n\n[Statedef 201]\ntype = S"));
    // Turns the folding into one string per block: the level, then "c" if the block closes a
    // section, so level 1 with a close reads "1c". A block without data reads "unchecked", which
    // keeps a skipped block from passing as level 0.
    const auto folding = [&doc] {
        QStringList lines;
        for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next()) {
            const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
            lines << (data ? QStringLiteral("%1%2").arg(data->foldLevel).arg(data->closesSection ? "c" : "")
                           : QStringLiteral("unchecked"));
        }
        return lines;
    };
    // Has to be taken before rehighlight(), which overwrites the block data that the first pass
    // left.
    const QStringList first = folding();
    processor.rehighlight();
    QCOMPARE(first, folding());
    QCOMPARE(first.at(2), QStringLiteral("1c"));  // the blank line before a controller closes the statedef's lines
}

void TestSyntaxProcessor::foldRevisionMovesOnlyWithFolding_data()
{
    // Text inserted at a place, or a span replaced; whether the editor's
    // cached block ranges must be found again.
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("moves");
    // "[Statedef 200]\ntype = S\n\n[State 200, 1]\ntype = Null\n"
    QTest::newRow("typing inside a value") << 21 << 0 << QStringLiteral("x") << false;
    // Offset 12 is the last digit of the header, so the line becomes "[Statedef 2010]". It is
    // still a header of the same kind in the same place, and the folding stays as it was.
    QTest::newRow("a header's number retyped") << 12 << 0 << QStringLiteral("1") << false;
    QTest::newRow("deleting inside a value") << 20 << 1 << QStringLiteral("") << false;
    QTest::newRow("a new line") << 22 << 0 << QStringLiteral("\n") << true;
    // Offset 23 is the line break after "type = S". Removing it joins that line with the blank one
    // below, so the document has one block less and later blocks move up.
    QTest::newRow("joining two lines") << 23 << 1 << QStringLiteral("") << true;
    // Replaces the four characters of "type" with "a", a line break and "b", which leaves the
    // lines "a" and "b = S".
    QTest::newRow("a pasted line break") << 15 << 4 << QStringLiteral("a\nb") << true;
    // Offset 25 is the opening bracket of "[State 200, 1]". The number of blocks stays the same
    // here, but the line is no longer a header, so the revision has to move all the same.
    QTest::newRow("a header commented out") << 25 << 0 << QStringLiteral(";") << true;
}

void TestSyntaxProcessor::foldRevisionMovesOnlyWithFolding()
{
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(bool, moves);
    QTextDocument doc;
    // Qt tells of changes only to a document with a layout, as every shown one has.
    doc.documentLayout();
    QMugenSyntaxProperties vocabulary;
    QMugenSyntaxProcessor processor(&doc, &vocabulary, true);
    doc.setPlainText(QStringLiteral("[Statedef 200]\ntype = S\n\n[State 200, 1]\ntype = Null\n"));
    QCOMPARE(QSyntaxProcessor::of(&doc), &processor);
    // Confirms that the signal has already brought a check to the end of the text, so the revision
    // read next belongs to a checked document.
    QVERIFY(QTextEditorBlockData::of(doc.lastBlock()));
    const quint64 before = processor.foldRevision();
    QTextCursor cursor(&doc);
    cursor.setPosition(at);
    // With nothing to remove, both positions are equal and insertText() is a plain insertion.
    // Otherwise it replaces the selection, and with an empty string it merely deletes it.
    cursor.setPosition(at + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    // Only whether the number changed is compared, not by how much, since one edit may move it
    // more than once.
    QCOMPARE(processor.foldRevision() != before, moves);
}

void TestSyntaxProcessor::mugenVersionChangeRehighlights()
{
    QTextDocument doc(QStringLiteral("a\nb\nc"));
    CountingProcessor processor(&doc, nullptr, false);
    processor.rehighlight();
    // Cleared so that the counts below come from setVersion() alone.
    processor.highlighted = 0;
    // Passing the current version still goes over all three blocks, and a real change adds three
    // more for 6. The counts are read without an event loop in between, so the pass has to happen
    // inside setVersion().
    processor.setVersion(processor.version);
    QCOMPARE(processor.highlighted, 3);
    processor.setVersion(0x01000000);
    QCOMPARE(processor.highlighted, 6);
    QCOMPARE(processor.version, quint32(0x01000000));
}

void TestSyntaxProcessor::vocabularyOutlivesProcessors()
{
    // Both processors borrow this one object from the stack, so neither may delete it. Destroying
    // the first must leave the second pointing to the same vocabulary.
    QMugenSyntaxProperties vocabulary;
    QTextDocument first;
    QTextDocument second;
    auto* a = new QMugenSyntaxProcessor(&first, &vocabulary, true);
    auto* b = new QMugenSyntaxProcessor(&second, &vocabulary, false);
    QCOMPARE(a->properties, b->properties);
    delete a;
    QCOMPARE(b->properties, &vocabulary);
    delete b;
}

void TestSyntaxProcessor::teardownCallsNothingBack_data()
{
    QTest::addColumn<bool>("mugen");
    QTest::newRow("mugen") << true;
    QTest::newRow("plain") << false;
}

// The highlighter's destructor clears the formats it set, which the document
// reports as a change of its contents: by then the processor's part of the
// object is destroyed and must listen no more (a document closed, or a
// syntax swapped while the document lives on).
void TestSyntaxProcessor::teardownCallsNothingBack()
{
    QFETCH(bool, mugen);
    WatchedDocument doc(QStringLiteral("[Statedef 200]\ntype = S\n; comment\n"));
    doc.documentLayout();
    QMugenSyntaxProperties vocabulary;
    QSyntaxProcessor* processor = mugen ? static_cast<QSyntaxProcessor*>(new QMugenSyntaxProcessor(&doc, &vocabulary, true))
                                        : new QNullSyntaxProcessor(&doc);
    processor->rehighlight();
    QList<int> listeners;
    // Connected after rehighlight(), so the list records the changes reported during the deletion.
    // Each entry is the number of connections the signal has at that moment, this one included.
    connect(&doc, &QTextDocument::contentsChange, &doc, [&] { listeners << doc.contentsListeners(); });
    delete processor;
    // Without at least one reported change, the comparison below would match two empty lists and
    // prove nothing.
    QVERIFY(!listeners.isEmpty());
    // The expected list has a 1 for every reported change, which stands for the test's own
    // connection. A 2 would mean that the processor was still listening while being destroyed.
    QCOMPARE(listeners, QList<int>(listeners.size(), 1));
    QVERIFY(!QSyntaxProcessor::of(&doc));
}

QTEST_MAIN(TestSyntaxProcessor)
#include "tst_syntaxprocessor.moc"
