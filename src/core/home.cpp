/*
 * Finds the folder the program is installed in, builds the read, write and executable search paths
 * from it, and serves the command that shows or extends them. find_Plexorum_home tries its
 * candidates in order until try_home_candidate meets a versions file, then calls
 * set_up_search_paths, which needs installation_folder and resource_folder to be filled by then.
 * Additions go to the front of a path and searches start there, so what was added last is found
 * first. home_variable and started_in_system_folder are read during the set-up and must have their
 * values before it.
 */
#include "core/home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/build_tree.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "core/system_info.h"

using namespace core;

namespace core {
std::string installation_folder;
// Derived from installation_folder; try_home_candidate sets the two together, and they must stay
// in step.
std::string resource_folder;
// While not empty, open_on_path looks here before the search paths, except for executables. `path
// -temp` sets it and reset_temporary_location ends it.
std::string temporary_location;

// The first number of the versions file, kept after the check against kLeastFormatVersion.
int format_version = 0;

// Searched from the front. Duplicates are allowed: adding a folder again only moves its first
// place forward.
std::vector<std::string> read_path;
std::vector<std::string> write_path;
std::vector<std::string> executable_path;
}  // namespace core

namespace {

constexpr const char* kProductName = "Plexorum";
// Folder of the helper programs inside the resource folder on this platform.
constexpr const char* kPlatformFolder = "linux";

bool is_folder(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a folder counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Folder that holds the running executable, empty when it cannot be read.
std::string executable_folder() {
    char buffer[PATH_MAX];
    // readlink does not end the text with a null; one byte of the buffer is held back for the one
    // added below.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    buffer[n] = '\0';
    std::string exe(buffer);
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return "";
    // "/usr/bin/plexorum" gives "/usr/bin". A program directly in the root gives "/", where the
    // plain cut would leave an empty text that means failure here.
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

// Whether FOLDER (the running program's) lies inside the build tree this program was
// built in: there the source tree's home and the helpers built beside it belong to it.
bool inside_build_tree(const std::string& folder) {
    if (folder.empty()) return false;
    char resolved[PATH_MAX];
    // The running program's folder comes from /proc/self/exe with its links resolved, so the build
    // folder is resolved too before the texts are compared. When that fails, the folder is used as
    // it was built in.
    const std::string tree = ::realpath(PLEXORUM_BUILD_FOLDER, resolved) ? resolved : PLEXORUM_BUILD_FOLDER;
    // The slash keeps a neighbour out: with the tree "/src/build", the folder "/src/build/bin" is
    // inside and "/src/build2" is not.
    return folder == tree || folder.compare(0, tree.size() + 1, tree + "/") == 0;
}

// The parent of FOLDER ("/usr/bin" gives "/usr"); "/" stays "/".
std::string parent_folder(const std::string& folder) {
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return folder.substr(0, slash);
}

// Parses the next decimal integer of TEXT at *pos, skipping white space first.
bool read_free_format_int(const std::string& text, size_t* pos, int* out) {
    const char* start = text.c_str() + *pos;
    while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r' || *start == '\f' ||
           *start == '\v')
        ++start;
    if (*start == '\0') return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look bad.
    errno = 0;
    long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    *out = static_cast<int>(value);
    *pos = static_cast<size_t>(end - text.c_str());
    return true;
}

// Null for any other letter, which both callers take as nothing to do.
std::vector<std::string>* search_path_for(char mode) {
    switch (mode) {
        case 'r': return &read_path;
        case 'w': return &write_path;
        case 'x': return &executable_path;
        default: return nullptr;
    }
}

// Adds through the `path` command: warns when an entry equals the whole text.
void add_through_path_command(const std::string& text, char mode) {
    std::vector<std::string>* path = search_path_for(mode);
    if (!path) return;
    // The comparison uses the whole text, so "a|b" gives no warning even when "a" is already an
    // entry. The warning does not stop the addition, since the new place at the front changes
    // which file is found first.
    for (const std::string& entry : *path) {
        if (entry == text) {
            print_output_string("Directory `" + text + "' was already in the path, adding to front.\n");
            break;
        }
    }
    add_to_search_path(text.c_str(), mode);
}

// The folder that stands for the working folder on the search paths.
bool is_working_folder_entry(const std::string& folder) {
    if (folder.empty() || folder == ".") return true;
    // set_up_search_paths puts the desktop on the paths in place of "." after a start in a system
    // folder, so here the two have to count alike.
    return started_in_system_folder && home_variable && folder == std::string(home_variable) + "/Desktop";
}

void print_path_lines(const std::vector<std::string>& path, const char* indent) {
    for (const std::string& folder : path) print_output_string(indent + folder + "\n");
}

}  // namespace

std::vector<std::string> own_script_folders() {
    // Without a home the list would name folders such as "/utilities" in the root.
    if (installation_folder.empty()) return {};
    const std::string& h = installation_folder;
    return {h + "/utilities", resource_folder + "/Lua", resource_folder, h + "/demos", h};
}

// Looks for a file that belongs to the program, without using the read path. Scripts come from
// own_script_folders, programs from the executable path minus the entries that stand for the
// working folder, so a file that happens to lie there is not picked up through them. The first
// match wins; an empty result means none was found or NAME was empty or absolute.
std::string find_own_file(const std::string& name, OwnFile kind) {
    if (name.empty() || name[0] == '/') return {};
    std::vector<std::string> folders;
    if (kind == OwnFile::script) {
        folders = own_script_folders();
    } else {
        for (const std::string& folder : executable_path)
            if (!is_working_folder_entry(folder)) folders.push_back(folder);
    }
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A file without execute permission is passed over, and a later folder may still supply
        // one that can run.
        if (kind == OwnFile::program && ::access(candidate.c_str(), X_OK) != 0) continue;
        return candidate;
    }
    return {};
}

