// A small allocation arena for parsers: every intermediate string of one parse is
// taken from it, and the whole lot is released at once when the parse ends. The
// Conway-notation parser and the braid-word parser each keep one.
#pragma once

#include <cstddef>

class ParserArena {
  public:
    ParserArena() = default;
    ParserArena(const ParserArena&) = delete;
    ParserArena& operator=(const ParserArena&) = delete;
    ~ParserArena() { free_all(); }

    // A new zero-filled block of size bytes (at least one), or null when memory ran out.
    void* alloc(size_t size);
    // Releases every block taken since the last release.
    void free_all();
    // Blocks held now.
    size_t block_count() const { return count_; }
    // Bytes asked for since the last release.
    size_t bytes_held() const { return bytes_; }

  private:
    struct Node {
        Node* next;
        void* block;
    };
    Node* first_ = nullptr;
    Node* last_ = nullptr;
    size_t count_ = 0;
    size_t bytes_ = 0;
};

// The arena's two operations under the names the parsers use.
inline void* parser_arena_alloc(ParserArena& arena, size_t size) { return arena.alloc(size); }
inline void parser_arena_free_all(ParserArena& arena) { arena.free_all(); }
