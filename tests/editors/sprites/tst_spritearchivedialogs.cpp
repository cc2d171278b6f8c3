// The dialogs that work on the archive as a list: the alignment tool, the
// apply-palette choice with its group list, the remap table and the
// sprite-order question with its table.

#include "editors/sprites/dialogs/archive/apppaldlg.h"
#include "editors/sprites/dialogs/archive/orderdlg.h"
#include "editors/sprites/dialogs/archive/qordermodel.h"
#include "editors/sprites/dialogs/archive/qsprgroupmodel.h"
#include "editors/sprites/dialogs/archive/remapdlg.h"
#include "editors/sprites/dialogs/archive/spralign.h"
#include "sprites/qsprites.h"
#include "tests/sprites/spritetestutil.h"

#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

namespace {
// An archive of sprites in these groups, numbered 0, 1, 2, ... with axis (0, 0).
void fill(QSprites& s, const QList<int>& groups)
{
    // The position in the list becomes the sprite number, so {1, 1, 2} gives the sprites (1, 0),
    // (1, 1) and (2, 2). Groups may repeat, but no two sprites share both group and number.
    spritetest::addPalettes(s, 1);
    for (int i = 0; i < groups.size(); ++i)
        spritetest::addSprite(s, quint16(groups.at(i)), quint16(i), spritetest::patternImage(4, 4, i));
    s.setModified(false);
}

// Sorted because the selection model does not promise an order, which would make a comparison with
// a fixed list unreliable.
QList<int> selectedRows(QAbstractItemView* view)
{
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows(0))
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Adds the rows to what is selected already; the Select flag alone clears nothing.
void select(QAbstractItemView* view, const QList<int>& rows)
{
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select);
}

// Finds the button by its object name at any depth of the dialog. The result is null for an
// unknown name, and the callers use it unchecked.
QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}
}  // namespace

class TstSpriteArchiveDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, and the matching delete once after the last, so the filters
    // exist whenever a test builds an archive.
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }

    void sprAlignForm();
    void sprAlignAppliesToTheSelection();
    void sprAlignWithoutSelection();
    void sprAlignStopsAtTheAxisRange();
    void selectionButtons();
    void groupModel_data();
    void groupModel();
    void appPalSelectedGroups();
    void remapButtons();
    void orderModel();
    void orderIgnore();
    void orderAutoOrganize();
};

