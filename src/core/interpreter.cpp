#include "core/interpreter.h"

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/aliases.h"
#include "core/exhibit.h"
#include "core/files.h"
#include "core/input_descriptors.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/stopwatch.h"
#include "core/system_info.h"

using namespace core;

// The tokenised words of one command line, in the layout the handlers take.
struct CommandLineWords {
    CommandWord words[kCommandWordCount];
    int ints[kCommandWordCount];
    double doubles[kCommandWordCount];
    signed char kinds[kCommandWordCount];
};

// One set of words for each nesting depth of execute_command_line: a line run while
// another line's handler works (an alias, a script, a timer, a button) tokenises into
// the next set and leaves its caller's words alone. Aliases alone nest 200 deep, so
// the sets live on the heap; each is made the first time its depth is reached and kept
// (a handler may still hold pointers into it), so only the first visit allocates.
static std::vector<std::unique_ptr<CommandLineWords>> line_words_pool;
static int line_depth = 0;
// Lines that run lines (a blinker's line that blinks again, a button that presses
// itself) stop here: above what the aliases' own limit lets them reach (two lines a
// level) and well inside the stack.
static constexpr int kMostNestedLines = 1000;

static CommandLineWords& line_words_at(int depth) {
    if ((size_t)depth < line_words_pool.size() && line_words_pool[(size_t)depth])
        return *line_words_pool[(size_t)depth];
    if ((size_t)depth >= line_words_pool.size()) line_words_pool.resize((size_t)depth + 1);
    line_words_pool[(size_t)depth] = std::make_unique<CommandLineWords>();
    return *line_words_pool[(size_t)depth];
}

// Holds one depth for the line being run; the lines its handler runs go one deeper.
struct LineDepthGuard {
    LineDepthGuard() { ++line_depth; }
    ~LineDepthGuard() { --line_depth; }
    LineDepthGuard(const LineDepthGuard&) = delete;
    LineDepthGuard& operator=(const LineDepthGuard&) = delete;
};

namespace core {
int command_status = 1;
unsigned char last_word_quoted = 0;
int bad_input_line_count = 0;
int repeat_continue = 1;
unsigned char lua_line_mode = 0;
}  // namespace core

void set_command_status(int status) { command_status = status; }
void set_lua_line_mode(unsigned char on) { lua_line_mode = on; }
namespace core {
double previous_elapsed_mark = 0;

void (*lua_line_runner)(const char* line) = nullptr;
void (*short_abbreviation_warning_sink)(const char* text) = nullptr;
}  // namespace core

NamedRegistry<NamedConstantReader>& named_constants() {
    static NamedRegistry<NamedConstantReader> registry;
    return registry;
}

NamedRegistry<AssignmentTextSetter>& assignment_text_setters() {
    static NamedRegistry<AssignmentTextSetter> registry;
    return registry;
}

// Non-ASCII lines rejected before the program gives up on its input.
constexpr int kBadLinesTolerated = 41;
constexpr int kMaxRepeatWithGraphics = 10000000;
constexpr int kStdinLineSize = 548;

// ---------------------------------------------------------------------------
// Prefix matchers

bool is_abbreviation_of(const char* word, const char* name) {
    if (!word || !name || !*word) return false;
    size_t n = std::strlen(word);
    return n <= std::strlen(name) && std::strncmp(word, name, n) == 0;
}

void warn_short_abbreviation(const char* word, int word_length, const char* name, int name_length) {
    if (program_clock_seconds() < 10.0) return;
    char text[kMessageBufferSize];
    snprintf(text, sizeof text, "\n\n\nlength of `%s' (%d) is < 4, should match length of `%s' (%d)\n\n",
             word, word_length, name, name_length);
    if (short_abbreviation_warning_sink)
        short_abbreviation_warning_sink(text);
    else
        write_text(stdout, text);
}

bool is_abbreviation_warning_short(const char* word, const char* name) {
    if (!is_abbreviation_of(word, name)) return false;
    int n = (int)std::strlen(word), m = (int)std::strlen(name);
    if (n < 4 && n != m) warn_short_abbreviation(word, n, name, m);
    return true;
}

