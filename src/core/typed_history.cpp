#include "core/typed_history.h"

#include "core/commands.h"
#include "core/registration.h"

// Typed-line recall and `memo` come with the command window's history.
void record_typed_command(const std::string&) {}
void recall_history_command(const std::string&) {}

void register_memo_commands() {}
