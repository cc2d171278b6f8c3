// The sound editor in the main window: identity, menu and enabling rule,
// the panel texts, group stepping, playback with a silent player, find and
// replace, adding WAV files, saving samples, project import and the
// organizer's moves of sounds.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/animations/sounds/editor/qsoundseditor.h"
#include "editors/sprites/organizer/qorganizereditor.h"
#include "media/sounds/soundplayer.h"
#include "tests/media/soundfixtures.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Reports success without making a sound, so playback can be tested on a machine without audio. It
// also never reports an end, so a test that needs one emits stopped() itself.
struct SilentPlayer : SoundPlayer
{
    bool play(const QString&, bool) override { return true; }
    void stop() override {}
};

// Silence in 16-bit stereo. A frame takes 2 channels times 2 bytes, so one second is 44100 * 4 =
// 176400 bytes and 1.5 seconds are 264600. The panel's duration text can be checked against that
// length.
QByteArray stereo16(double seconds)
{
    const quint32 rate = 44100;
    const quint32 byteRate = rate * 4;
    return fixtures::wav(1, 2, rate, byteRate, 16, quint32(byteRate * seconds), '\0');
}

using fixtures::Pairs;

// Group and number in list order, so one comparison covers the content, the order and the count.
Pairs pairsOf(const QSounds& s)
{
    Pairs pairs;
    for (int i = 0; i < s.count(); ++i)
        pairs.append({s.group(i).group, s.group(i).number});
    return pairs;
}

QMap<QQuickFindOption, bool> findOptions(bool regExp, bool backward, bool circular)
{
    return {{QQuickFindRegExp, regExp}, {QQuickFindBackward, backward}, {QQuickFindCircular, circular}};
}

}  // namespace

// The tests drive the real main window through its actions and named controls, and check the
// project's sounds, the undo stack and the panel. Most start with show(), which gives them a known
// list and an empty undo stack.
class TstSoundsEditor : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QSoundsEditor* editor() { return qobject_cast<QSoundsEditor*>(controller()->editor(MainEditor::Sounds)); }
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    QSounds& sounds() { return controller()->project()->sounds; }
    QString label(const char* control)
    {
        auto* widget = qobject_cast<QLabel*>(controller()->controlWidget(QLatin1String(control), 0));
        return widget ? widget->text() : QStringLiteral("<none>");
    }
    int spin(const char* control)
    {
        auto* widget = qobject_cast<QSpinBox*>(controller()->controlWidget(QLatin1String(control), 0));
        return widget ? widget->value() : -1;
    }
    // The current project's sounds with those pairs, shown in the sound editor at index current.
    QSounds& show(const Pairs& pairs, int current = 0)
    {
        QSounds& s = sounds();
        // Replaced before the sounds are shown, so that no test reaches a real audio device.
        s.setPlayer(std::make_unique<SilentPlayer>());
        fixtures::fill(s, pairs);
        // Filling may leave steps behind. Clearing them here lets a test count just the steps of
        // its own edits.
        s.undoStack()->clear();
        // Set before the editor is shown, so the editor opens on this sound.
        s.current = current;
        controller()->setCurrentEditor(MainEditor::Sounds);
        return s;
    }

private slots:
    // The temporary folder is in place before the window is built. Deleting without a question is
    // the default here; the one test of the question turns the setting back on.
    void init()
    {
        folder = std::make_unique<TempAppFolder>();
        window = std::make_unique<MainWindow>();
        QMugenModel::setSetting("confirm_delete", false);
    }
    void cleanup() { reset(); }

    void identityAndMenu();
    void enablingRule();
    void panelTexts();
    void groupSteps_data();
    void groupSteps();
    void playbackChecksOneAction();
    void findWildcards_data();
    void findWildcards();
    void findFailsWithAMessage();
    void replaceOne_data();
    void replaceOne();
    void replaceAllIsOneStepPerSound();
    void duplicateAndDelete();
    void addNumbersWithTheDialog();
    void addIgnoredUsesPlainNumbers();
    void addSkipsAFileThatDoesNotRead();
    void saveAllSamples();
    void failedOpenKeepsTheSounds();
    void projImportNeedsAnotherProject();
    void projImportRenumbers();
    void organizerMovesSounds();
};

