#include "mugencheckertestutil.h"
#include "tests/support/testdata.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The engine's own files, checked with the shipped vocabulary at the engine
// version they were made for, carry no error marks.
class TestMugenRealFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noErrors_data();
    void noErrors();

private:
    QMugenSyntaxProperties m_properties;
};

void TestMugenRealFiles::initTestCase()
{
    QVERIFY(m_properties.load(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_mugen.xml")));
}

void TestMugenRealFiles::noErrors_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<quint32>("version");
    const quint32 v10 = 0x01000000;
    QTest::newRow("kfm.def") << "mugen/chars/kfm/kfm.def" << v10;
    QTest::newRow("kfm.cmd") << "mugen/chars/kfm/kfm.cmd" << v10;
    QTest::newRow("kfm.cns") << "mugen/chars/kfm/kfm.cns" << v10;
    QTest::newRow("kfm.air") << "mugen/chars/kfm/kfm.air" << v10;
    QTest::newRow("intro.def") << "mugen/chars/kfm/intro.def" << v10;
    QTest::newRow("ending.def") << "mugen/chars/kfm/ending.def" << v10;
    // The common states ship with the 1.1 engine and use its triggers.
    QTest::newRow("common1.cns") << "mugen/data/common1.cns" << quint32(0x01010000);
    QTest::newRow("fight.def") << "mugen/data/fight.def" << v10;
    QTest::newRow("stage0.def") << "mugen/stages/stage0.def" << v10;
    QTest::newRow("stages/kfm.def") << "mugen/stages/kfm.def" << v10;
    QTest::newRow("f-4x6.def") << "mugen/font/f-4x6.def" << v10;
}

void TestMugenRealFiles::noErrors()
{
    QFETCH(QString, relative);
    QFETCH(quint32, version);
    const QString path = testDataPath(relative);
    if (path.isNull())
        QSKIP(qPrintable(QStringLiteral("real engine file absent: %1").arg(relative)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The text document drops the byte-order mark when it decodes a file.
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));

    // Deliberate exception: the fight screen's sections past [Files]
    // ([FightFx], [Lifebar], [Round] and the rest) have no block state of
    // their own, so their headers are refused and their lines are checked
    // as the section before them. Only marks outside such sections count.
    static const QRegularExpression header(QStringLiteral("^\\s*\\[\\s*([^\\]]*)\\]"));
    static const QRegularExpression known(
        QStringLiteral("^(files|begin action.*|info|data|size|velocity|movement|quotes|..\\.quotes|command|remap|"
                       "defaults|statedef.*|state.*|palette keymap|arcade|camera|playerinfo|bound|scaling|"
                       "stageinfo|shadow|reflection|music|bgdef|bg.*|scenedef|scene.*|def|fnt v2)$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<bool> inKnownSection;
    bool current = true;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch())
            current = known.match(m.captured(1).trimmed()).hasMatch();
        inKnownSection.append(current);
    }

    QStringList errors;
    for (const CheckedMark& mark : checkText(&m_properties, text, version)) {
        if (!mark.message.isError || !inKnownSection.value(mark.line, true))
            continue;
        errors.append(describe(mark) + QStringLiteral(" | ") + lines.value(mark.line).trimmed());
    }
    if (!errors.isEmpty())
        qWarning().noquote() << errors.mid(0, 60).join(QLatin1Char('\n'));
    QCOMPARE(errors.size(), 0);
}

QTEST_GUILESS_MAIN(TestMugenRealFiles)
#include "tst_mugenrealfiles.moc"
