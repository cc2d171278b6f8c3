// The clipboard window against a scripted controller: Cut and Copy keep what
// the editor put on the system clipboard under a typed name, Paste puts the
// first selected item back before asking for the paste, Remove deletes one.

#include "services/clipdlg.h"
#include "prefixtranslator.h"
#include "tests/support/scriptedprompt.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace {

// What the current main editor does when asked, and what it was asked.
class ScriptedController : public QObject
{
    Q_OBJECT
public:
    // Answer given to editorPresent; false plays a program without an open editor.
    bool present = true;
    // What cut or copy puts on the clipboard; null puts nothing.
    std::function<QMimeData*()> content;
    // Each requested action as its number in text: the tests expect 0 for cut, 1 for copy and 2
    // for paste.
    QStringList calls;
    // Clipboard text at the moment the paste was requested, which proves that the dialog restored
    // the item before it asked.
    QString pasted;

public slots:
    // Answers through the reference, so the signal must be connected directly: the dialog reads
    // the value as soon as its emit returns.
    void editorPresent(bool& answer) { answer = present; }
    void execAction(QClipboardAction action)
    {
        calls << QString::number(int(action));
        if (action == QClipboardPaste)
            pasted = QGuiApplication::clipboard()->text();
        else if (content)
            QGuiApplication::clipboard()->setMimeData(content());
    }
};

// The caller owns the result until it hands it to the clipboard, which then deletes it.
QMimeData* textData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

// One pixel differs from the rest in colour and alpha, so a flipped image or lost transparency
// would fail the comparison.
QImage picture()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    image.setPixel(1, 2, qRgba(200, 100, 50, 128));
    return image;
}

} // namespace

// Connects a ClipDlg to a ScriptedController that plays the main editor, with both rebuilt for
// each test. A click on Cut or Copy asks editorPresent, then execAction, during which the
// controller fills the system clipboard; the dialog then asks for a name, which a ScriptedPrompt
// answers, and lists the item. Paste runs the other way, from the selected item to the clipboard
// to execAction. The prompt's answer and the controller's content must therefore be set before the
// click.
class TstClipDlg : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClipDlg> dialog;
    std::unique_ptr<ScriptedController> controller;

    QListView* list() { return dialog->findChild<QListView*>(QStringLiteral("list")); }
    // The name must be that of an existing button, since the result of the search is used
    // unchecked.
    void click(const char* name) { dialog->findChild<QPushButton*>(QLatin1String(name))->click(); }
    QStringList names()
    {
        QStringList shown;
        QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        return shown;
    }
    // Copies the text under the name, answering the prompt.
    void keep(const QString& text, const QString& name)
    {
        ScriptedPrompt prompt;
        prompt.texts << name;
        // Captures the text by value because the function stays in the controller after keep()
        // returns. Each keep() also logs a copy action, which is why tests clear calls before
        // their own click.
        controller->content = [text] { return textData(text); };
        click("bCopy");
    }
    // Adds the rows one by one to an emptied selection; an empty list leaves nothing selected.
    void select(const QList<int>& rows)
    {
        list()->selectionModel()->clearSelection();
        for (int row : rows)
            list()->selectionModel()->select(list()->model()->index(row, 0), QItemSelectionModel::Select);
    }

private slots:
    void init()
    {
        dialog = std::make_unique<ClipDlg>();
        controller = std::make_unique<ScriptedController>();
        connect(dialog.get(), &ClipDlg::execAction, controller.get(), &ScriptedController::execAction);
        connect(dialog.get(), &ClipDlg::editorPresent, controller.get(), &ScriptedController::editorPresent);
        // A known text on the clipboard lets a test tell an untouched clipboard from an emptied
        // one.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void cleanup()
    {
        // The dialog goes first, while the controller it signals to still exists.
        dialog.reset();
        controller.reset();
    }

    void noEditorLeavesTheClipboard_data();
    void noEditorLeavesTheClipboard();
    void storesUnderTheTypedName_data();
    void storesUnderTheTypedName();
    void nothingPutAsksNoName();
    void cancelledOrEmptyNameKeepsNothing_data();
    void cancelledOrEmptyNameKeepsNothing();
    void blankAndRepeatedNames();
    void textWinsOverImage();
    void imageComesBack();
    void noValueRestoresNullImage();
    void pasteTakesTheFirstSelected();
    void removeTakesOneRow();
    void nothingSelected();
    void namesOnly();
    void retranslates();
};

