// The palette grid: its history of twelve states, clicks and selection,
// drag-moves of colours, the cells it hits and how alpha shows.
#include "media/widgets/qpalettewidget.h"
#include "sprites/palettes/qrgbpalette.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Cell i of a 16-column grid, somewhere inside it.
QPoint cellPoint(int i)
{
    // Cells are 12 pixels square, so cell 17 gives (1 * 12 + 5, 1 * 12 + 6) = (17, 18), in the
    // second column of the second row. The tests that click use widths of 192 or 200, since both
    // fit exactly 16 columns.
    return QPoint((i % 16) * 12 + 5, (i / 16) * 12 + 6);
}

void send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton b = Qt::LeftButton,
          Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // Follows Qt's rules for mouse events: after a release the button is no longer held, while a
    // move names no button of its own but still reports the held one. Without the held button a
    // move would not look like a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), type == QEvent::MouseMove ? Qt::NoButton : b,
                  held, m);
    // sendEvent delivers at once, so a test can check the widget on the next line without running
    // an event loop or showing the widget.
    QCoreApplication::sendEvent(&w, &e);
}

void click(QWidget& w, int cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonPress, cellPoint(cell), b, m);
    send(w, QEvent::MouseButtonRelease, cellPoint(cell), b, m);
}

// Entry 0's red channel names the state.
int stateOf(QPaletteWidget& w)
{
    // Red is one byte, so a test can tell states 0 to 255 apart.
    return w.palette()->color(0).red;
}

void change(QPaletteWidget& w, int state)
{
    // The change goes in through the palette, not through a method of the widget, so the history
    // tests also depend on the widget noticing changes made to its palette.
    w.palette()->setColor(0, QRGBA(uchar(state), 0, 0, 255));
}

QList<int> selected(const QPaletteWidget& w)
{
    // Collected in ascending order, so the lists it is compared with must be sorted too, whatever
    // order the cells were clicked in.
    QList<int> out;
    for (int i = 0; i < 256; ++i) {
        if (w.isSelected(uchar(i)))
            out << i;
    }
    return out;
}

} // namespace

class TestQPaletteWidget : public QObject
{
    Q_OBJECT
private slots:
    void historyKeepsTwelveStates();
    void changeAfterUndoDropsRedo();
    void lockedChangesMakeNoState();
    void firstChangeWithoutHistoryIsNotUndoable();
    void resetAndClear();
    void dragMovesColours_data();
    void dragMovesColours();
    void clicksSelect_data();
    void clicksSelect();
    void shiftClickSignalsInOrder();
    void outsideShownCellsNothingHappens();
    void indexAt_data();
    void indexAt();
    void transparentEntryShowsCheckerboard();
};

// State 0 and thirteen changes make fourteen states, two more than the history holds. States 0 and
// 1 fall out, 2 to 13 remain, and eleven undos lead from the newest to the oldest.
void TestQPaletteWidget::historyKeepsTwelveStates()
{
    QPaletteWidget w;
    w.resize(192, 192);
    change(w, 0);
    w.resetHistory();
    for (int k = 1; k <= 13; ++k)
        change(w, k);
    QCOMPARE(stateOf(w), 13);
    for (int k = 0; k < 11; ++k)
        w.undo();
    QCOMPARE(stateOf(w), 2); // the colours after the second change
    QSignalSpy changed(&w, &QPaletteWidget::changed);
    // At the oldest state an undo must neither alter the colours nor emit changed; the spy is
    // created just before it, so the earlier undos are not counted.
    w.undo();
    QCOMPARE(stateOf(w), 2);
    QCOMPARE(changed.count(), 0);
    for (int k = 0; k < 11; ++k)
        w.redo();
    QCOMPARE(stateOf(w), 13);
    QCOMPARE(changed.count(), 11);
    // The mirror case: a redo at the newest state leaves the colours alone.
    w.redo();
    QCOMPARE(stateOf(w), 13);
}

