/*
 * Checks how a window's actions share key sequences, and how those sequences are stored, loaded
 * and edited. Actions with the same sequence hang on one plain QAction, reached through link(),
 * which the manager adds to the window; triggering it fires an action that belongs to the scope
 * last given to setScope(). Most tests therefore follow one path: create actions with scope lists,
 * assign sequences with setShortcut(), choose a scope, press the key and see which action
 * reported. The rest covers refused assignments, the shortcuts file, the table and list models
 * over the same actions, and the signal that enables an action.
 */
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionlist.h"
#include "interface/actions/qactionmanager.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

namespace {
// Scope lists are passed as bare pointers without a length, so the closing -1 is what ends them.
// An action may belong to several scopes, as {0, 7, -1} in actionList() does.
const int Definitions[] = {0, -1};
const int Sprites[] = {1, -1};
const int Commands[] = {3, -1};
const int Global[] = {7, -1};

// Lets a data row carry a plain scope number. The arrays have static storage, so the returned
// pointer stays valid; 7 and any number without its own case give the global list.
const int* scopeList(int scope)
{
    switch (scope) {
    case 0: return Definitions;
    case 1: return Sprites;
    case 3: return Commands;
    default: return Global;
    }
}

// Presses a key sequence as the window would: through its shared shortcut action.
bool press(QActionManager& manager, const QKeySequence& keys)
{
    // Goes through the shared actions and not the QAction2 objects, so the manager's own choice by
    // scope is part of what is tested. A true result says only that the sequence is registered;
    // whether an action fired must be checked separately.
    for (QAction* shortcut : manager.shortcutActions()) {
        if (shortcut->shortcut() == keys) {
            shortcut->trigger();
            return true;
        }
    }
    return false;
}

// An action without a sequence has a null link() and gives an empty string. PortableText keeps the
// expected strings the same on every platform, where native text could show other modifier names.
QString keysOf(QAction2* action)
{
    return action->link() ? action->link()->shortcut().toString(QKeySequence::PortableText) : QString();
}
}  // namespace

// Qt Test runs the private slots as tests and calls a slot named with _data first to fill the rows
// of its partner. Each test builds its own window and manager, so no shortcut or scope carries
// over from one to the next.
class TstQActionManager : public QObject
{
    Q_OBJECT

private slots:
    void textsAtCreation();
    void keyReachesCurrentScope_data();
    void keyReachesCurrentScope();
    void keyPressedInWindow();
    void sameScopeRefused_data();
    void sameScopeRefused();
    void globalOverEditor_data();
    void globalOverEditor();
    void clearingAndMoving();
    void disabledActionIgnoresKey();
    void shortcutsRoundTrip();
    void shortcutsFileSkipsUnknownNames();
    void shortcutsFileRejected_data();
    void shortcutsFileRejected();
    void tableModel();
    void actionList();
    void enablingSignal();
};

void TstQActionManager::textsAtCreation()
{
    QWidget window;
    QActionManager manager(&window);
    QAction2* action = manager.createAction(Global, QStringLiteral("file_new"), 0);
    // Shown before any retranslation, as on a first start without a language.
    QCOMPARE(action->text(), QStringLiteral("New"));
    QCOMPARE(action->toolTip(), QStringLiteral("Create a new project"));
    QCOMPARE(action->statusTip(), QStringLiteral("Create a new project"));
    // The window is the QObject parent and so owns the action. It is declared before the manager
    // in these tests and therefore outlives it.
    QCOMPARE(action->parent(), &window);

    manager.setShortcut(action, QKeySequence(QStringLiteral("Ctrl+N")));
    // The sequence is shown as part of the text, while the action's own shortcut stays empty. The
    // key belongs to the shared action; a second QAction in the same window holding the same
    // sequence would make it ambiguous to Qt, and neither would be triggered.
    QCOMPARE(action->text(), QStringLiteral("New\t (Ctrl+N)"));
    QVERIFY(action->shortcut().isEmpty());
    manager.setShortcut(action, QKeySequence());
    QCOMPARE(action->text(), QStringLiteral("New"));
}

