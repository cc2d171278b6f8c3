// Opening a Lua script in the script editor: a generated script of a few
// thousand lines is put into a document and every block is coloured with
// the shipped vocabulary.

#include "bench/benchdata.h"
#include "syntax/lua/qluasyntaxprocessor.h"
#include "syntax/lua/qluasyntaxproperties.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

namespace {

QString script(int functions)
{
    QString text;
    for (int i = 0; i < functions; ++i) {
        text += QStringLiteral("--[[ helper %1\n  draws one frame ]]\n").arg(i);
        text += QStringLiteral("local function step%1(project, t)\n").arg(i);
        text += QStringLiteral("  local doc = project.definitions -- the text\n");
        text += QStringLiteral("  if doc:sectionExists(\"Files\") and t[%1] ~= nil then\n").arg(i);
        text += QStringLiteral("    print(string.format(\"%d: %s\", %1, [[long\n  text]]), 1.5 * #t)\n").arg(i);
        text += QStringLiteral("  end\nend\n\n");
    }
    return text;
}

void BM_HighlightLuaScript(benchmark::State& state)
{
    QLuaSyntaxProperties properties;
    const QString vocabulary = benchDataFile("syntax_lua.xml");
    requireBenchData(properties.load(vocabulary), vocabulary);
    const QString text = script(int(state.range(0)));
    int blocks = 0;
    for (auto _ : state) {
        QTextDocument document;
        QLuaSyntaxProcessor processor(&document, &properties);
        document.setPlainText(text);
        // The highlighter defers its first pass to the event loop; run it here.
        processor.rehighlight();
        blocks = document.blockCount();
        benchmark::DoNotOptimize(document.lastBlock().userState());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * int64_t(sizeof(QChar)));
    state.counters["lines"] = double(blocks);
}

} // namespace

BENCHMARK(BM_HighlightLuaScript)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Documents lay out text with fonts, which need the application object.
    int qtArgc = 3;
    char name[] = "bench_luahighlight";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
