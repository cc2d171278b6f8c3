// The widget classes as scripts see them: constants, constructors and their
// overload errors, properties, layouts and wizards, the modal run with real
// dialogs, and who deletes a script-made widget (the Lua state, a Qt parent
// or a layout) without a double delete or a dangling layout item.

#include "scripting/binding/luamodule.h"
#include "scripting/qscriptmanager.h"
#include "scriptingtestenv.h"

#include <lua.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWizard>
#include <QtTest>

namespace {

// The layouts a script handed to keep(), for a look from the program's side.
QList<QPointer<QLayout>> g_kept;

// Exposed to scripts as keep() by init(). The QPointer does not own the layout and turns null when
// it is deleted, so a test can ask afterwards whether the layout is gone without touching freed
// memory.
void keep(QLayout* layout)
{
    g_kept.append(layout);
}

// Runs the step as soon as the script's modal dialog is up.
void whenModal(const std::function<void(QWidget*)>& step)
{
    // The script's show() blocks the test, so the step has to be queued before the script starts.
    // The zero timer then fires inside the event loop that runs the dialog. The lambda takes its
    // own copy of the step, because the caller's temporary is gone by then.
    QTimer::singleShot(0, qApp, [step] {
        // With no modal widget yet, the step is queued again through a new timer instead of a loop
        // here, which lets the event loop run in between and bring the dialog up.
        if (QWidget* modal = QApplication::activeModalWidget())
            step(modal);
        else
            whenModal(step);
    });
}

} // namespace

// Each test function, and each row of a data-driven one, runs a script in a new QScriptManager.
// Tests that look at ownership pass layouts to keep() and hold on to Lua values through the
// globals KEEP and KEEP2, then examine g_kept from C++.
class TestScriptWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so globals such as KEEP
    // never carry over from one row to the next.
    void init();
    void cleanup();

    void cases_data();
    void cases();
    void marginSetsAllFour();
    void gridSpansAndBoxDirection();
    void escapeRejectsDialog();
    void finishAcceptsWizard();
    void widgetInLayoutOutlivesItsValue();
    void widgetMovesBetweenLayouts();
    void widgetDeletedElsewhereLeavesLayout();
    void loopsAreRefused_data();
    void loopsAreRefused();
    void nestedLayoutsAndCollection();
    void liveObjectsAreBounded_data();
    void liveObjectsAreBounded();

private:
    // Callers hand result to QVERIFY2 when this returns false, so it has to hold the error text on
    // failure and the script's returned value on success.
    bool run(const QString& script, QString& result) { return runForResult(*m_manager, script, result); }

    // One folder serves all managers the tests create; it is removed with the test object, after
    // the last cleanup().
    QTemporaryDir m_app;
    // Owned by the test: created in init(), closed and deleted in cleanup(), null in between.
    QScriptManager* m_manager = nullptr;
};

void TestScriptWidgets::init()
{
    // The list is global, so entries of an earlier test would upset the size checks and the
    // indexes used below.
    g_kept.clear();
    m_manager = new QScriptManager(nullptr, m_app.path());
    // luaState is read when the signal arrives, not when the connection is made, so keep() goes
    // into the state that is current at that moment. With the manager as context, the connection
    // ends with it.
    connect(m_manager, &QScriptManager::registerBinding, m_manager,
            [this] { lua::Module(m_manager->luaState).def("keep", &keep); });
}

void TestScriptWidgets::cleanup()
{
    // Some tests have already closed the manager to watch objects disappear, so close() is also
    // called on a closed one here.
    m_manager->close();
    delete m_manager;
    m_manager = nullptr;
}

