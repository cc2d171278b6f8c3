/*
 * Keeps a list of sounds as a Qt list model and lets it be edited, played, loaded, saved, imported
 * and exported. An item holds the group, number and wave facts, while the sample bytes lie in the
 * data cache under the item's handle; 0 means no sample. An edit notifies the views, records its
 * undo command if recordUndo is on, and reports through touch(). Loading reads the file before it
 * replaces the list, and an import switches recording off around its building steps. Playing
 * writes the sample to a temporary file, which stop() gives up again.
 */
#include "media/sounds/qsounds.h"

#include "core/base/helpers.h"
#include "core/base/qmessages.h"
#include "core/base/savebatch.h"
#include "core/base/savefile.h"
#include "core/shared/exportdescriptionreader.h"
#include "media/sounds/sndreader.h"
#include "media/sounds/sndwriter.h"
#include "media/sounds/soundeffectplayer.h"
#include "media/sounds/soundlistwriter.h"
#include "media/sounds/undo/soundchangeinfo.h"
#include "media/sounds/undo/soundchangesample.h"
#include "media/sounds/undo/soundinsert.h"
#include "media/sounds/undo/soundmove.h"
#include "media/sounds/undo/soundremove.h"
#include "media/sounds/wavesummary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <climits>
#include <cmath>

QSounds::QSounds(quint32 cacheType, bool compress, int level, QMessages* messages, QObject* parent)
    : QOrganizableObject(parent)
    , m_cache(cacheType, QStringLiteral("mugensnd"), compress, level)
    , m_messages(messages)
    , m_player(std::make_unique<SoundEffectPlayer>())
{
    m_stopTimer.setSingleShot(true);
    connect(&m_stopTimer, &QTimer::timeout, this, &QSounds::onStopTimer);
}

QSounds::~QSounds()
{
    // clear() still sends row removals and changed(), so listeners connected at this point hear
    // them from the dying object.
    stop();
    clear();
    QDataCache::purge();
}

// --- queries ---------------------------------------------------------------

int QSounds::rowCount(const QModelIndex&) const
{
    return count();
}

QVariant QSounds::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !inRange(index.row()) || role != Qt::DisplayRole)
        return QVariant();
    const SoundInfo& info = m_items.at(index.row())->info;
    return QStringLiteral("%1, %2").arg(info.group).arg(info.number);
}

// The search includes start itself: to go on after a hit, pass its row plus 1. A negative start
// counts as 0, and -1 means no match.
int QSounds::find(int start, quint16 group, quint16 number) const
{
    for (int i = qMax(start, 0); i < count(); ++i) {
        const SoundInfo& info = m_items.at(i)->info;
        if (info.group == group && info.number == number)
            return i;
    }
    return -1;
}

SoundInfo QSounds::group(int i) const
{
    return inRange(i) ? m_items.at(i)->info : SoundInfo();
}

SoundWaveInfo QSounds::waveInfo(int i) const
{
    return inRange(i) ? m_items.at(i)->wave : SoundWaveInfo();
}

int QSounds::previousGroup(int i) const
{
    if (!inRange(i) || i == 0)
        return 0;
    // A group here is a run of neighbouring rows with the same group number. For the groups 0, 0,
    // 5, 5, 9 and row 4, the run before is 5, and the answer is its first row, 2. From the first
    // run the answer is 0.
    const quint16 g = m_items.at(i)->info.group;
    int k = i;
    while (k > 0 && m_items.at(k - 1)->info.group == g)
        --k;
    if (k == 0)
        return 0;
    // k - 1 ends the earlier run; walk to its start.
    const quint16 earlier = m_items.at(k - 1)->info.group;
    int start = k - 1;
    while (start > 0 && m_items.at(start - 1)->info.group == earlier)
        --start;
    return start;
}

int QSounds::nextGroup(int i) const
{
    if (!inRange(i))
        return 0;
    const quint16 g = m_items.at(i)->info.group;
    // From the last run the answer wraps round to row 0.
    for (int k = i + 1; k < count(); ++k)
        if (m_items.at(k)->info.group != g)
            return k;
    return 0;
}

// --- editing ---------------------------------------------------------------

void QSounds::touch()
{
    modified = true;
    emit changed();
}

