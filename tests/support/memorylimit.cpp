/*
 * Caps the address space at what is in use now plus some headroom, and tunes malloc so that the
 * cap bites predictably.
 */
#include "tests/support/memorylimit.h"

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

rlim_t AddressSpaceLimit::inUse()
{
    // The first field of statm is the address space in use, in pages.
    unsigned long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    return read ? rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) : 0;
}

AddressSpaceLimit::AddressSpaceLimit(rlim_t headroom)
{
    if (getrlimit(RLIMIT_AS, &m_old) != 0)
        return;
    const rlim_t used = inUse();
    if (used == 0)
        return;
    rlimit limit = m_old;
    // With 300 MB in use and 8 MB of headroom, the cap is 308 MB.
    limit.rlim_cur = used + headroom;
    // A soft limit above the hard one would be refused, so m_ok stays false.
    if (m_old.rlim_max != RLIM_INFINITY && limit.rlim_cur > m_old.rlim_max)
        return;
    m_ok = setrlimit(RLIMIT_AS, &limit) == 0;
}

AddressSpaceLimit::~AddressSpaceLimit()
{
    if (m_ok)
        setrlimit(RLIMIT_AS, &m_old);
}

void AddressSpaceLimit::mapLargeBlocks()
{
    // A fixed threshold of 1 MiB also stops glibc from raising it as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

void AddressSpaceLimit::oneHeap()
{
    mallopt(M_ARENA_MAX, 1);
}
