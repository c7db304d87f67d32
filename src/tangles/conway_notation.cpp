/*
 * Turns a notation into a calculator program in two passes. The first measures the polyhedron
 * prefix, looks up the polyhedron's letter and rewrites the rest with every omitted tangle and
 * product sign spelled out; the second runs the grammar over that text, with the lexer here
 * feeding it characters. Both passes and the grammar's callbacks communicate through the one
 * global parse state, so only one parse can run at a time. The letter found in the first pass is
 * appended to the program at the very end.
 */
#include "tangles/conway_notation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "conway_grammar.hpp"
#include "core/output.h"
#include "tangles/conway_parse_state.h"
#include "tangles/templates.h"

using namespace tangles;

namespace tangles {
ConwayParseState conway_parse_state;
}  // namespace tangles

namespace {

ParserArena conway_arena;

void conway_message(const char* text) { print_printf("conway: %s\n", text); }

// Marks the error without stopping the scan, so one bad prefix can print several messages;
// expand_conway_notation tests the flag afterwards.
void set_error(const char* text) {
    conway_message(text);
    conway_parse_state.error = true;
}

bool is_tangle_letter(char c) { return c >= 'A' && c <= 'L'; }

struct Prefix {
    int leading_digits = 0;
    int stars = 0;
    int dots = 0;
    bool starts_with_dot = false;
};

// State 0 is the start of the text, 1 the leading digits, 2 the stars after them, 3 everything
// beyond the prefix. Dots are counted over the whole text: 8*3:2 gives one leading digit, one star
// and two dots, since a colon counts as two.
Prefix scan_prefix(const char* text) {
    Prefix p;
    int state = 0;
    for (const char* c = text; *c; c++) {
        if (std::isdigit(static_cast<unsigned char>(*c))) {
            if (state <= 1) {
                p.leading_digits++;
                state = 1;
            } else {
                state = 3;
            }
        } else if (*c == ':') {
            p.dots += 2;
            state = 3;
        } else if (*c == '.') {
            p.dots += 1;
            if (state == 0) p.starts_with_dot = true;
            state = 3;
        } else if (*c == '*') {
            if (state == 1 || state == 2) {
                p.stars++;
                state = 2;
            } else if (state == 0) {
                set_error("Invalid polyhedron specification");
                p.stars++;
                state = 2;
            }
        } else {
            state = 3;
        }
    }
    return p;
}

// Finds the polyhedron; gives the length of the prefix and sets V and the letter.
size_t find_polyhedron(const char* text, const Prefix& p, int& vertices, int& dots) {
    size_t prefix = 0;
    int stars = 1;
    dots = p.dots;
    if (p.stars >= 1 && p.leading_digits >= 1) {
        long long v = 0;
        // The leading digits start at text[0], so they can be indexed directly; the cap keeps a
        // long run of digits from overflowing.
        for (int k = 0; k < p.leading_digits; k++) v = std::min(10 * v + (text[k] - '0'), 1000000LL);
        vertices = static_cast<int>(v);
        stars = p.stars;
        prefix = static_cast<size_t>(p.leading_digits + p.stars);
        // N dots separate N + 1 tangles, so a polyhedron takes at most vertices - 1 dots.
        if (vertices <= dots) set_error("Too many dots for indicated polyhedron type");
    } else if (dots == 0) {
        vertices = 1;
    } else {
        vertices = 6;
        // A leading dot selects the six-vertex entry with two stars. It is part of the prefix, not
        // a separator, so it is cut off and no longer counted: .2.3 leaves 2.3 with one dot.
        if (p.starts_with_dot) {
            stars = 2;
            dots--;
            prefix = 1;
        }
        if (dots > 5) set_error("Too many dots for indicated polyhedron type");
    }
    // '^' stands for "no match" until a table entry agrees in both vertices and stars.
    conway_parse_state.letter = '^';
    int count = 0;
    const BasicPolyhedron* table = basic_polyhedra(count);
    for (int k = 0; k < count; k++)
        if (table[k].vertices == vertices && table[k].stars == stars)
            conway_parse_state.letter = table[k].letter;
    if (conway_parse_state.letter == '^') set_error("Unknown polyhedron.");
    return prefix;
}

// Writes one tangle per vertex. For 8*3:2 the rest 3:2 becomes 3.1.2, and five more ".1" bring it
// to eight tangles.
std::string expand_rest(std::string rest, int dots, int vertices) {
    std::string out;
    if (rest.empty()) {
        out = "1";
    } else {
        for (char& c : rest) {
            if (c == '[') c = '(';
            if (c == ']') c = ')';
        }
        bool after_dot = false;
        for (size_t k = 0; k + 1 < rest.size(); k++) {
            const char c = rest[k], next = rest[k + 1];
            if (c == ':') {
                // A colon leaves out one tangle, which is written as 1; directly after another dot
                // the tangle before it is missing as well.
                out += after_dot ? "1.1." : ".1.";
                after_dot = true;
            } else if (c == '.') {
                out += after_dot ? "1." : ".";
                after_dot = true;
            } else {
                out += c;
                const bool left = std::isdigit(static_cast<unsigned char>(c)) || is_tangle_letter(c) ||
                                  c == ')' || c == '+' || c == '-';
                const bool right =
                    std::isdigit(static_cast<unsigned char>(next)) || next == '(' || is_tangle_letter(next);
                // Neighbouring tangles get an explicit product sign: 21 becomes 2*1, while 2,2
                // stays as it is.
                if (left && right) out += '*';
                after_dot = false;
            }
        }
        out += rest.back();
    }
    for (int k = dots + 1; k <= vertices - 1; k++) out += ".1";
    return out;
}

}  // namespace

