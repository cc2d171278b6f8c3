// The PalFX editor: the effect's arithmetic, the preset files and their
// list, the dialog's preview, defaults, presets and zoom, the shipped
// presets, and its form.
#include "editors/text/wizards/palfxdlg.h"
#include "editors/text/wizards/palfxeffect.h"
#include "editors/text/wizards/qpalfxmodel.h"
#include "media/widgets/qimagewidget.h"
#include "tests/editors/text/wizardfixture.h"
#include "tests/support/scriptedprompt.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

using namespace wizardtest;

// Lets QTest columns and QFETCH carry QRGBA values. The macro has to stand at global scope,
// outside the unnamed namespace that follows.
Q_DECLARE_METATYPE(QRGBA)

namespace {

// add r g b, mul r g b, sin r g b, period, color, invert (0 or 1).
PalFXValues fx(const QList<int>& v)
{
    PalFXValues values;
    // Channel c sits at c, 3 + c and 6 + c, so green's three values are entries 1, 4 and 7. The
    // list needs all twelve entries, since at() does not accept an index past the end.
    for (int c = 0; c < 3; ++c) {
        values.add[c] = v.at(c);
        values.mul[c] = v.at(3 + c);
        values.sinAdd[c] = v.at(6 + c);
    }
    values.period = v.at(9);
    values.color = v.at(10);
    values.invert = v.at(11) != 0;
    return values;
}

// The inverse of fx(), in the same order, so that a whole set of values can be compared with one
// list. The two must change together.
QList<int> listOf(const PalFXValues& values)
{
    return {values.add[0],    values.add[1],    values.add[2], values.mul[0], values.mul[1],
            values.mul[2],    values.sinAdd[0], values.sinAdd[1], values.sinAdd[2], values.period,
            values.color,     int(values.invert)};
}

// The values that leave a palette unchanged: 256 stands for a factor of one in mul and for full
// colour in color, and an amplitude of 0 makes the period irrelevant.
const QList<int> defaults{0, 0, 0, 256, 256, 256, 0, 0, 0, 1, 256, 0};

// A palette whose entry 1 is the colour and entry 0 something else.
QRGBPal paletteWith(const QRGBA& colour)
{
    QRGBPal pal;
    pal[0] = QRGBA(1, 2, 3, 0);
    pal[1] = colour;
    return pal;
}

// A sprite archive in memory with count sprites. Sprite i is 6 + i wide and 4 high, so the size of
// the preview tells which one is shown. The messages object is declared first because the sprites
// are given its address, and it is destroyed after them.
struct Archive
{
    QMessages messages;
    QSprites sprites{&messages, 0, false};
    explicit Archive(int count)
    {
        spritetest::addPalettes(sprites, 1);
        for (int i = 0; i < count; ++i)
            spritetest::addSprite(sprites, 0, quint16(i), spritetest::patternImage(6 + i, 4, i));
    }
};

// Gives null for a name that is not in the form, or that belongs to another class of widget.
QSpinBox* spin(QDialog& d, const char* name) { return d.findChild<QSpinBox*>(name); }

} // namespace

class TestPalFXDlg : public QObject
{
    Q_OBJECT
    std::unique_ptr<Services> services;

private slots:
    // Built once and shared by the tests of this class; cleanupTestCase releases it after the last
    // one.
    void initTestCase() { services = std::make_unique<Services>(); }
    void cleanupTestCase() { services.reset(); }
    void step_data();
    void step();
    void sineOverTicks();
    void preset_data();
    void preset();
    void presetFiles();
    void presetList();
    void dialogDefaultsAndPreview();
    void dialogPresets();
    void zoom_data();
    void zoom();
    void emptyArchive();
    void shippedPresets();
    void form_data();
    void form();
    void tabOrder();
};

