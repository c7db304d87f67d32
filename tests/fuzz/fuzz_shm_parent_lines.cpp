// The -shm parent's lines, as they come from standard input, posted into the page; the
// child's collection then finds at most five commands, each within its slot, and leaves
// every slot empty.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "links/shared_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    unsigned char page[kShmPageSize] = {};
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // as the parent reads it: at most 96 characters a read
        const std::string read = text.substr(start, std::min<size_t>(end + 1 - start, kShmParentLineSize));
        start += read.size();
        apply_parent_line(page, strip_line_ends(read.c_str()).c_str(), 0.5);
    }
    const auto commands = collect_slot_commands(page);
    if (commands.size() > kShmSlotCount) std::abort();
    for (const auto& c : commands)
        if (c.size() >= kShmSlotSize) std::abort();
    for (int k = 0; k < kShmSlotCount; k++)
        if (page[kShmFirstSlot + kShmSlotSize * k] == '/') std::abort();
    return 0;
}
