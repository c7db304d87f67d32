// The braid-word language: preprocessing, the lexer, and the expansion of words into
// flat generator text, capped while it grows.
//
// A word's expansion is kept only while it is no longer than a cap (the bead limit of the
// layout plus one): a longer text could never be laid out, so past the cap only what the
// layout checks first is kept (a bad character, the strands needed) and the text is
// dropped. So a^999999999 or nested exponents cost no more than the cap.
#pragma once

#include <cstddef>
#include <string>

#include "core/parser_arena.h"

namespace construct {

// One word's expansion. text holds length characters (NUL after them) unless truncated.
struct BraidPiece {
    char* text;
    size_t length;
    bool truncated;  // longer than the cap: the text is gone
    bool bad;        // holds a character other than a letter or "0"
    int need;        // strands the letters need (a: 2 ... z: 27; "0": 1; none: 0)
};

// What one parse works on; the parser's actions take their strings from the arena.
struct BraidParse {
    ParserArena* arena = nullptr;
    const char* input = "";
    size_t position = 0;
    bool exponent = false;  // the lexer's exponent flag
    size_t cap = 0;         // longest expansion kept whole
    const BraidPiece* result = nullptr;
    const char* error = nullptr;  // "syntax error" or "memory exhausted"
};

// Replaces "@" by "^", "[" by "(" and "]" by ")" in place (step 1 of preprocessing).
void replace_braid_brackets(char* word);
// The preprocessed copy: a "*" between two characters when the second is a letter or
// "(" and the first is none of "(", "^" and "*".
std::string preprocess_braid_word(const char* word);

// Pieces, made in the parse's arena; null when memory cannot be had.
BraidPiece* braid_generator_piece(BraidParse& parse, int letter);
BraidPiece* braid_concatenation(BraidParse& parse, const BraidPiece& a, const BraidPiece& b);
BraidPiece* braid_repetition(BraidParse& parse, const BraidPiece& a, long long times);

// Largest exponent value kept (a longer number saturates here: it is past every cap).
constexpr long long kBraidExponentCeiling = 1000000000000LL;

// Parses (and expands) the preprocessed text: 0 when accepted (parse.result set), 1 after
// a parse error, 2 when the parser's stack or memory ran out.
int parse_braid_word(BraidParse& parse);

// Generator slot of a character: 0 for a/A ... 25 for z/Z, -1 for anything else.
inline int braid_generator_slot(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

}  // namespace construct