// The rows fix how the effect rounds and where it clamps. Color mixes each channel with the grey
// of the pixel, (200 + 100 + 0) / 3 = 100: at 128, red is 100 + (200 - 100) x 128 / 256 = 150.
// Then the sum with add is multiplied by mul / 256 and cut: 101 x 384 / 256 is 151.5 and gives
// 151. Alpha passes through untouched, as the rows with 17 and 9 show.
void TestPalFXDlg::step_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QRGBA>("in");
    QTest::addColumn<QRGBA>("out");
    QTest::newRow("defaults are the identity") << defaults << QRGBA(200, 100, 0, 255) << QRGBA(200, 100, 0, 255);
    QTest::newRow("alpha is kept") << defaults << QRGBA(12, 34, 56, 17) << QRGBA(12, 34, 56, 17);
    QTest::newRow("color 0 is grey") << QList<int>{0, 0, 0, 256, 256, 256, 0, 0, 0, 1, 0, 0}
                                     << QRGBA(200, 100, 0, 255) << QRGBA(100, 100, 100, 255);
    QTest::newRow("color 128") << QList<int>{0, 0, 0, 256, 256, 256, 0, 0, 0, 1, 128, 0} << QRGBA(200, 100, 0, 255)
                               << QRGBA(150, 100, 50, 255);
    // (0 - 1) x 128 / 256 is -0.5: toward zero it is 0, so red stays 1.
    QTest::newRow("color division toward zero") << QList<int>{0, 0, 0, 256, 256, 256, 0, 0, 0, 1, 128, 0}
                                                << QRGBA(0, 0, 5, 255) << QRGBA(1, 1, 3, 255);
    QTest::newRow("invert") << QList<int>{0, 0, 0, 256, 256, 256, 0, 0, 0, 1, 256, 1} << QRGBA(200, 100, 0, 9)
                            << QRGBA(55, 155, 255, 9);
    QTest::newRow("add 256 mul 512 clamps") << QList<int>{256, 256, 256, 512, 512, 512, 0, 0, 0, 1, 256, 0}
                                            << QRGBA(255, 255, 255, 255) << QRGBA(255, 255, 255, 255);
    QTest::newRow("add below 0 clamps") << QList<int>{-20, 5, 0, 256, 256, 256, 0, 0, 0, 1, 256, 0}
                                        << QRGBA(10, 10, 10, 255) << QRGBA(0, 15, 10, 255);
    QTest::newRow("mul truncates") << QList<int>{0, 0, 0, 128, 384, 0, 0, 0, 0, 1, 256, 0} << QRGBA(101, 101, 101, 255)
                                   << QRGBA(50, 151, 0, 255);
    QTest::newRow("negative mul of a positive sum") << QList<int>{0, 0, 0, -256, -1, 256, 0, 0, 0, 1, 256, 0}
                                                    << QRGBA(100, 100, 100, 255) << QRGBA(0, 0, 100, 255);
    // The sum must not be clamped before the multiplication: 100 - 200 is -100, and times -256 /
    // 256 that is 100 again. Clamped to 0 first, red would come out as 0. Blue has a positive mul,
    // stays at -100 and is clamped at the end.
    QTest::newRow("negative mul of a negative sum") << QList<int>{-200, -200, -200, -256, -128, 256, 0, 0, 0, 1, 256, 0}
                                                    << QRGBA(100, 100, 100, 255) << QRGBA(100, 50, 0, 255);
}

void TestPalFXDlg::step()
{
    QFETCH(QList<int>, values);
    QFETCH(QRGBA, in);
    QFETCH(QRGBA, out);
    const QRGBPal base = paletteWith(in);
    // Tick 0 is enough here, since the sine amplitudes in these rows are all 0.
    const QRGBPal result = palFXStep(base, fx(values), 0);
    QCOMPARE(result[1], out);
    // With the defaults the whole palette must come back, including entry 0, which the comparison
    // above does not look at.
    if (values == defaults)
        QVERIFY(result == base);
}

