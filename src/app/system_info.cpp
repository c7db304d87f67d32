/*
 * Answers console words about the program, its build and its machine, opens web pages and local
 * documents, and checks what a script needs. Handlers find the command word in words[0] and the
 * arguments from words[1] on, while doubles starts at 0 for the first argument. A www line runs
 * from www_command through open_url, which settles the target, to start_opener, which runs the
 * system opener unless secure mode refuses. The require word works through require_conditions and
 * leaves its answer in core::command_status.
 */
#include "app/system_info.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "app/resources.h"
#include "core/commands.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "core/system_info.h"
#include "core/timed_commands.h"
#include "core/utilities.h"
#include "physics/relaxation.h"
#include "render/stereo.h"
#include "ui/windows.h"

// The build's date and machine come from the build system.
#ifndef PLEXORUM_BUILD_DATE
#define PLEXORUM_BUILD_DATE "an unknown date"
#endif
#ifndef PLEXORUM_BUILD_HOST
#define PLEXORUM_BUILD_HOST ""
#endif

double permanent_nonproportional_scale[3] = {1, 1, 1};

// ---------------------------------------------------------------------------
// The build

// Host-name prefixes that stand for a group of build machines, with their nickname;
// none are configured in this build.
struct HostPrefixNickname {
    const char* prefix;
    const char* nickname;
};
// An array cannot be empty, so one row of null pointers fills it; build_host_nickname passes over
// that row by testing the prefix for null before comparing.
static const HostPrefixNickname kHostPrefixNicknames[] = {{nullptr, nullptr}};

// Tries the prefixes first, then the host's own name. The caller must not free the result: it
// points to static text that outlives the call.
const char* build_host_nickname() {
    static const std::string host = PLEXORUM_BUILD_HOST;
    for (const HostPrefixNickname& p : kHostPrefixNicknames)
        if (p.prefix && string_starts_with(host, p.prefix)) return p.nickname;
    // the build machine is known by its own name
    static const std::map<std::string, std::string> build_hosts = {
        {PLEXORUM_BUILD_HOST, PLEXORUM_BUILD_HOST}};
    auto it = build_hosts.find(host);
    // The map has the build host as its one key, so an empty host is found there too; the empty
    // test is what selects the unknown-computer text.
    if (host.empty() || it == build_hosts.end()) return "an unknown computer!";
    return it->second.c_str();
}

// ---------------------------------------------------------------------------
// version, arch, prompt

static void print_version() {
    std::string text = "Plexorum ";
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", core::program_version);
    text += number;
    text += " (build " + std::to_string(core::build_number) + core::build_suffix;
    if (std::strlen(architecture_name()) > 2) text += std::string(" ") + architecture_name();
    text += ")\n";
    // "on NICKNAME" is followed by a separating blank and an empty place text
    text += std::string("Compiled at ") + PLEXORUM_BUILD_DATE + " on " + build_host_nickname() + "  \n";
    text += "Plexorum Home Directory: " + core::installation_folder + "\n";
    text += "Plexorum Resource Directory: " + core::resource_folder + "  \n";
    print_output_string(text);
}

// `version` [s]: the version block, or "BUILD ARCH" with the one argument s.
static COMMAND_HANDLER(version_command) {
    // One argument is either "s" or an error; with none, or with two and more, the full block is
    // printed.
    if (nargs == 1 && !std::strcmp(words[1], "s")) {
        print_output_string(std::to_string(core::build_number) + " " + architecture_name() + "\n");
    } else if (nargs == 1) {
        print_output_string(std::string("unknown option `") + words[1] + "'\n");
    } else {
        print_version();
    }
}

static COMMAND_HANDLER(arch_command) {
    print_output_string(std::string(platform_name()) + " " + architecture_name() + "\n");
}

// `prompt TEXT`: the text shown before each line read from standard input; no
// argument leaves no prompt.
// The prompt is printed before every line read, into the recording and the log too: in
// secure mode it stays as the user has it.
static COMMAND_HANDLER(prompt_command) {
    if (secure_mode_refuses("setting the prompt")) return;
    set_prompt_text(args.word(1));
}

// ---------------------------------------------------------------------------
// age, hostname, pid, window-listing words, NONPROP, chkmouse

