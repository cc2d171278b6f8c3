/*
 * Renders a QPanelWidget into an image and looks for pixels in the title colour, to check where
 * and when the title is painted. Other tests compare its properties and the geometry of a page in
 * its layout. The title band and the content margins are independent: setTitleMetrics() moves the
 * title but not the pages.
 */
#include "interface/controls/qpanelwidget.h"

#include <QImage>
#include <QLabel>
#include <QStackedLayout>
#include <QtTest>

namespace {
// Rows of the panel's picture that hold title pixels (of the title colour).
QList<int> titleRows(QPanelWidget& panel, const QColor& colour)
{
    // The image starts out transparent, so pixels that the panel leaves unpainted are ruled out by
    // the alpha test.
    QImage image(panel.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    panel.render(&image);
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 89, which admits softened glyph edges: for red,
            // (255, 80, 80) counts and (255, 128, 128) does not.
            if (c.alpha() > 0 && qAbs(c.red() - colour.red()) < 90 && qAbs(c.green() - colour.green()) < 90
                && qAbs(c.blue() - colour.blue()) < 90 && c != panel.palette().color(QPalette::Window)) {
                rows << y;
                // One hit is enough for a row, so the list is ascending without duplicates and its
                // ends are the title's top and bottom.
                break;
            }
        }
    }
    return rows;
}
}  // namespace

class TstQPanelWidget : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void pagesKeepFixedMargins();
    void titleDrawnInBand_data();
    void titleDrawnInBand();
    void emptyTitlePaintsNoText();
};

void TstQPanelWidget::construction()
{
    QWidget parent;
    QPanelWidget panel(&parent);
    QCOMPARE(panel.parentWidget(), &parent);
    QVERIFY(panel.title().isEmpty());
    QCOMPARE(panel.titleTop(), 0);
    QCOMPARE(panel.titleHeight(), 0);
    QCOMPARE(panel.contentsMargins(), QMargins(2, 30, 2, 2));
    panel.setTitle(QStringLiteral("Sprites"));
    panel.setTitleMetrics(5, 45);
    QCOMPARE(panel.title(), QStringLiteral("Sprites"));
    QCOMPARE(panel.titleTop(), 5);
    QCOMPARE(panel.titleHeight(), 45);
    // A title height of 45 leaves the top margin at 30.
    QCOMPARE(panel.contentsMargins(), QMargins(2, 30, 2, 2));
}

void TstQPanelWidget::pagesKeepFixedMargins()
{
    QPanelWidget panel;
    auto* pages = new QStackedLayout;
    panel.setLayout(pages);
    auto* page = new QLabel(QStringLiteral("page"));
    pages->addWidget(page);
    panel.setTitleMetrics(0, 45);
    panel.resize(220, 300);
    // The panel is never shown, so the layout has to be run by hand before the geometry is read.
    pages->activate();
    // 220 less 2 on each side gives a width of 216; 300 less 30 above and 2 below gives a height
    // of 268.
    QCOMPARE(page->geometry(), QRect(2, 30, 216, 268));
}

void TstQPanelWidget::titleDrawnInBand_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::newRow("default band") << 0 << 30;
    QTest::newRow("lower band") << 60 << 40;
}

void TstQPanelWidget::titleDrawnInBand()
{
    QFETCH(int, top);
    QFETCH(int, height);
    QPanelWidget panel;
    QPalette palette = panel.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::Window, Qt::white);
    panel.setPalette(palette);
    panel.resize(220, 200);
    panel.setTitle(QStringLiteral("Definitions"));
    panel.setTitleMetrics(top, height);
    const QList<int> rows = titleRows(panel, Qt::red);
    QVERIFY(!rows.isEmpty());
    // Centred vertically in the band.
    const double middle = (rows.first() + rows.last()) / 2.0;
    // For the lower band the centre is 60 + 40 / 2 = 80. Title rows from 74 to 85 would give 79.5,
    // within the 3 pixels allowed for glyph shapes.
    QVERIFY2(qAbs(middle - (top + height / 2.0)) <= 3, qPrintable(QString::number(middle)));

    // A new palette colours the title at the next paint.
    palette.setColor(QPalette::WindowText, Qt::blue);
    panel.setPalette(palette);
    QVERIFY(!titleRows(panel, Qt::blue).isEmpty());
    QVERIFY(titleRows(panel, Qt::red).isEmpty());
}

void TstQPanelWidget::emptyTitlePaintsNoText()
{
    QPanelWidget panel;
    QPalette palette = panel.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    panel.setPalette(palette);
    panel.resize(220, 100);
    panel.setTitleMetrics(0, 30);
    // Also shows that the panel draws nothing else in the title colour that titleRows() could
    // mistake for text.
    QVERIFY(titleRows(panel, Qt::red).isEmpty());
}

QTEST_MAIN(TstQPanelWidget)
#include "tst_qpanelwidget.moc"
