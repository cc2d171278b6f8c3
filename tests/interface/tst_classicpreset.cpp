// The shipped "Classic" data: the preset, the icon set, the style sheet and
// the default shortcuts, read as the program reads them.

#include "core/base/helpers.h"
#include "core/base/qappfolder.h"
#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/appearance/qpresetmanager.h"
#include "interface/appearance/qstylesheets.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/controls/qinterfacecontrolwidget2.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/qinterface.h"
#include "interface/toolbars/toolbarholder.h"
#include "interface/toolbars/toolbarinfo.h"
#include "app/mainwindow.h"
#include "recordingcomponents.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
const int Global[] = {7, -1};
// The path is fixed at compile time, so the shipped data is found whatever the working folder is.
const QString DataFolder = QStringLiteral(PARVANE_SOURCE_DIR "/data");

// A file that does not parse gives an empty document.
QDomDocument readXml(const QString& path)
{
    // A file that cannot be opened ends the same way. Loops over the elements of an empty document
    // run zero times, so a test that needs content has to check for it separately.
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        setXmlContent(document, &file, nullptr);
    return document;
}

// One placement of a control on a page, not one control: a name placed on two pages appears twice.
// A parent of "editor" means a left page, anything else a right page.
struct PlacedControl
{
    QString page;
    QString parent;
    QString name;
};

// Walks the panels and their controls in document order and keeps repeats, which standIn() and the
// layout test count to tell the first placement of a name from the second. A panel without a
// "parent" attribute counts as "editor".
QList<PlacedControl> presetControls(const QDomDocument& preset)
{
    QList<PlacedControl> controls;
    const QDomElement root = preset.documentElement();
    for (QDomElement panel = root.firstChildElement("panel"); !panel.isNull();
         panel = panel.nextSiblingElement("panel")) {
        for (QDomElement control = panel.firstChildElement("control"); !control.isNull();
             control = control.nextSiblingElement("control"))
            controls.append({panel.attribute("name"), panel.attribute("parent", "editor"), control.attribute("name")});
    }
    return controls;
}

// Maps the icon name to its file within the set. If a name were listed twice, the later file would
// win. standInsFor() also uses the keys to tell action controls from the rest.
QMap<QString, QString> iconFiles()
{
    QMap<QString, QString> files;
    const QDomDocument iconset = readXml(DataFolder + "/iconsets/Classic/Iconset.xml");
    for (QDomElement icon = iconset.documentElement().firstChildElement("icon"); !icon.isNull();
         icon = icon.nextSiblingElement("icon"))
        files.insert(icon.attribute("name"), icon.attribute("file"));
    return files;
}

// A stand-in for a control that is not registered yet, of the kind its name
// suggests: action keys become tool buttons, "_lb" labels, "_sel" scroll bars,
// a field with a caption a spin box, others check boxes. One placed on two
// pages is made twice.
QInterfaceControl* standIn(QInterface& controller, const QString& name, bool isAction,
                           const QList<PlacedControl>& placed)
{
    if (isAction) {
        // An action that the controller already has is reused, so the key does not get a second
        // action beside it.
        QAction2* action = controller.actions()->find(name);
        if (!action)
            action = controller.actions()->createAction(Global, name, 0);
        action->setText(name);
        return new QInterfaceControlAction(action);
    }
    // The check box is the fallback; the loop and the name tests below replace it where they
    // match.
    int kind = 7;
    int pages = 0;
    for (const PlacedControl& control : placed) {
        // The comparison adds 0 or 1, so pages ends up as the number of placements of this name.
        // The same pass looks for a caption: if "x" and "x_lb" are both placed, "x" becomes a spin
        // box.
        pages += control.name == name;
        if (control.name == name + "_lb")
            kind = 5;
    }
    // These tests come after the caption search and override it, so a name ending in "_sel" stays
    // a scroll bar even when it has a caption.
    if (name.endsWith("_lb") || name == "air_frame_intp")
        kind = 2;
    else if (name.endsWith("_sel"))
        kind = 3;
    else if (name.endsWith("_tree"))
        kind = 11;
    else if (name.endsWith("_list") || name.endsWith("_view"))
        kind = 10;
    else if (name == "air_name")
        kind = 4;
    // A single widget can have just one parent, so a name with two placements needs the control
    // that holds two copies. The cast gives both branches of the conditional a common pointer
    // type.
    QInterfaceControl* control = pages > 1 ? static_cast<QInterfaceControl*>(new QInterfaceControlWidget2(
                                                 kind, 327, nullptr, nullptr, nullptr, nullptr))
                                           : new QInterfaceControlWidget(kind, 327, nullptr, nullptr, nullptr, nullptr);
    // Index 1 reaches the second copy where there is one. qobject_cast gives null both for a null
    // widget and for one of another class, so those are passed over.
    for (int i = 0; i < 2; ++i) {
        if (auto* label = qobject_cast<QLabel*>(control->widget(i)))
            label->setText(name);
        if (auto* check = qobject_cast<QCheckBox*>(control->widget(i)))
            check->setText(name);
    }
    return control;
}

