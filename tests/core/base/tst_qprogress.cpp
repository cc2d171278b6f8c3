/*
 * Drives the progress dialog through its step slot, through a signal connection and through its
 * own setRange and setValue, with a recorder in place of the taskbar. A step carries a bool by
 * reference, in which the dialog answers whether the operation should go on; Worker plays the
 * operation and stops at the first refusal. The checks read the dialog's range, value and
 * visibility, and what reached the recorder. A recorder is declared before its dialog, because the
 * dialog still reports to it while being destroyed.
 */
#include "core/base/qprogress.h"
#include "core/base/qwin7taskbar.h"

#include <QtTest>

namespace {

// Stands in for the real taskbar with a null window. The overrides keep their arguments in call
// order and never call the base class, so the tests can compare whole lists.
class RecordingTaskbar : public QWin7Taskbar
{
public:
    RecordingTaskbar() : QWin7Taskbar(nullptr) {}
    QList<QPair<int, int>> values;
    QList<int> states;
    void setProgressValue(int done, int total) override { values.append({done, total}); }
    void setProgressState(int state) override { states.append(state); }
};

class Worker : public QObject
{
    Q_OBJECT
public:
    // Emits every step and stops at the first one the receiver refuses.
    int run(uint total)
    {
        // The bound is inclusive: run(3) emits steps 0, 1, 2 and 3, four signals in all.
        for (uint i = 0; i <= total; ++i) {
            bool goOn = true;
            // Receivers must be connected directly, since goOn is a local passed by reference and
            // is read as soon as emit returns.
            emit progress(i, total, goOn);
            if (!goOn)
                return int(i);
        }
        return -1;
    }
signals:
    void progress(uint current, uint total, bool& flag);
};

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT
private slots:
    void firstStepSetsRangeAndShows_data()
    {
        // With total 0 the minimum and maximum are both 0, which Qt draws as a busy indicator.
        QTest::addColumn<uint>("total");
        QTest::newRow("busy indicator") << 0u;
        QTest::newRow("ten steps") << 10u;
    }

    void firstStepSetsRangeAndShows()
    {
        QFETCH(uint, total);
        RecordingTaskbar taskbar;
        QProgress dialog(nullptr, QStringLiteral("Loading project..."), &taskbar);
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Loading project..."));
        QVERIFY(!dialog.isVisible());
        // Starts as the opposite of the expected answer, so a true can only have been written by
        // the dialog.
        bool flag = false;
        dialog.onProgress(0, total, flag);
        QVERIFY(flag);
        QCOMPARE(dialog.minimum(), 0);
        QCOMPARE(dialog.maximum(), int(total));
        QVERIFY(dialog.isVisible());
        QCOMPARE(taskbar.values, (QList<QPair<int, int>>{{0, int(total)}}));
    }

    void laterStepsKeepTheRange()
    {
        RecordingTaskbar taskbar;
        QProgress dialog(nullptr, QString(), &taskbar);
        bool flag = false;
        dialog.onProgress(5, 10, flag);
        QVERIFY(flag);
        // Only step 0 sets the range. Starting at step 5 of 10 leaves QProgressDialog's default
        // maximum of 100, so the taskbar gets 5 of 100.
        QCOMPARE(dialog.maximum(), 100);
        QCOMPARE(dialog.value(), 5);
        QCOMPARE(taskbar.values, (QList<QPair<int, int>>{{5, 100}}));
    }

    void lastStepStillGoesOn()
    {
        RecordingTaskbar taskbar;
        QProgress dialog(nullptr, QString(), &taskbar);
        bool flag = false;
        dialog.onProgress(0, 4, flag);
        dialog.onProgress(4, 4, flag);
        QVERIFY(flag);
        // Reaching the maximum hides the dialog, but that must not read as a cancellation.
        QVERIFY(!dialog.isVisible());
    }

    void cancellationStopsTheOperation()
    {
        RecordingTaskbar taskbar;
        QProgress dialog(nullptr, QString(), &taskbar);
        Worker worker;
        // Slots run in connection order, so the dialog accepts step 3 before the lambda cancels
        // it. The refusal comes with step 4, hence run returns 4.
        connect(&worker, &Worker::progress, &dialog, &QProgress::onProgress);
        // the user presses cancel while step 3 is shown
        connect(&worker, &Worker::progress, &dialog, [&](uint current, uint, bool&) {
            if (current == 3)
                dialog.cancel();
        });
        QCOMPARE(worker.run(10), 4);
        bool flag = true;
        dialog.onProgress(5, 10, flag);
        QVERIFY(!flag);
        // even the step that reaches the maximum keeps the cancellation
        flag = true;
        dialog.onProgress(10, 10, flag);
        QVERIFY(!flag);
    }

    void throughTheSignal()
    {
        RecordingTaskbar taskbar;
        QProgress dialog(nullptr, QString(), &taskbar);
        Worker worker;
        // A string-based connection is matched at run time and returns false on a mismatch, so the
        // parameter lists must agree with the declarations.
        QVERIFY(connect(&worker, SIGNAL(progress(uint,uint,bool&)), &dialog, SLOT(onProgress(uint,uint,bool&))));
        QCOMPARE(worker.run(3), -1);
        QCOMPARE(taskbar.values.size(), 4);
        QCOMPARE(taskbar.values.last(), qMakePair(3, 3));
    }

    void drivenDirectly()
    {
        RecordingTaskbar taskbar;
        QProgress dialog(nullptr, QString(), &taskbar);
        dialog.setRange(0, 3);
        QVERIFY(dialog.setValue(0));
        QVERIFY(dialog.setValue(1));
        dialog.cancel();
        QVERIFY(!dialog.setValue(2));
    }

    void destructionClearsTheTaskbar()
    {
        RecordingTaskbar taskbar;
        {
            QProgress dialog(nullptr, QString(), &taskbar);
        }
        // The single state 0 comes from the destructor; building the dialog reports neither a
        // state nor a value.
        QCOMPARE(taskbar.states, QList<int>{0});
        QVERIFY(taskbar.values.isEmpty());
    }

    // A delayed dialog stays hidden through a quick operation and takes no
    // events meanwhile; once the operation looks long it shows and does.
    void delayedDialogShowsOnlyForALongOperation_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("shown");
        QTest::newRow("looks long") << 0 << true;
        QTest::newRow("quick") << 60000 << false;
    }

    void delayedDialogShowsOnlyForALongOperation()
    {
        QFETCH(int, delay);
        QFETCH(bool, shown);
        RecordingTaskbar taskbar;
        QProgress dialog(nullptr, QString(), &taskbar);
        dialog.showAfter(delay);
        bool flag = false;
        dialog.onProgress(0, 10, flag);
        QVERIFY(flag);
        // Step 0 never shows a delayed dialog, even with delay 0; the decision falls on a later
        // step.
        QVERIFY(!dialog.isVisible());
        bool delivered = false;
        // A zero timer fires only when events are processed, so delivered tells whether onProgress
        // let events run.
        QTimer::singleShot(0, &dialog, [&delivered] { delivered = true; });
        dialog.onProgress(5, 10, flag);
        QVERIFY(flag);
        QCOMPARE(dialog.isVisible(), shown);
        QCOMPARE(delivered, shown);
    }

    void withoutTaskbar()
    {
        QProgress dialog(nullptr, QString(), nullptr);
        bool flag = false;
        dialog.onProgress(0, 2, flag);
        QVERIFY(flag);
    }
};

QTEST_MAIN(TestProgress)
#include "tst_qprogress.moc"
