/*
 * Checks how icon sets on disk reach the actions, the models that list them and the toolbars.
 * Small image files in distinct colours are written to a temporary folder, a set is applied by
 * name, and the colour read back from an icon tells which file it came from. Applying with loading
 * reads the set's description and keeps its files in the manager; applying without loading hands
 * those kept files to another group of actions. The last tests leave icon sets aside and check how
 * a toolbar is filled from a list of entries, with its visibility and icon size.
 */
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/toolbars/toolbarholder.h"
#include "interface/toolbars/toolbarinfo.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QToolBar>
#include <QWidget>
#include <QtTest>

namespace {
const int Global[] = {7, -1};

void writeImage(const QString& path, const QColor& color)
{
    // Creates the set's folder along with any sub-folder, since saving an image does not create
    // directories. PNG is lossless, so the colour can later be compared exactly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

// The colour an icon shows, or an invalid colour for an icon without image.
QColor colourOf(const QIcon& icon)
{
    if (icon.isNull())
        return QColor();
    // A QIcon made from a path is not null even when the file is absent; it just yields no pixmap.
    // Both cases must be tested before a pixel is read, and both end as an invalid colour.
    const QImage image = icon.pixmap(16, 16).toImage();
    return image.isNull() ? QColor() : image.pixelColor(8, 8);
}

// Icon sets: Alpha names file_new twice and spr_add in a sub-folder; Beta has
// no description; Gamma is malformed; Delta has the wrong root; Echo names
// only file_open.
QString makeSets(const TempAppFolder& folder)
{
    const QString sets = folder.file(QStringLiteral("iconsets"));
    // Red belongs to the first file_new entry and green to the second, so a red icon would reveal
    // that the earlier entry had won.
    writeImage(sets + "/Alpha/new_old.png", Qt::red);
    writeImage(sets + "/Alpha/new.png", Qt::green);
    writeImage(sets + "/Alpha/sprites/add.png", Qt::blue);
    writeFile(sets + "/Alpha/Iconset.xml",
              "<!DOCTYPE OBRIconsetML>\n<iconset>\n"
              "    <icon name=\"file_new\" file=\"new_old.png\"/>\n"
              "    <picture name=\"file_open\" file=\"new.png\"/>\n"
              "    <icon name=\"file_new\" file=\"new.png\"/>\n"
              "    <icon name=\"spr_add\" file=\"sprites/add.png\"/>\n"
              "    <icon name=\"missing_file\" file=\"nothing.png\"/>\n"
              "</iconset>\n");
    // Only the folder is made, with no description in it.
    QDir().mkpath(sets + "/Beta");
    writeFile(sets + "/Gamma/Iconset.xml", "<iconset><icon name=\"file_new\" file=\"x.png\">");
    writeFile(sets + "/Delta/Iconset.xml", "<icons><icon name=\"file_new\" file=\"x.png\"/></icons>");
    writeImage(sets + "/Echo/open.png", Qt::yellow);
    writeFile(sets + "/Echo/Iconset.xml", "<iconset><icon name=\"file_open\" file=\"open.png\"/></iconset>");
    // A plain file beside the folders must not be counted as a set; the list has five names, not
    // six.
    writeFile(sets + "/not_a_set.xml", "<iconset/>");
    return sets;
}
}  // namespace

class TstQIconsetManager : public QObject
{
    Q_OBJECT

private slots:
    void listsFoldersInNameOrder();
    void applyPutsIconsOnEveryAction();
    void failedSwitchKeepsIcons_data();
    void failedSwitchKeepsIcons();
    void applyWithoutLoad();
    void missingFolder();
    void actionModelsShowIcons();
    void fillToolBar_data();
    void fillToolBar();
    void toolbarInfo();
};

void TstQIconsetManager::listsFoldersInNameOrder()
{
    TempAppFolder folder;
    QIconsetManager manager(makeSets(folder));
    // Sets without a usable description are listed too, so a listed name is no promise that
    // applying it gives icons. An index outside the range gives an empty name.
    QCOMPARE(manager.count(), 5);
    QStringList names;
    for (int i = 0; i < manager.count(); ++i)
        names << manager.name(i);
    QCOMPARE(names, (QStringList{"Alpha", "Beta", "Delta", "Echo", "Gamma"}));
    QVERIFY(manager.name(5).isEmpty());
    QVERIFY(manager.name(-1).isEmpty());
    QVERIFY(manager.current().isEmpty());
}

void TstQIconsetManager::applyPutsIconsOnEveryAction()
{
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QIconsetManager manager(makeSets(folder));
    QWidget window;
    QActionManager actions(&window);
    QAction2* fileNew = actions.createAction(Global, QStringLiteral("file_new"), 0);
    QAction2* fileOpen = actions.createAction(Global, QStringLiteral("file_open"), 1);
    QAction2* sprAdd = actions.createAction(Global, QStringLiteral("spr_add"), 74);
    QAction2* noKey = actions.createAction(Global, QString(), 2);
    QAction2* missing = actions.createAction(Global, QStringLiteral("missing_file"), 3);

    // Gives file_open an icon first, so that the switch to Alpha has something to take away.
    manager.apply(QStringLiteral("Echo"), &actions, true);
    QCOMPARE(colourOf(fileOpen->icon()), QColor(Qt::yellow));

    manager.apply(QStringLiteral("Alpha"), &actions, true);
    QCOMPARE(manager.current(), QStringLiteral("Alpha"));
    QCOMPARE(colourOf(fileNew->icon()), QColor(Qt::green));  // the later entry wins
    QCOMPARE(colourOf(sprAdd->icon()), QColor(Qt::blue));
    // Not named by the set: the previous set's icon goes.
    QVERIFY(fileOpen->icon().isNull());
    QVERIFY(noKey->icon().isNull());
    // Alpha names this action but its image does not exist. The colour is checked instead of
    // isNull(), because an icon built from a missing file may not be null.
    QVERIFY(!colourOf(missing->icon()).isValid());
    QCOMPARE(colourOf(manager.icon(QStringLiteral("file_new"))), QColor(Qt::green));
    QVERIFY(!colourOf(manager.icon(QStringLiteral("file_open"))).isValid());
    QVERIFY(prompt.calls.isEmpty());

    // The same name again reads nothing and sets no icon, not even on new actions.
    QAction2* later = actions.createAction(Global, QStringLiteral("file_new"), 0);
    // Asking for the current set again is a shortcut that does no work. Actions created after a
    // set was applied get their icons by applying with false as the last argument, as
    // applyWithoutLoad() shows.
    manager.apply(QStringLiteral("Alpha"), &actions, true);
    QVERIFY(later->icon().isNull());
}

void TstQIconsetManager::failedSwitchKeepsIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("prompts");
    // An unknown name, or one in the wrong case, leaves no current set, not even the previous one.
    // A folder that exists becomes current even if its description is missing or unusable.
    QTest::newRow("unknown name") << "Zeta" << "" << QStringList();
    QTest::newRow("case differs") << "alpha" << "" << QStringList();
    QTest::newRow("no description") << "Beta" << "Beta" << QStringList();
    QTest::newRow("malformed") << "Gamma" << "Gamma" << QStringList{"critical"};
    // Named: the window would lose its icons without a word.
    QTest::newRow("wrong root") << "Delta" << "Delta" << QStringList{"critical"};
}

