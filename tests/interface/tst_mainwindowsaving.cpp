// Saving a project in the whole main window on a copy of the sample
// character: the palette question of an SFF 1.01 character comes only for
// palettes that changed and keeps them unsaved on No, Save after Load backup
// writes the restored files back where they belong, Save as gives a copy that
// opens the files it wrote, and a Save that cannot write says which file
// before Save as is offered, and a state file renamed in the definition is
// asked about by its key.

#include "core/base/qmugenmodel.h"
#include "core/base/savefile.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "interface/controls/qpanelwidget.h"
#include "editors/sprites/palettes/qpaletteseditor.h"
#include "editors/text/qtextworkspace.h"
#include "project/qproject.h"
#include "sprites/palettes/qrgbpalette.h"
#include "tests/editors/sprites/savesprscript.h"
#include "tests/interface/oldcharacter.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {
QInterface* controller()
{
    return QInterface::instance();
}

QAction2* action(const char* key)
{
    return controller()->actions()->find(QLatin1String(key));
}

// Where the project keeps its text and each part, and whether the text is edited.
QStringList projectState(QProject* p)
{
    QStringList state{p->definitions()->fileName(), p->definitions()->text(),
                      QString::number(p->definitions()->document->isModified()), p->sprites.path(),
                      p->animations.path, p->commands()->fileName(),
                      QString::number(p->commands()->document->isModified()), p->sounds.fileName};
    for (int i = 0; i < p->statesCount(); ++i)
        state << p->states(i)->fileName();
    return state;
}

// The SFF version dialog's button that keeps the archive's version.
QString versionButton(quint32 version)
{
    return version == QSprites::Version101   ? QStringLiteral("mugenBT")
           : version == QSprites::Version200 ? QStringLiteral("mugen10")
                                             : QStringLiteral("mugen11");
}

const QStringList PartNames{"kfm.sff", "kfm.air", "kfm.cmd", "kfm.cns", "kfm.snd"};

const QString PaletteQuestion = QStringLiteral("Do you want to save the palettes of the group 1");
const QString Discard = QStringLiteral("Do you really want to discard the changes made in the sprites and/or palettes?");

// Gives the entry on the definition's line that reads line another value
// in place of from, as typing there does; false when no line reads so.
bool renameEntry(QSyntaxTextEditor* text, const QString& line, const QString& from, const QString& to)
{
    const int number = int(text->text().split(QLatin1Char('\n')).indexOf(line));
    if (number < 0)
        return false;
    const QTextBlock block = text->document->findBlockByNumber(number);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + int(block.text().indexOf(from)));
    cursor.setPosition(cursor.position() + int(from.size()), QTextCursor::KeepAnchor);
    cursor.insertText(to);
    return true;
}

// The state document of the project kept in the file of that name.
QSyntaxTextEditor* stateKeptIn(QProject* project, const QString& name)
{
    for (int i = 0; i < project->statesCount(); ++i) {
        if (QFileInfo(project->states(i)->fileName()).fileName() == name)
            return project->states(i);
    }
    return nullptr;
}

// Appends text to the end of the document's line (counted from 0), as typing there does.
void typeAtLineEnd(QSyntaxTextEditor* text, int line, const QString& typed)
{
    QTextCursor cursor(text->document->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(typed);
}
}  // namespace

class TstMainWindowSaving : public QObject, WindowFixture
{
    Q_OBJECT
    QString definition;
    QProject* project() { return controller()->project(); }

    // The sample character's copy in the folder "kfm", opened in the window.
    void openCopy(const QString& kfm, bool backupOnLoad = false)
    {
        QVERIFY(prepare());
        definition = copyProject(kfm, QStringLiteral("kfm"));
        QVERIFY(!definition.isEmpty());
        start();
        showWindow();
        QMugenModel::instance()->value(QStringLiteral("backup_onload")) = backupOnLoad;
        controller()->openProject(definition);
        QCOMPARE(project()->definitions()->fileName(), definition);
    }

    // The copy made an SFF 1.01 character whose definition names three
    // palette files, each holding one of the archive's first palettes.
    void openOldCharacter(const QString& kfm)
    {
        QVERIFY(prepare());
        definition = copyProject(kfm, QStringLiteral("kfm"));
        QVERIFY(!definition.isEmpty());
        start();
        showWindow();
        makeOldCharacter(definition, {1, 2, 3}, "pal1 = kfm1.act\r\npal2 = kfm2.act\r\npal3 = kfm3.act\r\n");
        if (QTest::currentTestFailed())
            return;
        QMugenModel::instance()->value(QStringLiteral("backup_onload")) = false;
        controller()->openProject(definition);
        QCOMPARE(project()->sprites.version(), QSprites::Version101);
        QVERIFY(project()->sprites.findPalette(0, 1, 3) >= 0);
        QVERIFY(!project()->sprites.isModified());
    }

    // Changes one colour of palette 1,3 in the palettes panel.
    void changePalette3() { changeCharacterPalette(3, 7, QRGBA(12, 34, 56, 255)); }

    // Chooses the first backup in the backup dialog and loads it.
    void loadFirstBackup()
    {
        QVERIFY(action("file_load_backup")->isEnabled());
        prompt->dialogs << [](QDialog* chooser) {
            auto* list = chooser->findChild<QListView*>(QStringLiteral("listView"));
            list->setCurrentIndex(list->model()->index(0, 0));
            return int(QDialog::Accepted);
        };
        action("file_load_backup")->trigger();
    }

private slots:
    void cleanup() { reset(); }

