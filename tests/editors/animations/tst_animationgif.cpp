// The animated GIF export of the animation editor: the canvas and positions
// with flips, the delays, the loop block, global or local colour tables,
// true-colour sprites, what is refused, and the export command in the window.

#include "core/base/qprompt.h"
#include "project/qproject.h"
#include "editors/animations/editor/animationgif.h"
#include "media/animations/qanimations.h"
#include "sprites/qsprites.h"
#include "tests/editors/animations/animeditorharness.h"
#include "tests/editors/animations/gifblocks.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

using namespace animeditortest;

namespace {
// One frame in short form, so that a test can write an animation as a braced list. {5, 1, 10, 0,
// -1, 0, false} shows sprite 5,1 shifted 10 to the right and held for ever, with no flip and no
// loop start.
struct Frame
{
    quint16 group;
    quint16 number;
    int x;
    int y;
    int time;
    // 1 flips vertically, 2 horizontally and 3 both ways.
    int flip;
    bool loop;
};

// One action of those frames.
void setAction(QAnimations& animations, const QList<Frame>& frames)
{
    animations.appendAction();
    const int action = animations.count() - 1;
    // The new action already holds a frame at index 0. Taking it out lets the list alone decide
    // the content, and an empty list leaves an action without frames, which exportInTheWindow
    // needs.
    animations.removeFrame(action, 0);
    for (const Frame& f : frames) {
        animations.appendFrame(action);
        AnimFrameData d;
        d.group = qint16(f.group);
        d.number = qint16(f.number);
        d.x = f.x;
        d.y = f.y;
        d.time = f.time;
        d.flip = qint8(f.flip);
        d.loop = f.loop;
        animations.setFrame(action, animations.frameCount(action) - 1, d);
    }
}


// Exports action 0 and returns the bytes of the file, or an empty array if makeAnimationGif
// refuses. Callers therefore build their animation as the first action of a new QAnimations. The
// reason for a refusal goes to problem if one is passed.
QByteArray gifBytes(const QSprites& sprites, const QAnimations& animations, QString* problem = nullptr)
{
    QString reason;
    const std::unique_ptr<QGifWriter> gif = makeAnimationGif(sprites, animations, 0, &reason);
    if (problem)
        *problem = reason;
    if (!gif)
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    // GIF stores its 16-bit fields low byte first, while a QDataStream starts out big-endian, so
    // the order is set before the writer gets the stream.
    stream.setByteOrder(QDataStream::LittleEndian);
    gif->write(stream);
    return bytes;
}

// Red grows by 40 per column, green by 30 per row and blue mixes both, so (6, 4) is red 240, green
// 120, blue 168. Column 0 is fully transparent. Beyond 7 columns or 9 rows red or green would pass
// 255 and wrap in qRgba.
QImage trueColour(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 30, (x * y * 7) & 0xFF, x == 0 ? 0 : 255));
    return image;
}
}  // namespace

// QtTest runs the private slots in order and repeats a slot for each row of its _data partner.
// Only the last two tests create a MainWindow; the others call the export functions directly.
class TstAnimationGif : public QObject
{
    Q_OBJECT
    Window fixture;

private slots:
    // QtTest calls init and cleanup around every test function and every data row, so each row
    // starts from a newly set up fixture.
    void init() { fixture.init(); }
    void cleanup() { fixture.cleanup(); }

    void delays_data();
    void delays();
    void twoFramesOfOneSprite();
    void flipsMirrorTheAxis_data();
    void flipsMirrorTheAxis();
    void twoPalettesGiveLocalTables();
    void loopBlockAndMissingSprites();
    void trueColourFrame();
    void tooLargeIsRefused_data();
    void tooLargeIsRefused();
    void exportInTheWindow();
    void nothingToDrawOnTheSampleCharacter();
};

