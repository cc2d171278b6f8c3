// The state-controller template editor: the text goes in and comes back as
// edited, both buttons close it, it cannot be resized and marks no errors.

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "texteditor/editor/qtexteditor.h"
#include "texteditor/sctrls/sctrledit.h"

#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

// Opens the template dialog with a given text and inspects the editor, buttons and geometry it
// exposes. Each test builds its own dialog, so no state passes between them. The button test runs
// the dialog's modal loop and takes its result; the others read the dialog without showing it.
class TestSCtrlEdit : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void textComesBackAsEdited();
    void fixedSizeWithoutErrorMarks();
};

void TestSCtrlEdit::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "pushButton_2" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "pushButton" << int(QDialog::Rejected);
}

void TestSCtrlEdit::buttons()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    SCtrlEdit dialog(nullptr, QString());
    QVERIFY(dialog.editor->toPlainText().isEmpty());
    // exec() blocks until the dialog closes, so the click is queued first and delivered by the
    // loop that exec() starts.
    QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>(button)->click(); });
    QCOMPARE(dialog.exec(), result);
}

void TestSCtrlEdit::textComesBackAsEdited()
{
    SCtrlEdit dialog(nullptr, "[State ]\ntype = ");
    QCOMPARE(dialog.editor->document()->toPlainText(), QStringLiteral("[State ]\ntype = "));
    QTextCursor cursor = dialog.editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("ChangeState\nvalue = 0\n");
    QCOMPARE(dialog.editor->document()->toPlainText(), QStringLiteral("[State ]\ntype = ChangeState\nvalue = 0\n"));
}

void TestSCtrlEdit::fixedSizeWithoutErrorMarks()
{
    // An unclosed run of brackets and a made-up controller name give a checker something to mark.
    SCtrlEdit dialog(nullptr, "[State ]\ntype = NoSuchController\ntrigger1 = (((\n");
    QCOMPARE(dialog.minimumSize(), QSize(393, 342));
    QCOMPARE(dialog.maximumSize(), QSize(393, 342));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("State controller"));
    QCOMPARE(dialog.editor->geometry(), QRect(10, 10, 371, 291));
    for (QTextBlock block = dialog.editor->document()->begin(); block.isValid(); block = block.next()) {
        const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
        // A block without attached data passes, since it can hold no messages.
        QVERIFY(!data || data->messages().isEmpty());
    }
}

QTEST_MAIN(TestSCtrlEdit)
#include "tst_sctrledit.moc"
