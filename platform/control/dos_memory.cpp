// Memory blocks: anonymous private mappings, so a block is page-aligned and zero-filled like
// the original's committed blocks. The layer keeps the start and size of every block, so a
// release of any other address is refused instead of damaging the heap.
#include "doscalls.h"

#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace {

struct Blocks {
    std::mutex mutex;
    std::map<void*, std::size_t> sizes;
};

// Never destroyed: other threads may still free blocks while the process exits.
Blocks& blocks() {
    static Blocks& b = *new Blocks;
    return b;
}

} // namespace

APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG /*flags*/) {
    if (!ppb || cb == 0)
        return ERROR_INVALID_PARAMETER;
    const long page_value = sysconf(_SC_PAGESIZE);
    const std::size_t page = page_value > 0 ? static_cast<std::size_t>(page_value) : 4096;
    const std::size_t size = (static_cast<std::size_t>(cb) + page - 1) / page * page;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return ERROR_NOT_ENOUGH_MEMORY;
    Blocks& b = blocks();
    std::lock_guard lock(b.mutex);
    b.sizes.emplace(block, size);
    *ppb = block;
    return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb) {
    Blocks& b = blocks();
    std::size_t size = 0;
    {
        std::lock_guard lock(b.mutex);
        auto it = b.sizes.find(pb);
        if (it == b.sizes.end())
            return ERROR_INVALID_ADDRESS;
        size = it->second;
        b.sizes.erase(it);
    }
    munmap(pb, size);
    return NO_ERROR;
}