// A tick is 1/60 second and a GIF delay counts hundredths, so 6 ticks make 10. The expected delays
// are the rounded end time minus the rounded start time: one tick after 1 gives 3 - 2 = 1, from
// 3.33 and 1.67. Rounded this way, errors do not add up over a long animation.
void TstAnimationGif::delays_data()
{
    QTest::addColumn<int>("shownFrom");  // ticks into the animation
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("delay");
    QTest::newRow("6 ticks") << 0 << 6 << 10;
    QTest::newRow("10 ticks") << 0 << 10 << 17;
    // 1.67 hundredths each: the first rounded up, the second down.
    QTest::newRow("1 tick") << 0 << 1 << 2;
    QTest::newRow("1 tick after 1") << 1 << 1 << 1;
    QTest::newRow("6 ticks after a minute") << 3600 << 6 << 10;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("held for ever") << 0 << -1 << 65535;
    // 39321 ticks are exactly 65535 hundredths, the most a 16-bit delay can hold. Longer frames
    // and frames held for ever get the same value.
    QTest::newRow("longest that fits") << 0 << 39321 << 65535;
    QTest::newRow("past the field") << 0 << 100000 << 65535;
}

void TstAnimationGif::delays()
{
    QFETCH(int, shownFrom);
    QFETCH(int, ticks);
    QFETCH(int, delay);
    QCOMPARE(int(gifDelay(shownFrom, ticks)), delay);
}

// The sprite is 20 x 12 with its axis at (4, 12), and the second frame stands 10 to the right. The
// frames cover x from -4 to 16 and from 6 to 26, so the canvas is 30 wide; both cover the same
// rows, so it stays 12 high.
void TstAnimationGif::twoFramesOfOneSprite()
{
    spritetest::Archive archive;
    spritetest::addPalettes(archive.sprites, 2);
    spritetest::addSprite(archive.sprites, 5, 1, spritetest::patternImage(20, 12, 1), 1, 4, 12);
    QMessages messages;
    QAnimations animations(&messages);
    setAction(animations, {{5, 1, 0, 0, 6, 0, false}, {5, 1, 10, 0, -1, 0, false}});
    const GifFile gif = parseGif(gifBytes(archive.sprites, animations));
    QVERIFY(gif.ok);
    QCOMPARE(gif.width, 20 + 10);
    QCOMPARE(gif.height, 12);
    // One palette for both: a global table, none in the images.
    QCOMPARE(gif.packed, 0xF7);
    QCOMPARE(gif.images.size(), 2);
    // The top bit of an image's packed byte announces a local table. It is clear here, so the
    // image draws on the global table, which 0xF7 above announces with 256 entries.
    QCOMPARE(gif.images[0].packed, 0x00);
    QCOMPARE(gif.images[1].packed, 0x00);
    QVERIFY(gif.images[0].loopBefore);
    QVERIFY(!gif.images[1].loopBefore);
    QCOMPARE(gif.images[0].delay, 10);
    QCOMPARE(gif.images[1].delay, 65535);
    QCOMPARE(gif.images[0].x, 0);
    QCOMPARE(gif.images[1].x, gif.images[0].x + 10);
    QCOMPARE(gif.images[0].width, 20);
    QCOMPARE(gif.images[0].height, 12);
}

// Mirroring moves the axis to size - 1 - axis: horizontally 20 - 1 - 5 = 14, vertically 10 - 1 - 2
// = 7.
void TstAnimationGif::flipsMirrorTheAxis_data()
{
    QTest::addColumn<int>("flip");
    QTest::addColumn<int>("axisX");
    QTest::addColumn<int>("axisY");
    // A 20 x 10 sprite with the axis at (5, 2).
    QTest::newRow("none") << 0 << 5 << 2;
    QTest::newRow("vertical") << 1 << 5 << 7;
    QTest::newRow("horizontal") << 2 << 14 << 2;
    QTest::newRow("both") << 3 << 14 << 7;
}