// TEXT may hold several folders separated by "|". They go in as one block and keep their order:
// adding "a|b" to a path of "." gives "a", "b", ".". An unknown mode or a null text changes
// nothing.
void add_to_search_path(const char* text, char mode) {
    std::vector<std::string>* path = search_path_for(mode);
    if (!path || !text) return;
    std::vector<std::string> folders = split_string("|", text, true);
    path->insert(path->begin(), folders.begin(), folders.end());
}

// True means that the installation and this program do not fit together and the reason has been
// printed. The file holds the format version and then the least build number it needs. The caller
// must have set installation_folder, because one of the messages shows it, and the caller also
// closes the file.
bool check_versions_file(FILE* versions) {
    // The file is tiny: two numbers.  Read a bounded amount and parse it ourselves so
    // that an overlong number is "badly formed" rather than undefined.
    std::string text;
    char chunk[256];
    size_t got;
    // The size is tested before each read of up to 256 bytes, so the text ends below 4096 + 256
    // bytes however large the file is.
    while (text.size() < 4096 && (got = std::fread(chunk, 1, sizeof chunk, versions)) > 0)
        text.append(chunk, got);
    size_t pos = 0;
    int least_build = 0;
    if (!read_free_format_int(text, &pos, &format_version) ||
        !read_free_format_int(text, &pos, &least_build)) {
        print_output_text("\n **** Badly formed versions file!\n");
        return true;
    }
    // Here the installed files are too old for the program; the test of least_build below covers
    // the opposite case.
    if (format_version < kLeastFormatVersion) {
        print_output_text("\n **** Your Plexorum distribution is out of date, \n");
        print_printf(" **** your version is %d, Plexorum needs %d.\n", format_version, kLeastFormatVersion);
        print_output_string("\n      Found Plexorum home at `" + installation_folder +
                            "',\n      perhaps this is not the correct location?\n");
        print_output_text(
            "      Try setting/unsetting the PLEXORUM_HOME environment variable,\n"
            "      or set it to the correct location.\n");
        print_output_text("      If you haven't updated your installation for a while, try\n");
        print_output_text("      downloading a new version from the download site.\n");
        return true;
    }
    if (least_build > build_number) {
        print_output_text("\n **** Your Plexorum executable is out of date,\n");
        print_printf(" **** your version is build #%d, the distribution needs at least build #%d.\n",
                     build_number, least_build);
        return true;
    }
    return false;
}

// Returns 0 only when FOLDER is null or its versions file cannot be opened, and the search then
// goes on. A versions file that does not fit leads to exit_program(1) and not to the next
// candidate.
int try_home_candidate(const char* folder) {
    if (!folder) return 0;
    const bool debug = prm::Debug != 0;
    if (debug)
        print_output_string(std::string("\nTrying to find ") + kProductName + " home at >" + folder +
                            "<\nby looking for >");
    // The versions file's name carries the build number: resource/PXversions-5099.txt.
    char file_name[64];
    std::snprintf(file_name, sizeof file_name, "resource/PXversions-%d.txt", build_number);
    // For "." the name stays relative, without a leading "./".
    const std::string name =
        std::strcmp(folder, ".") == 0 ? std::string(file_name) : std::string(folder) + "/" + file_name;
    if (debug) print_output_string(name + "<   ");
    FILE* versions = std::fopen(name.c_str(), "r");
    if (!versions) {
        if (debug) print_output_text("Not there.\n");
        return 0;
    }
    if (debug) print_output_text("Got it!\n");
    // Set before the check, which prints the folder in its out-of-date message.
    installation_folder = folder;
    resource_folder = installation_folder + "/resource";
    bool mismatch = check_versions_file(versions);
    std::fclose(versions);
    if (mismatch) exit_program(1);
    return 1;
}

