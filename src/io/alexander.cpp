/*
 * Computes the Alexander polynomial of one closed knot, or its absolute value at an integer, with
 * the help of outside programs. The crossings are written as text to file A, the converter turns A
 * into file B, and B is then read as a number or fed to the algebra system. The command, the
 * determinant test and the identification file all end in compute_alexander. The algebra paths,
 * the choice of system and the scratch stem are shared state that lasts from one command to the
 * next.
 */
#include "io/alexander.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/crossings.h"
#include "physics/data.h"

using namespace io;

namespace io {
std::string maple_executable;
std::string mathematica_executable;
bool algebra_uses_mathematica = false;
// Empty means temporary files that are removed after the run. Otherwise the files are named after
// the stem and kept, and a leading * also suppresses the algebra system.
std::string alexander_scratch_stem;
}  // namespace io

namespace {

constexpr const char* kConverterName = "PX-alex";
bool environment_read = false;

// The environment fills an algebra path that is still empty, once.
void read_algebra_environment() {
    // Reading just once, and only into empty paths, means that a path set by command is not
    // replaced by the environment later.
    if (environment_read) return;
    environment_read = true;
    const char* maple = std::getenv("PLEXORUM_MAPLE_LOCATION");
    const char* mathematica = std::getenv("PLEXORUM_MATHEMATICA_LOCATION");
    if (maple && *maple && maple_executable.empty()) maple_executable = maple;
    if (mathematica && *mathematica && mathematica_executable.empty()) mathematica_executable = mathematica;
}

// One closed component, else the reason (an open knot is no error).
bool current_link_is_closed_knot() {
    if (model::component_count != 1) {
        report_message("!must be a proper knot");
        return false;
    }
    // Entry 0 is looked at only once the count is known to be 1.
    if (!model::component_table[0].closed) {
        report_message("not defined for open-ended knots");
        return false;
    }
    return true;
}

// A file created afresh for this run, owner-only and never over an existing one.
FILE* create_scratch_file(const std::string& name) {
    // O_EXCL makes the open fail if the name already exists, so no other file is emptied or
    // followed through a link. O_CLOEXEC closes this descriptor in a program started by exec.
    const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "w+");
    // A failed fdopen does not close the descriptor, so it is closed here to avoid leaking it.
    if (!f) ::close(fd);
    return f;
}

// The two files of one run and what happens to them at its end, on every way out:
// temporary files (and the temporary name itself) are removed, scratch files stay.
struct AlexanderFiles {
    std::string name_a, name_b;
    FILE* a = nullptr;
    FILE* b = nullptr;
    bool keep = false;
    std::vector<std::string> made;  // temporary files to remove

    // Runs on every return of compute_alexander, so the early exits there need no cleanup of their
    // own. The streams are closed before the names are removed.
    ~AlexanderFiles() {
        if (a) close_file_checked(a);
        if (b) std::fclose(b);
        if (!keep)
            for (const std::string& name : made) ::unlink(name.c_str());
    }

    // Opens file A (for writing and reading); false after a report.
    bool open_a() {
        if (keep) return open_file_on_path(name_a.c_str(), "w+", &a) == 1;
        a = create_scratch_file(name_a);
        if (!a) {
            report_formatted("!can't open file `%s'", name_a.c_str());
            return false;
        }
        // Noted only after the file was really created; a file that was already there, and made
        // the open fail, is therefore not removed.
        made.push_back(name_a);
        return true;
    }
    // Opens file B for the converter's output; false when it cannot be made.
    bool open_b() {
        // Opened quietly, because compute_alexander reports the failure of either way itself.
        if (keep) return open_file_on_path_quietly(name_b.c_str(), "w+", &b) == 1;
        b = create_scratch_file(name_b);
        if (b) made.push_back(name_b);
        return b != nullptr;
    }
};

// Rewinds a stream whose descriptor another process used.
void rewind_shared(FILE* f) {
    // The child shares the file offset with this descriptor, so the order matters: pending output
    // is written first, then the shared offset goes to the start, then the stream forgets its old
    // position and any end-of-file mark. Without this a reader would start where the last writer
    // stopped and find nothing.
    std::fflush(f);
    ::lseek(fileno(f), 0, SEEK_SET);
    std::rewind(f);
}

