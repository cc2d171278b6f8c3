// The code editor on the sample character's states, checked by the shipped
// vocabulary, painted unfolded and with its controllers folded (one of them
// previewed). The pictures are written to the current folder as
// editor-unfolded.png, editor-folded.png and editor-preview.png, to be looked
// at; the checks make sure that painting and folding a real document leave
// its text and folds as they were. editor-marks.png shows the checker's
// marks, one of them of no length at a line end.

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/qsyntaxprocessor.h"
#include "syntax/qtextformats.h"
#include "tests/support/testdata.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qeditorextraarea.h"
#include "texteditor/editor/qtexteditor.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class TestEditorScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void kfmStatesFoldedAndUnfolded();
    void marksWithOneOfNoLength();

private:
    QTextFormats m_formats;
};

void TestEditorScreenshot::initTestCase()
{
    QApplication::setCursorFlashTime(0);
    QFont font(QStringLiteral("Monospace"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    m_formats.setFont(font, false);
    QMap<QString, QColorsetItem> colours;
    colours.insert(QStringLiteral("comment"), {QColor(0, 128, 0), false, true});
    colours.insert(QStringLiteral("number"), {QColor(160, 0, 160), false, false});
    colours.insert(QStringLiteral("string"), {QColor(160, 80, 0), false, false});
    colours.insert(QStringLiteral("keyword"), {QColor(0, 0, 192), false, false});
    colours.insert(QStringLiteral("block"), {QColor(0, 0, 128), true, false});
    colours.insert(QStringLiteral("controller"), {QColor(128, 0, 0), true, false});
    colours.insert(QStringLiteral("trigger"), {QColor(0, 96, 160), false, false});
    colours.insert(QStringLiteral("const"), {QColor(96, 64, 0), false, false});
    colours.insert(QStringLiteral("value"), {QColor(0, 112, 112), false, false});
    m_formats.fromColorset(colours);
    textFormats = &m_formats;
    QSyntaxTextEditor::loadSyntaxProperties(QStringLiteral(PARVANE_SOURCE_DIR "/data"));
}

void TestEditorScreenshot::cleanupTestCase()
{
    QSyntaxTextEditor::freeSyntaxProperties();
    textFormats = nullptr;
}

void TestEditorScreenshot::kfmStatesFoldedAndUnfolded()
{
    PARVANE_REQUIRE_TESTDATA(path, "mugen/chars/kfm/kfm.cns");
    QSyntaxTextEditor text(QSyntaxProcessor::DefaultVersion, false);
    QVERIFY(text.load(path, 0, false));
    text.processor->rehighlight();
    QTextDocument* doc = text.document;
    const QString before = doc->toPlainText();

    QTextEditor editor;
    editor.setFont(m_formats.font);
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.blockRangeColor = QColor(250, 250, 255);
    editor.highlightBlocks = true;
    editor.resize(900, 720);
    editor.setDocument(doc);
    editor.setBlockHighlight();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    // The cursor inside a controller of the light punch.
    const QTextBlock stand = doc->find(QStringLiteral("[Statedef 200]")).block();
    QVERIFY(stand.isValid());
    editor.gotoLine(qMax(0, stand.blockNumber() - 3), 1);
    QTextCursor inside(doc->findBlockByNumber(stand.blockNumber() + 12));
    inside.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(inside);
    QTRY_VERIFY(!editor.blockRanges.starts.isEmpty());
    const QImage unfolded = editor.grab().toImage();
    QVERIFY(unfolded.save(QDir::current().filePath(QStringLiteral("editor-unfolded.png"))));

    // Fold the controllers of the state and of those after it.
    const int top = editor.cursorForPosition(QPoint(1, 1)).blockNumber();
    QList<int> folded;
    for (QTextBlock block = stand.next(); block.isValid() && folded.size() < 12;
         block = block.next()) {
        if (block.isVisible() && QTextEditorBlockData::of(block) && QTextEditorBlockData::of(block)->headerLine
            && QTextEditorBlockData::isFoldable(block) && QTextEditorBlockData::foldLevelOf(block) > 0) {
            editor.toggleFold(block);
            folded.append(block.blockNumber());
        }
    }
    QVERIFY(folded.size() >= 3);
    QCOMPARE(editor.cursorForPosition(QPoint(1, 1)).blockNumber(), top);
    const QImage foldedImage = editor.grab().toImage();
    QVERIFY(foldedImage.save(QDir::current().filePath(QStringLiteral("editor-folded.png"))));
    QVERIFY(foldedImage != unfolded);

    // Rest the pointer on the first fold box for its preview.
    const QTextBlock header = doc->findBlockByNumber(folded.first());
    const int y = editor.cursorRect(QTextCursor(header)).center().y();
    QPoint onBox;
    for (int x = 0; x < editor.viewport()->width() && onBox.isNull(); x += 2) {
        if (editor.foldBoxAt(QPoint(x, y)).isValid())
            onBox = QPoint(x + 4, y);
    }
    QVERIFY(!onBox.isNull());
    QMouseEvent move(QEvent::MouseMove, QPointF(onBox), QPointF(editor.viewport()->mapToGlobal(onBox)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &move);
    QTRY_COMPARE(editor.visibleFoldedBlock, header.next().blockNumber());
    const QImage preview = editor.grab().toImage();
    QVERIFY(preview.save(QDir::current().filePath(QStringLiteral("editor-preview.png"))));
    QVERIFY(preview != foldedImage);

    // Painting the preview of a real fold leaves the document as it was.
    QCOMPARE(doc->toPlainText(), before);
    for (int n : folded) {
        const QTextBlock b = doc->findBlockByNumber(n);
        QVERIFY(b.isVisible());
        QVERIFY(!b.next().isVisible());
        QCOMPARE(b.next().lineCount(), 0);
    }
    // The row after a folded header shows the first line after its fold.
    const QTextBlock after = editor.cursorForPosition(QPoint(1, y + editor.fontMetrics().height())).block();
    QVERIFY(after.blockNumber() > header.next().blockNumber());
    QVERIFY(after.isVisible());
}

void TestEditorScreenshot::marksWithOneOfNoLength()
{
    QSyntaxTextEditor text(QSyntaxProcessor::DefaultVersion, false);
    text.setText(QStringLiteral("[Statedef 200]\ntype = S\n\n[State 200, 1]\ntype = ChangeState\n"
                                "trigger1 = AnimTme = 0\nvalue =\nctrl = 1\n"));
    text.processor->rehighlight();
    const QTextBlock empty = text.document->findBlockByNumber(6);
    const QTextEditorBlockData* data = QTextEditorBlockData::of(empty);
    QVERIFY(data);
    QVERIFY(std::any_of(data->messages().cbegin(), data->messages().cend(), [](const TextBlockMessage& m) {
        return m.isError && m.start == m.end;
    }));

    QTextEditor editor;
    editor.setFont(m_formats.font);
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.resize(420, 200);
    editor.setDocument(text.document);
    editor.setTextCursor(QTextCursor(text.document->findBlockByNumber(7)));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QImage marks = editor.grab().toImage();
    QVERIFY(marks.save(QDir::current().filePath(QStringLiteral("editor-marks.png"))));
}

QTEST_MAIN(TestEditorScreenshot)
#include "tst_editorscreenshot.moc"