void TstSoundsEditor::identityAndMenu()
{
    QSoundsEditor* e = editor();
    QVERIFY(e);
    QCOMPARE(e->id(), 5);
    QCOMPARE(QByteArray(e->name()), QByteArray("editor_snd"));
    QCOMPARE(QByteArray(e->groupName()), QByteArray("sounds"));
    QCOMPARE(e->features(), 7);
    QCOMPARE(e->workspaceId(), 1);
    QCOMPARE(e->projectTypes(), 1);
    QCOMPARE(e->menuTextId(), 213);
    QCOMPARE(e->menu()->title(), QStringLiteral("Sounds"));
    // Separators are written as "-", so the list checks the grouping of the menu as well as the
    // order of its actions.
    QStringList keys;
    for (QAction* entry : e->menu()->actions())
        keys.append(entry->isSeparator() ? QStringLiteral("-") : static_cast<QAction2*>(entry)->key());
    QCOMPARE(keys, (QStringList{"snd_new", "snd_open", "snd_save", "snd_saveas", "-", "snd_add", "snd_delete",
                                "snd_openwav", "snd_savewav", "snd_duplicate", "snd_delete_grp", "snd_rename_grp",
                                "snd_play", "snd_play_loop", "snd_stop", "-", "snd_export", "snd_import",
                                "snd_import_proj"}));
    // Applying the configuration again must not append the actions a second time: the menu keeps
    // its 19 entries after three calls.
    for (int i = 0; i < 3; ++i)
        e->applyConfig();
    QCOMPARE(e->menu()->actions().size(), keys.size());
}

void TstSoundsEditor::enablingRule()
{
    show({});
    // These need a sound to work on, so they are disabled for an empty list and enabled as soon as
    // there is one.
    const char* const following[] = {"snd_delete", "snd_openwav", "snd_savewav", "snd_duplicate", "snd_delete_grp",
                                     "snd_rename_grp", "snd_play", "snd_play_loop", "snd_stop", "snd_export",
                                     "snd_prev_grp", "snd_next_grp"};
    // These make, load, save or add sounds and have to stay usable when the list is empty.
    const char* const always[] = {"snd_new", "snd_open", "snd_save", "snd_saveas", "snd_add", "snd_import",
                                  "snd_import_proj"};
    for (const char* key : following)
        QVERIFY2(!action(key)->isEnabled(), key);
    for (const char* key : always)
        QVERIFY2(action(key)->isEnabled(), key);
    QVERIFY(!controller()->controlWidget("snd_grp", 0)->isEnabled());

    // The list is filled behind the editor's back, so the test brings the editor up to date
    // itself: first the new range, then the position inside it.
    fixtures::fill(sounds(), {{1, 1}});
    editor()->updateSelRange();
    editor()->definePos(0);
    for (const char* key : following)
        QVERIFY2(action(key)->isEnabled(), key);
    QVERIFY(controller()->controlWidget("snd_num", 0)->isEnabled());
}

