// The advanced palette editor's palette generation, image adaptation and
// files: grey and optimized palettes, images adapted to the palette,
// palettes built from image files (with Abort), the palette written into
// image files, images and palettes opened and saved, and the start folders
// of its file dialogs.

#include "paleditorfixture.h"

#include "core/base/qmugenmodel.h"
#include "project/qproject.h"
#include "sprites/codecs/imagefiles.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"

#include <QCheckBox>
#include <QFile>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace paleditortest;

namespace {

// The result has no colour table, so an editor given such a file has to find or build palette
// entries for its pixels instead of reusing stored indexes.
QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Callers that test
// the size or the first bytes then fail on that check instead of needing an error path of their
// own.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only opaque entries count. Cleared entries are (0, 0, 0, 0), so without the alpha test a search
// for black would succeed on any palette with unused slots.
bool contains(const QRGBPal& pal, const QRGB& c)
{
    for (const QRGBA& e : pal.entries)
        if (e == c && e.alpha == 255)
            return true;
    return false;
}

// A palette of distinct opaque colours with a transparent entry 0.
QRGBPal spritePalette()
{
    QRGBPal p = ramp();
    p[0].alpha = 0;
    return p;
}

}

// The tests press the editor's buttons by object name and read the result back from its palettes
// and image views. Where a button opens a dialog, a ScriptedPrompt holds the answers, queued
// before the press, and records the calls. The folder is shared by all tests and is not emptied
// between them, so a file written by one test or data row is still there for the next; tests that
// need a file missing must use a name nobody writes.
class TstPalEditorFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Stands in as the global model for the whole run, so the folders the editor remembers land
    // here and can be checked.
    QMugenModel config;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QMugenModel::setInstance(&config);
    }
    // The global pointer is dropped here because the model is a member and goes away with the test
    // object.
    void cleanupTestCase() { QMugenModel::setInstance(nullptr); }
    // Runs before each test function and each data row, so a remembered folder found by a check
    // was stored by that very row.
    void init() { config.config.clear(); }

    void grayscale_data();
    void grayscale();
    void noImageNoChange_data();
    void noImageNoChange();
    void optimizedThenAdapt();
    void trueColourImageHandedIn();
    void generateFromImages_data();
    void generateFromImages();
    void insertIntoImages();
    void insertRefusedOrFailing_data();
    void insertRefusedOrFailing();
    void openIndexedImage_data();
    void openIndexedImage();
    void openTrueColourImage();
    void openUnreadableImage();
    void saveImageWithMask();
    void savePaletteRoundTrip();
    void failedWritesWarn();
    void startFolders();
    void startFoldersOfProject();
};

// Each row gives the colours the image uses and the entries expected at the start of the new
// palette; whatever follows them must be cleared.
void TstPalEditorFiles::grayscale_data()
{
    QTest::addColumn<QList<QRgb>>("colours");  // the image's pixels, entry 0 the key
    QTest::addColumn<QList<QRgb>>("expected"); // the palette's first entries
    QTest::newRow("magenta key, grey 200")
        << QList<QRgb>{qRgb(255, 0, 255), qRgb(200, 200, 200)}
        << QList<QRgb>{qRgb(255, 0, 255), qRgb(200, 200, 200)};
    // 200 and 210 share their top three bits and fall together; the colour
    // becomes grey 120 and sorts before the key.
    QTest::newRow("tones merge")
        << QList<QRgb>{qRgb(255, 0, 255), qRgb(200, 200, 200), qRgb(210, 210, 210), qRgb(90, 120, 150)}
        << QList<QRgb>{qRgb(120, 120, 120), qRgb(255, 0, 255), qRgb(205, 205, 205)};
}