void TstClipDlg::noEditorLeavesTheClipboard_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("cut") << "bCut";
    QTest::newRow("copy") << "bCopy";
}

// Without an editor the dialog must stop before it touches anything: no action, no prompt, and the
// text from init() still on the clipboard.
void TstClipDlg::noEditorLeavesTheClipboard()
{
    QFETCH(QString, button);
    ScriptedPrompt prompt;
    controller->present = false;
    click(button.toLatin1().constData());
    QVERIFY(prompt.calls.isEmpty());
    QVERIFY(controller->calls.isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(list()->model()->rowCount(), 0);
}

void TstClipDlg::storesUnderTheTypedName_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("action");
    QTest::newRow("cut") << "bCut" << "Cut" << "0";
    QTest::newRow("copy") << "bCopy" << "Copy" << "1";
}

void TstClipDlg::storesUnderTheTypedName()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, action);
    ScriptedPrompt prompt;
    prompt.texts << QStringLiteral("jab");
    controller->content = [] { return textData(QStringLiteral("[State 200]")); };
    click(button.toLatin1().constData());
    // Exactly one action may be requested, and it must match the button.
    QCOMPARE(controller->calls, QStringList{action});
    QCOMPARE(prompt.kinds(), QStringList{"text"});
    QCOMPARE(prompt.calls.at(0).title, title);
    QCOMPARE(prompt.calls.at(0).text, QStringLiteral("Item name:"));
    QCOMPARE(names(), QStringList{"jab"});
}

void TstClipDlg::nothingPutAsksNoName()
{
    // The editor had nothing to copy: the emptied clipboard stays empty.
    ScriptedPrompt prompt;
    // No content is set, so the controller puts nothing. The text from init() must be gone all the
    // same: the dialog empties the clipboard before it asks the editor, or it would offer to store
    // old content.
    click("bCopy");
    QCOMPARE(controller->calls, QStringList{"1"});
    QVERIFY(prompt.calls.isEmpty());
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    QCOMPARE(list()->model()->rowCount(), 0);
}

void TstClipDlg::cancelledOrEmptyNameKeepsNothing_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("cancelled") << false;
    QTest::newRow("empty name") << true;
}

void TstClipDlg::cancelledOrEmptyNameKeepsNothing()
{
    QFETCH(bool, answered);
    ScriptedPrompt prompt;
    // A prompt without a scripted text acts as cancelled, while an empty string is an answer that
    // confirms no name. Both must keep nothing.
    if (answered)
        prompt.texts << QString();
    controller->content = [] { return textData(QStringLiteral("cut text")); };
    click("bCut");
    QCOMPARE(prompt.kinds(), QStringList{"text"});
    QCOMPARE(list()->model()->rowCount(), 0);
    // Declining the name drops only the list item; the cut text stays on the clipboard and is not
    // lost.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("cut text"));
}

// Only a truly empty name is refused: blanks are kept untrimmed, and a repeated name adds a second
// row instead of replacing the first.
void TstClipDlg::blankAndRepeatedNames()
{
    keep(QStringLiteral("a"), QStringLiteral("  "));
    keep(QStringLiteral("b"), QStringLiteral("x"));
    keep(QStringLiteral("c"), QStringLiteral("x"));
    QCOMPARE(names(), (QStringList{"  ", "x", "x"}));
}

void TstClipDlg::textWinsOverImage()
{
    {
        ScriptedPrompt prompt;
        prompt.texts << QStringLiteral("both");
        // Offers text and image in one set of data, so the dialog has to choose one when storing.
        controller->content = [] {
            QMimeData* data = textData(QStringLiteral("the text"));
            data->setImageData(picture());
            return data;
        };
        click("bCopy");
    }
    // Clears the clipboard so that whatever is found after the paste can only come from the stored
    // item.
    QGuiApplication::clipboard()->clear();
    select({0});
    click("bPaste");
    QCOMPARE(controller->pasted, QStringLiteral("the text"));
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
}

