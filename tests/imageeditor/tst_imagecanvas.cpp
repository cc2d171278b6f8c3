/*
 * Checks the image document without any window: zoom limits, flattening, resizing, cropping,
 * format changes, layer commands and the layer list model. A typical test puts a canvas on a
 * TestPalette, calls startDocument() for one layer with an empty history, takes a Snapshot, edits,
 * and compares snapshots again after undo and redo. The canvas works with a pointer to the
 * palette, so the palette is declared first and destroyed last. The final test mixes the
 * operations at random to catch undo steps that work alone but not in sequence.
 */
#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/layers/qrasterlayer.h"
#include "imageeditor/painters/qimagepainter.h"
#include "imageeditor/qimagecanvas.h"
#include "tests/imageeditor/testpalette.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Copies just the bytes that hold pixels. QImage pads each row to a multiple of four bytes, so a 5
// pixel indexed row has 3 spare bytes whose content could make equal pictures compare unequal.
QByteArray pixels(const QImage& image)
{
    QByteArray out;
    // Any format other than Indexed8 is read as four bytes per pixel, so layers must be 8 or 32
    // bits deep.
    const int bpp = image.format() == QImage::Format_Indexed8 ? 1 : 4;
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * bpp);
    return out;
}

// Everything undo must bring back, layer by layer.
struct Snapshot
{
    int format;
    QSize size;
    // The lists run in parallel, one entry per layer in row order, so a changed layer order counts
    // as a difference.
    QStringList names;
    QList<double> opacities;
    QList<int> modes;
    QList<int> formats;
    QList<QSize> sizes;
    QList<QByteArray> bytes;

    bool operator==(const Snapshot& o) const
    {
        // Visibility, the selection and the current layer are not recorded, so equal snapshots say
        // nothing about them.
        return format == o.format && size == o.size && names == o.names && opacities == o.opacities &&
               modes == o.modes && formats == o.formats && sizes == o.sizes && bytes == o.bytes;
    }
};

Snapshot snapshot(QImageCanvas& canvas)
{
    Snapshot s{canvas.format(), canvas.size(), {}, {}, {}, {}, {}, {}};
    for (int row = 0; row < canvas.layers()->count(); ++row) {
        // Row 0 is the topmost layer.
        const QImageLayer* l = canvas.layers()->layer(row);
        s.names << l->name();
        s.opacities << l->opacity();
        s.modes << int(l->compositionMode());
        s.formats << int(l->image().format());
        // Taken from the layer itself, so a layer left at a size other than the canvas's is
        // noticed.
        s.sizes << l->image().size();
        // The bytes are copied, so painting later does not alter a snapshot already taken.
        s.bytes << pixels(l->image());
    }
    return s;
}

// A document as the window starts one: format, size, one layer, no history.
void startDocument(QImageCanvas& canvas, int format, const QSize& size)
{
    // The old layers go first, so the changes of format and size have none of them to convert.
    // Both must be set before addLayer(), because the new layer takes them from the canvas.
    canvas.layers()->clear();
    canvas.setFormat(format, false);
    canvas.setSize(size, QImageAnchor::center(), false);
    canvas.setCurrentLayer(canvas.addLayer());
    // Comes last, to drop the step that adding the layer recorded; tests then count their own
    // steps from zero.
    canvas.undoStack()->clear();
}

// Writes straight into the row: no bounds check, no undo step, and right for 8-bit layers alone.
// Changes that undo should cover need a recorded edit first.
void setIndex(QImageLayer* layer, int x, int y, uchar index) { layer->imagePtr()->scanLine(y)[x] = index; }

// Tells a test when a layer is destroyed. The flag it points to must outlive the layer, since the
// destructor writes to it.
class CountedLayer : public QRasterLayer
{
public:
    CountedLayer(QImageCanvas* canvas, bool* destroyed) : QRasterLayer(canvas), m_destroyed(destroyed) {}
    ~CountedLayer() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

} // namespace

