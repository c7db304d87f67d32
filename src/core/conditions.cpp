/*
 * Decides which command lines run and how often: `if` picks one of two commands, `until` repeats
 * one until a condition holds or a limit is hit. Both copy their words out of the shared buffers
 * first, then look a word up in one of three registries, filled by the add functions and searched
 * in rank order. The settings and progress of a loop sit in the single until_state; run_until_loop
 * asks until_may_continue before it repeats the command, and the hooks run while the loop still
 * counts as running. A word has to be registered before a lookup can find it.
 */
#include "core/conditions.h"
#include "core/strings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/system_info.h"
#include "core/timed_commands.h"

using namespace core;

namespace {

// ---------------------------------------------------------------------------
// State of `until` (one loop at a time)

// The loop's default time limit, with graphics and without.
constexpr double kDefaultTimeLimit = 10.22;
// In seconds, about 102 days (8830080 / 86400 = 102.2). `none` thus still gives an ordinary
// deadline, and until_may_continue needs no special case for it.
constexpr double kUnlimitedTime = 8830080;
// A plain large count, so the limit tests stay simple `<` comparisons; the settings list prints it
// as 1000000000.
constexpr int kNoLimit = 1000000000;

// Holds the settings, which outlast a loop and go back to their defaults through
// reset_until_settings, next to the progress of the current loop, which run_until_loop sets afresh
// at each start.
struct UntilState {
    double time_limit = kDefaultTimeLimit;
    int trials_limit = kNoLimit;
    int complaints_limit = kNoLimit;
    bool once = false;
    bool verbose = false;
    // The hooks of `until execute`, kept with the secure mode they were set in.
    std::optional<StoredLine> success_command;
    std::optional<StoredLine> timeout_command;
    std::optional<StoredLine> trialsout_command;
    // The command line of the loop in progress; none between loops.
    std::optional<std::string> running_command;
    std::string condition_word;
    double start_time = 0;
    // A point on the scale of program_clock_now, fixed when the loop starts: a new time limit set
    // from inside the loop does not move it.
    double deadline = 0;
    int trials = 0;
    // Set by until_may_continue when a limit stops the loop; run_until_loop then skips the success
    // hook and the verbose line.
    bool aborted = false;
    bool settings_ready = false;
};

UntilState until_state;

// The first `until` of a run gives the settings their defaults.
void prepare_until_settings() {
    if (until_state.settings_ready) return;
    reset_until_settings();
    until_state.settings_ready = true;
}

void print_time_limit_line() {
    const double limit = until_state.time_limit;
    std::string text = format_string("Time limit set to %.2f seconds", limit);
    // Exactly 60 still ends in a plain full stop; 90 gives "90.00 seconds" followed by the same
    // time from format_duration in brackets.
    if (limit > 60)
        text += " (" + format_duration(limit) + ").\n";
    else
        text += ".\n";
    print_output_string(text);
}

// The newline belongs to the answer because the callers put it at the end of their line.
const char* yes_no(bool flag) { return flag ? "yes\n" : "no\n"; }

void list_until_settings() {
    print_time_limit_line();
    print_output_string(format_string("Trials limit set to %d trials.\n", until_state.trials_limit));
    print_output_string(
        format_string("Complaints limit set to %d complaints.\n", until_state.complaints_limit));
    print_output_string(std::string("Do at least once: ") + yes_no(until_state.once));
    print_output_string(std::string("Verbose: ") + yes_no(until_state.verbose));
    const struct {
        const char* name;
        const std::optional<StoredLine>* command;
    } hooks[] = {{"success", &until_state.success_command},
                 {"timeout", &until_state.timeout_command},
                 {"trialsout", &until_state.trialsout_command}};
    std::string line;
    // All three hooks share one output line, for example "execute success `CMD'  execute timeout
    // not set  execute trialsout not set  ".
    for (const auto& hook : hooks) {
        line += std::string("execute ") + hook.name + " ";
        line += *hook.command ? "`" + (*hook.command)->text + "'  " : std::string("not set  ");
    }
    print_output_string(line + "\n");
}

// Runs a stored hook from a copy (the hook may change the stored commands).
void run_hook(const std::optional<StoredLine>& hook) {
    if (!hook) return;
    const StoredLine command = *hook;
    if (prm::Debug) write_text(stdout, format_string("executing `%s'\n", command.text.c_str()).c_str());
    run_stored_line(command);
}

// The registries (function-local, so that they exist before any registration).
NamedRegistry<IfConditionWord>& if_word_registry() {
    static NamedRegistry<IfConditionWord> registry;
    return registry;
}
NamedRegistry<KeywordValue>& keyword_registry() {
    static NamedRegistry<KeywordValue> registry;
    return registry;
}
NamedRegistry<UntilCondition>& until_registry() {
    static NamedRegistry<UntilCondition> registry;
    return registry;
}

// The word the user typed is tested as a short form of the registered name, not the other way
// round. Only abbreviation_ignoring_case looks at min_length; the other kinds ignore it.
bool keyword_matches(const NamedRegistry<KeywordValue>::Item& item, const char* word) {
    const KeywordValue& k = item.entry;
    switch (k.match) {
        case KeywordMatch::exact: return item.name == word;
        case KeywordMatch::abbreviation: return is_abbreviation_of(word, item.name.c_str());
        case KeywordMatch::abbreviation_ignoring_case:
            return is_abbreviation_ignoring_case_min(word, item.name.c_str(), k.min_length);
        // Entries made by add_keyword_value carry a null matches, so the pointer is tested before
        // the call.
        case KeywordMatch::pattern: return k.matches && k.matches(word);
    }
    return false;
}

void run_until_loop(const std::string& condition_word, const std::string& command, int count, double value) {
    // The loop's command and its hooks may themselves contain an `until`; a second loop would
    // overwrite the one shared until_state. Settings words do not come through here, so they still
    // work inside a loop.
    if (until_state.running_command) {
        report_message("!`until' can't start inside the command of a running `until'");
        return;
    }
    // Marks the loop as running. It has to stay set until the last hook has returned:
    // until_may_continue stops without it, and a nested `until` is refused because of it.
    until_state.running_command = command;
    until_state.condition_word = condition_word;
    until_state.start_time = program_clock_now();
    // A line from elsewhere never runs longer than the default limit, whatever the user set.
    until_state.deadline =
        until_state.start_time +
        (secure_mode ? std::min(until_state.time_limit, kDefaultTimeLimit) : until_state.time_limit);
    until_state.trials = 0;
    until_state.aborted = false;
    // The counter is global, so it starts from 0 here and the complaints limit covers this loop
    // alone.
    complaint_count = 0;

    // This run comes before the condition is tested, so it happens even when the condition already
    // holds. It counts as a trial and uses up loop time: with a trials limit of 3, at most two
    // more runs follow.
    if (until_state.once) {
        execute_command_string(command.c_str());
        until_state.trials++;
    }

    // a copy: the commands of the loop may change the registry
    const auto* found = find_until_condition(condition_word.c_str());
    // With no entry found, holds is null in this copy; the branches below call it only when found
    // is set.
    const UntilCondition condition = found ? found->entry : UntilCondition{};
    bool achieved = false;
    if (!found) {
        report_formatted(
            "!Unknown condition `%s' (choose from: safe, unsafe, thickerthan <value>, energy <value>, "
            "xing <value>, Ncomps N, Nbeads N, degenerate)",
            condition_word.c_str());
    } else if (condition.accepts && !condition.accepts(value)) {
        // Nothing was tried, so nothing counts as achieved.
    } else {
        for (;;) {
            // The condition is tested before the limits, so the result of the last permitted trial
            // still counts. A condition that holds at the start ends the loop with no run here,
            // and that too is a success.
            if (condition.holds(count, value)) break;
            if (!program_running) break;
            if (!until_may_continue()) break;
            execute_command_string(command.c_str());
        }
        achieved = !until_state.aborted;
    }

    if (achieved) {
        run_hook(until_state.success_command);
        if (until_state.verbose)
            print_output_string(format_string(
                "condition `%s' achieved after %s, %d trials\n", condition_word.c_str(),
                format_duration(program_clock_now() - until_state.start_time).c_str(), until_state.trials));
    }
    until_state.running_command.reset();
    until_state.condition_word.clear();
}

// ---------------------------------------------------------------------------
// Comparisons of `if`

enum class Relation { less, less_equal, equal, not_equal, greater, greater_equal, unknown };

// The operator has to match in full: "=" or "=>" gives unknown.
Relation find_relation(const char* word) {
    static const struct {
        const char* text;
        Relation relation;
    } relations[] = {{"<", Relation::less},    {"<=", Relation::less_equal},
                     {"==", Relation::equal},  {"!=", Relation::not_equal},
                     {">", Relation::greater}, {">=", Relation::greater_equal}};
    for (const auto& r : relations)
        if (!std::strcmp(word, r.text)) return r.relation;
    return Relation::unknown;
}

// A comparison with a NaN is false, except "!=".
bool relation_holds(Relation relation, double a, double b) {
    // The doubles are compared exactly, without a tolerance: a measured 0.50000001 is not equal to
    // 0.5.
    switch (relation) {
        case Relation::less: return a < b;
        case Relation::less_equal: return a <= b;
        case Relation::equal: return a == b;
        case Relation::not_equal: return a != b;
        case Relation::greater: return a > b;
        case Relation::greater_equal: return a >= b;
        case Relation::unknown: break;
    }
    return false;
}

// The value of one side of a comparison: text words are keywords, numbers stand for
// themselves.
bool comparison_value(const std::string& word, signed char kind, double value, double* out) {
    // On failure the report has already been printed, so the caller can simply return.
    if (kind == kKindText) return evaluate_keyword_value(word.c_str(), out);
    *out = value;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

void reset_until_settings() {
    // The progress fields stay as they are, so a reset from inside a loop does not end it. The
    // loop keeps its deadline but meets the default trials and complaints limits at its next
    // check.
    until_state.time_limit = kDefaultTimeLimit;
    until_state.trials_limit = kNoLimit;
    until_state.complaints_limit = kNoLimit;
    until_state.once = false;
    until_state.verbose = false;
    until_state.success_command.reset();
    until_state.timeout_command.reset();
    until_state.trialsout_command.reset();
}

bool until_may_continue() {
    // Outside a loop there is nothing to go on with, and the text used below would not exist.
    if (!until_state.running_command) return false;
    // A reference is enough: running_command keeps its value through the hooks below, as
    // run_until_loop clears it only after the loop and refuses a nested one.
    const std::string& command = *until_state.running_command;
    const double now = program_clock_now();
    // Time is checked first, so when time and trials run out together the timeout hook runs, not
    // the trialsout one. The check happens between trials; a command that is already running is
    // not cut short.
    if (now > until_state.deadline) {
        print_output_string(
            format_string("Until operation `%s' aborted after %.1f seconds (%d trials), condition not "
                          "achieved.\n",
                          command.c_str(), until_state.time_limit, until_state.trials));
        until_state.aborted = true;
        run_hook(until_state.timeout_command);
        return false;
    }
    // The trial is counted before it runs. With a limit of 3 the calls see 0, 1 and 2 and pass,
    // and the fourth sees 3 and stops, so three trials run.
    if (until_state.trials < until_state.trials_limit && complaint_count < until_state.complaints_limit) {
        until_state.trials++;
        return true;
    }
    const double elapsed = now - until_state.start_time;
    until_state.aborted = true;
    // Trials are left, so the complaints stopped the loop; no hook belongs to this case. When both
    // limits are reached, the stop is reported as a trials stop below and its hook runs.
    if (until_state.trials < until_state.trials_limit) {
        print_output_string(
            format_string("Until operation `%s' aborted because of too many complaints (%d) after %d "
                          "trials / %.1f seconds, condition not achieved.\n",
                          command.c_str(), complaint_count, until_state.trials, elapsed));
        return false;
    }
    print_output_string(
        format_string("Until operation `%s' aborted after %d trials (%.1f seconds), condition not "
                      "achieved.\n",
                      command.c_str(), until_state.trials, elapsed));
    run_hook(until_state.trialsout_command);
    return false;
}

void run_until_command(const CommandArgs& args) {
    const int nargs = args.count();
    const char* w1 = args.word(1);
    const char* w2 = args.word(2);
    const char* w3 = args.word(3);
    const int int2 = args.integer(2);
    // Without a second word the kind counts as text, so the kind of an absent word is not asked
    // for.
    const signed char kind2 = nargs >= 2 ? args.kind(2) : kKindText;
    const double real2 = args.real(2);
    // Has to come before the settings are listed or changed: run later, the first call would wipe
    // what the user had just set.
    prepare_until_settings();
    if (nargs == 0) {
        list_until_settings();
        return;
    }
    // The words live in the shared command buffers, which the loop's commands overwrite.
    const std::string word1 = w1, word2 = w2, word3 = w3;

    // The position in this list is the case number below, and the three limits must stay first
    // because the secure mode test covers 0 to 2. These words are tried before the conditions, so
    // a condition they match could not be reached.
    const int option =
        match_option(w1, {"timelimit", "trialslimit", "complaintslimit", "verbose", "once", "execute"});
    // The limits stay for the user's later loops: a line from elsewhere may only show them.
    if (option >= 0 && option <= 2 && nargs >= 2 && secure_mode_refuses("setting until limits")) return;
    switch (option) {
        case 0:  // timelimit
            if (nargs == 1) {
                print_time_limit_line();
            } else if (word2 == "no") {
                report_message("!bad usage");
            } else if (kind2 == kKindText && word2 != "none") {
                report_formatted("!unknown option `%s'", word2.c_str());
            } else if (kind2 == kKindText) {
                // Only the word `none` lifts the limit; a number of 0 or less restores the default
                // instead.
                until_state.time_limit = kUnlimitedTime;
                print_output_text("until time is unlimited\n");
            } else {
                until_state.time_limit = real2 <= 0 ? kDefaultTimeLimit : real2;
                print_time_limit_line();
            }
            return;
        case 1:  // trialslimit
            // Anything below 1 means no limit, as a limit of 0 would let no trial pass the check.
            until_state.trials_limit = int2 < 1 ? kNoLimit : int2;
            print_output_string(format_string("Trials limit set to %d trials.\n", until_state.trials_limit));
            return;
        case 2:  // complaintslimit
            // Unlike the trials limit, 0 is kept here. The check needs fewer complaints than the
            // limit, so with 0 it stops the loop the first time it is asked.
            until_state.complaints_limit = int2 < 0 ? kNoLimit : int2;
            print_output_string(
                format_string("Complaints limit set to %d complaints.\n", until_state.complaints_limit));
            return;
        case 3:  // verbose
            until_state.verbose = int2 != 0;
            print_output_string(std::string("Verbose: ") + yes_no(until_state.verbose));
            return;
        case 4:  // once
            until_state.once = int2 != 0;
            print_output_string(std::string("Do at least once: ") + yes_no(until_state.once));
            return;
        case 5: {  // execute
            // The order must match the names given to match_option_or_report, whose result is the
            // index; an unknown word leaves all three hooks unchanged.
            std::optional<StoredLine>* const slots[] = {
                &until_state.success_command, &until_state.timeout_command, &until_state.trialsout_command};
            const int slot =
                match_option_or_report(w2, {"success", "timeout", "trialsout"},
                                       "!unknown option, choose from: success  timeout  trialsout");
            if (slot >= 0) *slots[slot] = store_command_line(nargs >= 3 ? word3 : std::string());
            return;
        }
        default: break;
    }
    if (!args.require(2, "!needs more parameters")) return;
    // With three words the second is the value and the third the command: `until thickerthan 0.5
    // CMD` passes 0.5. With two, as in `until safe CMD`, the command is the second word, and the
    // numbers passed along are read from that same word.
    run_until_loop(word1, nargs == 3 ? word3 : word2, int2, real2);
}

int evaluate_condition_word(const char* word, const char* if_true, const char* if_false) {
    if (const auto* found = find_if_condition_word(word)) {
        // The condition is evaluated before either command starts, so nothing the command changes
        // can affect the choice.
        run_command_if_set(found->entry.holds() ? if_true : if_false);
        return 0;
    }
    report_formatted(
        "!unknown condition `%s', choose from: safe  unsafe  stereo  anaglyph  relaxing  idling  linux  "
        "win32  macos  accbuffon  oal  2sap",
        word);
    // The 1 makes run_if_command add its own "badly formed" message to this report.
    return 1;
}

bool evaluate_keyword_value(const char* word, double* out) {
    // Registered keywords come first, so one hides a parameter of the same name. The measure gets
    // the word as typed, which lets one pattern entry serve many words.
    if (const auto* found = find_keyword_value(word)) {
        *out = found->entry.measure(word);
        return true;
    }
    // Only a positive result counts as a value found; otherwise the caller gets false and must not
    // use *out.
    if (query_parameter_value(word, -1, out) > 0) return true;
    report_formatted(
        "!Unknown keyword `%s', choose from: PXbuild  T  Tmax  thickness  athickness  mindist  "
        "ltdiameter  gtdiameter  <<parameter name>>",
        word);
    return false;
}

void run_command_if_set(const char* command) {
    // Null alone means no command; an empty string is still handed to the interpreter.
    if (!command) return;
    if (prm::Debug) write_text(stdout, format_string("executing `%s'\n", command).c_str());
    execute_command_string(command);
}

void run_if_file_exists(const char* file, const char* if_exists, const char* if_not) {
    FILE* f = std::fopen(file, "r");
    // Closed before the command runs, so a command that rewrites or deletes the file does not meet
    // this handle still open. A file that exists but may not be read takes the if_not branch.
    if (f) std::fclose(f);
    run_command_if_set(f ? if_exists : if_not);
}

// Tries the one-word form, then the file form, and treats what is left as a comparison. The forms
// are told apart by the number of words after `if` and by where `then` and `else` stand.
void run_if_command(const CommandArgs& args) {
    const int n = args.count();
    const char *w1 = args.word(1), *w2 = args.word(2), *w3 = args.word(3), *w4 = args.word(4),
               *w5 = args.word(5), *w6 = args.word(6), *w7 = args.word(7);
    const signed char kind1 = args.kind(1), kind3 = args.kind(3);
    const double value1 = args.real(1), value3 = args.real(3);
    if (prm::Debug)
        write_text(stdout, format_string("|%s|%s|%s|%s|%s|%s|%s|\n%f %f\n%d\n", w1, w2, w3, w4, w5, w6, w7,
                                         value1, value3, n)
                               .c_str());
    // The words live in the shared command buffers, which the commands run here overwrite.
    const std::string a = w1, op = w2, b = w3, then_word = w4, command = w5, else_word = w6, command2 = w7;
    // The forms place their commands differently, so the same words get a second and third set of
    // names: the command after `then` is word 3 in the one-word form, 4 in the file form and 5 in
    // a comparison.
    const std::string cond_true = w3, cond_else = w4, cond_false = w5;
    const std::string file_true = w4, file_else = w5, file_false = w6;

    bool badly_formed = false;
    // `if safe then A else B` has five words with `then` second. `if a < b then A` has five as
    // well but `then` fourth, so the position decides, not the count alone.
    if ((n == 3 || n == 5) && op == "then" && (n == 3 || cond_else == "else")) {
        if (evaluate_condition_word(a.c_str(), cond_true.c_str(), n == 5 ? cond_false.c_str() : "nop"))
            badly_formed = true;
    } else if ((n == 4 || n == 6) && a == "exists" && b == "then" && (n == 4 || file_else == "else")) {
        run_if_file_exists(op.c_str(), file_true.c_str(), n == 6 ? file_false.c_str() : "nop");
    } else if (n == 2) {
        report_message("obsolete form of if statement");
        badly_formed = true;
    } else {
        // Also reached by a proper comparison, so this is provisional: it is reported only if the
        // tests for `then` and `else` below fail.
        badly_formed = true;
    }

    auto report_if_bad = [&] {
        if (badly_formed) report_message("!badly formed `if' command");
    };
    // The finished one-word form has `else` or nothing in fourth place and the file form has its
    // command there, so both leave here, without a message when they went well.
    if (then_word != "then") {
        report_if_bad();
        return;
    }
    std::string false_command;
    // A comparison has five words, or seven with `else CMD2`; six would be an `else` without a
    // command and is refused.
    if (n == 5) {
        false_command = "nop";
    } else if (n == 7 && else_word == "else") {
        false_command = command2;
    } else {
        report_if_bad();
        return;
    }

    double left = 0, right = 0;
    // For a left word starting with "athi" and a negative right side, the keyword is not measured
    // and 1.08 stands in: `if athickness > -1 then CMD` compares 1.08 with -1 and runs CMD.
    if (!std::strncmp(a.c_str(), "athi", 4) && value3 < 0) {
        left = 1.08;
    } else if (!comparison_value(a, kind1, value1, &left)) {
        return;
    }
    if (!comparison_value(b, kind3, value3, &right)) return;
    if (prm::Debug) print_output_string(format_string("rpar0 is %f and rpar2 is %f\n", left, right));

    // Looked up after both sides, so an unknown keyword is reported ahead of an unknown operator.
    const Relation relation = find_relation(op.c_str());
    if (relation == Relation::unknown) {
        report_formatted("unknown relational operator `%s'", op.c_str());
        report_message("!badly formed `if' command");
        return;
    }
    run_command_if_set(relation_holds(relation, left, right) ? command.c_str() : false_command.c_str());
}

COMMAND_HANDLER(if_command) { run_if_command(args); }

COMMAND_HANDLER(until_command) { run_until_command(args); }

COMMAND_HANDLER(while_command) { report_message("!not implemented yet!"); }

// ---------------------------------------------------------------------------
// The registries

bool add_if_condition_word(const char* name, int min_length, bool (*holds)(), int rank) {
    // A null test is refused before the registry is touched, so evaluate_condition_word can call
    // holds without checking it.
    return holds &&
           added_or_reported(if_word_registry().add(name, IfConditionWord{min_length, holds}, rank), name);
}

bool add_keyword_value(const char* name, KeywordMatch match, int min_length, KeywordMeasure measure,
                       int rank) {
    // A pattern added this way would have no matching function and could never be chosen;
    // add_keyword_pattern is the way in for those.
    if (!measure || match == KeywordMatch::pattern) return false;
    return added_or_reported(
        keyword_registry().add(name, KeywordValue{match, min_length, nullptr, measure}, rank), name);
}

bool add_keyword_pattern(const char* name, KeywordPattern matches, KeywordMeasure measure, int rank) {
    if (!matches || !measure) return false;
    return added_or_reported(
        keyword_registry().add(name, KeywordValue{KeywordMatch::pattern, 0, matches, measure}, rank), name);
}

bool add_until_condition(const char* name, bool (*holds)(int count, double value), int rank,
                         bool (*accepts)(double value)) {
    // accepts may be null, meaning that every value will do; run_until_loop checks for that before
    // calling it.
    return holds && added_or_reported(until_registry().add(name, UntilCondition{holds, accepts}, rank), name);
}

const NamedRegistry<IfConditionWord>& if_condition_words() { return if_word_registry(); }
const NamedRegistry<KeywordValue>& keyword_values() { return keyword_registry(); }
const NamedRegistry<UntilCondition>& until_conditions() { return until_registry(); }

const NamedRegistry<IfConditionWord>::Item* find_if_condition_word(const char* word) {
    // The first match wins, so the rank settles shared beginnings: "maco" gives macos (30), not
    // macosx (40), while the full "macosx" is too long to abbreviate macos and goes on to its own
    // entry.
    for (const auto& item : if_word_registry().items())
        if (is_abbreviation_ignoring_case_min(word, item.name.c_str(), item.entry.min_length)) return &item;
    return nullptr;
}

const NamedRegistry<KeywordValue>::Item* find_keyword_value(const char* word) {
    for (const auto& item : keyword_registry().items())
        if (keyword_matches(item, word)) return &item;
    return nullptr;
}

const NamedRegistry<UntilCondition>::Item* find_until_condition(const char* word) {
    // Case counts and the rank decides: "Nx" gives Nxings (180) ahead of NxingsLE (190).
    for (const auto& item : until_registry().items())
        if (is_abbreviation_of(word, item.name.c_str())) return &item;
    return nullptr;
}

// The words of the program itself. The ranks place every word of every owner in the
// order the words are tried (ranks step by 10):
//   if WORD:  knotmode 10, linux 20, macos 30, macosx 40, win32 50, dcv 60, unix 70,
//             safe 80, 2sap 90, compsep 100, unsafe 110 (physics), tight 120, taut 130
//             (lattice), anaglyph 140, stereo 150 (render), sstereo 160, exhibit 170,
//             relaxing 180 (physics), idling 190 (ui), composed 200, accbuffon 210
//             (render), oal 220;
//   keywords: PXbuild 10, T 20, Tmax 30, thickness 40, mindist 50, athickness 60,
//             ltdiameter 70, gtdiameter 80 (physics), ncomps 90, nbeads 100 (model),
//             xings 110, nxings 120, xmax ... zmin 130 (physics), then any parameter;
//   until:    safe 10, unsafe 20, degenerate 30, knotted 40, insphere 50, thickerthan 60,
//             athickerthan 70, energy 80, acn 90, xing 100, lxing 110 (physics), ncomps
//             120, nbeadslt 130 (model), ltdiameter 140, gtdiameter 150 (physics), Ncomps
//             160, Nbeads 170 (model), Nxings 180, NxingsLE 190 (physics), seqend 200 (io).
static void add_program_condition_words() {
    // The program runs on Linux.
    add_if_condition_word(
        "knotmode", 4, [] { return graph_mode == 0; }, 10);
    add_if_condition_word(
        "linux", 4, [] { return true; }, 20);
    // Words for other platforms are registered although they are always false: `if macos then A
    // else B` then runs B, where an unregistered word would be reported and run neither.
    add_if_condition_word(
        "macos", 4, [] { return false; }, 30);
    add_if_condition_word(
        "macosx", 4, [] { return false; }, 40);
    add_if_condition_word(
        "win32", 4, [] { return false; }, 50);
    add_if_condition_word(
        "dcv", 3, [] { return false; }, 60);
    add_if_condition_word(
        "unix", 4, [] { return true; }, 70);
    // The flag is read when the `if` runs, not at registration, so a later change of the setting
    // is seen.
    add_if_condition_word(
        "sstereo", 4, [] { return split_stereo_on != 0; }, 160);
    add_if_condition_word(
        "exhibit", 4, [] { return exhibit_mode != 0; }, 170);
    add_if_condition_word(
        "composed", 4, [] { return true; }, 200);
    add_if_condition_word(
        "oal", 3, [] { return true; }, 220);

    add_keyword_value(
        "PXbuild", KeywordMatch::abbreviation, 0, [](const char*) { return (double)build_number; }, 10);
    // Matched exactly, as is Tmax: "Tm" selects neither of the two and is tried against the later
    // keywords and the parameters.
    add_keyword_value(
        "T", KeywordMatch::exact, 0, [](const char*) { return seconds_since_timer_start(); }, 20);
    add_keyword_value(
        "Tmax", KeywordMatch::exact, 0, [](const char*) { return tmax_deadline; }, 30);
}

// Besides the command, this adds the condition words core owns; until it has run, `if linux then
// CMD` reports an unknown condition. It is meant for one call, since a name already taken is
// refused.
void register_while_commands() {
    register_command("while,do", while_command);
    add_program_condition_words();
}
