// Lines typed in the command window, and their recall with "!".
#pragma once
#include <string>

void record_typed_command(const std::string& line);
// Runs a recorded line: "!!" the newest, "!PREFIX" the newest that begins with PREFIX.
void recall_history_command(const std::string& word);