void QSounds::push(QUndoCommand* command)
{
    // Takes ownership either way. Callers here test recordUndo themselves as well, which spares
    // reading the old sample for a command that would be thrown away. QUndoStack::push() also runs
    // the command's redo() at once.
    if (recordUndo)
        m_undoStack.push(command);
    else
        delete command;
}

void QSounds::storeSample(SoundItem* item, const QByteArray& bytes)
{
    // Once an item has a handle it keeps it: later samples replace the bytes under it. The wave
    // facts are renewed in the same step, as play() takes the duration from them.
    if (item->handle == 0)
        item->handle = m_cache.add(bytes, CompressSamples);
    else
        m_cache.replace(item->handle, bytes, CompressSamples);
    item->wave = readWaveInfo(bytes);
}

void QSounds::insertItem(int row, SoundItem* item)
{
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, item);
    endInsertRows();
}

void QSounds::changeInfo(int i, const SoundInfo& info)
{
    if (!inRange(i))
        return;
    // The command gets the old info, so it has to be built before the item is overwritten.
    if (recordUndo)
        push(new SoundChangeInfo(this, i, m_items.at(i)->info));
    m_items[i]->info = info;
    const QModelIndex at = index(i);
    emit dataChanged(at, at);
    touch();
}

QByteArray QSounds::sample(int i)
{
    QByteArray bytes;
    if (inRange(i) && m_items.at(i)->handle != 0)
        m_cache.get(m_items.at(i)->handle, bytes);
    return bytes;
}

void QSounds::setSampleData(int i, const QByteArray& bytes)
{
    if (!inRange(i))
        return;
    // sample(i) must be read for the command before storeSample() puts the new bytes under the
    // same handle.
    if (recordUndo)
        push(new SoundChangeSample(this, i, sample(i)));
    storeSample(m_items[i], bytes);
    touch();
}

void QSounds::append()
{
    const int row = count();
    insertItem(row, new SoundItem);
    if (recordUndo)
        push(new SoundInsert(this, row, QByteArray(), SoundInfo()));
    touch();
}

void QSounds::insert(int i)
{
    // A row outside the list means the end; importDef() relies on this when row equals count().
    if (!inRange(i)) {
        append();
        return;
    }
    insertItem(i, new SoundItem);
    if (recordUndo)
        push(new SoundInsert(this, i, QByteArray(), SoundInfo()));
    touch();
}

void QSounds::duplicate(int i)
{
    if (!inRange(i))
        return;
    // insert() must not record here: undo would then hold a step for an empty row. One SoundInsert
    // with the finished content follows instead.
    const bool record = recordUndo;
    recordUndo = false;
    insert(i + 1);
    recordUndo = record;

    const SoundItem* source = m_items.at(i);
    SoundItem* copy = m_items[i + 1];
    const QByteArray bytes = sample(i);
    copy->info = source->info;
    copy->wave = source->wave;
    // The copy gets a handle of its own, so replacing or removing one sample leaves the other
    // alone.
    copy->handle = m_cache.add(bytes, CompressSamples);
    const QModelIndex at = index(i + 1);
    emit dataChanged(at, at);
    if (recordUndo)
        push(new SoundInsert(this, i + 1, bytes, copy->info));
    touch();
}

void QSounds::remove(int i)
{
    if (!inRange(i))
        return;
    // The command needs the bytes and the info, so it is built before the row goes and the cache
    // drops the sample.
    if (recordUndo)
        push(new SoundRemove(this, i, sample(i), m_items.at(i)->info));
    beginRemoveRows(QModelIndex(), i, i);
    SoundItem* item = m_items.takeAt(i);
    endRemoveRows();
    if (item->handle != 0)
        m_cache.remove(item->handle);
    delete item;
    touch();
}

bool QSounds::chosen(const SoundItem* item, quint16 group, bool all, quint16 from, quint16 to) const
{
    // from and to both belong to the range, and all leaves them unused.
    return item->info.group == group && (all || (item->info.number >= from && item->info.number <= to));
}

void QSounds::removeGroup(quint16 group, bool all, quint16 from, quint16 to)
{
    beginMacro(QStringLiteral("removeGroup"));
    // Backwards, since remove() moves the later rows up by one and a forward loop would skip a
    // row. While recording, each call pushes its own command, and the macro joins them into one
    // undo step.
    for (int i = count() - 1; i >= 0; --i)
        if (chosen(m_items.at(i), group, all, from, to))
            remove(i);
    endMacro();
    touch();
}

