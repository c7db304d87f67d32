#include "core/typed_history.h"

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/strings.h"

static std::deque<TypedLine> history;

// A recalled line may itself hold a recall ("go; !!" recalls itself); past this depth
// the recall is refused instead of recursing without end.
constexpr int kMaxRecallDepth = 8;
static int recall_depth = 0;

const std::deque<TypedLine>& typed_line_history() { return history; }

void clear_typed_line_history() { history.clear(); }

void record_typed_command(const std::string& line) {
    if (line == "memo" || string_starts_with(line, "!")) return;
    if (!history.empty() && history.back().line == line) {
        history.back().count++;
        return;
    }
    history.push_back({line, 1});
}

// Runs a copy: the history entry must not be the interpreter's working buffer.
static void run_recalled_line(std::string line) {
    if (recall_depth >= kMaxRecallDepth) {
        report_message("!history recall nested too deeply");
        return;
    }
    recall_depth++;
    execute_command_string(line.c_str());
    recall_depth--;
}

void recall_history_command(const std::string& word) {
    if (history.empty()) {
        print_output_text("nothing found\n");
        return;
    }
    if (word == "!!") {
        run_recalled_line(history.back().line);
        return;
    }
    if (word.size() < 2) return;
    const std::string prefix = word.substr(1);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (string_starts_with(it->line, prefix)) {
            run_recalled_line(it->line);
            return;
        }
    }
    print_output_text("nothing found\n");
}

COMMAND_HANDLER(memo_command) {
    for (const TypedLine& entry : history) {
        std::string text = entry.line;
        if (entry.count > 1) text += "   (" + std::to_string(entry.count) + "x)";
        text += "\n";
        print_output_string(text);
    }
}

void register_memo_commands() { register_command("memo", memo_command); }
