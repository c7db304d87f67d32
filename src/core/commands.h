// The command table: every command word maps to a handler.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A tokenised command line: word 0 is the command, words 1..53 its arguments.
constexpr int kCommandWordCount = 54;
constexpr int kMaxArguments = 53;
constexpr int kWordSlotSize = 260;
constexpr int kMaxWordLength = 258;

using CommandWord = char[kWordSlotSize];

// Kinds of an argument word (bit values, so masks can combine them).
constexpr signed char kKindReal = 1;
constexpr signed char kKindInteger = 2;
constexpr signed char kKindText = 4;
constexpr signed char kKindBadRandom = -128;

// Argument k (1..nargs) is words[k]; its integer, real value and kind are at
// ints[k-1], doubles[k-1], kinds[k-1].
using CommandHandler = void (*)(CommandWord* words, int* ints, double* doubles, signed char* kinds,
                                int nargs);

// How a word is compared with the word of an option row.
enum class OptionMatch : unsigned char {
    prefix,       // a non-empty prefix of the row's word, case-sensitive (is_abbreviation_of)
    exact,        // the row's word whole, case-sensitive
    ignore_case,  // a non-empty prefix of the row's word, letter case ignored
    min_length,   // the first `length` characters agree; what follows them is not looked at
                  // (a word shorter than that must be the row's word whole)
};

// One option word of a command and the value it stands for.
template <typename Value>
struct OptionRow {
    const char* word;
    Value value;
    OptionMatch match = OptionMatch::prefix;
    int length = 0;  // for min_length
};

// True when the word matches the row's word in the given form; a null word matches nothing.
bool option_word_matches(const char* word, const char* row_word, OptionMatch match, int length);
// Reports the refusal of an option word: the message with its first "%s" replaced by
// the word (a message without "%s" is reported as it stands).
void refuse_option_word(const char* message, const char* word);

// The value of the first row, in table order, that the word matches; nothing without one.
template <typename Value>
std::optional<Value> match_option_row(const char* word, std::span<const OptionRow<Value>> table) {
    for (const OptionRow<Value>& row : table)
        if (option_word_matches(word, row.word, row.match, row.length)) return row.value;
    return std::nullopt;
}
template <typename Value, size_t N>
std::optional<Value> match_option_row(const char* word, const OptionRow<Value> (&table)[N]) {
    return match_option_row(word, std::span<const OptionRow<Value>>(table));
}
// The rows after the first row of that value (all rows when none has it).
template <typename Value, size_t N>
constexpr std::span<const OptionRow<Value>> rows_after(const OptionRow<Value> (&table)[N], Value value) {
    for (size_t i = 0; i < N; i++)
        if (table[i].value == value) return std::span<const OptionRow<Value>>(table).subspan(i + 1);
    return table;
}

// The words of one command line, read by word number: word 0 is the command, words 1 to
// count() its arguments. Beyond count() a word is "" and a number or kind 0.
class CommandArgs {
  public:
    CommandArgs(CommandWord* words, int* ints, double* doubles, signed char* kinds, int nargs)
        : words_(words), ints_(ints), doubles_(doubles), kinds_(kinds), count_(nargs) {}

    int count() const { return count_; }
    const char* word(int k) const { return k >= 0 && k <= count_ ? words_[k] : ""; }
    int integer(int k) const { return k >= 1 && k <= count_ ? ints_[k - 1] : 0; }
    double real(int k) const { return k >= 1 && k <= count_ ? doubles_[k - 1] : 0.0; }
    signed char kind(int k) const { return k >= 1 && k <= count_ ? kinds_[k - 1] : 0; }
    // An integer or a real (what the line reader took as a number).
    bool is_number(int k) const { return (kind(k) & (kKindReal | kKindInteger)) != 0; }
    // True when the n words after word k are all there and all numbers.
    bool numbers_after(int k, int n) const {
        if (k + n > count_) return false;
        for (int j = k + 1; j <= k + n; j++)
            if (!is_number(j)) return false;
        return true;
    }

    // The value of the first row, in table order, that word k matches. Without a match:
    // nothing, after reporting the refusal (see refuse_option_word) when one is given.
    template <typename Value>
    std::optional<Value> option(int k, std::span<const OptionRow<Value>> table,
                                const char* refusal = nullptr) const {
        std::optional<Value> value = match_option_row(word(k), table);
        if (!value && refusal) refuse_option_word(refusal, word(k));
        return value;
    }
    template <typename Value, size_t N>
    std::optional<Value> option(int k, const OptionRow<Value> (&table)[N],
                                const char* refusal = nullptr) const {
        return option(k, std::span<const OptionRow<Value>>(table), refusal);
    }
    // True when there are at least n arguments; otherwise reports the message (plain
    // text, "!" first for an error) and gives false.
    bool require(int n, const char* message) const;

  private:
    CommandWord* words_;
    int* ints_;
    double* doubles_;
    signed char* kinds_;
    int count_;
};

// Defines a handler: the body sees the line as `args` and, for handlers not yet written
// against it, as the five arrays. Declare a handler with DECLARE_COMMAND_HANDLER.
#define COMMAND_HANDLER(name)                                                                              \
    void name(CommandWord* words, int* ints, double* doubles, signed char* kinds, int nargs);              \
    static void name##_body(const CommandArgs& args, CommandWord* words, int* ints, double* doubles,       \
                            signed char* kinds, int nargs);                                                \
    void name(CommandWord* words, int* ints, double* doubles, signed char* kinds, int nargs) {             \
        name##_body(CommandArgs(words, ints, doubles, kinds, nargs), words, ints, doubles, kinds, nargs);  \
    }                                                                                                      \
    static void name##_body([[maybe_unused]] const CommandArgs& args, [[maybe_unused]] CommandWord* words, \
                            [[maybe_unused]] int* ints, [[maybe_unused]] double* doubles,                  \
                            [[maybe_unused]] signed char* kinds, [[maybe_unused]] int nargs)
#define DECLARE_COMMAND_HANDLER(name) \
    void name(CommandWord* words, int* ints, double* doubles, signed char* kinds, int nargs)

// Registers each word of a comma-separated list ("rotate,rota,rot") for one handler;
// a word registered again gets the new handler and a fresh use count.
void register_command(const char* names, CommandHandler handler);

// Looks word 0 up and runs its handler; false exactly when the word is unknown.
bool dispatch_command(const std::string& word, CommandWord* words, int* ints, double* doubles,
                      signed char* kinds, int nargs);
bool is_registered_command(const std::string& word);
// Every registered comma-separated list ("rotate,rota,rot"), once each, sorted.
std::vector<std::string> registered_command_lists();
void show_command_help(const std::string& word);
void load_help_texts();
// Text of a help section, or null when the help file has none of that key.
const std::string* find_help_text(const std::string& key);

DECLARE_COMMAND_HANDLER(print_command_statistics);
DECLARE_COMMAND_HANDLER(clear_command_statistics);

namespace core {
extern int registration_count;
// Text of the control whose action runs now; unknown words are recorded under it.
extern std::string current_script_name;
}  // namespace core
