// Reading the frame of an export description: options, sections, keys and
// their integer, pair and file values.

#include "core/shared/exportdescriptionreader.h"

#include <QtTest>

namespace {

// Walks the text and writes one word per item: "o:name=value", "[name",
// "]", "k:name=value"; a value that did not read is "?", a key or option
// whose value is not asked for (names starting with "skip") has none.
QString trace(const QString& text)
{
    // Just SpriteDef and SoundDef are passed as section names, so another bracketed name must not
    // come out as "[name". "/base" is the folder that file values are joined to, which is why the
    // expected paths start with it.
    ExportDescriptionReader reader(text, QStringLiteral("/base"),
                                   {QStringLiteral("SpriteDef"), QStringLiteral("SoundDef")});
    QStringList words;
    // A value belongs to the item last returned, so it is asked for in the loop body, before the
    // following next() moves on.
    for (auto item = reader.next(); item != ExportDescriptionReader::End; item = reader.next()) {
        const QString name = reader.name();
        QString value;
        if (item == ExportDescriptionReader::Key || item == ExportDescriptionReader::Option) {
            // The start values are printed if a read returns true without storing a number: that
            // shows as "=-999" and fails the comparison.
            int a = -999, b = -999;
            QString path;
            if (name.startsWith("skip"))
                value = QString();
            else if (name.compare("file", Qt::CaseInsensitive) == 0)
                value = reader.fileValue(path) ? "=" + path : "=?";
            else if (name == "palette")
                value = reader.pairValue(a, b) ? QStringLiteral("=%1,%2").arg(a).arg(b) : "=?";
            else
                value = reader.intValue(a) ? QStringLiteral("=%1").arg(a) : "=?";
        }
        // A section end is written without a name, so value and name matter in the other three
        // cases alone.
        switch (item) {
        case ExportDescriptionReader::Option: words << "o:" + name + value; break;
        case ExportDescriptionReader::SectionStart: words << "[" + name; break;
        case ExportDescriptionReader::SectionEnd: words << "]"; break;
        case ExportDescriptionReader::Key: words << "k:" + name + value; break;
        default: break;
        }
    }
    // With no items the list is empty and joins to an empty string, which is what the "empty" row
    // expects.
    return words.join(' ');
}

} // namespace

class TestExportDescriptionReader : public QObject
{
    Q_OBJECT
private slots:
    void frame_data();
    void frame();
};