bool is_abbreviation_ignoring_case(const char* word, const char* name) {
    if (!word || !name || !*word) return false;
    size_t n = std::strlen(word);
    return n <= std::strlen(name) && strncasecmp(word, name, n) == 0;
}

bool is_abbreviation_ignoring_case_min(const char* word, const char* name, int min) {
    return word && (int)std::strlen(word) >= min && is_abbreviation_ignoring_case(word, name);
}

bool check_argument_kinds(std::span<const signed char> kinds, int first, int last, int mask) {
    if (last >= (int)kinds.size()) return false;
    for (int i = first; i <= last; i++)
        if ((kinds[i] & mask) == 0) return false;
    return true;
}

int skip_blanks_and_quote(const char* text, int start) {
    int i = start;
    while (text[i] == ' ') i++;
    if (text[i] == '"') {
        last_word_quoted = 1;
        return i + 1;
    }
    last_word_quoted = 0;
    return i;
}

// Removes trailing bytes whose value, read as a signed byte, is 13 or less: control
// characters and every byte of 128 or more at the end of the line.
int strip_trailing_control_characters(char* text) {
    int n = (int)std::strlen(text);
    while (n > 0 && (signed char)text[n - 1] <= 13) text[--n] = 0;
    return n;
}

// ---------------------------------------------------------------------------
// Word values

// Reads the leading decimal number as "%d" would: optional sign, then digits.
static bool read_leading_int(const char* s, int* out) {
    const char* p = s;
    while (*p == ' ') p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        v = v * 10 + (*p - '0');
        if (v > 4294967296LL) v = 4294967296LL;  // saturate; the value wraps like a 32-bit scan
    }
    *out = (int)(unsigned)(negative ? -v : v);
    return true;
}

bool named_constant_value(const char* name, int* out) {
    if (const NamedConstantReader* reader = named_constants().find(name)) {
        *out = (*reader)();
        return true;
    }
    report_formatted("!Unknown constant `%s'.", name);
    *out = 0;
    return false;
}

// A registered constant, 0 when none of that name is registered.
static int constant_or_zero(const char* name) {
    const NamedConstantReader* reader = named_constants().find(name);
    return reader ? (*reader)() : 0;
}

void random_integer_from_spec(const char* spec, int* out) {
    int low = 0, high = 0;
    if (spec[0] == '+' && spec[1] == '-') {
        int n = 0;
        read_leading_int(spec + 2, &n);
        low = -n;
        high = n;
    } else if (sscanf(spec, "[%d/%d]", &low, &high) == 2) {
    } else {
        low = 0;
        high = 0;
        read_leading_int(spec, &high);
    }
    if (low > high) std::swap(low, high);
    *out = random_integer(low, high + 1);
    if (prm::Debug) print_printf("random integer in range [%d, %d] is %d\n", low, high, *out);
}

bool random_real_from_spec(const char* spec, double* out) {
    double a = 0, b = 0;
    int n_expected = 2, n_read = 0;
    enum { symmetric, range, gaussian, signed_range, plain } form;
    if (spec[0] == '+' && spec[1] == '-') {
        form = symmetric;
        n_expected = 1;
        n_read = sscanf(spec + 2, "%lf", &a);
    } else if (spec[0] == '[') {
        form = range;
        n_read = sscanf(spec, "[%lf/%lf]", &a, &b);
    } else if (spec[0] == 'm') {
        form = gaussian;
        n_read = sscanf(spec, "m%lfs%lf", &a, &b);
    } else if (spec[0] == '{') {
        form = signed_range;
        n_read = sscanf(spec, "{%lf/%lf}", &a, &b);
    } else {
        form = plain;
        n_expected = 1;
        n_read = sscanf(spec, "%lf", &a);
    }
    if (n_read != n_expected) {
        report_message("!badly formed random number specification");
        return false;
    }
    switch (form) {
        case symmetric:
            *out = random_uniform(-a, a);
            if (prm::Debug) print_printf("random real in range [%f, %f] is %f\n", -a, a, *out);
            break;
        case range:
        case signed_range:
            *out = random_uniform(a, b);
            if (form == signed_range && random_next_uniform() < 0.5) *out = -*out;
            if (prm::Debug) print_printf("random real in range [%f, %f] is %f\n", a, b, *out);
            break;
        case gaussian:
            *out = random_normal(a, b);
            if (prm::Debug) print_printf("random gaussian with mean = %f, sigma = %f is %f\n", a, b, *out);
            break;
        case plain:
            *out = random_uniform(0, a);
            if (prm::Debug) print_printf("random real in range [%f, %f] is %f\n", 0.0, a, *out);
            break;
    }
    return true;
}