void TstSoundsEditor::panelTexts()
{
    show({});
    QCOMPARE(label("snd_sel_lb"), QStringLiteral("0 / 0"));
    QCOMPARE(spin("snd_grp"), 0);
    // Without a sound there is no format to show, so the four values are dashes while the labels
    // stay.
    QCOMPARE(label("snd_info_lb"),
             QStringLiteral("Channels: ---\nSample rate: ---\nBits per sample: ---\nDuration: ---"));

    QSounds& s = sounds();
    fixtures::fill(s, {{3, 4}, {7, 12}, {9, 9}});
    // Sound 1 alone gets this sample, so the format texts below can come from nowhere else.
    s.setSampleData(1, stereo16(1.5));
    s.undoStack()->clear();
    editor()->updateSelRange();
    editor()->definePos(1);
    // The label counts from one: index 1 of three sounds reads "2 / 3".
    QCOMPARE(label("snd_sel_lb"), QStringLiteral("2 / 3"));
    QCOMPARE(spin("snd_grp"), 7);
    QCOMPARE(spin("snd_num"), 12);
    QCOMPARE(label("snd_info_lb"),
             QStringLiteral("Channels: 2 (Stereo)\nSample rate: 44100 Hz\nBits per sample: 16 bits\nDuration: 1.5 seconds"));
    // Showing values edits nothing; the spin boxes rename the sound, one step each.
    QCOMPARE(s.undoStack()->count(), 0);
    // Setting the spin box from code sends the same change signal as typing does, so this goes
    // through the editor's own renaming.
    qobject_cast<QSpinBox*>(controller()->controlWidget("snd_num", 0))->setValue(13);
    QCOMPARE(pairsOf(s).at(1), qMakePair(7, 13));
    QCOMPARE(s.undoStack()->count(), 1);
    // Undo has to reach both the list and the panel; the spin box goes back from 13 to 12.
    editor()->undo();
    QCOMPARE(pairsOf(s).at(1), qMakePair(7, 12));
    QCOMPARE(spin("snd_num"), 12);
}

// Groups 1, 1, 2, 2, 1: from, previous group, next group.
void TstSoundsEditor::groupSteps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("next");
    // Index 3 is the second sound of group 2. Previous goes to 0, the start of the run before it,
    // not to the nearer index 1. Next goes to 4, as group 1 standing there again counts as a run
    // of its own.
    QTest::newRow("from 3") << 3 << 0 << 4;
    // Next from the last run wraps round to the first sound.
    QTest::newRow("from 4") << 4 << 2 << 0;
    // There is no wrap the other way: previous from the first sound stays at 0.
    QTest::newRow("from 0") << 0 << 0 << 2;
}

void TstSoundsEditor::groupSteps()
{
    QFETCH(int, from);
    QFETCH(int, previous);
    QFETCH(int, next);
    QSounds& s = show({{1, 0}, {1, 1}, {2, 0}, {2, 1}, {1, 2}}, from);
    action("snd_prev_grp")->trigger();
    QCOMPARE(s.current, previous);
    // The first step has moved the current sound, so the start is set again before the second
    // step.
    editor()->definePos(from);
    action("snd_next_grp")->trigger();
    QCOMPARE(s.current, next);
}

void TstSoundsEditor::playbackChecksOneAction()
{
    QSounds& s = show({{1, 1}, {2, 2}});
    // Play, loop and stop behave as one choice: starting one unchecks the other two. playFile() is
    // not empty while a sound plays, which tells playback from a mere check mark.
    action("snd_play_loop")->trigger();
    QVERIFY(action("snd_play_loop")->isChecked());
    QVERIFY(!action("snd_play")->isChecked() && !action("snd_stop")->isChecked());
    QVERIFY(!s.playFile().isEmpty());
    action("snd_play")->trigger();
    QVERIFY(action("snd_play")->isChecked() && !action("snd_play_loop")->isChecked());
    // The archive's end of a single play unchecks Play.
    emit s.stopped();
    QVERIFY(action("snd_stop")->isChecked() && !action("snd_play")->isChecked());

    // Leaving the editor stops the sound: Play is never left checked.
    action("snd_play")->trigger();
    QVERIFY(action("snd_play")->isChecked());
    // Switching to another editor has to end playback as well as reset the check marks, hence the
    // look at playFile() below.
    controller()->setCurrentEditor(MainEditor::Sprites);
    QVERIFY(!action("snd_play")->isChecked());
    QVERIFY(action("snd_stop")->isChecked());
    QVERIFY(s.playFile().isEmpty());
}