// Builds an indexed image from the row's colours, converts it with the button and checks the whole
// palette, the shown pixels and that a single undo brings the old palette back.
void TstPalEditorFiles::grayscale()
{
    QFETCH(QList<QRgb>, colours);
    QFETCH(QList<QRgb>, expected);
    PalEditor editor(nullptr, nullptr);
    // The entries past the row's colours keep their ramp values but no pixel uses them, so the
    // conversion has to clear them rather than carry them over.
    QRGBPal pal = ramp();
    for (int i = 0; i < colours.size(); ++i)
        pal[i] = QRGBA(colours[i]);
    QImage image(8, 8, QImage::Format_Indexed8);
    image.setColorTable(QRGBPalette::colorTable(pal));
    // The diagonal pattern uses each index equally often: with four colours each covers 16 of the
    // 64 pixels. Tones that merge therefore weigh the same, and 200 and 210 meet at 205.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.scanLine(y)[x] = uchar((x + y) % colours.size());
    editor.setImageAndPalette(&pal, image);
    press(editor, "grayScale");
    const QRGBPal result = entries(left(editor));
    for (int i = 0; i < 256; ++i) {
        // Compares all 256 entries. With two expected colours, entries 2 to 255 must be
        // transparent black.
        const QRGBA want = i < expected.size() ? QRGBA(expected[i]) : QRGBA(0, 0, 0, 0);
        QCOMPARE(result[i], want);
    }
    // The view shows the grey image over the new palette.
    const QImage shown = leftView(editor)->shownImage();
    QCOMPARE(shown.format(), QImage::Format_Indexed8);
    // Pixel (0, 0) has index 0, the magenta key, in the source image. In the merging row the key
    // moves to entry 1, so it still shows magenta only if the pixels were renumbered along with
    // the sorted palette.
    QCOMPARE(QRgb(shown.pixel(0, 0)), QRgb(qRgb(255, 0, 255)));
    QCOMPARE(qRed(shown.pixel(1, 0)), qGreen(shown.pixel(1, 0)));
    // One history step.
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
}

void TstPalEditorFiles::noImageNoChange_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("optimized palette") << QStringLiteral("optPal");
    QTest::newRow("adapt image") << QStringLiteral("adaptImg");
    QTest::newRow("greyscale") << QStringLiteral("grayScale");
}

// The inversion puts one known step on the history before the button is pressed. If the button
// recorded a step without an image, the single undo would take back that step and leave the
// palette inverted, so the comparison with the start palette would fail.
void TstPalEditorFiles::noImageNoChange()
{
    QFETCH(QString, button);
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    press(editor, "invPal");
    press(editor, qPrintable(button));
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
    QVERIFY(leftView(editor)->image().isNull());
}

// The two buttons do separate halves of the work: the first replaces only the palette, the second
// renumbers only the pixels. The test checks after each press that the other half was left alone.
void TstPalEditorFiles::optimizedThenAdapt()
{
    PalEditor editor(nullptr, nullptr);
    QRGBPal own; // 256 colours spread over the cube
    // Blue equals the index, so no two entries are alike, while the factors 37 and 91 scatter red
    // and green. Entry 10, for example, is (114, 142, 10).
    for (int i = 0; i < 256; ++i)
        own[i] = QRGBA(uchar((i * 37) % 256), uchar((i * 91) % 256), uchar(i), 255);
    const QImage image = indexedImage(32, 32, own);
    // The editor starts with greys that have nothing to do with the image's own colours, so a
    // palette that fits the image can only have come from the button.
    QRGBPal grey;
    for (int i = 0; i < 256; ++i)
        grey[i] = QRGBA(uchar(i), uchar(i), uchar(i), 255);
    editor.setImageAndPalette(&grey, image);

    press(editor, "optPal");
    const QRGBPal optimized = entries(left(editor));
    QVERIFY(optimized != grey);
    // The pixels keep their indexes until the image is adapted.
    QCOMPARE(leftView(editor)->image().pixelIndex(5, 3), image.pixelIndex(5, 3));

    press(editor, "adaptImg");
    QVERIFY(entries(left(editor)) == optimized);
    const QImage adapted = leftView(editor)->image();
    const QImage shown = leftView(editor)->shownImage();
    QCOMPARE(adapted.format(), QImage::Format_Indexed8);
    QSet<QRgb> used;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int index = adapted.pixelIndex(x, y);
            const QRgb now = shown.pixel(x, y);
            // Ties the view to the palette: the colour on screen must be the entry that the stored
            // index points to, not one left over from the image's own table.
            QCOMPARE(now, optimized[index].toQRgb());
            used.insert(now);
            // The octree colours stay close to the image's own.
            const QRgb was = image.pixel(x, y);
            // The bound is on the sum of the three channel differences, so a pixel off by 30 in
            // each channel (90) passes and one off by 32 in each (96) does not.
            QVERIFY(qAbs(qRed(was) - qRed(now)) + qAbs(qGreen(was) - qGreen(now)) + qAbs(qBlue(was) - qBlue(now))
                    < 96);
        }
    QVERIFY(used.size() <= 256);
}