bool random_log_uniform_from_spec(const char* spec, double* out) {
    double a = 0, b = 0;
    if (spec[0] != '[' || sscanf(spec, "[%lf/%lf]", &a, &b) != 2) {
        report_message("!error setting parameter");
        return false;
    }
    if (a <= 0 || b <= 0) {
        report_message("!values must be positive");
        return false;
    }
    *out = std::exp(random_uniform(std::log(a), std::log(b)));
    if (prm::Debug) print_printf("random real in range [%f, %f] is %f\n", a, b, *out);
    return true;
}

// The factor defaults to 1 when no number follows the two characters.
void elapsed_time_value(const char* text, double* out) {
    double factor = 1.0;
    sscanf(text, "%lf", &factor);
    double now = program_clock_seconds();
    *out = (now - previous_elapsed_mark) * factor;
    previous_elapsed_mark = now;
}

static bool is_numeric_character(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e';
}

signed char parse_word_value(const char* word, int* int_out, double* real_out) {
    // Numbers: only digits, signs and "e", with at most one "."
    int dots = 0;
    const char* p = word;
    for (; *p; p++) {
        if (*p == '.') {
            dots++;
        } else if (!is_numeric_character(*p)) {
            break;
        }
    }
    if (*p == 0 && dots == 0) {
        int v;
        if (read_leading_int(word, &v)) {
            *int_out = v;
            *real_out = v;
        }
        return kKindInteger;
    }
    if (*p == 0 && dots == 1) {
        *real_out = std::atof(word);
        *int_out = round_to_int(*real_out);
        return kKindReal;
    }
    static const struct {
        const char* word;
        int value;
    } booleans[] = {{"o", 1}, {"on", 1}, {"t", 1},   {"tr", 1}, {"tru", 1}, {"true", 1},
                    {"y", 1}, {"ye", 1}, {"yes", 1}, {"of", 0}, {"off", 0}};
    // every word of a line passes here: the first letter decides before any comparison
    for (const auto& b : booleans) {
        if (word[0] == b.word[0] && !std::strcmp(word, b.word)) {
            *int_out = b.value;
            *real_out = b.value;
            return kKindInteger;
        }
    }
    constexpr OptionRow<bool> kFalseWords[] = {{"false", false}, {"no", false}};
    if ((word[0] == 'f' || word[0] == 'n') && match_option_row(word, kFalseWords)) {
        *int_out = 0;
        *real_out = 0;
        return kKindInteger;
    }
    if (*p == '/') {
        int num, den;
        if (sscanf(word, "%d/%d", &num, &den) == 2) {
            if (den == 0) {
                report_formatted("!bad fraction: %s", word);
                *int_out = 0;
                *real_out = 0;
                return kKindText;
            }
            *real_out = (double)num / den;
            *int_out = round_to_int(*real_out);
            return kKindReal;
        }
        return kKindText;
    }
    if (word[0] == '\\' && word[1]) {
        const char* arg = word + 2;
        switch (word[1]) {
            case 'c': {
                int v;
                named_constant_value(arg, &v);
                *int_out = v;
                *real_out = v;
                return kKindInteger;
            }
            case 'p': {
                double v = 0;
                query_parameter_value(arg, -1, &v);
                *real_out = v;
                *int_out = round_to_int(v);
                return v == std::floor(v) ? kKindInteger : kKindReal;
            }
            case 't':
            case 'T': {
                double v;
                elapsed_time_value(arg, &v);
                if (word[1] == 'T') v *= prm::par0;
                *real_out = v;
                *int_out = round_to_int(v);
                return kKindReal;
            }
            case 'r':
                if (word[2] == 'b' && word[3] == 0) {
                    *int_out = random_integer(0, constant_or_zero("nb"));
                    *real_out = *int_out;
                    return kKindInteger;
                }
                if (word[2] == 'c' && word[3] == 0) {
                    *int_out = random_integer(0, constant_or_zero("nc"));
                    *real_out = *int_out;
                    return kKindInteger;
                }
                if (word[2] == 'i') {
                    random_integer_from_spec(word + 3, int_out);
                    *real_out = *int_out;
                    return kKindInteger;
                }
                if (word[2] == 'r') {
                    if (!random_real_from_spec(word + 3, real_out)) return kKindBadRandom;
                    *int_out = round_to_int(*real_out);
                    return kKindReal;
                }
                if (word[2] == 'l') {
                    random_log_uniform_from_spec(word + 3, real_out);
                    *int_out = round_to_int(*real_out);
                    return kKindReal;
                }
                return kKindText;
            case 'E': timer_command_worker("write", word, nullptr); return kKindText;
            default: return kKindText;
        }
    }
    return kKindText;
}