void QSounds::renameGroup(quint16 group, quint16 newGroup, bool all, quint16 from, quint16 to)
{
    beginMacro(QStringLiteral("renameGroup"));
    for (int i = count() - 1; i >= 0; --i) {
        SoundItem* item = m_items[i];
        if (!chosen(item, group, all, from, to))
            continue;
        if (recordUndo)
            push(new SoundChangeInfo(this, i, item->info));
        // The item is written directly rather than through changeInfo(), so changed() goes out
        // once for the whole group.
        item->info.group = newGroup;
        const QModelIndex at = index(i);
        emit dataChanged(at, at);
    }
    endMacro();
    touch();
}

void QSounds::move(uint from, uint to)
{
    const uint n = uint(m_items.size());
    // A negative row cast to uint is huge and fails the test against n.
    if (n == 0 || from == to || from >= n || to >= n)
        return;
    // Qt wants the row before which the item lands, counted before the move: from 1 to 3 it is 4,
    // from 3 to 1 it is 1. QList::move() takes the final place.
    beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(from < to ? to + 1 : to));
    m_items.move(int(from), int(to));
    endMoveRows();
    if (recordUndo)
        push(new SoundMove(this, int(from), int(to)));
    touch();
}

void QSounds::autoOrganize()
{
    beginMacro(QStringLiteral("autoOrganize"));
    organizeByInsertion(
        count(),
        [this](int i, int j) {
            // The rows are looked up at the time of the call, so the comparison sees the moves
            // made so far.
            const SoundInfo& a = m_items.at(i)->info;
            const SoundInfo& b = m_items.at(j)->info;
            return a.group < b.group || (a.group == b.group && a.number < b.number);
        },
        [this](uint from, uint to) { move(from, to); });
    endMacro();
}

void QSounds::clear()
{
    // An empty list has no range to announce: 0 to -1 is no valid row range for Qt.
    if (!m_items.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, count() - 1);
        qDeleteAll(m_items);
        m_items.clear();
        endRemoveRows();
    }
    fileName.clear();
    // With the items gone, their handles and the recorded rows mean nothing, so cache and history
    // go too.
    m_cache.clear();
    m_undoStack.clear();
    modified = false;
    emit changed();
}

// A macro is opened only while recording: commands and readers that switch
// recording off must not leave empty steps in the history.
void QSounds::beginMacro(const QString& text)
{
    if (recordUndo)
        m_undoStack.beginMacro(text);
}

void QSounds::endMacro()
{
    // recordUndo must have the value it had at beginMacro(), or a macro is left open.
    if (recordUndo)
        m_undoStack.endMacro();
}

void QSounds::undo()
{
    m_undoStack.undo();
}

void QSounds::redo()
{
    m_undoStack.redo();
}

// --- playback --------------------------------------------------------------

void QSounds::setPlayer(std::unique_ptr<SoundPlayer> player)
{
    // The old player has to let go of its file before it is destroyed.
    stop();
    m_player = std::move(player);
}

QString QSounds::playFile() const
{
    return m_playFile ? m_playFile->fileName() : QString();
}

int QSounds::stopInterval(float duration)
{
    // Whole milliseconds, halves up, plus a second of slack; clamped to what
    // a timer can hold, so a huge or broken duration cannot overflow.
    const double ms = std::floor(double(duration) * 1000.0 + 0.5) + 1000.0;
    // Written as a negation so that NaN, for which >= is false, ends here too, along with negative
    // durations. A duration of 2.5 s gives 3500.
    if (!(ms >= 1000.0))
        return 1000;
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

bool QSounds::play(int i, bool loop, QString* why)
{
    // The previous sound ends first, even when the row turns out to be invalid.
    stop();
    if (!inRange(i))
        return false;
    const auto failed = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // A private file of a unique name: nobody else can read or replace it.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/parvane-XXXXXX.wav"));
    const QByteArray bytes = sample(i);
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush())
        return failed(
            tr("its temporary file could not be written in %1").arg(QDir::toNativeSeparators(QDir::tempPath())));
    file->close(); // the file stays until the object goes
    m_playFile = std::move(file);
    // Without a player nothing sounds, yet the file is written, the timer runs and the call
    // succeeds.
    if (m_player) {
        if (!m_player->play(m_playFile->fileName(), loop)) {
            m_playFile.reset();
            return failed(tr("there is no audio output"));
        }
        m_playing = true;
    }
    // A looping sound has no end to wait for: it runs until stop().
    if (!loop) {
        m_stopTimer.setInterval(stopInterval(m_items.at(i)->wave.duration));
        m_stopTimer.start();
    }
    return true;
}

