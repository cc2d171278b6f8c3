// The definition-file reading of a project over arbitrary text: the walk
// ends on every input, every name it gives is a trimmed piece of the text,
// and no copy target made from a name leaves its folder.
#include "project/definitionfiles.h"
#include "project/projectfacts.h"
#include "project/projectpaths.h"

#include <QDir>
#include <QString>
#include <cstdint>
#include <cstdlib>

static void checkName(const QString& text, const QString& name)
{
    if (name.isEmpty())
        return;
    if (name != name.trimmed() || !text.contains(name))
        std::abort();
    const QString folder = QStringLiteral("/stamp/");
    const QString target = ProjectPaths::copyTarget(folder, name);
    if (!target.isNull() && (!target.startsWith(folder) || target.size() == folder.size() ||
                             !QDir::cleanPath(target).startsWith(folder)))
        std::abort();
    ProjectFacts::engineVersion(name);
    const QPoint coord = ProjectFacts::localCoord(name);
    if (coord.x() <= 0 || coord.y() <= 0)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ProjectInfo info;
    QString name;
    DefinitionFiles::read(text, info, name);
    for (const QString& n : info.palettes.values() + info.states + info.others
                                + QStringList{info.sprite, info.animation, info.sound, info.commands})
        checkName(text, n);
    if (info.states.removeDuplicates() != 0)
        std::abort();
    // Palette numbers fit the archive's 16-bit numbers, from 1.
    if (!info.palettes.isEmpty() && (info.palettes.firstKey() < 1 || info.palettes.lastKey() > 0x7FFF))
        std::abort();
    return 0;
}
