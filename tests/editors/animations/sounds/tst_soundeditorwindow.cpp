// The organizer and the sound editor as a user meets them in the whole
// window, on a copy of the sample character: the organizer moves sprites,
// the sound editor shows sprite 9000,1 read-only, steps through every
// sound, duplicates one, adds a WAV of the common sounds and saves; the
// archive read back holds exactly that. A picture of the sound editor is
// written as "sound-editor-kfm.png" to the working folder (run it under
// Xvfb to see the real platform's drawing).

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/animations/sounds/editor/qsoundseditor.h"
#include "editors/sprites/organizer/qorganizereditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "media/sounds/soundplayer.h"
#include "tests/media/soundfixtures.h"
#include "tests/support/heldpairs.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractSlider>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {
// Stands in for the audio output and reports each start as successful, so the Play action can stay
// checked without a device.
struct SilentPlayer : SoundPlayer
{
    bool play(const QString&, bool) override { return true; }
    void stop() override {}
};

// A machine without an audio output.
struct MutePlayer : SoundPlayer
{
    bool play(const QString&, bool) override { return false; }
    void stop() override {}
};

// One sound as its group and number plus the bytes of its sample, the two things the tests compare
// before and after an edit or a save.
struct Seen
{
    SoundInfo info;
    QByteArray sample;
};

// Takes a snapshot in list order. Position counts in the later comparisons, so a sound that moved
// shows up as a difference.
QList<Seen> seen(QSounds& sounds)
{
    QList<Seen> all;
    for (int i = 0; i < sounds.count(); ++i)
        all.append({sounds.group(i), sounds.sample(i)});
    return all;
}
}  // namespace

// Each test opens its own copy of the character in a new MainWindow, works the editor's actions
// and controls through the QInterface singleton, and then checks the project's QSounds or
// QSprites, the prompts recorded by ScriptedPrompt and the visible labels. openCopy() comes first,
// since controller()->project() is the opened copy from then on; settings are changed before the
// switch of editor. Answers for dialogs are queued in ScriptedPrompt before the action that asks
// for them. The application folder and the window come from the fixture base and serve one test
// row.
class TstSoundEditorWindow : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    QString label(const char* control)
    {
        // A control that is absent or no QLabel gives an empty text, so the caller's comparison
        // fails with a message instead of the test crashing.
        auto* widget = qobject_cast<QLabel*>(controller()->controlWidget(QLatin1String(control), 0));
        return widget ? widget->text() : QString();
    }
    // The sample character copied into the application folder, opened in the window.
    bool openCopy()
    {
        // The result is a bool because QSKIP returns only from the function it stands in, so the
        // skip has to be written in each test.
        const QString kfm = testDataPath("mugen/chars/kfm/kfm.def");
        if (kfm.isEmpty())
            return false;
        const QString copy = copyProject(kfm, "kfm");
        // These go into the folder before the MainWindow is built, so they are there for anything
        // it loads while starting.
        for (const char* data : {"presets", "iconsets", "styles", "colorsets", "shortcuts.xml"})
            folder->copyData(QLatin1String(data));
        window = std::make_unique<MainWindow>();
        window->resize(1280, 860);
        window->show();
        controller()->openProject(copy);
        return true;
    }

private slots:
    // Qt Test calls init() and cleanup() around every test and every data row, so each row starts
    // with a new folder.
    void init() { folder = std::make_unique<TempAppFolder>(); }
    void cleanup()
    {
        reset();
    }

    void organizerMovesSprites();
    void soundsEditedAndSaved();
    void infoLabelShowsEveryLine();
    void canvasEmptyWithoutPortrait();
    void playWithoutAudioOutput();
    void importTellsDroppedSounds();
    void damagedWavRefused_data();
    void damagedWavRefused();
    void overlongDataChunkReadAsFarAsItGoes();
    void pairFieldTaken_data();
    void pairFieldTaken();
    void importedPairsTaken_data();
    void importedPairsTaken();
};

