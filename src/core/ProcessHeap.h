#pragma once
// The process's heap settings, applied once by the game at start-up (before anything is allocated in
// bulk) and by the benchmarks that measure the game's allocation-heavy paths under the same settings.
//
// The level's blocks come and go every few seconds, and each brings meshes of a few hundred kilobytes to
// a few megabytes (the mesh combiner's joined arrays, made by its worker and freed with the block). With
// the allocator's defaults each such array is a fresh mapping, or the freed top of the heap goes back to
// the system, so the next block pays a page fault for every 4 KiB it writes, several times the cost of the
// writing itself. KeepFreedMemory keeps freed memory in the process instead, up to kKeptBytes per heap,
// so a block's arrays reuse the pages of the block before it.
#include <cstddef>

namespace ProcessHeap {

// Freed memory the process keeps before it returns any to the system (per allocator heap), and the size
// from which an allocation gets its own mapping.
inline constexpr size_t kKeptBytes = size_t{64} << 20;
inline constexpr size_t kOwnMappingBytes = size_t{32} << 20;

// Applies the settings above. True when the allocator took them (glibc); elsewhere nothing changes.
bool KeepFreedMemory();

}  // namespace ProcessHeap