// Tries the candidates from the most specific to the most general. Finding none ends in
// exit_program(1), so callers learn nothing from a false result; a return means that the search
// paths are set up as well.
bool find_Plexorum_home() {
    const bool debug = prm::Debug != 0;
    const char* env_home = std::getenv("PLEXORUM_HOME");
    if (env_home && !*env_home) env_home = nullptr;  // set but empty: as good as unset
    if (debug) {
        write_text(stdout, ">>> find_Plexorum_home()\n");
        print_printf("Looking for %s home directory.\n", kProductName);
        if (env_home)
            print_output_string(std::string("PLEXORUM_HOME environment variable set to `") + env_home +
                                "'.\n");
        else
            print_output_text("PLEXORUM_HOME environment variable not set.\n");
    }

    // The folder of the running program stands for the application bundle: a build
    // folder or bin/ of an installation, whose home is then ../share/plexorum.
    const std::string exe_folder = executable_folder();
    // The order is the priority. Each folder carries the line that debug mode prints when it is
    // chosen.
    std::vector<std::pair<std::string, const char*>> candidates;
    // The user's own setting comes first, so it also overrides the home of a build tree.
    if (env_home) candidates.emplace_back(env_home, "*** found home at PLEXORUM_HOME\n");
    if (inside_build_tree(exe_folder))
        candidates.emplace_back(PLEXORUM_SOURCE_HOME, "*** found home of the build tree\n");
    if (!exe_folder.empty()) {
        candidates.emplace_back(exe_folder, "*** found home in application bundle\n");
        // For a program in "/usr/bin" this is "/usr/share/plexorum".
        candidates.emplace_back(parent_folder(exe_folder) + "/share/plexorum",
                                "*** found home in application bundle\n");
    }
    candidates.emplace_back("/Applications/Plexorum/Plexorum.app/Contents/Resources",
                            "*** found home in /Applications/Plexorum folder\n");
    candidates.emplace_back("/Applications/Plexorum.app/Contents/Resources",
                            "*** found home in /Applications folder\n");

    bool found = false;
    for (const auto& [folder, announcement] : candidates) {
        if (try_home_candidate(folder.c_str())) {
            if (debug) write_text(stdout, announcement);
            found = true;
            break;
        }
    }
    if (!found) {
        report_printf("!Can't find %s home, things will not work!", kProductName);
        char hint[400];
        std::snprintf(hint, sizeof hint,
                      "You might need to specify a PLEXORUM_HOME environment variable,\n"
                      "or install the %s distribution if you haven't already.\n",
                      kProductName);
        write_text(stdout, hint);
        std::snprintf(hint, sizeof hint,
                      "Rerun %s with the -debug flag to see where %s\nlooks for its home.\n", kProductName,
                      kProductName);
        write_text(stdout, hint);
        exit_program(1);
    }
    if (debug)
        print_output_string("Found home: >" + installation_folder + "<\nresource directory: >" +
                            resource_folder + "<\n");
    // Has to wait for the home, from which the default read and executable folders are formed.
    set_up_search_paths();
    return true;
}

