// Running a helper program from an argument vector (never through a shell) with its
// standard output on a pipe, read line by line while the program runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Starts argv[0] (a full path) with the arguments; every line of its standard output
// goes to on_line whole, without its line break, however long it is. Returns when the
// output has ended and the program has been waited for: its exit status, -1 when the
// program could not be started (nothing was called then; in secure mode nothing starts,
// and the caller reports the refusal). Reads over core's one program runner.
int run_program_reading_lines(const std::vector<std::string>& argv,
                              const std::function<void(const std::string& line)>& on_line);
