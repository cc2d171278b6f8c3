// The taskbar integration's own logic over a layer that records every system
// call: which calls a tab operation makes, which signal each native message
// raises, which image is asked for at which size.

#include "core/base/qwin7tabwidget.h"
#include "core/base/taskbarplatform.h"
#include "core/base/qwin7taskbar.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The id the recording platform hands out on registration and announce() sends back. It lies in
// the range Windows uses for registered messages.
const quint32 ButtonMessage = 0xC123;

// Names a handle by its window's title, so the log reads "RegisterTab(A,main)".
QString nameOf(WId handle)
{
    // A zero handle is a meaningful argument: in SetTabOrder(A,none) it says that no tab follows
    // A.
    if (handle == 0)
        return QStringLiteral("none");
    // The title is looked up at the moment of the call, so a renamed tab appears in the log under
    // its new name.
    QWidget* widget = QWidget::find(handle);
    return widget ? widget->windowTitle() : QStringLiteral("?");
}

// Writes each call as one line into the shared log. The destructor logs Release, which shows when
// the taskbar lets go of the list and that it does so once.
class RecordingList : public TaskbarList
{
public:
    // initialises is the answer hrInit gives, so a test can make the start fail after the list has
    // been created.
    RecordingList(QStringList* log, bool initialises) : m_log(log), m_initialises(initialises) {}
    ~RecordingList() override { *m_log << QStringLiteral("Release"); }

    bool hrInit() override
    {
        *m_log << QStringLiteral("HrInit");
        return m_initialises;
    }
    void setProgressValue(WId window, qint64 done, qint64 total) override
    {
        *m_log << QStringLiteral("SetProgressValue(%1,%2,%3)").arg(nameOf(window)).arg(done).arg(total);
    }
    void setProgressState(WId window, int state) override
    {
        *m_log << QStringLiteral("SetProgressState(%1,%2)").arg(nameOf(window)).arg(state);
    }
    void registerTab(WId tab, WId window) override
    {
        *m_log << QStringLiteral("RegisterTab(%1,%2)").arg(nameOf(tab), nameOf(window));
    }
    void unregisterTab(WId tab) override { *m_log << QStringLiteral("UnregisterTab(%1)").arg(nameOf(tab)); }
    void setTabOrder(WId tab, WId before) override
    {
        *m_log << QStringLiteral("SetTabOrder(%1,%2)").arg(nameOf(tab), nameOf(before));
    }
    void setTabActive(WId tab, WId window) override
    {
        *m_log << QStringLiteral("SetTabActive(%1,%2)").arg(nameOf(tab), nameOf(window));
    }
    void setOverlayIcon(WId window, quintptr icon, const QString& description) override
    {
        *m_log << QStringLiteral("SetOverlayIcon(%1,%2,%3)").arg(nameOf(window)).arg(icon).arg(description);
    }

private:
    // Points at the log of the test object, which must outlive this list because the destructor
    // still writes to it.
    QStringList* m_log;
    bool m_initialises;
};

// Native messages of this layer are TaskbarMessage records.
class RecordingPlatform : public TaskbarPlatform
{
public:
    explicit RecordingPlatform(QStringList* log) : m_log(log) {}

    // This and initialises are read when the announcement arrives, so a test sets them before
    // announce().
    bool createsList = true;
    bool initialises = true;
    // A bit mask of the window manager functions that loadDwm reports as found. It is read while
    // the taskbar is being built, so a test must change it before build() or ready().
    int dwm = DwmInvalidateIconicBitmaps | DwmSetIconicThumbnail | DwmSetIconicLivePreviewBitmap
              | DwmSetWindowAttribute;
    // The size of the last image made into a bitmap.
    QSize bitmapSize;

