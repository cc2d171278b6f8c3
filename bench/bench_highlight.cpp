// Opening a state file in a code editor: the sample character's CNS, a
// generated 13,000-line state file, and states around a run of 20,000
// comment or blank lines, are put into a document and every block is
// coloured and checked against the shipped vocabulary.

#include "bench/benchdata.h"
#include "bench/benchtexts.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/mugen/qmugensyntaxproperties.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The shipped vocabulary; the program stops when it does not load.
void loadVocabulary(QMugenSyntaxProperties& properties)
{
    const QString vocabulary = benchDataFile("syntax_mugen.xml");
    requireBenchData(properties.load(vocabulary), vocabulary);
}

void highlight(benchmark::State& state, const QString& text)
{
    QMugenSyntaxProperties properties;
    loadVocabulary(properties);
    int blocks = 0;
    for (auto _ : state) {
        QTextDocument document;
        QMugenSyntaxProcessor processor(&document, &properties, true);
        document.setPlainText(text);
        // The highlighter defers its first pass to the event loop; run it here.
        processor.rehighlight();
        blocks = document.blockCount();
        benchmark::DoNotOptimize(processor.errorCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * int64_t(sizeof(QChar)));
    state.counters["lines"] = double(blocks);
}

void BM_HighlightKfmCns(benchmark::State& state)
{
    const QString text = readText(QStringLiteral(PARVANE_TESTDATA_DIR "/mugen/chars/kfm/kfm.cns"));
    if (text.isEmpty()) {
        state.SkipWithError("real engine file absent: mugen/chars/kfm/kfm.cns");
        return;
    }
    highlight(state, text);
}

// Statedefs of four controllers each, every line checked as a whole file is.
void BM_HighlightGenerated13000(benchmark::State& state)
{
    highlight(state, generatedStates(13000));
}

// Every line of such a run looks past the rest of it for the next section.
void BM_HighlightCommentRun20000(benchmark::State& state)
{
    QString text = QStringLiteral("[Statedef 0]\ntype = S\n");
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("; note %1\n").arg(i);
    text += QStringLiteral("[State 0, 1]\ntype = Null\ntrigger1 = 1\n");
    highlight(state, text);
}

void BM_HighlightBlankRun20000(benchmark::State& state)
{
    QString text = QStringLiteral("[Statedef 0]\ntype = S\n");
    text += QString(20000, QLatin1Char('\n'));
    text += QStringLiteral("[State 0, 1]\ntype = Null\ntrigger1 = 1\n");
    highlight(state, text);
}

} // namespace

BENCHMARK(BM_HighlightKfmCns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightGenerated13000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightCommentRun20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightBlankRun20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Documents lay out text with fonts, which need the application object.
    int qtArgc = 3;
    char name[] = "bench_highlight";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
