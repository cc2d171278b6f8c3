// The sound editor around the current sound: the panel that shows it, its
// group and number, stepping between groups, playback, duplicating and
// deleting sounds and groups, and the interface's find and replace over
// the "group,number" names of the sounds.

#include "core/base/findpattern.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/bases/listfind.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "editors/animations/sounds/editor/qsoundseditor.h"
#include "editors/sprites/dialogs/groups/delgrp.h"
#include "editors/sprites/dialogs/groups/rengrp.h"
#include "media/sounds/qsounds.h"

#include <QAction>
#include <QMainWindow>
#include <QRegularExpression>

namespace {
using editorcontext::mainWindow;
using editorcontext::text;

// Builds the text that find and replace match against: group 5, number 10 becomes "5,10", with no
// space after the comma.
QString soundName(const SoundInfo& info)
{
    return QStringLiteral("%1,%2").arg(info.group).arg(info.number);
}

FindPattern soundPattern(const QString& pattern, const QMap<QQuickFindOption, bool>& options)
{
    return FindPattern(pattern, options.value(QQuickFindRegExp) ? FindPattern::RegExp : FindPattern::Wildcard,
                       true);
}

// A regular expression is found anywhere in the name; a wildcard pattern must match all of it.
bool matches(const FindPattern& pattern, bool regExp, const SoundInfo& info)
{
    const QString name = soundName(info);
    // As a regular expression "5" is found in "15,0" as well as in "5,0"; as a wildcard pattern it
    // matches neither, because the rest of the name is left over.
    return regExp ? pattern.contains(name) : pattern.wholeMatch(name).hasMatch();
}
}  // namespace

QString QSoundsEditor::waveText(const SoundWaveInfo& wave)
{
    return tr("Channels: %1 (%2)\nSample rate: %3 Hz\nBits per sample: %4 bits\nDuration: %5 seconds")
        .arg(wave.channels)
        .arg(wave.channels < 2 ? tr("Mono") : tr("Stereo"))
        .arg(wave.sampleRate)
        .arg(wave.bitsPerSample)
        .arg(double(wave.duration));
}

// Makes index the current sound and fills the panel from it. grpChanged and numChanged edit m_info
// and write it back whole, so it has to be read anew here whenever the current sound changes by
// another route.
void QSoundsEditor::selPosChanged(int index)
{
    if (!m_handleChanges || !m_sounds)
        return;
    m_sounds->current = index;
    const int count = m_sounds->count();
    // The unsigned comparison covers both ends: -1 turns into 4294967295 and fails the test just
    // as index 5 does in a list of 5.
    if (uint(index) < uint(count)) {
        m_info = m_sounds->group(index);
        m_wave = m_sounds->waveInfo(index);
        // The emitted values may come back through grpChanged and numChanged. With the flag off
        // these return at once; otherwise showing a sound could be taken for an edit by the user.
        m_handleChanges = false;
        emit setPosText(QStringLiteral("%1 / %2").arg(index + 1).arg(count));
        emit setGroup(m_info.group);
        emit setNumber(m_info.number);
        emit setInfoText(waveText(m_wave));
        m_handleChanges = true;
    } else {
        emit setPosText(QStringLiteral("0 / 0"));
        emit setGroup(0);
        emit setNumber(0);
        emit setInfoText(tr("Channels: ---\nSample rate: ---\nBits per sample: ---\nDuration: ---"));
    }
    updateEnabled();
}

void QSoundsEditor::definePos(int index)
{
    if (!m_sounds)
        return;
    // Read before the emit, because selPosChanged overwrites current when the scroll bar does
    // report a change.
    const int remembered = m_sounds->current;
    emit setSelPos(index);
    // The scroll bar reports no change then: the panel is refreshed directly.
    if (index == remembered)
        selPosChanged(index);
}

