// The organizer side panel in the main window: the list it asks the current
// editor for, block moves of selected rows, the enabling rule and a list
// whose project went away.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "core/shared/qorganizableobject.h"
#include "editors/sprites/organizer/qorganizereditor.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
// Rows named a0, a1, ...; every move is a row move, as the real lists announce it.
class NamedRows : public QOrganizableObject
{
public:
    // Each name carries the row it started in, so row() can find an original row again after any
    // number of moves.
    explicit NamedRows(int count)
    {
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("a%1").arg(i));
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(names.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(names.value(index.row())) : QVariant();
    }
    void move(uint from, uint to) override
    {
        // Qt counts the destination before the row is taken out, so a move down must name the row
        // after the target. Moving 3 to 4 passes 5, while moving 3 to 2 passes 2. The two rows
        // must differ, since Qt refuses to move a row onto its own place.
        beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to > from ? to + 1 : to));
        names.move(int(from), int(to));
        endMoveRows();
        ++moves;
    }
    void autoOrganize() override
    {
        // Sorting by the number after the letter puts a10 after a9, where comparing the text would
        // put it before a2.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.mid(1).toInt() < b.mid(1).toInt();
        });
    }
    int row(int original) const { return int(names.indexOf(QStringLiteral("a%1").arg(original))); }

    QStringList names;
    int moves = 0;
};

// Answers the organizer's request as a main editor does.
class Asker : public QObject
{
    Q_OBJECT
public:
    // The guarded pointer turns null when the list is destroyed. The asker outlives the lists,
    // which are local to the tests, so a late request gets null and not a dangling pointer.
    QPointer<QOrganizableObject> list;
public slots:
    QOrganizableObject* orgObject(bool) { return list.data(); }
};
}  // namespace

// The organizer does not hold a list of its own: on activation it emits object(), and the
// connected asker's return value is the list it works on. show() relies on this by setting the
// asker's list first, then activating, then selecting rows. The tests then call the move slots
// directly and check the row order, the changed signals and the count of moves.
class TstOrganizerEditor : public QObject, WindowFixture
{
    Q_OBJECT
    Asker asker;