// Two undos go from 3 back to 1. The change to 9 then replaces the undone states 2 and 3, leaving
// 0, 1, 9, so redo finds nothing and undo returns to 1.
void TestQPaletteWidget::changeAfterUndoDropsRedo()
{
    QPaletteWidget w;
    w.resetHistory();
    change(w, 1);
    change(w, 2);
    change(w, 3);
    w.undo();
    w.undo();
    QCOMPARE(stateOf(w), 1);
    change(w, 9);
    w.redo();
    QCOMPARE(stateOf(w), 9);
    w.undo();
    QCOMPARE(stateOf(w), 1);
}

void TestQPaletteWidget::lockedChangesMakeNoState()
{
    QPaletteWidget w;
    w.resetHistory();
    change(w, 1);
    w.lockHistory();
    QVERIFY(w.isHistoryLocked());
    change(w, 2);
    // Undo has no effect while the history is locked, so the colours stay at 2.
    w.undo();
    QCOMPARE(stateOf(w), 2);
    w.unlockHistory();
    w.undo();
    QCOMPARE(stateOf(w), 0); // the locked change overwrote state 1 in place
}

// No resetHistory comes first, so there is no earlier state to return to: the change to 5 becomes
// the oldest state, and only the change to 6 can be undone.
void TestQPaletteWidget::firstChangeWithoutHistoryIsNotUndoable()
{
    QPaletteWidget w;
    change(w, 5);
    w.undo();
    QCOMPARE(stateOf(w), 5);
    change(w, 6);
    w.undo();
    QCOMPARE(stateOf(w), 5);
}

void TestQPaletteWidget::resetAndClear()
{
    QPaletteWidget w;
    w.resetHistory();
    change(w, 1);
    change(w, 2);
    // Resetting keeps the current colours but makes them the sole state, so the undo below cannot
    // reach 1.
    w.resetHistory();
    QCOMPARE(stateOf(w), 2);
    w.undo();
    QCOMPARE(stateOf(w), 2);
    w.clearHistory();
    QCOMPARE(w.palette()->color(7), QRGBA(0, 0, 0, 0));
}

void TestQPaletteWidget::dragMovesColours_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("order"); // old entries now at min(from,to)..max(from,to)
    // Colour 10 lands in cell 3 and the old entries 3 to 9 each move up one place.
    QTest::newRow("10 onto 3") << 10 << 3 << QList<int>{10, 3, 4, 5, 6, 7, 8, 9};
    // Moving upwards shifts the other way: entries 4 to 6 each drop one place and colour 3 ends in
    // cell 6.
    QTest::newRow("3 onto 6") << 3 << 6 << QList<int>{4, 5, 6, 3};
    // A drag that ends where it began must still emit one changed and one colorMoved and no click,
    // as the shared checks demand.
    QTest::newRow("onto itself") << 5 << 5 << QList<int>{5};
}

void TestQPaletteWidget::dragMovesColours()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, order);
    QPaletteWidget w;
    w.resize(192, 192);
    QRGBPal pal;
    // Red equals the index, so after the move the red value of a cell tells which entry came to
    // lie there.
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(uchar(i), uchar(255 - i), 7, 255);
    w.palette()->setData(pal.bytes());
    w.resetHistory();
    QSignalSpy changed(&w, &QPaletteWidget::changed);
    QSignalSpy moved(&w, &QPaletteWidget::colorMoved);
    QSignalSpy clicked(&w, &QPaletteWidget::colorClick);
    send(w, QEvent::MouseButtonPress, cellPoint(from));
    send(w, QEvent::MouseMove, cellPoint(to));
    send(w, QEvent::MouseButtonRelease, cellPoint(to));
    const int first = qMin(from, to);
    for (int k = 0; k < order.size(); ++k)
        QCOMPARE(int(w.palette()->color(uchar(first + k)).red), order[k]);
    // The entry just past the range must not have shifted; for 10 onto 3 that is entry 11.
    QCOMPARE(int(w.palette()->color(uchar(first + order.size())).red), first + int(order.size()));
    // The whole shift counts as one change, however many entries it touches, which is also why one
    // undo below restores it.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), from);
    QCOMPARE(moved.at(0).at(1).toInt(), to);
    // The release that ends a drag must not count as a click, or dragging a colour would also
    // select its target.
    QCOMPARE(clicked.count(), 0);
    QVERIFY(selected(w).isEmpty());
    // The move is one undoable state.
    w.undo();
    QCOMPARE(int(w.palette()->color(uchar(from)).red), from);
    QCOMPARE(int(w.palette()->color(uchar(to)).red), to);
}