// Reads the converter's numeric output: every line is printed, the last one that
// parses as a decimal integer gives the value (saturated to int).
int read_numeric_output(FILE* b) {
    int value = 0;
    char line[108];
    while (std::fgets(line, sizeof line, b)) {
        print_output_text(line);
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old value would
        // look like an overflow.
        errno = 0;
        const long v = std::strtol(line, &end, 10);
        // Nothing was parsed, so the earlier value stands: "7" followed by "done" gives 7. Output
        // without any number gives 0, the same as a failed run.
        if (end == line) continue;
        if (errno == ERANGE || v > INT_MAX)
            value = INT_MAX;
        else if (v < INT_MIN)
            value = INT_MIN;
        else
            value = (int)v;
    }
    return value;
}

// Runs the algebra system on file B and shows its lines marked "Plexorum" from their
// ninth character on. False after "!can't open pipe!".
bool run_algebra_system(const std::string& executable, FILE* b) {
    const char* option = algebra_uses_mathematica ? "-noprompt" : "-q";
    const char* argv[] = {executable.c_str(), option, nullptr};
    if (prm::Debug) print_printf("opening pipe with >> %s %s <<.\n", argv[0], argv[1]);
    // The converter left the shared offset at the end of its output, so B is rewound before it
    // becomes the input of the algebra system.
    rewind_shared(b);
    int read_fd = -1;
    const int pid = start_program_with_output_pipe(argv, true, fileno(b), &read_fd);
    FILE* pipe = pid < 0 ? nullptr : ::fdopen(read_fd, "r");
    if (!pipe) {
        // The reading end is closed before waiting, since a child blocked on a full pipe would
        // otherwise never finish.
        if (read_fd >= 0) ::close(read_fd);
        if (pid >= 0) wait_for_program(pid);
        report_message("!can't open pipe!");
        return false;
    }
    char line[350];
    // The pipe is read to its end before the wait, again so that the child cannot block on a full
    // pipe. Lines without the mark are dropped.
    while (std::fgets(line, sizeof line, pipe))
        if (std::strncmp(line, "Plexorum", 8) == 0) print_output_text(line + 8);
    std::fclose(pipe);
    wait_for_program(pid);
    return true;
}

