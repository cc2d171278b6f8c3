/*
 * Checks the table of user interface texts and status tips in three ways: against chosen rows,
 * against the text file it comes from, and under a translator. readSource parses that file section
 * by section into SourceData, whose text and tip follow references between ids, and the
 * whole-table test compares the result with QTranslationUnit for each id from 0 to 325.
 * MarkingTranslator wraps a text in angle brackets only when it is looked up in the right context.
 * The last test applies one id to a menu.
 */
#include "core/base/qtranslationunit.h"

#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

namespace {

// Marks every text it translates in the table's context, and only there.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) != "QTranslationUnit")
            return QString();
        return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
    }
    // A translator with no file loaded reports itself empty, and installTranslator would then
    // return false.
    bool isEmpty() const override { return false; }
};

// The source data as written, read independently of the generated table.
struct SourceData
{
    QMap<int, QString> texts;
    // Maps an id to the id whose text it shares. An id is either here or in texts, not in both,
    // for the count of 326 to hold.
    QMap<int, int> reuses;
    QMap<int, QString> ownTips;
    // Ids whose tip is their own text. tip() does not look here, since its fallback gives the same
    // result; the list serves the count check.
    QList<int> textTips;
    QMap<int, int> otherTips;

    // Follows references until an id with its own text is reached, so the reuses must not form a
    // cycle. An unknown id gives an empty string.
    QString text(int id) const { return reuses.contains(id) ? text(reuses[id]) : texts.value(id); }
    // The order decides: an own tip wins, then the tip of another id, resolved the same way, and
    // last the id's text.
    QString tip(int id) const
    {
        if (ownTips.contains(id))
            return ownTips[id];
        if (otherTips.contains(id))
            return tip(otherTips[id]);
        return text(id);
    }
};

SourceData readSource()
{
    SourceData data;
    // PARVANE_SOURCE_DIR must be a string literal set by the build, as it is joined to the path
    // here. If the file cannot be opened the data stays empty and the caller's size checks fail.
    QFile file(QStringLiteral(PARVANE_SOURCE_DIR "/scripts/uitexts.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return data;
    const QString all = QString::fromUtf8(file.readAll());
    // An entry is an id, an optional capitalised name that is not captured, then a quoted text in
    // group 2 or a referenced id in group 3. For example, 7 Name "Open" gives 7 and Open, while 8
    // = 7 gives 8 and 7. A text cannot contain a double quote.
    const QRegularExpression entry(QStringLiteral("(\\d+) (?:[A-Z][A-Za-z0-9]* )?(?:\"([^\"]*)\"|= (\\d+))"));
    QString section;
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        // A heading stays in force for the lines below it until the next one.
        if (line.startsWith(QLatin1Char('['))) {
            section = line;
            continue;
        }
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (section == QLatin1String("[status tip is the text]")) {
            // This section is a bare list of ids, so each number on the line is one.
            for (auto it = QRegularExpression(QStringLiteral("\\d+")).globalMatch(line); it.hasNext();)
                data.textTips << it.next().captured(0).toInt();
            continue;
        }
        // A line may hold several entries.
        for (auto it = entry.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int id = m.captured(1).toInt();
            // Tested through group 3 because a quoted text may be empty too.
            const bool reuse = m.capturedLength(3) > 0;
            if (section == QLatin1String("[texts]")) {
                if (reuse)
                    data.reuses[id] = m.captured(3).toInt();
                else
                    data.texts[id] = m.captured(2);
            } else if (section == QLatin1String("[status tips]")) {
                data.ownTips[id] = m.captured(2);
            } else if (section == QLatin1String("[status tip of another id]")) {
                data.otherTips[id] = m.captured(3).toInt();
            }
        }
    }
    return data;
}

} // namespace

