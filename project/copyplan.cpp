/*
 * Keeps the list of files a project copy is to write and settles their targets, writing nothing
 * itself. add fills the list and folds duplicates; collision and outsideNames then report what
 * needs a decision, and moveInside or keepOutside settles the items that lead outside. Items refer
 * to the text naming them by its index in the list, so replacing keeps the place and removing
 * shifts the indexes. New names are gathered in the renames of the plan, or of the item whose text
 * holds the entry.
 */
#include "project/copyplan.h"

#include "project/projectpaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool sameTarget(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool sameFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a missing file, so two missing files would look equal without
    // the exists test.
    return !a.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath()
           && QFileInfo::exists(a);
}

// A file named twice, once for a part: the part's write is the copy.
bool sameSource(const CopyPlan::Item& a, const CopyPlan::Item& b)
{
    // Asked in both orders below, since either of the two may have been added first.
    const auto partAndFile = [](const CopyPlan::Item& part, const CopyPlan::Item& file) {
        return part.source == CopyPlan::Source::Part && file.source == CopyPlan::Source::File
               && sameFile(part.from, file.from);
    };
    if (partAndFile(a, b) || partAndFile(b, a))
        return true;
    if (a.source != b.source)
        return false;
    switch (a.source) {
    case CopyPlan::Source::Part:
        return a.part == b.part && a.index == b.index;
    case CopyPlan::Source::Palette:
        return true; // palettes naming one file are one file's candidates
    case CopyPlan::Source::File:
        return sameFile(a.from, b.from);
    }
    return false;
}

// The name without the steps that lead out of its folder: "../pal/a.act"
// becomes "pal/a.act", an absolute one its file name.
QString insideName(const QString& name)
{
    // Cleaning resolves inner steps first, so ".." is left only at the front: "x/../../pal/a.act"
    // becomes "../pal/a.act", then "pal/a.act".
    const QString cleaned = QDir::cleanPath(ProjectPaths::normalized(name));
    if (ProjectPaths::checkName(cleaned) == ProjectPaths::NameCheck::Absolute)
        return QFileInfo(cleaned).fileName();
    QStringList steps = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    while (!steps.isEmpty() && (steps.first() == QLatin1String("..") || steps.first() == QLatin1String(".")))
        steps.removeFirst();
    return steps.join(QLatin1Char('/'));
}

} // namespace

int CopyPlan::add(const Item& item)
{
    // Names leading outside are one item when they lead to one file, so
    // that they are moved inside together.
    const auto same = [&](const Item& held) {
        if (held.outside != item.outside || !sameSource(held, item))
            return false;
        if (!item.outside)
            return sameTarget(held.target, item.target);
        // Items named by different texts stay apart, because each text has its own table of
        // renames.
        return held.namedBy == item.namedBy && sameTarget(QDir::cleanPath(held.from), QDir::cleanPath(item.from));
    };
    for (int i = 0; i < items.size(); ++i) {
        Item& held = items[i];
        if (!same(held))
            continue;
        for (const QString& name : item.names) {
            if (!held.names.contains(name))
                held.names << name;
        }
        for (int number : item.palettes) {
            if (!held.palettes.contains(number))
                held.palettes << number;
        }
        // The part takes over the place of the file, so indexes held in namedBy stay right; the
        // names gathered from both are put back after the assignment.
        if (item.source == Source::Part && held.source == Source::File) {
            const QStringList names = held.names;
            held = item;
            held.names = names;
        }
        return i;
    }
    items.append(item);
    return int(items.size() - 1);
}

CopyPlan::Collision CopyPlan::collision() const
{
    for (int i = 0; i < items.size(); ++i) {
        const Item& one = items.at(i);
        if (one.outside)
            continue;
        // The definition is no item of the list, so it is compared on its own.
        if (sameTarget(one.target, definition))
            return {one.names.value(0), QString(), one.target};
        // Each pair is looked at once. add has already folded equal sources, so an equal target
        // here means two different ones.
        for (int j = i + 1; j < items.size(); ++j) {
            const Item& other = items.at(j);
            if (!other.outside && sameTarget(one.target, other.target))
                return {one.names.value(0), other.names.value(0), one.target};
        }
    }
    return {};
}

QStringList CopyPlan::outsideNames() const
{
    QStringList names;
    for (const Item& item : items) {
        if (item.outside)
            names << item.names.value(0);
    }
    return names;
}

QString CopyPlan::namingFolder(const Item& item) const
{
    // The target counts, not the source: a text going to "/new/story/intro.def" gives
    // "/new/story/".
    return item.namedBy < 0 ? folder : QFileInfo(items.at(item.namedBy).target).absolutePath() + QLatin1Char('/');
}

void CopyPlan::rename(Item& item, const QString& value)
{
    // The keys are the values as written, so every spelling of one file leads to the same new
    // value.
    QHash<QString, QString>& entries = item.namedBy < 0 ? renames : items[item.namedBy].renames;
    for (const QString& name : std::as_const(item.names)) {
        if (name != value)
            entries.insert(name, value);
    }
}

bool CopyPlan::targetTaken(const QString& target, int except) const
{
    if (sameTarget(target, definition))
        return true;
    // Outside items have no final place yet and block nothing; a moved one counts from the moment
    // its outside flag is cleared.
    for (int i = 0; i < items.size(); ++i) {
        if (i != except && !items.at(i).outside && sameTarget(items.at(i).target, target))
            return true;
    }
    return false;
}

