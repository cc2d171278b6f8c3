// Opening a state file in a code editor: the sample character's CNS is put
// into a document and every block is coloured and checked against the
// shipped vocabulary.

#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/mugen/qmugensyntaxproperties.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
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

void BM_HighlightKfmCns(benchmark::State& state)
{
    const QString text = readText(QStringLiteral(PARVANE_TESTDATA_DIR "/mugen/chars/kfm/kfm.cns"));
    if (text.isEmpty()) {
        state.SkipWithError("real engine file absent: mugen/chars/kfm/kfm.cns");
        return;
    }
    QMugenSyntaxProperties properties;
    // The vocabulary ships in data/ beside this folder.
    const QString vocabulary = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../data/syntax_mugen.xml");
    if (!properties.load(vocabulary)) {
        state.SkipWithError("data/syntax_mugen.xml does not load");
        return;
    }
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

} // namespace

BENCHMARK(BM_HighlightKfmCns)->Unit(benchmark::kMillisecond);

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
