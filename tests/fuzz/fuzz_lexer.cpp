// The lexer over arbitrary text: it must end on every input and never keep
// more than its token limit.
#include "core/base/qmugenlexer.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QMugenLexer lexer(text);
    qsizetype tokens = 0;
    for (int code = lexer.next(); code != QMugenLexer::End; code = lexer.next()) {
        if (++tokens > text.size() + 1 || lexer.text().size() > QMugenLexer::MaxTokenLength)
            std::abort();
        // exercise the raw readers as the definition and description readers do
        QString rest;
        if (code == QMugenLexer::Equal)
            lexer.restOfLine(rest, QLatin1Char('\n'));
        else if (code == QMugenLexer::LeftBracket)
            lexer.skipTo(QLatin1Char(']'));
        else if (code == QMugenLexer::Other)
            lexer.skipLine();
        lexer.toInt();
        lexer.toFloat();
    }
    return 0;
}
