/*
 * Applies small preset XML files to a real QInterface and checks what they do to its panels,
 * toolbars, controls and icon sets. Harness supplies the temporary folder, the process-wide
 * instances and the controller. A test adds its actions and controls, writes its preset, then
 * calls manager() and apply(), and reads the outcome back through the controller. The actions and
 * controls come first because a preset refers to them by name and names it cannot find are
 * skipped. Each data row builds a fresh Harness, so no row sees what another one placed.
 */
#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/appearance/qpresetmanager.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/controls/qinterfacecontrolwidget2.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/qinterface.h"
#include "interface/toolbars/toolbarholder.h"
#include "interface/toolbars/toolbarinfo.h"
#include "tests/support/fixturefiles.h"
#include "recordingcomponents.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
const int Global[] = {7, -1};

// A main window with the controller, the recording components and a preset
// manager over the temporary application folder.
struct Harness
{
    // Declared first and so destroyed last: the folder object outlives the other members.
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QMugenModel config;
    // The recording components get its address, so it stands before controller and outlives it.
    QStringList log;
    QMainWindow window;
    std::unique_ptr<QInterface> controller;
    std::unique_ptr<QPresetManager> presets;

    // The configuration is filled and published before the controller is built, so the constructor
    // of QInterface runs with an instance set. The components are registered last because they
    // need the finished controller.
    Harness()
    {
        config.setDefaults();
        QMugenModel::setInstance(&config);
        window.setCentralWidget(new QWidget);
        controller = std::make_unique<QInterface>(&window);
        QInterface::setInstance(controller.get());
        registerRecordingComponents(*controller, &log);
        QDir().mkpath(folder.file("presets"));
    }
    // Takes things down in the reverse order: the preset manager goes while the controller still
    // exists, and the configuration stays published until both are gone. Clearing the instances
    // keeps the next Harness from meeting a pointer to a dead object.
    ~Harness()
    {
        presets.reset();
        QPresetManager::setInstance(nullptr);
        controller.reset();
        QInterface::setInstance(nullptr);
        QMugenModel::setInstance(nullptr);
    }

    // The name carries its extension here, while apply() takes the bare name: "Good.xml" is
    // applied as "Good".
    void writePreset(const QString& name, const QByteArray& body)
    {
        writeFile(folder.file("presets/" + name), body);
    }
    // Builds the manager over the folder and publishes it. The fixed dpi replaces that of the
    // screen, so expected sizes do not depend on the machine. The lambda copies dpi because it is
    // called after this function has returned. The Harness owns the result; a second call would
    // destroy the first manager.
    QPresetManager* manager(int dpi = 96)
    {
        presets = std::make_unique<QPresetManager>(folder.path());
        presets->setDpiSource([dpi] { return dpi; });
        QPresetManager::setInstance(presets.get());
        return presets.get();
    }
    // Looks on the left panel only; pages of the right panel are read through rightPage().
    QWidget* page(const char* name) const { return controller->leftPage(QLatin1String(name)); }
    QAction2* addAction(const char* key)
    {
        return controller->actions()->createAction(Global, QLatin1String(key), 0);
    }
};

// Turns a toolbar's entries into comparable text. A null entry is a separator and becomes "|"; the
// cast relies on each other entry being a QAction2.
QStringList entryKeys(const ToolbarInfo* info)
{
    QStringList keys;
    for (QAction* action : info->entries)
        keys << (action ? static_cast<QAction2*>(action)->key() : QStringLiteral("|"));
    return keys;
}
}  // namespace

