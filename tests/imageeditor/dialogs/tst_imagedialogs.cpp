// The property, rotate and resize dialogs of the image editor: what they
// open on and what they give back.
#include "imageeditor/dialogs/imginfodlg.h"
#include "imageeditor/dialogs/imgresizedlg.h"
#include "imageeditor/dialogs/rotimgdlg.h"
#include "tests/support/namedchild.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QtTest>

// Each test builds a dialog without a parent and without running it, sets its inner widgets as a
// user would, and compares what imageInfo(), imageSize() or rotation() then returns. The widgets
// are reached by name through field(). Tests with a _data partner run once for each row of its
// table, with a fresh dialog each time.
class TestImageDialogs : public QObject
{
    Q_OBJECT
private slots:
    void newImageDefaults();
    void properties_data();
    void properties();
    void sizesStayInRange();
    void rotationModes_data();
    void rotationModes();
    void rotationAngleStopsBelow100();
    void resizeFilterPassesThrough();
};

// The names passed here, such as "fmt", "hei", "filter" and "angle", tie the tests to the dialogs:
// a widget renamed there must be renamed here too.
template <typename T>
T* field(QDialog& dialog, const char* name)
{
    return namedChild<T>(&dialog, name);
}

void TestImageDialogs::newImageDefaults()
{
    // The 0 is the format's index in the "fmt" box, here the indexed format; the sizes must come
    // back as given.
    ImgInfoDlg dialog(nullptr, 0, 320, 240);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties"));
    QCOMPARE(field<QComboBox>(dialog, "fmt")->currentText(), QStringLiteral("Indexed (256 colours)"));
    const ImgInfoDlg::Info info = dialog.imageInfo();
    QCOMPARE(info.format, QImage::Format_Indexed8);
    QCOMPARE(info.width, 320);
    QCOMPARE(info.height, 240);
}

// "opened" and "chosen" are indexes of the "fmt" box, 0 for indexed and 1 for RGBA. "format" is
// the QImage format expected back, held as an int like the others.
void TestImageDialogs::properties_data()
{
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("format");
    QTest::newRow("RGBA kept") << 1 << 1 << int(QImage::Format_ARGB32);
    QTest::newRow("RGBA made indexed") << 1 << 0 << int(QImage::Format_Indexed8);
    QTest::newRow("indexed made RGBA") << 0 << 1 << int(QImage::Format_ARGB32);
}

void TestImageDialogs::properties()
{
    QFETCH(int, opened);
    QFETCH(int, chosen);
    QFETCH(int, format);
    ImgInfoDlg dialog(nullptr, opened, 64, 48);
    QCOMPARE(field<QComboBox>(dialog, "fmt")->currentIndex(), opened);
    field<QComboBox>(dialog, "fmt")->setCurrentIndex(chosen);
    // Only the height is changed, so the width of 64 below shows that an untouched field keeps the
    // value the dialog was opened with.
    field<QSpinBox>(dialog, "hei")->setValue(100);
    const ImgInfoDlg::Info info = dialog.imageInfo();
    QCOMPARE(int(info.format), format);
    QCOMPARE(info.width, 64);
    QCOMPARE(info.height, 100);
}

// Sizes outside the range are pulled to its nearest end instead of being refused: 0 and -5 become
// 1, and 70000 becomes 65535.
void TestImageDialogs::sizesStayInRange()
{
    ImgInfoDlg info(nullptr, 0, 0, 70000);
    QCOMPARE(info.imageInfo().width, 1);
    QCOMPARE(info.imageInfo().height, 65535);
    ImgResizeDlg resize(nullptr, -5, 0);
    QCOMPARE(resize.imageSize().width, 1);
    QCOMPARE(resize.imageSize().height, 1);
}

// "index" is the place in the rotate dialog's box and "mode" the number rotation() reports. They
// part at the last row, where item 3 reports mode 4, so the index cannot stand in for the mode.
void TestImageDialogs::rotationModes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::newRow("nearest") << 0 << "Nearest Neighbor" << 0;
    QTest::newRow("bilinear") << 1 << "Bilinear" << 1;
    QTest::newRow("EPX") << 2 << "EPX" << 2;
    // The same scaling mode as "HQ + Nearest Neighbor" of the resize dialog.
    QTest::newRow("HQ") << 3 << "HQ" << 4;
}

void TestImageDialogs::rotationModes()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, mode);
    RotImgDlg dialog(nullptr);
    QCOMPARE(field<QComboBox>(dialog, "filter")->currentIndex(), 0);
    field<QComboBox>(dialog, "filter")->setCurrentIndex(index);
    QCOMPARE(field<QComboBox>(dialog, "filter")->currentText(), text);
    QCOMPARE(dialog.rotation().mode, mode);

    // The resize dialog's item of that mode uses the same magnification.
    ImgResizeDlg resize(nullptr, 10, 10);
    // The mode serves as an item index here, which works because the resize dialog reports its
    // filter as the plain index. For "HQ", item 4 must begin with that text.
    QVERIFY(field<QComboBox>(resize, "filter")->itemText(mode).startsWith(text));
}

// Out of range values stop at the ends, 180 at 99.99 and -10 at 0, and 12.345 is rounded to two
// decimals as 12.35. These are the range and precision a QDoubleSpinBox has by default.
void TestImageDialogs::rotationAngleStopsBelow100()
{
    RotImgDlg dialog(nullptr);
    QCOMPARE(dialog.rotation().angle, 0.0f);
    field<QDoubleSpinBox>(dialog, "angle")->setValue(180);
    QCOMPARE(dialog.rotation().angle, 99.99f);
    field<QDoubleSpinBox>(dialog, "angle")->setValue(-10);
    QCOMPARE(dialog.rotation().angle, 0.0f);
    field<QDoubleSpinBox>(dialog, "angle")->setValue(12.345);
    QCOMPARE(dialog.rotation().angle, 12.35f);
}

// The filter is the box's index, unlike the mode of the rotate dialog, and stepping through all
// six items must leave the size alone.
void TestImageDialogs::resizeFilterPassesThrough()
{
    ImgResizeDlg dialog(nullptr, 320, 240);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Resize"));
    QCOMPARE(field<QComboBox>(dialog, "filter")->count(), 6);
    for (int i = 0; i < 6; ++i) {
        field<QComboBox>(dialog, "filter")->setCurrentIndex(i);
        const ImgResizeDlg::Size size = dialog.imageSize();
        QCOMPARE(size.filter, i);
        QCOMPARE(size.width, 320);
        QCOMPARE(size.height, 240);
    }
}

// The test class is declared in this source file, so its moc output has to be included below for
// the Q_OBJECT code to link.
QTEST_MAIN(TestImageDialogs)
#include "tst_imagedialogs.moc"
