#include "texteditor/document/qtextdoclayout.h"

#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

class TestTextDocLayout : public QObject
{
    Q_OBJECT

private slots:
    void minimumWidth_data();
    void minimumWidth();
};

void TestTextDocLayout::minimumWidth_data()
{
    QTest::addColumn<int>("previousOffset");  // relative to the natural width
    QTest::addColumn<int>("newOffset");
    QTest::addColumn<bool>("announced");

    QTest::newRow("both below") << -20 << -10 << false;
    QTest::newRow("grows beyond") << -20 << 50 << true;
    QTest::newRow("shrinks from beyond") << 50 << -20 << true;
    QTest::newRow("both beyond") << 30 << 60 << true;
}

void TestTextDocLayout::minimumWidth()
{
    QFETCH(int, previousOffset);
    QFETCH(int, newOffset);
    QFETCH(bool, announced);

    QTextDocument doc;
    auto* layout = new QTextDocLayout(&doc);
    doc.setDocumentLayout(layout);
    doc.setPlainText(QStringLiteral("a line of text that has some width\nshort"));
    QCOMPARE(layout->minimumWidth, 0);
    const int natural = int(layout->QPlainTextDocumentLayout::documentSize().width());
    const qreal height = layout->documentSize().height();

    layout->setMinimumWidth(qMax(0, natural + previousOffset));
    QSignalSpy spy(layout, &QAbstractTextDocumentLayout::documentSizeChanged);
    const int wanted = qMax(0, natural + newOffset);
    layout->setMinimumWidth(wanted);
    QCOMPARE(spy.count(), announced ? 1 : 0);
    if (announced)
        QCOMPARE(spy.first().first().toSizeF(), layout->documentSize());

    QVERIFY(layout->documentSize().width() >= wanted);
    QVERIFY(layout->documentSize().width() >= natural);
    QCOMPARE(layout->documentSize().height(), height);
}

QTEST_MAIN(TestTextDocLayout)
#include "tst_textdoclayout.moc"