// The program's birth, 1992-05-29 20:25:11 UTC, in seconds after the epoch.
constexpr double kBirthSeconds = 707171111;
// A length of life in seconds, not a point in time: age_command subtracts the present age from it.
// At an age of 1041372168 the difference is 120 seconds, shown as 2.0 minutes; past the milestone
// the figure is negative.
constexpr double kAgeMilestoneSeconds = 1041372288;

static COMMAND_HANDLER(age_command) {
    const double age = (double)std::time(nullptr) - kBirthSeconds;
    print_output_string("I am " + format_duration(age) + " old!\n");
    // An argument of whatever value adds this second line, which goes to stdout through write_text
    // instead of print_output_string.
    if (nargs >= 1) {
        char line[120];
        std::snprintf(line, sizeof line, "%f  %.1f minutes\n", age, (kAgeMilestoneSeconds - age) / 60);
        write_text(stdout, line);
    }
}

static COMMAND_HANDLER(hostname_command) {
    if (core::host_name && *core::host_name)
        print_output_string(std::string(core::host_name) + "\n");
    else
        print_output_text("not set\n");
}

static COMMAND_HANDLER(pid_command) { print_printf("%d\n", (int)getpid()); }

// The first words of the window-information lines: a listing fed back as commands
// does nothing.
static COMMAND_HANDLER(window_listing_word_command) {
    if (prm::Debug) print_output_string(std::string(">> ") + words[0] + "\n");
}

COMMAND_HANDLER(nonprop_command) {
    if (nargs != 3) {
        print_output_text("usage: NONPROP x y z\n");
        return;
    }
    for (int k = 0; k < 3; k++) permanent_nonproportional_scale[k] = doubles[k];
    print_printf("PERMANENT non-proportional scaling set to %f, %f, %f\n", doubles[0], doubles[1],
                 doubles[2]);
}

COMMAND_HANDLER(chkmouse_command) {}

// ---------------------------------------------------------------------------
// www

// Decodes %XX escapes of a file: address.
static std::string percent_decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        // An escape needs two hex digits after the percent sign, hence the bound on i + 2. In
        // "a%20b" the sign is at 1, a blank is added, i moves to 3 and the loop goes on at 4 with
        // "b". Incomplete or non-hex escapes such as "%4" or "%zz" are copied as they stand.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
            std::isxdigit((unsigned char)text[i + 2])) {
            out += (char)std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The path of a file: address ("file:///p", "file://localhost/p", "file:/p", "file:p"),
// or empty when it names another host.
static std::string file_url_path(const std::string& url) {
    std::string rest = url.substr(5);
    if (string_starts_with(rest, "//")) {
        rest = rest.substr(2);
        size_t slash = rest.find('/');
        std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
        if (!host.empty() && host != "localhost") return "";
        rest = slash == std::string::npos ? "" : rest.substr(slash);
    }
    // Decoding comes after the split, so an escaped slash "%2F" can't be taken for the end of the
    // host name.
    return percent_decoded(rest);
}

// realpath follows links, removes "." and "..", and fails for a path that does not exist. Failure
// gives an empty string, which the callers test for.
static std::string resolved_path(const std::string& path) {
    if (path.empty()) return "";
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer)) return "";
    return buffer;
}

// Local files are opened only from the folders of the program's own documents: the
// home's doc and demos folders and the preferences folder. Returns the resolved path,
// or empty after a report that names the file as the user gave it.
static std::string allowed_local_file(const std::string& path, const std::string& given) {
    // Resolved before its folder is judged, so links and ".." count by where they lead:
    // HOME/doc/../x becomes HOME/x, which is not in doc.
    const std::string file = resolved_path(path);
    if (file.empty()) {
        report_formatted("!can't find file `%s'", given.c_str());
        return "";
    }
    struct stat st {};
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::string folders[3];
        // Without an installation folder the names would be "/doc" and "/demos" at the file
        // system's root; the entries stay empty instead and the loop skips them.
        if (!core::installation_folder.empty()) {
            folders[0] = resolved_path(core::installation_folder + "/doc");
            folders[1] = resolved_path(core::installation_folder + "/demos");
        }
        folders[2] = resolved_path(core::preferences_folder);
        // Both sides went through resolved_path, so they can be compared as text. The added slash
        // keeps HOME/documents/x from passing as part of HOME/doc. The empty test is needed
        // because an empty folder plus the slash would match every absolute path.
        for (const std::string& folder : folders)
            if (!folder.empty() && string_starts_with(file, folder + "/")) return file;
    }
    report_formatted(
        "!not opening `%s': only files of the home's doc and demos folders and of the "
        "preferences folder are opened",
        given.c_str());
    return "";
}