void TstSoundEditorWindow::organizerMovesSprites()
{
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    QMugenModel::setSetting("show_organizer", true);
    controller()->setCurrentEditor(MainEditor::Sprites);
    QCOMPARE(controller()->currentExtraEditorId(), int(SideEditor::Organizer));
    // The cast is unchecked; the comparison above has already ended the test if another side
    // editor is shown.
    auto* organizer = static_cast<QOrganizerEditor*>(controller()->extraEditor(SideEditor::Organizer));
    QSprites& sprites = controller()->project()->sprites;
    QCOMPARE(organizer->organized(), static_cast<QOrganizableObject*>(&sprites));
    QCOMPARE(organizer->list()->model()->rowCount(), sprites.count());

    // The pair is noted before the move, while the sprite is in row 1; moving down by 10 must put
    // it in row 11 and take the selection with it.
    const SpriteInfo second = sprites.info(1);
    organizer->list()->selectionModel()->select(sprites.index(1, 0), QItemSelectionModel::Select);
    action("org_down_10")->trigger();
    QCOMPARE(sprites.info(11).group, second.group);
    QCOMPARE(sprites.info(11).number, second.number);
    QCOMPARE(organizer->list()->selectionModel()->selectedRows().value(0).row(), 11);
    QVERIFY(sprites.isModified());
}

void TstSoundEditorWindow::soundsEditedAndSaved()
{
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    const QString wav = testDataPath("mugen/work/common/sound/hit.wav");
    if (wav.isEmpty())
        QSKIP("the common sounds are not in the test data");
    QMugenModel::setSetting("show_organizer", false);
    // Without the Add dialog a new sound gets the pair 0,0 and the only prompt is the file dialog,
    // which the checks below count on.
    QMugenModel::setSetting("show_addsound_dialog", false);
    QProject* project = controller()->project();
    QSounds& sounds = project->sounds;
    sounds.setPlayer(std::make_unique<SilentPlayer>());
    QVERIFY(sounds.count() > 10);
    const QList<Seen> before = seen(sounds);

    controller()->setCurrentEditor(MainEditor::Sounds);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Sounds));
    QCOMPARE(controller()->currentExtraEditorId(), int(SideEditor::None));
    QSprRender* view = qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas))->renderer();
    QCOMPARE(view->current, project->sprites.find(0, 9000, 1));
    // find() gives a negative index when the sprite is absent, so the comparison above alone could
    // pass with two negative values.
    QVERIFY(view->current >= 0);
    QVERIFY(view->readOnly);

    // Every sound shows when the user's scroll bar reaches it.
    auto* bar = qobject_cast<QAbstractSlider*>(controller()->controlWidget("snd_sel", 0));
    QVERIFY(bar);
    // The bar counts from zero and the label from one: the last of n sounds is at n - 1 and reads
    // n / n.
    QCOMPARE(bar->maximum(), sounds.count() - 1);
    for (int i = 0; i < sounds.count(); ++i) {
        bar->setValue(i);
        QCOMPARE(sounds.current, i);
        QCOMPARE(label("snd_sel_lb"), QStringLiteral("%1 / %2").arg(i + 1).arg(sounds.count()));
        QVERIFY2(label("snd_info_lb").startsWith("Channels: "), qPrintable(label("snd_info_lb")));
    }
    // SilentPlayer reports success, so the action keeps its check.
    action("snd_play")->trigger();
    QVERIFY(action("snd_play")->isChecked());
    action("snd_stop")->trigger();

    // Duplicate sound 2, then add a WAV after the copy.
    bar->setValue(2);
    // The copy goes right behind its source, at 3, and becomes current, so the WAV added next
    // lands at 4.
    action("snd_duplicate")->trigger();
    QCOMPARE(sounds.current, 3);
    {
        // The prompt lives in its own block so that its record and queued answers end with it;
        // saving further down starts with an empty one.
        ScriptedPrompt prompt;
        prompt.fileLists << QStringList{wav};
        action("snd_add")->trigger();
        QVERIFY(prompt.kinds() == QStringList{"opens"});
    }
    QCOMPARE(sounds.current, 4);
    QFile wavFile(wav);
    QVERIFY(wavFile.open(QIODevice::ReadOnly));
    QList<Seen> expected = before;
    // The inserts follow the order of the edits: the copy of sound 2 takes place 3, then the WAV
    // takes place 4, and the sound first at 3 ends at 5.
    expected.insert(3, before.at(2));
    expected.insert(4, Seen{SoundInfo{0, 0}, wavFile.readAll()});
    // Gives pending layout and paint events time to run before the window is grabbed.
    QTest::qWait(50);
    QVERIFY(window->grab().save(QDir::current().absoluteFilePath("sound-editor-kfm.png")));

    {
        ScriptedPrompt prompt;
        action("file_save")->trigger();
        QVERIFY2(!prompt.kinds().contains("critical") && !prompt.kinds().contains("warning"),
                 qPrintable(prompt.kinds().join(',')));
    }
    QVERIFY(!sounds.modified);

    // A second object loads the saved file, so the comparison is with what is on disk and not with
    // the editor's memory.
    QSounds reread(0, false, -1);
    QVERIFY(reread.load(sounds.fileName, false));
    const QList<Seen> written = seen(reread);
    // The sizes are compared first, which keeps the index below inside both lists.
    QCOMPARE(written.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY2(written[i].info == expected[i].info, qPrintable(QString::number(i)));
        QVERIFY2(written[i].sample == expected[i].sample, qPrintable(QString::number(i)));
    }
}

