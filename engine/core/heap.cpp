#include "engine/core/heap.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace Engine {

void KeepFreedHeap() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD) && defined(M_MMAP_MAX)
    // Setting the mmap threshold also stops it (and the trim threshold with it) from sliding
    // with each freed buffer, so a load does not behave differently depending on what ran
    // before it. Where the heap cannot grow (brk fails, or a thread's arena would pass 64 MB)
    // glibc still maps the memory: no allocation fails for want of mmap.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_MAX, 0);
#endif
}

}  // namespace Engine
