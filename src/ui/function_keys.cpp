/*
 * Keeps one stored command line for each key and modifier combination in a single table, and runs
 * a line when its key is pressed or `func exec` names it. Keyboard calls and the typed command
 * reach the same slot by adding a group offset (0, 12, 24 or 36) to the key's index. Both ways of
 * running end in run_function_key_text, which works on a copy of the slot's line. The command sets
 * the table up on its first use, and later resets spare the frozen keys.
 */
#include "ui/function_keys.h"

#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "render/display_options.h"

namespace ui {
FunctionKeySlot function_keys[kFunctionKeySlots];
int func_keys_silent = 0;
}  // namespace ui

using namespace ui;

namespace {

bool keys_initialised = false;

// Shift adds 12 and control 24, so index 4 with both gives 12 + 24 + 4 = 40. An index outside 0 to
// 11 gives -1, which the caller must test before it touches the table.
int function_key_slot(int shift, int control, int index) {
    if (index < 0 || index >= kFunctionKeysPerGroup) return -1;
    return (shift ? kFunctionKeysPerGroup : 0) + (control ? 2 * kFunctionKeysPerGroup : 0) + index;
}

// The order follows the group offset divided by 12: offset 24 picks entry 2, control.
constexpr const char* kGroupFormats[4] = {"Function key F%d: %s", "Function key shift-F%d: %s",
                                          "Function key control-F%d: %s",
                                          "Function key control-shift-F%d: %s"};

// The group offset of a modifier word ("s", "c", "sc", "cs", compared exactly), or -1.
int modifier_offset(const char* word) {
    if (!std::strcmp(word, "s")) return kFunctionKeysPerGroup;
    if (!std::strcmp(word, "c")) return 2 * kFunctionKeysPerGroup;
    if (!std::strcmp(word, "sc") || !std::strcmp(word, "cs")) return 3 * kFunctionKeysPerGroup;
    return -1;
}

// Reports the bad number itself, so callers just return. The 12 in the message is fixed text and
// has to follow kFunctionKeysPerGroup.
bool key_number_in_range(int key) {
    if (key >= 1 && key <= kFunctionKeysPerGroup) return true;
    report_formatted_int("!Abominable value %d is outside valid range from 1 to 12", key);
    return false;
}

// Takes the -1 of function_key_slot as it comes; a key without a line does nothing.
void run_slot(int slot) {
    if (slot >= 0 && slot < kFunctionKeySlots && function_keys[slot].has_text)
        run_function_key_text(function_keys[slot].line);
}

}  // namespace

void init_function_keys() {
    for (int s = 0; s < kFunctionKeySlots; s++) {
        FunctionKeySlot& k = function_keys[s];
        if (!keys_initialised) {
            k = FunctionKeySlot{};
            // Slot 25 gets 25 % 12 + 1 = 2, the F2 of the control group.
            k.key_number = s % kFunctionKeysPerGroup + 1;
        } else if (!k.frozen) {
            k.has_text = 0;
            k.line = StoredLine{};
        }
    }
    // Set only after the loop, which reads the flag for every slot; set earlier, the remaining
    // slots would stay unnumbered.
    keys_initialised = true;
}

void reset_function_key_silence() { func_keys_silent = 0; }

void set_function_key_line(int shift, int control, int index, const char* line) {
    const int slot = function_key_slot(shift, control, index);
    if (slot < 0) return;
    FunctionKeySlot& k = function_keys[slot];
    k.key_number = index + 1;
    if (line && *line) {
        k.line = store_command_line(line);
        k.has_text = 1;
    } else {
        k.line = StoredLine{};
        k.has_text = 0;
    }
}

void press_function_key(int shift, int control, int index) {
    run_slot(function_key_slot(shift, control, index));
}