void TestPalFXDlg::sineOverTicks()
{
    // Amplitude 100, period 4: +0, +100, about 0, -100, about 0. At tick 4 the
    // sine is a hair below 0 and the channel truncates one lower; at tick 2
    // the hair is too small to move 150.
    const PalFXValues values = fx({0, 0, 0, 256, 256, 256, 100, -100, 0, 4, 256, 0});
    const QRGBPal base = paletteWith(QRGBA(50, 150, 7, 255));
    // The channel is clamped after the sine is added: at tick 1 it is 50 + 100 = 150, at tick 3 it
    // is 50 - 100 = -50 and becomes 0.
    const int red[5] = {50, 150, 50, 0, 49};
    // The opposite amplitude mirrors red's course: 150 - 100 = 50 at tick 1 and 150 + 100 = 250 at
    // tick 3. At tick 4 the hair lies above 150, so cutting it off leaves 150.
    const int green[5] = {150, 50, 150, 250, 150};
    for (int tick = 0; tick < 5; ++tick) {
        const QRGBA got = palFXStep(base, values, tick)[1];
        QCOMPARE(int(got.red), red[tick]);
        QCOMPARE(int(got.green), green[tick]);
        // Blue has amplitude 0 and must not move with the other two.
        QCOMPARE(int(got.blue), 7);
    }
}

// The rule behind the rows: an element that is absent leaves its values alone, while one that is
// present sets all of them, taking a default for each missing attribute. The defaults are 0 for
// add and sin, 256 for mul and color, 1 for the period and on for invert.
void TestPalFXDlg::preset_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QList<int>>("expected");
    // The values before the preset is read.
    const QList<int> before{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0};
    QTest::newRow("nothing") << "<palfx/>" << before;
    QTest::newRow("add red only") << "<palfx><add red=\"10\"/></palfx>"
                                  << QList<int>{10, 0, 0, 4, 5, 6, 7, 8, 9, 10, 11, 0};
    QTest::newRow("mul without attributes") << "<palfx><mul/></palfx>"
                                            << QList<int>{1, 2, 3, 256, 256, 256, 7, 8, 9, 10, 11, 0};
    QTest::newRow("sin with its period") << "<palfx><sin green=\"-40\" period=\"30\"/></palfx>"
                                         << QList<int>{1, 2, 3, 4, 5, 6, 0, -40, 0, 30, 11, 0};
    QTest::newRow("sin without period") << "<palfx><sin red=\"5\"/></palfx>"
                                        << QList<int>{1, 2, 3, 4, 5, 6, 5, 0, 0, 1, 11, 0};
    // Unreadable text counts as 0, unlike a missing attribute, which gives 256 in the next row.
    QTest::newRow("color not a number") << "<palfx><color value=\"abc\"/></palfx>"
                                        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0};
    QTest::newRow("color without value") << "<palfx><color/></palfx>"
                                         << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 256, 0};
    QTest::newRow("invert without value") << "<palfx><invert/></palfx>"
                                          << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1};
    QTest::newRow("invert FALSE") << "<palfx><invert value=\"FALSE\"/></palfx>" << before;
    QTest::newRow("invert 0") << "<palfx><invert value=\"0\"/></palfx>" << before;
    // Any text other than 0 or a form of "false" switches the inversion on, so "no" does too.
    QTest::newRow("invert no") << "<palfx><invert value=\"no\"/></palfx>"
                               << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1};
    // The second add replaces the first as a whole and is not merged with it: red and green fall
    // back to 0.
    QTest::newRow("the later element wins") << "<palfx><add red=\"1\" green=\"1\"/><add blue=\"9\"/></palfx>"
                                            << QList<int>{0, 0, 9, 4, 5, 6, 7, 8, 9, 10, 11, 0};
    // Names are case-sensitive. "Add" is not add, and "Red" does not count as red, so mul still
    // takes its default of 256 there.
    QTest::newRow("unknown, misspelt and non-elements skipped")
        << "<palfx><!-- c --><Add red=\"50\"/><glow/>text<mul Red=\"3\" green=\"300\"/></palfx>"
        << QList<int>{1, 2, 3, 256, 300, 256, 7, 8, 9, 10, 11, 0};
    // Values outside the editor's ranges pass through here; dialogPresets checks that the widgets
    // bring them into range.
    QTest::newRow("not clamped here") << "<palfx><mul red=\"1000\"/><sin period=\"-3\"/></palfx>"
                                      << QList<int>{1, 2, 3, 1000, 256, 256, 0, 0, 0, -3, 11, 0};
}