void TestScriptWidgets::cases_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("expected");  // the returned value, or the start of the error

    // The values are those of QBoxLayout::Direction: 2 is TopToBottom and 0 is LeftToRight. Many
    // scripts below pass the bare numbers, as in BoxLayout(2).
    QTest::newRow("BoxLayout.Vertical") << "return BoxLayout.Vertical" << true << "2";
    QTest::newRow("BoxLayout.Horizontal") << "return BoxLayout.Horizontal" << true << "0";
    QTest::newRow("Dialog.Accepted") << "return Dialog.Accepted" << true << "1";
    QTest::newRow("Dialog.Rejected") << "return Dialog.Rejected" << true << "0";
    // Wizard shares Dialog's properties, as a later row shows, but a constant is looked up on the
    // named class alone.
    QTest::newRow("constants are not inherited") << "return Wizard.Accepted" << false
                                                 << "class Wizard has no constant 'Accepted'";
    QTest::newRow("BoxLayout direction out of range") << "return BoxLayout(4)" << false << "4 is out of range (a whole number from 0 to 3)";
    QTest::newRow("Layout has no constructor") << "return Layout()" << false << "class Layout has no constructor";

    // The parent has to be written out even when there is none: Label('x') matches nothing, while
    // Label('x', nil) does.
    QTest::newRow("Label with text only") << "return Label('x')" << false << "no matching overload of 'Label' for (string)";
    QTest::newRow("Label with text and nil") << "return Label('x', nil).text" << true << "x";
    // A lone nil is taken as the parent and the text stays empty. The brackets make that empty
    // text visible in the result.
    QTest::newRow("Label with nil") << "return '[' .. Label(nil).text .. ']'" << true << "[]";
    QTest::newRow("Label on a wizard page") << "local p = WizardPage() return Label('x', p).text" << true << "x";
    // A WizardPage is accepted as a parent in the row above, a Dialog is not. The message lists
    // the argument types the script passed.
    QTest::newRow("Label on a dialog") << "return Label('x', Dialog())" << false
                                       << "no matching overload of 'Label' for (string, Dialog)";
    QTest::newRow("dialog is no layout item") << "return BoxLayout(2):addWidget(Dialog())" << false
                                              << "no matching overload of 'BoxLayout:addWidget' for (BoxLayout, Dialog)";
    // Fetching the method first and calling it with nil as the receiver must end in a Lua error,
    // not in a call on a null layout.
    QTest::newRow("method on nil") << "local add = BoxLayout(2).addWidget return add(nil, Label(nil))" << false
                                   << "no matching overload of 'BoxLayout:addWidget'";

    // getmetatable() yields the class name as a string here, which the tests use to read the class
    // of a value.
    QTest::newRow("grid cell with two numbers")
        << "local l = Label(nil) return getmetatable(GridLayout():addWidget(l, 1, 2))" << true << "Label";
    // A cell is given by row and column, or by those two and both spans; a row span without a
    // column span fits no overload.
    QTest::newRow("grid cell with three numbers") << "return GridLayout():addWidget(Label(nil), 1, 2, 3)" << false
                                                  << "no matching overload of 'GridLayout:addWidget'";
    // Writing through the returned value and reading through the first one shows that both stand
    // for the same widget.
    QTest::newRow("returned widget is the label")
        << "local l = Label(nil) local g = GridLayout() local r = g:addWidget(l, 1, 2) r.text = 'y' "
           "return l.text .. ' ' .. getmetatable(r)"
        << true << "y Label";
    // The property can hold different kinds of layout, yet reading it gives the actual class, so a
    // script can go on to call the grid's own methods.
    QTest::newRow("installed layout reads as its class")
        << "local d = Dialog() d.layout = GridLayout() return getmetatable(d.layout)" << true << "GridLayout";
    // Qt sizes a grid's tables by its last row and column, outside Lua's memory limit.
    QTest::newRow("grid row at the most")
        << "return getmetatable(GridLayout():addWidget(Label(nil), 10000, 10000, 1, 1))" << true << "Label";
    // 10001 is the first value refused. Row, column and each span have a check of their own, and
    // the message names the argument that failed.
    QTest::newRow("grid row above the most") << "return GridLayout():addWidget(Label(nil), 10001, 0)" << false
                                             << "GridLayout:addWidget: row 10001 is more than 10000";
    QTest::newRow("grid column above the most") << "return GridLayout():addWidget(Label(nil), 0, 20000, 1, 1)"
                                                << false << "GridLayout:addWidget: column 20000 is more than 10000";
    QTest::newRow("grid row span above the most") << "return GridLayout():addWidget(Label(nil), 0, 0, 10001, 1)"
                                                  << false << "GridLayout:addWidget: rowSpan 10001 is more than 10000";
    QTest::newRow("grid layout's column span above the most")
        << "return GridLayout():addLayout(BoxLayout(0), 0, 0, 1, 10001)" << false
        << "GridLayout:addLayout: columnSpan 10001 is more than 10000";
    QTest::newRow("grid layout's row above the most") << "return GridLayout():addLayout(BoxLayout(0), 10001, 0)"
                                                      << false << "GridLayout:addLayout: row 10001 is more than 10000";
    // The message names Layout although the script used a BoxLayout, since margin and spacing are
    // reported under the shared base class.
    QTest::newRow("margin above the most") << "local l = BoxLayout(0) l.margin = 10001" << false
                                           << "Layout.margin: margin 10001 is more than 10000";
    QTest::newRow("spacing above the most") << "local l = GridLayout() l.spacing = 10001" << false
                                            << "Layout.spacing: spacing 10001 is more than 10000";
    QTest::newRow("margin and spacing at the most")
        << "local l = GridLayout() l.margin = 10000 l.spacing = 10000 return l.margin .. ' ' .. l.spacing" << true
        << "10000 10000";
    QTest::newRow("no layout reads nil") << "return tostring(Dialog().layout)" << true << "nil";

    // The range is 0 to 99 and a value outside it is moved to the nearer end without an error: 150
    // reads back as 99 and -3 as 0.
    QTest::newRow("IntEdit is held to its range") << "local e = IntEdit(nil) e.value = 150 return e.value" << true << "99";
    QTest::newRow("IntEdit takes negatives to 0") << "local e = IntEdit(nil) e.value = -3 return e.value" << true << "0";
    QTest::newRow("FloatEdit is held to its range") << "local e = FloatEdit(nil) e.value = 150 return e.value" << true
                                                    << "99.99";
    QTest::newRow("FloatEdit rounds to two decimals") << "local e = FloatEdit(nil) e.value = 1.234 return e.value"
                                                      << true << "1.23";
    QTest::newRow("Slider defaults")
        << "local s = Slider(nil) return s.minimum .. ' ' .. s.maximum .. ' ' .. s.position" << true << "0 99 0";
    // The position follows the current maximum, so 20 becomes 10 once the maximum is 10.
    QTest::newRow("Slider position") << "local s = Slider(nil) s.maximum = 10 s.position = 20 return s.position"
                                     << true << "10";
    QTest::newRow("CheckBox") << "local c = CheckBox('on', nil) c.checked = true return c.text .. tostring(c.checked)"
                              << true << "ontrue";
    // Lua would treat 1 as true in a condition, but the property does no such conversion and
    // raises an error.
    QTest::newRow("checked takes only booleans") << "local c = CheckBox(nil) c.checked = 1" << false
                                                 << "property 'checked' of class CheckBox takes a boolean";
    QTest::newRow("RadioBox") << "local r = RadioBox('a', nil) return r.text .. tostring(r.checked)" << true
                              << "afalse";
    QTest::newRow("Button and TextEdit")
        << "local t = TextEdit('t', nil) t.text = t.text .. 'x' return Button('b', nil).text .. t.text" << true
        << "btx";
    QTest::newRow("Dialog title") << "local d = Dialog() d.text = 'Hello' return d.text" << true << "Hello";
    QTest::newRow("Wizard has Dialog's members")
        << "local w = Wizard() w.text = 'W' return w.text .. tostring(w.layout == nil)" << true << "Wtrue";
    QTest::newRow("WizardPage titles")
        << "local p = WizardPage() p.title = 'T' p.subTitle = 'S' return p.title .. p.subTitle" << true << "TS";

    // The pages get the ids 0 and 1 in the order they are added. currentId() is -1 because the
    // wizard has not been shown yet.
    QTest::newRow("addPage counts from 0")
        << "local w = Wizard() local a, b = WizardPage(), WizardPage() "
           "return w:addPage(a) .. ' ' .. w:addPage(b) .. ' ' .. w:currentId()"
        << true << "0 1 -1";
    // addPage() picks an id above those in use, so after a page at 5 the next one is 6. The wizard
    // was never started, so it has no current page.
    QTest::newRow("setPage and removePage")
        << "local w = Wizard() local a = WizardPage() w:setPage(5, a) local n = w:addPage(WizardPage()) "
           "w:removePage(5) return n .. ' ' .. tostring(w:currentPage() == nil)"
        << true << "6 true";
    // The wizard owns its pages: collecting it deletes the page while the script still holds p.
    // Reading p must then raise an error instead of reaching the deleted object.
    QTest::newRow("page deleted with its wizard")
        << "local w = Wizard() local p = WizardPage() w:addPage(p) w = nil collectgarbage() return p.title" << false
        << "object was deleted";
}