// An image without a colour table and a null palette leave the editor to make both itself. With
// just two colours in the image nothing needs to be approximated, so both must come back exactly.
void TstPalEditorFiles::trueColourImageHandedIn()
{
    PalEditor editor(nullptr, nullptr);
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(3, 1, qRgb(200, 100, 0));
    editor.setImageAndPalette(nullptr, image);
    const QImage shown = leftView(editor)->shownImage();
    QCOMPARE(shown.format(), QImage::Format_Indexed8);
    QCOMPARE(QRgb(shown.pixel(0, 0)), QRgb(qRgb(10, 20, 30)));
    QCOMPARE(QRgb(shown.pixel(3, 1)), QRgb(qRgb(200, 100, 0)));
    QVERIFY(contains(entries(left(editor)), QRGB(200, 100, 0)));
}

// The abort row expects green to be present: a file already being read when Abort is pressed still
// counts, and only the ones after it are left out. In the last row green.png exists but is not
// chosen, so its colour must not appear.
void TstPalEditorFiles::generateFromImages_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("abortAt"); // the file being read when Abort is pressed; -1 none
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QStringList three{"red", "green", "blue"};
    QTest::newRow("three files") << three << -1 << three << QStringList();
    QTest::newRow("abort during the second") << three << 1 << QStringList{"red", "green"} << QStringList{"blue"};
    QTest::newRow("a file that does not load") << QStringList{"red", "missing", "blue"} << -1
                                               << QStringList{"red", "blue"} << QStringList{"green"};
}

void TstPalEditorFiles::generateFromImages()
{
    QFETCH(QStringList, files);
    QFETCH(int, abortAt);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QMap<QString, QRgb> colours{
        {"red", qRgb(255, 0, 0)}, {"green", qRgb(0, 255, 0)}, {"blue", qRgb(0, 0, 255)}};
    // All three files are written for every row, so in the last row missing.png is the only chosen
    // file that does not exist.
    for (auto c = colours.cbegin(); c != colours.cend(); ++c)
        QVERIFY(filled(4, 4, c.value()).save(path(c.key() + ".png")));
    ScriptedPrompt prompt;
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    QStringList chosen;
    for (const QString& name : files)
        chosen << path(name + ".png");
    prompt.fileLists << chosen;
    // The abort has to come from inside the running button press. A timer of interval 0 fires
    // whenever events are processed, looks for the progress dialog among the editor's children and
    // cancels it once its value reaches the wanted file.
    QTimer abort;
    connect(&abort, &QTimer::timeout, this, [&] {
        auto* progress = editor.findChild<QProgressDialog*>();
        if (progress && progress->value() == abortAt)
            progress->cancel();
    });
    if (abortAt >= 0)
        abort.start(0);
    press(editor, "genPal");
    abort.stop();
    const QRGBPal result = entries(left(editor));
    for (const QString& name : present)
        QVERIFY2(contains(result, QRGB(QColor(colours[name]))), qPrintable(name));
    for (const QString& name : absent)
        QVERIFY2(!contains(result, QRGB(QColor(colours[name]))), qPrintable(name));
    // The quantizer's table replaces the palette: unused entries are cleared.
    QCOMPARE(result[present.size()], QRGBA(0, 0, 0, 0));
    // Reading through value() gives an empty record when no dialog was opened, so the comparison
    // fails cleanly instead of running past the end of the list.
    QCOMPARE(prompt.calls.value(0).title, QStringLiteral("Open image"));
    QCOMPARE(config.config.value(QStringLiteral("spr_path")).toString(), dir.path());
    // One history step; the image stays.
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
    QVERIFY(leftView(editor)->image().isNull());
}