// The application folder with the shipped data, and the controller with the
// recording components and a stand-in for every control the preset names.
struct Harness
{
    // Declared first and so destroyed last: the icon and preset managers, which are given paths
    // inside this folder, are gone before it is.
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QMugenModel config;
    QStringList log;
    QMainWindow window;
    std::unique_ptr<QInterface> controller;
    std::unique_ptr<QIconsetManager> icons;
    std::unique_ptr<QPresetManager> presets;

    // The resolution is a parameter, so the scaled layout can be tested without depending on the
    // screen the test runs on.
    explicit Harness(int dpi = 96)
    {
        // The copies have to be in place before the managers below are made on these folders.
        for (const char* data : {"presets", "iconsets", "styles"})
            folder.copyData(QLatin1String(data));
        config.setDefaults();
        QMugenModel::setInstance(&config);
        window.setCentralWidget(new QWidget);
        controller = std::make_unique<QInterface>(&window);
        QInterface::setInstance(controller.get());
        registerRecordingComponents(*controller, &log);
        icons = std::make_unique<QIconsetManager>(folder.file("iconsets"));
        QIconsetManager::setInstance(icons.get());
        presets = std::make_unique<QPresetManager>(folder.path());
        // dpi is captured by value, because the function is called long after the constructor's
        // parameter is gone.
        presets->setDpiSource([dpi] { return dpi; });
        QPresetManager::setInstance(presets.get());
    }
    ~Harness()
    {
        // The preset and icon managers are withdrawn before the controller is destroyed, and the
        // config after it, so the controller's teardown still finds a config instance. The manager
        // objects themselves go later, with the members.
        QPresetManager::setInstance(nullptr);
        QIconsetManager::setInstance(nullptr);
        controller.reset();
        QInterface::setInstance(nullptr);
        QMugenModel::setInstance(nullptr);
    }

    // Has to run before the preset is applied, so that the preset finds a control under each name.
    // The whole list is passed on because standIn() needs it to count placements and find
    // captions.
    void standInsFor(const QList<PlacedControl>& placed)
    {
        const QMap<QString, QString> iconKeys = iconFiles();
        for (const PlacedControl& control : placed) {
            // Skips the controls that the controller registered itself and the second placement of
            // a name already handled. Adding a control again would replace, and so delete, the
            // first one.
            if (!controller->controls().contains(control.name))
                controller->addControl(control.name, standIn(*controller, control.name, iconKeys.contains(control.name), placed));
        }
    }
};
}  // namespace