void TstQIconsetManager::failedSwitchKeepsIcons()
{
    QFETCH(QString, name);
    QFETCH(QString, current);
    QFETCH(QStringList, prompts);
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QIconsetManager manager(makeSets(folder));
    QWidget window;
    QActionManager actions(&window);
    QAction2* fileNew = actions.createAction(Global, QStringLiteral("file_new"), 0);
    manager.apply(QStringLiteral("Alpha"), &actions, true);
    // The cache key identifies the icon's content, so an equal key afterwards proves that the icon
    // was not replaced, not even by one that looks the same.
    const qint64 before = fileNew->icon().cacheKey();

    // The actions and the manager part ways here. With Beta, for example, the action still shows
    // Alpha's icon, while the manager names Beta as current and has dropped Alpha's files.
    manager.apply(name, &actions, true);
    QCOMPARE(manager.current(), current);
    QCOMPARE(fileNew->icon().cacheKey(), before);
    QCOMPARE(prompt.kinds(), prompts);
    // Later requests find no image.
    QVERIFY(!colourOf(manager.icon(QStringLiteral("file_new"))).isValid());
    if (current.isEmpty())
        return;
    // A set that was switched to but gave no files: applying without loading changes nothing.
    QAction2* fresh = actions.createAction(Global, QStringLiteral("file_new"), 0);
    // With no files loaded the actions are left alone. This differs from a loaded set that merely
    // does not name an action, where the old icon is removed.
    manager.apply(QString(), &actions, false);
    QCOMPARE(fileNew->icon().cacheKey(), before);
    QVERIFY(fresh->icon().isNull());
}

