#include "core/utilities.h"

#include <GL/freeglut.h>
#include <limits.h>
#include <unistd.h>

#include <cctype>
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
#include "core/registration.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "io/io.h"
#include "model/bead_store.h"
#include "render/materials.h"
#include "render/view.h"
#include "ui/windows.h"

int hardware_accumulation_buffer = 0;

// ---------------------------------------------------------------------------
// Helpers

bool set_or_show_switch(unsigned char* flag, const char* word, int value, int nargs, const char* name) {
    if (nargs >= 2) {
        unsigned char next;
        if (is_abbreviation_of(word, "toggle"))
            next = *flag ^ 1;
        else if (is_abbreviation_of(word, "enabled") || !std::strcmp(word, "on"))
            next = 1;
        else if (is_abbreviation_of(word, "disabled") || !std::strcmp(word, "off"))
            next = 0;
        else if (std::isalpha((unsigned char)word[0]))
            return false;
        else
            next = value != 0;
        *flag = next;
    }
    print_output_string(std::string(name) + " is " + (*flag == 1 ? "on\n" : "off\n"));
    return true;
}

bool set_or_show_int_switch(int* flag, const char* word, int value, int nargs, const char* name) {
    unsigned char copy = *flag != 0;
    if (!set_or_show_switch(&copy, word, value, nargs, name)) return false;
    *flag = copy;
    return true;
}

void set_optional_string(char** slot, const char* text) {
    if (is_abbreviation_of(text, "none")) {
        std::free(*slot);
        *slot = nullptr;
        return;
    }
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::calloc(n + 102, 1));
    if (!copy) {
        report_message("!can't get memory for a text");
        return;
    }
    std::memcpy(copy, text, n);
    std::free(*slot);
    *slot = copy;
}

bool string_contains_char(const char* text, char c) { return text && c && std::strchr(text, c) != nullptr; }
bool string_contains_dot(const char* text) { return string_contains_char(text, '.'); }
bool string_contains_colon(const char* text) { return string_contains_char(text, ':'); }

void switch_sphere_style_to_cylinders() {
    if (knot_drawing_mode & 1) knot_drawing_mode = 18;
}

long long ackermann(long long m, long long n) {
    if (m < 0 || (n < 0 && m > 0)) return 0;
    // A(m, n) = A(m - 1, A(m, n - 1)): the outer call becomes the loop over m.
    for (; m > 0; m--) n = n == 0 ? 1 : ackermann(m, n - 1);
    return n + 1;
}

void busy_wait_seconds(double seconds) { pause_seconds(seconds); }

void print_component_rms_distance() {
    if (component_count != 2) {
        report_message("!must have exactly 2 components");
        return;
    }
    const Component &c0 = component_table[0], &c1 = component_table[1];
    if (c0.last_bead - c0.first_bead != c1.last_bead - c1.first_bead) {
        report_message("!components must be same size");
        return;
    }
    // The first component holds the first half of the store, the second the rest.
    const int pairs = bead_count / 2;
    double sum = 0;
    for (int i = 0; i < pairs; i++) sum += point_distance_squared(bead_positions[i], bead_positions[i + pairs]);
    print_printf("%f\n", std::sqrt(sum / pairs));
}

// ---------------------------------------------------------------------------
// OpenGL information

namespace {

void print_gl_string(const char* label, GLenum which) {
    const GLubyte* text = glGetString(which);
    print_output_string(std::string(label) + (text ? reinterpret_cast<const char*>(text) : "") + "\n");
}

GLint gl_integer(GLenum which) {
    GLint value = 0;
    glGetIntegerv(which, &value);
    return value;
}

}  // namespace