void QSounds::stop()
{
    // The player is stopped before the file goes, because reset() deletes it from the disk.
    // Nothing has to be playing for this call.
    m_stopTimer.stop();
    if (m_playing && m_player)
        m_player->stop();
    m_playing = false;
    m_playFile.reset();
}

void QSounds::onStopTimer()
{
    // The sound is over: drop the player and its file before telling the editor.
    stop();
    emit stopped();
}

// --- SND files -------------------------------------------------------------

bool QSounds::load(const QString& path, bool keepPath)
{
    stop();
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    if (const QString refusal = fileCeilingProblem(file, FileKind::Sounds); !refusal.isEmpty()) {
        if (m_messages)
            m_messages->addError(refusal);
        return false;
    }

    auto problem = [&](bool error, const QString& text) {
        if (!m_messages)
            return;
        const QString line = QStringLiteral("%1: %2").arg(path, text);
        if (error)
            m_messages->addError(line);
        else
            m_messages->addWarning(line);
    };

    // Everything is read before the archive changes, so a file that does
    // not read or a cancel leaves the sounds as they were.
    SndReader reader(&file);
    if (!reader.readHeader()) {
        problem(true, reader.problem());
        return false;
    }

    const quint32 total = reader.count();
    bool cont = true;
    // A listener can set cont to false through the reference to cancel.
    emit progress(0, total, cont);
    if (!cont)
        return false;

    QList<SndEntry> entries;
    for (quint32 i = 0; i < total; ++i) {
        SndEntry entry;
        const SndReader::Result result = reader.readEntry(entry);
        // A broken entry ends the reading, but the sounds before it are kept and the load still
        // succeeds.
        if (result == SndReader::Result::Broken) {
            problem(true, reader.problem());
            break;
        }
        // A sample cut by the archive's end claims more than it holds as well:
        // one warning tells both.
        const QString shortfall = entry.sample.isEmpty() ? QString() : waveDataShortfall(entry.sample);
        if (result == SndReader::Result::Clipped)
            problem(false, reader.problem());
        else if (!shortfall.isEmpty())
            problem(false, tr("sound %1,%2: %3").arg(entry.info.group).arg(entry.info.number).arg(shortfall));
        entries.append(entry);

        emit progress(i + 1, total, cont);
        if (!cont)
            return false;
    }

    clear();
    recordUndo = false;
    // The rows are built aside and handed over at once, so views get one insertion instead of one
    // per sound.
    QList<SoundItem*> items;
    for (const SndEntry& entry : std::as_const(entries)) {
        auto* item = new SoundItem;
        item->info = entry.info;
        if (!entry.sample.isEmpty())
            storeSample(item, entry.sample);
        items.append(item);
    }
    if (!items.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, int(items.size()) - 1);
        m_items = items;
        endInsertRows();
    }
    modified = false;
    if (!keepPath) {
        fileName = path;
        m_onDisk.note(path);
    }
    // touch() would mark the freshly read list as modified, so changed() is sent alone.
    emit changed();
    recordUndo = true;
    return true;
}

bool QSounds::save(const QString& path, bool keepPath)
{
    stop();
    const bool written = writeSaveFile(path, [&](QIODevice& file) {
        SndWriter writer(&file);
        const quint32 total = quint32(count());
        bool ok = writer.writeHeader(total);
        bool cont = true;
        emit progress(0, total, cont);
        // cont is not looked at: a save cannot be cancelled half way.
        for (quint32 i = 0; ok && i < total; ++i) {
            ok = writer.writeEntry(m_items.at(int(i))->info, sample(int(i)));
            emit progress(i + 1, total, cont);
        }
        return ok;
    });
    if (!written)
        return false;

    // A copy (backup, test run) leaves the archive's own state alone.
    if (!keepPath) {
        modified = false;
        fileName = path;
        m_onDisk.note(path);
    }
    emit changed();
    return true;
}