void TestPalFXDlg::preset()
{
    QFETCH(QString, xml);
    QFETCH(QList<int>, expected);
    QDomDocument document;
    QVERIFY(document.setContent(xml));
    // The same start values as the list named before in preset_data; the two have to match, or the
    // rows for absent elements fail.
    PalFXValues values = fx({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0});
    applyPalFXPreset(document.documentElement(), values);
    QCOMPARE(listOf(values), expected);
}

// Tells the silent failures from the reported one. A missing file, another root element and a
// directory just return false, while XML that does not parse also raises a critical prompt. None
// of them may touch the values.
void TestPalFXDlg::presetFiles()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    const QList<int> before = defaults;
    PalFXValues values = fx(before);
    QVERIFY(!loadPalFXPreset(dir.filePath("missing.xml"), values));
    writeFile(dir.filePath("other.xml"), "<presets><add red=\"9\"/></presets>");
    QVERIFY(!loadPalFXPreset(dir.filePath("other.xml"), values));
    QVERIFY(!loadPalFXPreset(dir.path(), values));
    QVERIFY(prompt.calls.isEmpty());
    writeFile(dir.filePath("broken.xml"), "<palfx><add red=\"9\"></palfx>");
    QVERIFY(!loadPalFXPreset(dir.filePath("broken.xml"), values));
    // Exactly one prompt for the whole test so far, which the broken file alone has caused.
    QCOMPARE(prompt.kinds(), QStringList{"critical"});
    QCOMPARE(prompt.calls.at(0).title, QStringLiteral("XML"));
    // Still the start values after four failed loads, although two of the files contain an add
    // element with red 9.
    QCOMPARE(listOf(values), before);
    writeFile(dir.filePath("good.xml"), "<?xml version=\"1.0\"?>\n<!DOCTYPE OBRPalFXML>\n<palfx><add red=\"9\"/></palfx>");
    QVERIFY(loadPalFXPreset(dir.filePath("good.xml"), values));
    QCOMPARE(values.add[0], 9);
}

