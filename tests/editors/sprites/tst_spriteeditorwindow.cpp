// The sprite editor as a user meets it in the whole window on the sample
// character: every sprite shows when stepped through, the Action list runs
// its rows, the version question writes a never-saved archive, and a picture
// of sprite 0,0 with rulers and onion skin is written as
// "sprite-editor-kfm.png" to the working folder (run it under Xvfb to see
// the real platform's drawing).

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionlist.h"
#include "interface/controls/qclickablelabel.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/imagewindow/imgedit.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "imageeditor/qimagecanvas.h"
#include "sprites/codecs/qpcxcachefilter.h"
#include "media/render/qsprrender.h"
#include "tests/support/fixturefiles.h"
#include "tests/editors/sprites/savesprscript.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/heldpairs.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <memory>

class TstSpriteEditorWindow : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QSpritesEditor* editor() { return qobject_cast<QSpritesEditor*>(controller()->editor(MainEditor::Sprites)); }
    QAnimSpriteWorkspace* workspace() { return qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas)); }
    QString labelText(const char* control)
    {
        auto* label = qobject_cast<QLabel*>(controller()->controlWidget(QLatin1String(control), 0));
        return label ? label->text() : QString();
    }
    void start()
    {
        for (const char* data : {"presets", "iconsets", "styles", "colorsets", "shortcuts.xml"})
            folder->copyData(QLatin1String(data));
        window = std::make_unique<MainWindow>();
        showWindow();
    }

    // Opens a copy of the sample character's folder in the sprite editor.
    void openSampleCopy(const QString& kfm)
    {
        const QString copy = copyProject(kfm, "kfm");
        QVERIFY(!copy.isEmpty());
        start();
        controller()->openProject(copy);
        controller()->setCurrentEditor(MainEditor::Sprites);
    }

private slots:
    void init() { folder = std::make_unique<TempAppFolder>(); }
    void cleanup()
    {
        reset();
    }

    void everySpriteOfTheSampleShows();
    void actionListRunsItsRows();
    void statusLabelsFollowTheEditor();
    void neverSavedArchiveAsksItsVersion_data();
    void neverSavedArchiveAsksItsVersion();
    void screenshot();
    void handEditsReachTheDisk();
    void imageCommandsReachTheDisk();
    void onionLabelFollowsTheProject();
    void imageEditorOpensOnScreen();
    void archiveRefusalsInABox_data();
    void archiveRefusalsInABox();
    void cutPcxRefused_data();
    void cutPcxRefused();
    void addedPairsTaken_data();
    void addedPairsTaken();
    void pairFieldTaken_data();
    void pairFieldTaken();
    void importedPairsTaken_data();
    void importedPairsTaken();
};

void TstSpriteEditorWindow::everySpriteOfTheSampleShows()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    controller()->openProject(kfm);
    QSprites& sprites = controller()->project()->sprites;
    QVERIFY(sprites.count() > 100);
    controller()->setCurrentEditor(MainEditor::Sprites);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Sprites));
    QSprRender* view = workspace()->renderer();
    QWidget* host = workspace()->hostWidget();
    QVERIFY(host->isVisible());
    QVERIFY(host->width() > 300 && host->height() > 300);
    auto* bar = qobject_cast<QAbstractSlider*>(controller()->controlWidget("spr_sel", 0));
    QCOMPARE(bar->maximum(), sprites.count() - 1);

    int checked = 0;
    for (int i = 0; i < sprites.count(); ++i) {
        // The user's scroll bar drives the selection.
        bar->setValue(i);
        const SpriteInfo info = sprites.info(uint(i));
        QCOMPARE(int(sprites.index()), i);
        QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("%1 / %2").arg(i + 1).arg(sprites.count()));
        QCOMPARE(view->current, i);
        QCOMPARE(view->spriteInfo, info);
        const QImage expected = sprites.image(uint(i), -1);
        QVERIFY2(!expected.isNull(), qPrintable(QString::number(i)));
        QCOMPARE(view->image.size(), expected.size());
        QCOMPARE(spritetest::pixels(view->image), spritetest::pixels(expected));

        // On screen: an opaque pixel of the sprite that falls on the host has the sprite's colour.
        const QImage shot = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const float s = view->scale();
        bool found = false;
        for (int y = 0; y < expected.height() && !found; y += 3) {
            for (int x = 0; x < expected.width() && !found; x += 3) {
                const int v = expected.pixelIndex(x, y);
                if (v == 0)
                    continue;
                const QPoint on(int(view->spriteRect.left() + s * x + s / 2),
                                int(view->spriteRect.top() + s * y + s / 2));
                // Clear of the rulers along the top and left edges.
                if (on.x() < 40 || on.y() < 40 || on.x() >= shot.width() || on.y() >= shot.height())
                    continue;
                found = true;
                QCOMPARE(QColor(shot.pixel(on)).rgb(), QColor(view->colorTable.value(v)).rgb());
            }
        }
        checked += found;
    }
    // Sprites far off the axis may lie outside the view; nearly all are seen.
    QVERIFY2(checked > sprites.count() * 9 / 10, qPrintable(QString::number(checked)));
    QVERIFY(!sprites.isModified());
}