void QSounds::saveInPlace()
{
    // Does nothing for a list without a file or one whose file has gone.
    if (!fileName.isEmpty() && QFileInfo::exists(fileName))
        save(fileName, false);
}

// --- WAV samples -----------------------------------------------------------

SoundWaveInfo QSounds::readWaveInfo(const QByteArray& sample)
{
    return readWaveSummary(sample);
}

QSounds::SampleCheck QSounds::checkSample(const QString& path, const QByteArray& bytes)
{
    // The tests run from the gravest finding down and stop at the first, so at most one of
    // notWave, refusal and warning is set.
    SampleCheck check;
    const QString file = QDir::toNativeSeparators(path);
    // Taken as it is, a damaged file would be saved as a silent sound.
    if (!isWaveSample(bytes)) {
        check.notWave = true;
    } else if (const QString problem = waveFormatProblem(bytes); !problem.isEmpty()) {
        check.refusal = tr("%1 was not taken: %2.").arg(file, problem);
    } else if (const QString shortfall = waveDataShortfall(bytes); !shortfall.isEmpty()) {
        check.warning = tr("%1: %2.").arg(file, shortfall);
    }
    return check;
}

bool QSounds::replaceSample(int i, const QString& path, SampleCheck* check)
{
    if (!inRange(i))
        return false;
    SampleCheck unused;
    SampleCheck& result = check ? *check : unused;
    const FileRead read = readRegularFile(path, FileKind::Media);
    if (!read) {
        result.refusal = read.refusal;
        return false;
    }
    const QByteArray& bytes = read.bytes;
    result = checkSample(path, bytes);
    // The sound changes only after the file has been read and accepted, so a refusal leaves the
    // old sample in place and no undo step.
    if (!result.taken())
        return false;
    if (recordUndo)
        push(new SoundChangeSample(this, i, sample(i)));
    storeSample(m_items[i], bytes);
    touch();
    return true;
}

QString QSounds::notWaveMessage(const QStringList& files)
{
    return tr("Not a WAV sample (a RIFF WAVE header with a format chunk and a data chunk), so not taken:\n%1")
        .arg(nativeFileList(files));
}

