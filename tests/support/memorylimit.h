#pragma once
// Memory that runs short without a test allocating gigabytes: for its
// lifetime the process's address space may grow by only a few megabytes
// more, so a larger allocation fails (a null QImage, std::bad_alloc) as it
// does on a machine whose memory is spent.

#include <sys/resource.h>

class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t headroom);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    // False where the limit could not be set; tests skip then.
    bool ok() const { return m_ok; }
    // Call before the test makes its large images: large blocks then always
    // come from the system and go back to it when freed, so a freed image
    // leaves no room in the heap that a later one could take under the limit.
    static void mapLargeBlocks();
    // The address space the process uses now, in bytes; 0 where unknown.
    static rlim_t inUse();

private:
    rlimit m_old{};
    bool m_ok = false;
};