// Leaving the states editor for a canvas editor leaves none of its line and
// syntax texts in the status bar; going back brings them again.
void TstSpriteEditorWindow::statusLabelsFollowTheEditor()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    const auto label = [&](int i) { return controller()->statusLabel(i)->text(); };
    controller()->setCurrentEditor(MainEditor::States);
    QVERIFY2(label(0).startsWith("Line: "), qPrintable(label(0)));
    QVERIFY2(label(2).startsWith("Syntax error count: "), qPrintable(label(2)));

    controller()->setCurrentEditor(MainEditor::Sprites);
    QCOMPARE(label(0), QString());
    QCOMPARE(label(1), QString());
    QCOMPARE(label(2), QAnimSpriteWorkspace::versionText(controller()->project()->sprites.version()));

    controller()->setCurrentEditor(MainEditor::States);
    controller()->setCurrentEditor(MainEditor::Animations);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(label(i), QString());

    controller()->setCurrentEditor(MainEditor::States);
    QVERIFY2(label(0).startsWith("Line: "), qPrintable(label(0)));
    QVERIFY(label(3).startsWith("Project: "));
}

void TstSpriteEditorWindow::actionListRunsItsRows()
{
    start();
    controller()->actions()->find("view_actions")->setChecked(true);
    controller()->setCurrentEditor(MainEditor::Sprites);
    auto* list = window->findChild<QAbstractItemView*>("actList");
    QVERIFY(list);
    QActionList* rows = controller()->actions()->actionList();
    int zoomIn = -1;
    int disabled = -1;
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->action(row)->key() == "view_zoomin")
            zoomIn = row;
        if (!rows->action(row)->isEnabled() && disabled < 0)
            disabled = row;
    }
    QVERIFY(zoomIn >= 0);
    QVERIFY(disabled >= 0);
    QSprRender* view = workspace()->renderer();
    const int level = view->zoomLevel;
    emit list->clicked(rows->index(zoomIn));
    QCOMPARE(int(view->zoomLevel), level + 1);
    // A disabled row does nothing.
    QSignalSpy triggered(rows->action(disabled), &QAction::triggered);
    emit list->clicked(rows->index(disabled));
    QCOMPARE(triggered.count(), 0);
}

void TstSpriteEditorWindow::neverSavedArchiveAsksItsVersion_data()
{
    QTest::addColumn<QString>("pick");  // empty: cancel
    QTest::addColumn<quint32>("version");
    QTest::newRow("cancel writes nothing") << QString() << 0u;
    QTest::newRow("1.0") << "mugen10" << 0x02000000u;
    QTest::newRow("1.1") << "mugen11" << 0x02000100u;
}

void TstSpriteEditorWindow::neverSavedArchiveAsksItsVersion()
{
    QFETCH(QString, pick);
    QFETCH(quint32, version);
    start();
    QProject* project = controller()->project();
    QSprites& sprites = project->sprites;
    sprites.setRecordUndo(false);
    const QRGBPal colours = spritetest::palette(1);
    sprites.addPalette(colours.bytes(), false, 1, 1);
    spritetest::addSprite(sprites, 0, 0, spritetest::patternImage(16, 12, 3));
    sprites.setRecordUndo(true);

    const QString definition = folder->file("made/made.def");
    const QString archive = folder->file("made/made.sff");
    QVERIFY(QDir().mkpath(folder->file("made")));
    ScriptedPrompt prompt;
    prompt.fileNames << definition;        // Save as: the definition file
    prompt.buttons << QMessageBox::No;     // not as UTF-8
    prompt.dialogs << answerSaveSpr(pick, nullptr);
    prompt.fileNames << archive;           // the archive's own name
    controller()->fileSave();
    QVERIFY(prompt.kinds().contains("exec"));
    if (pick.isEmpty()) {
        // Cancelled: neither the archive's name is asked nor the file written.
        QCOMPARE(prompt.kinds().count("save"), 1);
        QVERIFY(!QFile::exists(archive));
        return;
    }
    QVERIFY(QFile::exists(archive));
    QSprites reread(nullptr, 0, false);
    QVERIFY(reread.loadSff(archive, true, false));
    QCOMPARE(reread.version(), version);
    QCOMPARE(reread.count(), 1);
}

