/*
 * Answers the `homfly` command in one of two ways. By default it hands the work to Lua scripts; in
 * legacy mode it finds the crossings of the projection, writes them to a file, feeds that file to
 * an external program and prints the answer in the chosen layout. The settings in homfly_settings
 * last from one command to the next and steer both the choice of way and the output. Lua, the
 * alert and the link saver are reached through function pointers that may be null, and each is
 * tested before its call.
 */
#include "physics/homfly.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/crossings.h"
#include "physics/data.h"

using namespace physics;

namespace physics {

HomflySettings homfly_settings;
void (*homfly_lua_file_runner)(const char* file, const char* vm_name) = nullptr;
int (*homfly_alert_report)(const char* message, const char* yes, const char* no) = nullptr;
int (*homfly_link_saver)(const char* file_name) = nullptr;

}  // namespace physics

namespace {

constexpr const char* kHomflyMachine = "pxtools";
constexpr const char* kCrashAlert =
    "Auxilary program `homfly' may have crashed,                  remove core file?";

// What `option push` keeps: the projection, the layout and the fixed flag.
struct PushedHomflySettings {
    // These defaults are what `option pop` restores when nothing has been pushed yet.
    int projection_index = 2;
    int projection_kind = 1 << 2;
    HomflyLayout layout = HomflyLayout::plain;
    bool fixed = false;
};
// A single slot, not a stack: a second push replaces the first, and a pop leaves the slot filled,
// so it can be repeated.
PushedHomflySettings pushed_homfly_settings;

enum class HomflyWord { option, projection, executable };
constexpr OptionRow<HomflyWord> kHomflyWords[] = {
    {"option", HomflyWord::option},
    {"projection", HomflyWord::projection},
    {"executable", HomflyWord::executable},
};

enum class HomflyOption { reset, push, pop, fixed, mathematica, oneline, local, savebad };
constexpr OptionRow<HomflyOption> kHomflyOptions[] = {
    {"reset", HomflyOption::reset},
    {"push", HomflyOption::push},
    {"pop", HomflyOption::pop},
    {"fixed", HomflyOption::fixed},
    {"mathematica", HomflyOption::mathematica},
    {"oneline", HomflyOption::oneline},
    {"local", HomflyOption::local},
    {"savebad", HomflyOption::savebad},
};

// The Lua file of each convention word (compared whole); any other word: (v, z).
struct HomflyScript {
    const char* word;
    const char* file;
};
constexpr HomflyScript kHomflyScripts[] = {{"mm", "PX-flypmoth-mm"}, {"az", "PX-flypmoth-az"}};

// The crossings of one computation, freed on every way out.
struct FoundCrossings {
    ~FoundCrossings() { free_crossings(); }
};

// The temporary crossing-data file of one computation, removed on every way out.
struct TemporaryFile {
    // Empty means there is nothing to remove. Only a name the computation made for itself goes in
    // here, so a file named by the user stays.
    std::string name;
    ~TemporaryFile() {
        if (!name.empty()) ::unlink(name.c_str());
    }
};

void run_homfly_lua(const char* word) {
    if (secure_mode_refuses("running the HOMFLY scripts")) return;
    if (!homfly_lua_file_runner) {
        report_message("!no Lua for the HOMFLY scripts");
        return;
    }
    // The fallback for a missing word as well as for one not in the table.
    const char* file = "PX-flypmoth";
    for (const HomflyScript& script : kHomflyScripts)
        if (word && std::strcmp(word, script.word) == 0) file = script.file;
    // The settings run first and in the same machine as the script, so that what they set up is
    // there when the script starts.
    homfly_lua_file_runner("pxtoolsSettings", kHomflyMachine);
    homfly_lua_file_runner(file, kHomflyMachine);
}

// A program that answered no proper first line: the alert, the hint about the core
// file, and with a stem the link that caused it saved under the stem and the counter.
void report_homfly_failure() {
    if (homfly_alert_report)
        homfly_alert_report(kCrashAlert, "Yes", "No");
    else
        report_formatted("!ALERT: %s", kCrashAlert);
    print_output_text("You will probably want to remove the file `core'.\n");
    if (!homfly_settings.savebad) return;
    // With the stem "bad" the first failure is saved as "bad0.k" and the next as "bad1.k". The
    // counter advances even when no saver is installed.
    const std::string name =
        homfly_settings.savebad_stem + std::to_string(homfly_settings.savebad_counter) + ".k";
    if (homfly_link_saver) homfly_link_saver(name.c_str());
    homfly_settings.savebad_counter++;
}

// Prints the program's lines after the first in the chosen layout (and into slot 'h').
void print_homfly_lines(FILE* pipe, bool unknot) {
    // With unknot set the pipe may be null, as the answer is the fixed text 1 and nothing is read.
    const HomflyLayout layout = homfly_settings.layout;
    if (layout == HomflyLayout::oneline) {
        std::string text;
        if (unknot) {
            text = "1";
        } else {
            // The buffer size does not limit the line length, since the pieces are joined. The
            // final line end goes before the others become spaces, so "a\nb\n" prints as "@a b@"
            // without a trailing blank.
            char line[102];
            while (pipe && std::fgets(line, sizeof line, pipe)) text += line;
            if (!text.empty() && text.back() == '\n') text.pop_back();
            for (char& c : text)
                if (c == '\n') c = ' ';
        }
        print_output_string("@" + text + "@\n");
        return;
    }
    if (layout == HomflyLayout::mathematica) print_output_text("CForm [Factor [");
    if (unknot) {
        print_output_text("1\n");
        if (layout == HomflyLayout::plain && data_recording_on) record_data_text('h', "1");
    } else {
        // A line of 3000 characters or more arrives in several pieces; the printed text is
        // unchanged, but each piece is recorded by a call of its own. Only the plain layout
        // records anything.
        char line[3000];
        while (pipe && std::fgets(line, sizeof line, pipe)) {
            print_output_text(line);
            if (layout == HomflyLayout::plain && data_recording_on) record_data_text('h', line);
        }
    }
    if (layout == HomflyLayout::mathematica) print_output_text("]]\n");
}

// The program's path: "./" and the name with `local', else the home's platform folder.
std::string homfly_program_path() {
    if (homfly_settings.local) return "./" + homfly_settings.executable;
    return core::resource_folder + "/linux/" + homfly_settings.executable;
}

// Runs the program with the crossing-data file (a descriptor of the file written, at its
// start) on its standard input and prints its answer; false when it did not start or
// answered no proper first line (after the report).
bool run_homfly_program(int data_fd) {
    const std::string path = homfly_program_path();
    // The first entry points into path, which must therefore outlive the start of the program. The
    // null ends the list.
    const char* argv[] = {path.c_str(), "-stdin", "-quiet", "-px", nullptr};
    if (prm::Debug) print_output_string("Trying command:\n" + path + " -stdin -quiet -px\n");
    int read_fd = -1;
    // The descriptor is a duplicate and shares its file position with the stream that wrote the
    // data, so it stands at the end. Without the rewind the program would find its input empty. A
    // failed rewind counts as a failed start.
    const int pid = ::lseek(data_fd, 0, SEEK_SET) == 0
                        ? start_program_with_output_pipe(argv, false, data_fd, &read_fd)
                        : -1;
    FILE* pipe = pid >= 0 ? ::fdopen(read_fd, "r") : nullptr;
    if (!pipe) {
        // The program may be running although the stream could not be made: its pipe end is closed
        // and its exit awaited here too.
        if (read_fd >= 0) ::close(read_fd);
        if (pid >= 0) wait_for_program(pid);
        report_message("!can't open pipe!");
        return false;
    }
    char first[102];
    // Only the first 8 characters are compared. No output at all counts as a failure just like a
    // wrong first line.
    if (!std::fgets(first, sizeof first, pipe) || std::strncmp(first, "The poly", 8) != 0) {
        // The pipe is closed before the wait, because a program still writing into a full pipe
        // that nobody reads would never exit.
        std::fclose(pipe);
        wait_for_program(pid);
        report_homfly_failure();
        return false;
    }
    // the rest of an overlong first line is part of it
    while (!std::strchr(first, '\n') && std::fgets(first, sizeof first, pipe)) {
    }
    print_homfly_lines(pipe, false);
    std::fclose(pipe);
    wait_for_program(pid);
    return true;
}

// Writes the crossing file, under the given name or a temporary one, then lets the program read it
// through a descriptor. The local guards free the crossings, close the descriptor and remove a
// temporary file on each return after they are set up.
void compute_homfly(const char* file_word) {
    if (secure_mode_refuses("running the HOMFLY program")) return;
    if (homfly_settings.executable.empty()) homfly_settings.executable = "homfly";
    TemporaryFile temporary;
    std::string name;
    if (file_word) {
        name = file_word;
    } else {
        make_temporary_file_name(name);
        if (name.empty()) return;
        if (is_temporary_file_we_made(name)) temporary.name = name;
    }
    FILE* file = nullptr;
    // The mode must allow reading as well as writing, because the program later reads through a
    // duplicate of this same descriptor.
    if (!open_file_on_path_quietly(name.c_str(), "w+", &file) || !file) {
        print_printf("can't open temporary file `%s'\n", name.c_str());
        return;
    }
    FoundCrossings found;
    const int n = find_crossings();
    // Recorded before any answer, so the mark is there even when the program fails afterwards.
    if (data_recording_on) record_data_text('h', "!");
    // Must follow find_crossings, whose chains and list it reads.
    write_homfly_crossing_data(file);
    // the program reads the file just written, wherever the write path put it
    std::fflush(file);
    // The duplicate keeps the file open after the stream is closed. Its close-on-exec flag keeps
    // this descriptor number from staying open in a program started later.
    const int data_fd = ::fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    const bool closed = close_file_checked(file);
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) ::close(fd);
        }
    } data{data_fd};
    // A failed close can mean that some of the data never reached the file, so the program is not
    // run on it.
    if (!closed) return;
    // A single closed curve needs at least three crossings to be knotted, so one component with 2
    // crossings is answered as 1 directly. Two components with 2 crossings may be linked and go to
    // the program.
    const bool unknot = n < 3 && model::component_count == 1;
    if (unknot) {
        if (prm::Debug) print_output_text("Knot is the unknot, not calling homfly calc.\n");
        print_homfly_lines(nullptr, true);
    } else if (data.fd < 0 || !run_homfly_program(data.fd)) {
        if (data.fd < 0) report_message("!can't open pipe!");
        return;
    }
    if (file_word) print_printf("crossing data written to file `%s'\n", name.c_str());
}