void TstSoundEditorWindow::infoLabelShowsEveryLine()
{
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    controller()->setCurrentEditor(MainEditor::Sounds);
    auto* info = qobject_cast<QLabel*>(controller()->controlWidget(QStringLiteral("snd_info_lb"), 0));
    QVERIFY(info);
    // The label may become visible only after further events, so the check is repeated for a
    // while.
    QTRY_VERIFY(info->isVisible());
    const QStringList lines = info->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines.last().startsWith(QStringLiteral("Duration: ")), qPrintable(lines.last()));
    // Every line fits, the duration on the last one included.
    const QRect room = info->contentsRect();
    // This is the rectangle the text would take when drawn in the label's room, line breaks
    // included. It grows beyond the room when the text is too large, and contains() then fails.
    const QRect needed = info->fontMetrics().boundingRect(room, int(info->alignment()), info->text());
    QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("%1 pixels high for %2")
                                                   .arg(room.height()).arg(needed.height())));
}

void TstSoundEditorWindow::canvasEmptyWithoutPortrait()
{
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    QSprites& sprites = controller()->project()->sprites;
    const int portrait = sprites.find(0, 9000, 1);
    QVERIFY(portrait >= 0);
    sprites.remove(uint(portrait));
    // A second sprite with the same pair would still be found here and would give the editor a
    // portrait to show.
    QVERIFY(sprites.find(0, 9000, 1) < 0);
    controller()->setCurrentEditor(MainEditor::Sounds);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Sounds));
    auto* workspace = qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas));
    QSprRender* view = workspace->renderer();
    QWidget* canvas = workspace->hostWidget();
    QVERIFY(canvas->isVisible());
    // The editor's activation has told the view it has no sprite to show.
    QTRY_VERIFY(view->showsNothing);
    QVERIFY(view->image.isNull());
    const QImage shown = canvas->grab().toImage();
    // Nothing but the background and the rulers, as while the view is suspended.
    view->setSuspended(true);
    const QImage empty = canvas->grab().toImage();
    view->setSuspended(false);
    // Two null images compare equal, so the grab is checked before it serves as the reference.
    QVERIFY(!empty.isNull());
    QVERIFY(shown == empty);
}

