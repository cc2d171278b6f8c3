#pragma once
// The data folder of the source tree the benchmark was built from (the
// vocabulary, the completion lists). Found through the build's compile
// definition, so a benchmark reads it from any working folder; a missing
// file stops the program with a message, since a benchmark without its
// data measures something else.

#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>

inline QString benchDataFolder()
{
    return QStringLiteral(PARVANE_SOURCE_DIR "/data");
}

inline QString benchDataFile(const char* name)
{
    const QString path = benchDataFolder() + QLatin1Char('/') + QLatin1String(name);
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "benchmark data missing: %s\n", qPrintable(path));
        std::exit(EXIT_FAILURE);
    }
    return path;
}

// Stops the program when data the benchmark needs did not load.
inline void requireBenchData(bool loaded, const QString& path)
{
    if (!loaded) {
        std::fprintf(stderr, "benchmark data does not load: %s\n", qPrintable(path));
        std::exit(EXIT_FAILURE);
    }
}