void TestQPaletteWidget::clicksSelect_data()
{
    // The before and after lists are ascending, as selected() returns them. Buttons and modifiers
    // travel as plain ints and are cast back to their Qt types in the test.
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QList<int>>("after");
    const int left = Qt::LeftButton;
    QTest::newRow("plain click") << QList<int>{1, 2} << 7 << left << 0 << true << QList<int>{7};
    QTest::newRow("ctrl adds") << QList<int>{1} << 7 << left << int(Qt::ControlModifier) << true << QList<int>{1, 7};
    QTest::newRow("ctrl on selected keeps it") << QList<int>{7} << 7 << left << int(Qt::ControlModifier) << true
                                               << QList<int>{7};
    QTest::newRow("shift range downwards") << QList<int>{4} << 9 << left << int(Qt::ShiftModifier) << true
                                           << QList<int>{4, 5, 6, 7, 8, 9};
    // The range runs from the highest selected cell, here 12, to the clicked one, and replaces the
    // selection, so cell 2 drops out.
    QTest::newRow("shift range from the highest") << QList<int>{2, 12} << 9 << left << int(Qt::ShiftModifier)
                                                  << true << QList<int>{9, 10, 11, 12};
    QTest::newRow("shift on the highest empties") << QList<int>{2, 9} << 9 << left << int(Qt::ShiftModifier)
                                                  << true << QList<int>{};
    QTest::newRow("shift with none selected") << QList<int>{} << 9 << left << int(Qt::ShiftModifier) << true
                                              << QList<int>{9};
    QTest::newRow("ctrl without multi-selection") << QList<int>{1} << 7 << left << int(Qt::ControlModifier)
                                                  << false << QList<int>{1};
    QTest::newRow("ctrl+shift does nothing") << QList<int>{1} << 7 << left
                                             << int(Qt::ControlModifier | Qt::ShiftModifier) << true
                                             << QList<int>{1};
    QTest::newRow("right deselects") << QList<int>{1, 7} << 7 << int(Qt::RightButton) << 0 << true
                                     << QList<int>{1};
}

void TestQPaletteWidget::clicksSelect()
{
    QFETCH(QList<int>, before);
    QFETCH(int, cell);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, multi);
    QFETCH(QList<int>, after);
    QPaletteWidget w;
    w.resize(192, 192);
    w.setMultiSelection(multi);
    // Ctrl+click adds one cell at a time and so builds a selection of several.
    for (int i : before)
        click(w, i, Qt::LeftButton, Qt::ControlModifier);
    w.setMultiSelection(multi);
    // With multi-selection off, Ctrl+click selects nothing, so plain clicks build the start
    // instead. Each plain click replaces the selection, so such a row can start with one cell at
    // most.
    if (!multi) {
        w.clearSelection();
        for (int i : before)
            click(w, i);
    }
    // Confirms the starting selection, so that a fault in the setup is not mistaken for one in the
    // click under test.
    QCOMPARE(selected(w), before);
    click(w, cell, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(selected(w), after);
}