// Each case: the sounds, the current one, the pattern, options, the index found.
void TstSoundsEditor::findWildcards_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("circular");
    QTest::addColumn<int>("found");
    // The pattern is matched against "group,number", so index 2 has the name "7,2".
    const Pairs list{{5, 1}, {6, 1}, {7, 2}, {8, 0}};
    // From index 2 forward, "8,0" does not match; the search wraps and finds "5,1" at 0.
    QTest::newRow("5,* wraps when circular") << list << 2 << "5,*" << false << true << 0;
    // From index 1 backward, "6,1" is the start and "5,1" does not match; the search wraps to the
    // end and finds "8,0" at 3.
    QTest::newRow("*,0 backward wraps") << list << 1 << "*,0" << true << true << 3;
    QTest::newRow("forward without wrap") << list << 0 << "?,2" << false << false << 2;
    // After a full round the search comes back to the current sound and accepts it, so this counts
    // as found and shows no message.
    QTest::newRow("only the current, circular") << list << 2 << "7,2" << false << true << 2;
    QTest::newRow("a set") << list << 0 << "[78],*" << false << false << 2;
    // "7" is just part of "7,2", and a wildcard pattern has to cover the whole name. -1 stands for
    // nothing found.
    QTest::newRow("whole names only") << list << 0 << "7" << false << true << -1;
}

void TstSoundsEditor::findWildcards()
{
    QFETCH(Pairs, pairs);
    QFETCH(int, current);
    QFETCH(QString, pattern);
    QFETCH(bool, backward);
    QFETCH(bool, circular);
    QFETCH(int, found);
    QSounds& s = show(pairs, current);
    ScriptedPrompt prompt;
    editor()->find(pattern, findOptions(false, backward, circular));
    // A failed search leaves the current sound where it was, and the message appears in that case
    // alone.
    QCOMPARE(s.current, found < 0 ? current : found);
    QCOMPARE(prompt.kinds().contains("information"), found < 0);
}

void TstSoundsEditor::findFailsWithAMessage()
{
    QSounds& s = show({{5, 1}, {6, 1}}, 1);
    ScriptedPrompt prompt;
    // An empty pattern finds nothing, even with the circular option.
    editor()->find(QString(), findOptions(false, false, true));
    // "6,1" is the current sound itself. The search starts after it and may not wrap, so it fails
    // too.
    editor()->find(QStringLiteral("6,1"), findOptions(false, false, false));
    QCOMPARE(prompt.kinds(), (QStringList{"information", "information"}));
    QCOMPARE(prompt.calls.last().text, QStringLiteral("No sound found!"));
    QCOMPARE(prompt.calls.last().title, QStringLiteral("Find"));
    // A regular expression is found anywhere in the name.
    editor()->find(QStringLiteral("^5"), findOptions(true, false, true));
    QCOMPARE(s.current, 0);
}

// Each case: the replacement, the current sound's pair after it.
void TstSoundsEditor::replaceOne_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("number");
    // The sound replaced is 1,1. An empty part before the comma leaves the group as it is.
    QTest::newRow(",9 sets the number") << ",9" << 1 << 9;
    // The blank after the comma does not hinder reading the number.
    QTest::newRow("7, 3 sets both") << "7, 3" << 7 << 3;
    QTest::newRow("7 sets the group") << "7" << 7 << 1;
    // Group numbers are kept in 16 bits, so a larger one wraps: 70000 - 65536 = 4464.
    QTest::newRow("70000 is group 4464") << "70000" << 4464 << 1;
    // Text that is no number changes neither part, yet the search still moves on to the next
    // match.
    QTest::newRow("no parse changes nothing") << "a,b" << 1 << 1;
}

void TstSoundsEditor::replaceOne()
{
    QFETCH(QString, replacement);
    QFETCH(int, group);
    QFETCH(int, number);
    // The sound at 0 matches "1,*" and is the one replaced. Index 1 is in group 2 and is passed
    // over, so the next match is index 2.
    QSounds& s = show({{1, 1}, {2, 2}, {1, 5}});
    ScriptedPrompt prompt;
    editor()->replace(QStringLiteral("1,*"), replacement, findOptions(false, false, false), false);
    QCOMPARE(pairsOf(s).at(0), qMakePair(group, number));
    // Then the next match is selected.
    QCOMPARE(s.current, 2);
}

