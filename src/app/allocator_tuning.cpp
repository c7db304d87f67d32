// The malloc thresholds the program runs with.
//
// With a software OpenGL driver every frame of a large tube fills and frees vertex
// buffers of several megabytes. Under glibc's defaults a block that large is served by
// its own mmap and unmapped again on free, and the top of the heap is trimmed back to
// the system whenever more than 128 KiB are free there: each frame then pays for fresh,
// zero-filled pages (page faults and munmap) on the main thread. Raising the mmap
// threshold to its largest value keeps such blocks inside the heap, and a trim threshold
// far above that keeps the freed memory for the next frame.
#include "app/allocator_tuning.h"

// <cstddef> brings in the C library's own configuration, which defines __GLIBC__ under glibc.
#include <cstddef>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
#if defined(__GLIBC__)
// glibc accepts at most HEAP_MAX_SIZE / 2 (32 MiB on 64-bit systems) as mmap threshold.
constexpr int mmap_threshold_bytes = sizeof(long) >= 8 ? 32 * 1024 * 1024 : 512 * 1024;
constexpr int trim_threshold_bytes = 256 * 1024 * 1024;
#endif
}  // namespace

void tune_memory_allocator() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, mmap_threshold_bytes);
    mallopt(M_TRIM_THRESHOLD, trim_threshold_bytes);
#endif
}