void set_homfly_executable(const char* name, int word_count) {
    // The count includes the word `executable` itself, so 2 means that a name follows. With any
    // other count the setting stays and is at most reported.
    if (word_count == 2) {
        if (secure_mode_refuses("setting the HOMFLY executable")) return;
        homfly_settings.executable = name;
    }
    if (prm::verbose) print_printf("HOMFLY executable set to `%s'\n", homfly_settings.executable.c_str());
}

}  // namespace

// Writes the number of components, then for each component the number of its visits and the visits
// themselves, and finally one line with number and sign per crossing. Passing over crossing 4 adds
// "4 1", passing under it "4 -1". A knot with three crossings has 6 visits, as each crossing is
// met twice.
void write_homfly_crossing_data(FILE* file) {
    std::string text = std::to_string(model::component_count) + "\n\n";
    for (int c = 0; c < model::component_count; c++) {
        int visits = 0;
        // Without a count array the number of visits is written as 0.
        if (crossing_edge_counts)
            for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead; b++)
                visits += crossing_edge_counts[b];
        text += std::to_string(visits) + "\n\n";
        for_each_chain_visit(
            crossing_chain_heads, model::component_table[c].first_bead, model::component_table[c].last_bead,
            [&](CrossingRecord* r, bool over) { text += std::to_string(r->id) + (over ? " 1  " : " -1  "); });
        text += "\n\n";
    }
    for (const CrossingRecord* r = crossing_list_head; r; r = r->next)
        text += std::to_string(r->id) + " " + std::to_string(r->sign) + "\n";
    std::fwrite(text.data(), 1, text.size(), file);
}