void TstSoundsEditor::replaceAllIsOneStepPerSound()
{
    QSounds& s = show({{5, 1}, {2, 2}, {5, 7}});
    // "6" without a comma sets the group alone, so the numbers 1 and 7 stay. Two sounds match,
    // which makes two undo steps.
    editor()->replace(QStringLiteral("5,*"), QStringLiteral("6"), findOptions(false, false, false), true);
    QCOMPARE(pairsOf(s), (Pairs{{6, 1}, {2, 2}, {6, 7}}));
    QCOMPARE(s.undoStack()->count(), 2);
}

void TstSoundsEditor::duplicateAndDelete()
{
    QSounds& s = show({{1, 1}, {2, 2}, {3, 3}}, 1);
    // The copy goes in right after its original and becomes the current sound, so the current
    // index moves from 1 to 2.
    action("snd_duplicate")->trigger();
    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {2, 2}, {2, 2}, {3, 3}}));
    QCOMPARE(s.current, 2);
    // Deleting the last sound leaves index 3 outside the list, so the current index has to drop to
    // 2.
    editor()->definePos(3);
    action("snd_delete")->trigger();
    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {2, 2}, {2, 2}}));
    QCOMPARE(s.current, 2);
    QCOMPARE(label("snd_sel_lb"), QStringLiteral("3 / 3"));

    // Asked first when the setting says so; No keeps the sound.
    QMugenModel::setSetting("confirm_delete", true);
    ScriptedPrompt prompt;
    // The answer is queued before the trigger, because the question is asked and answered before
    // trigger() returns.
    prompt.buttons << QMessageBox::No;
    action("snd_delete")->trigger();
    QCOMPARE(s.count(), 3);
    QCOMPARE(prompt.calls.first().text, QStringLiteral("Do you really want to delete the sound?"));
}

void TstSoundsEditor::addNumbersWithTheDialog()
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files.append(dir.filePath(QStringLiteral("w%1.wav").arg(i)));
        // The files differ in content, so the sample check below can tell which file ended up at
        // which index.
        writeFile(files.last(), fixtures::pcm8(8000, 10 + i));
    }
    QSounds& s = show({{1, 1}, {2, 2}});
    ScriptedPrompt prompt;
    prompt.fileLists << files;
    // Controls are found by object name, so renaming one in the dialog breaks this script. Steps
    // of ten from 10 give the numbers 10, 20 and 30.
    prompt.dialogs << [](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("Grp")->setValue(5);
        dialog->findChild<QSpinBox*>("Num")->setValue(10);
        dialog->findChild<QRadioButton*>("TenInc")->setChecked(true);
        return int(QDialog::Accepted);
    };
    action("snd_add")->trigger();
    // The new sounds go in after the current one at index 0, in the order of the files, and the
    // last of them becomes current.
    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {5, 10}, {5, 20}, {5, 30}, {2, 2}}));
    QCOMPARE(s.current, 3);
    QCOMPARE(s.sample(3), fixtures::pcm8(8000, 12));
    QCOMPARE(controller()->project()->paths.value("snd_path"), QFileInfo(files.first()).absolutePath());
    // The three additions are a single undo step: one undo removes them together.
    editor()->undo();
    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {2, 2}}));
}

void TstSoundsEditor::addIgnoredUsesPlainNumbers()
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files.append(dir.filePath(QStringLiteral("w%1.wav").arg(i)));
        writeFile(files.last(), fixtures::pcm8(8000, 10));
    }
    QSounds& s = show({});
    ScriptedPrompt prompt;
    prompt.fileLists << files;
    // The group is set to 5 and the dialog then rejected. The files are added all the same, but
    // with group 0 and numbers counted from 0, so the 5 must not show up.
    prompt.dialogs << [](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("Grp")->setValue(5);
        return int(QDialog::Rejected);
    };
    action("snd_add")->trigger();
    QCOMPARE(pairsOf(s), (Pairs{{0, 0}, {0, 1}, {0, 2}}));
    QCOMPARE(s.current, 2);
}

