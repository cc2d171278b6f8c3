// Lexing rate of a state file: every outline rebuild and project open walks
// its texts with this lexer. Uses the engine's common states when present,
// else a generated text of the same shape.
#include "bench/benchlexer.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString stateText()
{
    QFile file(QStringLiteral(PARVANE_TESTDATA_DIR "/mugen/data/common1.cns"));
    if (file.open(QIODevice::ReadOnly))
        return QString::fromLatin1(file.readAll());
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral(";---------------------\r\n; State %1\r\n[Statedef %1]\r\ntype = S\r\n"
                               "[State %1, 1]\r\ntype = ChangeAnim\r\ntrigger1 = Time = 0 && var(3) >= -.5\r\n"
                               "value = ifelse(vel x > 0, 20, 21) ; note\r\n\r\n")
                    .arg(i);
    return text;
}

void lexWholeText(benchmark::State& state)
{
    lexEveryToken(state, stateText());
}

} // namespace

BENCHMARK(lexWholeText);
BENCHMARK_MAIN();
