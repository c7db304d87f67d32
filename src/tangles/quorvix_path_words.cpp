/*
 * Turns the words of a solver command line into calls of the reaction-path functions, and moves
 * finished graph files to the preferences folder. Word 1 is the sub-word, so arguments start at
 * index 2.
 */
#include "tangles/quorvix_path_words.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "tangles/reaction_paths.h"
#include "tangles/reaction_tree_view.h"

namespace {

enum class ActionWord { copy, memo };
constexpr OptionRow<ActionWord> kActionWords[] = {
    {"copy", ActionWord::copy},
    {"memo", ActionWord::memo},
};

}  // namespace

void tsolver_rpath(const CommandArgs& args) {
    // The last argument is how many words follow the sub-word: 2 for P Q, 3 when MAXX is given.
    find_reaction_path(args.integer(2), args.integer(3), args.integer(4), args.count() - 1);
}

void tsolver_rpdata(const CommandArgs& args) {
    if (!args.require(5, "!needs P Q N FILE")) return;
    read_reaction_children(args.integer(4), args.word(5));
}

void tsolver_3drpath(const CommandArgs& args) {
    // The two vectors run in parallel: entry 0 of both comes from word 2, once as text and once as
    // a number.
    std::vector<std::string> words;
    std::vector<int> numbers;
    for (int k = 2; k <= args.count(); ++k) {
        words.emplace_back(args.word(k));
        numbers.push_back(args.integer(k));
    }
    request_3d_reaction_graph(words, numbers);
}

void copy_graph_files_to_preferences() {
    if (secure_mode_refuses("moving the graph files")) return;
    if (core::preferences_folder.empty()) {
        report_message("!no preferences folder");
        return;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    // The names are gathered before a file is moved, because renaming entries while the folder is
    // being walked may upset the walk.
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("__3drp", 0) == 0 && entry.is_regular_file(error)) files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
        const fs::path target = fs::path(core::preferences_folder) / file.filename();
        fs::rename(file, target, error);
        if (error) {
            // another file system: copy, then remove
            error.clear();
            // An older file of the same name is overwritten. The source is removed only after a
            // copy without error, so a failed copy keeps it.
            fs::copy_file(file, target, fs::copy_options::overwrite_existing, error);
            if (!error) fs::remove(file, error);
        }
        // A failure is reported and the loop goes on with the next file; it is also reported when
        // the copy worked but the source could not be removed.
        if (error) report_formatted("!can't move `%s'", file.filename().string().c_str());
    }
}

void tsolver_action(const CommandArgs& args) {
    if (args.count() < 2) {
        report_message("!Choose one of: copy memo\n");
        return;
    }
    for (int k = 2; k <= args.count(); ++k) {
        const std::optional<ActionWord> word = args.option(k, kActionWords);
        if (word == ActionWord::copy)
            copy_graph_files_to_preferences();
        else if (word == ActionWord::memo) {
            memo_path_pair(args.integer(3), args.integer(4), args.integer(5), args.integer(6));
        }
    }
}
