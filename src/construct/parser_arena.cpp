/*
 * Hands out zero-terminated character blocks that the arena keeps until release drops them all
 * together.
 */
#include "construct/parser_arena.h"

#include <cstring>
#include <new>

namespace construct {

char* ParserArena::allocate(size_t n) {
    char* block = new (std::nothrow) char[n + 1];
    if (!block) return nullptr;
    block[n] = '\0';
    try {
        blocks_.emplace_back(block);
    } catch (const std::bad_alloc&) {
        // The list did not take the block, so it must be freed here before reporting failure with
        // null.
        delete[] block;
        return nullptr;
    }
    held_ += n + 1;
    return block;
}

char* ParserArena::copy(const char* text, size_t n) {
    char* block = allocate(n);
    if (block && n) std::memcpy(block, text, n);
    return block;
}

void ParserArena::release() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    held_ = 0;
}

}  // namespace construct
