/*
 * Keeps named collections of knots in memory and carries out the `zoo` command on them. The
 * command handler matches its first argument to an option and hands over to a helper, which moves
 * knots between the zoos, knot files and the scene. Zoos live in one map, and a shared pointer
 * marks the current one. Loading a cell, adding to a zoo and writing a movie act on that current
 * zoo, so one must have been created, filled from files or chosen with `zoo set` first. Helpers
 * that build a zoo from files read everything before they touch the map.
 */
#include "io/zoo.h"

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/strings.h"
#include "io/catalogue.h"
#include "io/knot_object_file.h"
#include "io/save.h"
#include "io/sequence.h"
#include "model/bead_store.h"
#include "model/conversions.h"

using namespace io;

namespace io {
int zoo_name_overlay = 1;
int zoo_cell_scissor = 0;

// Ordered by name, which is also the order of `zoo list`. Map nodes stay put when other zoos are
// inserted, so pointers to a zoo hold until the map is cleared.
std::map<std::string, Zoo> zoo_map;
// Null or the address of a zoo inside zoo_map; it owns nothing.
Zoo* current_zoo = nullptr;
}  // namespace io

namespace {

// Catalogue entries of the zoo "basic".
constexpr int kBasicZooSize = 36;
// Number for the next zoo made without a name. It advances only then, and clear_all_zoos leaves it
// alone, so the numbering goes on after `zoo init`.
int zoo_name_counter = 1;

// An empty zoo of the name in the map (an existing one emptied), made current.
Zoo& make_empty_zoo(const std::string& name) {
    // Indexing inserts the zoo if the name is new. An existing one is reset in place, so its
    // address does not change. The name passed in must not be the zoo's own name member, which the
    // reset wipes before it is copied back.
    Zoo& zoo = zoo_map[name];
    zoo = Zoo();
    zoo.name = name;
    current_zoo = &zoo;
    return zoo;
}

// The current zoo with at least one cell, or null after the report.
Zoo* current_zoo_with_cells() {
    if (!current_zoo) {
        report_message("!no current zoo");
        return nullptr;
    }
    if (current_zoo->cells.empty()) {
        report_message("!current zoo has no cells");
        return nullptr;
    }
    return current_zoo;
}

// Sum of the edges of all filaments, 0 for a knot without any. Both the listing and the
// secure-mode bead limit use it.
int knot_edge_count(const Knot& knot) {
    int edges = 0;
    for (const Filament& f : knot.filaments) edges += edge_count(f);
    return edges;
}

// With a name it lists that zoo's cells, without one it lists all zoos. The current zoo stays as
// it is, and an unknown name has already been reported by find_zoo_by_name.
void list_zoos(CommandWord* words, int nargs) {
    if (nargs >= 2) {
        const Zoo* zoo = find_zoo_by_name(words[2]);
        if (!zoo) return;
        print_printf("Zoo %s\n", zoo->name.c_str());
        for (const ZooRecord& cell : zoo->cells)
            print_printf("%s: %s, %s\n", cell.name.c_str(),
                         format_count_noun(knot_edge_count(cell.knot), "edge").c_str(),
                         format_count_noun(cell.knot.filament_count(), "filament").c_str());
        return;
    }
    if (zoo_map.empty()) {
        print_output_text("no zoos\n");
        return;
    }
    for (const auto& [name, zoo] : zoo_map)
        print_printf("%s: %s\n", name.c_str(),
                     format_count_noun(static_cast<long>(zoo.cells.size()), "cell").c_str());
}

// Replaces the scene with a knot.
void knot_into_scene(const Knot& knot) {
    if (knot_to_scene(knot)) reset_after_edit();
}

// Picks a cell of the current zoo by index or by name. `words` counts the command itself while
// `kinds` and `ints` start at the first argument, so words[2], kinds[1] and ints[1] all describe
// the same argument.
void load_cell(CommandWord* words, signed char* kinds, int* ints, int nargs) {
    Zoo* zoo = current_zoo_with_cells();
    if (!zoo) return;
    if (nargs < 2) {
        print_output_text("Usage: zoo load CELL-NUMBER\n       zoo load CELL-NAME\n");
        return;
    }
    const ZooRecord* cell = nullptr;
    const int count = static_cast<int>(zoo->cells.size());
    // An integer argument is taken as an index, so a cell whose name is a plain number cannot be
    // reached by that name.
    if (kinds[1] & kKindInteger) {
        const int i = ints[1];
        // Indices start at 0: a zoo of 3 cells accepts 0 to 2. Index 3 reports "!invalid index 3,
        // zoo has only 3 cells", while -1 gives just the first half of that message.
        if (i < 0 || i >= count) {
            std::string message = format_string("!invalid index %d", i);
            if (i > 0) message += ", zoo has only " + format_count_noun(count, "cell");
            report_message(message.c_str());
            return;
        }
        cell = &zoo->cells[static_cast<size_t>(i)];
    } else {
        // Names need not be unique, since cells added without a name are all called "cell". The
        // first match wins, and later ones can be loaded only by index.
        for (const ZooRecord& c : zoo->cells)
            if (c.name == words[2]) {
                cell = &c;
                break;
            }
        if (!cell) {
            report_printf("!zoo `%s' has no cell with name `%s'", zoo->name.c_str(), words[2]);
            return;
        }
    }
    if (!cell->create_command.empty()) {
        print_printf("would use command `%s' to create the cell's knot\n", cell->create_command.c_str());
        return;
    }
    knot_into_scene(cell->knot);
}

// The 36 first catalogue entries as the zoo "basic"; a file that cannot be opened or
// read leaves every zoo as it was.
void make_basic_zoo() {
    // Cells are gathered here and moved into the map only after the last file was read, so the
    // early returns below leave the zoos alone.
    std::vector<ZooRecord> cells;
    cells.reserve(kBasicZooSize);
    for (int index = 1; index <= kBasicZooSize; index++) {
        std::string name;
        if (!catalogue_index_to_name(index, nullptr, nullptr, nullptr, &name)) return;
        FILE* f = nullptr;
        if (!open_regular_file_on_path(name.c_str(), "r", kKnotFileSizeLimit, &f) || !f) return;
        ZooRecord cell;
        cell.name = name;
        const bool read = read_knot_object_file(f, cell.knot);
        // Closed before the result is tested, so that a failed read does not leave the file open.
        std::fclose(f);
        if (!read) {
            report_printf("!can't read knot file `%s'", name.c_str());
            return;
        }
        cells.push_back(std::move(cell));
    }
    Zoo& zoo = make_empty_zoo("basic");
    zoo.cells = std::move(cells);
}

// The zoo takes the second argument as its name, or the file name if there is none. A zoo that
// already has the name loses its old cells, but only after the file was read successfully.
void load_sequence_into_zoo(CommandWord* words, int nargs) {
    const char* file = words[2];
    const std::string zoo_name = nargs >= 3 ? words[3] : file;
    std::vector<Knot> knots;
    if (!read_sequence_knots(file, knots)) return;
    Zoo& zoo = make_empty_zoo(zoo_name);
    zoo.cells.resize(knots.size());
    for (size_t k = 0; k < knots.size(); k++) {
        // Names count from 1 while indices count from 0, so "knot1" is loaded with index 0.
        zoo.cells[k].name = "knot" + std::to_string(k + 1);
        zoo.cells[k].knot = std::move(knots[k]);
    }
    print_printf("Loaded `%s' into zoo `%s'\n", file, zoo_name.c_str());
}

// In secure mode a zoo takes at most kSecureZooCells cells and kSecureZooBeads beads:
// false after the refusal when the current link would pass either.
bool zoo_may_grow_securely(const Zoo& zoo) {
    // Starts with the beads of the link about to be added, so the total below is the one after
    // adding.
    long long beads = model::bead_count;
    for (const ZooRecord& cell : zoo.cells) beads += knot_edge_count(cell.knot);
    // The cell test is strict because the new cell is not yet among the stored ones: a zoo one
    // short of the limit may still take one. The bead total already includes the new link, hence
    // the `<=`.
    if (zoo.cells.size() < (size_t)kSecureZooCells && beads <= kSecureZooBeads) return true;
    const std::string action =
        format_string("more than %d cells or %lld beads in a zoo", kSecureZooCells, kSecureZooBeads);
    return !secure_mode_refuses(action.c_str());
}

// Stores a copy of the scene as a new last cell of the current zoo; indices of the cells already
// there do not change.
void add_current_link(CommandWord* words, int nargs) {
    if (model::component_count <= 0) {
        report_message("!nothing to add");
        return;
    }
    if (!current_zoo) {
        report_message("!no current zoo");
        return;
    }
    // Testing the mode first spares the walk over all stored knots when secure mode is off.
    if (core::secure_mode && !zoo_may_grow_securely(*current_zoo)) return;
    ZooRecord cell;
    scene_to_knot(cell.knot);
    cell.name = nargs >= 2 ? words[2] : "cell";
    current_zoo->cells.push_back(std::move(cell));
    if (prm::verbose > 1) print_printf("current knot added to zoo `%s'\n", current_zoo->name.c_str());
}

// Reads into a local knot first, so a file that fails to open or read leaves the scene unchanged.
void read_object_file_into_scene(const char* name) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "r", kKnotFileSizeLimit, &f) || !f) return;
    Knot knot;
    const bool read = read_knot_object_file(f, knot);
    std::fclose(f);
    if (read)
        knot_into_scene(knot);
    else
        print_output_text("*****  no...  :-(  *****\n");
}