    void paletteQuestionOnlyForChangedPalettes_data();
    void paletteQuestionOnlyForChangedPalettes();
    void saveAsWritesThePaletteFiles_data();
    void saveAsWritesThePaletteFiles();
    void restoredPalettesCountAsChanged();
    void saveAfterLoadBackupWritesItBack_data();
    void saveAfterLoadBackupWritesItBack();
    void saveAsNamesTheFilesItWrote();
    void failedSaveNamesTheFile_data();
    void failedSaveNamesTheFile();
    void cancelledSaveAsWritesNothing_data();
    void cancelledSaveAsWritesNothing();
    void failedSaveAsLeavesTheProjectAsItWas_data();
    void failedSaveAsLeavesTheProjectAsItWas();
    void partSaveAsRenamesTheEntries_data();
    void partSaveAsRenamesTheEntries();
    void partRenamedInTheDefinition_data();
    void partRenamedInTheDefinition();
    void binaryPartRenamedInTheDefinition_data();
    void binaryPartRenamedInTheDefinition();
    void stateRenamedInTheDefinition_data();
    void stateRenamedInTheDefinition();
};

void TstMainWindowSaving::paletteQuestionOnlyForChangedPalettes_data()
{
    QTest::addColumn<bool>("paletteChanged");
    QTest::addColumn<bool>("ask");  // the setting "ask_save_palettes"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");  // kfm3.act holds the new colour
    QTest::addColumn<bool>("keptModified");
    QTest::newRow("only sounds changed") << false << true << int(QMessageBox::Yes) << false << false << false;
    QTest::newRow("palette changed, Yes") << true << true << int(QMessageBox::Yes) << true << true << false;
    QTest::newRow("palette changed, No") << true << true << int(QMessageBox::No) << true << false << true;
    QTest::newRow("palette changed, never asked") << true << false << int(QMessageBox::Yes) << false << false << false;
}

void TstMainWindowSaving::paletteQuestionOnlyForChangedPalettes()
{
    QFETCH(bool, paletteChanged);
    QFETCH(bool, ask);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    QFETCH(bool, keptModified);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openOldCharacter(kfm);
    if (QTest::currentTestFailed())
        return;
    QMugenModel::instance()->value(QStringLiteral("ask_save_palettes")) = ask;
    const QString act3 = QFileInfo(definition).absolutePath() + QStringLiteral("/kfm3.act");
    const QByteArray before = readFile(act3);
    if (paletteChanged)
        changePalette3();
    else
        project()->sounds.modified = true;

    prompt->calls.clear();
    prompt->buttons << QMessageBox::StandardButton(answer);
    action("file_save")->trigger();
    QCOMPARE(prompt->kinds(), asked ? QStringList{"question"} : QStringList{});
    if (asked) {
        QCOMPARE(prompt->calls.first().title, QStringLiteral("Save as..."));
        QVERIFY(prompt->calls.first().text.startsWith(PaletteQuestion));
        QCOMPARE(prompt->calls.first().defaultButton, QMessageBox::No);
    }
    QCOMPARE(readFile(act3) != before, written);
    if (written) {
        QRGBPal colours;
        QVERIFY(QRGBPalette(&colours).load(act3));
        QCOMPARE(colours[7].rgb(), QRGB(12, 34, 56));
    }
    QCOMPARE(project()->sprites.isModified(), keptModified);

    // The next Save asks again only for palettes still unsaved.
    prompt->calls.clear();
    prompt->buttons << QMessageBox::No;
    action("file_save")->trigger();
    QCOMPARE(prompt->kinds(), keptModified ? QStringList{"question"} : QStringList{});

    // Closing the tab asks about the unsaved palettes; No keeps it open.
    prompt->calls.clear();
    prompt->buttons << QMessageBox::No;
    QProject* open = project();
    controller()->fileClose();
    if (keptModified) {
        QCOMPARE(prompt->kinds(), QStringList{"question"});
        QCOMPARE(prompt->calls.first().text, QStringLiteral("Kung Fu Man: ") + Discard);
        QCOMPARE(project(), open);
        project()->sprites.setModified(false);
    } else {
        QVERIFY(prompt->calls.isEmpty());
    }
}

void TstMainWindowSaving::saveAsWritesThePaletteFiles_data()
{
    QTest::addColumn<bool>("ask");  // the setting "ask_save_palettes"
    QTest::newRow("palettes saved") << true;
    QTest::newRow("palettes never saved") << false;
}

