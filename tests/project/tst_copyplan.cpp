// The plan of a copy on its own: which names lead outside the new folder,
// where moving them inside puts them and what the entries then say, which
// files are one, and which two are refused for one place.

#include "project/copyplan.h"
#include "project/projectpaths.h"
#include "tests/support/fixturefiles.h"

#include <QTemporaryDir>
#include <QtTest>

// Builds copy plans from the names a project in "own/" gives its files and compares the targets,
// renames and collisions that CopyPlan works out, without copying a file. The tests that need a
// plan start from plan(), turn names into items with file() and add them, then let moveInside(),
// keepOutside() or rebase() rework the items and the renames. The small files written by
// initTestCase() are shared by them and have to exist first, because ProjectPaths::readPath looks
// names up on disk. movedNameKnown() needs no plan and asks the static name rules alone.
class TestCopyPlan : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // A plan into "new/" of files named in a text of the project in "own/".
    CopyPlan plan() const
    {
        // The definition's own place is part of the plan from the start, so an item that would
        // land on "new/c.def" meets it although no item holds that place.
        CopyPlan made;
        made.folder = dir.filePath(QStringLiteral("new/"));
        made.definition = made.folder + QStringLiteral("c.def");
        return made;
    }
    CopyPlan::Item file(const CopyPlan& made, const QString& name, int namedBy = -1) const
    {
        // A negative namedBy means the definition names the file, so its target is worked out from
        // the new folder. Otherwise namedBy is an index into made.items and the target is worked
        // out from that item's folder, so the naming item has to be added first. The source is
        // read from "own" in both cases.
        CopyPlan::Item item;
        item.from = ProjectPaths::readPath(dir.filePath(QStringLiteral("own")), name);
        const QString base = namedBy < 0 ? made.folder
                                         : QFileInfo(made.items.at(namedBy).target).absolutePath() + QLatin1Char('/');
        item.target = CopyPlan::placed(base, name);
        item.outside = !made.inside(item.target);
        item.names << name;
        item.namedBy = namedBy;
        return item;
    }

private slots:
    void initTestCase()
    {
        // Several files share the name "a.act" in different folders, so a test that mixed up paths
        // would meet the wrong one.
        for (const char* name : {"own/a.act", "own/sub/a.act", "shared/a.act", "shared/pal/a.act", "own/story/s.def"})
            writeFile(dir.filePath(QLatin1String(name)), name);
    }

    void movedInside_data();
    void movedInside();
    void oneFileNamedTwiceIsOneItem();
    void twoFilesForOnePlace();
    void keptOutsideNamedWhereTheyLie();
    void namesOfAMovedTextFollowIt();
    void movedNameKnown_data();
    void movedNameKnown();
};

void TestCopyPlan::movedInside_data()
{
    QTest::addColumn<QStringList>("names");  // in the order added
    QTest::addColumn<QStringList>("targets"); // below the new folder, in that order
    QTest::newRow("the steps out dropped") << QStringList{"../shared/pal/a.act"} << QStringList{"shared/pal/a.act"};
    QTest::newRow("a taken place gets a number")
        << QStringList{"shared/a.act", "../shared/a.act"} << QStringList{"shared/a.act", "shared/a_2.act"};
    QTest::newRow("Windows steps") << QStringList{"..\\shared\\a.act"} << QStringList{"shared/a.act"};
    QTest::newRow("an absolute name by its file name") << QStringList{"C:\\mugen\\a.act"} << QStringList{"a.act"};
    // "new/c.def" belongs to the definition, so the moved file takes the first free number, which
    // is 2.
    QTest::newRow("the definition's place is taken") << QStringList{"../c.def"} << QStringList{"c_2.def"};
}

void TestCopyPlan::movedInside()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, targets);
    CopyPlan made = plan();
    // file() reads the plan while it grows, so an item is built and added before the next one is
    // built.
    for (const QString& name : names)
        made.add(file(made, name));
    made.moveInside();
    // Equal sizes show that no two names were merged, and keep at(i) within the list below.
    QCOMPARE(made.items.size(), targets.size());
    for (int i = 0; i < targets.size(); ++i) {
        QCOMPARE(made.items.at(i).target, made.folder + targets.at(i));
        QVERIFY(!made.items.at(i).outside);
        // The copy's definition names the file where it lies now.
        if (made.items.at(i).names.first() != targets.at(i))
            QCOMPARE(made.renames.value(names.at(i)), targets.at(i));
    }
    // An empty target is how collision() says that no two files want one place.
    QVERIFY(made.collision().target.isEmpty());
}

void TestCopyPlan::oneFileNamedTwiceIsOneItem()
{
    CopyPlan made = plan();
    made.add(file(made, QStringLiteral("a.act")));
    // readPath finds "own/a.act" for both spellings, so the second name joins the first item
    // instead of making a new one.
    made.add(file(made, QStringLiteral("A.ACT"))); // one place on Windows, one file here
    made.add(file(made, QStringLiteral("../shared/a.act")));
    made.add(file(made, QStringLiteral("../shared/./a.act")));
    QCOMPARE(made.items.size(), 2);
    QCOMPARE(made.items.at(0).names, (QStringList{"a.act", "A.ACT"}));
    made.moveInside();
    QCOMPARE(made.items.at(1).target, made.folder + QStringLiteral("shared/a.act"));
    // Both spellings need an entry of their own in renames, since it is looked up by the name as
    // the definition writes it.
    QCOMPARE(made.renames.value(QStringLiteral("../shared/./a.act")), QStringLiteral("shared/a.act"));
    QCOMPARE(made.renames.value(QStringLiteral("../shared/a.act")), QStringLiteral("shared/a.act"));
}

