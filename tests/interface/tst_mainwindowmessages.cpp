// What the author is told, in the whole window on a copy of the sample
// character: the errors a command or an open adds bring up the issue list,
// warnings alone are counted in the status bar, the list is wide enough to
// read and scrolls sideways, a message about a binary file names no line,
// a box without a widget of its own comes up over the active window, and the
// save commands of a palette or a sound ask the file name first. A picture
// of the issue list is written as "issue-list-kfm.png" beside this program.

#include "app/mainwindow.h"
#include "core/base/qmessages.h"
#include "core/base/qmugenmodel.h"
#include "editors/animations/dialogs/animedittxt.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/text/qtextworkspace.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "media/animations/qanimations.h"
#include "media/sounds/qsounds.h"
#include "project/qproject.h"
#include "services/errordlg.h"
#include "sprites/qsprites.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <functional>

// Runs the real window through commands on a fresh copy of the sample and checks what it reports.
// A test first calls startOnSample(), then sets off a command through trigger() or a method of the
// program, and compares the project's messages, the status bar, the issue list and the questions
// recorded in prompt. Answers to file questions, boxes and dialogs are queued in prompt
// beforehand, because a command asks while it runs. Tests that come in several cases take their
// rows from the _data slot of the same name. QObject has to stay the first base class, as moc
// requires.
class TstMainWindowMessages : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    // Looked up anew at each call, since the window is replaced between tests and once within a
    // test; a pointer kept from an earlier window would dangle.
    ErrorDlg* issues() { return window->findChild<ErrorDlg*>(); }
    QString statusMessage() { return window->statusBar()->currentMessage(); }
    // Null when the editor at that place is of another class, so the caller checks the result
    // before using it.
    QAnimationsEditor* animationEditor() { return qobject_cast<QAnimationsEditor*>(controller()->editor(MainEditor::Animations)); }

    // The window on a copy of the sample character, which change may alter
    // before it is opened; the copy's folder, or empty.
    QString startOnSample(const std::function<void(const QString& folder)>& change = {})
    {
        // The empty path is passed on as an empty folder, so a copy that could not be made or
        // opened shows up in the caller's check of the folder rather than as some other directory.
        const QString copy = showSampleCopy(change);
        return copy.isEmpty() ? QString() : QFileInfo(copy).absolutePath();
    }
    // An error opens the issue list; warnings alone are counted in the status bar.
    void checkTold(bool listShown, const QString& status)
    {
        // The window reacts to messages some time after they are added, hence the waiting forms. A
        // failed check in here leaves only this helper, so a caller that goes on afterwards has to
        // ask QTest::currentTestFailed() itself.
        if (listShown) {
            QTRY_VERIFY(issues()->isVisible());
            QCOMPARE(statusMessage(), QString());
        } else {
            // The status text is waited for first: once it stands there the messages have been
            // dealt with, and only then does a hidden list prove anything. Asked at the start, the
            // list would be hidden in either case.
            QTRY_COMPARE(statusMessage(), status);
            QVERIFY(!issues()->isVisible());
        }
    }
    // The texts of the rows from first on.
    static QStringList texts(const QMessages& messages, int first = 0)
    {
        // With first set to the row count taken before a command, the result holds just what that
        // command added. With 4 rows before and 6 after, rows 4 and 5 are returned; with nothing
        // added the list is empty.
        QStringList all;
        for (int row = first; row < messages.rowCount(); ++row)
            all << messages.data(messages.index(row), Qt::DisplayRole).toString();
        return all;
    }

private slots:
    // Qt Test calls this after each test function and each data row, a failed one too, so the next
    // row starts without the window of the last.
    void cleanup() { reset(); }

    void openingTellsWhatItFound_data();
    void openingTellsWhatItFound();
    void animationTextApplyIsTold_data();
    void animationTextApplyIsTold();
    void soundImportErrorOpensTheList();
    void soundListWithoutSoundDefIsTold();
    void gifTypedIntoAddIsTold();
    void warningOutlastsAStatusTip();
    void discardQuestionNamesTheProject();
    void cutArchiveLoadsNothingAndSaysWhere_data();
    void cutArchiveLoadsNothingAndSaysWhere();
    void newArchiveOffersTheDefinitionsFormat();
    void issueListIsWideAndScrolls();
    void ceilingBoxOverTheActiveWindow();
    void soundExportOutOfSpaceNamesTheFiles();
    void saveAsksTheFileFirst_data();
    void saveAsksTheFileFirst();
    void issueShowsItsLineInItsEditor();
};