void TstMainWindowSaving::saveAsWritesThePaletteFiles()
{
    QFETCH(bool, ask);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openOldCharacter(kfm);
    if (QTest::currentTestFailed())
        return;
    QMugenModel::instance()->value(QStringLiteral("ask_save_palettes")) = ask;
    changePalette3();
    const QString copy = folder->file(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(copy));

    prompt->calls.clear();
    prompt->fileNames << copy + QStringLiteral("/kfm.def");
    prompt->buttons << QMessageBox::No;  // not as UTF-8
    prompt->dialogs << answerSaveSpr(QStringLiteral("mugenBT"), nullptr);
    for (const char* name : {"kfm.sff", "kfm.air", "kfm.cmd", "kfm.cns", "kfm.snd"})
        prompt->fileNames << copy + QLatin1Char('/') + QLatin1String(name);
    action("file_saveas")->trigger();
    // A copy needs its palette files: nothing is asked about them.
    QCOMPARE(prompt->kinds(), (QStringList{"save", "question", "exec", "save", "save", "save", "save", "save"}));
    QCOMPARE(project()->definitions()->fileName(), copy + QStringLiteral("/kfm.def"));
    if (!ask) {
        // The palettes stay out of the files, which the copy holds as they are.
        const QString own = QFileInfo(definition).absolutePath();
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(readFile(copy + QStringLiteral("/kfm%1.act").arg(n)), readFile(own + QStringLiteral("/kfm%1.act").arg(n)));
        return;
    }

    // The files the new definition names are written beside it.
    QSprites& sprites = project()->sprites;
    for (int n = 1; n <= 3; ++n) {
        QRGBPal colours;
        QVERIFY(QRGBPalette(&colours).load(copy + QStringLiteral("/kfm%1.act").arg(n)));
        const uchar* held = sprites.paletteData(uint(sprites.findPalette(0, 1, qint16(n))));
        for (int i = 1; i < QRGBPal::Count; ++i)
            QCOMPARE(colours[i].rgb(), reinterpret_cast<const QRGBPal*>(held)->entries[i].rgb());
    }
    // Nothing is left unsaved: Save asks no palette question.
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY(!prompt->kinds().contains(QStringLiteral("question")));
}

void TstMainWindowSaving::restoredPalettesCountAsChanged()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openOldCharacter(kfm);
    if (QTest::currentTestFailed())
        return;
    QMugenModel::instance()->value(QStringLiteral("ask_save_palettes")) = true;
    action("file_backup")->trigger();
    prompt->calls.clear();
    loadFirstBackup();
    QCOMPARE(prompt->kinds(), QStringList{"exec"});

    // The palettes read from the backup are not in the project's files yet.
    prompt->calls.clear();
    prompt->buttons << QMessageBox::Yes;
    action("file_save")->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"question"});
    QVERIFY(prompt->calls.first().text.startsWith(PaletteQuestion));
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY(prompt->calls.isEmpty());
}

void TstMainWindowSaving::saveAfterLoadBackupWritesItBack_data()
{
    QTest::addColumn<QString>("changed");  // the file another program rewrites
    QTest::addColumn<int>("editor");       // the main editor of that part
    QTest::newRow("commands") << "kfm.cmd" << 3;
    QTest::newRow("animations") << "kfm.air" << 2;
    QTest::newRow("sprites") << "kfm.sff" << 1;
    QTest::newRow("sounds") << "kfm.snd" << 5;
}