// ---------------------------------------------------------------------------
// The line interpreter

// Reads one word starting at text[i] (quoted or up to a blank) into out.
static int copy_word(const char* text, int i, std::string& out) {
    i = skip_blanks_and_quote(text, i);
    int start = i;
    if (last_word_quoted) {
        while (text[i] && text[i] != '"' && text[i] != '\n') i++;
    } else {
        while (text[i] && text[i] != ' ' && text[i] != '\n') i++;
    }
    out.assign(text + start, (size_t)(i - start));
    return i;
}

// A parameter assignment NAME=VALUE (or +=, -=, *=, /=); eq is the index of the "=".
static int run_assignment(char* line, int eq) {
    char op = 0;
    if (eq > 0 && std::strchr("+-*/", line[eq - 1])) {
        op = line[eq - 1];
        line[eq - 1] = ' ';
    }
    if (line[eq + 1] == 0) {
        report_message("error setting parameter");
        return 1;
    }
    line[eq] = 0;
    std::string name, value;
    copy_word(line, 0, name);
    line[eq] = '=';
    copy_word(line, eq + 1, value);

    int int_value = 0;
    double real_value = 0;
    parse_word_value(value.c_str(), &int_value, &real_value);
    if (op) {
        double current = 0;
        // A recording file takes the lines of the silent listing too, so while one is
        // open the value is read through the listing as ever; otherwise directly.
        if (recording_file)
            query_parameter_value(name.c_str(), -1, &current);
        else
            parameter_value_by_prefix(name.c_str(), &current);
        switch (op) {
            case '+': real_value = current + real_value; break;
            case '-': real_value = current - real_value; break;
            case '*': real_value = current * real_value; break;
            case '/':
                if (real_value == 0) {
                    report_message("!can't divide by zero");
                    return 0;
                }
                real_value = current / real_value;
                break;
        }
        int_value = round_to_int(real_value);
    }
    set_parameter_by_name(name.c_str(), int_value, real_value);
    for (const auto& setter : assignment_text_setters().items())
        if (is_abbreviation_of(name.c_str(), setter.name.c_str())) setter.entry(value.c_str());
    return 1;
}

// Index of the "=" that makes the line an assignment, or -1.
static int find_assignment(const char* line) {
    int n = (int)std::strlen(line);
    if (n < 2) return -1;
    int limit = n < 20 ? n : 20;
    int word_ends = 0;
    for (int i = 1; i < limit; i++) {
        char c = line[i];
        if ((c == '=' || c == ' ') && line[i - 1] != ' ') {
            if (++word_ends == 2) return -1;
        }
        if (c == '=') return i;
    }
    return -1;
}

// Splits the line into the word set; returns the argument count, or -1 after a report.
static int split_into_words(const char* line, CommandLineWords& out) {
    for (int i = 0; i < kCommandWordCount; i++) out.words[i][0] = 0;
    std::memset(out.ints, 0, sizeof out.ints);
    std::memset(out.doubles, 0, sizeof out.doubles);
    std::memset(out.kinds, 0, sizeof out.kinds);
    int count = 0;
    int i = 0;
    bool last_empty = false;
    for (;;) {
        while (line[i] == ' ') i++;
        if (count == kCommandWordCount) {
            report_formatted_int("!Tooo many arguments! Maximum is %d.", kMaxArguments);
            return -1;
        }
        int start, end;
        if (line[i] == '"') {
            start = ++i;
            while (line[i] && line[i] != '"' && line[i] != '\n') i++;
            end = i;
            if (line[i] == '"') i++;
        } else {
            start = i;
            while (line[i] && line[i] != ' ' && line[i] != '\n') i++;
            end = i;
        }
        int length = end - start;
        if (length > kMaxWordLength) {
            report_message("!Error on command line!");
            return -1;
        }
        std::memcpy(out.words[count], line + start, (size_t)length);
        out.words[count][length] = 0;
        last_empty = length == 0;
        count++;
        if (line[i] == 0 || line[i] == '\n') break;
    }
    if (last_empty) count--;
    return count - 1;
}