void TstQIconsetManager::applyWithoutLoad()
{
    TempAppFolder folder;
    QIconsetManager manager(makeSets(folder));
    QWidget window;
    QActionManager main(&window);
    main.createAction(Global, QStringLiteral("file_new"), 0);
    manager.apply(QStringLiteral("Alpha"), &main, true);

    QWidget other;
    QActionManager second(&other);
    QAction2* add = second.createAction(Global, QStringLiteral("spr_add"), 74);
    QAction2* open = second.createAction(Global, QStringLiteral("file_open"), 1);
    // Without loading the name plays no part: Alpha stays current and its files serve the second
    // manager's actions. Here file_open stays bare because Alpha mentions it only in a tag that is
    // not an icon entry.
    manager.apply(QStringLiteral("ignored"), &second, false);
    QCOMPARE(manager.current(), QStringLiteral("Alpha"));
    QCOMPARE(colourOf(add->icon()), QColor(Qt::blue));
    QVERIFY(open->icon().isNull());
}

void TstQIconsetManager::missingFolder()
{
    TempAppFolder folder;
    QIconsetManager manager(folder.file(QStringLiteral("no_such_folder")));
    // A missing folder behaves as an empty list, so any name is unknown and applying one changes
    // nothing.
    QCOMPARE(manager.count(), 0);
    QWidget window;
    QActionManager actions(&window);
    QAction2* fileNew = actions.createAction(Global, QStringLiteral("file_new"), 0);
    manager.apply(QStringLiteral("Alpha"), &actions, true);
    QVERIFY(manager.current().isEmpty());
    QVERIFY(fileNew->icon().isNull());
}

void TstQIconsetManager::actionModelsShowIcons()
{
    TempAppFolder folder;
    QIconsetManager manager(makeSets(folder));
    QWidget window;
    QActionManager actions(&window);
    actions.createAction(Global, QStringLiteral("file_new"), 0);
    manager.apply(QStringLiteral("Alpha"), &actions, true);

    // The models do not take the icon from the action itself. It already has one at this point,
    // yet no colour comes back until an icon set manager is registered as the instance.
    QVERIFY(!colourOf(actions.data(actions.index(0, 0), Qt::DecorationRole).value<QIcon>()).isValid());
    QIconsetManager::setInstance(&manager);
    QCOMPARE(colourOf(actions.data(actions.index(0, 0), Qt::DecorationRole).value<QIcon>()), QColor(Qt::green));
    actions.actionList()->setScope(7);
    QActionList* list = actions.actionList();
    QCOMPARE(colourOf(list->data(list->index(0), Qt::DecorationRole).value<QIcon>()), QColor(Qt::green));
    // The registered manager is a local variable. Leaving its pointer behind would let the models
    // of later tests use a destroyed object.
    QIconsetManager::setInstance(nullptr);
}