void TstSpriteEditorWindow::screenshot()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    controller()->openProject(kfm);
    QSprites& sprites = controller()->project()->sprites;
    controller()->setCurrentEditor(MainEditor::Sprites);
    QSpritesEditor* sprite = editor();
    const int standing = sprites.find(0, 0, 0);
    QVERIFY(standing >= 0);
    // The onion image: a crouching pose, which differs plainly from the standing one.
    const int other = sprites.find(0, 10, 0) >= 0 ? sprites.find(0, 10, 0) : standing + 10;
    QCOMPARE(workspace()->renderer()->showRulers, true);
    sprite->definePos(other);
    qobject_cast<QAbstractButton*>(controller()->controlWidget("spr_onion_skin", 0))->setChecked(true);
    sprite->definePos(standing);
    QCOMPARE(labelText("spr_sel_lb"), QStringLiteral("%1 / %2").arg(standing + 1).arg(sprites.count()));
    QCOMPARE(workspace()->renderer()->onionSprite, other);
    emit workspace()->renderer()->cursorChanged(QPoint(0, 0));
    QCOMPARE(controller()->statusLabel(2)->text(), QStringLiteral("Version: 2.0.0.0"));
    QTest::qWait(50);
    const QString shot = QDir::current().absoluteFilePath("sprite-editor-kfm.png");
    QVERIFY(window->grab().save(shot));
    qInfo("picture written to %s", qPrintable(shot));
}

namespace {
struct Seen
{
    SpriteInfo info;
    QSize size;
    QByteArray pixels;
};

QList<Seen> seen(const QSprites& sprites)
{
    QList<Seen> all;
    for (int i = 0; i < sprites.count(); ++i)
        all.append({sprites.info(uint(i)), QSize(sprites.size(uint(i)).width, sprites.size(uint(i)).height),
                    spritetest::pixels(sprites.image(uint(i), -1))});
    return all;
}
}  // namespace