void TstMainWindowSaving::saveAfterLoadBackupWritesItBack()
{
    QFETCH(QString, changed);
    QFETCH(int, editor);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm, true);
    if (QTest::currentTestFailed())
        return;
    const QString own = QFileInfo(definition).absolutePath();
    const QStringList stamps = QDir(own + QStringLiteral("/backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(stamps.size(), 1);
    const QString backup = own + QStringLiteral("/backup/") + stamps.first();
    QVERIFY(readFile(backup + QLatin1Char('/') + changed) == readFile(own + QLatin1Char('/') + changed));
    writeFile(own + QLatin1Char('/') + changed, QByteArray("changed by another program\r\n"));

    prompt->calls.clear();
    loadFirstBackup();
    QCOMPARE(prompt->kinds(), QStringList{"exec"});
    QProject* p = project();
    // Every part goes on with the project's own file.
    QCOMPARE(p->definitions()->fileName(), definition);
    QCOMPARE(p->sprites.path(), own + QStringLiteral("/kfm.sff"));
    QCOMPARE(p->animations.path, own + QStringLiteral("/kfm.air"));
    QCOMPARE(p->sounds.fileName, own + QStringLiteral("/kfm.snd"));
    QCOMPARE(p->commands()->fileName(), own + QStringLiteral("/kfm.cmd"));
    QCOMPARE(p->states(0)->fileName(), own + QStringLiteral("/kfm.cns"));
    // Only the part whose file differs from the backup's is modified.
    QCOMPARE(p->commands()->document->isModified(), changed == QLatin1String("kfm.cmd"));
    QCOMPARE(p->animations.modified, changed == QLatin1String("kfm.air"));
    QCOMPARE(p->sprites.isModified(), changed == QLatin1String("kfm.sff"));
    QCOMPARE(p->sounds.modified, changed == QLatin1String("kfm.snd"));
    QVERIFY(!p->states(0)->document->isModified());
    QVERIFY(!p->definitions()->document->isModified());
    // The part's editor shows it.
    controller()->setCurrentEditor(editor);
    QVERIFY2(controller()->leftPanel()->title().endsWith(QLatin1Char('*')),
             qPrintable(controller()->leftPanel()->title()));

    // Save writes the restored file back without asking for a name.
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
    QVERIFY(readFile(own + QLatin1Char('/') + changed) != "changed by another program\r\n");
    QProject reread(0, false);
    QVERIFY(reread.open(definition, 0, false, false));
    QCOMPARE(reread.sprites.count(), p->sprites.count());
    QCOMPARE(reread.animations.count(), p->animations.count());
    QCOMPARE(reread.sounds.count(), p->sounds.count());
    QCOMPARE(reread.commands()->text(), p->commands()->text());
}

void TstMainWindowSaving::saveAsNamesTheFilesItWrote()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    const QString own = QFileInfo(definition).absolutePath();
    QMap<QString, QByteArray> originals;
    for (const QString& name : QDir(own).entryList(QDir::Files))
        originals[name] = readFile(own + QLatin1Char('/') + name);
    const QString copy = folder->file(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(copy + QStringLiteral("/anim")));

    // The sprites and sounds keep the offered name; the actions go into a
    // folder of their own and the states under another name.
    prompt->calls.clear();
    prompt->fileNames << copy + QStringLiteral("/kfm.def");
    prompt->buttons << QMessageBox::No;  // not as UTF-8
    prompt->dialogs << answerSaveSpr(QStringLiteral("mugen10"), nullptr);
    prompt->fileNames << copy + QStringLiteral("/kfm.sff") << copy + QStringLiteral("/anim/moves.air")
                      << copy + QStringLiteral("/kfm.cmd") << copy + QStringLiteral("/states.cns")
                      << copy + QStringLiteral("/kfm.snd");
    action("file_saveas")->trigger();

    QStringList starts;
    for (const PromptCall& call : std::as_const(prompt->calls)) {
        if (call.kind == QLatin1String("save"))
            starts << call.dir;
    }
    // Each part's dialog starts in the new folder with the part's file name.
    QCOMPARE(starts.mid(1), (QStringList{copy + "/kfm.sff", copy + "/kfm.air", copy + "/kfm.cmd",
                                         copy + "/kfm.cns", copy + "/kfm.snd"}));
    QVERIFY(!prompt->kinds().contains(QStringLiteral("warning")));

    // The new definition names what was written; the originals are untouched.
    const QByteArray text = readFile(copy + QStringLiteral("/kfm.def"));
    QVERIFY2(text.contains("anim    = anim/moves.air"), text.constData());
    QVERIFY(text.contains("cns     = states.cns"));
    QVERIFY(text.contains("st      = states.cns"));
    QVERIFY(text.contains("sprite  = kfm.sff"));
    QVERIFY(text.contains("stcommon = common1.cns"));
    for (auto it = originals.cbegin(); it != originals.cend(); ++it)
        QVERIFY2(readFile(own + QLatin1Char('/') + it.key()) == it.value(), qPrintable(it.key()));

    // The copy opens as it was saved.
    controller()->openProject(copy + QStringLiteral("/kfm.def"));
    QProject* opened = project();
    QCOMPARE(opened->definitions()->fileName(), copy + QStringLiteral("/kfm.def"));
    QCOMPARE(opened->sprites.path(), copy + QStringLiteral("/kfm.sff"));
    QCOMPARE(opened->animations.path, copy + QStringLiteral("/anim/moves.air"));
    QCOMPARE(opened->commands()->fileName(), copy + QStringLiteral("/kfm.cmd"));
    QCOMPARE(opened->sounds.fileName, copy + QStringLiteral("/kfm.snd"));
    QCOMPARE(opened->statesCount(), 1);
    QCOMPARE(opened->states(0)->fileName(), copy + QStringLiteral("/states.cns"));
    QVERIFY(opened->animations.count() > 0);
}

void TstMainWindowSaving::failedSaveNamesTheFile_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("answer");
    QTest::newRow("definition, Save as taken") << "kfm.def" << int(QMessageBox::Yes);
    QTest::newRow("definition, Save as declined") << "kfm.def" << int(QMessageBox::No);
    QTest::newRow("part after the definition") << "kfm.cmd" << int(QMessageBox::Yes);
}

void TstMainWindowSaving::failedSaveNamesTheFile()
{
    QFETCH(QString, failing);
    QFETCH(int, answer);
    PARVANE_REQUIRE_FULL_DISK();
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    const QString own = QFileInfo(definition).absolutePath();
    const QByteArray before = readFile(own + QLatin1Char('/') + failing);
    typeAtLineEnd(project()->definitions(), 0, QStringLiteral(" edited"));
    typeAtLineEnd(project()->commands(), 0, QStringLiteral(" edited"));

    prompt->calls.clear();
    prompt->buttons << QMessageBox::StandardButton(answer);
    {
        FailingFiles full({failing});
        action("file_save")->trigger();
    }
    // First the file that could not be written, then Save as when taken.
    QVERIFY(!prompt->calls.isEmpty());
    const PromptCall told = prompt->calls.first();
    QCOMPARE(told.kind, QStringLiteral("question"));
    QVERIFY2(told.text.contains(QDir::toNativeSeparators(own + QLatin1Char('/') + failing)), qPrintable(told.text));
    QVERIFY(told.text.startsWith(QStringLiteral("Could not write")));
    const QStringList rest = prompt->kinds().mid(1);
    QCOMPARE(rest, answer == QMessageBox::Yes ? QStringList{"save"} : QStringList{});
    if (answer == QMessageBox::Yes)
        QCOMPARE(prompt->calls.at(1).title, QStringLiteral("Save project"));
    // The file on disk is as it was, and the edit is still unsaved.
    QCOMPARE(readFile(own + QLatin1Char('/') + failing), before);
    QVERIFY(project()->commands()->document->isModified());
}