// The computation: numeric at `value` or (numeric false) symbolic.
int compute_alexander(bool numeric, int value) {
    if (secure_mode_refuses("starting the Alexander converter")) return 0;
    if (!current_link_is_closed_knot()) return 0;
    const std::string& algebra = algebra_uses_mathematica ? mathematica_executable : maple_executable;
    const char* system_name = algebra_uses_mathematica ? "Mathematica" : "Maple";
    // Only the symbolic form needs an algebra system; a numeric run gets its answer from the
    // converter alone.
    if (!numeric && algebra.empty()) {
        report_formatted("!%s executable cannot be found.", system_name);
        print_printf("Use command `alex %s the-executable' or use button on `Comp' panel.\n",
                     algebra_uses_mathematica ? "mathematica" : "maple");
        return 0;
    }
    if (numeric && prm::verbose > 1)
        print_printf("computing absolute value of Alexander polynomial evaluated at %d\n", value);

    AlexanderFiles files;
    // A Debug level above 3 stops a symbolic run after the converter, with B written but not
    // evaluated.
    bool call_algebra = prm::Debug <= 3;
    if (!alexander_scratch_stem.empty()) {
        files.keep = true;
        std::string stem = alexander_scratch_stem;
        // The star is a switch and not part of the name: "*knot" gives _knot-A.txt and _knot-B.txt
        // and no call of the algebra system.
        if (stem[0] == '*') {
            stem[0] = '_';
            call_algebra = false;
        }
        files.name_a = stem + "-A.txt";
        files.name_b = stem + "-B.txt";
    } else {
        std::string temporary;
        make_temporary_file_name(temporary);
        if (temporary.empty()) return 0;
        // The bare temporary name is removed as well, but only when it is known to have been made
        // by this program. Files A and B add a letter to it.
        if (is_temporary_file_we_made(temporary)) files.made.push_back(temporary);
        files.name_a = temporary + "A";
        files.name_b = temporary + "B";
    }

    std::string data;
    bool unknot = false;
    // The text is made before file A is opened, so a refused link creates neither A nor B.
    if (!alexander_data_text(data, unknot)) return 0;
    if (!files.open_a()) return 0;
    write_text(files.a, data.c_str());
    // The converter reads the file and not this stream's buffer, so the data must be out before it
    // starts. A failed write, for instance on a full disk, ends the run here.
    if (std::fflush(files.a) != 0) {
        report_message("!Error closing file");
        return 0;
    }
    int result = 0;
    // The unknot has the polynomial 1, which is 1 at every value, so neither the converter nor the
    // algebra system is started.
    if (unknot) {
        if (numeric) {
            print_printf("1\n");
            result = 1;
        } else {
            print_printf(algebra_uses_mathematica ? " poly is {1}\n Det = 1\n" : " poly is [1]\n Det = 1\n");
            return 1;
        }
    } else {
        const std::string converter = find_alexander_converter();
        if (converter.empty()) return 0;
        if (!files.open_b()) {
            report_message("!can't open temporary file!");
            return 0;
        }
        // The longest int, -2147483648, takes 11 characters and a null, so 16 are enough.
        char value_text[16];
        std::snprintf(value_text, sizeof value_text, "%d", value);
        const char* numeric_argv[] = {converter.c_str(), "-numeric", value_text, nullptr};
        const char* symbolic_argv[] = {converter.c_str(), algebra_uses_mathematica ? "-mathm" : "-maple",
                                       nullptr};
        rewind_shared(files.a);
        const int pid = start_program_with_streams(numeric ? numeric_argv : symbolic_argv, false,
                                                   fileno(files.a), fileno(files.b));
        if (pid < 0) {
            report_formatted("!can't start `%s'", converter.c_str());
            return 0;
        }
        // B is complete only when the converter has ended; reading earlier could give a partial
        // answer.
        wait_for_program(pid);
        rewind_shared(files.b);
        if (numeric) {
            result = read_numeric_output(files.b);
        } else if (!call_algebra) {
            print_printf("not calling %s\n", system_name);
            result = 1;
        } else {
            if (!run_algebra_system(algebra, files.b)) return 0;
            result = 1;
        }
        if (files.keep && prm::verbose)
            print_printf("scratch files `%s' and `%s' created\n", files.name_a.c_str(), files.name_b.c_str());
    }
    // Only numeric runs that got this far are recorded, the unknot's 1 included. The failures
    // above return before this and record nothing.
    if (numeric && physics::data_recording_on) {
        data_int_slot('D', result, 0);
        data_int_slot('E', result, 0);
    }
    return result;
}

}  // namespace

std::string find_alexander_converter() { return find_own_file(kConverterName, OwnFile::program); }