// Writes the knots of the current zoo one after another, in index order, into a single file.
void write_movie(CommandWord* words, int nargs) {
    Zoo* zoo = current_zoo_with_cells();
    if (!zoo) return;
    if (nargs < 2) {
        print_output_text("Usage: zoo movie MOVIE-FILE\n");
        return;
    }
    // Asked before the file is opened, so a refused command does not touch the disk.
    if (secure_mode_refuses("zoo movie")) return;
    const bool written = write_file_whole(words[2], false, [zoo](FILE* f) {
        // The first cell that fails to write ends the loop with 0, and the success message is then
        // not printed.
        for (ZooRecord& cell : zoo->cells)
            if (!write_knot_object_file(f, cell.knot, 0)) return 0;
        return 1;
    });
    if (written) print_printf("exported movie to file `%s'\n", words[2]);
}

// the options of `zoo`, each a whole word
enum class ZooWord {
    init,
    test,
    stest,
    list,
    load,
    create,
    dir,
    two_sap,
    sequence,
    new_zoo,
    add,
    set,
    s,
    f,
    movie
};
// Exact matching keeps `s` apart from `set`, `stest` and `sequence`, which begin with the same
// letter.
constexpr OptionRow<ZooWord> kZooWords[] = {
    {"init", ZooWord::init, OptionMatch::exact},
    {"test", ZooWord::test, OptionMatch::exact},
    {"stest", ZooWord::stest, OptionMatch::exact},
    {"list", ZooWord::list, OptionMatch::exact},
    {"load", ZooWord::load, OptionMatch::exact},
    {"create", ZooWord::create, OptionMatch::exact},
    {"dir", ZooWord::dir, OptionMatch::exact},
    {"2sap", ZooWord::two_sap, OptionMatch::exact},
    {"sequence", ZooWord::sequence, OptionMatch::exact},
    {"new", ZooWord::new_zoo, OptionMatch::exact},
    {"add", ZooWord::add, OptionMatch::exact},
    {"set", ZooWord::set, OptionMatch::exact},
    {"s", ZooWord::s, OptionMatch::exact},
    {"f", ZooWord::f, OptionMatch::exact},
    {"movie", ZooWord::movie, OptionMatch::exact},
};