void TstMainWindowSaving::cancelledSaveAsWritesNothing_data()
{
    QTest::addColumn<bool>("versionTaken");  // the SFF version dialog is accepted
    QTest::addColumn<int>("named");          // the parts named before the cancelled dialog
    QTest::newRow("version dialog") << false << 0;
    QTest::newRow("sprites' name") << true << 0;
    QTest::newRow("commands' name") << true << 2;
    QTest::newRow("sounds' name, the last") << true << 4;
}

void TstMainWindowSaving::cancelledSaveAsWritesNothing()
{
    QFETCH(bool, versionTaken);
    QFETCH(int, named);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    const QString own = QFileInfo(definition).absolutePath();
    typeAtLineEnd(project()->commands(), 0, QStringLiteral(" edited"));
    const QStringList before = projectState(project());
    const QString copy = folder->file(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(copy));

    prompt->calls.clear();
    prompt->fileNames << copy + QStringLiteral("/kfm.def");
    prompt->buttons << QMessageBox::No;  // not as UTF-8
    prompt->dialogs << answerSaveSpr(versionTaken ? versionButton(project()->sprites.version()) : QString(), nullptr);
    for (int i = 0; i < named; ++i)
        prompt->fileNames << copy + QLatin1Char('/') + PartNames.at(i);
    prompt->fileNames << QString();  // cancelled
    action("file_saveas")->trigger();

    // No question after the cancelled one, nothing written, nothing moved.
    const QStringList asked = prompt->kinds();
    QCOMPARE(asked.count(QStringLiteral("save")), 1 + (versionTaken ? named + 1 : 0));
    QVERIFY2(!asked.contains(QStringLiteral("warning")), qPrintable(asked.join(", ")));
    QCOMPARE(QDir(copy).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(projectState(project()), before);

    // Save writes the edits into the project's own files.
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY2(!prompt->kinds().contains(QStringLiteral("save")), qPrintable(prompt->kinds().join(", ")));
    QVERIFY(readFile(own + QStringLiteral("/kfm.cmd")).contains(" edited"));
    QCOMPARE(QDir(copy).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TstMainWindowSaving::failedSaveAsLeavesTheProjectAsItWas_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("the definition, written last") << "kfm.def";
    QTest::newRow("the sounds, the last part") << "kfm.snd";
    QTest::newRow("the commands") << "kfm.cmd";
}

void TstMainWindowSaving::failedSaveAsLeavesTheProjectAsItWas()
{
    QFETCH(QString, failing);
    PARVANE_REQUIRE_FULL_DISK();
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    typeAtLineEnd(project()->commands(), 0, QStringLiteral(" edited"));
    const QStringList before = projectState(project());
    const QString copy = folder->file(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(copy + QStringLiteral("/anim")));
    writeFile(copy + QStringLiteral("/kfm.air"), "the new folder's own");

    prompt->calls.clear();
    prompt->fileNames << copy + QStringLiteral("/kfm.def");
    prompt->buttons << QMessageBox::No;  // not as UTF-8
    prompt->dialogs << answerSaveSpr(versionButton(project()->sprites.version()), nullptr);
    for (const QString& name : PartNames)
        prompt->fileNames << copy + QLatin1Char('/') + name;
    {
        FailingFiles full({failing});
        action("file_saveas")->trigger();
    }
    const PromptCall told = prompt->calls.last();
    QCOMPARE(told.kind, QStringLiteral("warning"));
    QVERIFY2(told.text.contains(QDir::toNativeSeparators(copy + QLatin1Char('/') + failing)), qPrintable(told.text));
    // The project's text and every path are those before Save as; no file
    // took its place in the new folder, whose own file stays as it was.
    QCOMPARE(projectState(project()), before);
    QCOMPARE(QDir(copy).entryList(QDir::Files), QStringList{"kfm.air"});
    QCOMPARE(readFile(copy + QStringLiteral("/kfm.air")), QByteArray("the new folder's own"));

    // Save goes on in the project's own folder, and it opens what was saved.
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
    QProject reread(0, false);
    QVERIFY(reread.open(definition, 0, false, false));
    QCOMPARE(reread.commands()->text(), project()->commands()->text());
    QCOMPARE(reread.sprites.path(), QFileInfo(definition).absolutePath() + QStringLiteral("/kfm.sff"));
}

void TstMainWindowSaving::partSaveAsRenamesTheEntries_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");     // the new name, in the project's folder
    QTest::addColumn<bool>("utf8Asked");   // the editor asks whether to write UTF-8
    QTest::addColumn<QStringList>("lines"); // the entries the definition then holds
    QTest::newRow("sprites") << 1 << "spr_saveas" << "kfm-v1.sff" << false << QStringList{"sprite  = kfm-v1.sff"};
    QTest::newRow("animations into a folder")
        << 2 << "air_saveas" << "anim/moves.air" << true << QStringList{"anim    = anim/moves.air"};
    QTest::newRow("commands") << 3 << "cmd_saveas" << "kfm2.cmd" << true << QStringList{"cmd     = kfm2.cmd"};
    QTest::newRow("states, under both keys")
        << 4 << "st_saveas" << "states.cns" << true << QStringList{"cns     = states.cns", "st      = states.cns"};
    QTest::newRow("sounds") << 5 << "snd_saveas" << "kfm2.snd" << false << QStringList{"sound   = kfm2.snd"};
}

void TstMainWindowSaving::partSaveAsRenamesTheEntries()
{
    QFETCH(int, editor);
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(bool, utf8Asked);
    QFETCH(QStringList, lines);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    const QString own = QFileInfo(definition).absolutePath();
    QVERIFY(QDir().mkpath(own + QStringLiteral("/anim")));
    QSyntaxTextEditor* text = project()->definitions();
    const QString before = text->text();
    QVERIFY(!text->document->isModified());

    controller()->setCurrentEditor(editor);
    prompt->calls.clear();
    if (editor == 1)
        prompt->dialogs << answerSaveSpr(versionButton(project()->sprites.version()), nullptr);
    prompt->fileNames << own + QLatin1Char('/') + file;
    if (utf8Asked)
        prompt->buttons << QMessageBox::No;
    trigger(command.toLatin1().constData());
    QVERIFY2(!prompt->kinds().contains(QStringLiteral("warning")), qPrintable(prompt->kinds().join(", ")));
    QVERIFY(QFileInfo::exists(own + QLatin1Char('/') + file));

    // The definition follows, modified, as one undo step.
    for (const QString& line : lines)
        QVERIFY2(text->text().contains(line), qPrintable(text->text()));
    QVERIFY(text->document->isModified());
    // Undone in the definition's editor, the caret goes to the first entry
    // renamed, not to the first line; redone, behind the last.
    const QStringList after = text->text().split(QLatin1Char('\n'));
    const auto lineOf = [&](const QString& entry) {
        for (int i = 0; i < after.size(); ++i) {
            if (after.at(i).contains(entry))
                return i;
        }
        return -1;
    };
    controller()->setCurrentEditor(MainEditor::Definitions);
    auto* page = qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text));
    QVERIFY(page && page->editor->document() == text->document);
    action("edit_undo")->trigger();
    QCOMPARE(text->text(), before);
    QCOMPARE(page->editor->textCursor().blockNumber(), lineOf(lines.first()));
    action("edit_redo")->trigger();
    QCOMPARE(page->editor->textCursor().blockNumber(), lineOf(lines.last()));

    // Project > Save writes a definition that opens what was saved.
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
    QProject reread(0, false);
    QVERIFY(reread.open(definition, 0, false, false));
    const QString saved = own + QLatin1Char('/') + file;
    const QStringList paths{reread.sprites.path(), reread.animations.path, reread.commands()->fileName(),
                            reread.statesCount() > 0 ? reread.states(0)->fileName() : QString(),
                            reread.sounds.fileName};
    QCOMPARE(paths.at(editor - 1), saved);
}

