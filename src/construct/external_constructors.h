// External constructor programs: "PX-cons-NAME" on the executable path, started with an
// argument vector, whose standard output lines run as command lines.
#pragma once

#include <string>
#include <vector>

namespace construct {

// The temporary base name set by `construct -basename' (empty: a fresh one per run).
extern std::string constructor_base_name;

}  // namespace construct

// Most runs one `construct' makes when every run asks to run again.
constexpr int kMaxConstructorRuns = 10000;

// What one run's output said so far; each line goes through take_constructor_line.
struct ConstructorReply {
    bool first = true;         // no line read yet
    bool failed = false;       // the first line was not "% Plexorum"
    bool again = false;        // "% run again"
    bool remove_files = true;  // cleared by "% no temp files"
    std::string first_line;    // the failed first line
};
// One whole output line: the first is checked, "%" lines are directives or comments,
// every other line runs as a command line.
void take_constructor_line(ConstructorReply& reply, const std::string& line);

// Runs the constructor NAME with the parameter words (each one argument): true when
// every run answered "% Plexorum". Refused in secure mode.
bool run_constructor(const std::string& name, const std::vector<std::string>& parameters);
// The full path of "PX-cons-NAME" on the executable path (the working folder not
// searched), empty when there is none.
std::string find_constructor(const std::string& name);