void TstClipDlg::imageComesBack()
{
    {
        ScriptedPrompt prompt;
        prompt.texts << QStringLiteral("picture");
        controller->content = [] {
            auto* data = new QMimeData;
            data->setImageData(picture());
            return data;
        };
        click("bCopy");
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    select({0});
    click("bPaste");
    // The clipboard may hand the image back in another pixel format, so it is converted before the
    // comparison.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32), picture());
}

// Data that is neither text nor image is still listed under its name, but its content is not kept.
// Pasting it replaces the clipboard with a null image, so the text "other" disappears too.
void TstClipDlg::noValueRestoresNullImage()
{
    {
        ScriptedPrompt prompt;
        prompt.texts << QStringLiteral("odd");
        controller->content = [] {
            auto* data = new QMimeData;
            data->setData(QStringLiteral("application/x-other"), "raw");
            return data;
        };
        click("bCopy");
    }
    QCOMPARE(names(), QStringList{"odd"});
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    select({0});
    click("bPaste");
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
}

void TstClipDlg::pasteTakesTheFirstSelected()
{
    keep(QStringLiteral("zero"), QStringLiteral("r0"));
    keep(QStringLiteral("one"), QStringLiteral("r1"));
    keep(QStringLiteral("two"), QStringLiteral("r2"));
    controller->calls.clear();
    // Two rows are selected and row 1 is the upper one, so "one" is pasted. Row 0 stays unselected
    // to tell the first selected row from the first row of the list.
    select({1, 2});
    click("bPaste");
    QCOMPARE(controller->calls, QStringList{"2"});
    QCOMPARE(controller->pasted, QStringLiteral("one"));
    QCOMPARE(names(), (QStringList{"r0", "r1", "r2"}));
}

void TstClipDlg::removeTakesOneRow()
{
    keep(QStringLiteral("zero"), QStringLiteral("r0"));
    keep(QStringLiteral("one"), QStringLiteral("r1"));
    keep(QStringLiteral("two"), QStringLiteral("r2"));
    controller->calls.clear();
    select({1, 2});
    click("bRemove");
    // Of the selected rows 1 and 2 only row 1 goes; r2 stays although it was selected.
    QCOMPARE(names(), (QStringList{"r0", "r2"}));
    QVERIFY(controller->calls.isEmpty());
}

// With no selection both buttons do nothing: the clipboard is not overwritten, no paste is
// requested and the item stays.
void TstClipDlg::nothingSelected()
{
    keep(QStringLiteral("zero"), QStringLiteral("r0"));
    controller->calls.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("mine"));
    select({});
    click("bPaste");
    click("bRemove");
    QVERIFY(controller->calls.isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("mine"));
    QCOMPARE(names(), QStringList{"r0"});
}

void TstClipDlg::namesOnly()
{
    keep(QStringLiteral("zero"), QStringLiteral("r0"));
    const QModelIndex index = list()->model()->index(0, 0);
    QVERIFY(!index.data(Qt::DecorationRole).isValid());
    QVERIFY(!index.data(Qt::ToolTipRole).isValid());
    QVERIFY(!(index.flags() & Qt::ItemIsEditable));
    QVERIFY(index.flags() & Qt::ItemIsSelectable);
    // A row past the end has to yield an invalid value, not a read outside the stored items.
    QVERIFY(!list()->model()->index(1, 0).data().isValid());
    // Several rows can be selected at once, which is why Paste and Remove need a rule for which
    // one they take.
    QCOMPARE(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

void TstClipDlg::retranslates()
{
    PrefixTranslator german("ClipDlg", QStringLiteral("de:"));
    QCoreApplication::installTranslator(&german);
    dialog->retranslate();
    // The translator is removed before the checks because a failing QCOMPARE returns at once and
    // would leave the later lines unrun.
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("de:Clipboard"));
    QStringList texts;
    for (const char* name : {"bCut", "bCopy", "bPaste", "bRemove"})
        texts << dialog->findChild<QPushButton*>(QLatin1String(name))->text();
    QCOMPARE(texts, (QStringList{"de:Cut", "de:Copy", "de:Paste", "de:Remove"}));
}

QTEST_MAIN(TstClipDlg)
#include "tst_clipdlg.moc"