void run_function_key_text(const StoredLine& line) {
    // The argument may refer to a table slot that the line itself redefines through `func`, so the
    // run needs its own copy. The stored text also keeps its colons for the listing.
    StoredLine copy = line;
    reset_frames_since_input();
    for (char& c : copy.text)
        if (c == ':') c = ';';
    if (!func_keys_silent) {
        print_output_text("\n");
        print_output_text(copy.text.c_str());
        print_output_text("\n");
    }
    run_stored_line(copy);
    // The flag is read again after the run, so a line that turns silence on is echoed but gets no
    // prompt.
    if (!func_keys_silent) print_output_text(prompt_text());
}

void list_function_keys(int group_offset, int key_number, int mode) {
    // The offset has to be 0, 12, 24 or 36: it selects the format here and the first slot below,
    // and is not checked.
    const char* format = kGroupFormats[group_offset / kFunctionKeysPerGroup];
    for (int k = 1; k <= kFunctionKeysPerGroup; k++) {
        if (mode == 1 && k != key_number) continue;
        const FunctionKeySlot& slot = function_keys[group_offset + k - 1];
        if (!slot.has_text) continue;
        print_printf(format, k, slot.line.text.c_str());
        if (slot.frozen) print_output_text(" (frozen)");
        print_output_text("\n");
    }
}

void run_func_key_command(const CommandArgs& args) {
    if (!core::graphics_on) return;
    const int n = args.count();
    if (n == 1 && !std::strncmp(args.word(1), "sil", 3)) {
        func_keys_silent = 1;
        return;
    }
    if (!keys_initialised) init_function_keys();
    if (n == 1 && is_abbreviation_of(args.word(1), "init")) {
        init_function_keys();
        return;
    }
    if ((n == 2 || n == 3) && is_abbreviation_of(args.word(1), "exec")) {
        // `func exec 5` runs slot 4; `func exec s 5` adds the shift offset and runs slot 12 + 5 -
        // 1 = 16.
        int offset = 0, key = args.integer(2);
        if (n == 3) {
            offset = modifier_offset(args.word(2));
            if (offset < 0) {
                report_message("!Unexpectedness.");
                return;
            }
            key = args.integer(3);
        }
        if (!key_number_in_range(key)) return;
        run_slot(offset + key - 1);
        return;
    }
    // An optional modifier moves the later words by one. In `func c 3 WORD` the offset is 24, the
    // key is word 2 and the command starts at word 3, so slot 26 is set.
    const int modifier = n >= 1 ? modifier_offset(args.word(1)) : -1;
    const int offset = modifier < 0 ? 0 : modifier;
    const int key_word = modifier < 0 ? 1 : 2;
    const int first_command_word = key_word + 1;
    // Without command words this is a listing: of one key when its number is given, else of the
    // whole group.
    if (first_command_word > n) {
        if (key_word <= n) {
            if (!key_number_in_range(args.integer(key_word))) return;
            list_function_keys(offset, args.integer(key_word), 1);
        } else {
            list_function_keys(offset, 0, 0);
        }
        return;
    }
    const int key = args.integer(key_word);
    if (!key_number_in_range(key)) return;
    FunctionKeySlot& slot = function_keys[offset + key - 1];
    // Freeze and thaw are handled before the frozen test below; otherwise a frozen key could not
    // be thawed.
    if (is_abbreviation_of(args.word(first_command_word), "_freeze")) {
        slot.frozen = 1;
        return;
    }
    if (is_abbreviation_of(args.word(first_command_word), "_thaw")) {
        slot.frozen = 0;
        return;
    }
    if (slot.frozen) {
        print_output_text("can't do that! function key is frozen.\n");
        return;
    }
    std::string text;
    for (int k = first_command_word; k <= n; k++) {
        if (k > first_command_word) text += ' ';
        text += args.word(k);
    }
    // Braces stand for double quotes, so {a b} is stored as "a b" with its quotes.
    for (char& c : text)
        if (c == '{' || c == '}') c = '"';
    slot.line = store_command_line(text);
    slot.has_text = 1;
}

COMMAND_HANDLER(func_command) { run_func_key_command(args); }