// Produces a blank line, the crossing count n, and n rows with a target and a sign, row i
// belonging to the crossing numbered i. For the unknot it succeeds with empty text, so callers
// must look at the flag. False means that nothing usable was produced.
bool alexander_data_text(std::string& text, bool& unknot) {
    text.clear();
    unknot = false;
    if (!current_link_is_closed_knot()) return false;
    if (!check_crossing_limits()) return false;
    const int n = find_crossings();
    // A knot diagram with at most two crossings is always the unknot, so no table is needed.
    if (n <= 2) {
        unknot = true;
        free_crossings();
        return true;
    }
    struct Visit {
        int id;
        bool over;
        int sign;
    };
    std::vector<Visit> visits;
    visits.reserve(2 * (size_t)n);
    // The needed fields are copied out, because the crossing records are given up by
    // free_crossings just below.
    for_each_crossing_visit([&](CrossingRecord* r, bool over) {
        visits.push_back(Visit{r->id, over, r->sign});
    });
    free_crossings();

    // crossings renumbered 1.. by their under visits
    std::vector<int> number(n, 0), over_visits(n, 0);
    // Counts the under visits in walking order. A proper diagram meets each crossing once under
    // and once over, so every id from 0 to n - 1 gets exactly one number from 1 to n.
    int count = 0;
    bool broken = false;
    for (const Visit& v : visits) {
        // The id is used as an index right below, so a bad one ends the loop at once, while a
        // repeated under visit is merely marked.
        if (v.id < 0 || v.id >= n) {
            broken = true;
            break;
        }
        if (v.over) {
            over_visits[v.id]++;
        } else if (number[v.id] != 0) {
            broken = true;
        } else {
            number[v.id] = ++count;
        }
    }
    for (int id = 0; id < n && !broken; id++)
        if (number[id] == 0 || over_visits[id] != 1) broken = true;
    if (broken || count != n) {
        report_message("!This can't happen!");
        return false;
    }
    // for each crossing, the crossing where its over strand next passes under
    std::vector<int> target(n + 1, 0), sign(n + 1, 0);
    // The visits form a closed ring, so they are walked backwards twice. The first pass only finds
    // the under visit that follows the end of the list; the second fills the table. Take under 1,
    // over 2, under 0, over 1, under 2, over 0: ids 1, 0, 2 are numbered 1, 2, 3. The last over
    // visit wraps round to under 1, so target[2] = 1, and the others give target[1] = 3 and
    // target[3] = 2.
    int next_under = 0;
    for (int pass = 0; pass < 2; pass++)
        for (size_t k = visits.size(); k-- > 0;) {
            const Visit& v = visits[k];
            if (!v.over) {
                next_under = number[v.id];
            } else if (pass == 1) {
                target[number[v.id]] = next_under;
                sign[number[v.id]] = v.sign;
            }
        }
    char line[48];
    std::snprintf(line, sizeof line, "\n%d\n", n);
    text = line;
    for (int i = 1; i <= n; i++) {
        std::snprintf(line, sizeof line, "%d %d\n", target[i], sign[i]);
        text += line;
    }
    return true;
}

// Nothing is written on failure. For the unknot it returns true and the text written is empty.
bool write_alexander_data(FILE* file, bool& unknot) {
    std::string text;
    if (!alexander_data_text(text, unknot)) return false;
    write_text(file, text.c_str());
    return true;
}

namespace {
// the platform word of `alexander mathematica PATH macos` (letter case counts) and of
// `alexander maple PATH macos` (any case)
constexpr OptionRow<bool> kMacosExact[] = {{"macos", true}};
constexpr OptionRow<bool> kMacosAnyCase[] = {{"macos", true, OptionMatch::ignore_case}};
}  // namespace

void set_algebra_executable(const char* program, const char* path, const char* platform) {
    // the table cannot express this choice: the program is named by its third letter
    // ("mat" Mathematica, "map" Maple), whatever the rest of the word
    const char third =
        program && std::strlen(program) >= 3 ? (char)std::tolower((unsigned char)program[2]) : '\0';
    if (third != 't' && third != 'p') {
        report_message("!Unknown option, choose one of (maple mathematica).");
        return;
    }
    const bool mathematica = third == 't';
    std::string& executable = mathematica ? mathematica_executable : maple_executable;
    const char* name = mathematica ? "Mathematica" : "Maple";
    // Without a path the current setting is only shown, before the secure mode test, so it can be
    // asked for in secure mode too.
    if (!path) {
        if (executable.empty())
            print_printf("No %s executable location set.\n", name);
        else
            print_printf("Current %s executable is `%s'.\n", name, executable.c_str());
        return;
    }
    // The platform word is only checked: a match changes nothing further, and any other word
    // leaves the old path in place.
    if (platform &&
        !match_option_row(platform, mathematica ? std::span<const OptionRow<bool>>(kMacosExact)
                                                : std::span<const OptionRow<bool>>(kMacosAnyCase)))
        return;
    if (secure_mode_refuses("setting an algebra system's executable")) return;
    // executable refers to the global path chosen above, so this changes the setting for later
    // runs. Whether such a program exists is not tested here.
    executable = path;
    if (prm::verbose) print_printf("Setting %s executable to `%s'.\n", name, executable.c_str());
}