// Runs a split line: an alias, an output redirection at its end, then its handler.
static int execute_command_words(CommandWord* words, int* ints, double* doubles, signed char* kinds,
                                 int nargs);

int execute_command_line(char* line) {
    // Line mode takes the lines the user types and the user's own scripts send; a line
    // that runs in secure mode (a knot file's, one it left behind, any under -securely)
    // runs as the command line it is.
    if (lua_line_mode && !secure_mode) {
        if (lua_line_runner) lua_line_runner(line);
        return 1;
    }
    int length = strip_trailing_control_characters(line);
    if (length == 0) {
        if (echo_input_lines) print_printf("%s\n", line);
        return 1;
    }
    for (int i = 0; i < length && i < 10; i++) {
        if ((unsigned char)line[i] & 0x80) {
            if (line[0] == '%') return 1;
            report_message("!Input line contains non-ascii characters.");
            std::string text = "bad input line: ";
            text += line;
            text += "\n";
            write_text(stdout, text.c_str());
            // A flood of binary input ends the program. Lines of a script, or lines that
            // came with a file (secure mode), only count: a script stops at its own limit,
            // and a stored line of someone else's file never ends the user's session.
            const bool may_end_program = reading_script == 0 && !secure_mode;
            if (bad_input_line_count++ >= kBadLinesTolerated && may_end_program)
                panic_exit("too many bad input lines");
            return 1;
        }
    }
    if (line[0] == '#') {
        repeat_command_line(line);
        return 1;
    }
    if (line[0] == '<') {
        int i = 1;
        while (line[i] == ' ') i++;
        int start = i;
        if (line[i] == '"') {
            start = ++i;
            while (line[i] && line[i] != '"' && line[i] != '\n') i++;
        } else {
            while (line[i] && line[i] != ' ' && line[i] != '\n') i++;
        }
        std::string name(line + start, (size_t)(i - start));
        if (name.size() > (size_t)kMaxWordLength) name.resize(kMaxWordLength);
        run_script_file(name.c_str());
        return 1;
    }
    if (echo_input_lines) print_printf("%s\n", line);

    bool outside_quotes = true;
    bool only_blanks_and_quotes = true;
    for (char* p = line; *p; p++) {
        if (*p == '"') {
            outside_quotes = !outside_quotes;
        } else if (*p == '\n' || (*p == '%' && outside_quotes)) {
            *p = 0;
            break;
        } else if (*p == ';' && outside_quotes) {
            *p = 0;
            if (prm::Debug) print_printf("Executing >%s<\n", line);
            execute_command_line(line);
            *p = ';';
            if (prm::Debug) print_printf("Executing >%s<\n", p + 1);
            execute_command_line(p + 1);
            return 1;
        } else if (*p != ' ') {
            only_blanks_and_quotes = false;
        }
    }
    if (only_blanks_and_quotes) return 1;

    int eq = find_assignment(line);
    if (eq >= 0) return run_assignment(line, eq);

    if (line_depth >= kMostNestedLines) {
        report_message("!commands nested too deeply");
        return 0;
    }
    CommandLineWords& w = line_words_at(line_depth);
    LineDepthGuard depth;
    int nargs = split_into_words(line, w);
    if (nargs < 0) return 1;
    for (int k = 1; k <= nargs; k++) {
        w.kinds[k - 1] = parse_word_value(w.words[k], &w.ints[k - 1], &w.doubles[k - 1]);
        if (w.words[k][0] == '\\') {
            if (w.kinds[k - 1] == kKindReal)
                snprintf(w.words[k], kWordSlotSize, "%f", w.doubles[k - 1]);
            else if (w.kinds[k - 1] == kKindInteger)
                snprintf(w.words[k], kWordSlotSize, "%d", w.ints[k - 1]);
        }
    }
    return execute_command_words(w.words, w.ints, w.doubles, w.kinds, nargs);
}

