/*
 * Keeps a sound's sample in the shared store and its group and number in the command itself, so
 * the row can be rebuilt however often it is taken out.
 */
#include "media/sounds/undo/soundinsert.h"

#include "core/shared/qdatacache.h"
#include "media/sounds/qsounds.h"

SoundInsert::SoundInsert(QSounds* archive, int index, const QByteArray& sample, const SoundInfo& info)
    : SoundUndoCommand(archive, index)
    , m_sampleEntry(sampleStore().add(sample, CompressSamples))
    , m_info(info)
{
}

SoundInsert::~SoundInsert()
{
    sampleStore().remove(m_sampleEntry);
}

void SoundInsert::restore()
{
    QByteArray kept;
    sampleStore().get(m_sampleEntry, kept);
    // The row must exist first, since the next two calls fill it by index.
    m_archive->insert(m_index);
    m_archive->changeInfo(m_index, m_info);
    m_archive->setSampleData(m_index, kept);
}

void SoundInsert::takeOut()
{
    m_archive->remove(m_index);
}

void SoundInsert::apply()
{
    restore();
}

void SoundInsert::revert()
{
    takeOut();
}