void TestCopyPlan::twoFilesForOnePlace()
{
    CopyPlan made = plan();
    CopyPlan::Item first = file(made, QStringLiteral("a.act"));
    CopyPlan::Item second = file(made, QStringLiteral("sub/a.act"));
    // The sources differ while the target is forced to be the same, so add() has to keep two items
    // for collision() to find.
    second.target = first.target; // as a part's name asked in the new folder gives it
    made.add(first);
    made.add(second);
    const CopyPlan::Collision both = made.collision();
    QCOMPARE(both.first, QStringLiteral("a.act"));
    QCOMPARE(both.second, QStringLiteral("sub/a.act"));
    QCOMPARE(both.target, first.target);

    CopyPlan definition = plan();
    CopyPlan::Item named = file(definition, QStringLiteral("C.DEF"));
    definition.add(named);
    // An empty second name tells a clash with the definition apart from one between two items.
    // "C.DEF" and "c.def" differ in letter case alone and still count as one place.
    QCOMPARE(definition.collision().second, QString());
    QCOMPARE(definition.collision().target, named.target);
}

void TestCopyPlan::keptOutsideNamedWhereTheyLie()
{
    CopyPlan made = plan();
    // The plan is moved before the items are added, as file() takes its base from the plan's
    // folder. From "out/new/" it takes two steps up to reach "shared/", hence "../../shared/a.act"
    // below.
    made.rebase(dir.filePath(QStringLiteral("out/new/")));
    made.add(file(made, QStringLiteral("a.act")));
    made.add(file(made, QStringLiteral("../shared/a.act")));
    made.add(file(made, QStringLiteral("C:\\mugen\\b.act")));
    QCOMPARE(made.outsideNames(), (QStringList{"../shared/a.act", "C:\\mugen\\b.act"}));
    made.keepOutside();
    QCOMPARE(made.items.size(), 1);
    // Seen from the new folder; an absolute name stays as it is.
    QCOMPARE(made.renames.value(QStringLiteral("../shared/a.act")), QStringLiteral("../../shared/a.act"));
    QVERIFY(!made.renames.contains(QStringLiteral("C:\\mugen\\b.act")));
}

void TestCopyPlan::namesOfAMovedTextFollowIt()
{
    CopyPlan made = plan();
    const int story = made.add(file(made, QStringLiteral("../story.def")));
    // "../story.def" leads to no file written here, so the item is pointed at the storyboard by
    // hand.
    made.items[story].from = dir.filePath(QStringLiteral("own/story/s.def"));
    // Placed beside the storyboard's target, which is still one level above "new/", so "s.sff"
    // lies outside as well until both are moved.
    made.add(file(made, QStringLiteral("s.sff"), story));
    QVERIFY(made.items.at(1).outside);
    made.moveInside();
    QCOMPARE(made.items.at(0).target, made.folder + QStringLiteral("story.def"));
    // Beside the storyboard again, and its own entry needs no rename.
    QCOMPARE(made.items.at(1).target, made.folder + QStringLiteral("s.sff"));
    QVERIFY(made.items.at(0).renames.isEmpty());
    QCOMPARE(made.renames.value(QStringLiteral("../story.def")), QStringLiteral("story.def"));

    // Rebasing after the move has to carry the items and the definition along together.
    made.rebase(dir.filePath(QStringLiteral("other/")));
    QCOMPARE(made.items.at(1).target, dir.filePath(QStringLiteral("other/s.sff")));
    QCOMPARE(made.definition, dir.filePath(QStringLiteral("other/c.def")));
}

void TestCopyPlan::movedNameKnown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<bool>("known");
    QTest::newRow("its place") << "../pal/a.act" << "pal/a.act" << true;
    QTest::newRow("a numbered place") << "../pal/a.act" << "pal/a_12.act" << true;
    QTest::newRow("Windows steps") << "..\\pal\\a.act" << "pal\\a.act" << true;
    QTest::newRow("another file") << "../pal/a.act" << "pal/b.act" << false;
    // What follows the underscore has to be digits, or the name belongs to a different file.
    QTest::newRow("not a number") << "../pal/a.act" << "pal/a_x.act" << false;
    QTest::newRow("an absolute name") << "C:\\mugen\\a.act" << "a.act" << true;
}

void TestCopyPlan::movedNameKnown()
{
    QFETCH(QString, name);
    QFETCH(QString, moved);
    QFETCH(bool, known);
    // movedName() is asked about an outside name and an inside one. Both halves are checked first,
    // so a row that breaks this fails here and not in the comparison.
    QVERIFY(CopyPlan::leadsOutside(name));
    QVERIFY(!CopyPlan::leadsOutside(moved));
    QCOMPARE(CopyPlan::movedName(name, moved), known);
}

QTEST_MAIN(TestCopyPlan)
#include "tst_copyplan.moc"