void TestQPaletteWidget::shiftClickSignalsInOrder()
{
    QPaletteWidget w;
    w.resize(192, 192);
    click(w, 4);
    // The recorders are connected after the click on cell 4, so the log starts empty at the
    // Shift+click.
    QStringList order;
    connect(&w, &QPaletteWidget::selectionChanged, [&] { order << "selection"; });
    connect(&w, &QPaletteWidget::multiColorClick, [&] { order << "multi"; });
    connect(&w, &QPaletteWidget::colorClick, [&](ushort i, Qt::MouseButton b) {
        order << QStringLiteral("click %1 %2").arg(i).arg(b == Qt::LeftButton ? "left" : "other");
    });
    click(w, 9, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(order, QStringList({"selection", "multi", "click 9 left"}));
    // With selection switched off a click still reports the cell.
    order.clear();
    // Turning selection off keeps the existing range 4 to 9; it only stops clicks from changing
    // it.
    w.setSelectable(false);
    click(w, 20);
    QCOMPARE(order, QStringList({"click 20 left"}));
    QCOMPARE(selected(w), QList<int>({4, 5, 6, 7, 8, 9}));
}

void TestQPaletteWidget::outsideShownCellsNothingHappens()
{
    QPaletteWidget w;
    w.resize(200, 200); // 16 columns and an 8-pixel strip on the right
    // Two rows of 16 are shown. Cells 40 and 50 would lie in rows 2 and 3, inside the widget but
    // past the last shown colour.
    w.setColorCount(32);
    QSignalSpy clicked(&w, &QPaletteWidget::colorClick);
    QSignalSpy dbl(&w, &QPaletteWidget::colorDblClick);
    send(w, QEvent::MouseButtonPress, QPoint(195, 5));
    send(w, QEvent::MouseButtonRelease, QPoint(195, 5));
    click(w, 40); // beyond the colour count
    send(w, QEvent::MouseButtonDblClick, cellPoint(40));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(dbl.count(), 0);
    QVERIFY(selected(w).isEmpty());
    // A drag released outside the shown cells is dropped.
    w.palette()->setColor(3, QRGBA(1, 2, 3, 255));
    send(w, QEvent::MouseButtonPress, cellPoint(3));
    send(w, QEvent::MouseMove, cellPoint(50));
    send(w, QEvent::MouseButtonRelease, cellPoint(50));
    QCOMPARE(w.palette()->color(3), QRGBA(1, 2, 3, 255));
    send(w, QEvent::MouseButtonDblClick, cellPoint(3));
    QCOMPARE(dbl.count(), 1);
    // The release that ends the double click is a click of its own.
    send(w, QEvent::MouseButtonRelease, cellPoint(3));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(selected(w), QList<int>({3}));
}

void TestQPaletteWidget::indexAt_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("index");
    QTest::newRow("first cell") << 192 << QPoint(0, 0) << 0;
    // x = 13 falls in column 1 and y = 12 is the first pixel of row 1, giving 1 * 16 + 1 = 17.
    QTest::newRow("second row") << 192 << QPoint(13, 12) << 17;
    QTest::newRow("right strip") << 200 << QPoint(193, 5) << -1;
    // In C++ -1 / 12 is 0, so division alone would report cell 0; negative coordinates need a
    // check of their own.
    QTest::newRow("negative") << 192 << QPoint(-1, 5) << -1;
    // No whole column fits in 10 pixels, so even a point inside the widget hits no cell.
    QTest::newRow("narrower than a cell") << 10 << QPoint(3, 3) << -1;
}

void TestQPaletteWidget::indexAt()
{
    QFETCH(int, width);
    QFETCH(QPoint, point);
    QFETCH(int, index);
    QPaletteWidget w;
    w.resize(width, 192);
    QCOMPARE(w.indexAt(point.x(), point.y()), index);
}

void TestQPaletteWidget::transparentEntryShowsCheckerboard()
{
    QPaletteWidget w;
    w.resize(192, 192);
    w.palette()->setColor(0, QRGBA(255, 0, 0, 0));
    w.palette()->setColor(1, QRGBA(0, 200, 0, 255));
    // grab() paints the widget into a pixmap without showing it. Entry 0 is red with alpha 0, so
    // no red may appear: the two samples from its cell must hit a gray and a white square of the
    // pattern.
    const QImage image = w.grab().toImage();
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(8, 2), QColor(Qt::white));
    // A point in the middle of cell 1, where the opaque colour must show unmixed.
    QCOMPARE(image.pixelColor(12 + 5, 5), QColor(0, 200, 0));
    QCOMPARE(image.pixelColor(12, 0), QColor(128, 128, 128)); // sunken frame
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestQPaletteWidget)
#include "tst_qpalettewidget.moc"
