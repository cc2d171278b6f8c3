// The alignment tool: its form, each operation on the boxes of every list of
// the chosen animations, the offset move, the selection buttons, and when it
// tells the editor to show the result.

#include "core/base/qmessages.h"
#include "editors/animations/dialogs/animalign.h"
#include "media/animations/qanimations.h"
#include "tests/media/animtestsupport.h"
#include "tests/support/namedchild.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {
// Five animations of two frames each; every frame carries one box in each of
// its four lists.
void fill(QAnimations& animations, const QRect& box)
{
    // Frame j of animation i gets x = 10 * i + j and y = -j, so frame 1 of animation 3 sits at
    // (31, -1). Each frame has its own x, and the tests can recompute the untouched value from i
    // and j without keeping a copy.
    for (int i = 0; i < 5; ++i) {
        animations.appendAction();
        animations.appendFrame(i);
        for (int j = 0; j < 2; ++j) {
            // The frame data is read into a local, changed and written back with setFrame, while
            // the box lists are reached through a pointer and grow in place.
            AnimFrameData frame = animations.frame(i, j);
            frame.x = 10 * i + j;
            frame.y = -j;
            animations.setFrame(i, j, frame);
            for (int kind = Clsn1; kind <= Clsn2Default; ++kind)
                animations.clsnList(i, j, kind)->append(box);
        }
    }
    // Cleared last, so that a modified flag seen later can only come from the tool under test.
    animations.modified = false;
}

// Takes two corners, not a corner and a size. setCoords stores them exactly as given, so a
// mirrored box such as (10, -21, -11, 5) keeps its left side greater than its right.
QRect box(int x1, int y1, int x2, int y2)
{
    QRect r;
    r.setCoords(x1, y1, x2, y2);
    return r;
}
}  // namespace

Q_DECLARE_METATYPE(QRect)

