// The new-project dialog: one tab per template group in name order, the
// templates with their icons and names, and the template it hands back.

#include "scripting/dialogs/projdlg.h"
#include "scripting/qscriptmanager.h"
#include "scriptingtestenv.h"
#include "tests/support/testdata.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

namespace {

// Names are relative to scripts/project, so "Stage/Simple.lua" is template Simple of group Stage.
// The tests write their files before they build the manager and the dialog.
void writeScripts(const TempAppFolder& app, const QStringList& names)
{
    for (const QString& name : names) {
        QVERIFY(writeTestFile(app.path() + "/scripts/project/" + name, "function template(p) return true end\n"));
    }
}

// The search goes through all levels below the tab page, so the list need not be its direct child.
// The index must belong to an existing tab.
QListWidget* listOf(QTabWidget* tabs, int i)
{
    return tabs->widget(i)->findChild<QListWidget*>();
}

// Gives one "text=help" entry per item in the order shown, for example "Basic=Basic", so a single
// comparison covers order, name and help text.
QStringList itemTexts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text() + "=" + list->item(i)->data(Qt::WhatsThisRole).toString();
    return texts;
}

} // namespace

class TestProjDlg : public QObject
{
    Q_OBJECT
private slots:
    void tabsInNameOrder_data();
    void tabsInNameOrder();
    void templatesWithIcons();
    void selectedTemplate();
    void onlyTheCurrentTabCounts();
    void noTemplatesNoTabs();
    void doubleClickDoesNotAccept();
};

void TestProjDlg::tabsInNameOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("tabs");

    // The files are written in the opposite order to the expected tabs, so creation order alone
    // cannot pass.
    QTest::newRow("character before stage") << QStringList{"Stage/Simple.lua", "Character/Basic.lua"}
                                            << QStringList{"Character", "Stage"};
    // The comparison is by character code: 'Z' (90) comes before 'a' (97), although alpha would
    // come first if case were ignored.
    QTest::newRow("capitals before small letters") << QStringList{"alpha/a.lua", "Zeta/z.lua"}
                                                   << QStringList{"Zeta", "alpha"};
    // A script lying directly in the project folder has no group, and so gets no tab.
    QTest::newRow("loose script left out") << QStringList{"Loose.lua", "Font/Plain.lua"} << QStringList{"Font"};
    // A folder makes a tab only when it holds a script; the text file does not count.
    QTest::newRow("group without scripts") << QStringList{"Empty/readme.txt", "Font/Plain.lua"}
                                           << QStringList{"Font"};
}

void TestProjDlg::tabsInNameOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, tabs);
    TempAppFolder app;
    writeScripts(app, files);
    // The dialog is passed neither a folder nor a manager. The folder is given to the manager, so
    // that has to exist before the dialog is built.
    QScriptManager manager(nullptr, app.path());
    ProjDlg dialog(nullptr);
    auto* tabWidget = dialog.findChild<QTabWidget*>("tabs");
    QStringList titles, help;
    for (int i = 0; i < tabWidget->count(); ++i) {
        titles << tabWidget->tabText(i);
        help << tabWidget->widget(i)->whatsThis();
    }
    QCOMPARE(titles, tabs);
    // The help text of each page repeats the group name on its tab.
    QCOMPARE(help, tabs);
    QCOMPARE(tabWidget->currentIndex(), 0);
    QCOMPARE(dialog.objectName(), QStringLiteral("ProjDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Project template"));
    QCOMPARE(dialog.size(), QSize(400, 300));
}

void TestProjDlg::templatesWithIcons()
{
    TempAppFolder app;
    writeScripts(app, {"Character/Basic.lua", "Character/Advanced.lua"});
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::red);
    // The icon is found by name: a png beside the script with the same base name. Advanced gets
    // none, so both outcomes are covered.
    QVERIFY(icon.save(app.path() + "/scripts/project/Character/Basic.png"));
    QScriptManager manager(nullptr, app.path());
    ProjDlg dialog(nullptr);
    QListWidget* list = listOf(dialog.findChild<QTabWidget*>("tabs"), 0);
    // Advanced comes first although Basic was written first, so the list is sorted too.
    QCOMPARE(itemTexts(list), (QStringList{"Advanced=Advanced", "Basic=Basic"}));
    QVERIFY(list->item(0)->icon().isNull());
    QVERIFY(!list->item(1)->icon().isNull());
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QCOMPARE(list->iconSize(), QSize(64, 64));
    // Nothing is preselected; a template counts only once it has been picked.
    QVERIFY(list->selectedItems().isEmpty());
}

void TestProjDlg::selectedTemplate()
{
    TempAppFolder app;
    writeScripts(app, {"Stage/Simple.lua", "Stage/Night.lua", "Character/Basic.lua"});
    QScriptManager manager(nullptr, app.path());
    ProjDlg dialog(nullptr);
    auto* tabs = dialog.findChild<QTabWidget*>("tabs");
    // With no item selected the answer is a null string.
    QVERIFY(dialog.selectedTemplate().isNull());
    tabs->setCurrentIndex(1);
    QListWidget* stage = listOf(tabs, 1);
    // Within Stage the order is Night, Simple, so item 1 is Simple. The result joins group and
    // name with a slash and drops the .lua ending.
    stage->item(1)->setSelected(true);
    QCOMPARE(dialog.selectedTemplate(), QStringLiteral("Stage/Simple"));
}

void TestProjDlg::onlyTheCurrentTabCounts()
{
    TempAppFolder app;
    writeScripts(app, {"Stage/Simple.lua", "Character/Basic.lua"});
    QScriptManager manager(nullptr, app.path());
    ProjDlg dialog(nullptr);
    auto* tabs = dialog.findChild<QTabWidget*>("tabs");
    listOf(tabs, 0)->item(0)->setSelected(true);
    QCOMPARE(dialog.selectedTemplate(), QStringLiteral("Character/Basic"));
    // The item on the first tab is never deselected here, yet it stops counting as soon as another
    // tab is current.
    tabs->setCurrentIndex(1);
    QVERIFY(dialog.selectedTemplate().isNull());
}

void TestProjDlg::noTemplatesNoTabs()
{
    TempAppFolder app;
    QScriptManager manager(nullptr, app.path());
    ProjDlg dialog(nullptr);
    // The tab widget exists even when it is empty, and asking for the selection must cope with
    // there being no current page.
    QCOMPARE(dialog.findChild<QTabWidget*>("tabs")->count(), 0);
    QVERIFY(dialog.selectedTemplate().isNull());
}

void TestProjDlg::doubleClickDoesNotAccept()
{
    TempAppFolder app;
    writeScripts(app, {"Stage/Simple.lua"});
    QScriptManager manager(nullptr, app.path());
    ProjDlg dialog(nullptr);
    // The dialog is shown first so that the item has a laid-out position to click and the
    // visibility check below means something.
    dialog.show();
    QListWidget* list = listOf(dialog.findChild<QTabWidget*>("tabs"), 0);
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QPoint centre = list->visualItemRect(list->item(0)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(dialog.isVisible());
    // The double click leaves the dialog open with its result still 0, and acts only as a
    // selection.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(dialog.selectedTemplate(), QStringLiteral("Stage/Simple"));
}

QTEST_MAIN(TestProjDlg)
#include "tst_projdlg.moc"