// Each row replaces the bytes in from by those in to within one file of the copy. A message that
// ends in an opening bracket asks the test to work out the line number as well; an empty from
// empties the whole file.
void TstMainWindowMessages::openingTellsWhatItFound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    // The definition names a sound file that is not there: a warning, beside the
    // sample's own one for the common states it names.
    QTest::newRow("a missing sound file") << "kfm.def" << QByteArray("kfm.snd") << QByteArray("gone.snd") << false
                                          << "2 warnings: see View > Issues" << "kfm.def: gone.snd was not found";
    // M.U.G.E.N. refuses a character whose command file is missing; it loads
    // one without its sounds.
    QTest::newRow("a missing command file") << "kfm.def" << QByteArray("kfm.cmd") << QByteArray("gone.cmd") << true
                                            << "" << "kfm.def: gone.cmd was not found";
    // The search is for literal bytes, so the run of blanks has to match the sample's definition
    // exactly.
    QTest::newRow("a missing state file") << "kfm.def" << QByteArray("st      = kfm.cns") << QByteArray("st = gone.cns")
                                          << true << "" << "kfm.def: gone.cns was not found";
    // The checker's errors in the texts are told at once, not only once
    // their editor shows them.
    QTest::newRow("an error in the states") << "kfm.cns" << QByteArray("[Statedef 180]")
                                            << QByteArray("[Statedef 180]\r\n[State 180, Wrong]\r\ntype = Foobar\r\n"
                                                          "trigger1 = 1\r\n\r\n[Statedef 9180]")
                                            << true << "" << "kfm.cns(";
    // The faulty controller goes in right after the header, and the sample's own commands follow
    // it in the same section, so no second header is needed here.
    QTest::newRow("an error in the commands") << "kfm.cmd" << QByteArray("[Statedef -1]")
                                              << QByteArray("[Statedef -1]\r\n\r\n[State -1, Wrong]\r\n"
                                                            "type = Foobar\r\ntrigger1 = 1\r\n")
                                              << true << "" << "kfm.cmd(";
    // M.U.G.E.N. refuses a character without its sprites or its animations,
    // or whose animations hold no action, and one whose animations it cannot read.
    QTest::newRow("a missing sprite archive") << "kfm.def" << QByteArray("kfm.sff") << QByteArray("gone.sff") << true
                                              << "" << "kfm.def: gone.sff was not found";
    QTest::newRow("a missing animation file") << "kfm.def" << QByteArray("kfm.air") << QByteArray("gone.air") << true
                                              << "" << "kfm.def: gone.air was not found";
    // Both byte arrays are empty: the file stays in its place but with no content, which tells
    // this case apart from the missing animation file above.
    QTest::newRow("animations without an action") << "kfm.air" << QByteArray() << QByteArray() << true << ""
                                                  << "kfm.air holds no action";
    // One of the five values of a frame line is dropped. The new text serves a second time, as the
    // line the test looks for to learn the expected number.
    QTest::newRow("an error in the animations") << "kfm.air" << QByteArray("0,5, 0,0, 45") << QByteArray("0,5, 0, 45")
                                                << true << "" << "kfm.air(";
    // It loads one without a palette file the definition names.
    QTest::newRow("a missing palette file") << "kfm.def" << QByteArray("sound   = kfm.snd")
                                            << QByteArray("sound   = kfm.snd\r\npal1 = gone.act") << false
                                            << "2 warnings: see View > Issues" << "kfm.def: gone.act was not found";
    // The sprite archive's signature is damaged: an error about a binary file.
    QTest::newRow("a damaged sprite archive") << "kfm.sff" << QByteArray("ElecbyteSpr") << QByteArray("Elecbyte???")
                                              << true << "" << "kfm.sff: not an SFF sprite archive";
}

void TstMainWindowMessages::openingTellsWhatItFound()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, listShown);
    QFETCH(QString, status);
    QFETCH(QString, message);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    // The change is made on the disk before the project is opened, since the messages under test
    // are those of the opening itself.
    const QString folder = startOnSample([&](const QString& copy) {
        const QString path = copy + QLatin1Char('/') + file;
        QByteArray bytes = readFile(path);
        QVERIFY(bytes.contains(from));
        writeFile(path, from.isEmpty() ? QByteArray() : bytes.replace(from, to));
    });
    QVERIFY(!folder.isEmpty());
    // The messages are read without waiting: the opening has to have gathered them all by the time
    // it returns. Only the window's answer to them, in checkTold(), may come later.
    const QStringList found = texts(controller()->project()->messages);
    // The filter keeps the rows that contain the text anywhere, so the sample's own warning can
    // stand beside the one sought without upsetting the check.
    const QStringList named = found.filter(message);
    QVERIFY2(!named.isEmpty(), qPrintable(found.join('\n')));
    checkTold(listShown, status);
    if (QTest::currentTestFailed())
        return;
    // A checker's or the animation reader's error names the line of the
    // fault: type = Foobar, or the frame line changed.
    if (message.endsWith(QLatin1Char('('))) {
        // One fault has to give one message. A second one would mean that the checker stumbled
        // again over the same line, or that the replaced text stood in the file more than once.
        QVERIFY2(named.size() == 1, qPrintable(named.join('\n')));
        const QStringList lines =
            QString::fromLatin1(readFile(folder + QLatin1Char('/') + file)).split(QLatin1Char('\n'));
        const QString fault = file.endsWith(QLatin1String(".air")) ? QRegularExpression::escape(QString::fromLatin1(to))
                                                                  : QStringLiteral("type = Foobar");
        // The pattern has to match a whole line and allows for the carriage return that splitting
        // at the line feed leaves behind. The index counts from 0 and messages count from 1: a
        // fault at index 41 is expected as "kfm.cns(42): ". A line not found gives -1 + 1 = 0,
        // which the next check refuses.
        const int line = int(lines.indexOf(QRegularExpression(QStringLiteral("^%1\\r?$").arg(fault)))) + 1;
        QVERIFY(line > 0);
        QVERIFY2(named.first().startsWith(QStringLiteral("%1%2): ").arg(message).arg(line)), qPrintable(named.first()));
    }
    // A binary file has no lines: a double click on its message opens nothing.
    if (file.endsWith(QLatin1String(".sff"))) {
        // The name is followed at once by a colon, with no bracketed number between them.
        QVERIFY2(named.first().startsWith(QLatin1String("kfm.sff: ")), qPrintable(named.first()));
        QSignalSpy clicked(issues(), &ErrorDlg::itemClicked);
        auto* list = issues()->findChild<QListView*>();
        // The row in the messages is used as the row in the list, which holds as long as the list
        // shows the messages unsorted and unfiltered.
        const int row = int(found.indexOf(named.first()));
        // The handler is called directly, so itemClicked would be recorded before the call returns
        // and the count needs no waiting.
        issues()->doubleClicked(list->model()->index(row, 0));
        QCOMPARE(clicked.size(), 0);
    }
}

