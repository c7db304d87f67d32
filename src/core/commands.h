// The command table: every command word maps to a handler.
#pragma once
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

// Declares or defines a handler; unused arguments are fine in every handler.
#define COMMAND_HANDLER(name)                                                        \
    void name([[maybe_unused]] CommandWord* words, [[maybe_unused]] int* ints,       \
              [[maybe_unused]] double* doubles, [[maybe_unused]] signed char* kinds, \
              [[maybe_unused]] int nargs)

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

COMMAND_HANDLER(print_command_statistics);
COMMAND_HANDLER(clear_command_statistics);

extern int registration_count;
// Text of the control whose action runs now; unknown words are recorded under it.
extern std::string current_script_name;