void conway_finish(const char* program) {
    std::string result;
    for (const char* c = program; *c; c++)
        if (*c != 'n') result += *c;
    result += conway_parse_state.letter;
    conway_parse_state.result = result;
    conway_parse_state.done = true;
}

void conway_out_of_memory() {
    if (conway_parse_state.done) return;
    conway_message("Couldn't get memory during parsing");
    conway_parse_state.error = true;
    conway_parse_state.errors++;
}

// Once the start rule has finished, later complaints are ignored and the result stands. Bison's
// two standard texts are reworded; other messages print as given.
void conway_error(const char* message) {
    if (conway_parse_state.done) return;
    if (std::strcmp(message, "syntax error") == 0) message = "parse error";
    if (std::strcmp(message, "memory exhausted") == 0) message = "parser stack overflow";
    conway_message(message);
    conway_parse_state.error = true;
    conway_parse_state.errors++;
}

int conway_lex() {
    ConwayParseState& s = conway_parse_state;
    while (s.text[s.position] == ' ' || s.text[s.position] == '\t') s.position++;
    const char c = s.text[s.position];
    // The position is not advanced at the end, so further calls keep returning END.
    if (!c) return END;
    s.position++;
    // Each digit is a token of its own; longer runs were already split by the '*' that expand_rest
    // inserts.
    if (std::isdigit(static_cast<unsigned char>(c)) || is_tangle_letter(c) || c == 'i') {
        char* value = static_cast<char*>(s.arena->alloc(2));
        if (!value) {
            conway_out_of_memory();
            return END;
        }
        value[0] = c;
        conway_lval = value;
        return NUM;
    }
    return static_cast<unsigned char>(c);
}

std::string expand_conway_notation(const char* text) {
    conway_parse_state.error = false;
    const Prefix p = scan_prefix(text);
    int vertices = 1, dots = 0;
    const size_t prefix = find_polyhedron(text, p, vertices, dots);
    if (conway_parse_state.error) return "";
    return expand_rest(std::string(text + std::min(prefix, std::strlen(text))), dots, vertices);
}

std::optional<std::string> parse_conway_notation(const char* text) {
    ConwayParseState& s = conway_parse_state;
    s.error = false;
    s.errors = 0;
    s.result.clear();
    const std::string expanded = expand_conway_notation(text);
    if (s.error) return std::nullopt;
    s.done = false;
    s.arena = &conway_arena;
    s.text = expanded.c_str();
    s.position = 0;
    conway_parse();
    // The result is a separate string, so the arena's token texts can go now. The text pointer is
    // reset because it points into the local expanded string.
    conway_arena.free_all();
    s.text = "";
    // Both flags matter: after a failed allocation the lexer returns END, which may still let the
    // grammar finish, but the error remains set.
    if (s.error || !s.done) return std::nullopt;
    return s.result;
}