// The two rows stand for the two ways an apply can end: refused with the issue list open, or
// carried out with a note in the status bar.
void TstMainWindowMessages::animationTextApplyIsTold_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("applied");
    // An error leaves the action as it was: applied, the parser's guess
    // would add a frame of time 0.
    QTest::newRow("a frame of four values is an error") << "0,0, 0,0" << true << "" << false;
    // The count is 1 although opening the sample has already given a warning of its own: the
    // status bar counts what this apply added, not all the rows of the list.
    QTest::newRow("a wrong flip is a warning") << "0,0, 0,0, 5, x" << false << "1 warning: see View > Issues" << true;
}

void TstMainWindowMessages::animationTextApplyIsTold()
{
    QFETCH(QString, frame);
    QFETCH(bool, listShown);
    QFETCH(QString, status);
    QFETCH(bool, applied);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(!startOnSample().isEmpty());
    QProject* project = controller()->project();
    QAnimations& animations = project->animations;
    controller()->setCurrentEditor(MainEditor::Animations);
    QAnimationsEditor* editor = animationEditor();
    QVERIFY(editor);
    // An action whose number is not its place in the list.
    int place = 0;
    // With numbers 0, 1, 5 the loop stops at place 2, whose number is 5. On an action whose number
    // equals its place, code that mixed up the two would pass unnoticed.
    while (place < animations.count() && animations.actionInfo(place).number == place)
        ++place;
    QVERIFY(place < animations.count());
    const int number = animations.actionInfo(place).number;
    editor->definePos(place);
    QCOMPARE(editor->currentAction(), place);
    // Opening the sample leaves the very text that the warning row expects. Without clearing it,
    // that row would pass even if the apply told nothing.
    window->statusBar()->clearMessage();
    QVERIFY(!issues()->isVisible());

    editor->editText();
    // The text, the frame count and the row count are taken before the button is pressed, so the
    // comparisons below measure this one apply.
    const QString before = animations.actionText(place);
    const int frames = animations.frameCount(place);
    const int read = project->messages.rowCount();
    editor->textDialog->setText(QStringLiteral("; Changed\n[Begin Action %1]\n%2\n").arg(number).arg(frame));
    // This button applies the text. The click runs its handler before it returns, so the new
    // messages can be read on the next line.
    editor->textDialog->findChild<QPushButton*>(QStringLiteral("pushButton_2"))->click();
    const QStringList added = texts(project->messages, read);
    QVERIFY2(!added.isEmpty(), qPrintable(added.join('\n')));
    // The heading names the action by its number, not by its place in the list, and comes before
    // the findings it introduces.
    QCOMPARE(added.first(), QStringLiteral("Update animation %1 from text").arg(number));
    QVERIFY2(added.filter(QStringLiteral("Text window(3): ")).size() == 1, qPrintable(added.join('\n')));
    checkTold(listShown, status);
    if (QTest::currentTestFailed())
        return;
    // The typed text holds a single frame, so an apply that went through leaves exactly one,
    // however many the action had. A refused one has to leave frames, text and the modified flag
    // alike, and says so in its last message.
    if (applied) {
        QCOMPARE(animations.frameCount(place), 1);
        QVERIFY(animations.modified);
    } else {
        QCOMPARE(animations.frameCount(place), frames);
        QCOMPARE(animations.actionText(place), before);
        QVERIFY(!animations.modified);
        QCOMPARE(added.last(), QStringLiteral("Animation %1 was not changed: mend the errors above in the text and "
                                              "apply it again.")
                                   .arg(number));
    }
}

