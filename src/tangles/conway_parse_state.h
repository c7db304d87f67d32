// The state the Conway-notation grammar shares with its driver (conway_notation.cpp).
#pragma once

#include <string>

#include "core/parser_arena.h"

struct ConwayParseState {
    ParserArena* arena = nullptr;
    bool error = false;
    bool done = false;  // the start rule has been reduced
    int errors = 0;
    std::string result;
    char letter = 'N';      // the polyhedron's calculator letter
    const char* text = "";  // the expanded notation
    size_t position = 0;    // the lexer's read position
};
namespace tangles {
extern ConwayParseState conway_parse_state;
}  // namespace tangles

// The start rule: the program without its markers "n", then the polyhedron letter.
void conway_finish(const char* program);
void conway_out_of_memory();
int conway_parse();
int conway_lex();
void conway_error(const char* message);
