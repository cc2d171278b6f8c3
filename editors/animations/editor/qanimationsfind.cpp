// Find and replace in the animation editor: an animation is found by its
// number, which must match the pattern whole, or by its name, which need
// only contain it; a replacement gives the found animations a new number
// or a new name.

#include "core/base/findpattern.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/bases/listfind.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "media/animations/qanimations.h"

#include <QMainWindow>

namespace {
// Case-sensitive always; without the regular-expression option a wildcard pattern.
FindPattern patternFor(const QString& text, bool regExp)
{
    return FindPattern(text, regExp ? FindPattern::RegExp : FindPattern::Wildcard, true);
}

bool matches(const FindPattern& pattern, bool regExp, const AnimActionInfo& info)
{
    const QString number = QString::number(info.number);
    return (regExp && pattern.contains(number)) || pattern.wholeMatch(number).hasMatch()
           || pattern.contains(info.name);
}
}  // namespace

int QAnimationsEditor::findAnimation(const QAnimations* animations, int start, const QString& text,
                                     const QMap<QQuickFindOption, bool>& options)
{
    // An empty pattern is in every name: it finds nothing.
    if (!animations || text.isEmpty())
        return -1;
    const bool regExp = options.value(QQuickFindRegExp, false);
    const FindPattern pattern = patternFor(text, regExp);
    return findInList(start, animations->count(), options.value(QQuickFindBackward, false),
                      [&](int i) { return matches(pattern, regExp, animations->actionInfo(i)); });
}

void QAnimationsEditor::find(const QString& text, const QMap<QQuickFindOption, bool>& options)
{
    if (!animations)
        return;
    const int found = findFromCurrent(currentAction(), animations->count(), options, [&](int from) {
        return findAnimation(animations, from, text, options);
    });
    if (found >= 0) {
        definePos(found);
        return;
    }
    QPrompt::information(editorcontext::mainWindow(), editorcontext::text(UiText::Find),
                         tr("No animation found!"), QMessageBox::Ok);
}

void QAnimationsEditor::replace(const QString& text, const QString& replacement,
                                const QMap<QQuickFindOption, bool>& options, bool all)
{
    if (!animations)
        return;
    const bool regExp = options.value(QQuickFindRegExp, false);
    const FindPattern pattern = patternFor(text, regExp);
    static const QRegularExpression numberForm(QStringLiteral("^(\\d{1,5})$"));
    const QRegularExpressionMatch number = numberForm.match(replacement);
    const auto replaceAt = [&](int i) {
        AnimActionInfo info = animations->actionInfo(i);
        if (text.isEmpty() || !matches(pattern, regExp, info))
            return;
        if (number.hasMatch())
            info.number = number.captured(1).toInt();
        else
            info.name = replacement;
        animations->setActionName(i, info);
    };

    if (all) {
        for (int i = 0; i < animations->count(); ++i)
            replaceAt(i);
        selPosChanged(currentAction());
        return;
    }
    if (hasCurrentAction())
        replaceAt(currentAction());
    selPosChanged(currentAction());
    find(text, options);
}