    quint32 registerWindowMessage(const QString& name) override
    {
        *m_log << QStringLiteral("RegisterWindowMessage(%1)").arg(name);
        return ButtonMessage;
    }
    // The pointer must lead to a TaskbarMessage, as it does in announce() and NativeAccess::send;
    // the record is copied out and no message is refused.
    bool decode(const void* message, TaskbarMessage* decoded) override
    {
        *decoded = *static_cast<const TaskbarMessage*>(message);
        return true;
    }
    // The caller owns the returned list and ends it by deleting it. A null result plays a system
    // that cannot create one.
    TaskbarList* createTaskbarList() override
    {
        *m_log << QStringLiteral("CoCreateInstance");
        return createsList ? new RecordingList(m_log, initialises) : nullptr;
    }
    int loadDwm() override
    {
        *m_log << QStringLiteral("LoadLibrary");
        return dwm;
    }
    void freeDwm() override { *m_log << QStringLiteral("FreeLibrary"); }
    void setWindowAttribute(WId window, quint32 attribute, bool value) override
    {
        *m_log << QStringLiteral("DwmSetWindowAttribute(%1,%2,%3)").arg(nameOf(window)).arg(attribute).arg(value);
    }
    void setIconicThumbnail(WId window, quintptr bitmap) override
    {
        *m_log << QStringLiteral("DwmSetIconicThumbnail(%1,%2)").arg(nameOf(window)).arg(bitmap);
    }
    void setIconicLivePreviewBitmap(WId window, quintptr bitmap) override
    {
        *m_log << QStringLiteral("DwmSetIconicLivePreviewBitmap(%1,%2)").arg(nameOf(window)).arg(bitmap);
    }
    void invalidateIconicBitmaps(WId window) override
    {
        *m_log << QStringLiteral("DwmInvalidateIconicBitmaps(%1)").arg(nameOf(window));
    }
    quintptr toBitmap(const QPixmap& pixmap, bool premultipliedAlpha) override
    {
        // Kept because the log line shows only the alpha mode, while the thumbnail test also needs
        // the size.
        bitmapSize = pixmap.size();
        *m_log << QStringLiteral("toHBITMAP(%1)").arg(premultipliedAlpha ? "premultiplied" : "no alpha");
        // A null pixmap gives handle 0 and uses up no number. Otherwise the counter is raised
        // first, so the first handle in a test is 101.
        return pixmap.isNull() ? 0 : ++m_handles;
    }
    void deleteBitmap(quintptr bitmap) override { *m_log << QStringLiteral("DeleteObject(%1)").arg(bitmap); }
    // Icons draw from the same counter as bitmaps, so no two handles in a test are equal.
    quintptr toIcon(const QPixmap&) override
    {
        *m_log << QStringLiteral("toHICON");
        return ++m_handles;
    }
    void destroyIcon(quintptr icon) override { *m_log << QStringLiteral("DestroyIcon(%1)").arg(icon); }

private:
    QStringList* m_log;
    quintptr m_handles = 100;
};

// Hands a message to a tab window the way the platform's window procedure does.
struct NativeAccess : QWidget
{
    // nativeEvent is protected in QWidget, but a pointer to it may be formed through a derived
    // class. The call is still virtual, so it reaches the override of the widget passed in. The
    // message is taken by value, which gives a local copy whose address can be handed on, and the
    // return value says whether it was handled.
    static bool send(QWidget* widget, TaskbarMessage message)
    {
        qintptr result = 0;
        return (widget->*(&NativeAccess::nativeEvent))(QByteArrayLiteral("test"), &message, &result);
    }
};

TaskbarMessage messageTo(QWidget* window, quint32 id, quintptr wParam = 0, qintptr lParam = 0)
{
    TaskbarMessage message;
    // winId() creates the native window if there is none yet, so a message can be addressed to a
    // widget that was never shown. A null window gives handle 0.
    message.window = window ? window->winId() : 0;
    message.id = id;
    message.wParam = wParam;
    message.lParam = lParam;
    return message;
}

// Lists the tab titles in the taskbar's own order, which makes a move or a removal visible in one
// comparison.
QStringList titles(const QWin7Taskbar& taskbar)
{
    QStringList names;
    for (int i = 0; i < taskbar.count(); ++i)
        names << taskbar.tab(i)->windowTitle();
    return names;
}
}  // namespace