// On a copy of the sample character: sprite 0,0 dragged 5 pixels on the
// canvas, another renumbered through the panel and nudged, a third aligned
// with the guides; saved as 2.00 and as 1.01, each file read back holds
// exactly those changes. A picture after the drag is written as
// "sprite-editing-kfm.png".
void TstSpriteEditorWindow::handEditsReachTheDisk()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    QSpritesEditor* sprite = editor();
    QSprRender* view = workspace()->renderer();
    QList<Seen> expected = seen(sprites);

    // Drag the standing sprite 5 pixels to the right at 1:1.
    const int standing = sprites.find(0, 0, 0);
    QVERIFY(standing >= 0);
    sprite->definePos(standing);
    view->setZoomLevel(2);
    view->refresh();
    QWidget* host = workspace()->hostWidget();
    const QPoint grab = view->spriteRect.center();
    QTest::mousePress(host, Qt::LeftButton, Qt::NoModifier, grab);
    for (int dx = 1; dx <= 5; ++dx)
        QTest::mouseMove(host, grab + QPoint(dx, 0));
    QTest::mouseRelease(host, Qt::LeftButton, Qt::NoModifier, grab + QPoint(5, 0));
    expected[standing].info.x = qint16(expected[standing].info.x - 5);
    QCOMPARE(sprites.info(uint(standing)).x, expected[standing].info.x);
    QCOMPARE(sprites.undoStack()->count(), 1);
    QTest::qWait(50);
    QVERIFY(window->grab().save(QDir::current().absoluteFilePath("sprite-editing-kfm.png")));

    // Another sprite: a new group through the panel, then one pixel up.
    const int renumbered = sprites.find(0, 5, 0) >= 0 ? sprites.find(0, 5, 0) : standing + 3;
    sprite->definePos(renumbered);
    qobject_cast<QSpinBox*>(controller()->controlWidget("spr_grp", 0))->setValue(4321);
    controller()->actions()->find("spr_pos_up")->trigger();
    expected[renumbered].info.group = 4321;
    expected[renumbered].info.y = qint16(expected[renumbered].info.y + 1);

    // A third: its bottom centre on the guides' crossing.
    const int aligned = sprites.find(0, 20, 0) >= 0 ? sprites.find(0, 20, 0) : standing + 6;
    sprite->definePos(aligned);
    view->guide = QPoint(0, 0);
    controller()->actions()->find("spr_align_bottomcenter")->trigger();
    expected[aligned].info.x = qint16(expected[aligned].size.width() / 2);
    expected[aligned].info.y = qint16(expected[aligned].size.height());
    QVERIFY(controller()->leftPanel());

    struct Target
    {
        const char* button;
        quint32 version;
        const char* file;
    };
    for (const Target& target : {Target{"mugen10", 0x02000000u, "edited-200.sff"},
                                 Target{"mugenBT", 0x01000100u, "edited-101.sff"}}) {
        const QString file = folder->file(QLatin1String(target.file));
        ScriptedPrompt prompt;
        prompt.dialogs << answerSaveSpr(QLatin1String(target.button), nullptr);
        prompt.fileNames << file;
        controller()->actions()->find("spr_saveas")->trigger();
        QVERIFY2(QFile::exists(file), target.file);
        QVERIFY(!sprites.isModified());
        QVERIFY(!prompt.kinds().contains("critical"));

        QSprites reread(nullptr, 0, false);
        QVERIFY(reread.loadSff(file, false, false));
        QCOMPARE(reread.version(), target.version);
        const QList<Seen> written = seen(reread);
        QCOMPARE(written.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QString where = QStringLiteral("%1 sprite %2").arg(QLatin1String(target.file)).arg(i);
            QVERIFY2(written[i].info.group == expected[i].info.group, qPrintable(where));
            QVERIFY2(written[i].info.number == expected[i].info.number, qPrintable(where));
            QVERIFY2(written[i].info.x == expected[i].info.x, qPrintable(where));
            QVERIFY2(written[i].info.y == expected[i].info.y, qPrintable(where));
            QVERIFY2(written[i].size == expected[i].size, qPrintable(where));
            QVERIFY2(written[i].pixels == expected[i].pixels, qPrintable(where));
        }
    }
}

