/*
 * Checks the message list as a Qt list model: what adding, appending and clearing do to its rows,
 * signals and counters. Two counts are kept apart: problems grows with each error and warning and
 * survives clearing, while takeNews hands out the errors and warnings added since the last call
 * and starts again from zero. Information rows appear in the list but enter neither count.
 */
#include "core/base/qmessages.h"

#include <QIcon>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Icons have no useful equality of their own, so they are drawn at 16 by 16 and compared pixel by
// pixel as images.
QImage iconImage(const QVariant& v)
{
    return v.value<QIcon>().pixmap(16, 16).toImage();
}
} // namespace

class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    void appendsInOrderAndCountsProblems()
    {
        QMessages messages;
        // The spy must exist before the first message, as it records only signals emitted after
        // its creation.
        QSignalSpy inserted(&messages, &QAbstractItemModel::rowsInserted);
        messages.addInfo(QStringLiteral("Open project - kfm"));
        messages.addError(QStringLiteral("kfm.def(12): Unexpected token 'x'"));
        messages.addWarning(QStringLiteral("w"));
        QCOMPARE(messages.rowCount(), 3);
        QCOMPARE(messages.problems, 2);
        QCOMPARE(inserted.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Arguments 1 and 2 of rowsInserted are the first and last new row. Both equal i, so
            // each message is announced by itself at the end of the list, under the invalid root
            // parent.
            QCOMPARE(inserted.at(i).at(1).toInt(), i);
            QCOMPARE(inserted.at(i).at(2).toInt(), i);
            QVERIFY(!inserted.at(i).at(0).value<QModelIndex>().isValid());
        }
        QCOMPARE(messages.data(messages.index(1)).toString(), QStringLiteral("kfm.def(12): Unexpected token 'x'"));
    }

    void clearing()
    {
        QMessages messages;
        QSignalSpy removed(&messages, &QAbstractItemModel::rowsRemoved);
        // Clearing an empty list must stay silent, since there is no valid row range to announce.
        messages.clear();
        QCOMPARE(removed.size(), 0);
        messages.addError(QStringLiteral("a"));
        messages.addWarning(QStringLiteral("b"));
        messages.addInfo(QStringLiteral("c"));
        messages.clear();
        // Three rows go in one signal covering 0 to 2, not in three signals.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 0);
        QCOMPARE(removed.first().at(2).toInt(), 2);
        QCOMPARE(messages.rowCount(), 0);
        // the problem count survives clearing
        QCOMPARE(messages.problems, 2);
    }

    void data_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("icon");
        QTest::newRow("error") << 0 << ":/imgs/Imgs/error.png";
        QTest::newRow("warning") << 1 << ":/imgs/Imgs/warn.png";
        QTest::newRow("information") << 2 << ":/imgs/Imgs/info.png";
    }

    void data()
    {
        QFETCH(int, kind);
        QFETCH(QString, icon);
        QMessages messages;
        const QString text = QStringLiteral("x.def(3): text");
        if (kind == 0)
            messages.addError(text);
        else if (kind == 1)
            messages.addWarning(text);
        else
            messages.addInfo(text);
        const QModelIndex row = messages.index(0);
        QCOMPARE(messages.data(row, Qt::DisplayRole).toString(), text);
        // Without this check a wrong path would draw a null image on the expected side, and the
        // comparison would say little about the icon.
        QVERIFY(QFile::exists(icon));
        const QImage shown = iconImage(messages.data(row, Qt::DecorationRole));
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, QIcon(icon).pixmap(16, 16).toImage());
        // The first value, 102, is no role the model answers; the other two are ordinary Qt roles
        // for which it must return an invalid variant, so views show no tips.
        for (int role : {int(Qt::EditRole) + 100, int(Qt::ToolTipRole), int(Qt::StatusTipRole)})
            QVERIFY(!messages.data(row, role).isValid());
    }

    void outOfRangeIsInvalid()
    {
        QMessages messages;
        messages.addInfo(QStringLiteral("only"));
        QVERIFY(!messages.data(QModelIndex()).isValid());
        QVERIFY(!messages.data(messages.index(1)).isValid());
        QVERIFY(!messages.data(messages.index(-1)).isValid());
    }

    // Each error and warning is news once; information never is.
    void newsIsToldOnce()
    {
        QMessages messages;
        messages.addInfo(QStringLiteral("Open project - kfm"));
        messages.addWarning(QStringLiteral("a"));
        messages.addError(QStringLiteral("b"));
        messages.addWarning(QStringLiteral("c"));
        // Taking the news also resets it, which is why the second call gives 0 + 0, and only the
        // warning added after it counts in the third.
        MessageNews news = messages.takeNews();
        QCOMPARE(news.errors, 1);
        QCOMPARE(news.warnings, 2);
        news = messages.takeNews();
        QCOMPARE(news.errors + news.warnings, 0);
        messages.addInfo(QStringLiteral("i"));
        messages.addWarning(QStringLiteral("d"));
        news = messages.takeNews();
        QCOMPARE(news.errors, 0);
        QCOMPARE(news.warnings, 1);
        // After clearing, the rows that come are news again.
        messages.clear();
        messages.addError(QStringLiteral("e"));
        QCOMPARE(messages.takeNews().errors, 1);
    }

    void appendCopiesKindsAndOrder()
    {
        QMessages found;
        found.addError(QStringLiteral("Text window(2): x"));
        found.addWarning(QStringLiteral("Text window(3): y"));
        QMessages messages;
        messages.addInfo(QStringLiteral("Update animation 200 from text"));
        // Appended rows keep their kind and count as if added here: one error and one warning make
        // two problems and two pieces of news, after the existing information row.
        messages.append(found);
        QCOMPARE(messages.rowCount(), 3);
        QCOMPARE(messages.problems, 2);
        QCOMPARE(messages.data(messages.index(2)).toString(), QStringLiteral("Text window(3): y"));
        const MessageNews news = messages.takeNews();
        QCOMPARE(news.errors, 1);
        QCOMPARE(news.warnings, 1);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_qmessages.moc"
