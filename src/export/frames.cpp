/*
 * Runs a stored command line once for each number of an arithmetic sequence, with optional lines
 * before and after it and a file whose presence stops the run. The settings live in a stack of
 * records whose front is the current one. The command handler picks a form by its argument count,
 * and the forms that name frames end in run_frames, which puts the frame number into the line and
 * executes it. The lines being run may themselves change the stack or the shared run state, so the
 * loop looks both up again for each frame.
 */
#include "export/frames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "io/format_pattern.h"

using namespace exports;

namespace exports {
std::deque<FrameSettings> frame_settings_stack;
// Set by run_frames and cleared by a reset; the loop polls it, so a reset issued from a frame's
// own command ends the run before the next frame.
bool frame_run_active = false;
// Keeps its value after a run, which gives the relative forms `+' and `-' their starting point.
int current_frame_number = 0;
}  // namespace exports

namespace {

// Adds a default record when the stack is empty, so the reference is always to a real one. Popping
// or clearing the stack ends that reference, so don't hold it while a stored line runs.
FrameSettings& top_record() {
    if (frame_settings_stack.empty()) frame_settings_stack.emplace_front();
    return frame_settings_stack.front();
}

// A lone dash stands for "no value" in the text settings, so giving `-' as the value switches a
// setting off.
bool is_none(const std::string& text) { return text == "-"; }

void print_frame_settings(const FrameSettings& s) {
    print_output_text("verbose: ");
    print_output_text(s.verbose ? " on\n" : " off\n");
    const struct {
        const char* label;
        const std::string* value;
    } lines[] = {
        {"abort", &s.abort}, {"begin", &s.begin.text}, {"command", &s.command.text}, {"end", &s.end.text}};
    for (const auto& line : lines) {
        print_printf("%s: ", line.label);
        if (is_none(*line.value)) {
            print_output_text("<< none >>\n");
        } else {
            print_output_string(*line.value);
            print_output_text("\n");
        }
    }
}

void list_frame_settings() {
    bool first = true;
    for (const FrameSettings& s : frame_settings_stack) {
        if (!first) print_output_text("\n");
        first = false;
        print_frame_settings(s);
    }
}

// Runs a line of the run as its own stored line, through the fixed-size line buffer.
void run_frame_line(const StoredLine& line) {
    static char frame_line_buffer[kFrameLineBufferSize];
    // With `>=' the longest line accepted is one character short of the buffer, which leaves room
    // for the terminator copied below.
    if (line.text.size() >= sizeof frame_line_buffer) {
        report_message("!command line too long");
        return;
    }
    std::memcpy(frame_line_buffer, line.text.c_str(), line.text.size() + 1);
    run_stored_line(StoredLine{frame_line_buffer, line.secure});
}

void run_frame_command(const FrameSettings& s) {
    if (is_none(s.command.text)) return;
    // run_frames counts the percents before the loop. The count is of characters, so `%%' gives 2
    // and still goes through the expansion, which turns it into a single `%'.
    if (s.percent_count == 0) {
        run_frame_line(s.command);
        return;
    }
    if (s.percent_count > 4) {
        report_message("!too many percents in command line");
        return;
    }
    std::string line;
    switch (expand_frame_line(s.command.text, current_frame_number, &line)) {
        case FrameLineStatus::ok: run_frame_line(StoredLine{line, s.command.secure}); break;
        case FrameLineStatus::too_many_percents: report_message("!too many percents in command line"); break;
        case FrameLineStatus::unsuitable:
            report_formatted("!unsuitable format `%s', expecting integer conversions",
                             s.command.text.c_str());
            break;
        case FrameLineStatus::too_long: report_message("!command line too long"); break;
    }
}

// The file's content is not read; being able to open it is the signal.
bool abort_file_present(const FrameSettings& s) {
    if (is_none(s.abort)) return false;
    FILE* f = nullptr;
    if (!open_file_on_path_quietly(s.abort.c_str(), "r", &f) || !f) return false;
    std::fclose(f);
    return true;
}

bool run_should_stop() {
    return core::scripts_enabled == 0 || !frame_run_active || core::program_running == 0;
}

enum class FrameWord { push, pop, list };
constexpr OptionRow<FrameWord> kSingleWords[] = {
    {"push", FrameWord::push, OptionMatch::exact},
    {"pop", FrameWord::pop, OptionMatch::exact},
    {"list", FrameWord::list, OptionMatch::exact},
};

enum class FrameSetting { command, begin, end, abort, verbose };
constexpr OptionRow<FrameSetting> kSettingWords[] = {
    {"command", FrameSetting::command},
    {"begin", FrameSetting::begin, OptionMatch::exact},
    {"end", FrameSetting::end, OptionMatch::exact},
    {"abort", FrameSetting::abort, OptionMatch::exact},
    {"verbose", FrameSetting::verbose, OptionMatch::exact},
};

enum class RangeWord { to, number };
constexpr OptionRow<RangeWord> kRangeWords[] = {
    {"to", RangeWord::to, OptionMatch::exact},
    {"number", RangeWord::number},
};

void single_word_form(const CommandArgs& args) {
    const char* word = args.word(1);
    // The sign is tested before the plain integer form, so `-3' means three frames back and not
    // frame -3: with current frame 10 it runs frame 7.
    if (word[0] == '+' || word[0] == '-') {
        int offset = 0;
        if (word[1] == '\0') {
            offset = word[0] == '+' ? 1 : -1;
        } else if (is_all_digits(word + 1)) {
            // strtoll saturates on a very long digit string, and the clamp then brings the value
            // into int range before the cast.
            offset = (int)std::clamp(std::strtoll(word, nullptr, 10), (long long)INT32_MIN / 2,
                                     (long long)INT32_MAX / 2);
        } else {
            report_message("!missing parameter");
            return;
        }
        run_frames(current_frame_number + offset, current_frame_number + offset, 1);
        return;
    }
    if (std::optional<FrameWord> w = args.option(1, kSingleWords)) {
        switch (*w) {
            // The new record starts with default settings, not with a copy of the current one.
            case FrameWord::push: frame_settings_stack.emplace_front(); break;
            case FrameWord::pop:
                // The last record cannot be popped, so a current record remains.
                if (frame_settings_stack.size() <= 1)
                    report_message("!nothing to pop");
                else
                    frame_settings_stack.pop_front();
                break;
            case FrameWord::list: list_frame_settings(); break;
        }
        return;
    }
    if (!(args.kind(1) & kKindInteger)) {
        report_message("!missing parameter");
        return;
    }
    run_frames(args.integer(1), args.integer(1), 1);
}

void setting_form(const CommandArgs& args) {
    std::optional<FrameSetting> setting = args.option(1, kSettingWords, "!unknown keyword `%s'");
    if (!setting) return;
    FrameSettings& s = top_record();
    switch (*setting) {
        case FrameSetting::command: s.command = store_command_line(args.word(2)); break;
        case FrameSetting::begin: s.begin = store_command_line(args.word(2)); break;
        case FrameSetting::end: s.end = store_command_line(args.word(2)); break;
        // Kept as a plain word, not a stored command line, since it names a file to look for.
        case FrameSetting::abort: s.abort = args.word(2); break;
        case FrameSetting::verbose:
            s.verbose = args.integer(2) != 0;
            print_output_text("verbose output is ");
            print_output_text(s.verbose ? "on\n" : "off\n");
            break;
    }
}

// Handles `A to B' and `A number N', each with an optional `step S'. The handler passes only 3 or
// 5 arguments, so a count of 5 means that the step words are there.
void range_form(const CommandArgs& args) {
    std::optional<RangeWord> range = args.option(2, kRangeWords);
    const bool step_given = args.count() == 5;
    if (!range || !args.is_number(1) || !args.is_number(3) ||
        (step_given && (std::strcmp(args.word(4), "step") != 0 || !args.is_number(5)))) {
        report_message("!wrong use of this function");
        return;
    }
    const int first = args.integer(1);
    const int step = step_given ? args.integer(5) : 1;
    // N frames span N - 1 steps: `10 number 4 step 5' gives 10 + 3 * 5 = 25, so frames 10, 15, 20
    // and 25. The sum is done in long long so that the range test below sees the true value before
    // it is narrowed.
    const long long last =
        *range == RangeWord::to ? args.integer(3) : first + ((long long)args.integer(3) - 1) * step;
    if (last > INT32_MAX || last < INT32_MIN) {
        report_message("!wrong use of this function");
        return;
    }
    run_frames(first, (int)last, step);
}

COMMAND_HANDLER(frame_command) {
    // Handled before the count is looked at, and it returns early, so it never prints the
    // settings.
    if (std::strcmp(args.word(1), "reset") == 0) {
        reset_frame_sequence_settings();
        return;
    }
    // Makes sure that a record exists before a form lists or pops the stack.
    top_record();
    switch (args.count()) {
        case 1: single_word_form(args); break;
        case 2: setting_form(args); break;
        case 3:
        case 5: range_form(args); break;
        default: print_frame_settings(top_record()); break;
    }
    if (prm::verbose >= 3) {
        print_output_text("\n");
        print_frame_settings(top_record());
    }
}

}  // namespace

