#include "editors/text/wizards/throwstates.h"

#include "project/qproject.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QRegularExpression>
#include <limits>

namespace {
// One or more blanks between the word and the number, as the checker takes a
// section name; a comment line starts with ";" and is not matched.
const QRegularExpression& statedefHeader()
{
    static const QRegularExpression header(QStringLiteral("^[ \\t]*\\[[ \\t]*statedef[ \\t]+(-?\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::MultilineOption);
    return header;
}

void addStates(QSyntaxTextEditor* document, QSet<int>& defined)
{
    if (!document)
        return;
    const QString text = document->text();
    for (auto it = statedefHeader().globalMatch(text); it.hasNext();) {
        bool ok = false;
        const int number = it.next().captured(1).toInt(&ok);
        if (ok)
            defined.insert(number);
    }
}
}  // namespace

QSet<int> definedStateNumbers(QProject* project)
{
    QSet<int> defined;
    if (!project)
        return defined;
    addStates(project->commands(), defined);
    for (int i = 0; i < project->statesCount(); ++i)
        addStates(project->states(i), defined);
    return defined;
}

QList<int> throwStateNumbers(int first)
{
    return {first, first + 10, first + 20, first + 30};
}

int firstFreeThrowState(const QSet<int>& defined)
{
    // The set holds at most one number per section, so a free block comes
    // long before the numbers run out.
    for (int first = 800; first <= std::numeric_limits<int>::max() - 30; first += 10) {
        bool free = true;
        for (int number : throwStateNumbers(first))
            free = free && !defined.contains(number);
        if (free)
            return first;
    }
    return 800;
}
