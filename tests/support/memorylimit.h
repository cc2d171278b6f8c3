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
    // The process's address space in use, in bytes; 0 where it cannot be read.
    static rlim_t inUse();
    // Call before the test makes its large images: large blocks then always
    // come from the system and go back to it when freed, so a freed image
    // leaves no room in the heap that a later one could take under the limit.
    static void mapLargeBlocks();
    // Every thread then allocates from the one heap, and none reserves a heap
    // of its own (64 MB of address space each, taken whenever the thread
    // needs it), which a limit scaled down with a file would count against
    // the file. It holds only for threads that have not yet allocated: call
    // it before any thread starts, as OneHeapFromTheStart does.
    static void oneHeap();

private:
    rlimit m_old{};
    bool m_ok = false;
};

// Declared at file scope by a test whose limits must mean the same on every
// run: it keeps every thread on one heap from before main on, so before Qt
// starts its first thread as the application object is made.
struct OneHeapFromTheStart
{
    OneHeapFromTheStart() { AddressSpaceLimit::oneHeap(); }
};