class TestImageCanvas : public QObject
{
    Q_OBJECT
private slots:
    void zoomRule_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("expected");
        // The shorter side must come out at 50 pixels or more, here 50 / 240, about 0.21, instead
        // of the 0.1 asked for.
        QTest::newRow("small side is the height") << QSize(320, 240) << 0.1 << 50.0 / 240;
        QTest::newRow("capped at ten") << QSize(320, 240) << 16.0 << 10.0;
        // The minimum wins over the cap of ten: a side of 4 needs 50 / 4 = 12.5.
        QTest::newRow("tiny canvas beyond the cap") << QSize(4, 4) << 1.0 << 12.5;
        QTest::newRow("narrow canvas uses the width") << QSize(10, 400) << 1.0 << 5.0;
        QTest::newRow("plain") << QSize(320, 240) << 2.0 << 2.0;
        // An empty canvas has no side to divide by, so the request is ignored and the zoom stays
        // at its initial 1.
        QTest::newRow("empty canvas keeps its zoom") << QSize(0, 0) << 3.0 << 1.0;
    }
    void zoomRule()
    {
        QFETCH(QSize, size);
        QFETCH(double, asked);
        QFETCH(double, expected);
        TestPalette palette;
        QImageCanvas canvas(&palette);
        canvas.setSize(size, QImageAnchor::center(), false);
        // Attached after setSize(), so that the count covers setZoom() alone.
        QSignalSpy spy(&canvas, &QImageCanvas::zoomChanged);
        canvas.setZoom(asked);
        QCOMPARE(canvas.zoom(), expected);
        // The signal comes once in every case, even for the empty canvas whose zoom does not
        // change.
        QCOMPARE(spy.count(), 1);
    }

    void flattenIndexed()
    {
        TestPalette palette;
        // A nearest-colour search for this colour would give 3, the first of the two. Getting 4
        // back proves that an opaque top pixel is copied by index, without a search.
        palette.pal[3] = palette.pal[4];             // two entries of one colour
        palette.pal[20] = QRGBA(200, 100, 50, 128);  // translucent
        palette.pal[21] = QRGBA(10, 20, 30, 255);    // opaque
        palette.pal[22] = QRGBA(100, 60, 40, 100);   // translucent
        palette.pal[0] = QRGBA(0, 0, 0, 0);          // transparent
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::Indexed, QSize(4, 1));
        QImageLayer* bottom = canvas.layers()->layer(0);
        QImageLayer* top = canvas.addLayer();
        bottom->setName("bottom", false);
        top->setName("top", false);

        setIndex(top, 0, 0, 4);     // opaque on top: kept exactly, not its twin 3
        setIndex(bottom, 0, 0, 21);
        setIndex(top, 1, 0, 20);    // half over opaque
        setIndex(bottom, 1, 0, 21);
        setIndex(top, 2, 0, 20);    // two translucent over nothing
        setIndex(bottom, 2, 0, 22);
        // pixel 3 stays transparent everywhere

        QString name;
        // The name comes from the bottom layer, not from the current or topmost one.
        const QImage flat = canvas.flatten(&name);
        QCOMPARE(name, QStringLiteral("bottom"));
        QCOMPARE(flat.format(), QImage::Format_Indexed8);
        const uchar* px = flat.constScanLine(0);
        QCOMPARE(int(px[0]), 4);
        auto mix = [](QRgb lower, QRgb upper) {
            // Takes the middle of two channel values, rounded down: red 10 under 200 gives 10 + 95
            // = 105, and alpha 255 under 128 gives 255 - 64 = 191.
            auto m = [](int lo, int up) { return lo + ((up - lo) >> 1); };
            return QColor(m(qRed(lower), qRed(upper)), m(qGreen(lower), qGreen(upper)), m(qBlue(lower), qBlue(upper)),
                          m(qAlpha(lower), qAlpha(upper)));
        };
        // The mix of entries 21 and 20 is (105, 60, 40). The nearest entry is 22 with (100, 60,
        // 40), so the result can be an index that neither layer holds at this pixel.
        QCOMPARE(int(px[1]), int(palette.nearestIndex(mix(palette.color(21), palette.color(20)))));
        QCOMPARE(int(px[2]), int(palette.nearestIndex(mix(palette.color(22), palette.color(20)))));
        QCOMPARE(int(px[3]), 0);

        top->setVisible(false);
        bottom->setVisible(false);
        name = "unchanged";
        // With no visible layer the result is all index 0 and the name is left as the caller set
        // it.
        const QImage hidden = canvas.flatten(&name);
        QCOMPARE(name, QStringLiteral("unchanged"));
        QCOMPARE(pixels(hidden), QByteArray(4, '\0'));
    }

    void flattenRgbaDrawsBottomUp()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::RGBA, QSize(2, 1));
        QImageLayer* bottom = canvas.layers()->layer(0);
        QImageLayer* top = canvas.addLayer();
        // The bottom layer is blue in both pixels and the top one red in the second. The first
        // pixel stays blue because the new top layer is still transparent there.
        reinterpret_cast<QRgb*>(bottom->imagePtr()->scanLine(0))[0] = 0xFF0000FF;
        reinterpret_cast<QRgb*>(bottom->imagePtr()->scanLine(0))[1] = 0xFF0000FF;
        reinterpret_cast<QRgb*>(top->imagePtr()->scanLine(0))[1] = 0xFFFF0000;
        const QImage flat = canvas.flatten();
        QCOMPARE(flat.pixel(0, 0), QRgb(0xFF0000FF));
        QCOMPARE(flat.pixel(1, 0), QRgb(0xFFFF0000));
    }

    void setSizePlacement_data()
    {
        QTest::addColumn<QSize>("to");
        QTest::addColumn<bool>("centered");
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("offset"); // where old (0, 0) lands
        // Centring halves the size difference and rounds down, also below zero: 15 - 10 = 5 gives
        // 2, and 7 - 10 = -3 gives -2, not -1.
        QTest::newRow("centred, wider and shorter") << QSize(15, 7) << true << QPoint() << QPoint(2, -2);
        // A negative anchor cuts columns and rows off the left and top: old pixel (3, 4) becomes
        // the new (0, 0).
        QTest::newRow("anchored inside") << QSize(4, 5) << false << QPoint(-3, -4) << QPoint(-3, -4);
        QTest::newRow("centred, odd shrink") << QSize(7, 9) << true << QPoint() << QPoint(-2, -1);
        // None of the old content lands inside, so the whole result must be background.
        QTest::newRow("far away") << QSize(5, 5) << false << QPoint(50, 50) << QPoint(50, 50);
    }
    void setSizePlacement()
    {
        QFETCH(QSize, to);
        QFETCH(bool, centered);
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, offset);
        TestPalette palette;
        palette.bg = 77;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::Indexed, QSize(10, 10));
        QImageLayer* layer = canvas.layers()->layer(0);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                setIndex(layer, x, y, uchar(1 + y * 10 + x));
        const Snapshot before = snapshot(canvas);
        canvas.setSize(to, centered ? QImageAnchor::center() : QImageAnchor::at(anchor), true);
        QCOMPARE(canvas.size(), to);
        QCOMPARE(layer->image().size(), to);
        for (int y = 0; y < to.height(); ++y)
            for (int x = 0; x < to.width(); ++x) {
                // Goes from the new pixel back to the old one. With offset (2, -2), new (2, 0) is
                // old (0, 2) and must hold 1 + 20 + 0 = 21; new (0, 0) would be old x = -2 and so
                // takes the background.
                const int ox = x - offset.x(), oy = y - offset.y();
                const int expected = (ox >= 0 && oy >= 0 && ox < 10 && oy < 10) ? 1 + oy * 10 + ox : 77;
                QCOMPARE(int(layer->image().constScanLine(y)[x]), expected);
            }
        // The selection has to follow the new size, otherwise pixels gained by growing could not
        // be painted.
        QVERIFY(canvas.selection()->isSelected(to.width() - 1, to.height() - 1));
        canvas.undoStack()->undo();
        // Undo must also bring back the pixels that the smaller size cut off.
        QVERIFY(snapshot(canvas) == before);
    }

    void cropCutsToContentAndUndoes()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::Indexed, QSize(100, 100));
        QImageLayer* layer = canvas.layers()->layer(0);
        // These two dots are opposite corners of the content. Both are kept, so the width is 29 -
        // 10 + 1 = 20 and the height 59 - 20 + 1 = 40.
        setIndex(layer, 10, 20, 5);
        setIndex(layer, 29, 59, 6);
        const Snapshot before = snapshot(canvas);
        canvas.crop();
        QCOMPARE(canvas.size(), QSize(20, 40));
        QCOMPARE(int(layer->image().constScanLine(0)[0]), 5);
        QCOMPARE(int(layer->image().constScanLine(39)[19]), 6);
        // The new size and the cut layer form a single step, so one undo restores both.
        QCOMPARE(canvas.undoStack()->count(), 1);
        canvas.undoStack()->undo();
        QVERIFY(snapshot(canvas) == before);
        canvas.undoStack()->redo();
        QCOMPARE(canvas.size(), QSize(20, 40));
    }

    void cropWithoutContentChangesNothing()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::Indexed, QSize(8, 8));
        // A layer without any drawn pixel gives no rectangle to cut to. The canvas must keep its
        // size rather than shrink to nothing, and no step is recorded.
        canvas.crop();
        QCOMPARE(canvas.size(), QSize(8, 8));
        QCOMPARE(canvas.undoStack()->count(), 0);
        canvas.layers()->clear();
        // The same has to hold when there is no layer at all.
        canvas.crop();
        QCOMPARE(canvas.size(), QSize(8, 8));
    }

    void setFormatRoundTripAndUndo()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::Indexed, QSize(3, 2));
        // The pointer is used across the conversion, undo and redo: these change the image inside
        // the layer and do not replace the layer object.
        QImageLayer* layer = canvas.layers()->layer(0);
        setIndex(layer, 0, 0, 9);
        setIndex(layer, 2, 1, 250);
        const Snapshot before = snapshot(canvas);
        QSignalSpy formatSpy(&canvas, &QImageCanvas::formatChanged);
        canvas.setFormat(QImageCanvas::RGBA, true);
        QCOMPARE(layer->image().format(), QImage::Format_ARGB32);
        // Going from indexed to RGBA looks the index up in the palette, so the pixel is exactly
        // the colour of entry 9.
        QCOMPARE(layer->image().pixel(0, 0), palette.color(9));
        const Snapshot after = snapshot(canvas);
        canvas.undoStack()->undo();
        QVERIFY(snapshot(canvas) == before);
        QCOMPARE(canvas.format(), int(QImageCanvas::Indexed));
        canvas.setCurrentLayer(layer);
        // After the undo the canvas must again offer a painter for its layer.
        QVERIFY(dynamic_cast<QImagePainter*>(canvas.painter()));
        canvas.undoStack()->redo();
        QVERIFY(snapshot(canvas) == after);
        // One signal each for the change, the undo and the redo.
        QCOMPARE(formatSpy.count(), 3);
    }

    void setFormatToSameFormatCopiesNoLayer()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::Indexed, QSize(3, 2));
        canvas.setFormat(QImageCanvas::Indexed, true);
        // The step is still recorded, but it holds no layer pixels, so it adds nothing to the
        // memory counted for undo.
        QCOMPARE(canvas.undoStack()->count(), 1);
        QCOMPARE(canvas.undoBytes(), qint64(0));
    }

    void layerCommands()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::RGBA, QSize(2, 2));
        QImageLayer* first = canvas.layers()->layer(0);
        // Two renames in a row stay two steps; merging them would make the undo below skip "a".
        first->setName("a", true);
        first->setName("b", true);
        first->setOpacity(0.5, true);
        first->setCompositionMode(QPainter::CompositionMode_Multiply, true);
        QCOMPARE(canvas.undoStack()->count(), 4);
        // Steps come back in reverse order: the composition mode first, then the opacity.
        canvas.undoStack()->undo();
        canvas.undoStack()->undo();
        QCOMPARE(first->opacity(), 1.0);
        QCOMPARE(first->compositionMode(), QPainter::CompositionMode_SourceOver);
        canvas.undoStack()->undo();
        QCOMPARE(first->name(), QStringLiteral("a"));
        canvas.undoStack()->undo();
        QCOMPARE(first->name(), QString());
        canvas.undoStack()->redo();
        canvas.undoStack()->redo();
        QCOMPARE(first->name(), QStringLiteral("b"));
    }

    void removalUndoPutsLayerOnTop()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::RGBA, QSize(2, 2));
        QImageLayer* bottom = canvas.layers()->layer(0);
        canvas.addLayer();
        canvas.addLayer();
        // Each added layer goes on top as row 0, so two additions push the first layer down to row
        // 2.
        QCOMPARE(canvas.layers()->indexOf(bottom), 2);
        canvas.layers()->remove(bottom, true);
        QCOMPARE(canvas.layers()->count(), 2);
        canvas.undoStack()->undo();
        // The removed layer returns at row 0, not at its former row 2.
        QCOMPARE(canvas.layers()->indexOf(bottom), 0);
        // A new edit discards the removal command; the layer stays alive in the list.
        canvas.pushLayerEdit(bottom);
        bottom->imagePtr()->fill(0xFF123456);
        // Discarding the removal must release that command's hold on the layer and nothing more.
        // One reference has to remain, or the pixel read next would touch a destroyed layer.
        QCOMPARE(bottom->refCount(), 1);
        QCOMPARE(bottom->image().pixel(1, 1), QRgb(0xFF123456));
    }

    void discardedAdditionDestroysLayer()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::RGBA, QSize(2, 2));
        bool destroyed = false;
        auto* layer = new CountedLayer(&canvas, &destroyed);
        layer->setImage(QImage(2, 2, QImage::Format_ARGB32));
        canvas.layers()->insert(layer, true);
        canvas.setCurrentLayer(layer);
        canvas.undoStack()->undo();
        // The undone addition can still be redone, so its command has to keep the layer alive.
        QVERIFY(!destroyed);
        // The layer has left the list, so it may not stay current, or painting would go to a layer
        // that is not in the document.
        QVERIFY(!canvas.currentLayer());
        // A new step discards the undone addition, and with it the last hold on the layer.
        canvas.layers()->layer(0)->setName("new", true);
        QVERIFY(destroyed);
    }

    void listViewEditing()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::RGBA, QSize(2, 2));
        QImageLayers* list = canvas.layers();
        QSignalSpy changed(list, &QImageLayers::changed);
        const QModelIndex row0 = list->index(0);
        QVERIFY(list->setData(row0, int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(changed.count(), 1);
        // Setting the same state again is accepted but must not be announced as a change.
        QVERIFY(list->setData(row0, int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(changed.count(), 1);
        // Showing or hiding a layer is not undoable, whereas the rename below records a step.
        QCOMPARE(canvas.undoStack()->count(), 0);
        QVERIFY(list->setData(row0, QStringLiteral("renamed"), Qt::EditRole));
        QCOMPARE(canvas.undoStack()->count(), 1);
        QCOMPARE(list->data(row0, Qt::DisplayRole).toString(), QStringLiteral("renamed"));
        QCOMPARE(list->data(row0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The list has one row, so index 5 is invalid and the edit is refused.
        QVERIFY(!list->setData(list->index(5), QStringLiteral("x"), Qt::EditRole));
        QVERIFY(list->flags(row0) & Qt::ItemIsUserCheckable);
        QCOMPARE(list->flags(QModelIndex()), Qt::ItemIsEnabled);
    }

    void strokeUndoRedo()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::Indexed, QSize(8, 8));
        // Selects x and y from 2 to 5, so a line along y = 3 from edge to edge may paint four
        // pixels.
        canvas.selection()->selectRect(QRect(QPoint(2, 2), QPoint(5, 5)));
        const Snapshot before = snapshot(canvas);
        // Has to come before the painting, because undo returns to the state at this call.
        canvas.pushLayerEdit(canvas.currentLayer());
        QVERIFY(snapshot(canvas) == before); // recording changes nothing by itself
        QImagePainter* p = canvas.painter();
        QVERIFY(p);
        p->setColor(3);
        p->setSize(1);
        p->drawLine(QPoint(0, 3), QPoint(7, 3));
        const Snapshot after = snapshot(canvas);
        QCOMPARE(after.bytes[0].count('\x03'), 4);
        canvas.undoStack()->undo();
        QVERIFY(snapshot(canvas) == before);
        // Redo must give the layer as painted after the push, not as it was when the step was
        // recorded.
        canvas.undoStack()->redo();
        QVERIFY(snapshot(canvas) == after);
    }

    void resizeUndoRedo()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::Indexed, QSize(4, 3));
        setIndex(canvas.currentLayer(), 1, 1, 8);
        const Snapshot before = snapshot(canvas);
        // Unlike setSize(), which moves or cuts the content, resize() scales it to the new size.
        canvas.resize(QSize(8, 6), 0);
        QCOMPARE(canvas.size(), QSize(8, 6));
        const Snapshot after = snapshot(canvas);
        QCOMPARE(after.bytes[0].count('\x08'), 4); // nearest neighbour doubles the dot
        canvas.undoStack()->undo();
        QVERIFY(snapshot(canvas) == before);
        canvas.undoStack()->redo();
        QVERIFY(snapshot(canvas) == after);
    }

    void rotateKeepingTheSizeRecordsNoSizeChange()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::Indexed, QSize(5, 5));
        setIndex(canvas.currentLayer(), 2, 1, 8);
        const Snapshot before = snapshot(canvas);
        QSignalSpy layerSpy(&canvas, &QImageCanvas::layerChanged);
        QSignalSpy sizeSpy(&canvas, &QImageCanvas::sizeChanged);
        // Turning by zero goes through the normal path: the layer is announced once and the step
        // is recorded, though no byte changes.
        canvas.rotate(0.0f, 0);
        QVERIFY(snapshot(canvas) == before);
        QCOMPARE(layerSpy.count(), 1);
        QCOMPARE(sizeSpy.count(), 0);
        QCOMPARE(canvas.undoStack()->count(), 1);
        // A size change would appear as a further child of the step.
        QCOMPARE(canvas.undoStack()->command(0)->childCount(), 1); // one layer edit
    }

    void rotateQuarterTurnSwapsTheSides()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        startDocument(canvas, QImageCanvas::RGBA, QSize(6, 2));
        canvas.currentLayer()->imagePtr()->fill(0xFF00FF00);
        const Snapshot before = snapshot(canvas);
        // The float is not exactly a quarter turn, so the computed corners are slightly off whole
        // numbers. The size must still be 2 x 6 and not grow by a pixel.
        canvas.rotate(float(M_PI / 2), 0);
        QCOMPARE(canvas.size(), QSize(2, 6));
        QCOMPARE(canvas.currentLayer()->image().size(), QSize(2, 6));
        canvas.undoStack()->undo();
        QVERIFY(snapshot(canvas) == before);
    }

    // Random painting, layer and size operations; undoing all of them restores
    // every layer byte for byte, and redoing all of them gives the end state.
    void randomEditsUndoCompletely()
    {
        TestPalette palette;
        QImageCanvas canvas(&palette);
        // The fixed seed repeats the same edits, so a failing round can be run again with the same
        // build. Where several arguments each draw a number, the language leaves their order to
        // the compiler.
        QRandomGenerator rng(20261221);
        for (int round = 0; round < 30; ++round) {
            // The canvas serves all rounds, and this call empties its layers and history between
            // them. Sides start at 5 to 16 pixels.
            startDocument(canvas, int(rng.bounded(2)), QSize(5 + int(rng.bounded(12)), 5 + int(rng.bounded(12))));
            const Snapshot start = snapshot(canvas);
            for (int step = 0; step < 25; ++step) {
                QImageLayers* list = canvas.layers();
                // Removing the current layer can leave none current. Picking one at random keeps
                // later painting steps from being skipped.
                if (!canvas.currentLayer() && list->count() > 0)
                    canvas.setCurrentLayer(list->layer(int(rng.bounded(list->count()))));
                // Draws 0 to 8, so the default case takes both 7 and 8 and painting is twice as
                // likely as any other edit.
                switch (rng.bounded(9)) {
                case 0:
                    canvas.setCurrentLayer(canvas.addLayer());
                    break;
                case 1:
                    // Keeps at least one layer in the document, so there is something left to
                    // edit.
                    if (list->count() > 1)
                        list->removeAt(int(rng.bounded(list->count())), true);
                    break;
                case 2:
                    if (list->count() > 0)
                        list->layer(0)->setName(QString::number(step), true);
                    break;
                case 3:
                    if (list->count() > 0)
                        list->layer(0)->setOpacity(rng.generateDouble(), true);
                    break;
                case 4:
                    // Sides of 1 to 20 and anchors of -4 to 4 make the canvas both grow and lose
                    // content, which undo must bring back.
                    canvas.setSize(QSize(1 + int(rng.bounded(20)), 1 + int(rng.bounded(20))),
                                   rng.bounded(2) ? QImageAnchor::center()
                                                  : QImageAnchor::at(QPoint(int(rng.bounded(9)) - 4,
                                                                            int(rng.bounded(9)) - 4)),
                                   true);
                    break;
                case 5:
                    // Often asks for the format already in use, which covers the step that copies
                    // no layer.
                    canvas.setFormat(int(rng.bounded(2)), true);
                    break;
                case 6:
                    canvas.crop();
                    break;
                default:
                    if (QImagePainter* p = canvas.painter()) {
                        // Recorded once a painter is known to exist and before the first pixel
                        // changes; the other way round, undo would miss this stroke.
                        canvas.pushLayerEdit(canvas.currentLayer());
                        p->setColor(uchar(rng.bounded(256)));
                        p->setSize(1 + int(rng.bounded(3)));
                        // Coordinates run from -2 to 21 and the canvas is at most 20 wide or high,
                        // so some strokes and fills begin or end outside it.
                        const QPoint a(int(rng.bounded(24)) - 2, int(rng.bounded(24)) - 2);
                        if (rng.bounded(3) == 0)
                            p->floodFill(a);
                        else
                            p->drawLine(a, QPoint(int(rng.bounded(24)) - 2, int(rng.bounded(24)) - 2));
                    }
                    break;
                }
            }
            const Snapshot end = snapshot(canvas);
            // The history was empty when start was taken, so undoing until nothing is left must
            // arrive exactly there. The start has one layer, so it does not matter here that an
            // undone removal returns its layer on top.
            while (canvas.undoStack()->canUndo())
                canvas.undoStack()->undo();
            QVERIFY2(snapshot(canvas) == start, qPrintable(QStringLiteral("round %1").arg(round)));
            while (canvas.undoStack()->canRedo())
                canvas.undoStack()->redo();
            // Redo is checked after a full undo, so each step has to work from the state that the
            // steps before it rebuilt.
            QVERIFY2(snapshot(canvas) == end, qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }
};

// Provides main() with an application object and runs the slots above. The moc output has to
// follow the class, which is defined in this source file.
QTEST_MAIN(TestImageCanvas)
#include "tst_imagecanvas.moc"
