#pragma once
// A process-wide pool of small records that are made and dropped in bulk on
// every load and text update. Released records are handed out again, last in
// first out, with the values they had; callers set every field they use.

#include <QList>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSet>

template <typename Record>
class AnimRecordPool
{
public:
    Record* alloc()
    {
        QMutexLocker locker(&m_lock);
        if (!m_free.isEmpty())
            return m_free.takeLast();
        Record* record = new Record();
        m_all.append(record);
        return record;
    }

    void release(Record* record)
    {
        if (!record)
            return;
        QMutexLocker locker(&m_lock);
        m_free.append(record);
    }

    // Deletes every free record.
    void trim()
    {
        QMutexLocker locker(&m_lock);
        if (m_free.isEmpty())
            return;
        const QSet<Record*> dropped(m_free.cbegin(), m_free.cend());
        QList<Record*> kept;
        kept.reserve(m_all.size() - dropped.size());
        for (Record* record : std::as_const(m_all)) {
            if (!dropped.contains(record))
                kept.append(record);
        }
        m_all.swap(kept);
        qDeleteAll(dropped);
        m_free.clear();
    }

    // Deletes every record the pool ever made, in use or not; only at program end.
    void freeAll()
    {
        qDeleteAll(m_all);
        m_all.clear();
        m_free.clear();
    }

private:
    QRecursiveMutex m_lock;
    QList<Record*> m_all;
    QList<Record*> m_free;
};