// Play on a machine without sound: the status bar tells it once, Stop is
// checked again, and the editor goes on working.
void TstSoundEditorWindow::playWithoutAudioOutput()
{
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    QMugenModel::setSetting("show_organizer", false);
    QSounds& sounds = controller()->project()->sounds;
    sounds.setPlayer(std::make_unique<MutePlayer>());
    controller()->setCurrentEditor(MainEditor::Sounds);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Sounds));
    QStatusBar* bar = window->statusBar();
    // The open may have counted the sample's warnings there.
    bar->clearMessage();

    // Created before Play so that a message box would be recorded; the check for empty calls
    // further down shows that the failure is told in the status bar alone.
    ScriptedPrompt prompt;
    action("snd_play")->trigger();
    QCOMPARE(bar->currentMessage(), QStringLiteral("The sound could not be played: there is no audio output."));
    QVERIFY(!action("snd_play")->isChecked());
    QVERIFY(action("snd_stop")->isChecked());
    QVERIFY(sounds.playFile().isEmpty());

    // The first message is cleared, so an empty bar after the second failure shows that it is not
    // repeated.
    bar->clearMessage();
    action("snd_play_loop")->trigger();
    QVERIFY(bar->currentMessage().isEmpty());
    QVERIFY(!action("snd_play_loop")->isChecked());
    QVERIFY(action("snd_stop")->isChecked());
    QVERIFY(prompt.calls.isEmpty());

    // The rest of the editor works on.
    const int count = sounds.count();
    auto* selector = qobject_cast<QAbstractSlider*>(controller()->controlWidget("snd_sel", 0));
    selector->setValue(1);
    action("snd_duplicate")->trigger();
    QCOMPARE(sounds.count(), count + 1);
    QCOMPARE(sounds.current, 2);
}

// Sound > Import of a description naming a missing WAV and a name outside
// its folder: the good sound comes in, the two dropped are in the issue list.
void TstSoundEditorWindow::importTellsDroppedSounds()
{
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    QMugenModel::setSetting("show_organizer", false);
    QProject* project = controller()->project();
    QSounds& sounds = project->sounds;
    const int count = sounds.count();
    const QString list = folder->file("exported/sounds.pve");
    QVERIFY(QDir().mkpath(folder->file("exported")));
    // Both WAV files are well formed, so outside.wav can be refused only for lying outside the
    // folder of the list. No gone.wav is written, which makes sound 700,2 the missing one.
    QVERIFY(fixtures::writeFile(folder->file("exported/one.wav"), fixtures::pcm8(11025, 40)));
    QVERIFY(fixtures::writeFile(folder->file("outside.wav"), fixtures::pcm8(11025, 40)));
    QVERIFY(fixtures::writeFile(list, "[SoundDef]\ngroup = 700\nsample = 1\nfile = one.wav\n"
                                      "[SoundDef]\ngroup = 700\nsample = 2\nfile = gone.wav\n"
                                      "[SoundDef]\ngroup = 700\nsample = 3\nfile = ../outside.wav\n"));
    controller()->setCurrentEditor(MainEditor::Sounds);
    // The project may already hold messages from opening the sample; only the rows from here on
    // are read below.
    const int before = project->messages.rowCount();

    ScriptedPrompt prompt;
    prompt.fileNames << list;
    action("snd_import")->trigger();
    QCOMPARE(prompt.kinds(), QStringList{"open"});
    QCOMPARE(sounds.count(), count + 1);
    QStringList told;
    for (int row = before; row < project->messages.rowCount(); ++row)
        told << project->messages.data(project->messages.index(row)).toString();
    const QString shown = QDir::toNativeSeparators(list);
    // Sound 2 gives one line and sound 3 gives two: the reason its file is not read, then the
    // dropped sound itself.
    QCOMPARE(told, (QStringList{shown + ": sound 700,2 has no sample that could be read and is not imported",
                                shown + ": the file \"../outside.wav\" lies outside the folder of the export and is "
                                        "not read",
                                shown + ": sound 700,3 has no sample that could be read and is not imported"}));
}