// A file that the description names but that is missing is an error among the messages, unlike a
// description with no section at all, which is told in a box.
void TstMainWindowMessages::soundImportErrorOpensTheList()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString folder = startOnSample();
    QVERIFY(!folder.isEmpty());
    controller()->setCurrentEditor(MainEditor::Sounds);
    // Makes sure that the list seen at the end was opened by the import and not by the opening of
    // the sample.
    QVERIFY(!issues()->isVisible());
    // A description whose one sample is not there.
    const QString list = folder + QStringLiteral("/sounds.txt");
    writeFile(list, "[SoundDef]\ngroup = 7\nnumber = 1\nfile = gone.wav\n");
    const int read = controller()->project()->messages.rowCount();
    prompt->fileNames << list;
    trigger("snd_import");
    // The rows are there as soon as the command returns; only the showing of the list is waited
    // for.
    QVERIFY2(controller()->project()->messages.rowCount() > read,
             qPrintable(texts(controller()->project()->messages).join('\n')));
    QTRY_VERIFY(issues()->isVisible());
}

void TstMainWindowMessages::soundListWithoutSoundDefIsTold()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString folder = startOnSample();
    QVERIFY(!folder.isEmpty());
    controller()->setCurrentEditor(MainEditor::Sounds);
    QSounds& sounds = controller()->project()->sounds;
    const int count = sounds.count();
    // Keys with no section to belong to: no sound could be read from it.
    const QString list = folder + QStringLiteral("/sounds.txt");
    writeFile(list, "group = 7\nnumber = 1\nfile = kfm.wav\n");
    prompt->fileNames << list;
    trigger("snd_import");
    // The file question and one box, and nothing else. The extra brackets are needed because the
    // comma within the braces would otherwise split the macro's arguments.
    QCOMPARE(prompt->kinds(), (QStringList{"open", "warning"}));
    QCOMPARE(prompt->calls.last().text,
             QStringLiteral("%1 holds no [SoundDef] section: no sound was imported. Each sound of a sound list starts "
                            "with a line \"[SoundDef]\".")
                 .arg(QDir::toNativeSeparators(list)));
    // A refused import leaves the project as it was: the same number of sounds, and no reason to
    // ask about saving.
    QCOMPARE(sounds.count(), count);
    QVERIFY(!sounds.modified);
}

void TstMainWindowMessages::gifTypedIntoAddIsTold()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString folder = startOnSample();
    QVERIFY(!folder.isEmpty());
    controller()->setCurrentEditor(MainEditor::Sprites);
    QSprites& sprites = controller()->project()->sprites;
    const int count = sprites.count();
    // A one-pixel GIF: an image Qt reads, in a format the command does not take.
    const QString gif = folder + QStringLiteral("/dot.gif");
    writeFile(gif, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                              "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                              43));
    // With this setting off, spr_add takes the chosen file without a dialog of its own in between,
    // so the list of files is the only answer to queue.
    QMugenModel::instance()->value(QStringLiteral("show_addsprite_dialog")) = false;
    prompt->fileLists << QStringList{gif};
    trigger("spr_add");
    const QStringList kinds = prompt->kinds();
    QVERIFY2(kinds.contains(QStringLiteral("warning")), qPrintable(kinds.join(',')));
    // kinds() lists the recorded calls in their order, so an index in it is also the index of the
    // call. Other calls may come before the warning; the first warning is the one read.
    const QString told = prompt->calls.at(int(kinds.indexOf(QStringLiteral("warning")))).text;
    QVERIFY2(told.contains(QDir::toNativeSeparators(gif)) && told.contains(QLatin1String("PCX, PNG or BMP")),
             qPrintable(told));
    // Being told is not enough: the refused image must not have become a sprite either.
    QCOMPARE(sprites.count(), count);
}

void TstMainWindowMessages::warningOutlastsAStatusTip()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(!startOnSample().isEmpty());
    // The sample names common states that are not beside it: one warning.
    const QString warning = QStringLiteral("1 warning: see View > Issues");
    // The warning has to be in place before the tip covers it, or the wait at the end could be met
    // by its first arrival rather than its return.
    QTRY_COMPARE(statusMessage(), warning);
    // Any visible button with a status tip will do; the first one found is kept. One without a tip
    // would leave the status bar alone, and the test would show nothing.
    QToolButton* button = nullptr;
    for (QToolButton* candidate : window->findChildren<QToolButton*>()) {
        if (!button && candidate->isVisible() && !candidate->statusTip().isEmpty())
            button = candidate;
    }
    QVERIFY(button);
    // The pointer passes over a toolbar button: its tip shows, then goes.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(button, &enter);
    // On entering, Qt hands the tip to the main window while the event is being sent, so no
    // waiting is needed. On leaving it hands over an empty tip, which wipes the bar, and the
    // window then has to put its warning back.
    QCOMPARE(statusMessage(), button->statusTip());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    QTRY_COMPARE(statusMessage(), warning);
}

