// Find and replace in the sprite editor: each sprite is searched as the
// text "group,number" of its identity, and a replacement gives the found
// sprites a new group, a new number or both.

#include "core/base/findpattern.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/bases/listfind.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "sprites/qsprites.h"

#include <QMainWindow>

namespace {
QString searchText(const QSprites& sprites, int i)
{
    const SpriteInfo info = sprites.info(uint(i));
    return QStringLiteral("%1,%2").arg(uint(info.group)).arg(uint(info.number));
}

// A regular expression matches anywhere in the text; a plain find text only the whole text.
FindPattern patternFor(const QString& text, bool regExp)
{
    return FindPattern(text, regExp ? FindPattern::RegExp : FindPattern::FixedString, true);
}

bool matches(const FindPattern& pattern, bool regExp, const QString& text)
{
    return regExp ? pattern.contains(text) : pattern.wholeMatch(text).hasMatch();
}
}  // namespace

int QSpritesEditor::findSprite(const QSprites& sprites, int start, const QString& text,
                               const QMap<QQuickFindOption, bool>& options)
{
    const bool regExp = options.value(QQuickFindRegExp, false);
    const FindPattern pattern = patternFor(text, regExp);
    return findInList(start, sprites.count(), options.value(QQuickFindBackward, false),
                      [&](int i) { return matches(pattern, regExp, searchText(sprites, i)); });
}

bool QSpritesEditor::applyReplacement(const QString& replacement, quint16& group, quint16& number)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{1,5})?(?:,\\s*(\\d{1,5}))?")));
    const QRegularExpressionMatch match = form.match(replacement);
    if (!match.hasMatch())
        return false;
    // Values above 65535 keep their low 16 bits.
    if (!match.captured(1).isEmpty())
        group = quint16(match.captured(1).toUInt());
    if (!match.captured(2).isEmpty())
        number = quint16(match.captured(2).toUInt());
    return true;
}

void QSpritesEditor::find(const QString& text, const QMap<QQuickFindOption, bool>& options)
{
    if (!m_sprites)
        return;
    if (!text.isEmpty()) {
        const int found = findFromCurrent(int(m_sprites->index()), m_sprites->count(), options,
                                          [&](int from) { return findSprite(*m_sprites, from, text, options); });
        if (found >= 0) {
            definePos(found);
            return;
        }
    }
    QPrompt::information(editorcontext::mainWindow(), editorcontext::text(UiText::Find),
                         tr("No sprite found!"), QMessageBox::Ok);
}

void QSpritesEditor::replace(const QString& text, const QString& replacement,
                             const QMap<QQuickFindOption, bool>& options, bool all)
{
    if (!m_sprites)
        return;
    const bool regExp = options.value(QQuickFindRegExp, false);
    const FindPattern pattern = patternFor(text, regExp);
    // The info sprite i gets; false when it does not match or would not change.
    const auto replaced = [&](int i, SpriteInfo& info) {
        info = m_sprites->info(uint(i));
        const SpriteInfo before = info;
        return matches(pattern, regExp, searchText(*m_sprites, i))
               && applyReplacement(replacement, info.group, info.number) && info != before;
    };

    const int current = int(m_sprites->index());
    SpriteInfo info;
    if (all) {
        // One step for the whole replacement, opened only once something changes.
        bool opened = false;
        for (int i = 0; i < m_sprites->count(); ++i) {
            if (!replaced(i, info))
                continue;
            if (!opened) {
                m_sprites->beginMacro(QStringLiteral("replace"));
                opened = true;
            }
            m_sprites->changeInfo(uint(i), info);
        }
        if (opened)
            m_sprites->endMacro();
        selPosChanged(current);
        return;
    }
    if (current < m_sprites->count() && replaced(current, info))
        m_sprites->changeInfo(uint(current), info);
    selPosChanged(current);
    find(text, options);
}
