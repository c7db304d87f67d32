#include "ui/function_keys.h"

#include <optional>

#include "core/interpreter.h"

// The lines of the 48 keys: F1 to F12 plain, with shift (+12), control (+24) and both
// (+36). Each is a StoredLine: set in secure mode, it runs in secure mode.
constexpr int kFunctionKeysPerGroup = 12;
static std::optional<StoredLine> function_key_lines[4 * kFunctionKeysPerGroup];

static int function_key_slot(int shift, int control, int index) {
    if (index < 0 || index >= kFunctionKeysPerGroup) return -1;
    return (shift ? kFunctionKeysPerGroup : 0) + (control ? 2 * kFunctionKeysPerGroup : 0) + index;
}

void set_function_key_line(int shift, int control, int index, const char* line) {
    const int slot = function_key_slot(shift, control, index);
    if (slot < 0) return;
    if (line && *line)
        function_key_lines[slot] = store_command_line(line);
    else
        function_key_lines[slot].reset();
}

void press_function_key(int shift, int control, int index) {
    const int slot = function_key_slot(shift, control, index);
    if (slot >= 0 && function_key_lines[slot]) run_stored_line(*function_key_lines[slot]);
}

// Placeholder body: the function-key commands come with the function-key table, and do
// nothing without graphics.
void run_func_key_command(const CommandArgs& line) { (void)line; }

COMMAND_HANDLER(func_command) { run_func_key_command(args); }
