/*
 * Turns raw values of a definition text into facts other code can compute with: a version packed
 * into one integer, the matching sprite archive version, a width and height, and a project type.
 * The functions keep no state apart from their compiled patterns, and unusable text gives a
 * fallback value instead of an error.
 */
#include "project/projectfacts.h"

#include "sprites/qsprites.h"
#include "syntax/qsyntaxhierarchy.h"

#include <QRegularExpression>

namespace ProjectFacts {

quint32 engineVersion(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d)\\.(\\d)\\.?(\\d)?\\.?(\\d)?$"));
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    if (!match.hasMatch())
        return 0;
    quint32 version = 0;
    // Each round moves the parts so far up one byte: "1.1" goes through 0x01, 0x0101 and 0x010100
    // to 0x01010000.
    for (int part = 1; part <= 4; ++part)
        version = version << 8 | quint32(match.captured(part).toUInt()); // a missing part reads 0
    return version;
}

quint32 spritesVersion(quint32 engine)
{
    if (engine >= DefaultVersion)
        return QSprites::Version201;
    return engine >= Version10 ? QSprites::Version200 : QSprites::Version101;
}

QPoint localCoord(const QString& value)
{
    // Digits, one separator (blanks around it allowed, or blanks alone), digits.
    static const QRegularExpression pattern(QStringLiteral("(\\d*)(?:\\s*[^\\d\\s]\\s*|\\s+)(\\d*)"));
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    if (!match.hasMatch())
        return QPoint(DefaultWidth, DefaultHeight);
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    // toInt gives 0 for an empty or overflowing side, so "x240" falls back to the default pair as
    // a whole.
    if (width <= 0 || height <= 0)
        return QPoint(DefaultWidth, DefaultHeight);
    return QPoint(width, height);
}

QProjectType type(const QSyntaxHierarchy& outline, QProjectType current)
{
    static const struct {
        const char* section;
        QProjectType type;
    } order[] = {{"files", QProjectType::Character},
                 {"bgdef", QProjectType::Stage},
                 {"scenedef", QProjectType::Storyboard},
                 {"def", QProjectType::Font}};
    for (const auto& entry : order) {
        if (outline.sectionExists(QLatin1String(entry.section)))
            return entry.type;
    }
    return current;
}

} // namespace ProjectFacts
