// Lines typed in the command window, and their recall with "!".
#pragma once
#include <deque>
#include <string>

#include "core/commands.h"

// One remembered line and how many times in a row it was entered (at least 1).
struct TypedLine {
    std::string line;
    int count;
};

// Records a line after the command window has run it. The line "memo" and lines
// beginning with "!" are not recorded; a line equal to the newest entry counts it again.
void record_typed_command(const std::string& line);
// Runs a recorded line: "!!" the newest, "!PREFIX" the newest that begins with PREFIX
// ("nothing found" when none does). The rest of the command line is ignored.
void recall_history_command(const std::string& word);
// The history, oldest first; it lives for the whole run.
const std::deque<TypedLine>& typed_line_history();
// Empties the history (for tests).
void clear_typed_line_history();

// `memo`: lists the history, with "   (Nx)" after a line entered N > 1 times in a row.
DECLARE_COMMAND_HANDLER(memo_command);