void TstAnimationGif::flipsMirrorTheAxis()
{
    QFETCH(int, flip);
    QFETCH(int, axisX);
    QFETCH(int, axisY);
    spritetest::Archive archive;
    spritetest::addPalettes(archive.sprites, 1);
    spritetest::addSprite(archive.sprites, 0, 0, spritetest::patternImage(20, 10, 3), 0, 5, 2);
    // A second sprite wholly to the right of and below the origin fixes the canvas at the origin.
    spritetest::addSprite(archive.sprites, 0, 1, spritetest::patternImage(2, 2, 4), 0, -40, -40);
    QMessages messages;
    QAnimations animations(&messages);
    // Frame 0 shows the 2 x 2 marker, frame 1 the sprite under test with the flip of the row. The
    // marker's axis of (-40, -40) puts it 40 right of and below the origin, so its place in the
    // file gives away the position of the origin.
    setAction(animations, {{0, 1, 0, 0, 1, 0, false}, {0, 0, 0, 0, 1, flip, false}});
    const QByteArray bytes = gifBytes(archive.sprites, animations);
    const GifFile gif = parseGif(bytes);
    QVERIFY(gif.ok);
    QCOMPARE(gif.images.size(), 2);
    // The origin stands at the mirrored axis.
    QCOMPARE(gif.images[0].x, axisX + 40);
    QCOMPARE(gif.images[0].y, axisY + 40);
    // The flipped sprite reaches furthest left and up, so its corner is the corner of the canvas.
    // The marker reaches furthest right, which gives the width: axisX + 40 + 2, or 56 for an axis
    // at 14.
    QCOMPARE(gif.images[1].x, 0);
    QCOMPARE(gif.images[1].y, 0);
    QCOMPARE(gif.width, axisX + 42);

    // And the pixels are mirrored the same way.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "gif");
    // Reads past the marker's frame; the next read returns the canvas with the flipped sprite. The
    // sprite's corner is at (0, 0), so canvas and sprite coordinates agree.
    reader.read();
    const QImage second = reader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!second.isNull(), qPrintable(reader.errorString()));
    // mirrored takes the horizontal flag first and the vertical one second.
    const QImage expected = archive.sprites.image(0)
                                .mirrored(flip == 2 || flip == 3, flip == 1 || flip == 3)
                                .convertToFormat(QImage::Format_ARGB32);
    for (const QPoint p : {QPoint(1, 1), QPoint(18, 3), QPoint(7, 8)})
        QCOMPARE(second.pixel(p), expected.pixel(p));
}

// Two palettes cannot share a global table here, so each image carries its own, even the third,
// which uses the same palette as the first. 0x77 is 0xF7 without the top bit, hence no global
// table; 0x87 is a local table of 256 entries.
void TstAnimationGif::twoPalettesGiveLocalTables()
{
    spritetest::Archive archive;
    spritetest::addPalettes(archive.sprites, 2);
    spritetest::addSprite(archive.sprites, 1, 0, spritetest::patternImage(8, 8, 1), 0);
    spritetest::addSprite(archive.sprites, 1, 1, spritetest::patternImage(8, 8, 2), 1);
    QMessages messages;
    QAnimations animations(&messages);
    setAction(animations, {{1, 0, 0, 0, 3, 0, false}, {1, 1, 0, 0, 3, 0, false}, {1, 0, 0, 0, 3, 0, false}});
    const GifFile gif = parseGif(gifBytes(archive.sprites, animations));
    QVERIFY(gif.ok);
    QCOMPARE(gif.packed, 0x77);
    QCOMPARE(gif.images.size(), 3);
    for (const GifImage& image : gif.images)
        QCOMPARE(image.packed, 0x87);
}