void TstMainWindowMessages::discardQuestionNamesTheProject()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(!startOnSample().isEmpty());
    // A second copy of the character, alike but for its folder.
    const QString other = copyProject(kfm, QStringLiteral("other/kfm"));
    QVERIFY(!other.isEmpty());
    controller()->openProject(other);
    // Both projects are open in the one window. The test relies on tabs and projects being in the
    // same order, so index 1 means the second copy in both lists.
    QCOMPARE(controller()->projects().size(), 2);
    QTabBar* tabs = controller()->projectTabs();
    const QString first = tabs->tabText(0);
    const QString second = tabs->tabText(1);
    // Both files are called kfm.def, so the titles must differ by something else, or a question
    // that quotes one would not say which project is meant.
    QVERIFY2(first != second, qPrintable(first));
    controller()->projects().at(1)->animations.modified = true;
    // Drops what was recorded while opening, so that the two calls counted below are both from the
    // closing.
    prompt->calls.clear();
    prompt->buttons << QMessageBox::Yes;  // "Do you really want to close?"
    // The answers are used in the order they are queued. No to the second question keeps the
    // project, so close() reports that the window stays open.
    prompt->buttons << QMessageBox::No;
    QVERIFY(!window->close());
    // The first project has no changes and must not be asked about: one question for closing and
    // one for the second project make two.
    QCOMPARE(prompt->calls.size(), 2);
    QCOMPARE(prompt->calls.last().text,
             QStringLiteral("%1: Do you really want to discard the changes made in the animations?").arg(second));
    // The flag was set by hand with no change behind it; it is taken back so that cleanup() finds
    // a project with nothing to save.
    controller()->projects().at(1)->animations.modified = false;
}

// Both layouts of the archive have to give the same message and the same empty result.
void TstMainWindowMessages::cutArchiveLoadsNothingAndSaysWhere_data()
{
    QTest::addColumn<bool>("version2");
    QTest::newRow("SFF 1.01") << false;
    QTest::newRow("SFF 2.00") << true;
}

void TstMainWindowMessages::cutArchiveLoadsNothingAndSaysWhere()
{
    QFETCH(bool, version2);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    // The 2.00 archive is kept apart from the sample's copy, because the copy belongs to the first
    // window and the archive is needed after the reset() that ends it.
    QTemporaryDir saved;
    const QString archive = saved.filePath(QStringLiteral("kfm.sff"));
    if (version2) {
        // The sample's archive saved as 2.00 first.
        QVERIFY(!startOnSample().isEmpty());
        QVERIFY(controller()->project()->sprites.saveSff(archive, true, QSprites::Version200, true, true));
        reset();
    }
    // Set inside the change and compared at the end, to show that opening left the cut file at its
    // length.
    qint64 cutAt = 0;
    const QString folder = startOnSample([&](const QString& copy) {
        const QString sff = copy + QStringLiteral("/kfm.sff");
        if (version2)
            QVERIFY(QFile::remove(sff) && QFile::copy(archive, sff));
        QFile file(sff);
        // Multiplied before divided, and rounded down: 100 bytes would be cut to 66. That leaves
        // the start of the archive readable and puts the end inside the data of some sprite, as
        // the message has to say.
        cutAt = file.size() * 2 / 3;
        QVERIFY(file.resize(cutAt));
    });
    QVERIFY(!folder.isEmpty());
    QProject* project = controller()->project();
    const QStringList found = texts(project->messages).filter(QStringLiteral("kfm.sff: "));
    // One message for the whole archive, not one for each sprite lost behind the cut.
    QVERIFY2(found.size() == 1, qPrintable(texts(project->messages).join('\n')));
    // The numbers of the sprite are left open, as they depend on the layout and on where the cut
    // falls; the wording around them is fixed from the first character to the last.
    static const QRegularExpression told(QStringLiteral(
        "^kfm\\.sff: the file ends inside the data of sprite \\d+,\\d+ \\(sprite \\d+ of \\d+\\): it is cut short, "
        "and no sprite was loaded\\. Bring back a whole copy of kfm\\.sff before you save the sprites\\.$"));
    QVERIFY2(told.match(found.first()).hasMatch(), qPrintable(found.first()));
    QTRY_VERIFY(issues()->isVisible());
    // Nothing of the file was taken: no sprite, and none of its palettes.
    QCOMPARE(project->sprites.count(), 0);
    QCOMPARE(project->sprites.paletteCount(), 0);
    // The file still has the size it was cut to, so neither the reading nor the error message
    // wrote anything to it.
    QCOMPARE(QFileInfo(folder + QStringLiteral("/kfm.sff")).size(), cutAt);
}