void print_gl_info(int nargs, const char* option) {
    if (!graphics_on) {
        print_output_text("Not running in graphics mode.\n");
        return;
    }
    print_gl_string("OpenGL version: ", GL_VERSION);
    print_gl_string("Vendor: ", GL_VENDOR);
    print_gl_string("Renderer: ", GL_RENDERER);
    hardware_accumulation_buffer = gl_integer(GL_ACCUM_GREEN_BITS) >= 8;
    if (nargs < 1) return;
    if (is_abbreviation_of(option, "ext")) {
        print_gl_string("Extensions: ", GL_EXTENSIONS);
        return;
    }
    GLfloat range[2] = {0, 0}, granularity = 0;
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    glGetFloatv(GL_POINT_SIZE_GRANULARITY, &granularity);
    print_printf("Point sizes from %f to %f with granularity %f.\n", range[0], range[1], granularity);
    glGetFloatv(GL_LINE_WIDTH_RANGE, range);
    glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &granularity);
    print_printf("Line widths from %f to %f with granularity %f.\n", range[0], range[1], granularity);
    print_printf("draw buffer: %d %d %d %d (bits in red, green, blue, alpha channels)\n", gl_integer(GL_RED_BITS),
                 gl_integer(GL_GREEN_BITS), gl_integer(GL_BLUE_BITS), gl_integer(GL_ALPHA_BITS));
    print_printf("depth buffer: %d bits,  ", gl_integer(GL_DEPTH_BITS));
    print_printf("stencil buffer: %d bits\n", gl_integer(GL_STENCIL_BITS));
    print_printf("accumulation buffer: %d %d %d %d (bits in red, green, blue, alpha channels)\n",
                 gl_integer(GL_ACCUM_RED_BITS), gl_integer(GL_ACCUM_GREEN_BITS), gl_integer(GL_ACCUM_BLUE_BITS),
                 gl_integer(GL_ACCUM_ALPHA_BITS));
    print_printf("max texture size: %d,  ", gl_integer(GL_MAX_TEXTURE_SIZE));
    print_printf("max hardware lights: %d,  ", gl_integer(GL_MAX_LIGHTS));
    print_printf("number aux buffers: %d\n", gl_integer(GL_AUX_BUFFERS));
    print_output_text("use the command `GLinfo ext' to see supported extensions\n");
}

void print_gl_matrices() {
    if (!graphics_on) return;
    if (window_table[kViewWindow].id != kWindowNotOpen) glutSetWindow(window_table[kViewWindow].id);
    double m[16];
    print_output_text("Projection matrix:\n");
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    matrix4_print(m);
    print_output_text("Viewing matrix:\n");
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    matrix4_print(m);
    print_output_text("Rotation matrix:\n");
    matrix4_print(view_rotation_matrix.data());
}

// ---------------------------------------------------------------------------
// The commands

namespace {

// One random-generator state saved by `seed push` (one slot, not a stack).
RandomGeneratorState saved_random_state;

// Folder names compare by where they lead.
bool same_folder(const std::string& a, const std::string& b) {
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
        print_output_string(seconds_between_time_points(from, to, nargs >= 4 && ints[3] != 0) + "\n");
    } else if (option == "last") {
        if (last_loaded_file.empty())
            print_output_text("no last file loaded\n");
        else
            print_output_string(last_loaded_file + "\n");
    } else {
        print_output_string("unknown option `" + option + "'\nchoose from: UTC sbd ftime last\n");
    }
}

static COMMAND_HANDLER(rmsd_command) { print_component_rms_distance(); }

static COMMAND_HANDLER(pwd_command) {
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
        if (!home_variable || !*home_variable) {
            report_message("!user home directory not known");
            return;
        }
        std::string target = home_variable;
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
        saved_random_state = random_save_state();
        if (prm::verbose >= 2) print_output_text("random number seed pushed\n");
    } else if (nargs >= 1 && !std::strcmp(words[1], "pop")) {
        random_restore_state(saved_random_state);
        if (prm::verbose >= 2) print_output_text("random number seed popped\n");
    } else {
        print_output_text("sets the seed for the random number generator\n\nusage:\n  seed INTEGER\n"
                          "    to set the seed to INTEGER\n  seed push|pop\n    to push or pop the value of the seed\n");
    }
}

static COMMAND_HANDLER(date_command) {
    if (nargs == 1 && !std::strcmp(words[1], "-info")) {
        execute_command_string("www https://man7.org/linux/man-pages/man3/strftime.3.html");
        return;
    }
    std::string format = "%a %e %b %Y %T %Z";
    if (nargs >= 1 && std::strcmp(words[nargs], "-u") != 0) format = words[nargs];
    if (format == "iso") format = "%F %T %Z";
    const bool utc = nargs >= 1 && !std::strcmp(words[1], "-u");
    std::string text = format_time_now(format.c_str(), utc);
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
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
    if (scratch_folder.empty() || stem.compare(0, 2, "PX") != 0 || !same_folder(folder, scratch_folder)) {
        report_formatted("!tempfile removes only temporary files: names beginning with `%s/PX'",
                         scratch_folder.c_str());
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
    want_found_path = 1;
    report_open_failures = 0;
    FILE* f = nullptr;
    if (open_file_on_path(name.c_str(), "r", &f)) {
        const std::string path = message_buffer;
        std::fclose(f);
        print_output_string(path + "\n");
    } else {
        want_found_path = 0;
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
