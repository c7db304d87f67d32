// The malloc thresholds set at start-up keep the buffers a frame fills and frees inside
// the heap: no block of a few megabytes gets its own mapping, and freeing a frame's worth
// of memory does not hand it back to the system.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "app/allocator_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

// Called through volatile pointers so that the compiler keeps every allocation.
void* (*volatile allocate)(size_t) = std::malloc;
void (*volatile release)(void*) = std::free;

// A frame's worth of mid-sized blocks, freed together at the end of the frame. (First,
// because freeing a mapped block makes glibc raise its thresholds on its own.)
TEST(AllocatorTuning, FreeingAFramesBlocksKeepsTheHeap) {
    tune_memory_allocator();
    std::vector<char*> blocks;
    blocks.reserve(400);
    for (int k = 0; k < 400; k++) {
        blocks.push_back(static_cast<char*>(allocate(64u << 10)));
        ASSERT_NE(blocks.back(), nullptr);
        blocks.back()[0] = 1;
    }
    size_t heap_in_use = mallinfo2().arena;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) release(*it);
    EXPECT_EQ(mallinfo2().arena, heap_in_use);
}

// One large block, as a driver's vertex buffer, comes from the heap and not a mapping.
TEST(AllocatorTuning, LargeBlocksAreNotMappedOnTheirOwn) {
    tune_memory_allocator();
    size_t mapped_before = mallinfo2().hblkhd;
    char* large = static_cast<char*>(allocate(8u << 20));
    ASSERT_NE(large, nullptr);
    large[0] = 1;
    EXPECT_EQ(mallinfo2().hblkhd, mapped_before);
    release(large);
}

}  // namespace
#endif