bool QSounds::saveSample(int i, const QString& path)
{
    if (!inRange(i))
        return false;
    const QByteArray bytes = sample(i);
    // A short write counts as failure.
    return writeSaveFile(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

// --- sound lists -----------------------------------------------------------

bool QSounds::exportAll(const QString& listPath, ExportedSamples* samples)
{
    QList<int> rows;
    for (int i = 0; i < count(); ++i)
        rows.append(i);
    return exportSounds(rows, listPath, samples);
}

bool QSounds::exportGroup(quint16 group, const QString& listPath, ExportedSamples* samples)
{
    QList<int> rows;
    for (int i = 0; i < count(); ++i)
        if (m_items.at(i)->info.group == group)
            rows.append(i);
    return exportSounds(rows, listPath, samples);
}

bool QSounds::exportSounds(const QList<int>& rows, const QString& listPath, ExportedSamples* samples)
{
    const QString folder = QFileInfo(listPath).absolutePath();
    SaveBatch batch;
    const bool written = writeSaveFile(listPath, [&](QIODevice& file) {
        SoundListWriter list(&file, listPath);
        bool cont = true;
        emit progress(0, uint(rows.size()), cont);
        bool ok = list.begin();
        uint step = 0;
        for (int row : rows) {
            const SoundInfo info = m_items.at(row)->info;
            // add() stands before && ok, so it runs even after an earlier line failed.
            ok = list.add(info) && ok;
            // A loose file that cannot be written does not stop the export.
            const QString sample = folder + QLatin1Char('/') + SoundListWriter::sampleFileName(info);
            const bool saved = saveSample(row, sample);
            if (samples)
                (saved ? samples->written : samples->unwritten).append(sample);
            emit progress(++step, 0, cont);
            // A cancel ends the list after the sounds handled so far; that is no failure.
            if (!cont)
                break;
        }
        return ok;
    });
    QStringList failed;
    batch.commit(&failed);
    if (samples) {
        // The commit can still fail for files counted as written above; they move to the unwritten
        // ones so that the caller's lists tell the outcome.
        for (const QString& path : std::as_const(failed)) {
            if (samples->written.removeOne(path))
                samples->unwritten.append(path);
        }
    }
    return written && !failed.contains(listPath);
}

QString QSounds::importDef(const QString& listPath, int position)
{
    const FileRead read = readRegularFile(listPath, FileKind::Text);
    if (!read)
        return read.refusal;
    const QString text = QString::fromUtf8(read.bytes);
    // Keys outside a section belong to no sound: such a list imports nothing,
    // and the archive is left as it was.
    ExportDescriptionReader sections(text, QString(), {QStringLiteral("SoundDef")});
    auto item = sections.next();
    while (item != ExportDescriptionReader::End && item != ExportDescriptionReader::SectionStart)
        item = sections.next();
    if (item == ExportDescriptionReader::End)
        return tr("%1 holds no [SoundDef] section: no sound was imported. Each sound of a sound list starts with a "
                  "line \"[SoundDef]\".")
            .arg(QDir::toNativeSeparators(listPath));

    const bool record = recordUndo;
    // A position outside the list means the end.
    int row = (position < 0 || position > count()) ? count() : position;
    // The macro is opened while recording may still be on, and recording goes off after it, so
    // insert(), replaceSample() and remove() below leave no steps of their own.
    beginMacro(QStringLiteral("import"));
    recordUndo = false;

    ExportDescriptionReader reader(text, QFileInfo(listPath).absolutePath(), {QStringLiteral("SoundDef")});
    bool inSound = false;
    for (auto item = reader.next(); item != ExportDescriptionReader::End; item = reader.next()) {
        switch (item) {
        case ExportDescriptionReader::SectionStart:
            insert(row);
            inSound = true;
            break;
        case ExportDescriptionReader::Key: {
            SoundItem* sound = m_items[row];
            const QString key = reader.name();
            int value = 0;
            QString path;
            if (key.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0) {
                if (reader.intValue(value))
                    sound->info.group = quint16(value);
            } else if (key.compare(QLatin1String("number"), Qt::CaseInsensitive) == 0
                       || key.compare(QLatin1String("sample"), Qt::CaseInsensitive) == 0) {
                // sample is taken as another name for number. When intValue() fails, the number
                // stays as it was.
                if (reader.intValue(value))
                    sound->info.number = quint16(value);
            } else if (key.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
                SampleCheck check;
                if (reader.fileValue(path)) {
                    const QString list = QDir::toNativeSeparators(listPath);
                    // Recording is off, so the file goes into the new row without a step. A
                    // refusal is reported and the import goes on; SectionEnd then drops the row if
                    // it got no sample.
                    if (!replaceSample(row, path, &check) && (check.notWave || !check.refusal.isEmpty())
                        && m_messages)
                        m_messages->addError(
                            QStringLiteral("%1: %2").arg(list, check.notWave ? notWaveMessage({path}) : check.refusal));
                    if (!check.warning.isEmpty() && m_messages)
                        m_messages->addWarning(QStringLiteral("%1: %2").arg(list, check.warning));
                }
                else if (!reader.refusedFile().isEmpty() && m_messages)
                    m_messages->addError(reader.refusal(listPath));
            }
            break;
        }
        case ExportDescriptionReader::SectionEnd:
            if (inSound) {
                inSound = false;
                // After a removal row stays the same, so the next section takes that place; after
                // a kept sound it moves on.
                if (m_items.at(row)->handle == 0) {
                    if (m_messages)
                        m_messages->addError(tr("%1: sound %2,%3 has no sample that could be read and is not imported")
                                                 .arg(QDir::toNativeSeparators(listPath))
                                                 .arg(uint(m_items.at(row)->info.group))
                                                 .arg(uint(m_items.at(row)->info.number)));
                    remove(row);
                } else {
                    const QModelIndex at = index(row);
                    emit dataChanged(at, at);
                    // Recording comes back just for this one push: undo gets a single insertion
                    // per sound with its final info and sample.
                    recordUndo = record;
                    if (recordUndo)
                        push(new SoundInsert(this, row, sample(row), m_items.at(row)->info));
                    recordUndo = false;
                    ++row;
                }
            }
            break;
        default:
            break; // the sound form has no options
        }
    }

    // Restored before endMacro(), which closes the macro only while recording.
    recordUndo = record;
    endMacro();
    modified = true;
    emit changed();
    return QString();
}
