/*
 * Registers the file commands and installs the functions through which other subsystems load, save
 * and ask for the last file name. The load handler here only sorts its words: it tries the sum and
 * chrom routes first, then takes one word as a file name and two as a mode and a file name.
 * Registration must run before these commands or hooks are used.
 */
#include "io/io.h"

#include <cstring>

#include "construct/deform.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "io/knot_file_state.h"
#include "io/link_info.h"
#include "io/load.h"
#include "io/save.h"
#include "physics/homfly.h"
#include "physics/measure_commands.h"

using namespace io;

namespace io {
std::string last_loaded_file = "/dev/null";
}  // namespace io

namespace {

enum class LoadRoute { sum, chrom };
// "sum" must be typed in full, unlike "chrom", whose row does not ask for an exact match.
constexpr OptionRow<LoadRoute> kLoadRoutes[] = {{"sum", LoadRoute::sum, OptionMatch::exact},
                                                {"chrom", LoadRoute::chrom}};

// `load,laod` [combine | osum] KNOT_FILE, `load chrom` FILE.fa [SAMPLE [MAX [NA NC NG NT]]]
COMMAND_HANDLER(load_command) {
    if (nargs == 0) {
        print_trimmed_line(
            "\nUsage:\n  load KNOT_FILE\n  load combine KNOT_FILE\n  load sum KNOT_FILE\n  where KNOT_FILE "
            "is one "
            "of several formats (binary, text, NEWSUD)\n");
        return;
    }
    // the two routes; a chrom word without a ".fa" file falls through to the load modes
    const std::optional<LoadRoute> route = nargs >= 2 ? args.option(1, kLoadRoutes) : std::nullopt;
    if (route == LoadRoute::sum) {
        load_connected_sum(args);
        return;
    }
    // Without the ".fa" ending, a chrom line of two words is tried as a load mode, and a longer
    // one ends at the bad number report.
    if (route == LoadRoute::chrom && ends_with_ignoring_case(".fa", args.word(2))) {
        load_dna_letter_walk(args);
        return;
    }
    // A lone word is a file name even when it reads "sum" or "chrom", because the routes need at
    // least two words.
    if (nargs == 1) {
        load_command_worker(args.word(1));
        return;
    }
    if (nargs == 2) {
        static constexpr OptionRow<LoadMode> kModes[] = {{"combine", LoadMode::combine},
                                                         {"osum", LoadMode::direct_sum}};
        // A word that matches neither mode is reported by the lookup itself, and nothing is
        // loaded.
        if (const std::optional<LoadMode> mode = args.option(1, kModes, "!unknown option `%s' (2)"))
            load_command_worker(args.word(2), *mode);
        return;
    }
    report_formatted_int("!bad number (%d) of arguments", nargs);
}

// A withdrawn command.
COMMAND_HANDLER(oload_command) { report_message("!command has been removed"); }

}  // namespace

void register_io_commands() {
    // The lambda reads the variable at each call, so the name given out follows later loads.
    set_loaded_file_name_source([] { return last_loaded_file; });
    construct::deform_file_loader = load_knot_file_simple;
    register_command("save", save_command);
    // the link that made the HOMFLY program fail, saved under one file name
    physics::homfly_link_saver = [](const char* name) { return save_command_worker({name}); };
    register_command("load,laod", load_command);
    register_command("nload", nload_command);
    register_command("oload", oload_command);
    register_command("osave", osave_command);
    register_command("coords", coords_command);
    register_command("name", name_command);
    register_command("info,information", info_command);
    register_command("ca", ca_command);
}