class TestClassicPreset : public QObject
{
    Q_OBJECT
private slots:
    // Checks the text of the preset against what the controller knows, without applying it.
    void presetParsesAndNamesWhatExists()
    {
        Harness h;
        const QDomDocument preset = readXml(DataFolder + "/presets/Classic.xml");
        QVERIFY(h.prompt.calls.isEmpty());
        const QDomElement root = preset.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("preset"));
        QCOMPARE(root.attribute("iconset"), QStringLiteral("Classic"));
        QCOMPARE(root.attribute("stylesheet"), QStringLiteral("Classic"));
        // Three numbers of one to three digits, with no blanks or signs: "4,20,100" matches, "4,
        // 20,100" does not.
        const QRegularExpression metric("^([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3})$");
        const QRegularExpression pair("^([0-9]{1,3}),([0-9]{1,3})$");
        QVERIFY(metric.match(root.attribute("panel-metric")).hasMatch());
        QVERIFY(metric.match(root.attribute("extra-metric")).hasMatch());
        for (QDomElement toolbar = root.firstChildElement("toolbar"); !toolbar.isNull();
             toolbar = toolbar.nextSiblingElement("toolbar"))
            QVERIFY2(h.controller->toolbarInfo(toolbar.attribute("name")), qPrintable(toolbar.attribute("name")));
        for (QDomElement panel = root.firstChildElement("panel"); !panel.isNull();
             panel = panel.nextSiblingElement("panel")) {
            const QString name = panel.attribute("name");
            // The side has to be chosen the same way as in presetControls(): no "parent" attribute
            // means a left page.
            QVERIFY2(panel.attribute("parent", "editor") == "editor" ? h.controller->leftPage(name)
                                                                      : h.controller->rightPage(name),
                     qPrintable(name));
            for (QDomElement control = panel.firstChildElement("control"); !control.isNull();
                 control = control.nextSiblingElement("control")) {
                // A missing attribute reads as an empty string, which does not match, so both
                // position and size are mandatory for a control.
                QVERIFY2(pair.match(control.attribute("position")).hasMatch(), qPrintable(control.attribute("name")));
                QVERIFY2(pair.match(control.attribute("size")).hasMatch(), qPrintable(control.attribute("name")));
            }
        }
    }

    // The editors that exist register their controls in the main window; the
    // preset places each of them.
    void presetPlacesEveryRegisteredControl()
    {
        // The folder and the prompt are set up before the main window, which registers the real
        // controls and may already read the data or ask something while it is built.
        TempAppFolder folder;
        ScriptedPrompt prompt;
        for (const char* data : {"presets", "iconsets", "styles", "shortcuts.xml"})
            folder.copyData(QLatin1String(data));
        QList<PlacedControl> placed = presetControls(readXml(DataFolder + "/presets/Classic.xml"));
        QSet<QString> named;
        for (const PlacedControl& control : placed)
            named.insert(control.name);

        MainWindow window;
        QInterface* controller = QInterface::instance();
        QVERIFY(controller);
        QVERIFY(!controller->controls().isEmpty());
        for (auto it = controller->controls().cbegin(); it != controller->controls().cend(); ++it) {
            QVERIFY2(named.contains(it.key()), qPrintable(it.key() + " is not in the preset"));
            // A preset may name a page that the controller does not have. A control counts as
            // placeable once at least one of its pages exists.
            bool hasPage = false;
            for (const PlacedControl& control : placed) {
                if (control.name == it.key())
                    hasPage |= bool(control.parent == "editor" ? controller->leftPage(control.page)
                                                               : controller->rightPage(control.page));
            }
            // Without a page the control cannot have been placed, so that case is let through; its
            // name must still be in the preset.
            if (hasPage) {
                QWidget* widget = it.value()->widget(0);
                // A parent is the sign of placement: a control that no preset has placed keeps a
                // widget without one.
                QVERIFY2(widget && widget->parentWidget(), qPrintable(it.key() + " is not placed"));
            }
        }
        // And the other way round: every control the preset places is one the window builds.
        QStringList unregistered;
        // Collects the missing names before comparing, so a failure is not limited to the first
        // one met. They are sorted because the order of a QSet is arbitrary.
        for (const QString& name : named) {
            if (!controller->controls().contains(name))
                unregistered << name;
        }
        unregistered.sort();
        QCOMPARE(unregistered, QStringList());
        QVERIFY(prompt.calls.isEmpty());
    }

    // With a stand-in for every named control, each one is placed inside its
    // page and none covers another.
    void layoutFitsItsPages_data()
    {
        // At 120 dpi lengths grow by a quarter, which shows up sizes that were left unscaled.
        QTest::addColumn<int>("dpi");
        QTest::newRow("96 dpi") << 96;
        QTest::newRow("120 dpi") << 120;
    }
    void layoutFitsItsPages()
    {
        QFETCH(int, dpi);
        Harness h(dpi);
        const QList<PlacedControl> placed = presetControls(readXml(DataFolder + "/presets/Classic.xml"));
        h.standInsFor(placed);
        h.presets->apply("Classic", "", "", "");
        QVERIFY(h.prompt.calls.isEmpty());

        // The panel's margins are not scaled.
        const int pageWidth = h.controller->leftPanel()->minimumWidth() - 4;
        // At 96 dpi this is 220 - 4 = 216, at 120 dpi 26400 / 96 - 4 = 271. The multiplication has
        // to come first: 120 / 96 in integers is 1 and would lose the scaling.
        QCOMPARE(pageWidth, 220 * dpi / 96 - 4);
        QMap<QString, int> pagesOf;
        QSet<QWidget*> pages;
        for (const PlacedControl& control : placed) {
            QWidget* page = control.parent == "editor" ? h.controller->leftPage(control.page)
                                                       : h.controller->rightPage(control.page);
            // Many controls share a page; the set keeps it once for the overlap check below.
            pages.insert(page);
            QInterfaceControl* registered = h.controller->controls().value(control.name);
            // Action controls make one button per page, two-copy controls one copy each.
            const int placement = pagesOf[control.name]++;
            // A non-null cast result becomes true. The placement number above starts at 0, since
            // the increment happens after the value is read.
            const bool twoCopies = dynamic_cast<QInterfaceControlWidget2*>(registered);
            // An action control is asked for the button with the number of this placement. A
            // control with two copies gives copy 0 first and copy 1 from then on, and other
            // controls have their widget at 0.
            QWidget* widget = registered->widget(registered->kind() == 1 ? placement
                                                 : twoCopies            ? qMin(placement, 1)
                                                                        : 0);
            // A control with one widget ends up on the last page that claims it, so finding it
            // elsewhere is no failure. A null widget is not skipped here and fails in the next
            // check.
            if (widget && widget->parentWidget() != page && registered->kind() != 1 && !twoCopies)
                continue;  // moved on by a later placement
            QVERIFY2(widget && widget->parentWidget() == page, qPrintable(control.name));
            const QRect rect = widget->geometry();
            // QRect::right() is left + width - 1, so a control may touch the edge: at 96 dpi one
            // that starts at 0 and is 216 wide has its right at 215 and passes.
            QVERIFY2(rect.left() >= 0 && rect.right() < pageWidth, qPrintable(control.name));
            // The height limit scales as well: 1000 at 96 dpi, 1250 at 120 dpi.
            QVERIFY2(rect.bottom() < 1000 * dpi / 96, qPrintable(control.name));
        }
        for (QWidget* page : std::as_const(pages)) {
            // Direct children only: the inner parts of a compound widget lie over their own
            // parent, and their geometry is relative to it, so comparing them with the page's
            // controls would be meaningless.
            const QList<QWidget*> widgets = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < widgets.size(); ++i) {
                // Starting at i + 1 tests each pair once and keeps a widget from being compared
                // with itself. Rectangles that merely touch do not intersect.
                for (int j = i + 1; j < widgets.size(); ++j)
                    QVERIFY2(!widgets[i]->geometry().intersects(widgets[j]->geometry()),
                             qPrintable(widgets[i]->objectName() + " covers " + widgets[j]->objectName()));
            }
        }
    }

    void everyActionHasAnIconAtBothSizes()
    {
        Harness h;
        const QMap<QString, QString> files = iconFiles();
        QVERIFY(h.prompt.calls.isEmpty());
        const QDomDocument preset = readXml(DataFolder + "/presets/Classic.xml");
        QSet<QString> keys;
        for (const PlacedControl& control : presetControls(preset)) {
            // Panel controls without an icon entry, such as fields and check boxes, are left out.
            // Toolbar buttons get no such allowance below: a missing entry fails.
            if (control.name.endsWith("_lb") || !files.contains(control.name))
                continue;
            keys.insert(control.name);
        }
        // This searches the whole document, so buttons are found in whichever toolbar they stand.
        const QDomNodeList buttons = preset.elementsByTagName("button");
        for (int i = 0; i < buttons.size(); ++i) {
            const QString key = buttons.at(i).toElement().attribute("name");
            QVERIFY2(files.contains(key), qPrintable(key + " has no icon"));
            keys.insert(key);
        }
        // The controller's own actions and the editor switches have icons too.
        for (const char* key : {"file_new", "file_exit", "tools_options", "help_about", "editor_new",
                                   "editor_def", "ref_docs", "view_issues"})
            QVERIFY2(files.contains(key), key);
        for (const QString& key : std::as_const(keys)) {
            const QIcon icon(DataFolder + "/iconsets/Classic/" + files.value(key));
            // One icon file has to hold both sizes. A file that is missing or unreadable reports
            // no sizes and fails here too.
            const QList<QSize> sizes = icon.availableSizes();
            QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(24, 24)), qPrintable(key));
        }
        // A key absent from the set gives an action no icon; every switch action gets one.
        h.presets->apply("Classic", "", "", "");
        // The set in use after applying the preset must be the one checked above; the loop then
        // covers the controller's actions, including those the preset does not name.
        QCOMPARE(h.icons->current(), QStringLiteral("Classic"));
        for (int i = 0; i < h.controller->actions()->count(); ++i)
            QVERIFY2(!h.controller->actions()->action(i)->icon().isNull(),
                     qPrintable(h.controller->actions()->action(i)->key()));
    }

    void styleSheetImagesExist()
    {
        QFile file(DataFolder + "/styles/Classic/Stylesheet.css");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Prepared with the folder of the style sheet, as the image references have to become
        // paths that can be checked on disk.
        const QString sheet = QStyleSheets::prepare(QString::fromUtf8(file.readAll()), DataFolder + "/styles/Classic");
        // A number in square brackets, such as "[12]", is a placeholder in the sheet, and none may
        // be left after prepare().
        QVERIFY(!sheet.contains(QRegularExpression("\\[\\d+\\]")));
        // Captures the path between the quotes of url("..."). A reference written without quotes
        // is not matched and so not checked.
        const QRegularExpression reference("url\\(\"([^\"]+)\"\\)");
        int count = 0;
        for (auto it = reference.globalMatch(sheet); it.hasNext(); ++count) {
            const QString path = it.next().captured(1);
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        }
        // If the pattern matched nothing, the loop would pass without checking a single image.
        QVERIFY(count > 0);
    }

    void defaultShortcuts()
    {
        ScriptedPrompt prompt;
        QWidget window;
        QActionManager actions(&window);
        const QMap<QString, QString> expected{
            {"file_new", "Ctrl+N"},   {"file_open", "Ctrl+O"},  {"file_save", "Ctrl+S"},
            {"file_saveas", "Ctrl+Shift+S"}, {"edit_undo", "Ctrl+Z"}, {"edit_redo", "Ctrl+Y"},
            {"edit_cut", "Ctrl+X"},   {"edit_copy", "Ctrl+C"},  {"edit_paste", "Ctrl+V"},
            {"edit_find_replace", "Ctrl+F"}};
        // The actions exist before the file is loaded, so that afterwards each can be looked up by
        // key and asked for its shortcut.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            actions.createAction(Global, it.key(), 0);
        QVERIFY(actions.loadShortcuts(DataFolder + "/shortcuts.xml"));
        QVERIFY(prompt.calls.isEmpty());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QAction2* action = actions.find(it.key());
            // The link is tested before the next line dereferences it; a key without a shortcut
            // ends the test here with its name.
            QVERIFY2(action->link(), qPrintable(it.key()));
            // PortableText spells the keys the same on all platforms and in all languages, so the
            // comparison with "Ctrl+S" does not depend on where the test runs.
            QCOMPARE(action->link()->shortcut().toString(QKeySequence::PortableText), it.value());
        }
    }

    // The main window with the Classic data on the sample character's sprites
    // (an empty project without the test data), saved as "classic_preview.png"
    // in the working folder (run it under Xvfb to see the real platform's drawing).
    void preview()
    {
        TempAppFolder folder;
        ScriptedPrompt prompt;
        for (const char* data : {"presets", "iconsets", "styles", "colorsets", "shortcuts.xml", "syntax_mugen.xml"})
            folder.copyData(QLatin1String(data));
        MainWindow window;
        QInterface* controller = QInterface::instance();
        // Configuration comes before the project and the editor choice, so both meet a window that
        // already has its toolbars and panels.
        controller->applyConfig();
        const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
        // A null path means the sample character is not available; the preview then goes on with
        // the empty project instead of failing.
        if (!kfm.isNull())
            controller->openProject(kfm);
        controller->setCurrentEditor(MainEditor::Sprites);

        window.resize(1280, 860);
        window.show();
        // The offscreen platform is accepted even if exposure is not reported there, since grab()
        // renders the widget itself and needs no real screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window) || QGuiApplication::platformName() == "offscreen");
        // Runs the event loop for a moment, so pending layout and paint events are handled before
        // the checks and the picture.
        QTest::qWait(50);

        QToolBar* mainBar = controller->mainToolbar()->toolBar();
        // Checked first, because the loop below would pass on an empty toolbar. Separators carry
        // no icon and are exempt there.
        QVERIFY(!mainBar->actions().isEmpty());
        for (QAction* action : mainBar->actions())
            QVERIFY(action->isSeparator() || !action->icon().isNull());
        QVERIFY(controller->leftPanel()->isVisible());
        QVERIFY(controller->rightPanel()->isVisible());
        QVERIFY(!controller->leftPage("sprites")->findChildren<QToolButton*>().isEmpty());

        const QString shot = QDir::current().absoluteFilePath("classic_preview.png");
        // save() returns false when the file cannot be written, so a read-only working folder
        // fails the test.
        QVERIFY(window.grab().save(shot));
        qInfo("preview written to %s", qPrintable(shot));

        // The style sheet is set on the application and would outlive this window. Clearing it
        // keeps it from styling widgets made after this test.
        qApp->setStyleSheet(QString());
    }
};

// The moc code generated for the test class is included after the class, since that class is
// declared in this source file and not in a header.
QTEST_MAIN(TestClassicPreset)
#include "tst_classicpreset.moc"