static bool starts_with_ignoring_case(const std::string& text, const char* prefix) {
    return lowercase_string(text.substr(0, std::strlen(prefix))) == prefix;
}

static void start_opener(const std::string& target) {
    // Both forms of www end here, so this one test covers them; the announcement has already been
    // printed when the start is refused.
    if (secure_mode_refuses("starting the system opener")) return;
    const char* argv[] = {core::system_opener.c_str(), target.c_str(), nullptr};
    run_system_command(argv);
}

void open_url(const char* first, const char* second) {
    if (!first) return;
    if (!second && !std::strcmp(first, "nowarn")) {
        www_no_warning = 1;
        print_output_text("\n\n*** Not showing this warning ever again!\n\n");
    } else if (!second) {
        const std::string url = first;
        std::string target;
        if (string_starts_with(url, "file:")) {
            // The opener gets the resolved path in place of the address, which goes along only for
            // the error text. An empty answer has already been reported, so the return is silent.
            target = allowed_local_file(file_url_path(url), url);
            if (target.empty()) return;
        } else if (starts_with_ignoring_case(url, "http://") || starts_with_ignoring_case(url, "https://")) {
            target = url;
        } else {
            target = "http://" + url;
        }
        print_output_string("\n\nStarting your default web browser and going to `" + url +
                            "'  ...\nThis might take a few moments ...\n\t");
        start_opener(target);
    } else {
        std::string path = second;
        const std::string given = path;
        // With a kind other than "demos:" the path stays as given, and a relative one is resolved
        // from the working folder. The folder check applies either way.
        if (!std::strcmp(first, "demos:")) path = core::installation_folder + "/demos/" + path;
        const std::string target = allowed_local_file(path, given);
        if (target.empty()) return;
        print_output_string("\n\nOpening the local file `" + given + "' with default application ...\n\t");
        start_opener(target);
    }
}

static COMMAND_HANDLER(www_command) {
    if (nargs == 1 || nargs == 2) open_url(args.word(1), nargs == 2 ? args.word(2) : nullptr);
}

void show_tutorial_page(const char* name) {
    const std::string line = std::string("www \"") + kProductWebSite + "/tut/" + name + "\"";
    execute_command_string(line.c_str());
}

// ---------------------------------------------------------------------------
// require

namespace {
// One value for each word of require. A new requirement needs a value here, a row in kRequirements
// and a case in require_conditions.
enum class Requirement {
    build,
    tab_layout,
    winsize,
    nonanaglyph,
    safe,
    video,
    audio,
    midi,
    nopendingtfuncs,
    accbuff,
    hwaccbuff,
    notexist,
    ifnot
};
// the first two in any letter case
constexpr OptionRow<Requirement> kRequirements[] = {
    {"PXbuild", Requirement::build, OptionMatch::ignore_case},
    {"cPanelTabLayout", Requirement::tab_layout, OptionMatch::ignore_case},
    {"winsize", Requirement::winsize},
    {"nonanaglyph", Requirement::nonanaglyph},
    {"safe", Requirement::safe},
    {"video", Requirement::video},
    {"audio", Requirement::audio},
    {"midi", Requirement::midi},
    {"nopendingtfuncs", Requirement::nopendingtfuncs},
    {"accbuff", Requirement::accbuff},
    {"hwaccbuff", Requirement::hwaccbuff},
    {"notexist", Requirement::notexist},
    {"ifnot", Requirement::ifnot},
};
}  // namespace