// The rows are in the notation of trace(). Many broken values are followed by a good line, which
// shows that a failed read does not swallow the next key.
void TestExportDescriptionReader::frame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("sound block as written")
        << "\n[SoundDef]\ngroup = 5\nsample = 2\nfile = 5-2.wav\n"
        << "[SoundDef k:group=5 k:sample=2 k:file=/base/5-2.wav ]";
    // A new header closes the open section before it opens its own, and the end of the text closes
    // the last one, so both blocks get their "]".
    QTest::newRow("two sections, no trailing line end")
        << "[SoundDef]\ngroup = 1\n\n[SoundDef]\ngroup = 2"
        << "[SoundDef k:group=1 ] [SoundDef k:group=2 ]";
    // The same "name = value" line is an option before a section starts and a key inside one. The
    // comment line gives no item.
    QTest::newRow("options before the first section")
        << ";0 link sprites\nnolink = 1\nnoDuplicatePal = 0\n[SpriteDef]\nimage = 3\n"
        << "o:nolink=1 o:noDuplicatePal=0 [SpriteDef k:image=3 ]";
    // [sounddef] matches neither name passed to the reader, so it opens nothing and its group = 1
    // comes out as an option.
    QTest::newRow("section names are case-sensitive")
        << "[sounddef]\ngroup = 1\n[SoundDef]\ngroup = 2\n" << "o:group=1 [SoundDef k:group=2 ]";
    // [Other] gives no item of its own, but it does end SoundDef: the "]" comes before noLink,
    // which is then an option.
    QTest::newRow("unknown section reads as outside")
        << "[SoundDef]\ngroup = 1\n[Other]\nnoLink = 1\n" << "[SoundDef k:group=1 ] o:noLink=1";
    // The name ends at the blank, and the header counts even without a closing bracket.
    QTest::newRow("rest of the header line is not examined")
        << "[SoundDef whatever ; note\ngroup = 4\n" << "[SoundDef k:group=4 ]";
    QTest::newRow("negative integer") << "[SpriteDef]\nxaxis = -12\n" << "[SpriteDef k:xaxis=-12 ]";
    // 1.5 must not be read as 1 with the rest dropped. Compare "4 5 6" below, where a blank ends
    // the number and 4 is taken.
    QTest::newRow("float leaves the field") << "[SpriteDef]\nxaxis = 1.5\nyaxis = 3\n"
                                            << "[SpriteDef k:xaxis=? k:yaxis=3 ]";
    QTest::newRow("word leaves the field") << "[SpriteDef]\nxaxis = left\nyaxis = 3\n"
                                           << "[SpriteDef k:xaxis=? k:yaxis=3 ]";
    QTest::newRow("missing equal sign") << "[SpriteDef]\nxaxis 5\nyaxis = 3\n"
                                        << "[SpriteDef k:xaxis=? k:yaxis=3 ]";
    // The search for a value stops at the line end. Otherwise yaxis would be taken as the value of
    // xaxis and lost as a key.
    QTest::newRow("missing value at the line end") << "[SpriteDef]\nxaxis =\nyaxis = 3\n"
                                                   << "[SpriteDef k:xaxis=? k:yaxis=3 ]";
    QTest::newRow("key alone on its line") << "[SpriteDef]\nxaxis\nyaxis = 3\n"
                                           << "[SpriteDef k:xaxis=? k:yaxis=3 ]";
    QTest::newRow("anything after a value is ignored") << "[SpriteDef]\nxaxis = 4 5 6\nyaxis = 3\n"
                                                       << "[SpriteDef k:xaxis=4 k:yaxis=3 ]";
    // No value call is made for skipme, so next() itself has to pass over "= 1 2 3" to reach
    // yaxis.
    QTest::newRow("unasked key skips its line") << "[SpriteDef]\nskipme = 1 2 3\nyaxis = 3\n"
                                                << "[SpriteDef k:skipme k:yaxis=3 ]";
    QTest::newRow("pair") << "[SpriteDef]\npalette = 1,-2\n" << "[SpriteDef k:palette=1,-2 ]";
    // Two numbers without a comma are no pair, and flags on the next line still reads.
    QTest::newRow("broken pair") << "[SpriteDef]\npalette = 1 2\nflags = 1\n"
                                 << "[SpriteDef k:palette=? k:flags=1 ]";
    // Blanks around the name and the comment after it are cut, while the blank inside "my
    // sound.wav" stays.
    QTest::newRow("file with spaces and a comment")
        << "[SoundDef]\nfile =  my sound.wav   ; the hit\ngroup = 2\n"
        << "[SoundDef k:file=/base/my sound.wav k:group=2 ]";
    // A carriage return left on the value would end up in the path and make the comparison fail.
    QTest::newRow("file with carriage return") << "[SoundDef]\r\nfile = a.wav\r\ngroup = 2\r\n"
                                               << "[SoundDef k:file=/base/a.wav k:group=2 ]";
    QTest::newRow("file at the end of the text") << "[SoundDef]\nfile = last.wav"
                                                 << "[SoundDef k:file=/base/last.wav ]";
    QTest::newRow("empty file value") << "[SoundDef]\nfile = ; nothing\ngroup = 1\n"
                                      << "[SoundDef k:file=? k:group=1 ]";
    // A parent folder, an absolute path and a drive letter are refused. A backslash inside the
    // folder is accepted and turned into a slash.
    QTest::newRow("file outside the folder")
        << "[SoundDef]\nfile = ../up.wav\nfile = /abs.wav\nfile = d:\\x.wav\nfile = in\\a.wav\n"
        << "[SoundDef k:file=? k:file=? k:file=? k:file=/base/in/a.wav ]";
    QTest::newRow("file without equal sign") << "[SoundDef]\nfile a.wav\ngroup = 1\n"
                                             << "[SoundDef k:file=? k:group=1 ]";
    // "5 = 5" does not start with a name. It gives no item but closes the section, so number = 2
    // comes out as an option.
    QTest::newRow("a line of another kind ends the section")
        << "[SoundDef]\ngroup = 1\n5 = 5\nnumber = 2\n" << "[SoundDef k:group=1 ] o:number=2";
    QTest::newRow("comments and blank lines between keys")
        << "[SoundDef]\n; a note\n\n   group = 1 ; one\n\t\nnumber = 2\n"
        << "[SoundDef k:group=1 k:number=2 ]";
    QTest::newRow("later key wins") << "[SoundDef]\nnumber = 3\nsample = 5\n"
                                    << "[SoundDef k:number=3 k:sample=5 ]";
    // Of the four lines just "sounds" starts with a letter. It becomes an option without a value,
    // and the lines that start with a digit give nothing.
    QTest::newRow("SndMaker list has no sections")
        << "sounds\n7-0.wav\n7\n0\n" << "o:sounds=?";
}

void TestExportDescriptionReader::frame()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(trace(text), expected);
}

// The reader works on text alone, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestExportDescriptionReader)
#include "tst_exportdescriptionreader.moc"