void TstAnimationGif::loopBlockAndMissingSprites()
{
    spritetest::Archive archive;
    spritetest::addPalettes(archive.sprites, 1);
    spritetest::addSprite(archive.sprites, 2, 0, spritetest::patternImage(6, 6, 1), 0);
    QMessages messages;
    QAnimations animations(&messages);
    // The first frame's sprite is missing: the second is treated as the first.
    setAction(animations, {{9, 9, 0, 0, 6, 0, false}, {2, 0, 0, 0, 6, 0, false}, {2, 0, 3, 0, 6, 0, false}});
    GifFile gif = parseGif(gifBytes(archive.sprites, animations));
    QVERIFY(gif.ok);
    QCOMPARE(gif.packed, 0xF7);
    // Three frames but two images: a frame without a sprite leaves no image behind.
    QCOMPARE(gif.images.size(), 2);
    QVERIFY(gif.images[0].loopBefore);
    QVERIFY(!gif.images[1].loopBefore);

    // With a loop start on the third frame the block stands before the third image only.
    QAnimations looped(&messages);
    setAction(looped, {{2, 0, 0, 0, 6, 0, false}, {2, 0, 1, 0, 6, 0, false}, {2, 0, 2, 0, 6, 0, true}});
    gif = parseGif(gifBytes(archive.sprites, looped));
    QCOMPARE(gif.images.size(), 3);
    QCOMPARE(gif.images[0].loopBefore, false);
    QCOMPARE(gif.images[1].loopBefore, false);
    QCOMPARE(gif.images[2].loopBefore, true);

    // No frame with a sprite: nothing to draw, refused.
    QAnimations missing(&messages);
    setAction(missing, {{9, 9, 0, 0, 6, 0, false}, {9, 8, 0, 0, 6, 0, false}});
    QString problem;
    QVERIFY(gifBytes(archive.sprites, missing, &problem).isEmpty());
    QVERIFY2(problem.contains("nothing to save as GIF"), qPrintable(problem));
}

void TstAnimationGif::trueColourFrame()
{
    spritetest::Archive archive;
    // The version is set before the sprites go in. The check of imageFormat below makes sure that
    // the 32-bit image was not reduced to a palette, which would leave this test without its
    // subject.
    archive.sprites.setVersion(QSprites::Version201);
    spritetest::addPalettes(archive.sprites, 1);
    spritetest::addSprite(archive.sprites, 3, 0, trueColour(7, 5), 0);
    spritetest::addSprite(archive.sprites, 3, 1, spritetest::patternImage(7, 5, 2), 0);
    QCOMPARE(archive.sprites.size(0).imageFormat(), QImage::Format_ARGB32);
    QMessages messages;
    QAnimations animations(&messages);
    setAction(animations, {{3, 0, 0, 0, 6, 0, false}, {3, 1, 0, 0, 6, 0, false}});
    const QByteArray bytes = gifBytes(archive.sprites, animations);
    const GifFile gif = parseGif(bytes);
    QVERIFY(gif.ok);
    QCOMPARE(gif.images.size(), 2);
    // The true-colour frame brings its own table of 256 entries; the indexed frame uses the global one.
    QCOMPARE(gif.images[0].packed, 0x87);
    QCOMPARE(gif.packed, 0xF7);
    QCOMPARE(gif.images[1].packed, 0x00);

    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "gif");
    const QImage first = reader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!first.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(first.size(), QSize(7, 5));
    const QImage source = trueColour(7, 5);
    // Column 0 is transparent; a few colours keep close to the source.
    QCOMPARE(qAlpha(first.pixel(0, 2)), 0);
    // A table of 256 entries does not promise exact colours, so red and green may each be off by
    // 8. The points lie outside the transparent column 0 and must be fully opaque.
    for (const QPoint p : {QPoint(1, 1), QPoint(6, 4), QPoint(3, 2)}) {
        QCOMPARE(qAlpha(first.pixel(p)), 255);
        QVERIFY(qAbs(qRed(first.pixel(p)) - qRed(source.pixel(p))) <= 8);
        QVERIFY(qAbs(qGreen(first.pixel(p)) - qGreen(source.pixel(p))) <= 8);
    }
}