// On a copy of the sample character, through the menu's actions: a PNG added
// as a new sprite (group 7777, number 3, bottom-centre axis), duplicated as a
// link, the duplicate cropped, the added sprite found by "7777,3" and
// renumbered, that renumbering undone, saved as 2.01 and read back. A picture
// after the add is written as "sprite-images-kfm.png".
void TstSpriteEditorWindow::imageCommandsReachTheDisk()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    QSpritesEditor* sprite = editor();
    const int before = sprites.count();
    const int standing = sprites.find(0, 0, 0);
    QVERIFY(standing >= 0);
    sprite->definePos(standing);

    // A 60 x 40 picture with a 5-pixel transparent border and a palette of its own.
    const QImage picture = spritetest::patternImage(60, 40, 7, 5);
    const QString png = folder->file("added.png");
    QVERIFY(picture.save(png, "PNG"));
    QMugenModel::setSetting("show_addsprite_dialog", true);
    {
        ScriptedPrompt prompt;
        prompt.fileLists << QStringList{png};
        prompt.dialogs << [](QDialog* dialog) {
            dialog->findChild<QSpinBox*>("Grp")->setValue(7777);
            dialog->findChild<QSpinBox*>("Img")->setValue(3);
            dialog->findChild<QToolButton*>("AxisS")->click();
            return int(QDialog::Accepted);
        };
        controller()->actions()->find("spr_add")->trigger();
        QVERIFY(prompt.kinds().contains("exec"));
    }
    const int added = standing + 1;
    QCOMPARE(sprites.count(), before + 1);
    QCOMPARE(int(sprites.index()), added);
    QCOMPARE(sprites.info(uint(added)).group, quint16(7777));
    QCOMPARE(QPoint(sprites.info(uint(added)).x, sprites.info(uint(added)).y), QPoint(30, 40));
    QCOMPARE(labelText("spr_info_lb"), QStringLiteral("60 x 40 pixels (8 bits)"));
    QTest::qWait(50);
    QVERIFY(window->grab().save(QDir::current().absoluteFilePath("sprite-images-kfm.png")));

    {
        ScriptedPrompt prompt;
        prompt.dialogs << [](QDialog* dialog) {
            dialog->findChild<QRadioButton*>("DuplLink")->setChecked(true);
            return int(QDialog::Accepted);
        };
        controller()->actions()->find("spr_duplicate")->trigger();
    }
    QCOMPARE(sprites.count(), before + 2);
    QCOMPARE(int(sprites.index()), added + 1);
    QVERIFY(!sprites.info(uint(added + 1)).own);
    // A linked sprite is not cropped; its owner is, and the link follows it.
    sprite->definePos(added);
    controller()->actions()->find("spr_crop")->trigger();
    QCOMPARE(sprites.size(uint(added)).width, quint16(50));
    QCOMPARE(QPoint(sprites.info(uint(added)).x, sprites.info(uint(added)).y), QPoint(25, 35));
    QCOMPARE(sprites.size(uint(added + 1)).width, quint16(50));

    sprite->definePos(0);
    sprite->find(QStringLiteral("7777,3"), {});
    QCOMPARE(int(sprites.index()), added);
    sprite->replace(QStringLiteral("7777,3"), QStringLiteral(",4"), {}, false);
    QCOMPARE(sprites.info(uint(added)).number, quint16(4));
    controller()->actions()->find("edit_undo")->trigger();
    QCOMPARE(sprites.info(uint(added)).number, quint16(3));

    const QString file = folder->file("images-201.sff");
    {
        ScriptedPrompt prompt;
        prompt.dialogs << answerSaveSpr(QStringLiteral("mugen11"), nullptr);
        prompt.fileNames << file;
        controller()->actions()->find("spr_saveas")->trigger();
        QVERIFY(!prompt.kinds().contains("critical"));
    }
    QSprites reread(nullptr, 0, false);
    QVERIFY(reread.loadSff(file, false, false));
    QCOMPARE(reread.count(), before + 2);
    const int found = reread.find(0, 7777, 3);
    QVERIFY(found >= 0);
    QCOMPARE(QPoint(reread.info(uint(found)).x, reread.info(uint(found)).y), QPoint(25, 35));
    QCOMPARE(spritetest::pixels(reread.image(uint(found), -1)), spritetest::pixels(picture.copy(5, 5, 50, 30)));
    QCOMPARE(reread.image(uint(found), -1).colorTable().mid(1, 255), picture.colorTable().mid(1, 255));
}

// The onion controls stand on the animations page too: they show the
// archive of the project opened while that page is current.
void TstSpriteEditorWindow::onionLabelFollowsTheProject()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    PARVANE_REQUIRE_TESTDATA(stage, "mugen/stages/stage0.def");
    openSampleCopy(kfm);
    auto* onion = qobject_cast<QAbstractSlider*>(controller()->controlWidget(QStringLiteral("spr_onion_sel"), 0));
    QVERIFY(onion);
    onion->setValue(40);
    controller()->setCurrentEditor(MainEditor::Animations);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Animations));

    controller()->openProject(copyProject(stage, "stage"));
    const QSprites& sprites = controller()->project()->sprites;
    QVERIFY(sprites.count() > 0 && sprites.count() < 40);
    const SpriteInfo first = sprites.info(0);
    const QString expected = QStringLiteral("1 / %1 (%2, %3)").arg(sprites.count()).arg(first.group).arg(first.number);
    for (int copy : {0, 1}) {
        auto* label = qobject_cast<QLabel*>(controller()->controlWidget(QStringLiteral("spr_onion_lb"), copy));
        QVERIFY(label);
        QCOMPARE(label->text(), expected);
    }
}

// A new image editor window lies inside the screen, wherever the platform
// would have put it: here low on the screen, as a window manager did.
void TstSpriteEditorWindow::imageEditorOpensOnScreen()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    QWidget* images = editor()->imageEditor();
    QVERIFY(images);
    const QRect screen = window->screen()->availableGeometry();
    images->move(screen.left() + 2, screen.bottom() - images->height() / 2);
    controller()->actions()->find(QStringLiteral("spr_edit_img"))->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(images));
    const QRect available = images->screen()->availableGeometry();
    QVERIFY(available.isValid());
    QVERIFY2(available.contains(QRect(images->pos(), images->size())),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(images->x()).arg(images->y()).arg(images->width()).arg(images->height())
                            .arg(available.width()).arg(available.height())));
    images->close();
}