void TstSoundsEditor::addSkipsAFileThatDoesNotRead()
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.wav");
    const QString missing = dir.filePath("missing.wav");
    writeFile(good, fixtures::pcm8(8000, 10));
    // With the dialog off no dialog answer is queued, and the sounds get plain numbers.
    QMugenModel::setSetting("show_addsound_dialog", false);
    QSounds& s = show({});
    ScriptedPrompt prompt;
    // The readable file stands between a missing one and a folder, so a failure must neither stop
    // the loop nor use up a number: the good file still becomes 0,0.
    prompt.fileLists << QStringList{missing, good, dir.path()};
    action("snd_add")->trigger();
    QCOMPARE(pairsOf(s), (Pairs{{0, 0}}));
    QCOMPARE(s.sample(0), fixtures::pcm8(8000, 10));
    // Both failures are gathered in one warning after the file prompt, rather than one message per
    // file.
    QCOMPARE(prompt.kinds(), (QStringList{"opens", "warning"}));
    QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(missing)));
    QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(dir.path())));
}

void TstSoundsEditor::saveAllSamples()
{
    QTemporaryDir dir;
    QSounds& s = show({{0, 1}, {3, 4}});
    ScriptedPrompt prompt;
    prompt.dialogs << [](QDialog* dialog) {
        dialog->findChild<QRadioButton*>("all")->setChecked(true);
        return int(QDialog::Accepted);
    };
    // The chosen name serves as a pattern: "kfm.wav" with group 3 and number 4 gives
    // "kfm_3-4.wav". No file called kfm.wav is written.
    prompt.fileNames << dir.filePath("kfm.wav");
    action("snd_savewav")->trigger();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"kfm_0-1.wav", "kfm_3-4.wav"}));
    QFile written(dir.filePath("kfm_3-4.wav"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), s.sample(1));
    QVERIFY(!prompt.kinds().contains("question"));

    // Files there already: one question for all of them; No writes nothing.
    writeFile(dir.filePath("kfm_0-1.wav"), "old");
    // The first scripted answer has been used up, so the second save needs its own.
    prompt.dialogs << [](QDialog* dialog) {
        dialog->findChild<QRadioButton*>("all")->setChecked(true);
        return int(QDialog::Accepted);
    };
    prompt.fileNames << dir.filePath("kfm.wav");
    prompt.buttons << QMessageBox::No;
    action("snd_savewav")->trigger();
    QCOMPARE(prompt.kinds().count("question"), 1);
    QFile kept(dir.filePath("kfm_0-1.wav"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
}

void TstSoundsEditor::failedOpenKeepsTheSounds()
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.snd");
    writeFile(broken, "not a sound archive");
    // The current index is 1 rather than 0, so a failed load that reset the position would be
    // noticed.
    QSounds& s = show({{1, 1}, {2, 2}}, 1);
    s.modified = false;
    ScriptedPrompt prompt;
    prompt.fileNames << broken;
    action("snd_open")->trigger();
    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {2, 2}}));
    QCOMPARE(s.current, 1);
}

void TstSoundsEditor::projImportNeedsAnotherProject()
{
    show({{1, 1}});
    ScriptedPrompt prompt;
    // With one project open, source and destination are the same. The warning is the one prompt
    // shown; the import dialog does not open.
    action("snd_import_proj")->trigger();
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QCOMPARE(prompt.calls.first().text, QStringLiteral("You can't import from the destination project! Open the project to import from in "
                            "another tab, then run this command again."));
}

