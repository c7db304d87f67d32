// A pool of strings for a parser's semantic values: every string a parse makes is taken
// from it and all of them are released together when the parse is over, so an abandoned
// parse (an error, a full stack) leaks nothing.
//
// The braid-word parser uses this one; it has the shape of the pool the other grammars
// share, so that both can become one type.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace construct {

class ParserArena {
  public:
    // n + 1 bytes, the last one a NUL; null when memory cannot be had.
    char* allocate(size_t n);
    // A NUL-terminated copy of the n bytes at text; null when memory cannot be had.
    char* copy(const char* text, size_t n);
    // Releases every string handed out.
    void release();
    // Bytes held now.
    size_t bytes_held() const { return held_; }

  private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t held_ = 0;
};

}  // namespace construct
