#pragma once
// Generated state files the text benchmarks share, so a case and its
// reference in another program read the same text.

#include <QString>
#include <QStringList>

// Statedefs of four states each, 25 lines a statedef.
inline QString generatedStates(int lines)
{
    QStringList out;
    for (int state = 0; out.size() < lines; ++state) {
        out << QStringLiteral("[Statedef %1]").arg(state) << QStringLiteral("type = S")
            << QStringLiteral("movetype = I") << QStringLiteral("physics = S") << QString();
        for (int c = 1; c <= 4 && out.size() < lines; ++c) {
            out << QStringLiteral("[State %1, %2]").arg(state).arg(c) << QStringLiteral("type = VelSet")
                << QStringLiteral("trigger1 = Time = %1 && (AnimElem = 2 || Vel X > 0)").arg(c)
                << QStringLiteral("x = %1").arg(c) << QString();
        }
    }
    return out.mid(0, lines).join(QLatin1Char('\n'));
}

// One state of many controllers: every line lies in the one range it opens.
inline QString generatedOneState(int lines)
{
    QStringList out{QStringLiteral("[Statedef 200]"), QStringLiteral("type = S"), QString()};
    for (int c = 1; out.size() < lines; ++c) {
        out << QStringLiteral("[State 200, %1]").arg(c) << QStringLiteral("type = VelSet")
            << QStringLiteral("trigger1 = Time = %1 && (AnimElem = 2 || Vel X > 0)").arg(c)
            << QStringLiteral("x = %1").arg(c) << QString();
    }
    return out.mid(0, lines).join(QLatin1Char('\n'));
}