void TestScriptWidgets::cases()
{
    QFETCH(QString, script);
    QFETCH(bool, succeeds);
    QFETCH(QString, expected);
    compareRun(*m_manager, script, succeeds, expected);
}

void TestScriptWidgets::marginSetsAllFour()
{
    // The global KEEP holds the layout past the end of the chunk; without it a collection could
    // delete the layout before the checks below.
    m_manager->runString("local l = GridLayout() l.margin = 7 l.spacing = 3 keep(l) KEEP = l "
                         "return l.margin .. ' ' .. l.spacing");
    // After a run that returns a value, errorString() holds that value.
    QCOMPARE(m_manager->errorString(), QStringLiteral("7 3"));
    QCOMPARE(g_kept.size(), 1);
    QCOMPARE(g_kept.at(0)->contentsMargins(), QMargins(7, 7, 7, 7));
    QCOMPARE(g_kept.at(0)->spacing(), 3);
}

void TestScriptWidgets::gridSpansAndBoxDirection()
{
    QString result;
    // BoxLayout('2') checks that a numeric string is accepted as a direction. The label c is never
    // placed, so it has no layout to delete it and stays with its Lua value.
    m_manager->runString("local g = GridLayout() keep(g) local a, b, c = Label(nil), Label(nil), Label(nil) "
                         "g:addWidget(a, 1, 2) g:addWidget(b, 2, 0, 3, 4) g:addLayout(BoxLayout(0), 0, 0) "
                         "local up = BoxLayout(3) keep(up) local s = BoxLayout('2') keep(s) "
                         "local d = Dialog() d.layout = BoxLayout(2) d.layout.margin = 5 keep(d.layout) "
                         "KEEP = {g, a, b, c, up, s, d}");
    // The entries follow the order of the keep() calls: the grid, the upward box, the box made
    // from a string, and the dialog's layout.
    QCOMPARE(g_kept.size(), 4);
    auto* grid = qobject_cast<QGridLayout*>(g_kept.at(0));
    QVERIFY(grid);
    QCOMPARE(grid->count(), 3);
    int row, column, rowSpan, columnSpan;
    // Label a was added with row 1 and column 2 only, so both spans default to 1.
    grid->getItemPosition(0, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({1, 2, 1, 1}));
    // Label b was added with (2, 0, 3, 4), which has to arrive as row, column, row span and column
    // span in that order.
    grid->getItemPosition(1, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({2, 0, 3, 4}));
    QVERIFY(grid->itemAt(2)->layout());
    // Direction 3 is BottomToTop, the last of Qt's four directions.
    QCOMPARE(qobject_cast<QBoxLayout*>(g_kept.at(1))->direction(), QBoxLayout::BottomToTop);
    QCOMPARE(qobject_cast<QBoxLayout*>(g_kept.at(2))->direction(), QBoxLayout::TopToBottom);
    QCOMPARE(g_kept.at(3)->contentsMargins(), QMargins(5, 5, 5, 5));
    // Assigning d.layout must really install the layout, which gives it the dialog as its parent
    // widget.
    QVERIFY(g_kept.at(3)->parentWidget());
    // Closing the state has to delete all four layouts, whether Lua held them directly or a dialog
    // did.
    m_manager->close();
    for (const QPointer<QLayout>& layout : std::as_const(g_kept))
        QVERIFY(layout.isNull());
}