void TstMainWindowMessages::newArchiveOffersTheDefinitionsFormat()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    // The sample (mugenversion 1.0) without its sprite archive.
    const QString folder = startOnSample([](const QString& copy) {
        const QString definition = copy + QStringLiteral("/kfm.def");
        QByteArray bytes = readFile(definition);
        QVERIFY(bytes.contains("sprite  = kfm.sff"));
        writeFile(definition, bytes.replace("sprite  = kfm.sff", ""));
        QVERIFY(QFile::remove(copy + QStringLiteral("/kfm.sff")));
    });
    QVERIFY(!folder.isEmpty());
    QProject* project = controller()->project();
    QCOMPARE(project->sprites.count(), 0);
    controller()->setCurrentEditor(MainEditor::Sprites);
    // A small image with a colour table of two entries, saved as PNG, which is one of the formats
    // that spr_add takes.
    QImage image(8, 8, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    const QString png = folder + QStringLiteral("/dot.png");
    QVERIFY(image.save(png));
    QMugenModel::instance()->value(QStringLiteral("show_addsprite_dialog")) = false;
    prompt->fileLists << QStringList{png};
    trigger("spr_add");
    QCOMPARE(project->sprites.count(), 1);
    QString offered;
    // Stands in for the user while the save dialog is open: it notes which of the three formats is
    // checked, then rejects the dialog so that nothing is written. If none is checked, offered
    // stays empty and the comparison below fails.
    prompt->dialogs << [&offered](QDialog* dialog) {
        for (const char* name : {"mugenBT", "mugen10", "mugen11"}) {
            auto* button = dialog->findChild<QRadioButton*>(QLatin1String(name));
            if (button && button->isChecked())
                offered = QLatin1String(name);
        }
        return int(QDialog::Rejected);
    };
    prompt->calls.clear();
    trigger("file_save");
    // The emptiness check comes first, since first() may not be called on an empty list. The save
    // has to begin with the dialog, before any question about a file name.
    QVERIFY2(!prompt->calls.isEmpty() && prompt->calls.first().kind == QLatin1String("exec"),
             qPrintable(prompt->kinds().join(',')));
    QCOMPARE(prompt->calls.first().title, QStringLiteral("SaveSpr"));
    QCOMPARE(offered, QStringLiteral("mugen10"));
    // The rejected save leaves the added sprite unsaved; the flag is cleared so that cleanup()
    // does not meet a changed project.
    project->sprites.setModified(false);
}

void TstMainWindowMessages::issueListIsWideAndScrolls()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(!startOnSample().isEmpty());
    QMessages& messages = controller()->project()->messages;
    // Sixty letters become sixty times "word ", 300 characters, and with the 13 in front and the 3
    // at the end the row has 316. Adding the error straight to the messages is enough to bring up
    // the list; no command is needed.
    messages.addError(QStringLiteral("kfm.cns(12): ") + QString(60, QLatin1Char('w')).replace(QLatin1Char('w'), "word ")
                      + QStringLiteral("end"));
    QTRY_VERIFY(issues()->isVisible());
    const int available = issues()->screen()->availableGeometry().width();
    // 800 pixels at least, or the whole width on a narrower screen. With 1920 available the width
    // may lie between 800 and 1920, with 640 between 640 and 800.
    QVERIFY2(issues()->width() >= qMin(800, available), qPrintable(QString::number(issues()->width())));
    QVERIFY(issues()->width() <= qMax(800, available));
    auto* list = issues()->findChild<QListView*>();
    // A scroll bar whose maximum is 0 has nowhere to go. The range is set when the list is laid
    // out, which may be after it is shown, hence the wait.
    QTRY_VERIFY2(list->horizontalScrollBar()->maximum() > 0, "a line longer than the list scrolls sideways");
    QVERIFY(issues()->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/issue-list-kfm.png")));
}

void TstMainWindowMessages::ceilingBoxOverTheActiveWindow()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString folder = startOnSample();
    QVERIFY(!folder.isEmpty());
    // The box is expected over whichever window is active, so this one has to be active before the
    // command runs; the window system may take a moment to grant it.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
    controller()->setCurrentEditor(MainEditor::Sounds);
    // A sound list far over what a text file may hold, made sparse so it takes no room.
    const QString huge = folder + QStringLiteral("/huge.txt");
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 65 times 1048576 is 68157440 bytes, the number the message has to quote. The block
        // around it closes the file before the import opens it.
        QVERIFY(file.resize(qint64(65) << 20));
    }
    prompt->fileNames << huge;
    trigger("snd_import");
    const QStringList kinds = prompt->kinds();
    // The place of the first warning among the recorded calls, or -1, which has to be ruled out
    // before it is used as an index.
    const int box = int(kinds.indexOf(QStringLiteral("warning")));
    QVERIFY2(box >= 0, qPrintable(kinds.join(',')));
    QCOMPARE(prompt->calls.at(box).title, controller()->texts()->text(UiText::SoundImport));
    QVERIFY2(prompt->calls.at(box).text.contains(QStringLiteral("holds 68157440 bytes")),
             qPrintable(prompt->calls.at(box).text));
    // The cast is there because QCOMPARE wants both sides to be of the same type.
    QCOMPARE(prompt->calls.at(box).parent.data(), static_cast<QWidget*>(window.get()));
}