void homfly_option(const char* word, const char* value, int value_count) {
    // `option` without a further word acts as `option reset`.
    std::optional<HomflyOption> option = HomflyOption::reset;
    if (value_count >= 1 && word) option = match_option_row(word, kHomflyOptions);
    if (!option) {
        report_formatted("!unknown option `%s' (1)", word);
        return;
    }
    HomflySettings& s = homfly_settings;
    switch (*option) {
        // Reset touches only the layout and the fixed flag; the projection, the executable,
        // `local` and `savebad` keep their state.
        case HomflyOption::reset:
            s.layout = HomflyLayout::plain;
            s.fixed = false;
            break;
        case HomflyOption::push:
            pushed_homfly_settings = {crossing_projection_index, crossing_projection_kind, s.layout, s.fixed};
            break;
        case HomflyOption::pop:
            restore_crossing_projection(pushed_homfly_settings.projection_index,
                                        pushed_homfly_settings.projection_kind);
            s.layout = pushed_homfly_settings.layout;
            s.fixed = pushed_homfly_settings.fixed;
            break;
        case HomflyOption::fixed: s.fixed = true; break;
        case HomflyOption::mathematica: s.layout = HomflyLayout::mathematica; break;
        case HomflyOption::oneline: s.layout = HomflyLayout::oneline; break;
        case HomflyOption::local:
            if (secure_mode_refuses("homfly option local")) return;
            s.local = !s.local;
            print_printf(
                "%susing `homfly' program from local directory (enter command again to toggle this "
                "option)\n",
                s.local ? "" : "not ");
            break;
        case HomflyOption::savebad:
            // value_count includes the option word, so 2 means that a stem follows. Without one,
            // saving is switched off. Either way the numbering restarts at 0.
            if (value_count >= 2 && value) {
                if (secure_mode_refuses("homfly option savebad")) return;
                s.savebad = true;
                s.savebad_stem = value;
                s.savebad_counter = 0;
                print_printf("bad knots causing `homfly' to crash will be saved as `%s*.k'\n", value);
            } else {
                s.savebad = false;
                s.savebad_stem.clear();
                s.savebad_counter = 0;
                print_output_text("not saving bad knots\n");
            }
            break;
    }
}