void TstSpriteEditorWindow::cutPcxRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("cut");
    // The bytes per line the header is given; 0 keeps the encoder's 60.
    QTest::addColumn<int>("lineBytes");
    QTest::addColumn<bool>("taken");
    // The whole file is 128 header bytes, the rows, and 769 of colour table.
    for (const char* command : {"spr_add", "spr_openimg", "imgedit_open"}) {
        const QByteArray name(command);
        QTest::newRow(name + ", rows cut") << QString::fromLatin1(command) << 779 << 0 << false;
        QTest::newRow(name + ", colour table cut") << QString::fromLatin1(command) << 300 << 0 << false;
        QTest::newRow(name + ", whole") << QString::fromLatin1(command) << 0 << 0 << true;
        QTest::newRow(name + ", no colour table") << QString::fromLatin1(command) << 769 << 0 << true;
        QTest::newRow(name + ", lines of 1 byte") << QString::fromLatin1(command) << 0 << 1 << false;
    }
}

// Sprites > Add, Change image and the image editor's Open refuse a PCX cut
// short, or whose lines are shorter than its width, naming it; the archive
// and the picture stay as they were.
void TstSpriteEditorWindow::cutPcxRefused()
{
    QFETCH(QString, command);
    QFETCH(int, cut);
    QFETCH(int, lineBytes);
    QFETCH(bool, taken);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    QMugenModel::setSetting("show_addsprite_dialog", false);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    const QImage picture = spritetest::patternImage(60, 40, 7);
    QVERIFY(encodePcx(picture, &buffer));
    buffer.close();
    if (lineBytes > 0) {
        bytes[66] = char(lineBytes);
        bytes[67] = 0;
    }
    const QString pcx = folder->file("cut.pcx");
    writeFile(pcx, bytes.left(bytes.size() - cut));
    const int count = sprites.count();
    const int current = int(sprites.index());
    const QByteArray image = spritetest::pixels(sprites.image(uint(current), -1));

    ScriptedPrompt prompt;
    ImgEdit* images = editor()->imageEditor();
    QImage before;
    if (command == QLatin1String("imgedit_open")) {
        controller()->actions()->find(QStringLiteral("spr_edit_img"))->trigger();
        before = images->canvas()->flatten();
        prompt.fileNames << pcx;
        images->actionManager()->find(command)->trigger();
    } else {
        prompt.fileLists << QStringList{pcx};
        prompt.fileNames << pcx;
        // Added as 0,0, which the sample holds already.
        prompt.buttons << QMessageBox::Yes;
        controller()->actions()->find(command)->trigger();
    }
    if (taken) {
        QVERIFY2(!prompt.kinds().contains("warning") && !prompt.kinds().contains("critical"),
                 qPrintable(prompt.kinds().join(' ')));
        if (command == QLatin1String("imgedit_open"))
            QCOMPARE(images->canvas()->size(), QSize(60, 40));
        else if (command == QLatin1String("spr_add"))
            QCOMPARE(sprites.count(), count + 1);
        else
            QCOMPARE(sprites.size(uint(current)).width, quint16(60));
        return;
    }
    const QStringList kinds = prompt.kinds();
    QVERIFY2(kinds.last() == QLatin1String("warning") || kinds.last() == QLatin1String("critical"),
             qPrintable(kinds.join(' ')));
    QCOMPARE(prompt.calls.last().text,
             lineBytes > 0 ? QStringLiteral("%1 was not read: its bytes per line (1) are fewer than its width of 60 "
                                            "pixels needs (60).")
                                 .arg(QDir::toNativeSeparators(pcx))
                           : QStringLiteral("These PCX files end before their last row or inside their colour table "
                                            "and were not taken:\n%1")
                                 .arg(QDir::toNativeSeparators(pcx)));
    QCOMPARE(sprites.count(), count);
    QCOMPARE(int(sprites.index()), current);
    QCOMPARE(spritetest::pixels(sprites.image(uint(current), -1)), image);
    QVERIFY(!sprites.isModified());
    if (command == QLatin1String("imgedit_open"))
        QCOMPARE(images->canvas()->flatten(), before);
}

