// The issue list: which message texts name a location, and which file and
// line a double click reports.

#include "core/base/qmessages.h"
#include "services/errordlg.h"

#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Feeds messages to an ErrorDlg through a QMessages model, emits the list view's own signals, and
// watches itemClicked with a QSignalSpy. The location tests check how a message text is split into
// file and line; the others cover a missing model, the signals that must be ignored, the form
// itself and a model that changes or goes away. The dialog gets its model through setModel and has
// to work before one is set.
class TstErrorDlg : public QObject
{
    Q_OBJECT
private slots:
    // Message texts count lines from 1 and the signal from 0, so "(120)" is expected as 119. Rows
    // that report nothing carry an empty file and 0, which location() does not read.
    void location_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QString>("file");
        QTest::addColumn<uint>("line");
        QTest::newRow("loader message")
            << QStringLiteral("%1(%2): Unknown identifier '%3'").arg(QStringLiteral("chars/ninja/ninja.cns")).arg(120).arg("x")
            << true << "chars/ninja/ninja.cns" << 119u;
        QTest::newRow("bare location") << "ninja.air(7)" << true << "ninja.air" << 6u;
        // The text in front of the number must contain a dot to count as a file name.
        QTest::newRow("no dot before the number") << "readme(3): note" << false << QString() << 0u;
        QTest::newRow("no number") << "Open project - kfm.def" << false << QString() << 0u;
        // Everything before the number is taken as the file, leading words included; no attempt is
        // made to find where the name starts.
        QTest::newRow("text before the file stays") << "Error in x.def(3)" << true << "Error in x.def" << 2u;
        // An earlier number in parentheses becomes part of the file, and only 5 is read as the
        // line, reported as 4.
        QTest::newRow("the last number is the line") << "a.def(1) then b.cns(5)" << true << "a.def(1) then b.cns"
                                                      << 4u;
        // Never one below 0, which would wrap to the largest line.
        QTest::newRow("line 0") << "x.def(0)" << true << "x.def" << 0u;
        // 99999999999 does not fit an unsigned 32-bit number, so nothing is reported rather than a
        // wrong line.
        QTest::newRow("number past the range") << "x.def(99999999999)" << false << QString() << 0u;
        QTest::newRow("not at the start") << "(x.def(3)" << true << "(x.def" << 2u;
    }
    void location()
    {
        QFETCH(QString, text);
        QFETCH(bool, reported);
        QFETCH(QString, file);
        QFETCH(uint, line);
        QMessages messages;
        messages.addWarning(text);
        ErrorDlg dialog(nullptr);
        dialog.setModel(&messages);
        QSignalSpy clicked(&dialog, &ErrorDlg::itemClicked);
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list);
        // As the list view reports a double click.
        emit list->doubleClicked(messages.index(0));
        QCOMPARE(clicked.count(), reported ? 1 : 0);
        // The arguments are read only when a signal is expected, since first() on an empty spy is
        // not allowed.
        if (reported) {
            QCOMPARE(clicked.first().at(0).toString(), file);
            QCOMPARE(clicked.first().at(1).toUInt(), line);
        }
    }

    void noModelReportsNothing()
    {
        ErrorDlg dialog(nullptr);
        QSignalSpy clicked(&dialog, &ErrorDlg::itemClicked);
        // Calls the handler directly with an invalid index and no model set; it must return
        // without looking up a message.
        dialog.doubleClicked(QModelIndex());
        QCOMPARE(clicked.count(), 0);
    }

    void onlyDoubleClickOpens()
    {
        QMessages messages;
        messages.addError(QStringLiteral("kfm.cns(3): Unknown identifier 'x'"));
        ErrorDlg dialog(nullptr);
        dialog.setModel(&messages);
        QSignalSpy clicked(&dialog, &ErrorDlg::itemClicked);
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        // The text names a valid location, so silence here comes from the kind of signal alone.
        // Views emit activated for Enter, and on some platforms for a single click.
        emit list->activated(messages.index(0));
        emit list->clicked(messages.index(0));
        QCOMPARE(clicked.count(), 0);
    }

    void form()
    {
        QWidget parent;
        ErrorDlg dialog(&parent);
        QCOMPARE(dialog.objectName(), QStringLiteral("ErrorDlg"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Issues"));
        QCOMPARE(dialog.minimumSize(), QSize(400, 300));
        QVERIFY(dialog.isModal() == false);
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Close);
        // Close only hides the window.
        dialog.show();
        buttons->button(QDialogButtonBox::Close)->click();
        QVERIFY(!dialog.isVisible());
        // Blanks the title first, so that it can only come back through retranslate().
        dialog.setWindowTitle(QString());
        dialog.retranslate();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Issues"));
    }

    void listFollowsModel()
    {
        QMessages messages;
        ErrorDlg dialog(nullptr);
        dialog.setModel(&messages);
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        // The messages arrive after setModel, so the two rows show that the list follows the model
        // and holds no copy from that moment.
        messages.addInfo(QStringLiteral("Open project - kfm.def"));
        messages.addError(QStringLiteral("kfm.air(2): Unexpected token 'x'"));
        QCOMPARE(list->model()->rowCount(), 2);
        // A model that goes leaves an empty list, not a dangling one.
        {
            QMessages other;
            // The second model is destroyed at the end of this block while the dialog still shows
            // it.
            dialog.setModel(&other);
        }
        // The view may then have no model or an empty one; both count as zero rows.
        QCOMPARE(list->model() ? list->model()->rowCount() : 0, 0);
    }
};

QTEST_MAIN(TstErrorDlg)
#include "tst_errordlg.moc"
