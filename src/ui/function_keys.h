// Function keys F1 to F12, alone or with shift, control or both, as the keyboard code
// sees them.
#pragma once

#include "core/commands.h"
#include "core/interpreter.h"

constexpr int kFunctionKeysPerGroup = 12;
constexpr int kFunctionKeySlots = 4 * kFunctionKeysPerGroup;

namespace ui {

// One key: plain F1 to F12 (slots 0-11), with shift (12-23), control (24-35) and both
// (36-47). The line is a StoredLine: set in secure mode, it runs in secure mode.
struct FunctionKeySlot {
    int key_number = 0;  // 1 to 12 within its group
    StoredLine line;
    int has_text = 0;
    unsigned char frozen = 0;  // the text can be neither replaced nor cleared
};
extern FunctionKeySlot function_keys[kFunctionKeySlots];
// Set: a key runs its line without echoing it.
extern int func_keys_silent;

}  // namespace ui

// Stores the command line of key index 0..11 in the group chosen by the flags (shift,
// control); a null or empty line clears the key.
void set_function_key_line(int shift, int control, int index, const char* line);
// Runs the command line of key index 0..11 in the group chosen by the flags (shift,
// control), when the key carries one.
void press_function_key(int shift, int control, int index);
// Runs a key's line: every ":" becomes ";" (one key, several commands); unless silent
// the line is echoed between newlines first and the prompt printed afterwards.
void run_function_key_text(const StoredLine& line);
// The first time every key is cleared and numbered; later every key not frozen loses
// its line (frozen keys keep line and state).
void init_function_keys();
// Mode 0: every key of the group (offset 0, 12, 24, 36) with a line; mode 1 only that key.
void list_function_keys(int group_offset, int key_number, int mode);
// reset clears the silence.
void reset_function_key_silence();

// The work of `func`: its words go to the function-key table. Nothing without graphics.
void run_func_key_command(const CommandArgs& args);
DECLARE_COMMAND_HANDLER(func_command);
