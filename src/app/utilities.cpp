/*
 * Serves small console commands that print, wait, change the working folder, seed the random
 * generator or handle temporary files, along with two printers for the beads and the view's
 * matrices. The handlers work on their own, and register_utility_commands ties them to their
 * words, a comma separating words for the same handler. State kept between calls is the one saved
 * random state; the working folder and the core flags that the file search reads belong to the
 * whole program. Handlers that change folders or touch temporary files ask secure mode first.
 */
#include "app/utilities.h"

#include <GL/freeglut.h>
#include <limits.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/conditions.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "core/utilities.h"
#include "io/io.h"
#include "model/bead_store.h"
#include "render/materials.h"
#include "render/view.h"
#include "ui/windows.h"

// Compares the beads where they stand, without moving one component onto the other. Bead i of the
// first half is paired with bead i + pairs, so the components must be equally long. Two pairs at
// distances 3 and 4 give a sum of 25, a mean of 12.5 and the output 3.535534.
void print_component_rms_distance() {
    if (model::component_count != 2) {
        report_message("!must have exactly 2 components");
        return;
    }
    const Component &c0 = model::component_table[0], &c1 = model::component_table[1];
    if (c0.last_bead - c0.first_bead != c1.last_bead - c1.first_bead) {
        report_message("!components must be same size");
        return;
    }
    // The first component holds the first half of the store, the second the rest.
    const int pairs = model::bead_count / 2;
    double sum = 0;
    for (int i = 0; i < pairs; i++)
        sum += point_distance_squared(model::bead_positions[i], model::bead_positions[i + pairs]);
    print_printf("%f\n", std::sqrt(sum / pairs));
}

void print_gl_matrices() {
    if (!core::graphics_on) return;
    // glGetDoublev reads the current window's context, so the view window is made current first;
    // otherwise another window's matrices could be printed.
    if (ui::window_table[kViewWindow].id != kWindowNotOpen) glutSetWindow(ui::window_table[kViewWindow].id);
    double m[16];
    print_output_text("Projection matrix:\n");
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    matrix4_print(m);
    print_output_text("Viewing matrix:\n");
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    matrix4_print(m);
    print_output_text("Rotation matrix:\n");
    // This matrix comes from the program's own view state, not from OpenGL.
    matrix4_print(render::view_rotation_matrix.data());
}

// ---------------------------------------------------------------------------
// The commands

namespace {

// One random-generator state saved by `seed push` (one slot, not a stack).
RandomGeneratorState saved_random_state;

// Folder names compare by where they lead.
bool same_folder(const std::string& a, const std::string& b) {
    // A folder that can't be resolved equals nothing, not even itself, so tempfile refuses names
    // in it.
    char ra[PATH_MAX], rb[PATH_MAX];
    if (!::realpath(a.c_str(), ra) || !::realpath(b.c_str(), rb)) return false;
    return std::strcmp(ra, rb) == 0;
}

}  // namespace

static COMMAND_HANDLER(util_command) {
    const std::string option = nargs >= 1 ? words[1] : "";
    if (option == "UTC") {
        print_output_string(format_utc_timestamp() + "\n");
    } else if (option == "ftime") {
        print_output_string(format_duration(nargs >= 2 ? doubles[1] : 0) + "\n");
    } else if (option == "sbd") {
        const std::string from = nargs >= 2 ? words[2] : "", to = nargs >= 3 ? words[3] : "";
        // ints counts from 0, so ints[3] belongs to the fourth argument, words[4]; it is read only
        // when that argument is there.
        print_output_string(seconds_between_time_points(from, to, nargs >= 4 && ints[3] != 0) + "\n");
    } else if (option == "last") {
        if (io::last_loaded_file.empty())
            print_output_text("no last file loaded\n");
        else
            print_output_string(io::last_loaded_file + "\n");
    } else {
        print_output_string("unknown option `" + option + "'\nchoose from: UTC sbd ftime last\n");
    }
}

static COMMAND_HANDLER(rmsd_command) { print_component_rms_distance(); }

static COMMAND_HANDLER(pwd_command) {
    // getcwd with a null buffer allocates the text, which must be freed here. On failure it
    // returns null: an empty line is printed, and free accepts the null.
    char* folder = ::getcwd(nullptr, 0);
    print_output_string(std::string(folder ? folder : "") + "\n");
    std::free(folder);
}

// `cd FOLDER`; "~/..." starts at the user's home. A failed change leaves the working
// folder as it was.
static COMMAND_HANDLER(cd_command) {
    if (nargs < 1 || !words[1][0]) return;
    if (secure_mode_refuses("cd")) return;
    const std::string folder = words[1];
    if (folder[0] == '~' && folder[1] == '/') {
        if (!core::home_variable || !*core::home_variable) {
            report_message("!user home directory not known");
            return;
        }
        std::string target = core::home_variable;
        // substr(1) keeps the slash: with the home "/home/u", "~/data" becomes "/home/u/data". For
        // "~/" alone the home is used as it is.
        if (folder.size() > 2) target += folder.substr(1);
        (void)::chdir(target.c_str());
        return;
    }
    (void)::chdir(folder.c_str());
}

static COMMAND_HANDLER(pushd_command) {
    if (secure_mode_refuses("pushd")) return;
    report_message("command `pushd' not available");
}

static COMMAND_HANDLER(popd_command) {
    if (secure_mode_refuses("popd")) return;
    report_message("command `popd' not available");
}