void TstSpriteArchiveDialogs::sprAlignForm()
{
    QSprites s(nullptr, 0, false);
    SprAlign dialog(nullptr, &s);
    QCOMPARE(dialog.objectName(), QStringLiteral("SprAlign"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Alignment tool"));
    QCOMPARE(dialog.minimumSize(), QSize(368, 262));
    auto* x = dialog.findChild<QSpinBox*>("xVal");
    QCOMPARE(x->minimum(), -30000);
    QCOMPARE(x->maximum(), 30000);
    QCOMPARE(dialog.findChild<QListView*>("list")->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The numbers in the object names do not follow the order of the buttons: 5 selects all, 4
    // clears and 3 inverts. The other tests click by these names, so this list also guards them
    // against a renamed button.
    const QStringList texts{button(&dialog, "pushButton")->text(), button(&dialog, "pushButton_2")->text(),
                            button(&dialog, "pushButton_5")->text(), button(&dialog, "pushButton_4")->text(),
                            button(&dialog, "pushButton_3")->text()};
    QCOMPARE(texts, (QStringList{"Apply", "Close", "Select all", "Clear selection", "Inverse"}));
}

void TstSpriteArchiveDialogs::sprAlignAppliesToTheSelection()
{
    QSprites s(nullptr, 0, false);
    fill(s, {1, 1, 2, 2, 3});
    SprAlign dialog(nullptr, &s);
    auto* list = dialog.findChild<QListView*>("list");
    QCOMPARE(list->model()->rowCount(), 5);
    // A row shows group and number. Row 4 is the fifth sprite, in group 3 with number 4.
    QCOMPARE(list->model()->index(4, 0).data().toString(), QStringLiteral("3, 4"));
    select(list, {1, 3});
    dialog.findChild<QSpinBox*>("xVal")->setValue(3);
    dialog.findChild<QSpinBox*>("yVal")->setValue(-2);
    QSignalSpy updated(&dialog, &SprAlign::update);
    // The second click shows that the values are offsets added to the axis, not new positions: x
    // goes 0, 3, 6 and y goes 0, -2, -4. It also needs the selection to survive the first click.
    // The signal comes once for each click, not for each sprite.
    button(&dialog, "pushButton")->click();
    button(&dialog, "pushButton")->click();
    QCOMPARE(updated.count(), 2);
    for (int i = 0; i < 5; ++i) {
        const bool moved = i == 1 || i == 3;
        QCOMPARE(int(s.info(uint(i)).x), moved ? 6 : 0);
        QCOMPARE(int(s.info(uint(i)).y), moved ? -4 : 0);
    }
    // Two steps for each selected sprite; the dialog stays open.
    QCOMPARE(s.undoStack()->count(), 4);
    // A single undo takes back one sprite of the last click. Sprite 3 was changed last, so its x
    // returns from 6 to 3.
    s.undo();
    QCOMPARE(int(s.info(3).x), 3);
    QVERIFY(s.isModified());
}

void TstSpriteArchiveDialogs::sprAlignWithoutSelection()
{
    QSprites s(nullptr, 0, false);
    fill(s, {1, 2});
    SprAlign dialog(nullptr, &s);
    dialog.findChild<QSpinBox*>("xVal")->setValue(5);
    QSignalSpy updated(&dialog, &SprAlign::update);
    button(&dialog, "pushButton")->click();
    // With no row selected the click must not announce an update, since nothing in the archive has
    // changed.
    QCOMPARE(updated.count(), 0);
    QCOMPARE(s.undoStack()->count(), 0);
    // Close rejects.
    dialog.show();
    button(&dialog, "pushButton_2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TstSpriteArchiveDialogs::sprAlignStopsAtTheAxisRange()
{
    QSprites s(nullptr, 0, false);
    fill(s, {1});
    SpriteInfo info = s.info(0);
    // Starts close to both limits: 32000 + 30000 would be 62000, beyond the signed 16-bit range.
    // The result must stop at 32767; a plain conversion to 16 bits would wrap to -3536. The y axis
    // checks the lower limit, -32768, in the same way.
    info.x = 32000;
    info.y = -32000;
    s.changeInfo(0, info);
    SprAlign dialog(nullptr, &s);
    select(dialog.findChild<QListView*>("list"), {0});
    dialog.findChild<QSpinBox*>("xVal")->setValue(30000);
    dialog.findChild<QSpinBox*>("yVal")->setValue(-30000);
    button(&dialog, "pushButton")->click();
    QCOMPARE(int(s.info(0).x), 32767);
    QCOMPARE(int(s.info(0).y), -32768);
}

void TstSpriteArchiveDialogs::selectionButtons()
{
    QSprites s(nullptr, 0, false);
    // The groups all differ, so the palette dialog, which lists each group once, has five rows
    // like the alignment tool. With a repeated group the same row numbers would not fit both
    // lists.
    fill(s, {1, 2, 3, 4, 5});
    SprAlign align(nullptr, &s);
    AppPalDlg palette(nullptr, &s);
    // The list type is spelled out because the two addresses have different pointer types and
    // could not be deduced as one. Both dialogs use the same object names for the list and the
    // buttons, so one loop serves both.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&align, &palette}) {
        auto* list = dialog->findChild<QListView*>("list");
        select(list, {1, 3});
        button(dialog, "pushButton_3")->click();  // Inverse
        QCOMPARE(selectedRows(list), (QList<int>{0, 2, 4}));
        button(dialog, "pushButton_5")->click();  // Select all keeps what was selected
        QCOMPARE(selectedRows(list), (QList<int>{0, 1, 2, 3, 4}));
        button(dialog, "pushButton_4")->click();  // Clear selection
        QVERIFY(selectedRows(list).isEmpty());
    }
    // With nothing to list the buttons change nothing.
    QSprites empty(nullptr, 0, false);
    // Inverting or selecting in a list without rows has no first or last row to work with, so this
    // covers the empty range.
    SprAlign none(nullptr, &empty);
    for (const char* name : {"pushButton_3", "pushButton_5", "pushButton_4"}) {
        button(&none, name)->click();
        QVERIFY(selectedRows(none.findChild<QListView*>("list")).isEmpty());
    }
}

void TstSpriteArchiveDialogs::groupModel_data()
{
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<QStringList>("rows");
    // Group 5 occurs twice but is listed once, at its first place, and the 0 after it is not
    // sorted to the front.
    QTest::newRow("first occurrence, not sorted") << QList<int>{5, 0, 5, 2} << QStringList{"5", "0", "2"};
    QTest::newRow("with 9000 and repeats") << QList<int>{5, 0, 5, 9000, 0} << QStringList{"5", "0", "9000"};
    // Read as signed 16-bit numbers these groups would show as -25536 and -1.
    QTest::newRow("unsigned above 32767") << QList<int>{40000, 65535} << QStringList{"40000", "65535"};
    QTest::newRow("empty archive") << QList<int>{} << QStringList{};
}

void TstSpriteArchiveDialogs::groupModel()
{
    QFETCH(QList<int>, groups);
    QFETCH(QStringList, rows);
    QSprites s(nullptr, 0, false);
    fill(s, groups);
    QSprGroupModel model(&s, nullptr);
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown << model.index(r, 0).data().toString();
    QCOMPARE(shown, rows);
    if (!rows.isEmpty()) {
        // Only the display text is given out; the model must answer other roles with an invalid
        // value, and its rows cannot be edited.
        QVERIFY(!model.index(0, 0).data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.index(0, 0).data(Qt::EditRole).isValid());
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }
    // One row past the end. For the empty archive this is row 0, which must give no data either.
    QVERIFY(!model.index(int(rows.size()), 0).data().isValid());
}

void TstSpriteArchiveDialogs::appPalSelectedGroups()
{
    QSprites s(nullptr, 0, false);
    fill(s, {5, 0, 5, 9000});
    AppPalDlg dialog(nullptr, &s);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Apply palette"));
    QCOMPARE(dialog.minimumSize(), QSize(230, 232));
    QVERIFY(dialog.selectedGroups().isEmpty());
    // The list holds the groups 5, 0 and 9000, so rows 0 and 2 stand for 5 and 9000. The dialog
    // has to return the group values and not the row numbers.
    select(dialog.findChild<QListView*>("list"), {0, 2});
    QList<int> groups = dialog.selectedGroups();
    std::sort(groups.begin(), groups.end());
    QCOMPARE(groups, (QList<int>{5, 9000}));
    dialog.show();
    button(&dialog, "pushButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accepting has closed the dialog, so it is shown again. The second button must then replace
    // the earlier Accepted result.
    dialog.show();
    button(&dialog, "pushButton_2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TstSpriteArchiveDialogs::remapButtons()
{
    QRemapModel model;
    RemapDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Remap"));
    QCOMPARE(dialog.minimumSize(), QSize(400, 240));
    QSignalSpy updated(&dialog, &RemapDlg::updateView);
    // Without a table the buttons do nothing.
    button(&dialog, "pushButton")->click();
    QCOMPARE(updated.count(), 0);

    // From here on the buttons have a table to work on. The model is created before the dialog, so
    // it outlives the dialog that uses it.
    dialog.setModel(&model);
    auto* table = dialog.findChild<QTableView*>("tableView");
    QVERIFY(!table->verticalHeader()->isVisible() || table->verticalHeader()->isHidden());
    for (int i = 0; i < 5; ++i)
        button(&dialog, "pushButton")->click();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(updated.count(), 5);
    // A new row starts with 1 in each of its four columns.
    for (int c = 0; c < 4; ++c)
        QCOMPARE(model.index(4, c).data().toInt(), 1);
    // Rows told apart by their first cell.
    for (int r = 0; r < 5; ++r)
        model.setData(model.index(r, 0), 10 + r);

    // Two cells of row 1 and one of row 3: exactly those two rows go.
    QItemSelectionModel* selection = table->selectionModel();
    selection->select(model.index(1, 0), QItemSelectionModel::Select);
    selection->select(model.index(1, 2), QItemSelectionModel::Select);
    selection->select(model.index(3, 3), QItemSelectionModel::Select);
    button(&dialog, "pushButton_2")->click();
    QStringList left;
    for (int r = 0; r < model.rowCount(); ++r)
        left << model.index(r, 0).data().toString();
    // Removing once for each selected cell would take a second row in place of row 1, and removing
    // upwards without adjusting would miss row 3 after the rows have shifted. Exactly 11 and 13
    // may be gone.
    QCOMPARE(left, (QStringList{"10", "12", "14"}));

    button(&dialog, "pushButton_3")->click();
    QCOMPARE(model.rowCount(), 0);
    // Five clicks on add, one on delete and one on clear make 7: the signal counts clicks, so
    // deleting two rows at once still emits it once.
    QCOMPARE(updated.count(), 7);
}

void TstSpriteArchiveDialogs::orderModel()
{
    QSprites s(nullptr, 0, false);
    fill(s, {7, 65535, 3});
    // The model keeps the order of the given list: row 0 is sprite 2 and row 1 is sprite 1.
    QOrderModel model(&s, {2, 1}, nullptr);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Group"));
    // Asked for the vertical direction on purpose: the titles depend on the section alone.
    QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("Index"));
    QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // The first column is the position in the archive, the second the group and the third the
    // sprite number. The row for sprite 2 therefore starts with 2 and 3.
    QCOMPARE(model.index(0, 0).data().toUInt(), 2u);
    QCOMPARE(model.index(0, 1).data().toUInt(), 3u);
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("65535"));
    QCOMPARE(model.index(1, 2).data().toUInt(), 1u);
    QVERIFY(!model.index(1, 2).data(Qt::EditRole).isValid());
    // The archive is read when asked, not when listed.
    SpriteInfo info = s.info(2);
    info.group = 44;
    s.changeInfo(2, info);
    QCOMPARE(model.index(0, 1).data().toUInt(), 44u);
    QOrderModel empty(&s, {}, nullptr);
    QCOMPARE(empty.rowCount(), 0);
}

void TstSpriteArchiveDialogs::orderIgnore()
{
    QSprites s(nullptr, 0, false);
    fill(s, {9, 1, 5});
    // Created on the heap because the test deletes it while the archive is still in use, to see
    // what happens to the table's model.
    auto* dialog = new OrderDlg(nullptr, &s, {1, 2});
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Wrong sprite order"));
    QCOMPARE(dialog->minimumSize(), QSize(275, 300));
    QVERIFY(dialog->findChild<QLabel*>("label")->text().endsWith("\nAffected sprites:"));
    auto* table = dialog->findChild<QTableView*>("tableView");
    QCOMPARE(table->columnWidth(0), 50);
    QCOMPARE(table->model()->rowCount(), 2);
    // A QPointer becomes null by itself when its object is destroyed, which is what the last check
    // looks at.
    QPointer<QAbstractItemModel> model = table->model();
    dialog->show();
    button(dialog, "pushButton_2")->click();
    // Leaving the order alone also ends with Accepted, as organizing does, so a caller cannot tell
    // the two choices apart by the result.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(s.undoStack()->count(), 0);
    QCOMPARE(int(s.info(0).group), 9);
    QVERIFY(!s.isModified());
    // The table's model goes with the dialog.
    delete dialog;
    QVERIFY(model.isNull());
}

void TstSpriteArchiveDialogs::orderAutoOrganize()
{
    QSprites s(nullptr, 0, false);
    fill(s, {9, 1, 5});
    // Only sprite 0 is passed in, but the button sorts the whole archive: the list decides what
    // the table shows, not what is moved. The groups 9, 1, 5 become 1, 5, 9.
    OrderDlg dialog(nullptr, &s, {0});
    dialog.show();
    button(&dialog, "pushButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The whole reordering is a single undo step, however many sprites change their place.
    QCOMPARE(s.undoStack()->count(), 1);
    QCOMPARE(int(s.info(0).group), 1);
    QCOMPARE(int(s.info(2).group), 9);
}

QTEST_MAIN(TstSpriteArchiveDialogs)
#include "tst_spritearchivedialogs.moc"
