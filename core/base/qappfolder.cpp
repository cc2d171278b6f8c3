/*
 * Picks the folder anew on each call, so an override takes effect at once.
 */
#include "core/base/qappfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_override;
}

QString appFolder()
{
    QString path = g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
    // Stops at one character, so the root "/" stays whole.
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

void setAppFolder(const QString& path) { g_override = QDir::fromNativeSeparators(path); }