void TstQActionManager::keyReachesCurrentScope_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("expected");
    // Ctrl+K is held by a scope 0 and a scope 1 action. Scopes 3 and 7 match neither, so nothing
    // may fire there, and 8 stands for no scope at all.
    QTest::newRow("definitions") << 0 << "def_open";
    QTest::newRow("sprites") << 1 << "spr_add";
    QTest::newRow("commands: no action of that scope") << 3 << "";
    QTest::newRow("global scope") << 7 << "";
    QTest::newRow("none") << 8 << "";
}

void TstQActionManager::keyReachesCurrentScope()
{
    QFETCH(int, scope);
    QFETCH(QString, expected);
    QWidget window;
    QActionManager manager(&window);
    QAction2* defOpen = manager.createAction(Definitions, QStringLiteral("def_open"), 66);
    QAction2* sprAdd = manager.createAction(Sprites, QStringLiteral("spr_add"), 74);
    QAction2* fileNew = manager.createAction(Global, QStringLiteral("file_new"), 0);
    const QKeySequence keys(QStringLiteral("Ctrl+K"));
    // Scopes 0 and 1 do not overlap, so the second assignment joins the first instead of being
    // refused.
    manager.setShortcut(defOpen, keys);
    manager.setShortcut(sprAdd, keys);
    manager.setShortcut(fileNew, QKeySequence(QStringLiteral("Ctrl+N")));

    // Three actions but two sequences: Ctrl+K is shared and Ctrl+N stands alone.
    QCOMPARE(manager.shortcutActions().size(), 2);
    QCOMPARE(defOpen->link(), sprAdd->link());
    // The shared action's data holds the number of actions using it. The manager can tell from
    // this count when the last user has left and the shared action must go.
    QCOMPARE(defOpen->link()->data().toInt(), 2);
    QVERIFY(window.actions().contains(defOpen->link()));

    QStringList triggered;
    // The action is captured by value because the loop variable changes, the list by reference so
    // that all three handlers write to the same one. Its order and length also reveal a key that
    // fired twice.
    for (QAction2* a : {defOpen, sprAdd, fileNew})
        connect(a, &QAction::triggered, this, [&triggered, a] { triggered << a->key(); });
    manager.setScope(scope);
    // True in every row, even where no action fires: the shared action exists whatever the scope
    // is.
    QVERIFY(press(manager, keys));
    QCOMPARE(triggered, expected.isEmpty() ? QStringList() : QStringList{expected});

    // The global action answers in every editor scope, never with none.
    triggered.clear();
    press(manager, QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(triggered, scope == 8 ? QStringList() : QStringList{QStringLiteral("file_new")});
}

void TstQActionManager::keyPressedInWindow()
{
    QWidget window;
    QActionManager manager(&window);
    QAction2* defOpen = manager.createAction(Definitions, QStringLiteral("def_open"), 66);
    QAction2* sprAdd = manager.createAction(Sprites, QStringLiteral("spr_add"), 74);
    manager.setShortcut(defOpen, QKeySequence(QStringLiteral("Ctrl+K")));
    manager.setShortcut(sprAdd, QKeySequence(QStringLiteral("Ctrl+K")));
    QSignalSpy defTriggered(defOpen, &QAction::triggered);
    QSignalSpy sprTriggered(sprAdd, &QAction::triggered);
    // A window shortcut reacts only while its window is active, so the window has to be shown and
    // activated before the key events are sent. Without the wait the clicks could arrive too early
    // and trigger nothing.
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    manager.setScope(1);
    // A real key event, so this also covers the shared action being attached to the window, which
    // press() bypasses.
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(defTriggered.count(), 0);
    QCOMPARE(sprTriggered.count(), 1);
    manager.setScope(8);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    // Still 1 from the first click: in scope 8 the second click adds nothing.
    QCOMPARE(sprTriggered.count(), 1);
}

void TstQActionManager::sameScopeRefused_data()
{
    QTest::addColumn<int>("holder");
    QTest::addColumn<int>("taker");
    // The holder has the sequence first and the taker then asks for it. Scopes 7 and 3 differ as
    // numbers, yet a global action is active in the commands editor too, so the last row is a
    // conflict as well.
    QTest::newRow("two definitions actions") << 0 << 0;
    QTest::newRow("two commands actions") << 3 << 3;
    QTest::newRow("two global actions") << 7 << 7;
    QTest::newRow("commands action over a global one") << 7 << 3;
}

void TstQActionManager::sameScopeRefused()
{
    QFETCH(int, holder);
    QFETCH(int, taker);
    // Collects the prompts raised during the test, so that the warning can be compared by kind,
    // title and text.
    ScriptedPrompt prompt;
    QWidget window;
    QActionManager manager(&window);
    QAction2* first = manager.createAction(scopeList(holder), QStringLiteral("first_action"), 1);
    QAction2* second = manager.createAction(scopeList(taker), QStringLiteral("second_action"), 2);
    manager.setShortcut(first, QKeySequence(QStringLiteral("Ctrl+K")));
    // The taker starts with a sequence of its own. This shows that a refusal must come before the
    // old one is released; otherwise second would end up with no shortcut.
    manager.setShortcut(second, QKeySequence(QStringLiteral("Ctrl+J")));
    // The text includes the sequence, so comparing it later shows that the label was not changed
    // ahead of the refusal.
    const QString textBefore = second->text();

    manager.setShortcut(second, QKeySequence(QStringLiteral("Ctrl+K")));

    QCOMPARE(prompt.kinds(), QStringList{QStringLiteral("warning")});
    QCOMPARE(prompt.calls.first().title, QStringLiteral("Conflict!"));
    QCOMPARE(prompt.calls.first().text,
             QStringLiteral("This shortcut conflict with another that resides in the same scope."));
    // Nothing changed: both keep their sequences, the counts and the window's actions stay.
    QCOMPARE(keysOf(first), QStringLiteral("Ctrl+K"));
    QCOMPARE(keysOf(second), QStringLiteral("Ctrl+J"));
    // A count of 2 here would mean that the taker had been added to the holder's shared action
    // before the conflict was noticed.
    QCOMPARE(first->link()->data().toInt(), 1);
    QCOMPARE(second->link()->data().toInt(), 1);
    QCOMPARE(manager.shortcutActions().size(), 2);
    QCOMPARE(window.actions().size(), 2);
    QCOMPARE(second->text(), textBefore);
}

void TstQActionManager::globalOverEditor_data()
{
    QTest::addColumn<bool>("globalFirst");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("expected");
    // Creation order is the order of precedence inside the commands editor.
    QTest::newRow("commands created first, in commands") << false << 3 << "cmd_action";
    QTest::newRow("commands created first, in sprites") << false << 1 << "global_action";
    QTest::newRow("global created first, in commands") << true << 3 << "global_action";
    QTest::newRow("global created first, in definitions") << true << 0 << "global_action";
}

void TstQActionManager::globalOverEditor()
{
    QFETCH(bool, globalFirst);
    QFETCH(int, scope);
    QFETCH(QString, expected);
    ScriptedPrompt prompt;
    QWidget window;
    QActionManager manager(&window);
    QAction2* global = nullptr;
    QAction2* cmd = nullptr;
    // Only the order of creation changes between rows. The sequences are assigned in a fixed order
    // below, so a different result can come from creation order alone.
    if (globalFirst)
        global = manager.createAction(Global, QStringLiteral("global_action"), 0);
    cmd = manager.createAction(Commands, QStringLiteral("cmd_action"), 196);
    if (!globalFirst)
        global = manager.createAction(Global, QStringLiteral("global_action"), 0);

    const QKeySequence keys(QStringLiteral("F5"));
    // The editor action must take the key first. A global action may join a sequence that a
    // commands action holds, but the reverse is refused with a warning, as the last row of
    // sameScopeRefused shows.
    manager.setShortcut(cmd, keys);
    manager.setShortcut(global, keys);
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(manager.shortcutActions().size(), 1);

    QStringList triggered;
    for (QAction2* a : {global, cmd})
        connect(a, &QAction::triggered, this, [&triggered, a] { triggered << a->key(); });
    manager.setScope(scope);
    press(manager, keys);
    // Comparing the whole list also rules out that both actions fire on one key press.
    QCOMPARE(triggered, QStringList{expected});
}

void TstQActionManager::clearingAndMoving()
{
    QWidget window;
    QActionManager manager(&window);
    QAction2* defOpen = manager.createAction(Definitions, QStringLiteral("def_open"), 66);
    QAction2* sprAdd = manager.createAction(Sprites, QStringLiteral("spr_add"), 74);
    QAction2* cmdNew = manager.createAction(Commands, QStringLiteral("cmd_new"), 196);
    const QKeySequence keys(QStringLiteral("Ctrl+K"));
    manager.setShortcut(defOpen, keys);
    manager.setShortcut(sprAdd, keys);

    // An empty sequence takes the action off its shared action. The other user remains, so the
    // count falls from 2 to 1 and the shared action stays registered.
    manager.setShortcut(defOpen, QKeySequence());
    QCOMPARE(manager.shortcutActions().size(), 1);
    QCOMPARE(sprAdd->link()->data().toInt(), 1);
    QVERIFY(!defOpen->link());
    QCOMPARE(defOpen->text(), QStringLiteral("Open"));
    QSignalSpy sprTriggered(sprAdd, &QAction::triggered);
    manager.setScope(1);
    press(manager, keys);
    // The remaining action must still be found through the shared one after its partner has left.
    QCOMPARE(sprTriggered.count(), 1);

    // The last user leaves, so the shared action goes from the manager and from the window. The
    // window's list is then empty although three QAction2 objects still exist: they are its
    // children but are not added to its actions.
    manager.setShortcut(sprAdd, QKeySequence());
    QVERIFY(manager.shortcutActions().isEmpty());
    QVERIFY(window.actions().isEmpty());

    // Moving an action's only sequence onto one used in another editor.
    manager.setShortcut(defOpen, keys);
    manager.setShortcut(cmdNew, QKeySequence(QStringLiteral("Ctrl+M")));
    // Two things happen in this one call: cmdNew was the only user of Ctrl+M, so that shared
    // action disappears, and cmdNew joins Ctrl+K as its second user. The window thus goes from two
    // shared actions to one and the count for Ctrl+K from 1 to 2.
    manager.setShortcut(cmdNew, keys);
    QCOMPARE(manager.shortcutActions().size(), 1);
    QCOMPARE(cmdNew->link(), defOpen->link());
    QCOMPARE(defOpen->link()->data().toInt(), 2);
    QCOMPARE(window.actions().size(), 1);

    // Taking the same sequence again is the same assignment.
    manager.setShortcut(cmdNew, keys);
    // The action must not be taken for a conflict with itself, nor be counted again: a count of 3
    // would keep the shared action alive after both users had left.
    QCOMPARE(manager.shortcutActions().size(), 1);
    QCOMPARE(defOpen->link()->data().toInt(), 2);
}

void TstQActionManager::disabledActionIgnoresKey()
{
    QWidget window;
    QActionManager manager(&window);
    QAction2* cmd = manager.createAction(Commands, QStringLiteral("cmd_action"), 196);
    QAction2* global = manager.createAction(Global, QStringLiteral("global_action"), 0);
    const QKeySequence keys(QStringLiteral("F6"));
    manager.setShortcut(cmd, keys);
    manager.setShortcut(global, keys);
    // In scope 3 the commands action, created first, is the one chosen for F6. Being disabled does
    // not pass the key on to the global action: the press is used up and both counts stay 0.
    cmd->setEnabled(false);
    QSignalSpy cmdTriggered(cmd, &QAction::triggered);
    QSignalSpy globalTriggered(global, &QAction::triggered);
    manager.setScope(3);
    press(manager, keys);
    QCOMPARE(cmdTriggered.count(), 0);
    QCOMPARE(globalTriggered.count(), 0);
    cmd->setEnabled(true);
    press(manager, keys);
    QCOMPARE(cmdTriggered.count(), 1);
}

void TstQActionManager::shortcutsRoundTrip()
{
    TempAppFolder folder;
    const QString path = folder.file(QStringLiteral("shortcuts.xml"));
    // Both managers need the same action names, because the file refers to actions by name. Here
    // file_open gets no sequence, which shows that such an action is left out.
    auto build = [](QActionManager& manager) {
        manager.createAction(Global, QStringLiteral("file_new"), 0);
        manager.createAction(Global, QStringLiteral("file_open"), 1, true);
        manager.createAction(Definitions, QStringLiteral("def_open"), 66);
        manager.createAction(Sprites, QStringLiteral("spr_add"), 74);
    };
    {
        // The inner block destroys the first window and manager before loading starts, so the file
        // is the only thing that carries the sequences over.
        QWidget window;
        QActionManager manager(&window);
        build(manager);
        manager.setShortcut(manager.find(QStringLiteral("file_new")), QKeySequence(QStringLiteral("Ctrl+N")));
        // Two chords in one sequence, joined by a comma, must survive as a single value. It is
        // given to spr_add before def_open, so the order in the file can tell creation order from
        // assignment order.
        manager.setShortcut(manager.find(QStringLiteral("spr_add")), QKeySequence(QStringLiteral("Ctrl+Shift+K, A")));
        manager.setShortcut(manager.find(QStringLiteral("def_open")), QKeySequence(QStringLiteral("Ctrl+Shift+K, A")));
        QVERIFY(manager.saveShortcuts(path));
    }

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    QCOMPARE(document.doctype().name(), QStringLiteral("OBRShortcutML"));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("shortcuts"));
    QStringList written;
    // Visits elements only, so text or comments between the entries would not disturb the
    // comparison.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QCOMPARE(e.tagName(), QStringLiteral("shortcut"));
        written << e.attribute(QStringLiteral("action")) + QLatin1Char('=') + e.attribute(QStringLiteral("keys"));
    }
    // Creation order; the action without a sequence is not written.
    QCOMPARE(written, (QStringList{QStringLiteral("file_new=Ctrl+N"), QStringLiteral("def_open=Ctrl+Shift+K, A"),
                                   QStringLiteral("spr_add=Ctrl+Shift+K, A")}));

    QWidget window;
    QActionManager manager(&window);
    build(manager);
    QVERIFY(manager.loadShortcuts(path));
    QCOMPARE(keysOf(manager.find(QStringLiteral("file_new"))), QStringLiteral("Ctrl+N"));
    QCOMPARE(keysOf(manager.find(QStringLiteral("file_open"))), QString());
    QCOMPARE(keysOf(manager.find(QStringLiteral("def_open"))), QStringLiteral("Ctrl+Shift+K, A"));
    QCOMPARE(keysOf(manager.find(QStringLiteral("spr_add"))), QStringLiteral("Ctrl+Shift+K, A"));
    // Two for three assigned actions: def_open and spr_add share one sequence again after loading,
    // just as they did before saving.
    QCOMPARE(manager.shortcutActions().size(), 2);
}

