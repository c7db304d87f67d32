// The legacy L-system engine: its own L-system, rewritten and drawn by the constructor
// program "lsys", which gets the L-system as an argument list.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/commands.h"

struct LegacyLSystem {
    std::optional<std::string> axiom;
    std::array<std::optional<std::string>, 102> rules;  // slot = character code - 33
    double delta = 60;
    double alpha = 90;
    bool two_pass = false;
    int last_generations = 0;
};

namespace construct {

extern LegacyLSystem legacy_lsystem;
// The number every `construct lsys' run carries as its second parameter.
extern long lsystem_identification_number;

}  // namespace construct

// The legacy handler of `lsys' (every form but new and old while it is selected).
void legacy_lsystem_command(const CommandArgs& args);
// The NEWS word of the file drawn by the legacy constructor ("lsys" in its mode 8).
void legacy_load_news_knot(const char* file);
// The parameters of `construct lsys' for N generations (mode, number, N, delta, alpha,
// then the axiom and each rule's character and replacement unless two-pass).
std::vector<std::string> legacy_lsystem_parameters(int generations);