// Tells whether the current sound may take this group and number: true if no other sound has the
// pair or mayShareHeldPair agrees to share it. On refusal the controls go back to m_info, which
// the callers change only after a true result.
bool QSoundsEditor::mayTakePair(quint16 group, quint16 number)
{
    const int current = m_sounds->current;
    int other = m_sounds->find(0, group, number);
    // The first holder may be the current sound itself, which is no clash; the search then goes on
    // behind it for a second holder.
    if (other == current)
        other = m_sounds->find(current + 1, group, number);
    if (other < 0
        || mayShareHeldPair(QT_TR_NOOP("Sound %1 exists already (%2 of %3 in the list). Give this sound the same "
                                       "group and number? The engine plays only one of them."),
                            group, number, other, m_sounds->count()))
        return true;
    m_handleChanges = false;
    emit setGroup(m_info.group);
    emit setNumber(m_info.number);
    m_handleChanges = true;
    return false;
}

void QSoundsEditor::grpChanged(int value)
{
    if (!m_handleChanges || !m_sounds)
        return;
    if (quint16(value) != m_info.group && !mayTakePair(quint16(value), m_info.number))
        return;
    m_info.group = quint16(value);
    m_sounds->changeInfo(m_sounds->current, m_info);
}

void QSoundsEditor::numChanged(int value)
{
    if (!m_handleChanges || !m_sounds)
        return;
    if (quint16(value) != m_info.number && !mayTakePair(m_info.group, quint16(value)))
        return;
    m_info.number = quint16(value);
    m_sounds->changeInfo(m_sounds->current, m_info);
}

void QSoundsEditor::nextGrp()
{
    if (!m_sounds)
        return;
    makeCurrent();
    emit setSelPos(m_sounds->nextGroup(m_sounds->current));
}

void QSoundsEditor::prevGrp()
{
    if (!m_sounds)
        return;
    makeCurrent();
    emit setSelPos(m_sounds->previousGroup(m_sounds->current));
}

void QSoundsEditor::checkPlayback(QAction* checked)
{
    const bool saved = m_handleChanges;
    m_handleChanges = false;
    for (QAction* action : {m_playAction.data(), m_playLoopAction.data(), m_stopAction.data()}) {
        if (action)
            action->setChecked(action == checked);
    }
    m_handleChanges = saved;
}

// Marks the chosen action first and then tries to play; a failure with a reason moves the mark to
// stop. forceStop goes by that mark, so one left on play would make it stop a sound that never
// started.
void QSoundsEditor::startPlay(QAction* checked, bool loop)
{
    if (!m_handleChanges || !m_sounds)
        return;
    makeCurrent();
    checkPlayback(checked);
    QString why;
    // Without a current sound there is nothing to tell.
    if (m_sounds->play(m_sounds->current, loop, &why) || why.isEmpty())
        return;
    checkPlayback(m_stopAction);
    // Only the first failure reaches the status line; while the flag stays set, later ones just
    // move the mark.
    if (!m_toldPlayFailure) {
        m_toldPlayFailure = true;
        QInterface::instance()->showStatusMessage(tr("The sound could not be played: %1.").arg(why));
    }
}

void QSoundsEditor::play(bool)
{
    startPlay(m_playAction, false);
}

void QSoundsEditor::playLoop(bool)
{
    startPlay(m_playLoopAction, true);
}

void QSoundsEditor::stop(bool)
{
    if (!m_handleChanges)
        return;
    checkPlayback(m_stopAction);
    if (m_sounds)
        m_sounds->stop();
}

void QSoundsEditor::forceStop()
{
    if (m_stopAction && !m_stopAction->isChecked())
        stop(true);
}

void QSoundsEditor::duplicate()
{
    if (!hasCurrentSound())
        return;
    const int i = m_sounds->current;
    makeCurrent();
    m_sounds->duplicate(i);
    // The range is renewed before the move: duplicating the last of 5 sounds selects index 5,
    // which did not exist before.
    updateSelRange();
    definePos(i + 1);
}