class TstAnimAlign : public QObject
{
    Q_OBJECT
    static void selectRows(AnimAlign& dialog, const QList<int>& rows)
    {
        // The Select flag adds to what is already selected, so rows chosen earlier stay chosen.
        QListView* list = namedChild<QListView>(&dialog, "list");
        for (const int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    }
    static QList<int> selectedRows(AnimAlign& dialog)
    {
        QList<int> rows;
        for (const QModelIndex& index : namedChild<QListView>(&dialog, "list")->selectionModel()->selectedRows(0))
            rows << index.row();
        // The order of selectedRows is no part of its contract, so the rows are sorted to compare
        // with a plain ascending list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The operation is the index of the entry in the mode box, from 0 for the axis offset to 4 for
    // scaling. The click comes last because it runs the operation at once with whatever the three
    // fields hold.
    static void apply(AnimAlign& dialog, int operation, int x, int y)
    {
        namedChild<QComboBox>(&dialog, "mode")->setCurrentIndex(operation);
        namedChild<QSpinBox>(&dialog, "xVal")->setValue(x);
        namedChild<QSpinBox>(&dialog, "yVal")->setValue(y);
        namedChild<QPushButton>(&dialog, "pushButton")->click();
    }

private slots:
    void form();
    void boxOperations_data();
    void boxOperations();
    void offsetAxis();
    void nothingSelectedChangesNothing();
    void selectionButtons();
};

void TstAnimAlign::form()
{
    QMessages messages;
    QAnimations animations(&messages);
    fill(animations, box(0, 0, 1, 1));
    AnimAlign dialog(nullptr, &animations);
    QCOMPARE(dialog.objectName(), QStringLiteral("AnimAlign"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Alignment tool"));
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QCOMPARE(dialog.minimumSize(), QSize(380, 260));
    auto* mode = namedChild<QComboBox>(&dialog, "mode");
    QStringList items;
    for (int i = 0; i < mode->count(); ++i)
        items << mode->itemText(i);
    // The order counts as much as the wording, since apply() and the data rows choose an operation
    // by its index here.
    QCOMPARE(items, QStringList({"Offset axis", "Offset CLSNs", "Resize CLSNs (top-left)",
                                 "Resize CLSNs (bottom-right)", "Scale CLSNs"}));
    QCOMPARE(mode->currentIndex(), 0);
    for (const char* name : {"xVal", "yVal"}) {
        auto* spin = namedChild<QSpinBox>(&dialog, name);
        QCOMPARE(spin->minimum(), -30000);
        QCOMPARE(spin->maximum(), 30000);
        QCOMPARE(spin->value(), 0);
    }
    QCOMPARE(namedChild<QLabel>(&dialog, "label")->text(), QStringLiteral("X:"));
    QCOMPARE(namedChild<QLabel>(&dialog, "label_2")->text(), QStringLiteral("Y:"));
    auto* list = namedChild<QListView>(&dialog, "list");
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->model(), &animations);
    QVERIFY(selectedRows(dialog).isEmpty());
    const QStringList buttons = {"Apply", "Close", "Inverse", "Clear selection", "Select all"};
    const char* const names[] = {"pushButton", "pushButton_2", "pushButton_3", "pushButton_4", "pushButton_5"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(namedChild<QPushButton>(&dialog, names[i])->text(), buttons.at(i));
}

void TstAnimAlign::boxOperations_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QRect>("after");
    // An offset adds x to both horizontal coordinates and y to both vertical ones: -10 + 5 = -5
    // and 10 + 5 = 15, -20 - 3 = -23 and 0 - 3 = -3. The size stays the same.
    QTest::newRow("offset") << 1 << 5 << -3 << box(-10, -20, 10, 0) << box(-5, -23, 15, -3);
    // The top-left resize subtracts its values, so positive numbers grow the box outwards: -10 - 2
    // = -12 and -20 - 2 = -22. The other corner stays.
    QTest::newRow("resize top-left") << 2 << 2 << 2 << box(-10, -20, 10, 0) << box(-12, -22, 10, 0);
    QTest::newRow("resize bottom-right") << 3 << 2 << 2 << box(-10, -20, 10, 0) << box(-10, -20, 12, 2);
    // Scale values are percentages applied to each coordinate, not to the size. The right side
    // gives 11 * 50 / 100 = 5.5, kept as 5, and the top gives -21 * 200 / 100 = -42.
    QTest::newRow("scale") << 4 << 50 << 200 << box(-10, -21, 11, 0) << box(-5, -42, 5, 0);
    // -3 * 50 / 100 is -1.5 and has to become -1; rounding down would give -2 and make the box
    // lopsided.
    QTest::newRow("scale truncates toward zero") << 4 << 50 << 100 << box(-3, -1, 3, 1) << box(-1, -1, 1, 1);
    QTest::newRow("scale by 0 collapses") << 4 << 0 << 0 << box(-10, -21, 11, 5) << box(0, 0, 0, 0);
    // The left side turns from -10 to 10 and the right from 11 to -11. The result is expected with
    // its sides swapped, not put back in order.
    QTest::newRow("negative scale mirrors") << 4 << -100 << 100 << box(-10, -21, 11, 5) << box(10, -21, -11, 5);
    // 100000 x 30000 does not fit in 32 bits before the division.
    QTest::newRow("scale without overflow") << 4 << 30000 << 100 << box(100000, 0, -100000, 0)
                                            << box(30000000, 0, -30000000, 0);
    // 2000000000 * 300 is far above the range of int, so the result stops at 2147483647 and does
    // not wrap round.
    QTest::newRow("scale clamps") << 4 << 30000 << 100 << box(2000000000, 0, 0, 0) << box(2147483647, 0, 0, 0);
    // 2147480000 + 30000 passes the largest int and the top passes the smallest, so both stop at
    // the limit. The smallest int is written as a subtraction because the literal 2147483648 does
    // not fit in an int.
    QTest::newRow("offset clamps") << 1 << 30000 << -30000 << box(2147480000, -2147480000, 0, 0)
                                   << box(2147483647, -2147483647 - 1, 30000, -30000);
}

void TstAnimAlign::boxOperations()
{
    QFETCH(int, operation);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRect, before);
    QFETCH(QRect, after);
    QMessages messages;
    QAnimations animations(&messages);
    fill(animations, before);
    AnimAlign dialog(nullptr, &animations);
    // The spies are made after fill(), so they count only what the tool does.
    QSignalSpy updates(&dialog, &AnimAlign::update);
    QSignalSpy changes(&animations, &QAnimations::changed);
    selectRows(dialog, {1, 3});
    apply(dialog, operation, x, y);
    // One click gives one update even with two animations chosen and sixteen lists changed,
    // whereas the list's own changed signal may come more than once.
    QCOMPARE(updates.count(), 1);
    QVERIFY(animations.modified);
    QVERIFY(changes.count() >= 1);
    for (int i = 0; i < 5; ++i) {
        // Rows 1 and 3 have unselected neighbours on both sides, so an operation that hits the
        // wrong row shows up.
        const QRect expected = i == 1 || i == 3 ? after : before;
        for (int j = 0; j < 2; ++j) {
            for (int kind = Clsn1; kind <= Clsn2Default; ++kind)
                QCOMPARE(animtest::boxesDump(*animations.clsnList(i, j, kind)),
                         animtest::boxesDump({expected}));
            // The offsets stay.
            QCOMPARE(animations.frame(i, j).x, 10 * i + j);
        }
    }
}

void TstAnimAlign::offsetAxis()
{
    QMessages messages;
    QAnimations animations(&messages);
    fill(animations, box(-10, -20, 10, 0));
    AnimAlign dialog(nullptr, &animations);
    QSignalSpy updates(&dialog, &AnimAlign::update);
    selectRows(dialog, {0, 2});
    apply(dialog, 0, 5, -3);
    // Apply again applies it again.
    namedChild<QPushButton>(&dialog, "pushButton")->click();
    QCOMPARE(updates.count(), 2);
    QVERIFY(animations.modified);
    for (int i = 0; i < 5; ++i) {
        const bool moved = i == 0 || i == 2;
        for (int j = 0; j < 2; ++j) {
            // Two clicks of (5, -3) add up to (10, -6): frame 1 of animation 2 goes from (21, -1)
            // to (31, -7).
            QCOMPARE(animations.frame(i, j).x, 10 * i + j + (moved ? 10 : 0));
            QCOMPARE(animations.frame(i, j).y, -j + (moved ? -6 : 0));
            QCOMPARE(animtest::boxesDump(*animations.clsnList(i, j, Clsn1)), QStringLiteral("(-10,-20,10,0)"));
        }
    }
}

void TstAnimAlign::nothingSelectedChangesNothing()
{
    QMessages messages;
    QAnimations animations(&messages);
    fill(animations, box(-10, -20, 10, 0));
    AnimAlign dialog(nullptr, &animations);
    QSignalSpy updates(&dialog, &AnimAlign::update);
    QSignalSpy changes(&animations, &QAnimations::changed);
    // Every operation runs with non-zero values, so an empty selection is the one reason for
    // nothing to change.
    for (int operation = 0; operation < 5; ++operation)
        apply(dialog, operation, 7, 7);
    QCOMPARE(updates.count(), 0);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!animations.modified);
    QCOMPARE(animtest::boxesDump(*animations.clsnList(2, 1, Clsn2)), QStringLiteral("(-10,-20,10,0)"));
}

void TstAnimAlign::selectionButtons()
{
    QMessages messages;
    QAnimations animations(&messages);
    fill(animations, box(0, 0, 1, 1));
    AnimAlign dialog(nullptr, &animations);
    selectRows(dialog, {1, 3});
    // The clicks build on each other: inverting {1, 3} of five rows gives {0, 2, 4}, then all rows
    // are selected, then none.
    namedChild<QPushButton>(&dialog, "pushButton_3")->click();
    QCOMPARE(selectedRows(dialog), QList<int>({0, 2, 4}));
    namedChild<QPushButton>(&dialog, "pushButton_5")->click();
    QCOMPARE(selectedRows(dialog), QList<int>({0, 1, 2, 3, 4}));
    namedChild<QPushButton>(&dialog, "pushButton_4")->click();
    QVERIFY(selectedRows(dialog).isEmpty());
    // The dialog has to be visible first, or the check that Close hides it would pass without the
    // button doing anything.
    dialog.show();
    namedChild<QPushButton>(&dialog, "pushButton_2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

// Makes a QApplication, which the widgets need, and runs each private slot except the _data one,
// which supplies rows to the slot it is named after.
QTEST_MAIN(TstAnimAlign)
#include "tst_animalign.moc"