void TestScriptWidgets::escapeRejectsDialog()
{
    // Queued before the run, since show() does not return until the dialog is closed.
    whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QString result;
    QVERIFY2(run("local d = Dialog() d.text = 'Ask' local l = BoxLayout(BoxLayout.Vertical) d.layout = l "
                 "local e = TextEdit('typed', nil) l:addWidget(e) return d:show() .. ' ' .. e.text",
                 result),
             qPrintable(result));
    // 0 is Dialog.Rejected. The text is read after the dialog has closed, so closing must not
    // delete the edit while the script still holds its dialog.
    QCOMPARE(result, QStringLiteral("0 typed"));
}

void TestScriptWidgets::finishAcceptsWizard()
{
    QStringList seen;
    // Capturing seen by reference works because the script's show() returns only after this step
    // has clicked Finish.
    whenModal([&seen](QWidget* modal) {
        auto* wizard = qobject_cast<QWizard*>(modal);
        if (!wizard)
            return;
        seen << wizard->currentPage()->title();
        // click() acts at once, so currentPage() already is the second page on the next line.
        wizard->button(QWizard::NextButton)->click();
        seen << wizard->currentPage()->title();
        // An IntEdit is a QSpinBox on the Qt side. It is found as a child of the page because the
        // page's layout gave it that parent.
        auto* edit = wizard->currentPage()->findChild<QSpinBox*>();
        if (edit)
            edit->setValue(42);
        wizard->button(QWizard::FinishButton)->click();
    });
    QString result;
    QVERIFY2(run("local w = Wizard() local one, two = WizardPage(), WizardPage() one.title = 'One' two.title = 'Two' "
                 "local l = BoxLayout(2) two.layout = l local n = IntEdit(nil) l:addWidget(n) "
                 "w:addPage(one) w:addPage(two) "
                 "return w:show() .. ' ' .. n.value .. ' ' .. w:currentId()",
                 result),
             qPrintable(result));
    QCOMPARE(seen, QStringList({"One", "Two"}));
    // Accepted is 1, 42 is what was typed into the spin box, and the last 1 is the id of the
    // second page, which is still current after Finish.
    QCOMPARE(result, QStringLiteral("1 42 1"));
}