void TstMainWindowSaving::partRenamedInTheDefinition_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("exists");  // kfm2.cmd is there before the Save
    QTest::newRow("Yes: written as kfm2.cmd") << int(QMessageBox::Yes) << false;
    QTest::newRow("Yes: kfm2.cmd replaced") << int(QMessageBox::Yes) << true;
    QTest::newRow("No: kfm.cmd named again") << int(QMessageBox::No) << false;
    QTest::newRow("Cancel: nothing saved") << int(QMessageBox::Cancel) << false;
}

void TstMainWindowSaving::partRenamedInTheDefinition()
{
    QFETCH(int, answer);
    QFETCH(bool, exists);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    const QString own = QFileInfo(definition).absolutePath();
    const QString kfm2 = own + QStringLiteral("/kfm2.cmd");
    if (exists)
        writeFile(kfm2, QByteArray("; another command file\r\n"));
    const QByteArray definitionBefore = readFile(definition);
    const QByteArray commandsBefore = readFile(own + QStringLiteral("/kfm.cmd"));
    typeAtLineEnd(project()->commands(), 0, QStringLiteral(" edited"));
    QSyntaxTextEditor* text = project()->definitions();
    const int line = text->text().split(QLatin1Char('\n')).indexOf(QStringLiteral("cmd     = kfm.cmd           ;Command set"));
    QVERIFY(line >= 0);
    const QTextBlock block = text->document->findBlockByNumber(line);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + int(block.text().indexOf(QStringLiteral("kfm.cmd"))) + 3);
    cursor.insertText(QStringLiteral("2"));

    prompt->calls.clear();
    prompt->buttons << QMessageBox::StandardButton(answer);
    action("file_save")->trigger();
    // One question, before anything is written.
    QCOMPARE(prompt->kinds(), QStringList{"question"});
    const PromptCall asked = prompt->calls.first();
    QVERIFY2(asked.text.contains(QStringLiteral("kfm2.cmd, kept in kfm.cmd")), qPrintable(asked.text));
    QCOMPARE(asked.text.contains(QStringLiteral("(kfm2.cmd exists and will be replaced)")), exists);
    QCOMPARE(asked.defaultButton, QMessageBox::Cancel);

    const QByteArray written = readFile(definition);
    switch (answer) {
    case QMessageBox::Yes:
        QCOMPARE(project()->commands()->fileName(), kfm2);
        QVERIFY(readFile(kfm2).contains(" edited"));
        QCOMPARE(readFile(own + QStringLiteral("/kfm.cmd")), commandsBefore);
        QVERIFY(written.contains("cmd     = kfm2.cmd"));
        break;
    case QMessageBox::No:
        QCOMPARE(project()->commands()->fileName(), own + QStringLiteral("/kfm.cmd"));
        QVERIFY(readFile(own + QStringLiteral("/kfm.cmd")).contains(" edited"));
        QVERIFY(written.contains("cmd     = kfm.cmd"));
        QVERIFY(!QFileInfo::exists(kfm2));
        break;
    default:
        QCOMPARE(written, definitionBefore);
        QCOMPARE(readFile(own + QStringLiteral("/kfm.cmd")), commandsBefore);
        QVERIFY(project()->commands()->document->isModified());
        return;
    }
    // The definition opens what was saved, and the next Save asks nothing.
    QProject reread(0, false);
    QVERIFY(reread.open(definition, 0, false, false));
    QCOMPARE(reread.commands()->text(), project()->commands()->text());
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
}