// The list takes .xml and .txt files, sorted by name, and leaves out the directory despite its
// suffix. Only the last suffix is cut, so "Blue.v2.xml" becomes "Blue.v2", and Fire.txt and
// Fire.xml give two equal names.
void TestPalFXDlg::presetList()
{
    QTemporaryDir dir;
    for (const char* name : {"Ice.txt", "Fire.xml", "Fire.txt", "Blue.v2.xml"})
        writeFile(dir.filePath(name), "<palfx/>");
    QDir(dir.path()).mkdir("Folder.xml");
    QPalFXModel model(nullptr, dir.path());
    QCOMPARE(model.names, (QStringList{"Blue.v2", "Fire", "Fire", "Ice"}));
    QCOMPARE(model.rowCount(), 4);
    // The count ignores the parent index: a valid one gives 4 as well, not 0 as a tree model
    // would.
    QCOMPARE(model.rowCount(model.index(0)), 4);
    QCOMPARE(model.data(model.index(1)).toString(), QStringLiteral("Fire"));
    QVERIFY(!model.data(model.index(1), Qt::EditRole).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
    // A directory that does not exist gives an empty list.
    QPalFXModel none(nullptr, dir.filePath("absent"));
    QCOMPARE(none.rowCount(), 0);
}

void TestPalFXDlg::dialogDefaultsAndPreview()
{
    Archive archive(3);
    // Set before the dialog is built, because the dialog takes its first sprite from this index.
    archive.sprites.setIndex(1);
    PalFXDlg dialog(nullptr, &archive.sprites, QString());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("PalFX editor"));
    QCOMPARE(listOf(dialog.values()), defaults);
    QCOMPARE(spin(dialog, "mulG")->value(), 256);
    QCOMPARE(spin(dialog, "color")->value(), 256);
    // Opens on the sprite editor's sprite.
    QCOMPARE(dialog.findChild<QScrollBar*>("sel")->maximum(), 2);
    QCOMPARE(dialog.findChild<QScrollBar*>("sel")->value(), 1);
    // The label counts from 1 while the scroll bar counts from 0, so value 1 of 0 to 2 reads "2 /
    // 3".
    QCOMPARE(dialog.findChild<QLabel*>("label")->text(), QStringLiteral("2 / 3"));
    // Sprite 1 is 6 + 1 wide, which shows that the right sprite is on view at zoom 1.
    QCOMPARE(dialog.preview()->size(), QSize(7, 4));
    QVERIFY(dialog.timer().isActive());
    QCOMPARE(dialog.timer().interval(), 16);
    QCOMPARE(dialog.tick(), 0);

    // Each step recolours the preview from the sprite's own palette.
    const QRGBPal own = spritetest::palette(0);
    const QImage sprite = archive.sprites.image(1, -1);
    const QPoint pixel(2, 1);
    // The sprite is an indexed image, so the pixel gives a palette entry, and the expected colour
    // is worked out from that entry.
    const int index = sprite.pixelIndex(pixel);
    dialog.findChild<QCheckBox*>("invert")->setChecked(true);
    QVERIFY(dialog.invertColors);
    // Called by hand, so the tick count does not depend on real time. Two steps matter: if the
    // second started from the recoloured palette and not from the sprite's own, the two inversions
    // would cancel and the check below would see the original colour.
    dialog.timerOut();
    dialog.timerOut();
    QCOMPARE(dialog.tick(), 2);
    const QImage shown = dialog.preview()->grab().toImage();
    const QRGBA c = own[index];
    QCOMPARE(QColor(shown.pixel(pixel)), QColor(255 - c.red, 255 - c.green, 255 - c.blue));
    // Editing a value keeps the tick; another sprite or the defaults restart it.
    spin(dialog, "addR")->setValue(20);
    QCOMPARE(dialog.addRed, 20);
    QCOMPARE(dialog.tick(), 2);
    dialog.findChild<QScrollBar*>("sel")->setValue(0);
    QCOMPARE(dialog.tick(), 0);
    QCOMPARE(dialog.findChild<QLabel*>("label")->text(), QStringLiteral("1 / 3"));
    // Moves the tick to 1 first, so that the 0 after the click proves a restart.
    dialog.timerOut();
    dialog.findChild<QPushButton*>("def")->click();
    QCOMPARE(dialog.tick(), 0);
    // The button also has to undo the inversion and the red of 20 set above.
    QCOMPARE(listOf(dialog.values()), defaults);
    // "Insert in the editor" accepts.
    dialog.show();
    dialog.findChild<QPushButton*>("pushButton_2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestPalFXDlg::dialogPresets()
{
    QTemporaryDir dir;
    // The values are chosen to leave the widgets' ranges: 1000 and -900 for mul, and a period that
    // is not a number.
    writeFile(dir.filePath("Fire.xml"), "<palfx><add red=\"10\"/><mul red=\"1000\" green=\"-900\"/>"
                                        "<sin period=\"abc\"/><invert/></palfx>");
    writeFile(dir.filePath("Fire.txt"), "not read");
    writeFile(dir.filePath("Ice.txt"), "<palfx><add red=\"99\"/></palfx>");
    Archive archive(1);
    PalFXDlg dialog(nullptr, &archive.sprites, dir.path());
    auto* list = dialog.findChild<QListView*>("templates");
    QCOMPARE(list->model()->rowCount(), 3);
    // The preset's sin element has no blue attribute, so this 40 must be gone after loading.
    spin(dialog, "sinB")->setValue(40);
    dialog.timerOut();
    // Fire.txt's row loads Fire.xml; values go through the widgets' ranges.
    dialog.templClick(list->model()->index(1, 0));
    // mul 1000 stops at 512 and -900 at -512, while the missing blue takes 256. The period ends as
    // 1, the lowest the box accepts. The preset has no color element, so color keeps its 256.
    QCOMPARE(listOf(dialog.values()), (QList<int>{10, 0, 0, 512, -512, 256, 0, 0, 0, 1, 256, 1}));
    QCOMPARE(spin(dialog, "mulR")->value(), 512);
    QCOMPARE(dialog.tick(), 0);
    QVERIFY(dialog.timer().isActive());
    // Ice.txt's row names a file that is not there: nothing changes.
    dialog.timerOut();
    // The model sorts Ice after the two Fire rows, which makes it row 2. The dialog looks for
    // Ice.xml, so the red of 99 in Ice.txt must not appear.
    dialog.templClick(list->model()->index(2, 0));
    QCOMPARE(dialog.addRed, 10);
    // The tick restarts even though nothing was loaded, and the timer has to be running again
    // afterwards.
    QCOMPARE(dialog.tick(), 0);
    QVERIFY(dialog.timer().isActive());
    // An invalid index must be harmless too and leave the timer running.
    dialog.templClick(QModelIndex());
    QVERIFY(dialog.timer().isActive());
}

// The two lowest positions are fractions, 0.25 and 0.5. From 2 on, the zoom is the position less
// one, so 5 gives 4 and 9 gives 8.
void TestPalFXDlg::zoom_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<float>("zoom");
    QTest::newRow("0") << 0 << 0.25f;
    QTest::newRow("1") << 1 << 0.5f;
    QTest::newRow("2") << 2 << 1.0f;
    QTest::newRow("5") << 5 << 4.0f;
    QTest::newRow("9") << 9 << 8.0f;
}

void TestPalFXDlg::zoom()
{
    QFETCH(int, slider);
    QFETCH(float, zoom);
    Archive archive(1);
    PalFXDlg dialog(nullptr, &archive.sprites, QString());
    auto* bar = dialog.findChild<QSlider*>("horizontalSlider");
    // The slider opens at 2, and setting the value it already has sends no signal. For the row
    // that tests 2 it is therefore moved to 3 first.
    bar->setValue(slider == 2 ? 3 : 2);
    bar->setValue(slider);
    QCOMPARE(dialog.preview()->zoom(), zoom);
    // The single sprite is 6 x 4, and the scaled size is cut to whole pixels: at 0.25 it is 1.5 x
    // 1, which gives 1 x 1.
    QCOMPARE(dialog.preview()->size(), QSize(int(6 * zoom), int(4 * zoom)));
    // The slider cannot reach -1, so the slot is called directly. A position below the range must
    // leave the zoom as it was.
    dialog.on_horizontalSlider_valueChanged(-1);
    QCOMPARE(dialog.preview()->zoom(), zoom);
}

// Without sprites the dialog still opens. The label reads "1 / 1", as the scroll bar stays at 0 of
// 0, the preview has no size, and the timer step goes on counting.
void TestPalFXDlg::emptyArchive()
{
    Archive archive(0);
    PalFXDlg dialog(nullptr, &archive.sprites, QString());
    QCOMPARE(dialog.findChild<QScrollBar*>("sel")->maximum(), 0);
    QCOMPARE(dialog.findChild<QLabel*>("label")->text(), QStringLiteral("1 / 1"));
    QCOMPARE(dialog.preview()->size(), QSize(0, 0));
    dialog.timerOut();
    QCOMPARE(dialog.tick(), 1);
}

void TestPalFXDlg::shippedPresets()
{
    TempAppFolder app;
    // Works on a copy in a temporary folder, so the test leaves the shipped files alone.
    QVERIFY(app.copyData("palFX"));
    QPalFXModel model(nullptr, app.file("palFX"));
    const QStringList named{"Blue - Violet - Crimson Burn", "Shock (bluish)", "Shock (Black & White)",
                            "Dust - Gray Burn", "Evil (purple)", "Evil (red)", "Fire", "Ice", "Red - Blood Burn",
                            "Poison (purple)", "Poison (green)", "Yellow - Orange Burn"};
    // These names have to be present, but others may be too; the loop below goes through whatever
    // the model lists.
    for (const QString& name : named)
        QVERIFY2(model.names.contains(name), qPrintable(name));
    ScriptedPrompt prompt;
    for (const QString& name : model.names) {
        QFile file(app.file("palFX/" + name + ".xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY2(document.setContent(&file), qPrintable(name));
        QCOMPARE(document.doctype().name(), QStringLiteral("OBRPalFXML"));
        // Starting from zeros makes an absent element count. The period stays 0 unless the file
        // has a sin element, so the check for at least 1 below also requires one in each preset.
        PalFXValues values = fx({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        QVERIFY(loadPalFXPreset(file.fileName(), values));
        // Every value within the editor's ranges: nothing is clamped away.
        for (int c = 0; c < 3; ++c) {
            // The same bounds as the spin boxes have in form_data: 256 either way for add and sin,
            // 512 for mul.
            QVERIFY(qAbs(values.add[c]) <= 256 && qAbs(values.mul[c]) <= 512 && qAbs(values.sinAdd[c]) <= 256);
        }
        QVERIFY(values.period >= 1 && values.color >= 0 && values.color <= 256);
    }
    QVERIFY(prompt.calls.isEmpty());
}

// The ranges given here are the ones the other tests lean on: dialogPresets for the clamping of
// mul and the period, shippedPresets for its bounds, and zoom for the slider's opening value of 2.
void TestPalFXDlg::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QVariantMap>("properties");
    FORM_ROW("gridLayout_3", "QGridLayout", {});
    FORM_ROW("verticalLayout_4", "QVBoxLayout", {});
    FORM_ROW("sel", "QScrollBar", {{"orientation", int(Qt::Horizontal)}, {"minimum", 0}});
    FORM_ROW("label", "QLabel", {{"alignment", int(Qt::AlignCenter)}});
    FORM_ROW("gridLayout", "QGridLayout", {});
    FORM_ROW("label_4", "QLabel", {{"text", "Mul"}});
    FORM_ROW("label_3", "QLabel", {{"text", "Sin"}});
    FORM_ROW("widget_2", "QWidget", {{"autoFillBackground", true}});
    FORM_ROW("verticalLayout", "QVBoxLayout", {});
    FORM_ROW("addR", "QSpinBox", {{"minimum", -256}, {"maximum", 256}});
    FORM_ROW("mulR", "QSpinBox", {{"minimum", -512}, {"maximum", 512}});
    FORM_ROW("sinR", "QSpinBox", {{"minimum", -256}, {"maximum", 256}});
    FORM_ROW("label_2", "QLabel", {{"text", "Add"}});
    FORM_ROW("widget_3", "QWidget", {{"autoFillBackground", true}});
    FORM_ROW("verticalLayout_2", "QVBoxLayout", {});
    FORM_ROW("addG", "QSpinBox", {{"minimum", -256}, {"maximum", 256}});
    FORM_ROW("mulG", "QSpinBox", {{"minimum", -512}, {"maximum", 512}});
    FORM_ROW("sinG", "QSpinBox", {{"minimum", -256}, {"maximum", 256}});
    FORM_ROW("widget_4", "QWidget", {{"autoFillBackground", true}});
    FORM_ROW("verticalLayout_3", "QVBoxLayout", {});
    FORM_ROW("addB", "QSpinBox", {{"minimum", -256}, {"maximum", 256}});
    FORM_ROW("mulB", "QSpinBox", {{"minimum", -512}, {"maximum", 512}});
    FORM_ROW("sinB", "QSpinBox", {{"minimum", -256}, {"maximum", 256}});
    FORM_ROW("gridLayout_2", "QGridLayout", {});
    FORM_ROW("label_5", "QLabel", {{"text", "Period:"}});
    FORM_ROW("period", "QSpinBox", {{"minimum", 1}, {"maximum", 65535}});
    FORM_ROW("label_6", "QLabel", {{"text", "Color:"}});
    FORM_ROW("color", "QSpinBox", {{"minimum", 0}, {"maximum", 256}});
    FORM_ROW("invert", "QCheckBox", {{"text", "Invert colors"}});
    FORM_ROW("def", "QPushButton", {{"text", "Default"}});
    FORM_ROW("label_7", "QLabel", {{"text", "Templates:"}});
    FORM_ROW("templates", "QListView", {});
    FORM_ROW("box", "QScrollArea", {{"widgetResizable", false}});
    FORM_ROW("horizontalSlider", "QSlider",
             {{"orientation", int(Qt::Horizontal)}, {"minimum", 0}, {"maximum", 9}, {"value", 2}});
    FORM_ROW("pushButton_2", "QPushButton", {{"text", "Insert in the editor"}});
}

void TestPalFXDlg::form()
{
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QVariantMap, properties);
    Archive archive(1);
    PalFXDlg dialog(nullptr, &archive.sprites, QString());
    QCOMPARE(dialog.objectName(), QStringLiteral("PalFXDlg"));
    checkFormWidget(&dialog, name, cls, properties);
    // The spacings of this one grid are read from the layout itself, apart from the property map
    // of its row.
    if (name == QLatin1String("gridLayout_2")) {
        auto* grid = dialog.findChild<QGridLayout*>(name);
        QCOMPARE(grid->horizontalSpacing(), 6);
        QCOMPARE(grid->verticalSpacing(), 4);
    }
    // The channel panels: white base, the channel's colour as window, both in the disabled group.
    const QMap<QString, QColor> panels{
        {"widget_2", QColor(255, 0, 0)}, {"widget_3", QColor(0, 255, 0)}, {"widget_4", QColor(0, 0, 255)}};
    if (panels.contains(name)) {
        const QPalette palette = dialog.findChild<QWidget*>(name)->palette();
        QCOMPARE(palette.color(QPalette::Active, QPalette::Window), panels.value(name));
        QCOMPARE(palette.color(QPalette::Inactive, QPalette::Base), QColor(Qt::white));
        // In the disabled group the base takes the channel's colour, whereas the inactive group
        // checked above keeps it white.
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Base), panels.value(name));
    }
}

// The chain goes row by row, the three Add boxes first, then Mul, then Sin, although form_data
// lists the boxes channel by channel. The start widget is not part of the result here.
void TestPalFXDlg::tabOrder()
{
    Archive archive(1);
    PalFXDlg dialog(nullptr, &archive.sprites, QString());
    // The scroll bar takes no focus; the chain runs from it across the channels.
    QCOMPARE(tabChain(dialog.findChild<QWidget*>("sel"), 17),
             (QStringList{"addR", "addG", "addB", "mulR", "mulG", "mulB", "sinR", "sinG", "sinB", "period",
                          "color", "invert", "def", "templates", "box", "horizontalSlider", "pushButton_2"}));
}

QTEST_MAIN(TestPalFXDlg)
#include "tst_palfxdlg.moc"