void TstMainWindowMessages::soundExportOutOfSpaceNamesTheFiles()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString folder = startOnSample();
    QVERIFY(!folder.isEmpty());
    controller()->setCurrentEditor(MainEditor::Sounds);
    QSounds& sounds = controller()->project()->sounds;
    QList<qsizetype> sizes;
    for (int i = 0; i < sounds.count(); ++i)
        sizes << sounds.sample(i).size();
    // Sorted so that the middle entry can serve as the limit. The check that follows makes sure
    // that there are sizes on both sides of it: with equal samples all would fit or none.
    std::sort(sizes.begin(), sizes.end());
    QVERIFY(sizes.size() > 2 && sizes.first() < sizes.last());
    const QString exported = folder + QStringLiteral("/export");
    QVERIFY(QDir().mkpath(exported));
    const QString list = exported + QStringLiteral("/sounds.txt");
    // The dialog is accepted as it stands; the name of the list is asked after it, as the order of
    // the recorded calls below confirms.
    prompt->dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    prompt->fileNames << list;
    {
        // The disk fills up: the larger half of the samples no longer fits.
        FileSizeLimit limit(rlim_t(sizes.at(sizes.size() / 2)));
        // The limit holds for the whole process but ends with this block, so only the export meets
        // it. With sizes 10, 20, 30 and 40, entry 4 / 2 = 2 is chosen, which is 30.
        QVERIFY(limit.ok());
        trigger("snd_export");
    }
    // One box for all the files that failed, not one for each of them.
    QCOMPARE(prompt->kinds(), (QStringList{"exec", "save", "warning"}));
    const QString told = prompt->calls.last().text;
    const QStringList kept = QDir(exported).entryList({QStringLiteral("*.wav")}, QDir::Files);
    QVERIFY(!kept.isEmpty());
    // Cuts the message in two: the failures stand in front of this word and the files written
    // after it. A result of -1 or 0 would mean that one part is absent.
    const qsizetype split = told.indexOf(QLatin1String("Written: "));
    QVERIFY2(split > 0, qPrintable(told));
    // What was written is named as written, and kept.
    for (const QString& wav : kept)
        QVERIFY2(told.indexOf(QDir::toNativeSeparators(exported + QLatin1Char('/') + wav)) > split, qPrintable(told));
    // What could not be written is named before.
    const QString unwritten = told.left(split);
    QVERIFY2(unwritten.startsWith(QLatin1String("Could not write ")) && unwritten.contains(QLatin1String(".wav")),
             qPrintable(told));
}

// The file question comes first in all four rows. A dialog follows only where there is more than
// one sound or palette to choose from.
void TstMainWindowMessages::saveAsksTheFileFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("onlyOne");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("sound of many") << "snd_savewav" << false << QStringList{"save", "exec"};
    QTest::newRow("the one sound") << "snd_savewav" << true << QStringList{"save"};
    QTest::newRow("palette of many") << "pal_save" << false << QStringList{"save", "exec"};
    QTest::newRow("the one palette") << "pal_save" << true << QStringList{"save"};
}

void TstMainWindowMessages::saveAsksTheFileFirst()
{
    QFETCH(QString, command);
    QFETCH(bool, onlyOne);
    QFETCH(QStringList, asked);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString folder = startOnSample();
    QVERIFY(!folder.isEmpty());
    QProject* project = controller()->project();
    const bool sound = command.startsWith(QLatin1String("snd_"));
    controller()->setCurrentEditor(sound ? 5 : 1);
    // Cuts the sample down to a single sound or palette. Sounds are removed at place 1, so the
    // first one remains. Palettes go from the end, which leaves the indexes of the others alone,
    // and the current one is then set to the only index left.
    if (onlyOne && sound) {
        while (project->sounds.count() > 1)
            project->sounds.remove(1);
    } else if (onlyOne) {
        while (project->sprites.paletteCount() > 1)
            project->sprites.removePalette(uint(project->sprites.paletteCount() - 1));
        project->sprites.setCurrentPalette(0);
    }
    // Confirms the starting point for both kinds: exactly one where the row says so, otherwise
    // more than one, since the "of many" rows would prove nothing on a sample with a single entry.
    QVERIFY(onlyOne ? (sound ? project->sounds.count() : project->sprites.paletteCount()) == 1
                    : (sound ? project->sounds.count() : project->sprites.paletteCount()) > 1);
    const QString file = folder + (sound ? QStringLiteral("/out.wav") : QStringLiteral("/out.act"));
    prompt->calls.clear();
    prompt->fileNames << file;
    // The range dialog, where it comes, keeps "current".
    prompt->dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    // The temporary byte array lives until the end of the statement, so the pointer is valid for
    // the whole call.
    trigger(command.toLatin1().constData());
    // In the rows with a single entry the queued dialog answer stays unused, and a dialog that
    // came up all the same would appear here as an extra "exec".
    QCOMPARE(prompt->kinds(), asked);
    QVERIFY(QFileInfo(file).isFile());
}