void TstSoundEditorWindow::damagedWavRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken");
    // Why the file was not taken, after its name; empty for a file without
    // the RIFF WAVE structure.
    QTest::addColumn<QString>("why");
    // The header is 44 bytes long, followed by 40 bytes of samples. Several damaged variants
    // overwrite single fields at fixed offsets in it.
    const QByteArray good = fixtures::pcm8(11025, 40);
    QByteArray shortFormat = good;
    // Offset 16 holds the low byte of the format chunk's size; 0x0e makes it 14, less than the 16
    // bytes the PCM fields take.
    shortFormat[16] = '\x0e';
    QByteArray noData = good;
    // Offset 36 is the name of the data chunk. Renaming it leaves the sizes as they were, so only
    // the missing chunk is wrong.
    noData.replace(36, 4, "junk");
    // The arguments begin with format tag, channels, sample rate, byte rate and bits. Two channels
    // of 2 bytes make a block of 4, and 44100 * 4 = 176400 bytes a second; byte 32, the block
    // align, is then set to 3.
    QByteArray wideBlocks = fixtures::wav(1, 2, 44100, 176400, 16, 40);
    wideBlocks[32] = '\x03';
    // The length 8 is passed because the literal holds zero bytes, at which a plain C string would
    // end.
    QTest::newRow("RIFF header over garbage")
        << QByteArray("RIFF\x24\0\0\0", 8) + QByteArray(40, '\x5a') << false << QString();
    QTest::newRow("not WAVE") << QByteArray(good).replace(8, 4, "AVI ") << false << QString();
    QTest::newRow("format chunk of 14 bytes") << shortFormat << false << QString();
    // The format chunk's 16 bytes start at offset 20, so a file of 30 bytes has only 10 of them.
    QTest::newRow("format chunk cut") << good.left(30) << false << QString();
    QTest::newRow("no data chunk") << noData << false << QString();
    QTest::newRow("block align against channels and bits")
        << wideBlocks << false << "its block align is 3, but its channels (2) times the bytes of a sample (2) make 4";
    QTest::newRow("byte rate against the sample rate")
        << fixtures::wav(1, 1, 11025, 22050, 8, 40) << false
        << "its byte rate is 22050, but its sample rate (11025) times its block align (1) makes 11025";
    // The byte rate is 0 as well, which agrees with zero channels, so the refusal must come from
    // the channel count.
    QTest::newRow("no channels") << fixtures::wav(1, 0, 11025, 0, 8, 40) << false
                                 << "its format chunk gives it no channels";
    // 132300 is 44100 * 3, so the rates agree and only the width of the samples is refused.
    QTest::newRow("floating point of 24 bits") << fixtures::wav(3, 1, 44100, 132300, 24, 40) << false
                                               << "its floating-point samples have 24 bits, not 32 or 64";
    QTest::newRow("canonical PCM") << good << true << QString();
    QTest::newRow("floating point") << fixtures::wav(3, 1, 44100, 176400, 32, 40) << true << QString();
    QTest::newRow("extensible") << fixtures::wav(0xFFFE, 2, 44100, 176400, 16, 40) << true << QString();
    // The byte rate 11100 is no multiple of 22050, so the rule that refuses the mismatched PCM row
    // above must not be applied to ADPCM.
    QTest::newRow("ADPCM, whose blocks its fields do not define")
        << fixtures::wav(2, 1, 22050, 11100, 4, 40) << true << QString();
    QTest::newRow("empty data chunk at the end") << fixtures::pcm8(11025, 0) << true << QString();
}

