// The `meta` command: lists, sets, removes and sorts the pairs of the scene's key/value
// list (scene_meta), which knot files store as META sections.
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "io/meta_section.h"
#include "model/scene_meta.h"

namespace {

// The forms with one word; option words are compared exactly.
void meta_one_word(const std::string& word) {
    if (word == "-init") {
        meta_clear(model::scene_meta);
    } else if (word == "-date") {
        meta_set(model::scene_meta, "Creation Date", format_utc_timestamp());
    } else if (word == "-user") {
        if (core::user_name && *core::user_name) meta_set_cstr(model::scene_meta, "Creator", core::user_name);
    } else if (word == "-host") {
        // The host name up to its first dot.
        const std::string host = core::host_name ? std::string(core::host_name) : std::string();
        const std::string shortened = host.substr(0, host.find('.'));
        if (!shortened.empty()) meta_set(model::scene_meta, "Hostname", shortened);
    } else if (word == "-info") {
        execute_command_string("meta -user");
        execute_command_string("meta -date");
        execute_command_string("meta -host");
        if (prm::verbose > 1) meta_print(model::scene_meta, "", false);
    } else if (word == "-sort") {
        meta_sort(model::scene_meta);
    } else if (!word.empty() && word[0] == '-') {
        print_printf("unknown option `%s'\n", word.c_str());
    } else {
        meta_print(model::scene_meta, word, false);
    }
}

// `meta` [-init | -date | -user | -host | -info | -sort | KEY | - KEY | -value KEY |
// -v KEY | KEY VALUE ...]
COMMAND_HANDLER(meta_command) {
    // From the first use on, every reset empties the list.
    add_reset_hook(clear_scene_meta, "meta", kResetHookMeta, false);
    if (nargs == 0) {
        meta_print(model::scene_meta, "", false);
        return;
    }
    const std::string first = words[1];
    if (nargs == 1) {
        meta_one_word(first);
        return;
    }
    if (nargs == 2) {
        if (first == "-")
            meta_remove(model::scene_meta, words[2]);
        else if (first == "-value")
            meta_print_value(model::scene_meta, words[2]);
        else if (first == "-v")
            meta_print(model::scene_meta, words[2], true);
        else
            meta_set(model::scene_meta, first, words[2]);
        return;
    }
    // The remaining words, joined with single blanks, are the value.
    std::string value = words[2];
    for (int k = 3; k <= nargs; k++) value += std::string(" ") + words[k];
    meta_set(model::scene_meta, first, value);
}

}  // namespace

void register_meta_commands() { register_command("meta", meta_command); }