    QOrganizerEditor* organizer()
    {
        return static_cast<QOrganizerEditor*>(QInterface::instance()->extraEditor(SideEditor::Organizer));
    }
    QAction2* action(const char* key) { return QInterface::instance()->actions()->find(QLatin1String(key)); }
    // The organizer showing the list, with the given original rows selected.
    void show(QOrganizableObject* list, const QList<int>& selected)
    {
        asker.list = list;
        organizer()->activate(true);
        // The selection model is fetched after activation, because an item view gets a new one
        // along with a new model. Rows are added one by one in the order given, which lets a case
        // select them backwards.
        QItemSelectionModel* selection = organizer()->list()->selectionModel();
        for (int row : selected)
            selection->select(list->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void run(const QString& op)
    {
        QOrganizerEditor* o = organizer();
        if (op == QLatin1String("up")) o->moveUp();
        else if (op == QLatin1String("up10")) o->moveUp10();
        else if (op == QLatin1String("top")) o->moveTop();
        else if (op == QLatin1String("down")) o->moveDown();
        else if (op == QLatin1String("down10")) o->moveDown10();
        else if (op == QLatin1String("bottom")) o->moveBottom();
        else QFAIL("unknown operation");
    }

private slots:
    void init()
    {
        folder = std::make_unique<TempAppFolder>();
        window = std::make_unique<MainWindow>();
        // The moves work only while this setting is on; enablingRule switches it off to show that.
        QMugenModel::setSetting("show_organizer", true);
        connect(organizer(), &QOrganizerEditor::object, &asker, &Asker::orgObject);
    }
    void cleanup() { reset(); }

    void registration();
    void moves_data();
    void moves();
    void movedRowsStaySelected();
    void enablingRule();
    void listGoneWithItsProject();
    void autoOrganizeNeedsNoSelection();
};

void TstOrganizerEditor::registration()
{
    QOrganizerEditor* o = organizer();
    QVERIFY(o);
    QCOMPARE(o->id(), 0);
    QCOMPARE(QByteArray(o->name()), QByteArray("organizer"));
    QCOMPARE(o->menuTextId(), 235);
    QVERIFY(o->list());
    QCOMPARE(o->list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(action("org_palette")->isCheckable());
    for (const char* key : {"org_up", "org_down", "org_up_10", "org_down_10", "org_top", "org_bottom", "org_auto"})
        QVERIFY2(action(key) && !action(key)->isCheckable(), key);
}

// Each case: rows, the rows selected at the start, the operations in turn,
// the final row of some original rows, and how many changed(bool) signals.
void TstOrganizerEditor::moves_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QList<int>>("rowsOf");  // original row, final row, ...
    QTest::addColumn<int>("emitted");

    const QStringList up{QStringLiteral("up")};
    // The row pairs read {3, 2, 2, 3}: a3 ends in row 2 and a2, which it passed, in row 3.
    QTest::newRow("a3 up") << 10 << QList<int>{3} << up << QList<int>{3, 2, 2, 3} << 1;
    // a3 goes from row 3 to 2, then is stopped at 0 by the top, then at 9 by the bottom, since ten
    // down from 0 would be row 10. Shortened steps still count as changes, hence three signals.
    QTest::newRow("a3 up, ten up, ten down")
        << 10 << QList<int>{3} << QStringList{"up", "up10", "down10"} << QList<int>{3, 9} << 3;
    QTest::newRow("a3 ten down") << 10 << QList<int>{3} << QStringList{"down10"} << QList<int>{3, 9} << 1;
    // Separate rows are gathered into one block behind the first. a2 moves to row 1 and a5 joins
    // it at row 2, which pushes a1 to row 3 and a3 to row 4. The next case expects the same result
    // whatever the order of selection.
    QTest::newRow("a2 and a5 up") << 10 << QList<int>{2, 5} << up << QList<int>{2, 1, 5, 2, 1, 3, 3, 4} << 1;
    QTest::newRow("a5 and a2 chosen backwards, up") << 10 << QList<int>{5, 2} << up << QList<int>{2, 1, 5, 2, 1, 3} << 1;
    QTest::newRow("a2 and a5 bottom")
        << 10 << QList<int>{2, 5} << QStringList{"bottom"} << QList<int>{2, 8, 5, 9, 9, 7} << 1;
    QTest::newRow("a3 and a7 top") << 10 << QList<int>{3, 7} << QStringList{"top"} << QList<int>{3, 0, 7, 1, 0, 2} << 1;
    // When the first selected row is already at the top, the whole block stays put. a5 does not
    // close up to a0, and no signal is sent.
    QTest::newRow("a0 and a5 up, ten up, top")
        << 10 << QList<int>{0, 5} << QStringList{"up", "up10", "top"} << QList<int>{0, 0, 5, 5} << 0;
    QTest::newRow("a9 down, ten down, bottom")
        << 10 << QList<int>{9} << QStringList{"down", "down10", "bottom"} << QList<int>{9, 9} << 0;
    QTest::newRow("row 15 of 40 ten up") << 40 << QList<int>{15} << QStringList{"up10"} << QList<int>{15, 5} << 1;
    QTest::newRow("row 4 of 40 ten up") << 40 << QList<int>{4} << QStringList{"up10"} << QList<int>{4, 0} << 1;
    QTest::newRow("nothing selected") << 10 << QList<int>{} << QStringList{"up", "bottom"} << QList<int>{3, 3} << 0;
}

void TstOrganizerEditor::moves()
{
    QFETCH(int, count);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, ops);
    QFETCH(QList<int>, rowsOf);
    QFETCH(int, emitted);

    NamedRows list(count);
    show(&list, selected);
    // The spy starts after show(), so it counts only the operations. An operation that moves
    // something sends one signal, however many rows it moved; one that moves nothing sends none.
    QSignalSpy changed(organizer(), &QOrganizerEditor::changed);
    for (const QString& op : ops)
        run(op);
    for (int i = 0; i + 1 < rowsOf.size(); i += 2)
        QCOMPARE(list.row(rowsOf.at(i)), rowsOf.at(i + 1));
    QCOMPARE(changed.count(), emitted);
    // Without a recorded signal there is no last entry to look at, hence the guard.
    if (emitted > 0)
        QCOMPARE(changed.last().at(0).toBool(), false);
}

void TstOrganizerEditor::movedRowsStaySelected()
{
    NamedRows list(10);
    show(&list, {2, 5});
    // The first call brings a2 and a5 to rows 1 and 2, the second to rows 0 and 1. The second can
    // only work if the selection followed the rows, and the total is two rows times two calls,
    // four moves.
    organizer()->moveUp();
    organizer()->moveUp();
    // The same block moved twice: a2, a5 at rows 0 and 1, both still selected.
    QCOMPARE(list.row(2), 0);
    QCOMPARE(list.row(5), 1);
    QModelIndexList rows = organizer()->list()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 2);
    QStringList names;
    for (const QModelIndex& index : rows)
        names.append(index.data().toString());
    // The order in which selected rows are returned is not fixed, so the names are sorted before
    // the comparison.
    names.sort();
    QCOMPARE(names, (QStringList{"a2", "a5"}));
    // One move of the object per row moved, no more.
    QCOMPARE(list.moves, 4);
}

