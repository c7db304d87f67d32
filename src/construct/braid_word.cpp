/*
 * Prepares braid words for parsing and builds the pieces a parse combines. The text steps unify
 * the bracket and power signs and write out the implied '*' between factors. The piece functions
 * then make single letters, join them and repeat them, taking memory from the parse's arena and
 * leaving their inputs unchanged. A null result means memory ran out, while a word longer than the
 * cap comes back as a piece marked truncated.
 */
#include "construct/braid_word.h"

#include <algorithm>
#include <cstring>

namespace construct {

// Works in place and keeps the length, so the text must be writable and end in NUL.
void replace_braid_brackets(char* word) {
    for (char* c = word; *c; c++) {
        if (*c == '@') *c = '^';
        if (*c == '[') *c = '(';
        if (*c == ']') *c = ')';
    }
}

static bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string preprocess_braid_word(const char* word) {
    std::string out;
    const size_t n = std::strlen(word);
    out.reserve(2 * n + 5);
    for (size_t i = 0; i < n; i++) {
        // A letter or '(' starts a new factor unless it follows '(', '^' or '*': "ab(c)^2d"
        // becomes "a*b*(c)^2*d". At most one '*' is added per character, which the reserve of 2n +
        // 5 covers.
        if (i > 0 && (is_ascii_letter(word[i]) || word[i] == '(') && word[i - 1] != '(' &&
            word[i - 1] != '^' && word[i - 1] != '*')
            out.push_back('*');
        out.push_back(word[i]);
    }
    return out;
}

static int strands_needed(char c) {
    const int slot = braid_generator_slot(c);
    // Slot 0 needs 2 strands, slot 1 needs 3. The letter '0' needs one strand, and other
    // characters add no need.
    if (slot >= 0) return slot + 2;
    return c == '0' ? 1 : 0;
}

// n bytes of text and a NUL after them, zero-filled; null when memory cannot be had.
static char* new_text(BraidParse& parse, size_t n) { return static_cast<char*>(parse.arena->alloc(n + 1)); }

static BraidPiece* new_piece(BraidParse& parse) {
    void* block = parse.arena->alloc(sizeof(BraidPiece));
    if (!block) return nullptr;
    return new (block) BraidPiece{nullptr, 0, false, false, 0};
}

BraidPiece* braid_generator_piece(BraidParse& parse, int letter) {
    BraidPiece* p = new_piece(parse);
    if (!p) return nullptr;
    const char c = static_cast<char>(letter);
    // An unknown letter is flagged, not refused, so the flag travels up through joins and
    // non-empty repeats.
    p->bad = braid_generator_slot(c) < 0 && c != '0';
    p->need = strands_needed(c);
    p->length = 1;
    if (parse.cap < 1) {
        p->truncated = true;
        return p;
    }
    p->text = new_text(parse, 1);
    if (!p->text) return nullptr;
    p->text[0] = c;
    return p;
}

BraidPiece* braid_concatenation(BraidParse& parse, const BraidPiece& a, const BraidPiece& b) {
    BraidPiece* p = new_piece(parse);
    if (!p) return nullptr;
    p->bad = a.bad || b.bad;
    p->need = std::max(a.need, b.need);
    // With a cap of 10, lengths 6 and 5 give a truncated piece without text; bad and need are
    // still merged.
    p->truncated = a.truncated || b.truncated || a.length + b.length > parse.cap;
    if (p->truncated) return p;
    p->length = a.length + b.length;
    p->text = new_text(parse, p->length);
    if (!p->text) return nullptr;
    if (a.length) std::memcpy(p->text, a.text, a.length);
    if (b.length) std::memcpy(p->text + a.length, b.text, b.length);
    return p;
}

BraidPiece* braid_repetition(BraidParse& parse, const BraidPiece& a, long long times) {
    BraidPiece* p = new_piece(parse);
    if (!p) return nullptr;
    // A count of zero or less also drops the bad flag and the strand need.
    if (times <= 0 || (!a.truncated && a.length == 0)) {
        // the empty word: whatever the repeated word held is gone
        p->text = new_text(parse, 0);
        return p->text ? p : nullptr;
    }
    p->bad = a.bad;
    p->need = a.need;
    // a.length <= cap here, so the product is tested without overflow
    p->truncated = a.truncated || static_cast<unsigned long long>(times) > parse.cap / a.length;
    if (!p->truncated && a.length * static_cast<size_t>(times) > parse.cap) p->truncated = true;
    if (p->truncated) return p;
    // With a cap of 100 and length 3 the quotient is 33, so 33 repeats (99 letters) pass and 34
    // are truncated.
    p->length = a.length * static_cast<size_t>(times);
    p->text = new_text(parse, p->length);
    if (!p->text) return nullptr;
    for (long long k = 0; k < times; k++) std::memcpy(p->text + k * a.length, a.text, a.length);
    return p;
}

}  // namespace construct