// `zoo init|test|stest|list|load|create|dir|2sap|sequence|new|add|set|s|f|movie`.
COMMAND_HANDLER(zoo_command) {
    // The object reader's messages reach the user once the zoo is in use.
    knot_object_message_hook = print_zoo_message;
    const char* word = nargs >= 1 ? words[1] : "";
    const std::optional<ZooWord> option = match_option_row(word, kZooWords);
    if (option == ZooWord::init) {
        clear_all_zoos();
    } else if (option == ZooWord::test) {
        make_basic_zoo();
    } else if (option == ZooWord::stest) {
        run_own_script("75trefoils.pxs");
    } else if (option == ZooWord::list) {
        list_zoos(words, nargs);
    } else if (option == ZooWord::load) {
        load_cell(words, kinds, ints, nargs);
    } else if (option == ZooWord::create) {
        if (!current_zoo) {
            report_message("!no current zoo");
        } else if (nargs == 2) {
            // The cell gets the command text but no name here, so it is best addressed by index.
            // The command must arrive as one word, because any other argument count leads to the
            // usage text.
            ZooRecord cell;
            cell.create_command = words[2];
            current_zoo->cells.push_back(std::move(cell));
            print_printf("create command `%s' added to zoo `%s'\n", words[2], current_zoo->name.c_str());
        } else {
            print_output_text("Usage: zoo create CREATE-COMMAND\n");
        }
    } else if (option == ZooWord::dir) {
        report_message("!zoo from directory not available");
    } else if (option == ZooWord::two_sap) {
        if (nargs < 2) print_output_text("Usage: zoo 2sap fileName zooName\n       zoo 2sap fileName\n");
    } else if (option == ZooWord::sequence) {
        if (nargs >= 2)
            load_sequence_into_zoo(words, nargs);
        else
            print_output_text("Usage: zoo sequence fileName zooName\n       zoo sequence fileName\n");
    } else if (option == ZooWord::new_zoo) {
        // The counter is raised after use, giving "zoo1", then "zoo2"; a name given by the user
        // does not use up a number.
        const std::string name =
            nargs >= 2 ? std::string(words[2]) : "zoo" + std::to_string(zoo_name_counter++);
        make_empty_zoo(name);
        print_printf("created zoo `%s'\n", name.c_str());
    } else if (option == ZooWord::add) {
        add_current_link(words, nargs);
    } else if (option == ZooWord::set) {
        if (nargs < 2) {
            // A failed lookup has reported itself and leaves the current zoo as it was, so no else
            // branch is needed.
            print_output_text("Usage: zoo set ZOO-NAME\n");
        } else if (Zoo* zoo = find_zoo_by_name(words[2])) {
            current_zoo = zoo;
            print_printf("current zoo set to `%s'\n", words[2]);
        }
    } else if (option == ZooWord::s) {
    } else if (option == ZooWord::f) {
        if (nargs >= 2)
            read_object_file_into_scene(words[2]);
        else
            report_message("!no file name given");
    } else if (option == ZooWord::movie) {
        write_movie(words, nargs);
    } else {
        report_formatted("!unknown option `%s'", word);
    }
}

}  // namespace

// The pointer must be reset together with the map, since it would otherwise point to a destroyed
// zoo.
void clear_all_zoos() {
    zoo_map.clear();
    current_zoo = nullptr;
}

// Uses find rather than indexing, which would insert an empty zoo for an unknown name. The caller
// gets a pointer into the map, valid until clear_all_zoos, or null after the report.
Zoo* find_zoo_by_name(const std::string& name) {
    auto it = zoo_map.find(name);
    if (it == zoo_map.end()) {
        report_printf("!no zoo with name `%s'", name.c_str());
        return nullptr;
    }
    return &it->second;
}

// Text beginning with "!" goes out as a report; other text is printed with a newline added, so
// callers pass it without one. The pointer must not be null, as its first character is read at
// once.
void print_zoo_message(const char* text) {
    if (text[0] == '!') {
        report_message(text);
        return;
    }
    print_output_text(text);
    print_output_text("\n");
}

void register_zoo_commands() { register_command("zoo", zoo_command); }