// Each test gets a fresh main window, platform and log from init(), builds the taskbar itself and
// then compares the log with the exact calls expected. Most go through ready(), which clears the
// log, so that they see only the calls of the operation under test.
class TstQWin7Taskbar : public QObject
{
    Q_OBJECT
    QStringList log;
    std::unique_ptr<QWidget> window;
    // Handed to the QWin7Taskbar constructor in each test. Tests keep the pointer only to adjust
    // or read the platform, and cleanup() clears it without deleting it.
    RecordingPlatform* platform = nullptr;
    std::unique_ptr<QWin7Taskbar> taskbar;

    // The object as the controller builds it, its message registered.
    void build()
    {
        // Construction and registration are separate steps; unregisteredIdNeverAnnounces stops
        // after the first.
        taskbar = std::make_unique<QWin7Taskbar>(window.get(), platform);
        taskbar->registerMessage();
    }
    // Sends the registered id through winEvent, as the system does once the taskbar button exists,
    // and returns whether the message was taken.
    bool announce()
    {
        TaskbarMessage message = messageTo(window.get(), ButtonMessage);
        qintptr result = 0;
        return taskbar->winEvent(&message, &result);
    }
    // Gives a taskbar that has its list and the named tabs, without stored images, and an empty
    // log. Settings on the platform must be made before this call.
    void ready(const QStringList& tabs = {})
    {
        build();
        // Has to come before the tabs, since addTab stores nothing until the list exists.
        QVERIFY(announce());
        for (const QString& title : tabs)
            taskbar->addTab(title, QIcon(), QPixmap());
        log.clear();
    }

private slots:
    void init()
    {
        log.clear();
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("main"));
        // The live preview test expects exactly this size in its image request.
        window->resize(320, 240);
        platform = new RecordingPlatform(&log);
    }
    void cleanup()
    {
        // Goes first because it was given the raw window pointer and its destructor still writes
        // to the log.
        taskbar.reset();
        platform = nullptr;
        window.reset();
    }

    void inertBeforeAnnouncement()
    {
        build();
        // Building loads the library and registers the message, but creates no taskbar list yet.
        QCOMPARE(log, (QStringList{"LoadLibrary", "RegisterWindowMessage(TaskbarButtonCreated)"}));
        log.clear();
        taskbar->addTab(QStringLiteral("A"), QIcon(), QPixmap());
        taskbar->updateTab(0, QStringLiteral("B"), QIcon(), QPixmap());
        taskbar->moveTab(0, 0);
        taskbar->setActiveTab(0);
        taskbar->invalidateTab(0);
        taskbar->removeTab(0);
        taskbar->setProgressValue(1, 2);
        taskbar->setProgressState(0);
        taskbar->setOverlayIcon(QString(), QString());
        // addTab did not even remember the tab, so the later calls with index 0 had nothing to act
        // on.
        QCOMPARE(taskbar->count(), 0);
        QCOMPARE(log, QStringList());
        // Another message is left to Qt.
        TaskbarMessage other = messageTo(window.get(), 0x0F);
        qintptr result = 0;
        // False passes the message on; only the registered id is taken here.
        QVERIFY(!taskbar->winEvent(&other, &result));
    }

    void unregisteredIdNeverAnnounces()
    {
        // Before registration the id is unknown: message 0 is not the announcement.
        taskbar = std::make_unique<QWin7Taskbar>(window.get(), platform);
        TaskbarMessage null = messageTo(window.get(), 0);
        qintptr result = 0;
        QVERIFY(!taskbar->winEvent(&null, &result));
        // CoCreateInstance is the first call an announcement makes, so its absence shows that none
        // was recognised.
        QVERIFY(!log.contains(QStringLiteral("CoCreateInstance")));
    }

    void announcement_data()
    {
        QTest::addColumn<bool>("creates");
        QTest::addColumn<bool>("initialises");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("ready");
        QTest::newRow("ready") << true << true << QStringList{"CoCreateInstance", "HrInit"} << true;
        QTest::newRow("no taskbar list") << false << true << QStringList{"CoCreateInstance"} << false;
        // The list exists but refuses to start, so it must be deleted at once: Release follows
        // HrInit.
        QTest::newRow("HrInit fails")
            << true << false << QStringList{"CoCreateInstance", "HrInit", "Release"} << false;
    }
    void announcement()
    {
        QFETCH(bool, creates);
        QFETCH(bool, initialises);
        QFETCH(QStringList, calls);
        QFETCH(bool, ready);
        platform->createsList = creates;
        platform->initialises = initialises;
        build();
        log.clear();
        // Attached before the announcement, because the signal is raised while the message is
        // being handled.
        QSignalSpy initialized(taskbar.get(), &QWin7Taskbar::onInitialize);
        // Handled whether or not the list could be made.
        QVERIFY(announce());
        QCOMPARE(log, calls);
        QCOMPARE(initialized.count(), ready ? 1 : 0);
        // A failed start keeps no list: tabs stay off the taskbar.
        log.clear();
        taskbar->addTab(QStringLiteral("A"), QIcon(), QPixmap());
        QCOMPARE(taskbar->count(), ready ? 1 : 0);
        // With a list, adding the tab leaves calls in the log; without one, it must leave none.
        QCOMPARE(log.isEmpty(), !ready);
    }

    void addTab_data()
    {
        QTest::addColumn<int>("dwm");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("updateCalls");
        // Both attributes are set before the tab is registered. An update touches neither and only
        // asks for new images.
        QTest::newRow("with the window manager")
            << int(TaskbarPlatform::DwmSetWindowAttribute | TaskbarPlatform::DwmInvalidateIconicBitmaps)
            << QStringList{"DwmSetWindowAttribute(A,7,1)", "DwmSetWindowAttribute(A,10,1)", "RegisterTab(A,main)",
                           "SetTabOrder(A,none)"}
            << QStringList{"DwmInvalidateIconicBitmaps(B)"};
        // With no window manager functions the calls to the taskbar list stay the same, the
        // attributes are skipped and an update makes no call at all.
        QTest::newRow("without it") << 0 << QStringList{"RegisterTab(A,main)", "SetTabOrder(A,none)"}
                                    << QStringList{};
    }
    void addTab()
    {
        QFETCH(int, dwm);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, updateCalls);
        // Must precede ready(), which builds the taskbar and so reads the mask.
        platform->dwm = dwm;
        ready();
        // Set before addTab, which takes the window's icon at that moment for a tab without its
        // own.
        window->setWindowIcon(QIcon(QPixmap(16, 16)));
        taskbar->addTab(QStringLiteral("A"), QIcon(), QPixmap());
        QCOMPARE(log, calls);
        // A null icon gives the tab the main window's icon; the window is never shown.
        QWin7TabWidget* tab = taskbar->tab(0);
        // Equal cache keys mean the two icons share the same contents, a stronger check than both
        // being non-null.
        QCOMPARE(tab->windowIcon().cacheKey(), window->windowIcon().cacheKey());
        QVERIFY(!tab->isVisible());
        QVERIFY(!tab->parentWidget());
        // Updating with a null icon sets the null icon, and asks for new images.
        log.clear();
        taskbar->updateTab(0, QStringLiteral("B"), QIcon(), QPixmap());
        // Unlike addTab, updateTab does not fall back to the main window's icon.
        QVERIFY(tab->windowIcon().isNull());
        QCOMPARE(tab->windowTitle(), QStringLiteral("B"));
        // The expected call names B, so the new title is already set when the images are
        // invalidated.
        QCOMPARE(log, updateCalls);
    }

    void tabOperations()
    {
        ready({"A", "B"});
        taskbar->setActiveTab(1);
        taskbar->invalidateTab(0);
        // Renames B to C, so the later lines of the log and the final list show C.
        taskbar->updateTab(1, QStringLiteral("C"), QIcon(), QPixmap());
        taskbar->setProgressValue(3, 7);
        taskbar->setProgressState(0);
        // Outside the list, negative ones too: nothing.
        for (int index : {-1, 2}) {
            taskbar->setActiveTab(index);
            taskbar->invalidateTab(index);
            taskbar->updateTab(index, QStringLiteral("X"), QIcon(), QPixmap());
            taskbar->removeTab(index);
        }
        taskbar->removeTab(0);
        // Only the valid calls appear, in the order made. The eight calls with bad indices left no
        // line.
        QCOMPARE(log, (QStringList{"SetTabActive(B,main)", "DwmInvalidateIconicBitmaps(A)",
                                   "DwmInvalidateIconicBitmaps(C)", "SetProgressValue(main,3,7)",
                                   "SetProgressState(main,0)", "UnregisterTab(A)"}));
        QCOMPARE(titles(*taskbar), QStringList{"C"});
    }

    void moveTab_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("call");
        // The call names the moved tab and the one that now follows it. A ends up last, so there
        // is none.
        QTest::newRow("first to last") << 0 << 2 << QStringList{"B", "C", "A"} << "SetTabOrder(A,none)";
        // C lands at index 0 and A, pushed to index 1, is the tab it now precedes.
        QTest::newRow("last to first") << 2 << 0 << QStringList{"C", "A", "B"} << "SetTabOrder(C,A)";
        QTest::newRow("middle to first") << 1 << 0 << QStringList{"B", "A", "C"} << "SetTabOrder(B,A)";
    }
    void moveTab()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        QFETCH(QString, call);
        ready({"A", "B", "C"});
        taskbar->moveTab(from, to);
        QCOMPARE(titles(*taskbar), order);
        // One move makes a single SetTabOrder call; the tabs that merely shift are not sent again.
        QCOMPARE(log, QStringList{call});
        // The handles follow the list: a message from C still finds C.
        QCOMPARE(taskbar->indexOf(taskbar->tab(0)->winId()), 0);
        // Goes from window to handle to index and back to a window, so it fails if the handles
        // kept the order from before the move.
        QCOMPARE(taskbar->tab(taskbar->indexOf(taskbar->tab(2)->winId()))->windowTitle(), order.at(2));
    }

    void activate_data()
    {
        QTest::addColumn<quintptr>("wParam");
        QTest::addColumn<int>("clicks");
        // Only code 1 counts as a click. Codes 0 and 2 are handled without raising the signal.
        QTest::newRow("WA_INACTIVE") << quintptr(0) << 0;
        QTest::newRow("WA_ACTIVE") << quintptr(1) << 1;
        QTest::newRow("WA_CLICKACTIVE") << quintptr(2) << 0;
        // The high word carries the minimised state, not the code.
        QTest::newRow("WA_ACTIVE, minimised") << quintptr(0x10001) << 1;
    }
    void activate()
    {
        QFETCH(quintptr, wParam);
        QFETCH(int, clicks);
        ready({"A", "B"});
        QSignalSpy clicked(taskbar.get(), &QWin7Taskbar::onTabClick);
        // Sent to the second tab, so the index in the signal must be 1 and cannot pass by being a
        // default of 0. The message counts as handled in each row, click or not.
        QVERIFY(NativeAccess::send(taskbar->tab(1), messageTo(taskbar->tab(1), TaskbarActivate, wParam)));
        QCOMPARE(clicked.count(), clicks);
        if (clicks)
            QCOMPARE(clicked.first().first().toInt(), 1);
    }

    void thumbnailRequest_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("asked");
        QTest::newRow("no stored image: asks") << false << 1;
        QTest::newRow("stored image: does not ask") << true << 0;
    }
    void thumbnailRequest()
    {
        QFETCH(bool, stored);
        QFETCH(int, asked);
        ready();
        // The image given here is kept with the tab and answers thumbnail requests without the
        // signal.
        taskbar->addTab(QStringLiteral("A"), QIcon(), stored ? QPixmap(10, 10) : QPixmap());
        taskbar->addTab(QStringLiteral("B"), QIcon(), QPixmap());
        // Drops the calls made by adding the two tabs.
        log.clear();
        QList<QPair<int, QSize>> requests;
        // getTabImage is a signal with a return value, so the lambda's pixmap travels back through
        // a direct connection to the code that raised it.
        connect(taskbar.get(), &QWin7Taskbar::getTabImage, taskbar.get(), [&](int index, QSize size, bool live) {
            requests.append({index, size});
            if (live)
                return QPixmap();
            return QPixmap(size);
        });
        // The wanted size is packed with the width in the high word and the height in the low one,
        // here 200 by 120.
        const qintptr size = (200 << 16) | 120;
        QVERIFY(NativeAccess::send(taskbar->tab(0), messageTo(taskbar->tab(0), TaskbarIconicThumbnail, 0, size)));
        QCOMPARE(requests.size(), asked);
        if (asked)
            QCOMPARE(requests.first(), qMakePair(0, QSize(200, 120)));
        // A stored image is passed on at its own 10 by 10 and is not scaled to the requested 200
        // by 120.
        QCOMPARE(platform->bitmapSize, stored ? QSize(10, 10) : QSize(200, 120));
        // The bitmap is deleted right after the call that used it, so each request creates and
        // frees one handle.
        QCOMPARE(log, (QStringList{"toHBITMAP(premultiplied)", "DwmSetIconicThumbnail(A,101)", "DeleteObject(101)"}));
    }

    void livePreviewAfterHover()
    {
        ready({"A", "B"});
        // The stored image serves thumbnails only: a live preview always asks.
        taskbar->updateTab(1, QStringLiteral("B"), QIcon(), QPixmap(8, 8));
        // updateTab has just logged an invalidation, which is not part of what is tested here.
        log.clear();
        // Shared by both lambdas, so it records the order between two different signals, which two
        // spies would not show.
        QStringList order;
        connect(taskbar.get(), &QWin7Taskbar::onTabHover, taskbar.get(),
                [&](int index) { order << QStringLiteral("hover %1").arg(index); });
        connect(taskbar.get(), &QWin7Taskbar::getTabImage, taskbar.get(), [&](int index, QSize size, bool live) {
            order << QStringLiteral("image %1 %2x%3 %4").arg(index).arg(size.width()).arg(size.height()).arg(live);
            return QPixmap(size);
        });
        QVERIFY(NativeAccess::send(taskbar->tab(1), messageTo(taskbar->tab(1), TaskbarIconicLivePreview)));
        // The hover comes first, so a listener can switch to the tab before its image is taken.
        // The size is that of the main window, as this message carries none, and the final 1 is
        // the live flag.
        QCOMPARE(order, (QStringList{"hover 1", "image 1 320x240 1"}));
        // A live preview is converted without alpha, whereas a thumbnail uses premultiplied alpha.
        QCOMPARE(log, (QStringList{"toHBITMAP(no alpha)", "DwmSetIconicLivePreviewBitmap(B,101)", "DeleteObject(101)"}));
    }

    void missingFunctionStillFreesBitmap()
    {
        // No window manager function is available, so the finished bitmap cannot be handed over
        // but still has to be deleted.
        platform->dwm = 0;
        ready({"A"});
        connect(taskbar.get(), &QWin7Taskbar::getTabImage, taskbar.get(),
                [](int, QSize size, bool) { return QPixmap(size); });
        // 0x00100010 asks for 16 by 16, one 0x10 in each word.
        QVERIFY(NativeAccess::send(taskbar->tab(0), messageTo(taskbar->tab(0), TaskbarIconicThumbnail, 0, 0x00100010)));
        QCOMPARE(log, (QStringList{"toHBITMAP(premultiplied)", "DeleteObject(101)"}));
    }

    void closeFromThumbnail()
    {
        ready({"A", "B"});
        // The controller closes the project at once, which removes the very
        // tab window whose message is being handled.
        QList<int> closed;
        // A direct connection, so the tab is removed inside the signal. Whatever runs after
        // onTabClose returns must not touch the tab window again.
        connect(taskbar.get(), &QWin7Taskbar::onTabClose, taskbar.get(), [&](int index) {
            closed << index;
            taskbar->removeTab(index);
        });
        // QPointer turns null when its object is deleted, which lets the test look at the tab
        // afterwards.
        QPointer<QWin7TabWidget> tab = taskbar->tab(0);
        QVERIFY(NativeAccess::send(tab, messageTo(tab, TaskbarClose)));
        QCOMPARE(closed, QList<int>{0});
        // No event loop runs between the message and this check, so the window was deleted within
        // the call and not left for later.
        QVERIFY(tab.isNull());
        QCOMPARE(titles(*taskbar), QStringList{"B"});
        QCOMPARE(log, QStringList{"UnregisterTab(A)"});
    }

    void messageFromUnknownWindow()
    {
        ready({"A"});
        QSignalSpy closed(taskbar.get(), &QWin7Taskbar::onTabClose);
        QSignalSpy asked(taskbar.get(), &QWin7Taskbar::getTabImage);
        // Addressed to a window that is no tab: handled, nothing raised.
        QVERIFY(NativeAccess::send(taskbar->tab(0), messageTo(window.get(), TaskbarClose)));
        // The handle inside the message decides which tab is meant, not the widget that receives
        // it. The main window's handle matches no tab, so no image is asked for and no bitmap is
        // made.
        QVERIFY(NativeAccess::send(taskbar->tab(0), messageTo(window.get(), TaskbarIconicThumbnail, 0, 0x00100010)));
        QCOMPARE(closed.count(), 0);
        QCOMPARE(asked.count(), 0);
        QCOMPARE(log, QStringList());
    }

    void repeatedAnnouncement()
    {
        ready({"A", "B"});
        // Created after ready(), so it counts the second announcement alone.
        QSignalSpy initialized(taskbar.get(), &QWin7Taskbar::onInitialize);
        // The system can announce the button again, for instance when Explorer restarts, and the
        // tabs must then be registered with a new list.
        QVERIFY(announce());
        // The old list goes; the new one gets every tab, in order.
        QCOMPARE(log, (QStringList{"Release", "CoCreateInstance", "HrInit", "RegisterTab(A,main)",
                                   "SetTabOrder(A,none)", "RegisterTab(B,main)", "SetTabOrder(B,none)"}));
        // The signal is raised on each successful announcement, not just the first.
        QCOMPARE(initialized.count(), 1);
        QCOMPARE(taskbar->count(), 2);
    }

    void overlayIcon()
    {
        ready();
        // setOverlayIcon takes a file path, so a real image is written here; the folder is removed
        // with its contents at the end of the test.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("overlay.png"));
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        QVERIFY(pixmap.save(file));
        taskbar->setOverlayIcon(file, QStringLiteral("busy"));
        taskbar->setOverlayIcon(file, QStringLiteral("still"));
        // An empty path removes the overlay: icon handle 0 goes to the taskbar and no new icon is
        // made.
        taskbar->setOverlayIcon(QString(), QString());
        // An old icon is destroyed only after its successor has been set, so the taskbar is never
        // left with a destroyed one: 102 is set before 101 goes, and 0 before 102 goes.
        QCOMPARE(log, (QStringList{"toHICON", "SetOverlayIcon(main,101,busy)", "toHICON",
                                   "SetOverlayIcon(main,102,still)", "DestroyIcon(101)", "SetOverlayIcon(main,0,)",
                                   "DestroyIcon(102)"}));
    }

    void destroyedWithTabs()
    {
        ready({"A", "B"});
        QPointer<QWin7TabWidget> first = taskbar->tab(0);
        QPointer<QWin7TabWidget> second = taskbar->tab(1);
        // Destroyed here so that the effects can be checked. The reset in cleanup() then finds an
        // empty pointer and does nothing.
        taskbar.reset();
        QVERIFY(first.isNull() && second.isNull());
        // No UnregisterTab: the windows go with their tabs; the list is released once.
        QCOMPARE(log, (QStringList{"Release", "FreeLibrary"}));
    }
};

// The tests create widgets, so they need the application object that this main function sets up.
QTEST_MAIN(TstQWin7Taskbar)
#include "tst_qwin7taskbar.moc"