// A double click on an issue of the command file or of a state file shows
// that line in the editor of the file, the right state file among several.
void TstMainWindowMessages::issueShowsItsLineInItsEditor()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QByteArray wrong("[State 0, Wrong]\r\ntype = Foobar\r\ntrigger1 = 1\r\n\r\n");
    const QString folder = startOnSample([&](const QString& copy) {
        // Puts the text on a new line right after the place found and keeps that place itself, so
        // the headers and the definition's first state file remain.
        const auto insert = [&](const QString& file, const QByteArray& at, const QByteArray& text) {
            QByteArray bytes = readFile(copy + QLatin1Char('/') + file);
            QVERIFY(bytes.contains(at));
            writeFile(copy + QLatin1Char('/') + file, bytes.replace(at, at + "\r\n" + text));
        };
        insert(QStringLiteral("kfm.cns"), "[Statedef 180]", wrong);
        insert(QStringLiteral("kfm.cmd"), "[Statedef -1]", "\r\n" + QByteArray(wrong).replace("State 0", "State -1"));
        // A second state file, named after the first.
        insert(QStringLiteral("kfm.def"), "st      = kfm.cns           ;States", "st2 = extra.cns");
        writeFile(copy + QStringLiteral("/extra.cns"), "; More states\r\n\r\n[Statedef 900]\r\n" + wrong);
    });
    QVERIFY(!folder.isEmpty());
    QProject* project = controller()->project();
    QVERIFY(project);
    QTRY_VERIFY(issues()->isVisible());
    auto* list = issues()->findChild<QListView*>();
    QVERIFY(list);
    const QStringList found = texts(project->messages);
    // Starts away from the first case's editor, so that the first double click has to switch
    // editors.
    controller()->setCurrentEditor(MainEditor::Definitions);

    // The order matters: extra.cns and kfm.cns share the states editor, so going from one to the
    // other has to change the document though the editor stays. kfm.def comes last, when another
    // editor is showing.
    const struct
    {
        const char* file;
        int editor;
    } cases[] = {{"kfm.cmd", MainEditor::Commands},
                 {"extra.cns", MainEditor::States},
                 {"kfm.cns", MainEditor::States},
                 {"kfm.def", MainEditor::Definitions}};
    for (const auto& expected : cases) {
        const QString file = QLatin1String(expected.file);
        // kfm.def holds no error: its line is one the author asks for.
        const QRegularExpression located(QStringLiteral("%1\\(\\d+\\): .*").arg(QRegularExpression::escape(file)));
        // The whole message has to match, hence the open end of the pattern. A message with no
        // number in brackets is passed over, and -1 is the result when the file has no located
        // issue.
        const int row = int(found.indexOf(located));
        int line = 0;
        if (row >= 0) {
            line = QRegularExpression(QStringLiteral("\\((\\d+)\\)")).match(found.at(row)).captured(1).toInt();
            const QStringList lines = QString::fromLatin1(readFile(folder + QLatin1Char('/') + file)).split('\n');
            // The number is checked against the file on the disk first. value() gives an empty
            // string for a line past the end, so a wrong number fails the check rather than
            // reading outside the list.
            QVERIFY2(line > 0 && lines.value(line - 1).startsWith(QLatin1String("type = Foobar")),
                     qPrintable(found.at(row)));
            // The row is brought into view before its rectangle is asked for, since a click can
            // only reach a row that lies inside the viewport.
            list->scrollTo(list->model()->index(row, 0));
            const QRect place = list->visualRect(list->model()->index(row, 0));
            // A double click as Qt's item views take it: the press of the first click selects.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
        } else {
            QVERIFY2(file == QLatin1String("kfm.def"), qPrintable(found.join('\n')));
            line = 18;
            controller()->itemClicked(file, uint(line - 1));
        }
        QCOMPARE(controller()->currentEditorId(), expected.editor);
        QTextEditor* shown = qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text))->editor;
        // The commands and the definitions are single documents. For the states it stays null
        // here, and the loop then picks the state file by its name, which is what separates
        // extra.cns from kfm.cns.
        QSyntaxTextEditor* document = nullptr;
        if (expected.editor == MainEditor::Commands)
            document = project->commands();
        else if (expected.editor == MainEditor::Definitions)
            document = project->definitions();
        for (int i = 0; !document && i < project->statesCount(); ++i) {
            if (QFileInfo(project->states(i)->path).fileName() == file)
                document = project->states(i);
        }
        QVERIFY2(document, expected.file);
        QCOMPARE(shown->document(), document->document);
        // Text blocks are counted from 0, so the line of a message is one more than the block of
        // the cursor.
        QCOMPARE(shown->textCursor().blockNumber(), line - 1);
    }
}

// Makes the application object and runs the private slots. The moc output is included below
// because a class with Q_OBJECT that is declared in a source file needs it in the same unit.
QTEST_MAIN(TstMainWindowMessages)
#include "tst_mainwindowmessages.moc"