// Writes the editor's palette into a PCX with a palette of its own and a true-colour PNG, then
// loads both again to check format, table and pixels.
void TstPalEditorFiles::insertIntoImages()
{
    ScriptedPrompt prompt;
    QRGBPal own = spritePalette();
    // Reverses entries 1 to 255 and leaves the transparent entry 0 in place, so the colour at
    // index i is the one the editor's palette has at 256 - i. The file holds the same colours at
    // other indexes, and its pixels keep their look only if they are renumbered when the palette
    // is written.
    std::reverse(own.entries + 1, own.entries + 256);
    const QImage indexed = indexedImage(16, 16, own);
    QVERIFY(saveImageFile(path("in.pcx"), indexed));
    QVERIFY(filled(6, 6, qRgb(100, 155, 50)).save(path("in.png")));
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = spritePalette();
    editor.setImageAndPalette(&pal, QImage());
    prompt.fileLists << QStringList{path("in.pcx"), path("in.png")};
    prompt.buttons << QMessageBox::Yes;
    press(editor, "insPal");
    QCOMPARE(prompt.kinds(), (QStringList{"opens", "question"}));
    QVERIFY(prompt.calls[1].text.contains(QLatin1String("2 image file")));

    // The leading bytes show that each file keeps its own format: 0x0a starts a PCX file, and 0x89
    // followed by PNG starts a PNG file.
    QVERIFY(bytesOf(path("in.pcx")).startsWith('\x0a'));
    QVERIFY(bytesOf(path("in.png")).startsWith("\x89PNG"));
    const QImage pcx = loadImageFile(path("in.pcx"));
    const QImage png = loadImageFile(path("in.png"));
    for (const QImage& image : {pcx, png}) {
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        // Starts at 1, so the transparent entry 0 is not compared, and compares colours without
        // alpha.
        for (int i = 1; i < image.colorCount(); ++i)
            QCOMPARE(QRGB(qRed(image.color(i)), qGreen(image.color(i)), qBlue(image.color(i))), pal[i].rgb());
    }
    // The pixels keep their colours: the palette holds each of them.
    QCOMPARE(pcx.pixel(7, 3), pal[pcx.pixelIndex(7, 3)].toQRgb());
    // Fails if the new table were simply put over the old indexes, because the pixel would then
    // show the entry from the mirrored position.
    QCOMPARE(pcx.pixel(7, 3), indexed.pixel(7, 3));
    // The PNG has a single colour throughout, so two distant pixels must end up with the same
    // index.
    QCOMPARE(png.pixelIndex(0, 0), png.pixelIndex(5, 5));
    // The dialog's palette and images stay as they were.
    QVERIFY(entries(left(editor)) == pal);
}

// Both rows choose the same three files and must leave the two good ones byte for byte as they
// were; they differ in the answer given and in whether writing is possible.
void TstPalEditorFiles::insertRefusedOrFailing_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("refused") << false;
    QTest::newRow("full disk") << true;
}

