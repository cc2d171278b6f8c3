// The outline over arbitrary text: it must end on every input, keep the shape
// of its two trees, and take no new items when the same text is read again.
#include "syntax/mugen/qmugensyntaxhierarchy.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkItems(const MugenOutlineItem* item, int depth)
{
    check(depth <= 2);
    for (int row = 0; row < item->children.size(); ++row) {
        const MugenOutlineItem* child = item->children.at(row);
        check(child->parent == item && child->row == row);
        checkItems(child, depth + 1);
    }
}

void run(const QString& text)
{
    QMugenSyntaxHierarchy outline;
    outline.rebuild(text);
    const int items = QMugenSyntaxHierarchy::itemPoolSize();
    const int varItems = QMugenSyntaxHierarchy::varItemPoolSize();
    outline.rebuild(text);
    check(QMugenSyntaxHierarchy::itemPoolSize() == items);
    check(QMugenSyntaxHierarchy::varItemPoolSize() == varItems);

    checkItems(outline.sectionsRoot, 0);
    const auto& groups = outline.varsRoot->children;
    check(text.isEmpty() ? groups.isEmpty() : groups.size() == 2);
    if (!groups.isEmpty()) {
        check(groups.at(0)->children.size() == QMugenSyntaxHierarchy::IntegerCount);
        check(groups.at(1)->children.size() == QMugenSyntaxHierarchy::FloatCount);
        for (const MugenVarItem* group : groups) {
            for (const MugenVarItem* number : group->children) {
                for (const MugenVarItem* usage : number->children)
                    check(usage->section == outline.sectionsRoot || usage->section->parent == outline.sectionsRoot);
            }
        }
    }
    const int lines = int(text.count(QLatin1Char('\n')));
    for (int line = -1; line <= lines + 1; ++line)
        outline.lineOf(outline.indexAt(line));
    outline.findValue(QStringLiteral("info"), QStringLiteral("mugenversion"));
    outline.sectionExists(QStringLiteral("files"));
    outline.setViewMode(QMugenSyntaxHierarchy::VariablesView);
    outline.rebuild(text);
    QMugenSyntaxHierarchy::trimItemPool();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    run(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    // No outline is left, so the pools may go as they do at exit.
    QMugenSyntaxHierarchy::freeItemPools();
    return 0;
}
