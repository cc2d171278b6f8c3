// Outline rebuild, which runs a second after every pause in typing: the
// sample character's states, a generated 20,000-line state file and states
// around a run of 20,000 comment lines; beside the generated file one pass
// of the lexer over it, the floor a rebuild cannot go below, and the ratio
// of the two printed at the end.

#include "bench/benchratio.h"
#include "bench/benchlexer.h"
#include "syntax/mugen/qmugensyntaxhierarchy.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Statedefs of 20 lines, each with two states that set variables.
QString generatedStates(int lines)
{
    QString text;
    int n = 0;
    for (int written = 0; written < lines; written += 20, ++n) {
        text += QStringLiteral(
                    "; Move %1\n"
                    "[Statedef %1]\n"
                    "type    = S\n"
                    "movetype= A\n"
                    "physics = S\n"
                    "anim = %1\n"
                    "\n"
                    "[State %1, Hit]\n"
                    "type = HitDef\n"
                    "trigger1 = AnimElem = 3 && var(%2) := 1\n"
                    "attr = S, NA\n"
                    "damage = 23, 0\n"
                    "\n"
                    "[State %1, Set]\n"
                    "type = VarSet\n"
                    "trigger1 = Time = 0\n"
                    "v = %3\n"
                    "[State %1, End]\n"
                    "type = ChangeState\n"
                    "trigger1 = AnimTime = 0\n")
                    .arg(1000 + n)
                    .arg(n % 60)
                    .arg((n * 7) % 60);
    }
    return text;
}

void rebuild(benchmark::State& state, const QString& text)
{
    QMugenSyntaxHierarchy outline;
    outline.rebuild(text);
    for (auto _ : state) {
        outline.rebuild(text);
        benchmark::DoNotOptimize(outline.uniqueCommandCount);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * int64_t(sizeof(QChar)));
    state.counters["lines"] = double(text.count(QLatin1Char('\n')));
}

void BM_OutlineKfmCns(benchmark::State& state)
{
    const QString text = readText(QStringLiteral(PARVANE_TESTDATA_DIR "/mugen/chars/kfm/kfm.cns"));
    if (text.isEmpty()) {
        state.SkipWithError("real engine file absent: mugen/chars/kfm/kfm.cns");
        return;
    }
    rebuild(state, text);
}

void BM_OutlineGenerated20000(benchmark::State& state)
{
    rebuild(state, generatedStates(20000));
}

void BM_LexerGenerated20000(benchmark::State& state)
{
    lexEveryToken(state, generatedStates(20000));
}

void BM_OutlineCommentRun20000(benchmark::State& state)
{
    QString text = QStringLiteral("[Statedef 0]\ntype = S\n");
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("; note %1\n").arg(i);
    text += QStringLiteral("[State 0, 1]\ntype = Null\ntrigger1 = 1\n");
    rebuild(state, text);
}

} // namespace

BENCHMARK(BM_OutlineKfmCns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlineGenerated20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LexerGenerated20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlineCommentRun20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksWithRatios(argc, argv, {{"BM_OutlineGenerated20000", "BM_LexerGenerated20000", 3.0}});
}