void TstPalEditorFiles::insertRefusedOrFailing()
{
    QFETCH(bool, fullDisk);
    if (fullDisk && !FullDisk::available())
        QSKIP("this system has no /dev/full");
    ScriptedPrompt prompt;
    QVERIFY(saveImageFile(path("keep.pcx"), indexedImage(8, 8, ramp())));
    QVERIFY(filled(3, 3, qRgb(1, 2, 3)).save(path("keep.png")));
    QFile(path("broken.png")).remove();
    {
        // The block closes the file before the editor runs, so the text is written out by then and
        // not held in a buffer.
        QFile broken(path("broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not an image");
    }
    const QByteArray pcxBefore = bytesOf(path("keep.pcx"));
    const QByteArray pngBefore = bytesOf(path("keep.png"));
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = spritePalette();
    editor.setImageAndPalette(&pal, QImage());
    prompt.fileLists << QStringList{path("keep.pcx"), path("broken.png"), path("keep.png")};
    prompt.buttons << (fullDisk ? QMessageBox::Yes : QMessageBox::No);
    {
        // The disk is full only during the press. The files above must be written before it
        // starts, and a null pointer leaves the refused row with normal writes.
        std::unique_ptr<FullDisk> disk(fullDisk ? new FullDisk : nullptr);
        press(editor, "insPal");
    }
    // A failed write must not cost the original: neither file may be cut short or emptied.
    QCOMPARE(bytesOf(path("keep.pcx")), pcxBefore);
    QCOMPARE(bytesOf(path("keep.png")), pngBefore);
    if (!fullDisk) {
        // After a No nothing more is asked or reported, even though one of the chosen files cannot
        // be read.
        QCOMPARE(prompt.kinds(), (QStringList{"opens", "question"}));
        return;
    }
    // One warning names every file left as it was.
    QCOMPARE(prompt.kinds(), (QStringList{"opens", "question", "warning"}));
    const QString text = prompt.calls[2].text;
    QVERIFY(text.contains(QLatin1String("keep.pcx")));
    QVERIFY(text.contains(QLatin1String("broken.png")));
    QVERIFY(text.contains(QLatin1String("keep.png")));
}

void TstPalEditorFiles::openIndexedImage_data()
{
    QTest::addColumn<bool>("loadPalette");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Opens a 16-colour image into the right-hand side and answers the question about its palette
// either way. The image arrives in both cases; only the palette depends on the answer.
void TstPalEditorFiles::openIndexedImage()
{
    QFETCH(bool, loadPalette);
    ScriptedPrompt prompt;
    QImage image(4, 4, QImage::Format_Indexed8);
    QVector<QRgb> table;
    // Sixteen entries stay within a byte, from (0, 255, 7) to (150, 105, 7), and leave 240 slots
    // of the editor's palette to be filled.
    for (int i = 0; i < 16; ++i)
        table << qRgb(i * 10, 255 - i * 10, 7);
    image.setColorTable(table);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.scanLine(y)[x] = uchar(y * 4 + x);
    QVERIFY(image.save(path("sixteen.png")));

    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    widget<QRadioButton>(editor, "imgpalOpt")->setChecked(true);
    // Gives the right palette a known content, so that the row answering No can show it is
    // unchanged.
    right(editor)->palette()->setData(pal.bytes());
    prompt.fileNames << path("sixteen.png");
    prompt.buttons << (loadPalette ? QMessageBox::Yes : QMessageBox::No);
    press(editor, "openImg");
    QCOMPARE(prompt.kinds(), (QStringList{"open", "question"}));
    QCOMPARE(prompt.calls[1].title, QStringLiteral("Open palette"));
    const QRGBPal result = entries(right(editor));
    if (loadPalette) {
        for (int i = 0; i < 16; ++i)
            QCOMPARE(result[i], QRGBA(table[i]));
        // Slots the short table does not reach become opaque black, unlike the transparent ones
        // left after generating a palette.
        for (int i = 16; i < 256; ++i)
            QCOMPARE(result[i], QRGBA(0, 0, 0, 255));
    } else {
        QVERIFY(result == pal);
    }
    QCOMPARE(rightView(editor)->image().size(), QSize(4, 4));
    // Pixel (1, 0) has index 1 and must show (10, 245, 7) in both rows, so the image is seen in
    // its own colours even when its palette was declined.
    QCOMPARE(QRgb(rightView(editor)->shownImage().pixel(1, 0)), table[1]);
    QVERIFY(leftView(editor)->image().isNull());
}

// An image without a palette brings no question: the single recorded prompt is the file dialog,
// and the editor generates a palette of its own for the image.
void TstPalEditorFiles::openTrueColourImage()
{
    ScriptedPrompt prompt;
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(qRgb(30, 60, 90));
    image.setPixel(0, 0, qRgb(250, 0, 0));
    QVERIFY(image.save(path("true.png")));
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    // Entry 0 is selected and masked before the image is opened, so the later check for magenta at
    // index 0 shows that selection and mask outlive the new palette.
    select(left(editor), {0});
    widget<QCheckBox>(editor, "mask")->setChecked(true);
    prompt.fileNames << path("true.png");
    press(editor, "openImg");
    QCOMPARE(prompt.kinds(), QStringList{"open"});
    const QRGBPal generated = entries(left(editor));
    QVERIFY(contains(generated, QRGB(250, 0, 0)) && contains(generated, QRGB(30, 60, 90)));
    const QImage shown = leftView(editor)->shownImage();
    QCOMPARE(shown.format(), QImage::Format_Indexed8);
    QCOMPARE(QRgb(shown.pixel(2, 2)), QRgb(qRgb(30, 60, 90)));
    // The mask shows again at the next palette change.
    press(editor, "invPal");
    QCOMPARE(leftView(editor)->shownImage().color(0), qRgb(255, 0, 255));
    // One step for the generated palette.
    press(editor, "undo");
    press(editor, "undo");
    QVERIFY(entries(left(editor)) == pal);
}

// A failed open clears the view and drops the pending slider change, while the palette entries
// stay as they were. The slider is set to 9 first so that its return to 0 can be seen.
void TstPalEditorFiles::openUnreadableImage()
{
    ScriptedPrompt prompt;
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, indexedImage(4, 4, pal));
    select(left(editor), {3});
    widget<QSlider>(editor, "rgbR")->setValue(9);
    prompt.fileNames << path("nothing-here.png");
    press(editor, "openImg");
    QCOMPARE(prompt.kinds(), (QStringList{"open", "warning"}));
    QVERIFY(prompt.calls[1].text.contains(QLatin1String("nothing-here.png")));
    QVERIFY(leftView(editor)->image().isNull());
    QCOMPARE(widget<QSlider>(editor, "rgbR")->value(), 0);
    QVERIFY(entries(left(editor)) == pal);
}

// The file gets the colours as shown, so the masked entry 17 is saved as magenta while its
// neighbour 18 keeps the palette's colour.
void TstPalEditorFiles::saveImageWithMask()
{
    ScriptedPrompt prompt;
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, indexedImage(16, 16, pal));
    select(left(editor), {17});
    widget<QCheckBox>(editor, "mask")->setChecked(true);
    prompt.fileNames << path("shown.png");
    press(editor, "saveImg");
    QCOMPARE(prompt.calls.value(0).title, QStringLiteral("Save image"));
    const QImage saved = loadImageFile(path("shown.png"));
    QCOMPARE(saved.format(), QImage::Format_Indexed8);
    QCOMPARE(saved.color(17), qRgb(255, 0, 255));
    QCOMPARE(saved.color(18), pal[18].toQRgb());
}