void write_alexander_id(const char* name) {
    if (!name || !*name) {
        report_message("!needs a filename!");
        return;
    }
    if (secure_mode_refuses("writing the Alexander identification file")) return;
    // Silences output for the two computations and restores the old setting on every return. It
    // starts after the checks above so that their messages are still shown.
    struct Silence {
        int saved = prm::silent;
        Silence() { prm::silent = 1; }
        ~Silence() { prm::silent = saved; }
    } silence;
    FILE* f = nullptr;
    // Opened before the two runs, so that a bad file name does not cost the computations.
    if (!open_file_on_path(name, "w", &f)) return;
    // A computation that fails puts 0 in its place, and the line is still written.
    const int at_minus_one = compute_alexander(true, -1);
    const int at_minus_two = compute_alexander(true, -2);
    std::fprintf(f, "%d %d %d\n", at_minus_one, at_minus_two, physics::data_recording_on ? 1 : 0);
    close_file_checked(f);
}

namespace {

enum AlexanderWord { kAlexProgram, kAlexUse, kAlexQuote, kAlexId, kAlexScratch };
constexpr OptionMatch kAnyCase = OptionMatch::ignore_case;
constexpr OptionRow<AlexanderWord> kAlexanderWords[] = {
    {"maple", kAlexProgram, kAnyCase}, {"mathematica", kAlexProgram, kAnyCase},
    {"use", kAlexUse, kAnyCase},       {"quote", kAlexQuote, kAnyCase},
    {"id", kAlexId, kAnyCase},         {"scratch", kAlexScratch, kAnyCase},
};
// true for Mathematica
constexpr OptionRow<bool> kAlgebraPrograms[] = {{"maple", false, kAnyCase}, {"mathematica", true, kAnyCase}};

}  // namespace

// Zero is refused before any work is done. Without a value the symbolic form runs, whose result is
// only success or failure.
int alexander_command_worker(std::optional<int> at) {
    read_algebra_environment();
    if (at) {
        if (*at == 0) {
            report_message("!value should be non-zero");
            return 0;
        }
        return compute_alexander(true, *at);
    }
    return compute_alexander(false, 0);
}

bool determinant_is_not_one_now() {
    const int value = compute_alexander(true, -1);
    // The determinant of a knot is odd, so a 0 can only come from a run that gave no value. It is
    // answered with false, as if the knot had not been told apart from determinant 1.
    return value != 1 && value != 0;
}

COMMAND_HANDLER(alexander_handler) {
    const int n = args.count();
    // A word from the table changes settings or writes the identification file and then returns,
    // without falling through to the computation below.
    if (const std::optional<AlexanderWord> option = args.option(1, kAlexanderWords)) {
        read_algebra_environment();
        switch (*option) {
            case kAlexProgram:
                set_algebra_executable(args.word(1), n >= 2 ? args.word(2) : nullptr,
                                       n >= 3 ? args.word(3) : nullptr);
                break;
            case kAlexUse: {
                const std::optional<bool> mathematica = args.option(2, kAlgebraPrograms);
                // An unknown word keeps the system chosen before.
                if (mathematica)
                    algebra_uses_mathematica = *mathematica;
                else
                    report_message("!Unknown option, choose one of:  maple  mathematica ");
                break;
            }
            case kAlexQuote: break;
            case kAlexId: write_alexander_id(args.word(2)); break;
            // With no name, or with more than one, the stem is _PX-alex, giving _PX-alex-A.txt and
            // _PX-alex-B.txt. The stem then holds for later runs as well.
            case kAlexScratch: alexander_scratch_stem = n == 2 ? args.word(2) : "_PX-alex"; break;
        }
        return;
    }
    // Only a single integer argument asks for a value, so `alex -1` is numeric while `alex` alone
    // is symbolic.
    alexander_command_worker(n == 1 && (args.kind(1) & kKindInteger) ? std::optional<int>(args.integer(1))
                                                                     : std::nullopt);
}

// Goes through the interpreter, so it behaves just like a typed `alex -1`; its own arguments are
// ignored.
COMMAND_HANDLER(determinant_handler) { execute_command_string("alex -1"); }

void register_alexander_commands() {
    register_command("alexander,alex", alexander_handler);
    register_command("determinant,det", determinant_handler);
    // The physics code reaches the determinant test through this function slot and so need not
    // call into this module by name.
    physics::determinant_is_not_one_slot = determinant_is_not_one_now;
}