// Sound > Add, Replace with a WAV and Import take a sample only when it is a
// WAV file; a damaged one is refused, naming the file, and nothing changes.
void TstSoundEditorWindow::damagedWavRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    QFETCH(QString, why);
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    QMugenModel::setSetting("show_addsound_dialog", false);
    QProject* project = controller()->project();
    QSounds& sounds = project->sounds;
    controller()->setCurrentEditor(MainEditor::Sounds);
    const QString wav = folder->file("exported/sample.wav");
    QVERIFY(QDir().mkpath(folder->file("exported")));
    QVERIFY(fixtures::writeFile(wav, bytes));
    const QString list = folder->file("exported/sounds.pve");
    QVERIFY(fixtures::writeFile(list, "[SoundDef]\ngroup = 700\nsample = 1\nfile = sample.wav\n"));
    // An empty why stands for a file without the needed structure and selects the general text;
    // otherwise the reason is set behind the file's path.
    const QString refusal =
        why.isEmpty() ? QStringLiteral("Not a WAV sample (a RIFF WAVE header with a format chunk and a data "
                                       "chunk), so not taken:\n%1")
                            .arg(QDir::toNativeSeparators(wav))
                      : QStringLiteral("%1 was not taken: %2.").arg(QDir::toNativeSeparators(wav), why);
    const QList<Seen> before = seen(sounds);
    const int messages = project->messages.rowCount();

    ScriptedPrompt prompt;
    // Each answer is queued just before its action. The same bytes take three ways in: a list of
    // files for Add, one file for the replacement, and the description for Import.
    prompt.fileLists << QStringList{wav};
    action("snd_add")->trigger();
    prompt.fileNames << wav;
    action("snd_openwav")->trigger();
    prompt.fileNames << list;
    action("snd_import")->trigger();

    if (taken) {
        QCOMPARE(prompt.kinds(), (QStringList{"opens", "open", "open"}));
        // Add and Import each append a sound; the replacement changes one in place, so the count
        // grows by 2 and not by 3.
        QCOMPARE(sounds.count(), before.size() + 2);
        QCOMPARE(sounds.sample(sounds.current), bytes);
        QVERIFY(sounds.modified);
        return;
    }
    // Add and the replacement each show a warning after their file dialog. Import shows none and
    // writes to the project's messages instead, so the two refusals are at calls 1 and 3.
    QCOMPARE(prompt.kinds(), (QStringList{"opens", "warning", "open", "warning", "open"}));
    QCOMPARE(prompt.calls.at(1).title, QStringLiteral("Add"));
    QCOMPARE(prompt.calls.at(1).text, refusal);
    QCOMPARE(prompt.calls.at(3).text, refusal);
    QVERIFY(project->messages.rowCount() > messages);
    // Rows count from zero, so the old row count is the index of the first new message.
    QCOMPARE(project->messages.data(project->messages.index(messages)).toString(),
             QDir::toNativeSeparators(list) + QStringLiteral(": ") + refusal);
    const QList<Seen> after = seen(sounds);
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i)
        QCOMPARE(after.at(i).sample, before.at(i).sample);
}