void TstPalEditorFiles::savePaletteRoundTrip()
{
    ScriptedPrompt prompt;
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, QImage());
    // Saved as shown, a pending preview included.
    select(left(editor), {40});
    widget<QSlider>(editor, "rgbB")->setValue(100);
    prompt.fileNames << path("saved.act");
    press(editor, "savePal");
    // 256 entries of three bytes each; there is no room for alpha in the file.
    QCOMPARE(bytesOf(path("saved.act")).size(), 768);
    // Saving neither applies nor resets the preview, so the slider still stands at 100.
    QCOMPARE(widget<QSlider>(editor, "rgbB")->value(), 100);

    // The file is loaded into the right-hand palette, so what is compared comes from the file and
    // not from the palette it was saved from.
    widget<QRadioButton>(editor, "imgpalOpt")->setChecked(true);
    prompt.fileNames << path("saved.act");
    press(editor, "openPal");
    const QRGBPal loaded = entries(right(editor));
    // Entry 40 comes back with the previewed blue of 120 and the others unchanged. Entry 0 is left
    // out because loading makes it transparent.
    for (int i = 1; i < 256; ++i)
        QCOMPARE(loaded[i], i == 40 ? QRGBA(40, 215, 120, 255) : pal[i]);
    QCOMPARE(loaded[0].alpha, uchar(0));
    QCOMPARE(prompt.calls.last().title, QStringLiteral("Open palette"));
    QVERIFY(prompt.calls.last().text.startsWith(QLatin1String("All supported (*.act")));
}