class TestPresetManager : public QObject
{
    Q_OBJECT
private slots:
    void sizesScaleWithTheDpi_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<int>("titleHeight");
        QTest::addColumn<int>("toolbarIcons");
        QTest::addColumn<int>("buttonIcon");
        QTest::addColumn<QRect>("field");
        QTest::newRow("96 dpi") << 96 << 220 << 30 << 24 << 16 << QRect(10, 40, 100, 20);
        // Sizes grow by 120 / 96 = 1.25 and lose their fraction: 220 gives 275, the title height
        // 30 gives 37.5 and so 37, and the field's left edge 10 gives 12.5 and so 12. Rounding to
        // nearest would fail this row on the title height.
        QTest::newRow("120 dpi") << 120 << 275 << 37 << 30 << 20 << QRect(12, 50, 125, 25);
    }
    void sizesScaleWithTheDpi()
    {
        QFETCH(int, dpi);
        QFETCH(int, panelWidth);
        QFETCH(int, titleHeight);
        QFETCH(int, toolbarIcons);
        QFETCH(int, buttonIcon);
        QFETCH(QRect, field);
        Harness h;
        h.addAction("spr_add");
        h.controller->addControl("spr_add", new QInterfaceControlAction(h.controller->actions()->find("spr_add")));
        h.controller->addControl("air_name", new QInterfaceControlWidget(4, 327, nullptr, nullptr, nullptr, nullptr));
        // The toolbar names no icon size and the preset no panel metric, so both come from scaled
        // defaults. The button's icon size and the field's position and size are written in the
        // preset and must scale as well.
        h.writePreset("Plain.xml", "<preset>"
                                   "<toolbar name=\"main\"><button name=\"spr_add\"/></toolbar>"
                                   "<panel name=\"sprites\">"
                                   "<control name=\"spr_add\" icon=\"16\"/>"
                                   "<control name=\"air_name\" position=\"10,40\" size=\"100,20\"/>"
                                   "</panel></preset>");
        QPresetManager* presets = h.manager(dpi);
        presets->apply("Plain", "", "", "");

        QCOMPARE(presets->dpi(), dpi);
        for (QPanelWidget* panel : {h.controller->leftPanel(), h.controller->rightPanel()}) {
            QCOMPARE(panel->minimumWidth(), panelWidth);
            QCOMPARE(panel->titleTop(), 0);
            QCOMPARE(panel->titleHeight(), titleHeight);
        }
        QCOMPARE(h.controller->toolbarInfo("main")->iconSize, toolbarIcons);
        // The cast gives null when no widget was placed or it is not a tool button; the check
        // below then ends the test before the pointer is used.
        auto* button = qobject_cast<QToolButton*>(h.controller->controlWidget("spr_add", 0));
        QVERIFY(button);
        QCOMPARE(button->iconSize(), QSize(buttonIcon, buttonIcon));
        QWidget* edit = h.controller->controlWidget("air_name", 0);
        QCOMPARE(edit->parentWidget(), h.page("sprites"));
        QCOMPARE(edit->geometry(), field);
        // The harness does not show the window, so isVisible() would be false for a placed widget
        // too. isHidden() asks only about the widget's own state.
        QVERIFY(!edit->isHidden());
        QCOMPARE(presets->scaled(16), buttonIcon);
    }

    void aMissingPresetPlacesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("xmlBox");
        QTest::newRow("no file") << "Nowhere" << QByteArray() << false;
        QTest::newRow("not well-formed") << "Broken" << QByteArray("<preset><toolbar name=\"main\">") << true;
        // Named: the window would lose its toolbars without a word.
        QTest::newRow("wrong root") << "Other" << QByteArray("<iconset><toolbar name=\"main\"/></iconset>") << true;
        // A text file lies beside the presets; it is listed but not applied.
        QTest::newRow("listed text file") << "notes" << QByteArray() << false;
    }
    // Applies a good preset first, so that there is something to lose, and then one that cannot be
    // used. Toolbars and controls must be emptied rather than keep the old layout, while the panel
    // metric stays.
    void aMissingPresetPlacesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, xmlBox);
        Harness h;
        QAction2* add = h.addAction("spr_add");
        h.controller->addControl("spr_add", new QInterfaceControlAction(add));
        h.controller->addControl("spr_grp", new QInterfaceControlWidget(5, 327, nullptr, nullptr, nullptr, nullptr));
        // The width 300 differs from the default 220, so finding it at the end proves that the
        // failed preset did not reset the panel.
        h.writePreset("Good.xml", "<preset panel-metric=\"300,4,40\">"
                                  "<toolbar name=\"main\"><button name=\"spr_add\"/></toolbar>"
                                  "<panel name=\"sprites\"><control name=\"spr_add\"/><control name=\"spr_grp\"/>"
                                  "</panel></preset>");
        h.writePreset("notes.txt", "not a preset");
        // Rows without content get no XML file: "Nowhere" has no file at all and "notes" only the
        // text file written above.
        if (!content.isEmpty())
            h.writePreset(name + ".xml", content);
        QPresetManager* presets = h.manager();
        presets->apply("Good", "", "", "");
        QCOMPARE(h.controller->toolbarInfo("main")->entries.size(), 1);
        QVERIFY(h.controller->controlWidget("spr_grp", 0)->parent());

        presets->apply(name, "", "", "");
        // A file that exists but cannot be used as a preset raises one message box; a missing one
        // is passed over silently.
        QCOMPARE(h.prompt.calls.size(), xmlBox ? 1 : 0);
        if (xmlBox)
            QCOMPARE(h.prompt.calls.first().title, QStringLiteral("XML"));
        for (const QString& key : h.controller->toolbarKeys())
            QVERIFY2(h.controller->toolbarInfo(key)->entries.isEmpty(), qPrintable(key));
        // The two kinds of control are cleared differently: the action's button is gone
        // altogether, while the widget of spr_grp still exists and has only lost its parent.
        QVERIFY(!h.controller->controlWidget("spr_add", 0));
        QVERIFY(!h.controller->controlWidget("spr_grp", 0)->parent());
        // The panel keeps what the last good preset set.
        QCOMPARE(h.controller->leftPanel()->minimumWidth(), 300);

        // The interface still works: the Main toolbar empties, editors switch.
        h.controller->mainToolbar()->fillToolBar(h.controller->toolbarInfo("main"), false);
        QVERIFY(h.controller->mainToolbar()->toolBar()->actions().isEmpty());
        h.controller->setCurrentEditor(MainEditor::Sprites);
        QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Sprites));
    }

    // A name ends at the first dot, so "b.dark.xml" is listed as "b". The extension does not
    // matter, and neither does empty content, but the folder sub.xml is left out. The order is
    // case-sensitive: the capital of "Classic" sorts before "a notes".
    void everyReadableFileIsListed()
    {
        Harness h;
        h.writePreset("Classic.xml", "<preset/>");
        h.writePreset("b.dark.xml", "<preset/>");
        h.writePreset("a notes.txt", "");
        QDir().mkpath(h.folder.file("presets/sub.xml"));
        QPresetManager* presets = h.manager();
        QStringList names;
        for (int i = 0; i < presets->count(); ++i)
            names << presets->name(i);
        QCOMPARE(names, (QStringList{"Classic", "a notes", "b"}));
    }

    void metricsMatchWholeValuesOnly_data()
    {
        QTest::addColumn<QString>("metric");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::newRow("valid") << "250,5,40" << 250 << 5 << 40;
        // A metric is taken whole or not at all: one space, a fourth digit or a missing number
        // leaves all three old values, even though the first number alone could be read.
        QTest::newRow("spaces after commas") << "250, 5, 40" << 111 << 1 << 11;
        QTest::newRow("four digits") << "2500,5,40" << 111 << 1 << 11;
        QTest::newRow("two numbers") << "250,5" << 111 << 1 << 11;
    }
    void metricsMatchWholeValuesOnly()
    {
        QFETCH(QString, metric);
        QFETCH(int, width);
        QFETCH(int, top);
        QFETCH(int, height);
        Harness h;
        // Starting values that match neither the default nor the valid row, so an ignored metric
        // can be told from one replaced by the default.
        h.controller->leftPanel()->setMinimumSize(111, 0);
        h.controller->leftPanel()->setTitleMetrics(1, 11);
        h.writePreset("P.xml", "<preset panel-metric=\"" + metric.toUtf8() + "\"/>");
        h.manager()->apply("P", "", "", "");
        QCOMPARE(h.controller->leftPanel()->minimumWidth(), width);
        QCOMPARE(h.controller->leftPanel()->titleTop(), top);
        QCOMPARE(h.controller->leftPanel()->titleHeight(), height);
        // The right panel takes the default metric.
        QCOMPARE(h.controller->rightPanel()->minimumWidth(), 220);
    }

    void toolbarDescriptions()
    {
        Harness h;
        QAction2* add = h.addAction("spr_add");
        QAction2* remove = h.addAction("spr_delete");
        // Switched off before the preset is applied, so the check at the end would notice if
        // placing its button enabled it.
        remove->setEnabled(false);
        h.writePreset("P.xml", "<preset>"
                               "<toolbar name=\"sprites\" iconsize=\"16\">"
                               "<button name=\"spr_add\"/><separator/><separator/>"
                               "<button name=\"no_such_action\"/><button name=\"spr_delete\"/><other/>"
                               "</toolbar>"
                               "<toolbar name=\"no_such_toolbar\"><button name=\"spr_add\"/></toolbar>"
                               "<toolbar name=\"main\" iconsize=\"big\"/>"
                               "</preset>");
        h.manager()->apply("P", "", "", "");
        const ToolbarInfo* sprites = h.controller->toolbarInfo("sprites");
        // Separators are kept one for one, even side by side. The unknown action and the unknown
        // element drop out without ending the list, as spr_delete after them still arrives.
        QCOMPARE(entryKeys(sprites), (QStringList{"spr_add", "|", "|", "spr_delete"}));
        QCOMPARE(sprites->iconSize, 16);
        // A size that is not a number reads as 0; it does not fall back to the default that a
        // toolbar without the attribute gets.
        QCOMPARE(h.controller->toolbarInfo("main")->iconSize, 0);
        QVERIFY(!h.controller->toolbarInfo("no_such_toolbar"));
        // A preset shows a command; it does not enable one its editor keeps off.
        QVERIFY(!remove->isEnabled());
        QVERIFY(add->isEnabled());
    }

    // Places the same three controls on two pages. "one" has a single widget, which moves to the
    // last known page that names it. "two" and "act" have a widget for each placement, numbered in
    // the order of the preset: 0 on sprites, 1 on palettes. The unknown page at the end must not
    // pull "one" away from palettes.
    void controlsOnTwoPages()
    {
        Harness h;
        h.controller->addControl("one", new QInterfaceControlWidget(7, 327, nullptr, nullptr, nullptr, nullptr));
        h.controller->addControl("two", new QInterfaceControlWidget2(7, 327, nullptr, nullptr, nullptr, nullptr));
        h.controller->addControl("act", new QInterfaceControlAction(h.addAction("act")));
        h.writePreset("P.xml", "<preset>"
                               "<panel name=\"sprites\"><control name=\"one\"/><control name=\"two\"/>"
                               "<control name=\"act\"/><control name=\"unknown\"/></panel>"
                               "<panel name=\"palettes\" parent=\"side\"><control name=\"one\"/>"
                               "<control name=\"two\"/><control name=\"act\"/></panel>"
                               "<panel name=\"no_such_page\"><control name=\"one\"/></panel>"
                               "</preset>");
        h.manager()->apply("P", "", "", "");
        QWidget* sprites = h.page("sprites");
        QWidget* palettes = h.controller->rightPage("palettes");
        QCOMPARE(h.controller->controlWidget("one", 0)->parentWidget(), palettes);
        QCOMPARE(h.controller->controlWidget("two", 0)->parentWidget(), sprites);
        QCOMPARE(h.controller->controlWidget("two", 1)->parentWidget(), palettes);
        QCOMPARE(h.controller->controlWidget("act", 0)->parentWidget(), sprites);
        QCOMPARE(h.controller->controlWidget("act", 1)->parentWidget(), palettes);
        // Without position or size: at the corner with the size hint.
        QWidget* two = h.controller->controlWidget("two", 0);
        QCOMPARE(two->pos(), QPoint(0, 0));
        QCOMPARE(two->size(), two->sizeHint());
    }

    void widgetOptions_data()
    {
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("flat") << QByteArray("flat=\"true\"") << 1 << 1;
        // The value is compared with its case: only the lower-case row turns the flat look on.
        QTest::newRow("flat in capitals") << QByteArray("flat=\"TRUE\"") << 1 << 0;
        QTest::newRow("align both centre") << QByteArray("align=\"center,center\"") << 2 << int(Qt::AlignCenter);
        // An unknown word adds no flag, so the vertical half stands alone.
        QTest::newRow("align unknown,top") << QByteArray("align=\"middle,top\"") << 2 << int(Qt::AlignTop);
        QTest::newRow("align right,bottom") << QByteArray("align=\"right,bottom\"") << 2
                                            << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("align without comma") << QByteArray("align=\"center\"") << 2 << int(Qt::AlignJustify);
        QTest::newRow("scroll bar default") << QByteArray() << 3 << int(Qt::Horizontal);
        // "up" is no orientation name, yet it gives a vertical bar: the word need not be
        // "vertical".
        QTest::newRow("scroll bar vertical") << QByteArray("orientation=\"up\"") << 3 << int(Qt::Vertical);
        QTest::newRow("line vertical") << QByteArray("orientation=\"vertical\"") << 13 << int(QFrame::VLine);
        QTest::newRow("line horizontal") << QByteArray("orientation=\"horizontal\"") << 13 << int(QFrame::HLine);
    }
    void widgetOptions()
    {
        QFETCH(QByteArray, attributes);
        QFETCH(int, kind);
        QFETCH(int, expected);
        Harness h;
        auto* control = new QInterfaceControlWidget(kind, 327, nullptr, nullptr, nullptr, nullptr);
        h.controller->addControl("c", control);
        // Justify is not a label's usual alignment. The row without a comma expects it back, which
        // shows that such a value leaves the label untouched.
        if (auto* label = qobject_cast<QLabel*>(control->widget(0)))
            label->setAlignment(Qt::AlignJustify);
        // Set to vertical beforehand, so the row without an orientation passes only if applying
        // the preset itself makes the bar horizontal.
        if (auto* bar = qobject_cast<QScrollBar*>(control->widget(0)))
            bar->setOrientation(Qt::Vertical);
        h.writePreset("P.xml", "<preset><panel name=\"sprites\"><control name=\"c\" " + attributes
                                   + "/></panel></preset>");
        h.manager()->apply("P", "", "", "");
        QWidget* widget = h.controller->controlWidget("c", 0);
        // The kind decides the widget's class and so which cast is valid. A row with a new kind
        // needs a case here, or it would check nothing.
        switch (kind) {
        case 1:
            QCOMPARE(int(static_cast<QToolButton*>(widget)->autoRaise()), expected);
            break;
        case 2:
            QCOMPARE(int(static_cast<QLabel*>(widget)->alignment()), expected);
            break;
        case 3:
            QCOMPARE(int(static_cast<QScrollBar*>(widget)->orientation()), expected);
            break;
        case 13:
            QCOMPARE(int(static_cast<QFrame*>(widget)->frameShape()), expected);
            break;
        }
    }

    void configuredIconsetWins_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QByteArray>("presetAttribute");
        QTest::addColumn<QString>("current");
        QTest::newRow("configured wins") << "Mine" << QByteArray("iconset=\"Theirs\"") << "Mine";
        QTest::newRow("preset's own") << "" << QByteArray("iconset=\"Theirs\"") << "Theirs";
        QTest::newRow("Classic without either") << "" << QByteArray() << "Classic";
    }
    // The configured name is the second argument of apply(); when it is empty the preset's
    // attribute counts, and then "Classic". All three sets exist on disk, so a wrong choice shows
    // as a wrong name and not as a failed load.
    void configuredIconsetWins()
    {
        QFETCH(QString, configured);
        QFETCH(QByteArray, presetAttribute);
        QFETCH(QString, current);
        Harness h;
        for (const char* set : {"Classic", "Mine", "Theirs"})
            writeFile(h.folder.file(QStringLiteral("iconsets/%1/Iconset.xml").arg(set)), "<iconset/>");
        QIconsetManager icons(h.folder.file("iconsets"));
        QIconsetManager::setInstance(&icons);
        QStringList colorsets;
        h.writePreset("P.xml", "<preset " + presetAttribute + " colorset=\"Warm\"/>");
        QPresetManager* presets = h.manager();
        presets->setColorsetLoader([&](const QString& name) { colorsets << name; });
        presets->apply("P", configured, "", "");
        // Cleared before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the instance pointing at the local icons.
        QIconsetManager::setInstance(nullptr);
        QCOMPARE(icons.current(), current);
        // Comparing the whole list also proves that the loader was called just once.
        QCOMPARE(colorsets, QStringList{"Warm"});
    }
};

QTEST_MAIN(TestPresetManager)
#include "tst_qpresetmanager.moc"