void TestScriptWidgets::widgetInLayoutOutlivesItsValue()
{
    // The label's own value is dropped at once: the layout, not Lua, holds it now.
    m_manager->runString("local l = BoxLayout(2) l:addWidget(Label('held', nil)) keep(l) KEEP = l "
                         "collectgarbage() collectgarbage()");
    QCOMPARE(g_kept.size(), 1);
    QVERIFY(g_kept.at(0));
    QCOMPARE(g_kept.at(0)->count(), 1);
    // Taken before the state closes, as the layout item that leads to the label is deleted along
    // with the layout.
    QPointer<QWidget> label = g_kept.at(0)->itemAt(0)->widget();
    QVERIFY(label);
    QCOMPARE(qobject_cast<QLabel*>(label)->text(), QStringLiteral("held"));
    // The layout goes with the state, and takes the label along.
    m_manager->close();
    QVERIFY(g_kept.at(0).isNull());
    QVERIFY(label.isNull());
}

void TestScriptWidgets::widgetMovesBetweenLayouts()
{
    // Adding w to b has to take it out of a. Only then does collecting a leave the label alone;
    // had a still held it, it would be deleted with a.
    m_manager->runString("local w = Label('w', nil) local a, b = BoxLayout(2), GridLayout() keep(a) keep(b) "
                         "a:addWidget(w) b:addWidget(w, 0, 0) KEEP = b a = nil w = nil "
                         "collectgarbage() collectgarbage()");
    QCOMPARE(g_kept.size(), 2);
    QVERIFY(g_kept.at(0).isNull());
    QVERIFY(g_kept.at(1));
    QCOMPARE(g_kept.at(1)->count(), 1);
    QVERIFY(g_kept.at(1)->itemAt(0)->widget());
}

