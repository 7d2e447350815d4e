#include "core/ProcessHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessHeap {

bool KeepFreedMemory() {
#if defined(__GLIBC__)
    // Setting either value also stops glibc from moving them by itself as large blocks are freed.
    const bool trim = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptBytes)) == 1;
    const bool mapping = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes)) == 1;
    return trim && mapping;
#else
    return false;
#endif
}

}  // namespace ProcessHeap