void TstQIconsetManager::fillToolBar_data()
{
    // Entries: action names, "|" a separator; "-" as the description: none.
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QStringList>("description");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("iconSize");
    // In the size column 24 comes from the description and 10 is the bar's own size. Replacing
    // takes over the new size; appending, or having no description, keeps the old one.
    QTest::newRow("replace") << QStringList{"a"} << QStringList{"b", "|", "c"} << false
                             << QStringList{"b", "|", "c"} << true << 24;
    // An empty description and a missing one both empty and hide the bar, but only the empty one
    // still brings its icon size.
    QTest::newRow("replace with empty: hidden, size still set")
        << QStringList{"a", "|"} << QStringList() << false << QStringList() << false << 24;
    QTest::newRow("no description") << QStringList{"a"} << QStringList{"-"} << false << QStringList() << false
                                    << 10;
    QTest::newRow("append to a filled bar") << QStringList{"a"} << QStringList{"|", "b"} << true
                                            << QStringList{"a", "|", "b"} << true << 10;
    QTest::newRow("append empty keeps a filled bar visible")
        << QStringList{"a"} << QStringList() << true << QStringList{"a"} << true << 10;
    QTest::newRow("append empty to an empty bar") << QStringList() << QStringList() << true << QStringList()
                                                  << false << 10;
    // Separators count as content, so a bar with nothing else in it is shown.
    QTest::newRow("separators only") << QStringList() << QStringList{"|", "|"} << false
                                     << QStringList{"|", "|"} << true << 24;
}

void TstQIconsetManager::fillToolBar()
{
    QFETCH(QStringList, start);
    QFETCH(QStringList, description);
    QFETCH(bool, append);
    QFETCH(QStringList, expected);
    QFETCH(bool, visible);
    QFETCH(int, iconSize);

    QWidget window;
    // The actions belong to the window and only borrow their place on the toolbar. Their object
    // names let the bar's content be read back as text.
    QMap<QString, QAction*> named;
    for (const char* name : {"a", "b", "c"}) {
        named[QLatin1String(name)] = new QAction(QLatin1String(name), &window);
        named[QLatin1String(name)]->setObjectName(QLatin1String(name));
    }
    QToolBar toolbar;
    toolbar.setIconSize(QSize(10, 10));
    for (const QString& entry : start) {
        if (entry == QLatin1String("|"))
            toolbar.addSeparator();
        else
            toolbar.addAction(named[entry]);
    }
    ToolbarInfo info;
    info.iconSize = 24;
    // A null entry stands for a separator. Looking up "-" also gives null, but that row passes no
    // description at all, so the entry is not used.
    for (const QString& entry : description)
        info.append(entry == QLatin1String("|") ? nullptr : named[entry]);
    const bool none = description == QStringList{"-"};

    ToolbarHolder holder(&toolbar);
    QCOMPARE(holder.toolBar(), &toolbar);
    holder.fillToolBar(none ? nullptr : &info, append);

    QStringList content;
    for (QAction* a : toolbar.actions())
        content << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    QCOMPARE(content, expected);
    // A toolbar without a parent starts out hidden, so a visible result means that fillToolBar()
    // itself showed it.
    QCOMPARE(!toolbar.isHidden(), visible);
    QCOMPARE(toolbar.iconSize(), QSize(iconSize, iconSize));
}

void TstQIconsetManager::toolbarInfo()
{
    QAction a(nullptr);
    QAction b(nullptr);
    ToolbarInfo first;
    ToolbarInfo second;
    QCOMPARE(first.iconSize, 16);
    first.append(&a);
    first.append(nullptr);
    second.append(&b);
    // Membership is kept per description: an action added to one is not found in the other, and a
    // separator among the entries does not disturb the search.
    QVERIFY(first.contains(&a));
    QVERIFY(!first.contains(&b));
    QVERIFY(second.contains(&b));
    first.iconSize = 32;
    first.clear();
    // Clearing drops the entries but keeps the icon size at 32 rather than going back to the
    // default of 16.
    QVERIFY(first.entries.isEmpty());
    QCOMPARE(first.iconSize, 32);
}

QTEST_MAIN(TstQIconsetManager)
#include "tst_qiconsetmanager.moc"