void TestScriptWidgets::widgetDeletedElsewhereLeavesLayout()
{
    // The label keeps the dialog as its parent when it moves into a layout of
    // no widget; the dialog then takes it along.
    m_manager->runString("local d = Dialog() local dl = BoxLayout(2) d.layout = dl local w = Label('w', nil) "
                         "dl:addWidget(w) local b = BoxLayout(2) b:addWidget(w) keep(b) KEEP = b "
                         "d, dl, w = nil, nil, nil collectgarbage() collectgarbage() "
                         "local d2 = Dialog() d2.layout = b KEEP2 = d2");
    QCOMPARE(g_kept.size(), 1);
    QVERIFY(g_kept.at(0));
    // The label was deleted with the first dialog, and its item must have left the layout too; an
    // item left behind would point at a deleted widget.
    QCOMPARE(g_kept.at(0)->count(), 0);
    QWidget* dialog = g_kept.at(0)->parentWidget();
    QVERIFY(dialog);
    // Showing the dialog and activating the layout make Qt walk through its items, which would run
    // into a dangling one.
    dialog->show();
    g_kept.at(0)->activate();
    dialog->hide();
}

void TestScriptWidgets::loopsAreRefused_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("expected");

    // The returned 'done' shows that the refused call only warns: the script goes on after it.
    QTest::newRow("layout in its own child")
        << "local outer, inner = BoxLayout(2), GridLayout() outer:addLayout(inner) inner:addLayout(outer, 0, 0) "
           "KEEP = {outer, inner} return 'done'"
        << "cannot hold itself" << "done";
    // The dialog is a child of p, and l holds p. Installing l would make p a child of its own
    // child, so the layout property stays nil.
    QTest::newRow("layout holding the dialog's parent")
        << "local p = WizardPage() local d = Dialog(p) local l = BoxLayout(2) l:addWidget(p) d.layout = l "
           "return tostring(d.layout == nil)"
        << "cannot hold its own ancestor" << "true";
    // The refused page gets no id, so addPage() returns -1.
    QTest::newRow("wizard holding its parent") << "local p = WizardPage() local w = Wizard(p) return w:addPage(p)"
                                               << "cannot hold its own ancestor" << "-1";
}

// Qt accepts these and then hangs on them.
void TestScriptWidgets::loopsAreRefused()
{
    QFETCH(QString, script);
    QFETCH(QString, warning);
    QFETCH(QString, expected);
    // Has to be set before the run. Qt Test also fails the row if the warning never comes, so this
    // checks the refusal itself.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QString result;
    QVERIFY2(run(script, result), qPrintable(result));
    QCOMPARE(result, expected);
}