void TstMainWindowSaving::binaryPartRenamedInTheDefinition_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");  // the part's own file, renamed with a 2 before its suffix
    QTest::addColumn<int>("answer");
    const int yes = int(QMessageBox::Yes);
    const int no = int(QMessageBox::No);
    QTest::newRow("sprites, Yes") << int(QProjectFile::Sprites) << "kfm.sff" << yes;
    QTest::newRow("sprites, No") << int(QProjectFile::Sprites) << "kfm.sff" << no;
    QTest::newRow("animations, Yes") << int(QProjectFile::Animations) << "kfm.air" << yes;
    QTest::newRow("animations, No") << int(QProjectFile::Animations) << "kfm.air" << no;
    QTest::newRow("sounds, Yes") << int(QProjectFile::Sounds) << "kfm.snd" << yes;
    QTest::newRow("sounds, No") << int(QProjectFile::Sounds) << "kfm.snd" << no;
}

// The sprite, animation and sound files renamed in the definition while the
// part holds changes are asked about at Save as the command file is.
void TstMainWindowSaving::binaryPartRenamedInTheDefinition()
{
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(int, answer);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    const QString own = QFileInfo(definition).absolutePath();
    const QString renamed = QString(file).replace(QStringLiteral("."), QStringLiteral("2."));
    const QByteArray ownBefore = readFile(own + QLatin1Char('/') + file);
    const auto partFile = [&](QProject* of) { return of->partFile(QProjectFile(kind), 0); };
    switch (QProjectFile(kind)) {
    case QProjectFile::Sprites:
        project()->sprites.setModified(true);
        break;
    case QProjectFile::Animations:
        project()->animations.modified = true;
        break;
    default:
        project()->sounds.modified = true;
        break;
    }
    QSyntaxTextEditor* text = project()->definitions();
    const QStringList lines = text->text().split(QLatin1Char('\n'));
    int line = -1;
    for (int i = 0; i < lines.size() && line < 0; ++i) {
        if (lines.at(i).contains(QStringLiteral("= %1").arg(file)))
            line = i;
    }
    QVERIFY(line >= 0);
    const QTextBlock block = text->document->findBlockByNumber(line);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + int(block.text().indexOf(file)) + 3);
    cursor.insertText(QStringLiteral("2"));

    prompt->calls.clear();
    prompt->buttons << QMessageBox::StandardButton(answer);
    action("file_save")->trigger();
    QVERIFY2(!prompt->kinds().isEmpty() && prompt->kinds().first() == QLatin1String("question"),
             qPrintable(prompt->kinds().join(' ')));
    const QString asked = prompt->calls.first().text;
    QVERIFY2(asked.contains(QStringLiteral("%1, kept in %2").arg(renamed, file)), qPrintable(asked));

    const QByteArray written = readFile(definition);
    if (answer == QMessageBox::Yes) {
        // Written where the definition now points; the old file as it was.
        QCOMPARE(partFile(project()), own + QLatin1Char('/') + renamed);
        QVERIFY(QFileInfo(own + QLatin1Char('/') + renamed).isFile());
        QCOMPARE(readFile(own + QLatin1Char('/') + file), ownBefore);
        QVERIFY(written.contains(QStringLiteral("= %1").arg(renamed).toLatin1()));
    } else {
        // The definition names the part's own file again, which holds the save.
        QCOMPARE(partFile(project()), own + QLatin1Char('/') + file);
        QVERIFY(!QFileInfo::exists(own + QLatin1Char('/') + renamed));
        QVERIFY(written.contains(QStringLiteral("= %1").arg(file).toLatin1()));
    }
    // The definition opens what was saved, and the next Save asks nothing.
    QProject reread(0, false);
    QVERIFY(reread.open(definition, 0, false, false));
    QCOMPARE(partFile(&reread), partFile(project()));
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
}

void TstMainWindowSaving::stateRenamedInTheDefinition_data()
{
    QTest::addColumn<QString>("line");    // the entry's line in the definition
    QTest::addColumn<QString>("from");    // its value, and the file the states are kept in
    QTest::addColumn<QString>("to");      // the value the author types
    QTest::addColumn<bool>("edited");     // the states hold unsaved edits
    QTest::addColumn<bool>("exists");     // the new name's file is there before the Save
    QTest::addColumn<int>("answer");      // NoButton: nothing is asked
    const QString st2 = QStringLiteral("st2     = attack.cns");
    const QString st = QStringLiteral("st      = kfm.cns           ;States");
    const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel, none = QMessageBox::NoButton;
    QTest::newRow("st2 renamed, edited, Yes") << st2 << "attack.cns" << "attack2.cns" << true << false << yes;
    QTest::newRow("st2 renamed, edited, No") << st2 << "attack.cns" << "attack2.cns" << true << false << no;
    QTest::newRow("st2 renamed, edited, Cancel") << st2 << "attack.cns" << "attack2.cns" << true << false << cancel;
    QTest::newRow("st2 renamed to a missing file, Yes")
        << st2 << "attack.cns" << "attack2.cns" << false << false << yes;
    QTest::newRow("st2 turned to another file, unedited")
        << st2 << "attack.cns" << "other.cns" << false << true << none;
    QTest::newRow("st renamed, cns kept, Yes") << st << "kfm.cns" << "kfm2.cns" << true << false << yes;
    QTest::newRow("st renamed, cns kept, No") << st << "kfm.cns" << "kfm2.cns" << true << false << no;
}