void TstQActionManager::shortcutsFileSkipsUnknownNames()
{
    TempAppFolder folder;
    const QString path = folder.file(QStringLiteral("shortcuts.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Mixes entries to be used with an unknown action name, a comment and a foreign tag. None of
    // these may stop the reading, since valid entries follow them.
    file.write("<!DOCTYPE OBRShortcutML>\n<shortcuts>\n"
               "    <shortcut action=\"no_such_action\" keys=\"Ctrl+Q\"/>\n"
               "    <!-- a comment -->\n"
               "    <other action=\"file_new\" keys=\"Ctrl+W\"/>\n"
               "    <shortcut action=\"file_new\" keys=\"Ctrl+N\"/>\n"
               "    <shortcut action=\"file_open\" keys=\"Ctrl+A\"/>\n"
               "    <shortcut action=\"file_open\" keys=\"Ctrl+O\"/>\n"
               "    <shortcut action=\"def_open\" keys=\"\"/>\n"
               "</shortcuts>\n");
    // Closing flushes the buffered text; loadShortcuts() opens the same path itself and could
    // otherwise find an incomplete file.
    file.close();

    QWidget window;
    QActionManager manager(&window);
    QAction2* fileNew = manager.createAction(Global, QStringLiteral("file_new"), 0);
    QAction2* fileOpen = manager.createAction(Global, QStringLiteral("file_open"), 1);
    QAction2* defOpen = manager.createAction(Definitions, QStringLiteral("def_open"), 66);
    QAction2* sprAdd = manager.createAction(Sprites, QStringLiteral("spr_add"), 74);
    // Two sequences exist before loading, to tell a cleared entry from an unmentioned one:
    // def_open is named with empty keys and loses F2, while spr_add is not named and keeps F3.
    manager.setShortcut(defOpen, QKeySequence(QStringLiteral("F2")));
    manager.setShortcut(sprAdd, QKeySequence(QStringLiteral("F3")));

    QVERIFY(manager.loadShortcuts(path));
    QCOMPARE(keysOf(fileNew), QStringLiteral("Ctrl+N"));
    QCOMPARE(keysOf(fileOpen), QStringLiteral("Ctrl+O"));  // the later entry wins
    QCOMPARE(keysOf(defOpen), QString());                  // an empty "keys" clears
    QCOMPARE(keysOf(sprAdd), QStringLiteral("F3"));        // not named: kept
}

void TstQActionManager::shortcutsFileRejected_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("prompts");
    // Empty content means that no file is written at all. This is reported by the return value
    // alone, without a prompt, and so is a readable document with the wrong root.
    QTest::newRow("missing file") << QByteArray() << QStringList();
    QTest::newRow("wrong root") << QByteArray("<!DOCTYPE OBRShortcutML><keys><shortcut action=\"file_new\" keys=\"Ctrl+N\"/></keys>")
                                << QStringList();
    // The entry is readable but its element is never closed. F9 must survive, so nothing may be
    // applied until the whole document has been parsed.
    QTest::newRow("malformed") << QByteArray("<shortcuts><shortcut action=\"file_new\" keys=\"Ctrl+N\">")
                               << QStringList{QStringLiteral("critical")};
}

void TstQActionManager::shortcutsFileRejected()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, prompts);
    ScriptedPrompt prompt;
    TempAppFolder folder;
    const QString path = folder.file(QStringLiteral("shortcuts.xml"));
    // The block ends the life of the QFile, which closes and flushes it before loadShortcuts()
    // reads the path.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QWidget window;
    QActionManager manager(&window);
    QAction2* fileNew = manager.createAction(Global, QStringLiteral("file_new"), 0);
    manager.setShortcut(fileNew, QKeySequence(QStringLiteral("F9")));
    QVERIFY(!manager.loadShortcuts(path));
    QCOMPARE(keysOf(fileNew), QStringLiteral("F9"));
    QCOMPARE(prompt.kinds(), prompts);
    // Calling first() on an empty list is not allowed, so the title is checked only in rows that
    // expect a prompt.
    if (!prompts.isEmpty())
        QCOMPARE(prompt.calls.first().title, QStringLiteral("XML"));
}