void CopyPlan::moveInside()
{
    // Goes upward because a text must have its target before the files it names are worked out;
    // this relies on the text standing before them in the list.
    for (int i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (!item.outside)
            continue;
        QString name = insideName(item.names.value(0));
        // A name made of nothing but steps, such as "../..", leaves no text to build a target
        // from.
        if (name.isEmpty())
            name = QStringLiteral("file");
        const QFileInfo shape(name);
        // For "pal/a.act" the stem is "pal/a" and the suffix ".act", so a taken place is followed
        // by "pal/a_2.act", then "pal/a_3.act".
        const QString stem = shape.path() == QLatin1String(".") ? shape.completeBaseName()
                                                                : shape.path() + QLatin1Char('/') + shape.completeBaseName();
        const QString suffix = shape.suffix().isEmpty() ? QString() : QLatin1Char('.') + shape.suffix();
        QString target = folder + name;
        for (int n = 2; targetTaken(target, i); ++n)
            target = folder + stem + QStringLiteral("_%1").arg(n) + suffix;
        item.target = target;
        item.outside = false;
        // Relative to the naming text: from "/new/story/" the target "/new/pal/a.act" is written
        // "../pal/a.act".
        rename(item, QDir(namingFolder(item)).relativeFilePath(target));
        // The files a moved text names lie beside it again, where they can.
        for (int j = i + 1; j < items.size(); ++j) {
            Item& named = items[j];
            if (named.namedBy != i)
                continue;
            // An absolute name gives a null target, which inside refuses; such an item stays
            // outside and is moved when the outer loop reaches it.
            const QString target = placed(namingFolder(named), named.names.value(0));
            named.outside = !inside(target);
            if (!named.outside)
                named.target = target;
        }
    }
}

void CopyPlan::keepOutside()
{
    // Goes downward so that a removal does not shift the items still to be visited, and a file is
    // renamed before the text naming it is removed.
    for (int i = items.size() - 1; i >= 0; --i) {
        Item& item = items[i];
        if (!item.outside)
            continue;
        // Where the file lies now, seen from where its naming text will lie;
        // an absolute name stays as it is.
        if (!item.target.isNull())
            rename(item, QDir(namingFolder(item)).relativeFilePath(item.from));
        items.removeAt(i);
        // With item 2 gone, a namedBy of 5 must become 4.
        for (Item& other : items) {
            if (other.namedBy > i)
                --other.namedBy;
        }
    }
}

QList<CopyPlan::SharedPalettes> CopyPlan::sharedPalettes() const
{
    QList<SharedPalettes> shared;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).source == Source::Palette && items.at(i).edited.size() > 1)
            shared.append({i, items.at(i).edited});
    }
    return shared;
}

bool CopyPlan::leadsOutside(const QString& name)
{
    // Cleaned before the test, so "a/../b" counts as inside and "a/../../b" as outside. The slash
    // in "../" keeps a name like "..x" inside.
    const QString cleaned = QDir::cleanPath(ProjectPaths::normalized(name));
    return ProjectPaths::checkName(cleaned) == ProjectPaths::NameCheck::Absolute || cleaned == QLatin1String("..")
           || cleaned.startsWith(QLatin1String("../"));
}

bool CopyPlan::movedName(const QString& name, const QString& moved)
{
    const QString inside = insideName(name);
    const QString taken = ProjectPaths::normalized(moved);
    if (inside.isEmpty() || taken.compare(inside, Qt::CaseInsensitive) == 0)
        return !inside.isEmpty();
    // A place that was taken: the stem, "_" and a number, the suffix.
    const QFileInfo shape(inside);
    // For "../pal/a.act" the stem is "pal/a_" and the suffix ".act": "pal/a_2.act" leaves "2" and
    // matches, "pal/a_b.act" leaves "b" and does not.
    const QString suffix = shape.suffix().isEmpty() ? QString() : QLatin1Char('.') + shape.suffix();
    const QString stem = inside.left(inside.size() - suffix.size()) + QLatin1Char('_');
    if (!taken.startsWith(stem, Qt::CaseInsensitive) || !taken.endsWith(suffix, Qt::CaseInsensitive))
        return false;
    const QString number = taken.mid(stem.size(), taken.size() - stem.size() - suffix.size());
    bool digits = !number.isEmpty();
    for (const QChar c : number)
        digits = digits && c.isDigit();
    return digits;
}

QString CopyPlan::placed(const QString& base, const QString& name)
{
    const QString relative = ProjectPaths::normalized(name);
    if (relative.isEmpty() || ProjectPaths::checkName(relative) == ProjectPaths::NameCheck::Absolute)
        return QString();
    // The result may still lie above base; callers test it with inside.
    return QDir::cleanPath(base + relative);
}

void CopyPlan::rebase(const QString& newFolder)
{
    const auto moved = [&](QString& path) {
        // The folder ends with "/", so a neighbour such as "/new2/" does not match "/new/".
        // Targets elsewhere stay as they are.
        if (path.startsWith(folder))
            path = newFolder + path.mid(folder.size());
    };
    for (Item& item : items)
        moved(item.target);
    moved(definition);
    // Set last, because the lambda compares with the old folder through its reference.
    folder = newFolder;
}