// A state entry renamed in the definition is matched by its key: Save asks
// whether the states go under the new name (as well, while another key
// still names their file), the entry goes back, or nothing is saved.
void TstMainWindowSaving::stateRenamedInTheDefinition()
{
    QFETCH(QString, line);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, edited);
    QFETCH(bool, exists);
    QFETCH(int, answer);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(prepare());
    definition = copyProject(kfm, QStringLiteral("kfm"));
    QVERIFY(!definition.isEmpty());
    const QString own = QFileInfo(definition).absolutePath();
    const auto file = [&](const QString& name) { return own + QLatin1Char('/') + name; };
    QByteArray text = readFile(definition);
    text.replace("st      = kfm.cns           ;States\r\n",
                 "st      = kfm.cns           ;States\r\nst2     = attack.cns\r\n");
    writeFile(definition, text);
    writeFile(file(QStringLiteral("attack.cns")), "[Statedef 7000]\r\ntype = S\r\n");
    if (exists)
        writeFile(file(to), "[Statedef 7100]\r\ntype = S\r\n");
    start();
    showWindow();
    QMugenModel::instance()->value(QStringLiteral("backup_onload")) = false;
    controller()->openProject(definition);
    QSyntaxTextEditor* states = stateKeptIn(project(), from);
    QVERIFY(states);
    const QByteArray definitionBefore = readFile(definition);
    const QByteArray statesBefore = readFile(file(from));
    const QByteArray targetBefore = readFile(file(to));
    if (edited)
        typeAtLineEnd(states, 0, QStringLiteral(" ; edited"));
    QVERIFY(renameEntry(project()->definitions(), line, from, to));
    const bool cnsKept = from == QLatin1String("kfm.cns");

    prompt->calls.clear();
    if (answer != QMessageBox::NoButton)
        prompt->buttons << QMessageBox::StandardButton(answer);
    action("file_save")->trigger();
    const QString key = cnsKept ? QStringLiteral("st") : QStringLiteral("st2");
    if (answer == QMessageBox::NoButton) {
        QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
    } else {
        QCOMPARE(prompt->kinds(), QStringList{"question"});
        const QString asked = prompt->calls.first().text;
        QString expected = QStringLiteral("%1 = %2, kept in %3").arg(key, to, from);
        if (cnsKept)
            expected += QStringLiteral(" (which cns still names: Yes writes it under both names)");
        QVERIFY2(asked.contains(expected + QLatin1Char('\n')), qPrintable(asked));
        QCOMPARE(prompt->calls.first().defaultButton, QMessageBox::Cancel);
    }

    const QByteArray written = readFile(definition);
    const QByteArray entry = (line.left(line.indexOf(from)) + to).toUtf8();
    const QByteArray putBack = (line.left(line.indexOf(from)) + from).toUtf8();
    const QByteArray edit = edited ? QByteArray(" ; edited") : QByteArray();
    switch (answer) {
    case QMessageBox::Yes:
        QVERIFY(written.contains(entry));
        QVERIFY(readFile(file(to)).contains("[Statedef") && readFile(file(to)).contains(edit));
        QCOMPARE(states->fileName(), cnsKept ? file(from) : file(to));
        // The file another key still names has the edits too; one no key names is left as it was.
        if (cnsKept) {
            QVERIFY(written.contains("cns     = kfm.cns"));
            QVERIFY(readFile(file(from)).contains(edit));
        } else {
            QCOMPARE(readFile(file(from)), statesBefore);
        }
        break;
    case QMessageBox::No:
        QVERIFY(written.contains(putBack));
        QVERIFY(!written.contains(entry));
        QCOMPARE(states->fileName(), file(from));
        QVERIFY(readFile(file(from)).contains(edit));
        QVERIFY(!QFileInfo::exists(file(to)));
        break;
    case QMessageBox::Cancel:
        QCOMPARE(written, definitionBefore);
        QCOMPARE(readFile(file(from)), statesBefore);
        QVERIFY(!QFileInfo::exists(file(to)));
        QVERIFY(states->document->isModified());
        return;
    default:
        QVERIFY(written.contains(entry));
        QCOMPARE(readFile(file(to)), targetBefore);
        QCOMPARE(readFile(file(from)), statesBefore);
        break;
    }
    // What the definition names opens with what was saved, and the next Save asks nothing.
    QProject reread(0, false);
    QVERIFY(reread.open(definition, 0, false, false));
    QSyntaxTextEditor* named = stateKeptIn(&reread, answer == QMessageBox::No ? from : to);
    QVERIFY(named);
    if (answer != QMessageBox::NoButton)
        QCOMPARE(named->text(), states->text());
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
}

QTEST_MAIN(TstMainWindowSaving)
#include "tst_mainwindowsaving.moc"