// A WAV file whose data chunk claims 4 GB but holds 2,000 bytes: Add, Change
// WAV and Import take it, each naming the file and the shortfall where its
// other messages go, and the editor shows the length of the bytes there.
void TstSoundEditorWindow::overlongDataChunkReadAsFarAsItGoes()
{
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    QMugenModel::setSetting("show_addsound_dialog", false);
    QProject* project = controller()->project();
    QSounds& sounds = project->sounds;
    controller()->setCurrentEditor(MainEditor::Sounds);
    // One byte per sample at 8000 a second: the 2000 bytes last 2000 / 8000 = 0.25 seconds.
    QByteArray bytes = fixtures::pcm8(8000, 2000);
    // Offset 40 is the size field of the data chunk; four bytes of 0xff read as 4294967295.
    bytes.replace(40, 4, QByteArray(4, '\xff'));
    QCOMPARE(bytes.size(), 2044);
    const QString wav = folder->file("exported/long.wav");
    QVERIFY(QDir().mkpath(folder->file("exported")));
    QVERIFY(fixtures::writeFile(wav, bytes));
    const QString list = folder->file("exported/sounds.pve");
    QVERIFY(fixtures::writeFile(list, "[SoundDef]\ngroup = 700\nsample = 1\nfile = long.wav\n"));
    const QString warning = QDir::toNativeSeparators(wav)
                            + ": its data chunk claims 4294967295 bytes, but only 2000 follow it; the sound is read "
                              "as far as its bytes go.";
    const int count = sounds.count();
    const int messages = project->messages.rowCount();

    ScriptedPrompt prompt;
    prompt.fileLists << QStringList{wav};
    action("snd_add")->trigger();
    QCOMPARE(prompt.kinds(), (QStringList{"opens", "warning"}));
    QCOMPARE(prompt.calls.at(1).title, QStringLiteral("Add"));
    QCOMPARE(prompt.calls.at(1).text, warning);
    QCOMPARE(sounds.count(), count + 1);
    // The file is stored byte for byte, with the claimed size still in it; only the length read
    // from it is limited.
    QCOMPARE(sounds.sample(sounds.current), bytes);
    QCOMPARE(sounds.waveInfo(sounds.current).duration, 0.25f);
    QVERIFY2(label("snd_info_lb").endsWith("Duration: 0.25 seconds"), qPrintable(label("snd_info_lb")));

    auto* bar = qobject_cast<QAbstractSlider*>(controller()->controlWidget("snd_sel", 0));
    QVERIFY(bar);
    // Moves off the sound just added, which already has these bytes, so the replacement has
    // something to change.
    bar->setValue(0);
    const int changed = sounds.current;
    QCOMPARE(changed, 0);
    prompt.fileNames << wav;
    action("snd_openwav")->trigger();
    // The same prompt is still in use, so its record goes on from the two calls of Add.
    QCOMPARE(prompt.kinds(), (QStringList{"opens", "warning", "open", "warning"}));
    QCOMPARE(prompt.calls.at(3).text, warning);
    QCOMPARE(sounds.sample(changed), bytes);

    prompt.fileNames << list;
    action("snd_import")->trigger();
    QCOMPARE(sounds.count(), count + 2);
    QVERIFY(project->messages.rowCount() > messages);
    QCOMPARE(project->messages.data(project->messages.index(messages)).toString(),
             QDir::toNativeSeparators(list) + QStringLiteral(": ") + warning);
}

void TstSoundEditorWindow::pairFieldTaken_data()
{
    heldpairs::fieldRows(QStringLiteral("snd"));
}

// The group and number fields ask before the sound takes a pair another
// sound holds; No shows the sound's own pair again.
void TstSoundEditorWindow::pairFieldTaken()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, pair);
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    QMugenModel::setSetting("show_organizer", false);
    QSounds& sounds = controller()->project()->sounds;
    // The cases need this layout: starting from 0,0, the group 5 meets the held pair 5,0, the
    // number 1 meets 0,1, and 0,12 is free.
    QVERIFY(sounds.find(0, 0, 1) >= 0 && sounds.find(0, 5, 0) >= 0 && sounds.find(0, 0, 12) < 0);
    controller()->setCurrentEditor(MainEditor::Sounds);
    const int current = sounds.find(0, 0, 0);
    QCOMPARE(current, 0);
    qobject_cast<QAbstractSlider*>(controller()->controlWidget("snd_sel", 0))->setValue(current);
    auto* spin = qobject_cast<QSpinBox*>(controller()->controlWidget(field, 0));
    QVERIFY(spin);
    // Only one half of 0,0 changes at a time, so the holder is 5,0 for the group field and 0,1 for
    // the number field.
    const int holder = field == QLatin1String("snd_grp") ? sounds.find(0, 5, 0) : sounds.find(0, 0, 1);

    ScriptedPrompt prompt;
    if (answer == QLatin1String("Yes"))
        prompt.buttons << QMessageBox::Yes;
    heldpairs::typeWhole(spin, typed);
    // An empty answer marks a row in which no question may appear.
    if (answer.isEmpty()) {
        QVERIFY(prompt.calls.isEmpty());
    } else {
        QCOMPARE(prompt.kinds(), QStringList{"question"});
        QCOMPARE(prompt.calls.last().title, QStringLiteral("Group and number"));
        QCOMPARE(prompt.calls.last().text,
                 QStringLiteral("Sound %1 exists already (%2 of %3 in the list). Give this sound the same group and "
                                "number? The engine plays only one of them.")
                     .arg(field == QLatin1String("snd_grp") ? QStringLiteral("5,0") : QStringLiteral("0,1"))
                     .arg(holder + 1)
                     .arg(sounds.count()));
        QCOMPARE(prompt.calls.last().defaultButton, QMessageBox::No);
    }
    const SoundInfo info = sounds.group(current);
    QCOMPARE(QStringLiteral("%1,%2").arg(info.group).arg(info.number), pair);
    // The field has to agree with the stored pair; after No it goes back to 0 although another
    // number was typed.
    QCOMPARE(spin->value(), field == QLatin1String("snd_grp") ? int(info.group) : int(info.number));
    QCOMPARE(sounds.modified, pair != QLatin1String("0,0"));
}

