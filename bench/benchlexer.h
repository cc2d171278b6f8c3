#pragma once
// One pass of the shared lexer over a whole text, token by token: the lexer's
// own benchmark and the reference the outline rebuild is measured against.

#include "core/base/qmugenlexer.h"

#include <QString>
#include <benchmark/benchmark.h>

inline void lexEveryToken(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        QMugenLexer lexer(text);
        int tokens = 0;
        while (lexer.next() != QMugenLexer::End)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * int64_t(sizeof(QChar)));
}
