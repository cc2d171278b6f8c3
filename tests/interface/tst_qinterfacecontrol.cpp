/*
 * Exercises controls that build widgets from a kind number, wire them to a receiver and place them
 * on pages. Helper functions map a kind to its slot and signal, its extra data and its widget's
 * setter and getter, so one data-driven test body can run over kinds with different value types.
 * Receiver sits at the far end of the wiring: a widget's change arrives in one of its slots, while
 * its signals push values and the enabled state back. The tests reach the widgets through
 * widget(index) and then check how place() and release() attach, detach or delete them.
 */
#include "core/base/qtranslationunit.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/controls/qinterfacecontrolwidget2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

// An editor stand-in: one value of each type, its change slots count the
// calls, its signals drive the widgets.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // Goes up on every slot call, so a test can tell one report of a change from two reports of
    // the same value.
    int calls = 0;
    QVariant last;

signals:
    void setInt(int);
    void setDouble(double);
    void setText(const QString&);
    void setBool(bool);
    void enabled(bool);

public slots:
    void intChanged(int v) { ++calls, last = v; }
    void doubleChanged(double v) { ++calls, last = v; }
    void textChanged(const QString& v) { ++calls, last = v; }
    void boolChanged(bool v) { ++calls, last = v; }
};

namespace {
// Text ids for the combo items, ended by -1, which makes no item itself: these five numbers give
// four items. Id 327 yields an item with empty text.
const int ComboIds[] = {327, 190, 191, 192, -1};

// The two connection strings for one kind, seen from the receiver: the slot that takes the
// widget's changes and the signal that drives the widget. Both point to string literals, so
// nothing has to be freed.
struct Wiring
{
    const char* slot;
    const char* signal;
};

// Kinds are grouped by value type: 3, 5 and 8 carry an int, 4 and 9 a string. The text entries say
// QString rather than const QString& because that is the normalized form Qt uses for signatures.
// Other kinds get two null pointers.
Wiring wiringFor(int kind)
{
    switch (kind) {
    case 3:
    case 5:
    case 8:
        return {SLOT(intChanged(int)), SIGNAL(setInt(int))};
    case 6:
        return {SLOT(doubleChanged(double)), SIGNAL(setDouble(double))};
    case 4:
    case 9:
        return {SLOT(textChanged(QString)), SIGNAL(setText(QString))};
    case 7:
        return {SLOT(boolChanged(bool)), SIGNAL(setBool(bool))};
    default:
        return {nullptr, nullptr};
    }
}

// The result is untyped, so the kind alone decides how it must be read: an id list for 8 and 9, an
// IntRange for 3 and 5, null otherwise. Both objects have static lifetime, so the pointer stays
// valid after the call. The cast to const void* gives the branches a common type, as an int
// pointer and an IntRange pointer have none.
const void* extraFor(int kind)
{
    static const QInterfaceControlWidgetBase::IntRange range{0, 100};
    return kind == 8 || kind == 9 ? static_cast<const void*>(ComboIds) : kind == 3 || kind == 5 ? &range : nullptr;
}

// Sets a value widget's value as the user would, through its own setter.
void setValue(QWidget* widget, int kind, const QVariant& value)
{
    // The casts are unchecked, so the kind must be the one the widget was made with. Signals are
    // not blocked, so a real change travels through the control's connections just like user
    // input.
    switch (kind) {
    case 3:
        static_cast<QScrollBar*>(widget)->setValue(value.toInt());
        break;
    case 4:
        static_cast<QLineEdit*>(widget)->setText(value.toString());
        break;
    case 5:
        static_cast<QSpinBox*>(widget)->setValue(value.toInt());
        break;
    case 6:
        static_cast<QDoubleSpinBox*>(widget)->setValue(value.toDouble());
        break;
    case 7:
        static_cast<QCheckBox*>(widget)->setChecked(value.toBool());
        break;
    case 8:
        // For kind 8 the value is the item's index, not its text; kind 9 below uses the edit text
        // instead and leaves the list alone.
        static_cast<QComboBox*>(widget)->setCurrentIndex(value.toInt());
        break;
    case 9:
        static_cast<QComboBox*>(widget)->setEditText(value.toString());
        break;
    }
}

// Reads back the same property that setValue() writes, in the same type, so the result can be
// compared directly with the QVariant from the test row. An unlisted kind gives an invalid
// QVariant.
QVariant valueOf(QWidget* widget, int kind)
{
    switch (kind) {
    case 3:
        return static_cast<QScrollBar*>(widget)->value();
    case 4:
        return static_cast<QLineEdit*>(widget)->text();
    case 5:
        return static_cast<QSpinBox*>(widget)->value();
    case 6:
        return static_cast<QDoubleSpinBox*>(widget)->value();
    case 7:
        return static_cast<QCheckBox*>(widget)->isChecked();
    case 8:
        return static_cast<QComboBox*>(widget)->currentIndex();
    case 9:
        return static_cast<QComboBox*>(widget)->currentText();
    }
    return QVariant();
}

void emitValue(Receiver& receiver, int kind, const QVariant& value)
{
    // The grouping has to match wiringFor(): emitting a signal other than the one connected for
    // the kind would leave the widgets unchanged.
    switch (kind) {
    case 3:
    case 5:
    case 8:
        emit receiver.setInt(value.toInt());
        break;
    case 6:
        emit receiver.setDouble(value.toDouble());
        break;
    case 4:
    case 9:
        emit receiver.setText(value.toString());
        break;
    case 7:
        emit receiver.setBool(value.toBool());
        break;
    }
}
}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The controls are local to each test, so no widget state carries over
// between rows.
class TestInterfaceControl : public QObject
{
    Q_OBJECT
private slots:
    // An empty class name marks a kind for which no widget is expected, here 0 and 14.
    void factoryMakesTheKindsWidget_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::newRow("tool button") << 1 << "QToolButton";
        QTest::newRow("label") << 2 << "QLabel";
        QTest::newRow("scroll bar") << 3 << "QScrollBar";
        QTest::newRow("line edit") << 4 << "QLineEdit";
        QTest::newRow("spin box") << 5 << "QSpinBox";
        QTest::newRow("double spin box") << 6 << "QDoubleSpinBox";
        QTest::newRow("check box") << 7 << "QCheckBox";
        QTest::newRow("combo box") << 8 << "QComboBox";
        QTest::newRow("editable combo box") << 9 << "QComboBox";
        QTest::newRow("list view") << 10 << "QListView";
        QTest::newRow("tree view") << 11 << "QTreeView";
        QTest::newRow("separator") << 13 << "QFrame";
        QTest::newRow("kind 0") << 0 << "";
        QTest::newRow("kind 14") << 14 << "";
    }
    void factoryMakesTheKindsWidget()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);
        // Null receiver, slot and signals leave the control unwired, so only the creation of the
        // widget is tested.
        QInterfaceControlWidget control(kind, 327, nullptr, nullptr, nullptr, nullptr);
        QWidget* widget = control.widget(0);
        if (className.isEmpty()) {
            QVERIFY(!widget);
            // With no widget to place, place() has to return null even though the page and the
            // size are valid.
            QWidget page;
            QVERIFY(!control.place(&page, "none", 0, 0, 10, 10, nullptr));
            return;
        }
        QVERIFY(widget);
        // Compares the exact class name, so a subclass with its own meta-object would not pass.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
        // A new widget has no parent; it gets one only when it is placed.
        QVERIFY(!widget->parent());
        if (kind == 9)
            QVERIFY(static_cast<QComboBox*>(widget)->isEditable());
        if (kind == 8)
            QVERIFY(!static_cast<QComboBox*>(widget)->isEditable());
        if (kind == 3)
            QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);
        if (kind == 11)
            QVERIFY(static_cast<QTreeView*>(widget)->isHeaderHidden());
        if (kind == 13)
            QCOMPARE(static_cast<QFrame*>(widget)->frameShadow(), QFrame::Sunken);
    }

    void spinRanges()
    {
        // Without extra data the spin box falls back to -99999 to 99999, which is wider than Qt's
        // own default of 0 to 99.
        QInterfaceControlWidget plain(5, 327, nullptr, nullptr, nullptr, nullptr);
        auto* spin = static_cast<QSpinBox*>(plain.widget(0));
        QCOMPARE(spin->minimum(), -99999);
        QCOMPARE(spin->maximum(), 99999);

        static const QInterfaceControlWidgetBase::IntRange range{0, 65535};
        QInterfaceControlWidget ranged(5, 327, nullptr, nullptr, nullptr, nullptr, &range);
        spin = static_cast<QSpinBox*>(ranged.widget(0));
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 65535);

        QInterfaceControlWidget plainDouble(6, 327, nullptr, nullptr, nullptr, nullptr);
        auto* dspin = static_cast<QDoubleSpinBox*>(plainDouble.widget(0));
        QCOMPARE(dspin->decimals(), 4);
        QCOMPARE(dspin->minimum(), -99999.0);
        QCOMPARE(dspin->maximum(), 99999.0);

        // The three numbers are minimum, maximum and step. The number of decimals is not part of
        // the range and stays at 4, as for the plain control.
        static const QInterfaceControlWidgetBase::DoubleRange scale{0.0, 100.0, 0.1};
        QInterfaceControlWidget rangedDouble(6, 327, nullptr, nullptr, nullptr, nullptr, &scale);
        dspin = static_cast<QDoubleSpinBox*>(rangedDouble.widget(0));
        QCOMPARE(dspin->minimum(), 0.0);
        QCOMPARE(dspin->maximum(), 100.0);
        QCOMPARE(dspin->singleStep(), 0.1);
        QCOMPARE(dspin->decimals(), 4);
    }

    void comboItemsFromTextIds()
    {
        QTranslationUnit texts;
        QInterfaceControlWidget control(8, 327, nullptr, nullptr, nullptr, nullptr, ComboIds);
        auto* combo = static_cast<QComboBox*>(control.widget(0));
        // Four items from five array entries: index 0 comes from id 327, index 1 from 190 and
        // index 3 from 192.
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(0), QString());
        QCOMPARE(combo->itemText(1), texts.text(UiText::AnimationVertically));
        QCOMPARE(combo->itemText(3), texts.text(UiText::AnimationBoth));
        // A retranslation rebuilds the list, without doubling it.
        combo->setCurrentIndex(2);
        // This control has text id 10 in place of 327. Its count must still be 4 after
        // retranslate(), not 8, so items may not be appended to the old ones.
        QInterfaceControlWidget captioned(8, 10, nullptr, nullptr, nullptr, nullptr, ComboIds);
        captioned.retranslate(&texts);
        QCOMPARE(static_cast<QComboBox*>(captioned.widget(0))->count(), 4);
    }

    void listViewOptions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("uniform");
        QTest::addColumn<bool>("extended");
        QTest::newRow("icons, extended") << 1 << true << true;
        QTest::newRow("list, single") << 0 << false << false;
    }
    void listViewOptions()
    {
        QFETCH(int, mode);
        QFETCH(bool, uniform);
        QFETCH(bool, extended);
        // The options live on the stack and are declared before the control, so they outlast it
        // whether or not it keeps the pointer.
        const QInterfaceControlWidgetBase::ListOptions options{mode, uniform, extended};
        QInterfaceControlWidget control(10, 327, nullptr, nullptr, nullptr, nullptr, &options);
        auto* view = static_cast<QListView*>(control.widget(0));
        // Mode 1 selects icons; the other row uses 0 and expects the plain list.
        QCOMPARE(view->viewMode(), mode == 1 ? QListView::IconMode : QListView::ListMode);
        QCOMPARE(view->uniformItemSizes(), uniform);
        QCOMPARE(view->selectionMode(),
                 extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    }

    // Follows one value both ways. Emitting setInt(42) sets the spin box, whose own change signal
    // then calls intChanged(), so the receiver hears back once. Setting 7 on the widget reports
    // straight to the receiver.
    void oneCopyFollowsAndReports()
    {
        Receiver receiver;
        QInterfaceControlWidget control(5, 327, &receiver, SLOT(intChanged(int)), SIGNAL(setInt(int)),
                                        SIGNAL(enabled(bool)));
        auto* spin = static_cast<QSpinBox*>(control.widget(0));
        emit receiver.setInt(42);
        QCOMPARE(spin->value(), 42);
        QCOMPARE(receiver.calls, 1);
        spin->setValue(7);
        QCOMPARE(receiver.last, QVariant(7));
        emit receiver.enabled(false);
        QVERIFY(!spin->isEnabled());
    }

    // The two values of a row must differ from each other and the first from the widget's starting
    // value, because setting an equal value emits no change and the call counts would be off. The
    // scroll bar's zeros are placeholders that the test replaces.
    void twoCopiesStayInStep_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::newRow("scroll bar") << 3 << QVariant(0) << QVariant(0);
        QTest::newRow("line edit") << 4 << QVariant("abc") << QVariant("xyz");
        QTest::newRow("spin box") << 5 << QVariant(12) << QVariant(34);
        QTest::newRow("double spin box") << 6 << QVariant(1.5) << QVariant(-2.25);
        QTest::newRow("check box") << 7 << QVariant(true) << QVariant(false);
        QTest::newRow("combo box") << 8 << QVariant(2) << QVariant(3);
        QTest::newRow("editable combo box") << 9 << QVariant("left") << QVariant("right");
    }
    void twoCopiesStayInStep()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        Receiver receiver;
        const Wiring wiring = wiringFor(kind);
        QInterfaceControlWidget2 control(kind, 327, &receiver, wiring.slot, wiring.signal, SIGNAL(enabled(bool)),
                                         extraFor(kind));
        // Indexes 0 and 1 are the two copies; they must be distinct objects, or the comparisons
        // below would hold trivially.
        QWidget* a = control.widget(0);
        QWidget* b = control.widget(1);
        QVERIFY(a && b && a != b);
        if (kind == 3) {
            // A scroll bar's range is set by its editor.
            static_cast<QScrollBar*>(a)->setRange(0, 100);
            // Both copies need the same range, otherwise one could clamp a value that the other
            // accepts. The new values 30 and 60 lie inside it and differ from the starting 0.
            static_cast<QScrollBar*>(b)->setRange(0, 100);
            first = 30;
            second = 60;
        }

        // The change in one copy moves the other, but the receiver may hear of it only once. For
        // the spin box row, 12 set on the first copy gives 12 in the second and one call, not two.
        setValue(a, kind, first);
        QCOMPARE(valueOf(b, kind), first);
        QCOMPARE(receiver.calls, 1);
        QCOMPARE(receiver.last, first);

        // The same in the other direction, which shows that neither copy is the leading one.
        setValue(b, kind, second);
        QCOMPARE(valueOf(a, kind), second);
        QCOMPARE(receiver.calls, 2);
        QCOMPARE(receiver.last, second);

        // The same value again is no change.
        setValue(b, kind, second);
        QCOMPARE(receiver.calls, 2);

        // The editor's signal reaches both copies; its echo counts once.
        emitValue(receiver, kind, first);
        QCOMPARE(valueOf(a, kind), first);
        QCOMPARE(valueOf(b, kind), first);
        QCOMPARE(receiver.calls, 3);

        // One enabled signal has to switch both copies, off and on again.
        emit receiver.enabled(false);
        QVERIFY(!a->isEnabled());
        QVERIFY(!b->isEnabled());
        emit receiver.enabled(true);
        QVERIFY(a->isEnabled() && b->isEnabled());
    }

    void twoLabelsFollowAlike()
    {
        Receiver receiver;
        // A label only displays, so its slot is null and values flow one way, from the receiver's
        // setText to both copies.
        QInterfaceControlWidget2 control(2, 327, &receiver, nullptr, SIGNAL(setText(QString)), nullptr);
        emit receiver.setText("3 / 12");
        QCOMPARE(static_cast<QLabel*>(control.widget(0))->text(), QStringLiteral("3 / 12"));
        QCOMPARE(static_cast<QLabel*>(control.widget(1))->text(), QStringLiteral("3 / 12"));
    }

    void placementIsExact_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("given size") << 100 << 20;
        // A negative size stands for "use the size hint"; the test decides between the two cases
        // by the width alone.
        QTest::newRow("no size keeps the size hint") << -1 << -1;
    }
    void placementIsExact()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QWidget page;
        page.resize(300, 300);
        QInterfaceControlWidget control(4, 327, nullptr, nullptr, nullptr, nullptr);
        // One call sets the parent, object name, position and size, and returns the widget that
        // widget(0) also gives.
        QWidget* widget = control.place(&page, "air_name", 10, 40, w, h, nullptr);
        QCOMPARE(widget, control.widget(0));
        QCOMPARE(widget->parentWidget(), &page);
        QCOMPARE(widget->objectName(), QStringLiteral("air_name"));
        QCOMPARE(widget->pos(), QPoint(10, 40));
        const QSize expected = w < 0 ? widget->sizeHint() : QSize(w, h);
        QCOMPARE(widget->size(), expected);
        if (w >= 0) {
            // Minimum and maximum equal the given size, so the widget is fixed at 100 by 20 and a
            // layout or resize cannot stretch it.
            QCOMPARE(widget->minimumSize(), expected);
            QCOMPARE(widget->maximumSize(), expected);
        } else {
            QVERIFY(widget->width() > 0 && widget->height() > 0);
        }

        // Releasing detaches the widget without destroying it: it can still be queried afterwards,
        // while the page no longer finds it among its children. A widget left on the page would be
        // deleted together with it.
        control.release();
        QVERIFY(!widget->parent());
        QVERIFY(page.findChildren<QLineEdit*>().isEmpty());
    }

    void twoCopyPlacementOrder()
    {
        QWidget first, second, third;
        QInterfaceControlWidget2 control(7, 327, nullptr, nullptr, nullptr, nullptr);
        // Placements are handed out in order: the first call gives copy 0, the second copy 1, and
        // later calls keep giving copy 1 until a release starts the order over.
        QCOMPARE(control.place(&first, "c", 0, 0, 10, 10, nullptr), control.widget(0));
        QCOMPARE(control.place(&second, "c", 0, 0, 10, 10, nullptr), control.widget(1));
        // A third placement moves the second copy.
        QCOMPARE(control.place(&third, "c", 0, 0, 10, 10, nullptr), control.widget(1));
        QCOMPARE(control.widget(1)->parentWidget(), &third);
        // The extra placement took the second copy from its page but must leave the first where it
        // was.
        QCOMPARE(control.widget(0)->parentWidget(), &first);

        control.release();
        QVERIFY(!control.widget(0)->parent() && !control.widget(1)->parent());
        // After a release the first copy comes first again.
        QCOMPARE(control.place(&third, "c", 0, 0, 10, 10, nullptr), control.widget(0));
        control.release();
    }

    // Unlike the controls with one or two fixed copies, this one makes a new button for each
    // placement, so widget(index) counts placements. Three pages give indexes 0 to 2; 3 and -1
    // return null.
    void actionButtonsPerPlacement()
    {
        const int scopes[] = {7, -1};
        QAction2 action(nullptr, 0, scopes);
        action.setText("Add");
        QWidget a, b, c;
        QInterfaceControlAction control(&action);
        QCOMPARE(control.kind(), 1);
        // A QPointer turns null when its widget is destroyed, so the deletion can be checked after
        // the release without touching freed memory.
        QList<QPointer<QWidget>> buttons;
        for (QWidget* page : {&a, &b, &c})
            buttons << control.place(page, "spr_add", 4, 4, 24, 24, nullptr);
        QCOMPARE(control.widget(2), buttons[2].data());
        QVERIFY(!control.widget(3));
        QVERIFY(!control.widget(-1));
        auto* button = static_cast<QToolButton*>(buttons[1].data());
        // The button shows the shared action itself, so text and state come from that one
        // QAction2.
        QCOMPARE(button->defaultAction(), &action);
        QCOMPARE(button->parentWidget(), &b);
        QCOMPARE(button->objectName(), QStringLiteral("spr_add"));
        QVERIFY(button->width() >= 24 && button->height() >= 24);

        // Here a release deletes the buttons instead of detaching them. The pointers are checked
        // with no event loop in between, so the deletion has to be immediate.
        control.release();
        for (const QPointer<QWidget>& placed : buttons)
            QVERIFY(placed.isNull());
        QVERIFY(!control.widget(0));
    }

    void buttonsOfADeletedPageAreNotDeletedTwice()
    {
        const int scopes[] = {7, -1};
        QAction2 action(nullptr, 0, scopes);
        QInterfaceControlAction control(&action);
        auto* page = new QWidget;
        control.place(page, "x", 0, 0, -1, -1, nullptr);
        // Deleting the page also deletes its child button. The control must notice: widget(0)
        // becomes null, and the release below must not delete the button again.
        delete page;
        QVERIFY(!control.widget(0));
        control.release();
    }

    // Id 327 is the one row whose text is left to the editor. The neighbouring 326 and also 0 are
    // ordinary ids whose text comes from the table.
    void retranslateKeepsOwnTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("textId");
        QTest::addColumn<bool>("takesTableText");
        QTest::newRow("label without text") << 2 << 327 << false;
        QTest::newRow("label with text") << 2 << 91 << true;
        QTest::newRow("check box with text") << 7 << 101 << true;
        QTest::newRow("tool button with text") << 1 << 0 << true;
        QTest::newRow("id 326") << 2 << 326 << true;
    }
    void retranslateKeepsOwnTexts()
    {
        QFETCH(int, kind);
        QFETCH(int, textId);
        QFETCH(bool, takesTableText);
        QTranslationUnit texts;
        Receiver receiver;
        // Only the label is wired to setText; the row with id 91 shows that even a wired label
        // takes the table text when it has an id of its own.
        QInterfaceControlWidget control(kind, textId, &receiver, nullptr,
                                        kind == 2 ? SIGNAL(setText(QString)) : nullptr, nullptr);
        QWidget* widget = control.widget(0);
        // QAbstractButton is the common base of the check box and the tool button, so one cast
        // serves both.
        auto textOf = [&] {
            return kind == 2 ? static_cast<QLabel*>(widget)->text() : static_cast<QAbstractButton*>(widget)->text();
        };
        // The text is set first so that the check can tell a kept text from a replaced one.
        if (kind == 2)
            static_cast<QLabel*>(widget)->setText("set by the editor");
        else
            static_cast<QAbstractButton*>(widget)->setText("set by the editor");
        control.retranslate(&texts);
        QCOMPARE(textOf(), takesTableText ? texts.text(uint(textId)) : QStringLiteral("set by the editor"));
    }
};

// The .moc include that follows is needed because classes with Q_OBJECT are defined in this source
// file rather than in a header.
QTEST_MAIN(TestInterfaceControl)
#include "tst_qinterfacecontrol.moc"