// The words `option`, `projection` and `executable` act only in legacy mode; otherwise the first
// word just selects the Lua script.
void homfly_command(const char* word1, const char* word2, const char* word3, int word_count) {
    if (word_count >= 1 && word1 && word1[0] == '-') return;
    if (model::component_count <= 0) {
        print_output_text("nothing loaded\n");
        return;
    }
    if (word_count >= 1 && std::strcmp(word1, "legacy") == 0) {
        // The message is printed before the switch flips, so it tests the old value: with legacy
        // off it announces "using legacy" and the next line turns it on.
        print_printf("%susing legacy HOMFLY calculation\n", homfly_settings.legacy ? "not " : "");
        homfly_settings.legacy = !homfly_settings.legacy;
        return;
    }
    // Applies to both ways of computing, and also stands before the legacy settings words.
    if (!check_crossing_limits()) return;
    if (!homfly_settings.legacy) {
        run_homfly_lua(word_count >= 1 ? word1 : nullptr);
        return;
    }
    const std::optional<HomflyWord> sub =
        word_count >= 1 ? match_option_row(word1, kHomflyWords) : std::nullopt;
    if (sub == HomflyWord::option) {
        // The count drops by one because `option` itself is used up: `homfly option savebad bad`
        // has 3 words and passes 2.
        homfly_option(word2, word3, word_count - 1);
    } else if (sub == HomflyWord::projection) {
        set_crossing_projection(word_count == 2 ? word2 : nullptr);
    } else if (sub == HomflyWord::executable) {
        set_homfly_executable(word2, word_count);
    } else {
        // A first word that matches no subcommand is taken as the name of the crossing file, which
        // is then kept; without a word the file is temporary.
        compute_homfly(word_count >= 1 ? word1 : nullptr);
    }
}

namespace {

COMMAND_HANDLER(homfly_handler) { homfly_command(args.word(1), args.word(2), args.word(3), args.count()); }

}  // namespace

// All four names lead to the same handler, so they share the settings and the legacy switch.
void register_homfly_command() { register_command("homfly,flypmoth,homfly-pt,homflypt", homfly_handler); }