// Puts the same number into each conversion of the pattern: `save %03d' with 7 becomes `save 007'.
// The limit of four counts percent characters, so `%%' uses up two. On failure *out is left
// untouched.
FrameLineStatus expand_frame_line(const std::string& pattern, int number, std::string* out) {
    int percents = 0;
    for (char c : pattern) percents += c == '%';
    if (percents > 4) return FrameLineStatus::too_many_percents;
    // Must come before the loop, which hands pieces of the pattern to snprintf with a single int
    // and relies on finding a conversion letter after each percent.
    if (format_pattern_conversion_count(pattern, PatternKind::integer) < 0)
        return FrameLineStatus::unsuitable;
    std::string line;
    for (size_t i = 0; i < pattern.size(); i++) {
        if (pattern[i] != '%') {
            line.push_back(pattern[i]);
            continue;
        }
        if (pattern[i + 1] == '%') {
            line.push_back('%');
            i++;
            continue;
        }
        // the conversion runs to its conversion letter; the check above bounds its width
        // and precision to two digits each, so the number fits the buffer
        const size_t end = pattern.find_first_of("diouxX", i + 1);
        // The piece includes the letter: in `a%03db' i is 1 and end is 4, so four characters,
        // `%03d', are taken. Setting i to end afterwards resumes the scan behind the letter.
        const std::string spec = pattern.substr(i, end - i + 1);
        char digits[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const int n = std::snprintf(digits, sizeof digits, spec.c_str(), number);
#pragma GCC diagnostic pop
        // snprintf returns the length it wanted to write, so the count is capped at the 255
        // characters the buffer can hold besides its terminator.
        if (n > 0) line.append(digits, (size_t)std::min(n, (int)sizeof digits - 1));
        i = end;
    }
    if (line.size() >= (size_t)kFrameLineBufferSize) return FrameLineStatus::too_long;
    *out = std::move(line);
    return FrameLineStatus::ok;
}

// Runs the begin line, the frames and the end line. The run goes down when the step is negative or
// last is below first: 10 to 1 with step 3 gives 10, 7, 4, 1. With step -2 from 1 to 5 no frame
// qualifies, yet the begin and end lines still run.
void run_frames(int first, int last, int step) {
    if (step == 0) {
        report_message("!step size can't be zero");
        return;
    }
    const bool descending = step < 0 || last < first;
    // Widened before the negation, because the lowest int has no positive counterpart in int.
    const long long stride = step < 0 ? -(long long)step : step;
    frame_run_active = true;
    if (prm::verbose > 2) {
        if (descending)
            print_printf("start = %d, end = %d, step = %lld\n", -first, -last, stride);
        else
            print_printf("start = %d, end = %d, step = %d\n", first, last, step);
    }
    {
        FrameSettings& s = top_record();
        s.percent_count = 0;
        for (char c : s.command.text) s.percent_count += c == '%';
        // Run from a copy, since the line may reset or pop the record that holds it. No number is
        // put into it, so percents stay as written.
        if (!is_none(s.begin.text)) run_frame_line(StoredLine(s.begin));
    }
    // The counter is wider than int, so stepping past a last frame at the int limit ends the loop
    // instead of overflowing.
    for (long long n = first; descending ? n >= last : n <= last; n += descending ? -stride : stride) {
        // Stopping here or on the abort file returns at once, so the end line is skipped.
        if (run_should_stop()) return;
        current_frame_number = (int)n;
        // Read once before the command, so the two messages of a frame appear as a pair even if
        // the command changes the setting.
        const bool verbose = top_record().verbose && prm::verbose != 0;
        if (verbose) print_printf("\nFrame #%d: \t\n", current_frame_number);
        // The command works on a copy because it may pop or reset the record it came from.
        run_frame_command(FrameSettings(top_record()));
        if (verbose) print_printf("Done frame #%d\t\n", current_frame_number);
        if (abort_file_present(top_record())) {
            print_output_text("\n\naborting...\n");
            return;
        }
    }
    // Looked up afresh: if the frames pushed or popped records, the end line is that of the record
    // now in front.
    const FrameSettings& s = top_record();
    if (!is_none(s.end.text)) run_frame_line(StoredLine(s.end));
}

void reset_frame_sequence_settings() {
    frame_run_active = false;
    current_frame_number = 0;
    frame_settings_stack.clear();
    // Leaves one default record, so the stack is not empty after a reset.
    frame_settings_stack.emplace_front();
}

void register_frame_commands() { register_command("frame", frame_command); }
