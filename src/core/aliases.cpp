/*
 * Keeps named command texts and runs them as command lines, with the calling line's arguments put
 * in place of $0, $1 and so on. The `alias` command fills, lists and prunes one global dictionary;
 * expand_alias_line looks word 0 up there and hands the text to expand_alias, which substitutes
 * and calls the interpreter. That call can lead back here for nested aliases, so a depth counter
 * and an unwinding flag, shared by all levels, bound the recursion. Both the command and the
 * lookup first make sure the default entry is set.
 */
#include "core/aliases.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/runtime.h"
#include "core/strings.h"

using namespace core;

namespace core {
StringDictionary alias_dictionary;
bool alias_debug = false;
bool aliases_initialised = false;
}  // namespace core

// ---------------------------------------------------------------------------
// StringDictionary

void StringDictionary::set(const std::string& name, const std::string& value, bool temporary) {
    // An existing entry is overwritten whole, flag included: a permanent alias set again as
    // temporary goes at the next remove_temporary.
    Entry& e = entries_[name];
    e.value = value;
    e.temporary = temporary;
}

void StringDictionary::set(const std::string& name, double value) {
    // Room for the longest finite double: sign, 309 digits, point and six decimals make 317
    // characters. Small values lose their digits, so 1e-7 is stored as 0.000000.
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    set(name, std::string(text), false);
}

void StringDictionary::set(const std::string& name, long value) { set(name, std::to_string(value), false); }

const std::string& StringDictionary::get(const std::string& name) { return entries_[name].value; }

bool StringDictionary::has(const std::string& name) const { return entries_.count(name) != 0; }

bool StringDictionary::is_temporary(const std::string& name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.temporary;
}

void StringDictionary::remove_temporary() {
    std::erase_if(entries_, [](const auto& item) { return item.second.temporary; });
}

void StringDictionary::remove_prefix(const std::string& prefix) {
    // Comparing zero characters matches every name, so without this return an empty prefix would
    // empty the dictionary.
    if (prefix.empty()) return;
    std::erase_if(entries_,
                  [&](const auto& item) { return item.first.compare(0, prefix.size(), prefix) == 0; });
}

std::string StringDictionary::list(const std::string& prefix, const std::string& noun) const {
    std::string text;
    long count = 0;
    for (const auto& [name, entry] : entries_) {
        if (!prefix.empty() && name.compare(0, prefix.size(), prefix) != 0) continue;
        text += name + " \"" + entry.value + "\"";
        if (entry.temporary) text += " (e)";
        text += "\n";
        ++count;
    }
    text += format_count_noun(count, noun) + "\n";
    return text;
}

// ---------------------------------------------------------------------------
// Expansion

// An alias that runs itself, directly or through other aliases, would recurse
// without end; past this depth the expansion stops with a report.
static constexpr int kMaxAliasDepth = 200;
static int alias_depth = 0;
// Set when the depth bound was hit: every alias still pending in that chain is
// skipped until the outermost expansion has returned.
static bool alias_unwinding = false;

// Sets the default once, so a later redefinition of that name is not overwritten by the next
// command or lookup.
static void initialise_aliases() {
    if (aliases_initialised) return;
    aliases_initialised = true;
    alias_dictionary.set(".sketch-complete", "nop");
}

void expand_alias(const std::string& alias_text, const CommandArgs& call) {
    const int nargs = call.count();
    // alias_text may refer to the dictionary's own entry; the copy keeps this run unaffected when
    // its commands redefine or delete the alias.
    std::string text = alias_text;
    if (alias_debug) {
        char count[32];
        std::snprintf(count, sizeof count, " npar is %d\n", nargs);
        write_text(stdout, (text + "\n").c_str());
        write_text(stdout, count);
        write_text(stdout, ">>>>\n");
    }
    // Highest placeholder first, so $1 never eats the start of $10.
    std::vector<std::string> from, to;
    // $i stands for word i + 1: for `foo a b`, $1 becomes b and $0 becomes a, while $2 has no
    // argument and stays in the text.
    for (int i = nargs - 1; i >= 0; --i) {
        char placeholder[16];
        std::snprintf(placeholder, sizeof placeholder, "$%d", i);
        from.push_back(placeholder);
        to.push_back(call.word(i + 1));
    }
    replace_all_pairs(text, from, to);
    if (alias_debug) write_text(stdout, (text + "\n").c_str());

    if (alias_unwinding) return;
    if (alias_depth >= kMaxAliasDepth) {
        report_printf("!alias `%s' nested more than %d deep, stopped", call.word(0), kMaxAliasDepth);
        // Returning alone would end just this branch: a text that runs itself twice would try
        // again at each level on the way back, doubling the work per level.
        alias_unwinding = true;
        return;
    }
    ++alias_depth;
    std::vector<char> line(text.begin(), text.end());
    // The iterators above leave out the terminator that a C string needs.
    line.push_back('\0');
    execute_command_line(line.data());
    if (--alias_depth == 0) alias_unwinding = false;
}

// ---------------------------------------------------------------------------
// The `alias` command

static void list_aliases(const std::string& prefix) {
    print_output_string(alias_dictionary.list(prefix, "alias"));
}

static void define_alias(const std::string& name, std::string text, bool temporary) {
    if (secure_mode_refuses("defining aliases")) return;
    // Braces let a definition carry quoted words: `echo {a b}` is stored as `echo "a b"`.
    for (char& c : text)
        if (c == '{' || c == '}') c = '"';
    alias_dictionary.set(name, text, temporary);
}

static COMMAND_HANDLER(alias_handler) {
    initialise_aliases();
    if (nargs == 0) {
        list_aliases("");
        return;
    }
    std::string w1 = args.word(1);
    // Tested before the argument counts because it takes either form: alone it shows the state,
    // with a number it sets it first.
    if (w1 == "-debug") {
        if (nargs == 2) alias_debug = args.integer(2) != 0;
        print_output_text(alias_debug ? "aliasDebug is on\n" : "aliasDebug is off\n");
        return;
    }
    if (nargs == 1) {
        if (w1 == "-init") {
            if (!secure_mode_refuses("deleting aliases")) alias_dictionary.clear();
        } else if (w1 == "-sort") {
            alias_dictionary.sort();
        } else if (w1 == "-map") {
            alias_dictionary.map();
        } else {
            list_aliases(w1);
        }
        return;
    }
    if (nargs == 2) {
        if (w1 == "-d") {
            // Deletion goes by prefix, so `alias -d ab` removes both ab and abc.
            if (!secure_mode_refuses("deleting aliases")) alias_dictionary.remove_prefix(args.word(2));
        } else {
            define_alias(w1, args.word(2), w1[0] == '~');
        }
        return;
    }
    if (nargs == 3 && w1 == "-e") define_alias(args.word(2), args.word(3), true);
}

bool expand_alias_line(const CommandArgs& line) {
    initialise_aliases();
    // has() comes first because get() would create an empty alias for every unknown word.
    if (!alias_dictionary.has(line.word(0))) return false;
    expand_alias(alias_dictionary.get(line.word(0)), line);
    // The line that named the alias has succeeded, whatever its commands did.
    command_status = 1;
    return true;
}

void reset_aliases() {
    alias_dictionary.remove_temporary();
    alias_debug = false;
}

void register_alias_commands() { register_command("alias", alias_handler); }