void TstSpriteEditorWindow::archiveRefusalsInABox_data()
{
    QTest::addColumn<bool>("linkToNothing"); // else a sprite whose lines are shorter than its width
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("a 1.01 link to no earlier sprite at the open")
        << true << "Sprite loading error" << "kfm.sff: Sprite 0 incorrectly linked to the index 3";
    QTest::newRow("a sprite that cannot be written at the save")
        << false << "Sprite saving error"
        << "An error occurred when saving the sprite 0.\nFailed to retrieve the image data from cache.";
}

// The sprite archive hands the window what it cannot load or save, and the
// window tells it in the archive's box.
void TstSpriteEditorWindow::archiveRefusalsInABox()
{
    QFETCH(bool, linkToNothing);
    QFETCH(QString, title);
    QFETCH(QString, text);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString copy = copyProject(kfm, "kfm");
    QVERIFY(!copy.isEmpty());
    const QString archive = QFileInfo(copy).absolutePath() + "/kfm.sff";
    {
        QSprites made(nullptr, 0, false);
        made.addPalette(spritetest::palette(2).bytes(), false, 1, 1);
        spritetest::addSprite(made, 1, 0, spritetest::patternImage(8, 8, 3));
        QVERIFY(made.saveSff(archive, false, QSprites::Version101, true, false));
    }
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (linkToNothing) {
        // The first subfile turned into a link to sprite 3.
        file.seek(512 + 4);
        file.write(QByteArray(4, '\0'));
        file.seek(512 + 16);
        file.write(QByteArray("\x03\x00", 2));
    } else {
        // Its PCX header says a line of 1 byte.
        file.seek(512 + 32 + 66);
        file.write(QByteArray("\x01\x00", 2));
    }
    file.close();
    ScriptedPrompt prompt;
    start();
    controller()->openProject(copy);
    QVERIFY(controller()->project());
    if (!linkToNothing) {
        controller()->setCurrentEditor(MainEditor::Sprites);
        controller()->project()->sprites.setModified(true);
        controller()->actions()->find(QStringLiteral("spr_save"))->trigger();
    }
    const auto box = std::find_if(prompt.calls.cbegin(), prompt.calls.cend(),
                                  [&](const PromptCall& call) { return call.title == title; });
    QVERIFY2(box != prompt.calls.cend(), qPrintable(prompt.kinds().join(' ')));
    QCOMPARE(box->kind, QStringLiteral("critical"));
    QCOMPARE(box->text, text);
}

void TstSpriteEditorWindow::addedPairsTaken_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("added");
    // The sample holds 0,0 and 0,1; the two files are numbered 0 and 1.
    QTest::newRow("taken, No") << 0 << "No" << 0;
    QTest::newRow("taken, Yes") << 0 << "Yes" << 2;
    QTest::newRow("free") << 7777 << "" << 2;
}

// One Sprites > Add whose numbers are taken asks once, listing them; No
// leaves the archive as it was.
void TstSpriteEditorWindow::addedPairsTaken()
{
    QFETCH(int, group);
    QFETCH(QString, answer);
    QFETCH(int, added);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    QVERIFY(sprites.find(0, 0, 0) >= 0 && sprites.find(0, 0, 1) >= 0);
    QVERIFY(sprites.find(0, 7777, 0) < 0 && sprites.find(0, 7777, 1) < 0);
    const QString first = folder->file("first.png");
    const QString second = folder->file("second.png");
    QVERIFY(spritetest::patternImage(20, 10, 1).save(first, "PNG"));
    QVERIFY(spritetest::patternImage(20, 10, 2).save(second, "PNG"));
    const int count = sprites.count();
    QMugenModel::setSetting("show_addsprite_dialog", true);

    ScriptedPrompt prompt;
    prompt.fileLists << QStringList{first, second};
    prompt.dialogs << [group](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("Grp")->setValue(group);
        dialog->findChild<QSpinBox*>("Img")->setValue(0);
        return int(QDialog::Accepted);
    };
    if (answer == QLatin1String("Yes"))
        prompt.buttons << QMessageBox::Yes;
    controller()->actions()->find("spr_add")->trigger();
    if (answer.isEmpty()) {
        QCOMPARE(prompt.kinds(), (QStringList{"opens", "exec"}));
    } else {
        QCOMPARE(prompt.kinds(), (QStringList{"opens", "exec", "question"}));
        QCOMPARE(prompt.calls.last().text,
                 QStringLiteral("Sprites of the archive hold these groups and numbers already:\n0,0, 0,1\nAdd the "
                                "new sprites under them as well? The engine shows only one sprite of each pair."));
        QCOMPARE(prompt.calls.last().defaultButton, QMessageBox::No);
    }
    QCOMPARE(sprites.count(), count + added);
    QCOMPARE(sprites.isModified(), added > 0);
}

