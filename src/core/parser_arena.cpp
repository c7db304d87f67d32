/*
 * Hands out zeroed blocks and links each into a list, so that one call can release them together.
 */
#include "core/parser_arena.h"

#include <cstdlib>
#include <new>

void* ParserArena::alloc(size_t size) {
    // A request for 0 bytes gets one byte, so null means only that memory ran out.
    void* block = std::calloc(size ? size : 1, 1);
    if (!block) return nullptr;
    Node* node = new (std::nothrow) Node{nullptr, block};
    if (!node) {
        std::free(block);
        return nullptr;
    }
    if (last_)
        last_->next = node;
    else
        first_ = node;
    last_ = node;
    count_++;
    bytes_ += size;
    return block;
}

void ParserArena::free_all() {
    for (Node* n = first_; n;) {
        Node* next = n->next;
        std::free(n->block);
        delete n;
        n = next;
    }
    first_ = last_ = nullptr;
    count_ = 0;
    bytes_ = 0;
}