// Adds from the least to the most preferred, because each addition goes in front of the earlier
// ones. After a start in an ordinary folder the read path is ".", the user's library if it exists,
// then the folders of PLEXORUM_PATH or the defaults. The paths are not emptied first, so a second
// call would add everything again.
void set_up_search_paths() {
    choose_scratch_folder();

    const char* env_path = std::getenv("PLEXORUM_PATH");
    std::string reads;
    // PLEXORUM_PATH replaces the four default folders and does not add to them. Any value counts,
    // even an empty one, unlike PLEXORUM_HOME above.
    if (env_path) {
        reads = env_path;
    } else {
        const std::string& h = installation_folder;
        reads = h + "/basic|" + h + "/special|" + h + "/demos|" + h + "/utilities";
    }
    if (prm::Debug) print_output_string("Found path: >.|" + reads + "<\n");
    add_to_search_path(reads.c_str(), 'r');

    const std::string executables =
        resource_folder + "/" + kPlatformFolder + "|" + resource_folder + "/generic";
    // The platform's own folder precedes "generic", so its helper wins when both hold one of the
    // same name.
    add_to_search_path(executables.c_str(), 'x');
    // A program run from its build tree starts the helper programs built with it.
    if (inside_build_tree(executable_folder())) add_to_search_path(PLEXORUM_BUILD_HELPERS, 'x');

    if (is_folder("/Library/Plexorum/plugins")) add_to_search_path("/Library/Plexorum/plugins", 'x');
    if (home_variable) {
        const std::string plugins = std::string(home_variable) + "/Library/Plexorum/plugins";
        if (is_folder(plugins)) add_to_search_path(plugins.c_str(), 'x');
        const std::string library = std::string(home_variable) + "/Library/Plexorum";
        if (is_folder(library)) add_to_search_path(library.c_str(), 'r');
    }
    // Started from a system folder, the program uses the desktop where it would otherwise use the
    // working folder, for reading, saving and executables alike.
    if (started_in_system_folder) {
        if (home_variable) {
            const std::string desktop = std::string(home_variable) + "/Desktop";
            add_to_search_path(desktop.c_str(), 'w');
            add_to_search_path(desktop.c_str(), 'r');
            add_to_search_path(desktop.c_str(), 'x');
        }
    } else {
        add_to_search_path(".", 'w');
        add_to_search_path(".", 'r');
        add_to_search_path(".", 'x');
    }
}

namespace {
// The two words of `path WORD VALUE` that are not a folder.
enum class PathForm { temporary, under_home };
constexpr OptionRow<PathForm> kPathForms[] = {{"-temp", PathForm::temporary},
                                              {"PXHOME", PathForm::under_home}};
}  // namespace

// The order of the cases matters, since each takes the words that the earlier ones left over.
// Forms that only print need no permission; those that change a path or the temporary location ask
// secure_mode_refuses first and return before anything has changed.
COMMAND_HANDLER(path_handler) {
    const char* w1 = args.word(1);
    const char* w2 = args.word(2);
    // Looked up only when there are exactly two words, so w2 is there whenever a form is set.
    // `path -temp` alone falls through to the options and is answered with "unknown option `t'".
    const std::optional<PathForm> form = nargs == 2 ? args.option(1, kPathForms) : std::nullopt;

    if (nargs == 0) {
        print_output_text("Current execute path:\n");
        print_path_lines(executable_path, "   ");
        print_output_text("Current write path:\n");
        print_path_lines(write_path, "   ");
        print_output_text("Current read path:\n");
        print_path_lines(read_path, "   ");
        return;
    }
    if (form == PathForm::temporary) {
        if (secure_mode_refuses("path -temp")) return;
        temporary_location = w2;
        if (prm::verbose) print_output_string("adding location `" + temporary_location + "' temporarily\n");
        return;
    }
    // Only the letter after the dash counts. Any first word with a dash ends here, so a folder
    // whose name begins with one has to be written another way, such as "./-x".
    if (w1[0] == '-') {
        switch (w1[1]) {
            case 'x':
            case 'X': print_path_lines(executable_path, ""); break;
            case 'r': print_path_lines(read_path, ""); break;
            case 'w': print_path_lines(write_path, ""); break;
            default:
                // A lone "-" gets its own message, because %c would send a null character to the
                // output.
                if (w1[1] == '\0')
                    print_output_text("unknown option `'\n");
                else
                    print_printf("unknown option `%c'\n", w1[1]);
                break;
        }
        return;
    }
    // Prints the read path on one line, joined by ":". A folder that is itself called "read" can
    // still be added with `path read r`.
    if (nargs == 1 && std::strcmp(w1, "read") == 0) {
        std::string line;
        for (size_t i = 0; i < read_path.size(); ++i) line += (i ? ":" : "") + read_path[i];
        print_output_string(line + "\n");
        return;
    }
    if (nargs == 1) {
        if (secure_mode_refuses("path")) return;
        add_through_path_command(w1, 'r');
        return;
    }
    // With a home of "/opt/p", `path PXHOME demos` adds "/opt/p/demos" to the read path.
    if (form == PathForm::under_home) {
        if (secure_mode_refuses("path")) return;
        add_through_path_command(installation_folder + "/" + w2, 'r');
        return;
    }
    // The length is tested first because strchr also finds the closing null, so an empty second
    // word would otherwise pass as a mode.
    if (std::strlen(w2) != 1 || !std::strchr("rwx", w2[0])) {
        report_message("!usage: path DIRECTORY r|w|x");
        return;
    }
    if (secure_mode_refuses("path")) return;
    add_through_path_command(w1, w2[0]);
}

void home_command() { print_output_string(installation_folder + "\n"); }

COMMAND_HANDLER(home_handler) { home_command(); }

void reset_temporary_location() { temporary_location.clear(); }
