/*
 * Maps command words to handlers, runs the handler for a line's first word and keeps the use
 * counts, unknown words and help texts around it. Registration fills the table, one entry per
 * word; dispatch_command then looks a word up, answers a lone "?" with help or counts the use and
 * calls the handler. Help is read from disk at the first lookup and kept in memory. The statistics
 * commands print or clear what dispatch has recorded.
 */
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/commands.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/strings.h"
#include "core/typed_history.h"

using namespace core;

// Each word of a list has its own entry and its own count, so uses of rota do not add to those of
// rotate.
struct CommandEntry {
    std::string word;
    CommandHandler handler;
    std::string names;  // the whole list registered with this word, main name first
    int use_count;
};

static std::unordered_map<std::string, CommandEntry> command_table;
namespace core {
// Counts calls to register_command, not words: "rotate,rota,rot" adds one here and three table
// entries.
int registration_count = 0;
std::string current_script_name;
}  // namespace core

// Unknown words met while a control's action ran, with the controls that ran them.
static std::map<std::string, std::set<std::string>> unknown_command_words;
// Limits distinct words only; once it is reached, new words are dropped but those already held
// still gain controls.
constexpr size_t kMaxUnknownWords = 102;

static std::unordered_map<std::string, std::string> help_texts;
static bool help_loaded = false;

void register_command(const char* names, CommandHandler handler) {
    registration_count++;
    for (const std::string& word : split_string(",", names)) command_table[word] = {word, handler, names, 0};
}

bool is_registered_command(const std::string& word) { return command_table.count(word) != 0; }

bool dispatch_command(const std::string& word, CommandWord* words, int* ints, double* doubles,
                      signed char* kinds, int nargs) {
    if (!word.empty() && word[0] == '!') {
        recall_history_command(word);
        return true;
    }
    // Set before the handler runs, so a handler has to touch the status only to report something
    // else.
    command_status = 1;
    auto it = command_table.find(word);
    if (it == command_table.end()) {
        // Words starting with ~ are never recorded, nor are those met while no control's action
        // runs.
        if (word[0] != '~' && !current_script_name.empty()) {
            auto known = unknown_command_words.find(word);
            if (known != unknown_command_words.end()) {
                known->second.insert(current_script_name);
            } else if (unknown_command_words.size() < kMaxUnknownWords) {
                unknown_command_words[word].insert(current_script_name);
            }
        }
        return false;
    }
    // Only a single "?" asks for help; the handler is then neither run nor counted.
    if (nargs == 1 && !std::strcmp(words[1], "?")) {
        show_command_help(word);
        return true;
    }
    // Counted before the call, so clearing the statistics also zeroes the use of the clearing
    // command itself.
    it->second.use_count++;
    it->second.handler(words, ints, doubles, kinds, nargs);
    return true;
}

static const char* const kHelpBlanks = " \n\r\t\f\v";

void load_help_texts() {
    // Set before the file is opened, so a failed load is reported once and not repeated at each
    // lookup.
    help_loaded = true;
    write_text(stdout, "loading help...\n");
    std::string path = installation_folder + "/doc/Help.txt";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        report_formatted("can't open help file `%s'", path.c_str());
        return;
    }
    std::string text;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    for (const std::string& piece : split_string("---\n", text)) {
        size_t nl = piece.find('\n');
        // The first line of a section is its key and the rest its body; without a newline the
        // whole piece is the key and the body is empty. A repeated key keeps the later section.
        std::string key = piece.substr(0, nl);
        if (key.empty()) continue;
        std::string body = nl == std::string::npos ? "" : piece.substr(nl + 1);
        help_texts[key] = trim_characters(body, kHelpBlanks) + "\n";
    }
}

const std::string* find_help_text(const std::string& key) {
    if (!help_loaded) load_help_texts();
    auto it = help_texts.find(key);
    return it == help_texts.end() ? nullptr : &it->second;
}

void show_command_help(const std::string& word) {
    // at() throws for an unregistered word, so the caller must have found it in the table first.
    const CommandEntry& entry = command_table.at(word);
    std::vector<std::string> names = split_string(",", entry.names);
    // Help is filed under the main name: asking about rota looks up rotate.
    if (const std::string* text = find_help_text(names[0])) {
        print_text_lines(*text);
    } else {
        print_printf("would show help for `%s'\n", word.c_str());
    }
    if (names.size() > 1) {
        // The asked word is left out of both count and list: rota, from a list of three, gives 2
        // names, rotate and rot.
        std::string line = format_count_noun((long)names.size() - 1, "alternate name") + ": ";
        for (const std::string& name : names)
            if (name != word) line += name + " ";
        line += "\n";
        print_output_string(line);
    }
}

COMMAND_HANDLER(print_command_statistics) {
    bool all = nargs >= 1 && !std::strcmp(words[1], "all");
    for (const auto& [word, entry] : command_table) {
        if (!all && entry.use_count == 0) continue;
        print_output_string(word + " " + std::to_string(entry.use_count) + " " + entry.names + "\n");
    }
    print_printf("%d commands (%d with aliases)\n", registration_count, (int)command_table.size());
    if (unknown_command_words.empty()) return;
    print_output_text("\nunknown commands:\n");
    for (const auto& [word, scripts] : unknown_command_words) {
        std::string line = word + ":";
        bool first = true;
        for (const std::string& s : scripts) {
            line += first ? " " : ", ";
            line += s;
            first = false;
        }
        print_output_string(line + "\n");
    }
}

COMMAND_HANDLER(clear_command_statistics) {
    for (auto& [word, entry] : command_table) entry.use_count = 0;
    // Also frees the places under kMaxUnknownWords, so new words can be recorded again.
    unknown_command_words.clear();
}

std::vector<std::string> registered_command_lists() {
    // Words registered together carry the same list, which the set merges; a list stays as long as
    // one word still holds it.
    std::set<std::string> lists;
    for (const auto& [word, entry] : command_table) lists.insert(entry.names);
    return {lists.begin(), lists.end()};
}