void TstQActionManager::tableModel()
{
    QWidget window;
    QActionManager manager(&window);
    QAction2* fileNew = manager.createAction(Global, QStringLiteral("file_new"), 0);
    QAction2* defOpen = manager.createAction(Definitions, QStringLiteral("def_open"), 66);
    manager.setShortcut(fileNew, QKeySequence(QStringLiteral("Ctrl+N")));

    // One row per action in creation order, with its description in column 0 and its keys in
    // column 1. Rows outside the range give a null action.
    QCOMPARE(manager.rowCount(), 2);
    QCOMPARE(manager.columnCount(), 2);
    QCOMPARE(manager.action(1), defOpen);
    QVERIFY(!manager.action(2));
    QVERIFY(!manager.action(-1));
    QCOMPARE(manager.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Function"));
    // The section alone selects the header text: asking for section 1 with a vertical orientation
    // still gives "Keys".
    QCOMPARE(manager.headerData(1, Qt::Vertical).toString(), QStringLiteral("Keys"));
    QVERIFY(!manager.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    QCOMPARE(manager.data(manager.index(0, 0)).toString(), QStringLiteral("Create a new project"));
    QCOMPARE(manager.data(manager.index(0, 1)).toString(), QStringLiteral("Ctrl+N"));
    QCOMPARE(manager.data(manager.index(0, 1), Qt::EditRole).toString(), QStringLiteral("Ctrl+N"));
    // An action without a shortcut gives an invalid variant, not an empty string.
    QVERIFY(!manager.data(manager.index(1, 1)).isValid());
    QVERIFY(!manager.data(manager.index(0, 0), Qt::ToolTipRole).isValid());
    QVERIFY(!manager.data(manager.index(0, 1), Qt::DecorationRole).isValid());

    // Editing is limited to the keys column; an invalid index is merely enabled.
    QVERIFY(manager.flags(manager.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(manager.flags(manager.index(0, 0)) & Qt::ItemIsEditable));
    QCOMPARE(manager.flags(QModelIndex()), Qt::ItemFlags(Qt::ItemIsEnabled));

    // An edit reaches the action's real shortcut. Only the edit role writes: the same call with
    // the display role returns false and leaves Ctrl+D in place.
    QVERIFY(manager.setData(manager.index(1, 1), QStringLiteral("Ctrl+D"), Qt::EditRole));
    QCOMPARE(keysOf(defOpen), QStringLiteral("Ctrl+D"));
    QVERIFY(!manager.setData(manager.index(1, 1), QStringLiteral("Ctrl+E"), Qt::DisplayRole));
    QCOMPARE(keysOf(defOpen), QStringLiteral("Ctrl+D"));
    QVERIFY(!manager.setData(QModelIndex(), QStringLiteral("Ctrl+E"), Qt::EditRole));

    // A refused edit still reports true and changes nothing.
    ScriptedPrompt prompt;
    QAction2* other = manager.createAction(Global, QStringLiteral("file_open"), 1);
    // The new action is the third, hence row 2. Ctrl+N is already held by another global action,
    // so the edit meets the same conflict rule as a direct setShortcut() call.
    QVERIFY(manager.setData(manager.index(2, 1), QStringLiteral("Ctrl+N"), Qt::EditRole));
    QVERIFY(!other->link());
    QCOMPARE(prompt.kinds(), QStringList{QStringLiteral("warning")});
}

void TstQActionManager::actionList()
{
    QWidget window;
    QActionManager manager(&window);
    manager.createAction(Global, QStringLiteral("file_new"), 0);
    manager.createAction(Definitions, QStringLiteral("def_open"), 66);
    const int both[] = {0, 7, -1};
    // This action is listed under scope 0 as well as scope 7, so both lists below have two rows,
    // in creation order.
    manager.createAction(both, QStringLiteral("def_global"), 65);
    manager.createAction(Sprites, QStringLiteral("spr_add"), 74);

    QActionList* list = manager.actionList();
    QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
    list->setScope(0);
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->action(0)->key(), QStringLiteral("def_open"));
    QCOMPARE(list->action(1)->key(), QStringLiteral("def_global"));
    QVERIFY(!list->action(2));
    QVERIFY(!list->action(-1));
    QCOMPARE(list->data(list->index(0)).toString(), QStringLiteral("Open definitions from a file"));
    QCOMPARE(list->data(list->index(0), Qt::ToolTipRole).toString(), QStringLiteral("Open definitions from a file"));

    list->setScope(7);
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->action(0)->key(), QStringLiteral("file_new"));
    list->setScope(8);
    QCOMPARE(list->rowCount(), 0);
    // The switches from 0 to 7 and from 7 to 8 each remove two rows and announce them with one
    // signal. The first setScope(0) finds no rows to remove.
    QCOMPARE(removed.count(), 2);
}

// Stands in for an editor. It needs Q_OBJECT because createAction() is given its slots and signal
// as SLOT and SIGNAL strings, which Qt looks up by name at run time.
class Enabler : public QObject
{
    Q_OBJECT
signals:
    void canUndo(bool);
public slots:
    void undo() { ++undos; }
    void toggle(bool on) { toggles << on; }

public:
    int undos = 0;
    QList<bool> toggles;
};

void TstQActionManager::enablingSignal()
{
    QWidget window;
    QActionManager manager(&window);
    Enabler receiver;
    // The connections run both ways: triggering the action calls undo(), and the receiver's
    // canUndo(bool) sets whether the action is enabled.
    QAction2* undo = manager.createAction(Definitions, QStringLiteral("def_undo"), 11, false, &receiver,
                                          SLOT(undo()), SIGNAL(canUndo(bool)));
    // The true makes the action checkable and no enabling signal is given. Each trigger flips the
    // state, starting from unchecked, so the slot receives true and then false.
    QAction2* toggle = manager.createAction(Definitions, QStringLiteral("def_toggle"), 141, true, &receiver,
                                            SLOT(toggle(bool)));
    undo->trigger();
    QCOMPARE(receiver.undos, 1);
    emit receiver.canUndo(false);
    QVERIFY(!undo->isEnabled());
    emit receiver.canUndo(true);
    QVERIFY(undo->isEnabled());
    toggle->trigger();
    toggle->trigger();
    QCOMPARE(receiver.toggles, (QList<bool>{true, false}));
}

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because classes with Q_OBJECT are defined in this .cpp itself.
QTEST_MAIN(TstQActionManager)
#include "tst_qactionmanager.moc"