// Walks the words from left to right; a case that takes arguments moves k over them, so they are
// not read as requirements. A failure only clears the result and the walk goes on, so later
// failures can be reported and a later "ifnot" is still found.
bool require_conditions(const CommandArgs& line) {
    bool result = true;
    std::string failure_command;
    bool have_failure_command = false;
    const int nargs = line.count();
    for (int k = 1; k <= nargs; k++) {
        const std::optional<Requirement> requirement = line.option(k, kRequirements, "!unknown option `%s'");
        if (!requirement) continue;
        switch (*requirement) {
            case Requirement::build: {
                const int least = line.integer(++k);
                // The least build itself is enough: with build 120, "PXbuild 120" holds and
                // "PXbuild 121" fails.
                if (core::build_number < least) {
                    report_formatted_two_ints(
                        "!requires Plexorum build number of at least %d,\n     you are running %d", least,
                        core::build_number);
                    result = false;
                }
                break;
            }
            case Requirement::tab_layout: {
                const int layout = line.integer(++k);
                // Layout 7 is the one that holds. Another number fails without a message unless
                // Debug is on.
                if (layout != 7) {
                    if (prm::Debug)
                        report_formatted_two_ints("!requires Control Panel tab layout %d, you have %d",
                                                  layout, 7);
                    result = false;
                }
                break;
            }
            case Requirement::winsize: {
                const int width = line.integer(k + 1), height = line.integer(k + 2);
                // Both numbers are stepped over even when graphics is off; otherwise the width
                // would be taken for the next requirement word.
                k += 2;
                const WindowRecord& view = ui::window_table[kViewWindow];
                if (!core::graphics_on) {
                    report_message("must be in graphics mode");
                    result = false;
                } else if (view.width != width || view.height != height) {
                    report_printf("!requires view window dimensions of %dx%d, you have %dx%d", width, height,
                                  view.width, view.height);
                    result = false;
                }
                break;
            }
            case Requirement::nonanaglyph:
                // Fails without a message here, as "accbuff" does, so the script learns of it
                // through the result alone.
                if (render::anaglyph_on) result = false;
                break;
            case Requirement::safe:
                if (!is_position_safe()) result = false;
                break;
            case Requirement::video:
                // Fails whatever the state of the program, as "audio" does, while "midi" holds
                // without a test.
                report_message("!Requires support for video");
                result = false;
                break;
            case Requirement::audio:
                report_message("!Requires support for audio");
                result = false;
                break;
            case Requirement::midi: break;
            case Requirement::nopendingtfuncs: {
                double seconds = 0;
                if (timed_events_pending_time(&seconds)) {
                    report_formatted_real(
                        "!not possible due a technical limitation, please try again in %f seconds", seconds);
                    result = false;
                }
                break;
            }
            case Requirement::accbuff:
                if (!core::graphics_on) result = false;
                break;
            case Requirement::hwaccbuff:
                if (!core::graphics_on) {
                    result = false;
                } else if (!core::hardware_accumulation_buffer) {
                    report_message("!Requires graphics hardware support for the accumulation buffer");
                    result = false;
                }
                break;
            case Requirement::notexist: {  // notexist FILE
                if (!line.require(k + 1, "!needs a file name")) {
                    result = false;  // the last word: the loop ends here
                    break;
                }
                const char* file = line.word(++k);
                struct stat st {};
                // stat succeeds for a folder as well as a file, so either one under that name
                // makes the requirement fail.
                if (stat(file, &st) == 0) {
                    report_formatted("!file `%s' exists", file);
                    result = false;
                }
                break;
            }
            case Requirement::ifnot:  // ifnot [COMMAND]
                // The command is only stored here, so "ifnot" may stand before or after the
                // requirements it serves. With several, the last command given wins and is run
                // once after the loop.
                if (k + 1 <= nargs) {
                    failure_command = line.word(++k);
                    have_failure_command = true;
                }
                break;
        }
    }
    if (!result && have_failure_command) execute_command_string(failure_command.c_str());
    return result;
}

// `require WORD ...`: a requirement that does not hold stops the script that runs it.
static COMMAND_HANDLER(require_command) {
    const bool result = require_conditions(args);
    // Set after require_conditions returns, so a status left by the "ifnot" command run inside it
    // is overwritten.
    core::command_status = result ? 1 : 0;
}

// ---------------------------------------------------------------------------

void register_system_commands() {
    register_command("age", age_command);
    register_command("www", www_command);
    register_command("require", require_command);
    register_command("guipref", guipref_command);
    register_command("pid", pid_command);
    register_command("hostname", hostname_command);
    register_command("Screen,view:,cpanel:,command:", window_listing_word_command);
}

void register_version_commands() {
    register_command("prompt", prompt_command);
    register_command("version,vers", version_command);
    register_command("arch", arch_command);
}
