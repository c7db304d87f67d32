/*
 * Prepares the per-user folder under HOME and runs the resource scripts at start-up.
 * open_preferences_folder returns whether the folder is there and leaves its path in
 * message_buffer, but does not fill preferences_folder. read_resource_files skips the user's
 * script while that string is empty, so it has to be set in between. The remaining functions build
 * text: the default script, an escaped path and a layout file name.
 */
#include "core/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/system_info.h"

using namespace core;

namespace core {
std::string preferences_folder;
std::string pref_folder_escaped;
int preferences_trace = 0;
}  // namespace core

namespace {

constexpr const char* kResourceFileName = "plexorumrc.pxs";
constexpr const char* kPreferencesFolderName = ".Plexorum";

// Progress lines of this file go straight to standard output, only while tracing.
void trace(const std::string& text) {
    if (preferences_trace) write_text(stdout, text.c_str());
}

// The commented default of the user's resource file.
std::string default_user_resource_text(const std::string& folder) {
    std::string t;
    auto line = [&t](const std::string& s) { t += s + "\n"; };
    line("% This is your User Plexorum Resource file `plexorumrc.pxs'");
    line("% created on " + format_current_date());
    line("% and located in the folder " + folder);
    line("");
    line("% Put any customizations to Plexorum defaults in here that you");
    line("% want to apply to all Plexorum sessions.");
    line("");
    line("% Note that this file is not altered in any way when you upgrade");
    line("% to a newer version of Plexorum.");
    line("");
    line("% USER CUSTOMIZATIONS");
    line("");
    line("% RESET");
    line("% The alias below is called after a `reset' or a `reset all' and is");
    line("% initially set to the `noop' command, which does nothing (`no operation').");
    line("% You can use this alias to customize Plexorum settings to your liking.");
    line("% For example if you want to change the default colour you could do something like");
    line("% alias .user-reset \"hstart = 77\"");
    line("");
    // Apart from blank lines, this alias and the closing `silent = false` are the lines not
    // commented out, so a new file changes little until the user edits it.
    line("alias .user-reset \"noop\"");
    line("");
    line("% Note that the alias can be to set a single parameter as in the above example");
    line("% or it can run an arbitrary Plexorum or Lua script.");
    line("");
    line("% IMAGES");
    line("% Uncomment the following and change the paths to enable the pdfout command");
    line("% and super-luxo PNG output with lximgout.");
    line("%pdfout -path /Library/TeX/texbin/epspdf     % path to a converter between EPS and PDF");
    line("%lximgout -path /opt/local/bin/convert       % path to convert program in ImageMagick");
    line("");
    line(" ");
    line("");
    line("silent = false");
    return t;
}

// Writes the default user resource file; never replaces a file that is already there
// (one that exists but could not be read, say).
void create_default_user_resource_file(const std::string& folder) {
    const std::string path = folder + "/" + kResourceFileName;
    // O_EXCL makes the test for an existing file and the creation one step, so a file that appears
    // in between is not overwritten. Any failure, such as an unwritable folder, ends quietly
    // without a default file.
    int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return;
    FILE* f = ::fdopen(fd, "w");
    // Without a stream nothing else owns the descriptor, so it is closed here; after success it
    // belongs to f.
    if (!f) {
        ::close(fd);
        return;
    }
    const std::string text = default_user_resource_text(folder);
    std::fwrite(text.data(), 1, text.size(), f);
    close_file_checked(f);
}

}  // namespace

bool open_preferences_folder() {
    preferences_trace |= prm::Debug;
    trace("open_preferences_folder ():\n");
    if (!home_variable) {
        trace("environment variable `HOME' not set\n");
        return false;
    }
    const std::string path = std::string(home_variable) + "/" + kPreferencesFolderName;
    // Stored before the folder is tried, so the path is there after a failure too, except when
    // HOME is unset.
    std::snprintf(message_buffer, sizeof message_buffer, "%s", path.c_str());
    trace("Looking for application folder `" + path + "'.\n");
    if (secure_mode) {
        // a -securely session creates nothing in the user's home
        struct stat st;
        const bool there = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        trace(there ? "Folder exists\n" : "Path not found\n");
        return there;
    }
    // Creating first and sorting out errno afterwards leaves no gap between a check and the
    // creation.
    if (::mkdir(path.c_str(), 0700) == 0) {
        trace("Folder created successfully\n");
        return true;
    }
    if (errno == EEXIST) {
        struct stat st;
        // EEXIST also comes for a plain file of that name, hence the type check; stat follows
        // links, so a link to a folder counts.
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            trace("Folder exists\n");
            return true;
        }
        // Something that is not a folder has the name.
        trace("errno not expected value\n");
        return false;
    }
    // mkdir makes one level only, so this means that the home folder itself is missing.
    if (errno == ENOENT) {
        trace("Path not found\n");
        return false;
    }
    trace("errno not expected value\n");
    return false;
}

std::string escape_command_specials(const char* text) {
    if (!text) {
        report_message("!impossible situation");
        exit_program();
    }
    std::string escaped;
    for (const char* p = text; *p; ++p) {
        // "#" is escaped as well, so a literal "#20" becomes "#2320" and stays distinct from an
        // escaped blank. "My 50%" gives "My#2050#25".
        if (*p == ' ' || *p == '#' || *p == '%') {
            char code[4];
            std::snprintf(code, sizeof code, "#%02x", static_cast<unsigned char>(*p));
            escaped += code;
        } else {
            escaped += *p;
        }
    }
    return escaped;
}

std::string window_layout_file_name(int width, int height) {
    char name[100];
    // A null suffix leaves two underscores in a row, as in "winlayout__1440x900.pxs".
    std::snprintf(name, sizeof name, "%s_%s_%dx%d.pxs", "winlayout", build_suffix ? build_suffix : "", width,
                  height);
    return name;
}

void read_resource_files() {
    if (prm::Debug) write_text(stdout, "\nLooking for `plexorumrc.pxs' files...\n");
    // A missing script here gives the warning, but start-up goes on with the other two folders.
    // The working folder comes last, so its settings can override earlier ones.
    if (!run_command_file_in_folder(resource_folder.empty() ? nullptr : resource_folder.c_str(),
                                    kResourceFileName))
        write_text(
            stderr,
            "\n  *** `plexorumrc.pxs' file not found!\n  *** Plexorum may not be properly installed.\n");
    if (!preferences_folder.empty()) {
        // The default is written after the attempt to run it, so a newly created file first takes
        // effect at the next start.
        if (!run_command_file_in_folder(preferences_folder.c_str(), kResourceFileName) && !secure_mode)
            create_default_user_resource_file(preferences_folder);
    }
    run_command_file_in_folder(".", kResourceFileName);
}