// Both saves are made to fail, and each must be followed directly by a warning that names its
// file. The queued names are used in order, first for the palette and then for the image.
void TstPalEditorFiles::failedWritesWarn()
{
    if (!FullDisk::available())
        QSKIP("this system has no /dev/full");
    ScriptedPrompt prompt;
    PalEditor editor(nullptr, nullptr);
    const QRGBPal pal = ramp();
    editor.setImageAndPalette(&pal, indexedImage(4, 4, pal));
    prompt.fileNames << path("full.act") << path("full.png");
    {
        FullDisk disk;
        press(editor, "savePal");
        press(editor, "saveImg");
    }
    QCOMPARE(prompt.kinds(), (QStringList{"save", "warning", "save", "warning"}));
    QVERIFY(prompt.calls[1].text.contains(QLatin1String("full.act")));
    QVERIFY(prompt.calls[3].text.contains(QLatin1String("full.png")));
    // No empty or partial palette file may remain after the failure.
    QVERIFY(!QFile::exists(path("full.act")));

    // A palette file that cannot be read is told, and the colours stay.
    prompt.fileNames << path("nothing.act");
    press(editor, "openPal");
    QCOMPARE(prompt.calls.last().kind, QStringLiteral("warning"));
    QVERIFY(entries(left(editor)) == pal);
}

// Image and palette dialogs remember their folders separately. Each starts in its own stored
// folder and falls back to the project folder as long as none is stored.
void TstPalEditorFiles::startFolders()
{
    ScriptedPrompt prompt;
    config.config[QStringLiteral("proj_path")] = QStringLiteral("/project");
    PalEditor editor(nullptr, nullptr);
    press(editor, "openImg"); // cancelled: no folder stored
    QCOMPARE(prompt.calls.last().dir, QStringLiteral("/project"));
    QVERIFY(!config.config.contains(QStringLiteral("spr_path")));

    QVERIFY(filled(2, 2, qRgb(1, 1, 1)).save(path("one.png")));
    prompt.fileNames << path("one.png");
    press(editor, "openImg");
    // No name is queued here, so the dialog is cancelled; what matters is that it starts in the
    // folder the open dialog just stored.
    press(editor, "saveImg");
    QCOMPARE(prompt.calls.last().dir, dir.path());
    press(editor, "openPal");
    QCOMPARE(prompt.calls.last().dir, QStringLiteral("/project"));
}

// The project's general folder wins even over a palette folder in the configuration: /mine is
// offered, not /configured. A chosen file then updates the palette folder in both places.
void TstPalEditorFiles::startFoldersOfProject()
{
    ScriptedPrompt prompt;
    config.config[QStringLiteral("pal_path")] = QStringLiteral("/configured");
    QProject project(0, false);
    project.paths[QStringLiteral("proj_path")] = QStringLiteral("/mine");
    {
        PalEditor editor(nullptr, &project);
        press(editor, "openPal");
        // The project's own folders come first.
        QCOMPARE(prompt.calls.last().dir, QStringLiteral("/mine"));
        prompt.fileNames << path("chosen.act");
        press(editor, "savePal");
    }
    QCOMPARE(project.paths.value(QStringLiteral("pal_path")), dir.path());
    QCOMPARE(config.config.value(QStringLiteral("pal_path")).toString(), dir.path());
    // The next run for the same project starts there.
    PalEditor again(nullptr, &project);
    press(again, "openPal");
    QCOMPARE(prompt.calls.last().dir, dir.path());
}

QTEST_MAIN(TstPalEditorFiles)
#include "tst_paleditorfiles.moc"