int execute_command_string(const char* line) {
    size_t n = std::strlen(line);
    if (n < 1024) {
        char copy[1024];
        std::memcpy(copy, line, n + 1);
        return execute_command_line(copy);
    }
    std::vector<char> copy(line, line + n + 1);
    return execute_command_line(copy.data());
}

int execute_command_line_silently(const char* line) {
    int saved = prm::silent;
    prm::silent = 1;
    int status = execute_command_string(line);
    prm::silent = saved;
    return status;
}

static int secure_scopes_open = 0;

SecureModeScope::SecureModeScope(bool on) : saved_(secure_mode), on_(on) {
    if (!on) return;
    secure_mode = 1;
    secure_scopes_open++;
}

SecureModeScope::~SecureModeScope() {
    secure_mode = saved_;
    if (on_) secure_scopes_open--;
}

bool running_a_line_from_elsewhere() { return secure_scopes_open > 0; }

int execute_command_line_securely(const char* line) {
    SecureModeScope secure(true);
    return execute_command_string(line);
}

StoredLine store_command_line(std::string text) { return StoredLine{std::move(text), secure_mode != 0}; }

int run_stored_line(const StoredLine& line) {
    // a copy: the line may replace or free the keeper's record while it runs
    const StoredLine kept = line;
    SecureModeScope secure(kept.secure);
    return execute_command_string(kept.text.c_str());
}

int execute_formatted_command(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    vsnprintf(message_buffer, sizeof message_buffer, format, ap);
    va_end(ap);
    return execute_command_string(message_buffer);
}

static int execute_command_words(CommandWord* words, int* ints, double* doubles, signed char* kinds,
                                 int nargs) {
    if (expand_alias_line(CommandArgs(words, ints, doubles, kinds, nargs))) return 1;

    FILE* saved_echo = echo_file;
    FILE* redirect = nullptr;
    bool redirected = false;
    if (nargs >= 2 && (!std::strcmp(words[nargs - 1], ">") || !std::strcmp(words[nargs - 1], ">>"))) {
        if (secure_mode_refuses("output redirection")) return 1;
        const char* mode = words[nargs - 1][1] ? "a" : "w";
        if (open_file_on_path(words[nargs], mode, &redirect)) {
            if (prm::Debug) print_printf("opened file %s for echo\n", words[nargs]);
            nargs -= 2;
            echo_file = redirect;
            redirected = true;
        }
    } else if (nargs >= 1 && !std::strcmp(words[nargs], ">")) {
        if (prm::Debug) print_output_text("using `stdout' for command echo");
        nargs -= 1;
        echo_file = stdout;
        redirected = true;
    }

    double started = prm::verbose > 2 ? program_clock_seconds() : 0;
    command_status = 1;
    std::string word = words[0];
    // A failed allocation ends the command, never the program: the stores grow
    // before they commit, so the link is as it was before the command.
    try {
        if (!dispatch_command(word, words, ints, doubles, kinds, nargs))
            report_formatted("!unknown command: `%s'", word.c_str());
    } catch (const std::bad_alloc&) {
        report_formatted("!not enough memory for `%s'", word.c_str());
        command_status = 0;
    }
    if (redirected) {
        // the closing report goes to the restored output, not into the file
        echo_file = saved_echo;
        if (redirect) close_file_checked(redirect);
    }
    if (prm::verbose > 2) print_printf("T = %.2f\n", program_clock_seconds() - started);
    check_if_redraw_needed();
    return command_status;
}