void TstSoundEditorWindow::importedPairsTaken_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("imported");
    // No holds for the whole import: even the free pair 7777,0 stays out.
    QTest::newRow("No") << "No" << 0;
    QTest::newRow("Yes") << "Yes" << 3;
}

// Sounds > Import from another project asks once about the pairs the
// archive holds already; No imports nothing.
void TstSoundEditorWindow::importedPairsTaken()
{
    QFETCH(QString, answer);
    QFETCH(int, imported);
    if (!openCopy())
        QSKIP("the sample character is not in the test data");
    QMugenModel::setSetting("show_organizer", false);
    QProject* destination = controller()->project();
    QSounds& sounds = destination->sounds;
    QVERIFY(sounds.find(0, 0, 0) >= 0 && sounds.find(0, 0, 1) >= 0 && sounds.find(0, 7777, 0) < 0);
    // The new project becomes the current one, so destination is kept beforehand and source is
    // taken from project() only afterwards.
    controller()->newProject(false);
    QSounds& source = controller()->project()->sounds;
    // The free pair stands between the two held ones, so the question must pick out 0,0 and 0,1
    // and leave out 7777,0.
    for (const QPair<int, int>& pair : QList<QPair<int, int>>{{0, 0}, {7777, 0}, {0, 1}}) {
        source.append();
        const int row = source.count() - 1;
        source.changeInfo(row, SoundInfo{quint16(pair.first), quint16(pair.second)});
        source.setSampleData(row, fixtures::pcm8(11025, 40));
    }
    // Import adds to the current project, so the destination has to be current again; the other
    // one serves as the source.
    controller()->setCurrentProject(destination);
    controller()->setCurrentEditor(MainEditor::Sounds);
    const int count = sounds.count();

    ScriptedPrompt prompt;
    // The dialog is accepted with its choices untouched, and all three sounds then come in when
    // the answer is Yes.
    prompt.dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    prompt.buttons << (answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No);
    prompt.buttons << QMessageBox::Ok;
    action("snd_import_proj")->trigger();
    // Only the first two prompts are compared; a further box may follow, for which an Ok is
    // queued.
    QCOMPARE(prompt.kinds().mid(0, 2), (QStringList{"exec", "question"}));
    QCOMPARE(prompt.calls.at(1).title, QStringLiteral("Import from another project..."));
    QCOMPARE(prompt.calls.at(1).text,
             QStringLiteral("Sounds of the archive hold these groups and numbers already:\n0,0, 0,1\nAdd the new "
                            "sounds under them as well? The engine plays only one sound of each pair."));
    QCOMPARE(prompt.calls.at(1).defaultButton, QMessageBox::No);
    QCOMPARE(sounds.count(), count + imported);
    QCOMPARE(sounds.modified, imported > 0);
}

QTEST_MAIN(TstSoundEditorWindow)
#include "tst_soundeditorwindow.moc"
