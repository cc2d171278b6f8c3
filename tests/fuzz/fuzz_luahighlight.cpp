// The Lua highlighter over arbitrary text: it must end on every input, keep
// every format and bracket inside its block, and leave only the block states
// it can resume from.
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/lua/qluasyntaxprocessor.h"
#include "syntax/lua/qluasyntaxproperties.h"
#include "syntax/qtextformats.h"

#include <QGuiApplication>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Builds the application, formats and word lists on the first call and returns the same lists
// afterwards. None of them is freed, so the global `textFormats` stays valid for each later run.
QLuaSyntaxProperties* vocabulary()
{
    // QGuiApplication keeps references to `argc` and `argv`, so they must live as long as it does.
    // The offscreen platform needs no display.
    static int argc = 3;
    static char name[] = "fuzz_luahighlight";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    static QTextFormats* formats = [] {
        // Formats are given a colour because a highlighter drops empty ones, which would leave
        // run() no ranges to check.
        auto* f = new QTextFormats;
        for (QTextCharFormat& format : f->formats)
            format.setForeground(Qt::red);
        textFormats = f;
        return f;
    }();
    static QLuaSyntaxProperties* properties = [] {
        auto* p = new QLuaSyntaxProperties;
        p->functions << QStringLiteral("print");
        p->classes << QStringLiteral("string");
        return p;
    }();
    (void)app;
    (void)formats;
    return properties;
}

bool resumable(int state)
{
    // -1, Qt's value for a block without a state, must be handled before masking: with all bits
    // set it would read as a level of at least 1. Any other nonzero state needs such a level and
    // one of the two open kinds.
    if (state == -1 || state == 0)
        return true;
    const int level = state & QLuaSyntaxProcessor::LevelMask;
    const int open = state & QLuaSyntaxProcessor::OpenMask;
    return level >= 1 && (open == QLuaSyntaxProcessor::OpenLongString || open == QLuaSyntaxProcessor::OpenLongComment);
}

void run(const QString& text)
{
    QTextDocument document;
    // Declared after the document, so it is destroyed first.
    QLuaSyntaxProcessor processor(&document, vocabulary());
    document.setPlainText(text);
    // No event loop runs here, so highlighting is requested directly instead of waiting for a
    // delayed pass.
    processor.rehighlight();
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
        check(data != nullptr);
        check(data->messages().isEmpty());
        // length() counts the block separator: "abc" has length 4, so positions 0 to 2 are valid.
        // The range tests come first and protect at().
        for (const TextBlockParenthesis& p : data->parentheses())
            check(p.position >= 0 && p.position < block.length() - 1 && block.text().at(p.position) == p.character);
        // A range may end at the text's end but not pass it: in "abc", start 1 with length 2 is
        // accepted, length 3 is not.
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            check(range.start >= 0 && range.length >= 0 && range.start + range.length <= block.length() - 1);
        check(resumable(block.userState()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Longer inputs are skipped to keep each run short; exactly 4096 bytes still runs.
    if (size > 4096)
        return 0;
    run(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    return 0;
}