// `noop,nop`: does nothing (the default "else" command of `if`).
static COMMAND_HANDLER(noop_command) {}

static COMMAND_HANDLER(nap_command) {
    if (nargs == 1 && (kinds[0] == kKindInteger || kinds[0] == kKindReal)) busy_wait_seconds(doubles[0]);
}

static COMMAND_HANDLER(seed_command) {
    if (nargs == 1 && kinds[0] == kKindInteger) {
        sRand(ints[0]);
    } else if (nargs >= 1 && !std::strcmp(words[1], "push")) {
        // A second push replaces the first, and pop leaves the slot filled, so repeated pops
        // return to the same state.
        saved_random_state = random_save_state();
        if (prm::verbose >= 2) print_output_text("random number seed pushed\n");
    } else if (nargs >= 1 && !std::strcmp(words[1], "pop")) {
        random_restore_state(saved_random_state);
        if (prm::verbose >= 2) print_output_text("random number seed popped\n");
    } else {
        print_output_text(
            "sets the seed for the random number generator\n\nusage:\n  seed INTEGER\n"
            "    to set the seed to INTEGER\n  seed push|pop\n    to push or pop the value of the seed\n");
    }
}

static COMMAND_HANDLER(date_command) {
    if (nargs == 1 && !std::strcmp(words[1], "-info")) {
        execute_command_string("www https://man7.org/linux/man-pages/man3/strftime.3.html");
        return;
    }
    std::string format = "%a %e %b %Y %T %Z";
    // The last word is the format unless it is "-u". So "date -u iso" takes "iso" here and "-u"
    // below, while "date -u" keeps the default format.
    if (nargs >= 1 && std::strcmp(words[nargs], "-u") != 0) format = words[nargs];
    if (format == "iso") format = "%F %T %Z";
    const bool utc = nargs >= 1 && !std::strcmp(words[1], "-u");
    std::string text = format_time_now(format.c_str(), utc);
    // The C library may name universal time GMT. The replacement covers the whole text, so a GMT
    // written in the format changes too.
    replace_all_occurrences(text, "GMT", "UTC");
    print_output_string(text + "\n");
}

static COMMAND_HANDLER(explode_command) {
    if (nargs < 2) {
        print_output_text("Usage: explode DELIMITER STRING [MAXLENGTH]\n");
        return;
    }
    for (const std::string& line : wrap_words(words[1], words[2], nargs >= 3 ? ints[2] : 0))
        print_output_string(line + "\n");
}

// `tempfile` makes the next temporary file name; `tempfile NAME` removes the
// program's temporary files whose names begin with NAME. Only names of the form
// <scratch folder>/PX... are accepted, so nothing else can be deleted.
static COMMAND_HANDLER(tempfile_command) {
    if (secure_mode_refuses("tempfile")) return;
    // A count other than one, so two names as well as none, asks for a new name.
    if (nargs != 1) {
        std::string name;
        make_temporary_file_name(name);
        if (!name.empty()) print_output_string(name + "\n");
        return;
    }
    const std::string name = words[1];
    if (prm::Debug > 100) {
        report_formatted("!Not removing temporary file `%s'.", name.c_str());
        return;
    }
    const size_t slash = name.rfind('/');
    // "/tmp/PX12" splits into "/tmp" and "PX12", "/PX12" into "/" and "PX12", and a bare "PX12"
    // counts as lying in the working folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
    // Removal goes by the beginning of the name, so these tests must come before it. An unknown
    // scratch folder refuses every name, while another spelling of the scratch folder is accepted
    // because same_folder resolves both.
    if (core::scratch_folder.empty() || stem.compare(0, 2, "PX") != 0 ||
        !same_folder(folder, core::scratch_folder)) {
        report_formatted("!tempfile removes only temporary files: names beginning with `%s/PX'",
                         core::scratch_folder.c_str());
        return;
    }
    remove_temporary_files(name.c_str());
}

static COMMAND_HANDLER(which_command) {
    if (nargs < 1) {
        print_output_text("Usage:\n  which FILENAME\n  finds where FILENAME is located\n");
        return;
    }
    const std::string name = words[1];
    // Both are set before the search: the first asks for the path, which is read from
    // core::message_buffer afterwards, and the second leaves the report of a missing file to this
    // command.
    core::want_found_path = 1;
    core::report_open_failures = 0;
    FILE* f = nullptr;
    if (open_file_on_path(name.c_str(), "r", &f)) {
        const std::string path = core::message_buffer;
        std::fclose(f);
        print_output_string(path + "\n");
    } else {
        // Withdraws the request for the path, so it can't carry over to a later open.
        core::want_found_path = 0;
        print_output_string("file `" + name + "' not found\n");
    }
}

void register_utility_commands() {
    register_command("until", until_command);
    register_command("util", util_command);
    register_command("rmsd,rmsdistance", rmsd_command);
    register_command("pwd,cwd", pwd_command);
    register_command("cd", cd_command);
    register_command("pushd", pushd_command);
    register_command("popd", popd_command);
    register_command("noop,nop", noop_command);
    register_command("nap,pause", nap_command);
    register_command("if", if_command);
    register_command("seed", seed_command);
    register_command("date", date_command);
    register_command("explode", explode_command);
    register_command("tempfile", tempfile_command);
    register_command("which", which_command);
}