// The sprite is 4 pixels wide, so an offset of 40000 needs a canvas of only 40004, which the
// 16-bit size fields could hold. The first two rows therefore pin a limit on the offset itself,
// one in each direction.
void TstAnimationGif::tooLargeIsRefused_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("secondX");
    QTest::newRow("offset 40000") << 40000 << 0 << 0;
    QTest::newRow("offset 40000 down") << 0 << 40000 << 0;
    // Frames 70000 pixels apart need a canvas wider than 65535.
    QTest::newRow("canvas too wide") << 35000 << 0 << -35000;
}

void TstAnimationGif::tooLargeIsRefused()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, secondX);
    spritetest::Archive archive;
    spritetest::addPalettes(archive.sprites, 1);
    spritetest::addSprite(archive.sprites, 0, 0, spritetest::patternImage(4, 4, 1), 0);
    QMessages messages;
    QAnimations animations(&messages);
    setAction(animations, {{0, 0, x, y, 6, 0, false}, {0, 0, secondX, 0, 6, 0, false}});
    QString problem;
    QVERIFY(gifBytes(archive.sprites, animations, &problem).isEmpty());
    QVERIFY(!problem.isEmpty());
    // Within the range it is written.
    QAnimations near(&messages);
    setAction(near, {{0, 0, 16000, 0, 6, 0, false}, {0, 0, -16000, 0, 6, 0, false}});
    const GifFile gif = parseGif(gifBytes(archive.sprites, near));
    QVERIFY(gif.ok);
    // The frames stand 32000 apart, and the sprite adds its 4 pixels. The first frame is the right
    // one, so it is the one that gets the offset.
    QCOMPARE(gif.width, 32004);
    QCOMPARE(gif.images[0].x, 32000);
}