// Layouts in layouts, values dropped on the way and collections before the
// state closes: every object is deleted once, by whoever holds it last.
void TestScriptWidgets::nestedLayoutsAndCollection()
{
    QString result;
    // The text edit hangs from the dialog through grid and outer, so its text reads "kfm" until
    // the dialog is collected and raises an error afterwards. The loose layout is dropped with a
    // slider and a layout inside, and the IntEdit has the page as parent even before it enters the
    // page's layout.
    QVERIFY2(run(R"(
        local d = Dialog()
        local outer = BoxLayout(BoxLayout.Vertical)
        local grid = GridLayout()
        grid:addWidget(Label("Name", nil), 0, 0)
        local name = TextEdit("kfm", nil)
        grid:addWidget(name, 0, 1)
        local row = BoxLayout(BoxLayout.Horizontal)
        row:addWidget(CheckBox("one", nil))
        row:addWidget(RadioBox("two", nil))
        row:addLayout(BoxLayout(3))
        grid:addLayout(row, 1, 0, 1, 2)
        outer:addLayout(grid)
        grid, row = nil, nil
        collectgarbage()
        d.layout = outer
        outer = nil
        collectgarbage()
        local loose = BoxLayout(2)
        loose:addWidget(Slider(nil))
        loose:addLayout(GridLayout())
        loose = nil
        local w = Wizard(nil)
        local page = WizardPage()
        page.layout = BoxLayout(2)
        page.layout:addWidget(IntEdit(page))
        w:addPage(page)
        page = nil
        collectgarbage()
        local text = name.text
        d = nil
        collectgarbage()
        local ok, message = pcall(function() return name.text end)
        return text .. " " .. tostring(ok) .. " " .. message
    )",
                 result),
             qPrintable(result));
    QVERIFY2(result.startsWith(QStringLiteral("kfm false")), qPrintable(result));
    QVERIFY2(result.endsWith(QStringLiteral("object was deleted")), qPrintable(result));
    // Counts the process's widgets that have no parent, so a dialog, wizard or unplaced control
    // left behind shows up here.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestScriptWidgets::liveObjectsAreBounded_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("expected");
    // The number in the text has to match the limit the test function sets.
    const QString refused = QStringLiteral("too many objects: a script keeps at most 50 alive");

    QTest::newRow("labels kept in a table")
        << "local t = {} for i = 1, 60 do t[i] = Label(nil) end return #t" << false << refused;
    QTest::newRow("layouts kept in a table")
        << "local t = {} for i = 1, 60 do t[i] = BoxLayout(2) end return #t" << false << refused;
    // The labels' Lua values are collected, but the labels live on as children of w. With w itself
    // counted, 49 labels fit and the 50th is refused.
    QTest::newRow("children of a kept widget count")
        << "local w = Widget(nil) for i = 1, 60 do Label(w) end collectgarbage() return 'kept'" << false << refused;
    // pcall() catches the first refusal, but the 50 labels are still alive, so the next
    // constructor fails again and ends the script.
    QTest::newRow("a caught error holds the limit")
        << "local t = {} for i = 1, 50 do t[i] = Label(nil) end "
           "local ok, e = pcall(Label, nil) t[51] = Label(nil) return 'went on'"
        << false << refused;
    // 500 labels are made in all, but a collection every 20 rounds keeps no more than 21 alive at
    // once.
    QTest::newRow("collected objects no longer count")
        << "for i = 1, 500 do local l = Label(nil) if i % 20 == 0 then collectgarbage() end end return 'done'" << true
        << "done";
    // Each round makes 21 objects, 420 in total. Clearing w before the collection matters: while
    // the local still refers to the widget, neither it nor its children can go.
    QTest::newRow("children go with their collected parent")
        << "for i = 1, 20 do local w = Widget(nil) for j = 1, 20 do Label(w) end w = nil collectgarbage() end "
           "return 'done'"
        << true << "done";
    // Exactly 50 is allowed; the limit refuses the 51st.
    QTest::newRow("at the limit")
        << "local t = {} for i = 1, 50 do t[i] = Label(nil) end return #t" << true << "50";
}

// Widgets live outside the script's memory limit: a run keeps at most so many
// of the objects it made alive, and a constructor past them is a Lua error.
void TestScriptWidgets::liveObjectsAreBounded()
{
    QFETCH(QString, script);
    QFETCH(bool, succeeds);
    QFETCH(QString, expected);
    // Checks the default before lowering it. Since init() makes a new manager for each row, the
    // lowered limit does not reach the next one.
    QCOMPARE(m_manager->limits().objectLimit(), 100000);
    m_manager->limits().setObjectLimit(50);
    compareRun(*m_manager, script, succeeds, expected);
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

// The scripts create real widgets, so the test needs the QApplication that this macro sets up.
QTEST_MAIN(TestScriptWidgets)
#include "tst_scriptwidgets.moc"