void TstSpriteEditorWindow::pairFieldTaken_data()
{
    heldpairs::fieldRows(QStringLiteral("spr"));
}

// The group and number fields ask before the sprite takes a pair another
// sprite holds; No shows the sprite's own pair again.
void TstSpriteEditorWindow::pairFieldTaken()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, pair);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = controller()->project()->sprites;
    const int current = sprites.find(0, 0, 0);
    QVERIFY(current >= 0);
    QVERIFY(sprites.find(0, 0, 1) >= 0 && sprites.find(0, 5, 0) >= 0 && sprites.find(0, 0, 12) < 0);
    editor()->definePos(current);
    auto* spin = qobject_cast<QSpinBox*>(controller()->controlWidget(field, 0));
    QVERIFY(spin);

    ScriptedPrompt prompt;
    if (answer == QLatin1String("Yes"))
        prompt.buttons << QMessageBox::Yes;
    heldpairs::typeWhole(spin, typed);
    if (answer.isEmpty()) {
        QVERIFY(prompt.calls.isEmpty());
    } else {
        QCOMPARE(prompt.kinds(), QStringList{"question"});
        QCOMPARE(prompt.calls.last().title, QStringLiteral("Group and number"));
        QVERIFY2(prompt.calls.last().text.startsWith(QStringLiteral("Sprite %1,%2 exists already")
                                                         .arg(field == QLatin1String("spr_grp") ? typed : "0")
                                                         .arg(field == QLatin1String("spr_grp") ? "0" : typed)),
                 qPrintable(prompt.calls.last().text));
    }
    const SpriteInfo info = sprites.info(uint(current));
    QCOMPARE(QStringLiteral("%1,%2").arg(info.group).arg(info.number), pair);
    QCOMPARE(spin->value(), field == QLatin1String("spr_grp") ? int(info.group) : int(info.number));
    QCOMPARE(sprites.isModified(), pair != QLatin1String("0,0"));
}

void TstSpriteEditorWindow::importedPairsTaken_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("imported");
    QTest::newRow("No") << "No" << 0;
    QTest::newRow("Yes") << "Yes" << 3;
}

// Sprites > Import from another project asks once about the pairs the
// archive holds already; No imports nothing.
void TstSpriteEditorWindow::importedPairsTaken()
{
    QFETCH(QString, answer);
    QFETCH(int, imported);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSampleCopy(kfm);
    if (QTest::currentTestFailed())
        return;
    QProject* destination = controller()->project();
    QSprites& sprites = destination->sprites;
    QVERIFY(sprites.find(0, 0, 0) >= 0 && sprites.find(0, 0, 1) >= 0 && sprites.find(0, 7777, 0) < 0);
    controller()->newProject(false);
    QSprites& source = controller()->project()->sprites;
    source.setRecordUndo(false);
    spritetest::addPalettes(source, 1);
    int k = 0;
    for (const QPair<int, int>& pair : QList<QPair<int, int>>{{0, 0}, {7777, 0}, {0, 1}})
        spritetest::addSprite(source, quint16(pair.first), quint16(pair.second), spritetest::patternImage(6, 5, ++k),
                              0, 0, 0);
    source.setRecordUndo(true);
    controller()->setCurrentProject(destination);
    controller()->setCurrentEditor(MainEditor::Sprites);
    const int count = sprites.count();

    ScriptedPrompt prompt;
    prompt.dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    prompt.buttons << (answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No);
    controller()->actions()->find("spr_import_proj")->trigger();
    QCOMPARE(prompt.kinds().mid(0, 2), (QStringList{"exec", "question"}));
    QCOMPARE(prompt.calls.at(1).text,
             QStringLiteral("Sprites of the archive hold these groups and numbers already:\n0,0, 0,1\nAdd the new "
                            "sprites under them as well? The engine shows only one sprite of each pair."));
    QCOMPARE(sprites.count(), count + imported);
    QCOMPARE(sprites.isModified(), imported > 0);
}

QTEST_MAIN(TstSpriteEditorWindow)
#include "tst_spriteeditorwindow.moc"