void TstAnimationGif::exportInTheWindow()
{
    fixture.window = std::make_unique<MainWindow>();
    ScriptedPrompt prompt;
    QProject* project = controller()->project();
    spritetest::addPalettes(project->sprites, 1);
    spritetest::addSprite(project->sprites, 0, 0, spritetest::patternImage(10, 10, 1), 0);
    QAnimations& animations = project->animations;
    // The steps below pick these four actions by index: 0 is too far out, 1 is empty, 2 can be
    // written and 3 names a sprite that the archive lacks. Add new ones at the end, or the
    // selections point at the wrong case.
    setAction(animations, {{0, 0, 0, 0, 6, 0, false}, {0, 0, 40000, 0, 6, 0, false}});
    setAction(animations, {});
    setAction(animations, {{0, 0, 0, 0, 6, 0, false}, {0, 0, 2, 0, 12, 0, false}});
    setAction(animations, {{7, 7, 0, 0, 6, 0, false}});
    controller()->setCurrentEditor(MainEditor::Animations);
    QAction2* save = action("air_save_gif");
    QVERIFY(save);

    // An empty animation: a warning and no file dialog.
    editor()->setSelection(1, 0);
    controller()->setCurrentEditor(MainEditor::Animations);
    QVERIFY(save->isEnabled());
    save->trigger();
    QCOMPARE(prompt.kinds(), QStringList({"warning"}));
    QCOMPARE(prompt.calls.last().text, QStringLiteral("You can't save an empty animation as GIF."));
    QCOMPARE(prompt.calls.last().title, QStringLiteral("Save as animated GIF..."));

    // Too far out: refused before anything is written.
    prompt.calls.clear();
    const QString refused = fixture.folder->file("far.gif");
    editor()->setSelection(0, 0);
    prompt.fileNames.enqueue(refused);
    save->trigger();
    // The file dialog comes first and the refusal after it, so a name is already chosen and the
    // file must still not appear.
    QCOMPARE(prompt.kinds(), QStringList({"save", "warning"}));
    QVERIFY(!QFileInfo::exists(refused));

    // No frame with a sprite: refused, nothing written.
    prompt.calls.clear();
    const QString blank = fixture.folder->file("blank.gif");
    editor()->setSelection(3, 0);
    prompt.fileNames.enqueue(blank);
    save->trigger();
    QCOMPARE(prompt.kinds(), QStringList({"save", "warning"}));
    QVERIFY2(prompt.calls.last().text.contains("nothing to save as GIF"), qPrintable(prompt.calls.last().text));
    QVERIFY(!QFileInfo::exists(blank));

    // Written, and the next dialog opens in its folder.
    prompt.calls.clear();
    const QString file = fixture.folder->file("out/walk.gif");
    QDir().mkpath(QFileInfo(file).absolutePath());
    editor()->setSelection(2, 0);
    prompt.fileNames.enqueue(file);
    save->trigger();
    QCOMPARE(prompt.kinds(), QStringList({"save"}));
    QCOMPARE(prompt.calls.first().text, QStringLiteral("Graphics Interchange Format (*.gif)"));
    QImageReader reader(file, "gif");
    QCOMPARE(reader.imageCount(), 2);
    QList<int> delays;
    for (int k = 0; k < 2; ++k) {
        QVERIFY(!reader.read().isNull());
        delays << reader.nextImageDelay();
    }
    // In milliseconds: 6 ticks are 100 and 12 ticks are 200. nextImageDelay is asked after each
    // read and gives the delay of the picture just read.
    QCOMPARE(delays, QList<int>({100, 200}));
    QCOMPARE(project->paths.value(QStringLiteral("gif_path")), QFileInfo(file).absolutePath());
    QCOMPARE(editor()->gifDir(), QFileInfo(file).absolutePath());

    // A file that cannot be written is named.
    if (FullDisk::available()) {
        prompt.calls.clear();
        FullDisk disk;
        // The same file again, but this time writing fails. The check of dir below shows that the
        // dialog opened in the remembered folder; it runs only where a full disk can be simulated.
        prompt.fileNames.enqueue(file);
        save->trigger();
        QCOMPARE(prompt.kinds(), QStringList({"save", "critical"}));
        QVERIFY(prompt.calls.last().text.contains(QDir::toNativeSeparators(file)));
        QCOMPARE(prompt.calls.first().dir, QFileInfo(file).absolutePath());
    }
}

// On a copy of the sample character, an action whose frames all name
// sprites the archive lacks: the export refuses it and writes no file.
void TstAnimationGif::nothingToDrawOnTheSampleCharacter()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString copy = fixture.copyProject(kfm, "kfm");
    QVERIFY(!copy.isEmpty());
    fixture.window = std::make_unique<MainWindow>();
    controller()->openProject(copy);
    QProject* project = controller()->project();
    QVERIFY(project->sprites.count() > 0);
    // Guards the test itself: if the archive had this sprite, there would be something to draw and
    // no refusal.
    QVERIFY(project->sprites.find(0, 7777, 0) < 0);
    setAction(project->animations, {{7777, 0, 0, 0, 6, 0, false}, {7777, 1, 0, 0, 6, 0, false}});
    controller()->setCurrentEditor(MainEditor::Animations);
    editor()->setSelection(project->animations.count() - 1, 0);

    // Created only after the project is open, so its record holds the dialogs of the export and
    // nothing from the opening.
    ScriptedPrompt prompt;
    const QString file = fixture.folder->file("nothing.gif");
    prompt.fileNames.enqueue(file);
    action("air_save_gif")->trigger();
    QCOMPARE(prompt.kinds(), QStringList({"save", "warning"}));
    QCOMPARE(prompt.calls.last().text,
             QStringLiteral("None of the frames of this animation shows a sprite of the archive: there is nothing to "
                            "save as GIF."));
    QVERIFY(!QFileInfo::exists(file));
}

QTEST_MAIN(TstAnimationGif)
#include "tst_animationgif.moc"