class TestTranslationUnit : public QObject
{
    Q_OBJECT
private slots:
    void reusedRows_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        // The tip "*" tells the test to skip the tip comparison for these rows.
        for (uint id : {6u, 52u, 68u, 140u, 199u, 204u, 217u, 290u, 324u})
            QTest::addRow("save as %u", id) << id << "Save as..." << "*";
        QTest::newRow("palette save as is its own") << 121u << "Save as..." << "Save the palette as a file...";
        QTest::newRow("palettes next group") << 135u << "Next group" << "Next group of palettes from the current";
        QTest::newRow("sounds next group") << 234u << "Next group" << "Next group of sounds from the current";
        QTest::newRow("palettes previous group") << 134u << "Previous group" << "Previous group of palettes from the current";
        QTest::newRow("image editor actual size") << 301u << "Actual size" << "Actual size (100%)";
        // The two blanks belong to the expected text and must not be collapsed.
        QTest::newRow("open recent with two blanks") << 42u << "Open recent" << "Open a recent  project";
        QTest::newRow("typo kept") << 277u << "Send selectied colors to the right palette"
                                   << "Send selectied colors to the right palette";
        QTest::newRow("tip of another id") << 312u << "Open" << "Define new colors to the palette from a file...";
        QTest::newRow("tip of the advanced editor") << 314u << "Edit" << "Edit the palette in the 'Advanced palette editor'";
        QTest::newRow("tip is its own text") << 23u << "Clipboard container" << "Clipboard container";
        QTest::newRow("moves reuse text and tip") << 172u << "Move 1px to the left" << "Move the sprite 1px to the left";
        QTest::newRow("first id") << 0u << "New" << "Create a new project";
        QTest::newRow("last id") << 325u << "Run" << "Run";
        QTest::newRow("first outside") << 326u << "" << "";
        // This id does not fit a signed 32-bit int, where it would turn negative, so the range
        // check has to work on the unsigned value.
        QTest::newRow("far outside") << 4000000000u << "" << "";
    }

    void reusedRows()
    {
        QFETCH(uint, id);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QTranslationUnit unit;
        QCOMPARE(unit.text(id), text);
        if (tip != QLatin1String("*"))
            QCOMPARE(unit.statusTip(id), tip);
        QVERIFY(unit.whatsThis(id).isEmpty());
    }

    void wholeTableMatchesItsSource()
    {
        const SourceData data = readSource();
        QCOMPARE(data.texts.size() + data.reuses.size(), 326);
        // 196 + 111 + 19 = 326, one tip per id over the three tip sections. The counts also reveal
        // entries the pattern failed to read.
        QCOMPARE(data.ownTips.size(), 196);
        QCOMPARE(data.textTips.size(), 111);
        QCOMPARE(data.otherTips.size(), 19);
        QTranslationUnit unit;
        for (int id = 0; id < 326; ++id) {
            // Prints the id on failure, which the comparisons below do not show.
            QVERIFY2(!unit.text(id).isEmpty(), qPrintable(QString::number(id)));
            QCOMPARE(unit.text(id), data.text(id));
            QCOMPARE(unit.statusTip(id), data.tip(id));
        }
    }

    void everyTextIsTranslatedInItsContext()
    {
        QTranslationUnit unit;
        MarkingTranslator translator;
        // Installed after the unit was built, so the marks also show that no text was fixed at
        // construction.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QCOMPARE(unit.text(UiText::EditorSaveAs), QStringLiteral("<Save as...>"));
        QCOMPARE(unit.statusTip(301), QStringLiteral("<Actual size (100%)>"));
        QCOMPARE(unit.statusTip(23), QStringLiteral("<Clipboard container>"));
        for (uint id = 0; id < 326; ++id) {
            QVERIFY(unit.text(id).startsWith(QLatin1Char('<')));
            QVERIFY(unit.statusTip(id).startsWith(QLatin1Char('<')));
        }
        QCoreApplication::removeTranslator(&translator);
        // every call translates anew, so the language in force decides
        QCOMPARE(unit.text(UiText::EditorSaveAs), QStringLiteral("Save as..."));
    }

    void applyToMenu()
    {
        QTranslationUnit unit;
        QMenu menu;
        // A value set beforehand shows that applyToMenu overwrites it, even with an empty string.
        menu.setWhatsThis(QStringLiteral("old"));
        unit.applyToMenu(&menu, 42);
        QCOMPARE(menu.title(), QStringLiteral("Open recent"));
        QCOMPARE(menu.toolTip(), QStringLiteral("Open a recent  project"));
        QCOMPARE(menu.statusTip(), QStringLiteral("Open a recent  project"));
        QVERIFY(menu.whatsThis().isEmpty());
    }
};

QTEST_MAIN(TestTranslationUnit)
#include "tst_qtranslationunit.moc"
