// L-systems: an axiom and rewriting rules over single characters, rewritten for a number
// of generations and drawn by the turtle as the new link.
#pragma once

#include <map>
#include <string>

#include "construct/turtle.h"

struct LSystem {
    std::string axiom;
    double delta = 60;
    double alpha = 90;
    long long size_limit = 1222333;
    std::map<char, std::string> rules;
};

namespace construct {

extern LSystem current_lsystem;
extern std::string lsystem_production;  // the last produced string
extern Point lsystem_turtle_position;   // the turtle's position after the last drawing
extern int lsystem_engine;              // 0 new, 1 legacy
extern bool turtle_auto_centre;

}  // namespace construct

void init_lsystem(LSystem& l);
// The string after n generations, or false when a generation would pass the size limit
// (no such generation is built: each generation's length is counted first) or memory
// runs out. A generation equal to an earlier one repeats its cycle, so the result of a
// huge n is read off the cycle.
bool produce_lsystem(const LSystem& l, long long n, std::string& out);
// The length of every generation up to n, as produce_lsystem would count it (-1 past the
// limit).
long long lsystem_length(const LSystem& l, long long n);
void print_lsystem(const LSystem& l);
// Produces, draws and replaces the link; false after a report, the link unchanged.
bool build_lsystem_knot(long long generations);

void register_lsystem_commands();