void TstSoundsEditor::projImportRenumbers()
{
    QProject* destination = controller()->project();
    QSounds& s = show({{1, 1}});
    controller()->newProject(false);
    QProject* source = controller()->project();
    QVERIFY(source != destination);
    // The groups are chosen for the range 5 to 65535 set below: 4 falls outside, while 9 and 65535
    // are taken.
    fixtures::fill(source->sounds, {{65535, 7}, {4, 8}, {9, 9}});
    // The import goes into the current project. The new project became current when it was made,
    // so the destination has to be brought back first.
    controller()->setCurrentProject(destination);
    controller()->setCurrentEditor(MainEditor::Sounds);

    ScriptedPrompt prompt;
    prompt.dialogs << [](QDialog* dialog) {
        dialog->findChild<QRadioButton*>("grp")->setChecked(true);
        dialog->findChild<QSpinBox*>("grpTo")->setValue(65535);
        dialog->findChild<QSpinBox*>("grpFrom")->setValue(5);
        dialog->findChild<QRadioButton*>("reNum")->setChecked(true);
        // Adding 3 wraps in 16 bits: 65535 + 3 - 65536 = 2, and 9 becomes 12. The numbers 7 and 9
        // within the groups stay.
        dialog->findChild<QSpinBox*>("addVal")->setValue(3);
        dialog->findChild<QCheckBox*>("add")->setChecked(true);
        return int(QDialog::Accepted);
    };
    action("snd_import_proj")->trigger();
    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {2, 7}, {12, 9}}));
    // The sample data comes along with the new group number. The first imported sound, at index 1,
    // is the current one afterwards.
    QCOMPARE(s.sample(1), source->sounds.sample(0));
    QCOMPARE(s.current, 1);
    QCOMPARE(prompt.calls.last().text, QStringLiteral("2 sound(s) were imported!"));
    // Unlike replacing, importing two sounds is a single undo step.
    QCOMPARE(s.undoStack()->count(), 1);
}

void TstSoundsEditor::organizerMovesSounds()
{
    // Set before show(), because the side editor is chosen when the sound editor becomes current.
    QMugenModel::setSetting("show_organizer", true);
    QSounds& s = show({{1, 0}, {1, 1}, {1, 2}, {1, 3}}, 3);
    auto* organizer = static_cast<QOrganizerEditor*>(controller()->extraEditor(SideEditor::Organizer));
    QCOMPARE(controller()->currentExtraEditorId(), int(SideEditor::Organizer));
    // The cast gives both sides the same pointer type, which the comparison needs.
    QCOMPARE(organizer->organized(), static_cast<QOrganizableObject*>(&s));
    QVERIFY(action("org_top")->isEnabled());
    QItemSelectionModel* selection = organizer->list()->selectionModel();
    // Two rows that are not neighbours are selected. They have to arrive at the top in their old
    // order: 1,1 before 1,3, with 1,0 and 1,2 pushed down behind them.
    selection->select(s.index(1, 0), QItemSelectionModel::Select);
    selection->select(s.index(3, 0), QItemSelectionModel::Select);
    action("org_top")->trigger();
    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {1, 3}, {1, 0}, {1, 2}}));
    // One undo step per row moved; the current sound (1,3) is followed to its new row.
    QCOMPARE(s.undoStack()->count(), 2);
    QCOMPARE(s.current, 1);
    QCOMPARE(label("snd_sel_lb"), QStringLiteral("2 / 4"));

    // Off, there is no side editor beside the sound editor and the moves stay disabled.
    QMugenModel::setSetting("show_organizer", false);
    // The changed setting takes effect when an editor is made current, so the test leaves the
    // sound editor and comes back.
    controller()->setCurrentEditor(MainEditor::Sprites);
    controller()->setCurrentEditor(MainEditor::Sounds);
    QCOMPARE(controller()->currentExtraEditorId(), int(SideEditor::None));
    QVERIFY(!action("org_top")->isEnabled());
}

// The tests build real widgets, so they need the full application object and not just the core
// one.
QTEST_MAIN(TstSoundsEditor)
#include "tst_qsoundseditor.moc"
