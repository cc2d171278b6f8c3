// QMugenSyntaxProcessor's command checks: the keys of a command string.

#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/mugen/mugencheckhelpers.h"

#include <QStringList>

using K = MugenTokenKind;
using namespace MugenCheck;

void QMugenSyntaxProcessor::checkCommandKeys()
{
    // The keys of a command, each with its prefixes (~30, /, $, >) and
    // joined by "+"; the engine passes over a key it does not know.
    static const QStringList keys{QStringLiteral("b"),  QStringLiteral("db"), QStringLiteral("d"),
                                  QStringLiteral("df"), QStringLiteral("f"),  QStringLiteral("uf"),
                                  QStringLiteral("u"),  QStringLiteral("ub"), QStringLiteral("a"),
                                  QStringLiteral("c"),  QStringLiteral("x"),  QStringLiteral("y"),
                                  QStringLiteral("z"),  QStringLiteral("s")};
    const int start = token.start;
    int end = start;
    while (m_begin + end < m_end && !(m_begin + end)->isNull() && m_begin[end] != QLatin1Char(';')
           && !isLineEnd(m_begin[end]))
        ++end;
    const QString value(m_begin + start, end - start);
    int column = start;
    for (const QString& element : value.split(QLatin1Char(','))) {
        for (const QString& part : element.split(QLatin1Char('+'))) {
            QString name = part.trimmed();
            int skipped = 0;
            while (skipped < name.size()
                   && (name.at(skipped).isDigit() || QStringLiteral("~/$>").contains(name.at(skipped))))
                ++skipped;
            name = name.mid(skipped).trimmed();
            if (name.isEmpty() || keys.contains(name.toLower()))
                continue;
            const int at = start + int(value.indexOf(name, column - start));
            QTextCharFormat warning;
            markWarning(warning, tr("M.U.G.E.N. knows no key '%1': it passes over it").arg(name), at,
                        int(name.size()));
            setFormat(at, int(name.size()), warning);
            consumeLine();
            return;
        }
        column += int(element.size()) + 1;
    }
    consumeLine();
}
