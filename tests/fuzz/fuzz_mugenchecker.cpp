// The M.U.G.E.N. checker over arbitrary text: each input is checked as a
// trigger expression, as a controller parameter and as a document of its
// own. It must end on every input and record marks with sane spans.
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/mugen/qmugensyntaxproperties.h"

#include <QGuiApplication>
#include <QString>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QMugenSyntaxProperties* vocabulary()
{
    static int argc = 3;
    static char name[] = "fuzz_mugenchecker";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    static QMugenSyntaxProperties* properties = [] {
        auto* p = new QMugenSyntaxProperties;
        // From the source folder: __FILE__ is relative under ccache's base folder.
        // Without the vocabulary every name is unknown and most paths go untried.
        if (!p->load(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_mugen.xml"))) {
            std::fprintf(stderr, "fuzz_mugenchecker: data/syntax_mugen.xml does not load\n");
            std::abort();
        }
        return p;
    }();
    (void)app;
    return properties;
}

void run(const QString& text, quint32 version)
{
    QTextDocument document;
    QMugenSyntaxProcessor processor(&document, vocabulary(), true);
    processor.version = version;
    document.setPlainText(text);
    processor.rehighlight();
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
        check(data != nullptr);
        for (const TextBlockMessage& message : data->messages())
            check(message.start >= 0 && message.end >= message.start);
        for (const TextBlockParenthesis& p : data->parentheses())
            check(p.position >= 0 && p.position < block.length());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString line = input;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    run(QStringLiteral("[State 0, 1]\ntype = ChangeState\ntrigger1 = ") + line, 0x01010000);
    run(QStringLiteral("[State 0, 1]\ntype = HitDef\nattr = ") + line + QStringLiteral("\nsparkno = ") + line, 0);
    run(input, 0x01000000);
    // No document is left, so the outline's item pools may go as they do at exit.
    QMugenSyntaxHierarchy::freeItemPools();
    return 0;
}