void TstOrganizerEditor::enablingRule()
{
    NamedRows list(3);
    NamedRows empty(0);
    QSignalSpy enabled(organizer(), &QOrganizerEditor::enabled);
    show(&list, {1});
    QVERIFY(action("org_up")->isEnabled());
    QCOMPARE(enabled.last().at(0).toBool(), true);

    show(&empty, {});
    QVERIFY(!action("org_down")->isEnabled());

    // Switched off, the moves stay disabled whatever the list holds, and act on nothing.
    QMugenModel::setSetting("show_organizer", false);
    // The list is shown again because the changed setting is taken up on activation. Calling
    // moveUp() afterwards bypasses the disabled action and shows that the move itself checks the
    // rule.
    show(&list, {1});
    for (const char* key : {"org_up", "org_down", "org_up_10", "org_down_10", "org_top", "org_bottom", "org_auto"})
        QVERIFY2(!action(key)->isEnabled(), key);
    organizer()->moveUp();
    QCOMPARE(list.moves, 0);
    // The palette switch shows beside the sprite editor only, and is then enabled whatever the rule says.
    QVERIFY(!action("org_palette")->isVisible());
    QInterface::instance()->setCurrentEditor(MainEditor::Sprites);
    organizer()->activate(true);
    QVERIFY(action("org_palette")->isVisible());
    QVERIFY(action("org_palette")->isEnabled());
    QVERIFY(!action("org_up")->isEnabled());
}

void TstOrganizerEditor::listGoneWithItsProject()
{
    // The list is held by pointer so that it can be destroyed while the organizer still shows it.
    // Both kinds of move must then do nothing and send no signal.
    auto list = std::make_unique<NamedRows>(5);
    show(list.get(), {3});
    list.reset();
    QSignalSpy changed(organizer(), &QOrganizerEditor::changed);
    organizer()->moveUp();
    organizer()->moveAuto();
    QCOMPARE(changed.count(), 0);
    QVERIFY(!organizer()->organized());

    // A project change forgets the list too.
    NamedRows other(5);
    show(&other, {3});
    // This list stays alive, so its move counter can prove that the organizer itself let go of it
    // and took the model off the view.
    organizer()->setProject(nullptr);
    organizer()->moveUp();
    QCOMPARE(other.moves, 0);
    QVERIFY(!organizer()->list()->model());
}

void TstOrganizerEditor::autoOrganizeNeedsNoSelection()
{
    NamedRows list(4);
    // The names are shuffled before the list is shown. Unlike the row moves, which send nothing
    // without a selection, sorting works on the whole list and sends one signal.
    list.names = QStringList{"a3", "a1", "a2", "a0"};
    show(&list, {});
    QSignalSpy changed(organizer(), &QOrganizerEditor::changed);
    organizer()->moveAuto();
    QCOMPARE(list.names, (QStringList{"a0", "a1", "a2", "a3"}));
    QCOMPARE(changed.count(), 1);
}

QTEST_MAIN(TstOrganizerEditor)
#include "tst_qorganizereditor.moc"