void QSoundsEditor::del()
{
    if (!hasCurrentSound())
        return;
    const int i = m_sounds->current;
    if (QMugenModel::setting("confirm_delete").toBool()
        && QPrompt::question(mainWindow(), text(UiText::SoundDelete), tr("Do you really want to delete the sound?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    makeCurrent();
    m_sounds->remove(i);
    updateSelRange();
    // The sound behind the deleted one, if there is one, has moved up to index i. The index can
    // thus stay the same while the sound differs, which a bare setSelPos would not show.
    definePos(i);
}

void QSoundsEditor::delGroup()
{
    if (!m_sounds)
        return;
    DelGrp dialog(mainWindow(), m_info.group);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    makeCurrent();
    const DelGrpValues values = dialog.values();
    m_sounds->removeGroup(values.group, values.entireGroup, values.start, values.end);
    updateSelRange();
    definePos(m_sounds->current);
}

void QSoundsEditor::renameGroup()
{
    if (!m_sounds)
        return;
    RenGrp dialog(mainWindow(), m_info.group);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    makeCurrent();
    const RenGrpValues values = dialog.values();
    m_sounds->renameGroup(values.group, values.newGroup, values.entireGroup, values.start, values.end);
    updateSelRange();
    // Index and remembered position are equal here, so definePos refreshes the panel directly and
    // m_info picks up a new group of the current sound.
    definePos(m_sounds->current);
}

int QSoundsEditor::findSound(const QSounds* sounds, int from, const QString& pattern,
                             const QMap<QQuickFindOption, bool>& options)
{
    if (!sounds)
        return -1;
    const bool regExp = options.value(QQuickFindRegExp);
    const FindPattern matcher = soundPattern(pattern, options);
    return findInList(from, sounds->count(), options.value(QQuickFindBackward),
                      [&](int i) { return matches(matcher, regExp, sounds->group(i)); });
}

void QSoundsEditor::find(const QString& text, const QMap<QQuickFindOption, bool>& options)
{
    if (!m_sounds)
        return;
    int found = -1;
    if (!text.isEmpty()) {
        found = findFromCurrent(m_sounds->current, m_sounds->count(), options,
                                [&](int from) { return findSound(m_sounds, from, text, options); });
    }
    // The parameter text hides the function of that name, hence the leading :: in the message
    // below. An empty search text ends here too, with found still -1.
    if (found >= 0)
        emit setSelPos(found);
    else
        QPrompt::information(mainWindow(), ::text(UiText::Find), tr("No sound found!"), QMessageBox::Ok);
}

// "7,20" sets both parts, "7" only the group and ",20" only the number. Other text, such as "7,"
// or "a", changes nothing and gives false.
bool QSoundsEditor::applyReplacement(int i, const QString& replacement)
{
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,5})?(?:,\\s*(\\d{1,5}))?$"));
    const QRegularExpressionMatch match = parts.match(replacement);
    if (!match.hasMatch())
        return false;
    SoundInfo info = m_sounds->group(i);
    // A part left out of the replacement has a captured length of 0, and the sound keeps its old
    // value there.
    if (match.capturedLength(1) > 0)
        info.group = quint16(match.captured(1).toUInt());
    if (match.capturedLength(2) > 0)
        info.number = quint16(match.captured(2).toUInt());
    m_sounds->changeInfo(i, info);
    return true;
}

void QSoundsEditor::replace(const QString& text, const QString& replacement,
                            const QMap<QQuickFindOption, bool>& options, bool all)
{
    if (!m_sounds)
        return;
    const bool regExp = options.value(QQuickFindRegExp);
    const FindPattern matcher = soundPattern(text, options);
    if (all) {
        for (int i = 0; i < m_sounds->count(); ++i)
            if (matches(matcher, regExp, m_sounds->group(i)))
                applyReplacement(i, replacement);
        // The replacements went past m_info. Without this refresh the next edit of the group or
        // number would write the old other half back.
        selPosChanged(m_sounds->current);
        return;
    }
    // The current sound is changed only if it matches, then find moves on to the next match; a
    // first call may thus do no more than search.
    if (hasCurrentSound() && matches(matcher, regExp, m_sounds->group(m_sounds->current)))
        applyReplacement(m_sounds->current, replacement);
    selPosChanged(m_sounds->current);
    find(text, options);
}
