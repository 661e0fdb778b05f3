#include "engine/core/heap.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace Engine {

void KeepFreedHeap() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // Setting the mmap threshold also stops it from sliding with each freed buffer, so a load
    // does not behave differently depending on what ran before it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace Engine
