// The replace pen's remap grid: which row a click makes current, the tool
// tip of a drag, and how its cells show the palette's colours.
#include "imageeditor/tools/qpalremapwidget.h"
#include "tests/support/widgetinput.h"

#include <QMouseEvent>
#include <QToolTip>
#include <QtTest>

Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

using widgetinput::send;

struct Palette
{
    QRGBA entries[256];
    Palette()
    {
        for (int i = 0; i < 256; ++i)
            entries[i] = QRGBA(uchar(i), 0, uchar(255 - i), 255);
    }
};

} // namespace

class TestQPalRemapWidget : public QObject
{
    Q_OBJECT
private slots:
    void currentRowFollowsLeftReleases_data();
    void currentRowFollowsLeftReleases();
    void dragShowsThePair();
    void freshGridShowsEntryZero();
    void translucentEntryShowsTheChecker();
};

void TestQPalRemapWidget::currentRowFollowsLeftReleases_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<int>("row");
    QTest::newRow("left, third row, lower half") << Qt::LeftButton << 2 * 12 + 9 << true << 2;
    QTest::newRow("left, last row") << Qt::LeftButton << 4 * 12 << true << 4;
    QTest::newRow("right") << Qt::RightButton << 2 * 12 + 9 << true << 0;
    QTest::newRow("middle") << Qt::MiddleButton << 3 * 12 << true << 0;
    QTest::newRow("left, not selectable") << Qt::LeftButton << 2 * 12 << false << 0;
    QTest::newRow("left, below the rows") << Qt::LeftButton << 5 * 12 + 1 << true << 0;
}

void TestQPalRemapWidget::currentRowFollowsLeftReleases()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, y);
    QFETCH(bool, selectable);
    QFETCH(int, row);
    QPalRemapWidget grid;
    grid.resize(24, 72);
    grid.setSelectable(selectable);
    // A press alone never changes the row.
    send(grid, QEvent::MouseButtonPress, QPoint(3, y), button);
    QCOMPARE(int(grid.currentRow()), 0);
    send(grid, QEvent::MouseButtonRelease, QPoint(3, y), button);
    QCOMPARE(int(grid.currentRow()), row);
}

void TestQPalRemapWidget::dragShowsThePair()
{
    QPalRemapWidget grid;
    grid.resize(24, 60);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setRemap(4, 12, 200);
    send(grid, QEvent::MouseMove, QPoint(14, 4 * 12 + 3), Qt::LeftButton);
    QCOMPARE(QToolTip::text(), QStringLiteral("12, 200"));
    QCOMPARE(int(grid.currentRow()), 0);
}

void TestQPalRemapWidget::freshGridShowsEntryZero()
{
    Palette pal;
    QPalRemapWidget grid;
    grid.resize(24, 60);
    grid.setColors(pal.entries);
    const QImage shot = grid.grab().toImage();
    const QColor zero = pal.entries[0].toQColor();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            QCOMPARE(shot.pixelColor(c * 12 + 5, r * 12 + 5), zero);
    // The current row's cells are covered to the edge and outlined dark; the
    // others have a sunken edge.
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::darkGray));
    QCOMPARE(shot.pixelColor(11, 11), QColor(Qt::darkGray));
    QCOMPARE(shot.pixelColor(1, 1), zero);
    QCOMPARE(shot.pixelColor(1, 13), zero);
    QCOMPARE(shot.pixelColor(0, 12), QColor(128, 128, 128));
    QCOMPARE(shot.pixelColor(11, 23), QColor(Qt::white));
    // A pair shows in its row.
    grid.setRemap(1, 40, 90);
    const QImage after = grid.grab().toImage();
    QCOMPARE(after.pixelColor(5, 17), pal.entries[40].toQColor());
    QCOMPARE(after.pixelColor(17, 17), pal.entries[90].toQColor());
}

void TestQPalRemapWidget::translucentEntryShowsTheChecker()
{
    Palette pal;
    pal.entries[0] = QRGBA(0, 0, 0, 0);
    QPalRemapWidget grid;
    grid.resize(24, 60);
    grid.setColors(pal.entries);
    const QImage shot = grid.grab().toImage();
    // Row 1 (not current): grey squares top-left and bottom-right, white
    // ones top-right and bottom-left, the middle row and column free.
    const int y = 12;
    QCOMPARE(shot.pixelColor(2, y + 2), QColor(Qt::gray));
    QCOMPARE(shot.pixelColor(8, y + 8), QColor(Qt::gray));
    QCOMPARE(shot.pixelColor(8, y + 2), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(2, y + 8), QColor(Qt::white));
}

QTEST_MAIN(TestQPalRemapWidget)
#include "tst_qpalremapwidget.moc"