void repeat_command_line(const char* line) {
    int i = 1;
    while (line[i] == ' ') i++;
    int count = 0;
    bool have_count = read_leading_int(line + i, &count);
    if (!have_count) count = 0;  // "#" without a number repeats nothing
    while (line[i] && line[i] != ' ' && line[i] != '"') i++;
    while (line[i] == ' ') i++;
    std::string command;
    if (line[i] == '"') {
        int start = ++i;
        while (line[i] && line[i] != '"') i++;
        command.assign(line + start, (size_t)(i - start));
    } else {
        command = line + i;
    }
    if (graphics_on && count > kMaxRepeatWithGraphics) {
        report_formatted_int("Repeat count too large (%d), ignoring.", count);
        return;
    }
    if (count <= 0) return;
    count = secure_mode_capped_count(count, kSecureRepeats, "repeats");
    if (prm::verbose >= 2) print_printf("Repeating %d times: >%s<\n", count, command.c_str());
    repeat_continue = 1;
    std::vector<char> copy(command.size() + 1);
    for (int n = 0; n < count && program_running && repeat_continue; n++) {
        std::memcpy(copy.data(), command.c_str(), command.size() + 1);
        execute_command_line(copy.data());
    }
}

// ---------------------------------------------------------------------------
// Standard input

// After the end of input with -Dnop the program stays up doing nothing: with graphics
// it enters the main loop; without, it sleeps until a signal arrives and runs due
// interrupt scripts at each wake-up.
[[noreturn]] static void wait_after_end_of_input() {
    flush_standard_output();
    if (graphics_on) enter_main_loop();
    // The interrupt signals stay blocked except inside sigsuspend, so that none
    // arriving between the check and the wait is lost.
    sigset_t interrupts, previous;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGHUP);
    sigaddset(&interrupts, SIGUSR2);
    sigprocmask(SIG_BLOCK, &interrupts, &previous);
    for (;;) {
        run_pending_interrupt_scripts();
        flush_standard_output();
        sigsuspend(&previous);
    }
}

// True when a whole line of standard input waits in stdio's buffer, so that reading it
// cannot block. glibc keeps the unread bytes between _IO_read_ptr and _IO_read_end;
// elsewhere the answer is always "maybe not".
static bool input_line_waiting() {
#if defined(__GLIBC__)
    const char* next = stdin->_IO_read_ptr;
    const char* end = stdin->_IO_read_end;
    return next && next < end && std::memchr(next, '\n', (size_t)(end - next)) != nullptr;
#else
    return false;
#endif
}

void run_stdin_command_loop() {
    // From a pipe or a file the prompts gather with the output in stdio's buffer (one
    // system call a line would be most of the time a piped run takes); it is written out
    // before the loop may wait for input, so whoever feeds the lines sees every answer
    // first. Typed input keeps the text-by-text writes.
    set_standard_output_buffered(!isatty(STDIN_FILENO));
    char input_line[kStdinLineSize];
    for (;;) {
        print_output_text(prompt_text());
        if (!input_line_waiting()) {
            flush_standard_output();
            // the watched descriptors (the bus, the OSC listener) are served while
            // the next line is awaited
            while (watched_descriptor_count() && !wait_for_descriptor(STDIN_FILENO, -1)) {
                run_pending_interrupt_scripts();  // a signal may have ended the wait
                flush_standard_output();
            }
        }
        if (!std::fgets(input_line, sizeof input_line, stdin)) {
            if (nop_at_end_of_input) {
                char nop[] = "nop";
                execute_command_line(nop);
                wait_after_end_of_input();
            }
            char stop[] = "stop";
            execute_command_line(stop);
            break;
        }
        run_pending_interrupt_scripts();
        reap_background_programs();
        if (!execute_command_line(input_line)) break;
    }
    set_standard_output_buffered(false);
}

// ---------------------------------------------------------------------------
// The small commands

static COMMAND_HANDLER(cheapo_command) {
    prm::nsegments = prm::chnseg;
    prm::ncurve = prm::chncur;
}

static COMMAND_HANDLER(luxo_command) {
    prm::nsegments = prm::lxnseg;
    prm::ncurve = prm::lxncurve;
}

static COMMAND_HANDLER(pxpid_command) { print_printf("%d\n", (int)getpid()); }
static COMMAND_HANDLER(wand_command) {}
static COMMAND_HANDLER(joy_command) { print_output_text("no joy found\n"); }

void register_small_commands() {
    register_command("cheapo", cheapo_command);
    register_command("luxo", luxo_command);
    register_command("PXpid", pxpid_command);
    register_command("wand", wand_command);
    register_command("joy", joy_command);
}

void reset_bad_input_line_count() { bad_input_line_count = 0; }
