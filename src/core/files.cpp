/*
 * Opens files by name along the search paths, and creates, names and deletes the temporary files
 * of this run. The path-searching openers end in open_on_path, which tries the temporary location,
 * then the path that the mode selects, then, on request, the home folder; each candidate goes
 * through try_candidate. The one-shot flags and message_buffer are shared global state, so set a
 * flag right before the call it is meant for. Temporary files need choose_scratch_folder to have
 * run first. Their names are remembered in temporary_names_made, which lets a later save reopen
 * them under `noclobber`.
 */
#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/home.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"

using namespace core;

namespace core {
int report_open_failures = 1;
int want_found_path = 0;
}  // namespace core

void quiet_next_open_failure() { report_open_failures = 0; }
void request_found_path_on_next_open() { want_found_path = 1; }

void forget_found_path_request() { want_found_path = 0; }
namespace core {
int try_home_folder_once = 0;
}  // namespace core
void try_home_folder_on_next_open() { try_home_folder_once = 1; }

namespace core {
std::string scratch_folder;
// Stays within 0 to 99, because it becomes the two-digit end of a temporary file name.
int temporary_file_counter = 0;
}  // namespace core

namespace {

// Names of the temporary files this run created; saving over them again is ours to do.
std::set<std::string> temporary_names_made;

// Tried first in each folder; choose_scratch_folder falls back to a name with the process id when
// this one is taken.
constexpr const char* kScratchProbeName = "PXxwrwye.tmp";

// The difference between the two failures steers the search: after missing the next candidate is
// tried, while refused has already been reported and ends the whole search at once.
enum class Attempt { opened, missing, refused };

// Any directory entry at PATH (a dangling link counts): what `noclobber` protects.
bool entry_exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// What a reader of whole files accepts; null for every other open.
struct WholeFileRule {
    // Inclusive: a file of exactly this many bytes is still accepted.
    long long limit;
    // Only noted while searching, because a later folder of the path may still hold a proper file
    // of that name; the report waits until the search has failed.
    bool saw_folder = false;
};

// Opens one candidate for reading without blocking (a FIFO with no writer would wait),
// then looks at what it is. A folder never counts as a file; a reader of whole files
// takes only a regular file within its limit.
Attempt try_reading_candidate(const std::string& path, const char* mode, WholeFileRule* whole, FILE** out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Every failure to open counts as missing, a lack of permission too, so the search goes on to
    // the next folder.
    if (fd < 0) return Attempt::missing;
    struct stat st;
    // The checks look at the open descriptor and not at the path, so they describe the very file
    // that will be read even if the name is replaced in the meantime.
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || S_ISDIR(st.st_mode)) {
        if (whole && known) whole->saw_folder = true;
        ::close(fd);
        return Attempt::missing;
    }
    if (whole && (!S_ISREG(st.st_mode) || (long long)st.st_size > whole->limit)) {
        ::close(fd);
        if (!S_ISREG(st.st_mode))
            report_printf("!can't read `%s': not a regular file", path.c_str());
        else
            report_printf("!can't read `%s': larger than %lld bytes", path.c_str(), whole->limit);
        return Attempt::refused;
    }
    // O_NONBLOCK was wanted for the opening only. Left on, a read from a FIFO or a terminal could
    // fail with EAGAIN instead of waiting for data.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = ::fdopen(fd, mode);
    if (!f) {
        ::close(fd);
        return Attempt::missing;
    }
    *out = f;
    return Attempt::opened;
}

// Opens one candidate. Writes honour `noclobber`.
Attempt try_candidate(const std::string& path, const char* mode, bool writing, WholeFileRule* whole,
                      FILE** out) {
    // Plain reading modes go the non-blocking way; "w", "a" and "r+" reach the fopen below, where
    // WHOLE plays no part.
    if (!writing && !std::strchr(mode, '+')) return try_reading_candidate(path, mode, whole, out);
    // Temporary files are exempt because they exist from the moment their name is made, so the
    // first save into one would otherwise be ignored. The refusal also keeps the save from
    // slipping into a later folder of the write path.
    if (writing && prm::noclobber && !is_temporary_file_we_made(path) && entry_exists(path)) {
        print_output_string("file `" + path + "' already exists, ignoring save...\n");
        return Attempt::refused;
    }
    FILE* f = std::fopen(path.c_str(), mode);
    if (f && !writing) {
        struct stat st;
        if (::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
            std::fclose(f);
            f = nullptr;
        }
    }
    if (!f) return Attempt::missing;
    *out = f;
    return Attempt::opened;
}

// Creates PATH afresh, owner-only; -1 (errno EEXIST) when something is already there.
int create_exclusively(const std::string& path) {
    return ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
}

// The host name as it may stand inside a file name.
std::string host_name_for_files() {
    std::string host = host_name ? host_name : "";
    // A slash would turn the rest of the name into a path through a folder that need not exist.
    for (char& c : host)
        if (c == '/') c = '_';
    return host;
}

// Creates the next free temporary file; returns its descriptor (or -1 after a report)
// and its name.
int create_next_temporary_file(std::string& name_out) {
    // The result -2 is apart from -1 so that open_temporary_file can fall back to the fixed name;
    // no file has been created in this case.
    if (scratch_folder.empty()) {
        report_message("!Warning: no scratch directory found!");
        name_out = "PXxyz.tmp";
        return -2;
    }
    const std::string host = host_name_for_files();
    // A hundred tries reach each two-digit number once, wherever the counter stands: starting at
    // 98 they go 98, 99, 00, 01 and so on up to 97.
    for (int tries = 0; tries < 100; ++tries) {
        char name[1100];
        std::snprintf(name, sizeof name, "%s/PX%d%s%02d", scratch_folder.c_str(),
                      static_cast<int>(::getpid()), host.c_str(), temporary_file_counter);
        // Advanced before the attempt, so a number that is taken is not tried again on the next
        // round.
        temporary_file_counter = (temporary_file_counter + 1) % 100;
        int fd = create_exclusively(name);
        if (fd >= 0) {
            name_out = name;
            temporary_names_made.insert(name_out);
            if (prm::Debug) print_output_string("Using temp file `" + name_out + "'.\n");
            return fd;
        }
        // Only a taken name is worth another number; a full disk or a folder without write
        // permission would fail the same way each time.
        if (errno != EEXIST) break;
    }
    name_out.clear();
    report_formatted("!can't create a temporary file in `%s'", scratch_folder.c_str());
    return -1;
}

}  // namespace

// NAME must not be null once PATH has entries. With the path {".", "/a"} the name "k.txt" gives
// "k.txt" and "/a/k.txt", while "/b/k.txt" gives just itself, however many folders there are.
std::vector<std::string> path_candidates(const std::vector<std::string>& path, const char* name) {
    std::vector<std::string> candidates;
    if (path.empty()) return candidates;
    if (name[0] == '/') {
        candidates.emplace_back(name);
    } else {
        for (const std::string& folder : path)
            candidates.push_back(folder == "." ? std::string(name) : folder + "/" + name);
    }
    return candidates;
}

namespace {

// The search behind both public openers; WHOLE is null unless the caller reads whole files. The
// order of the steps decides which of several files with the same name wins. A refusal returns 0
// at any step, and its message appears even when report_open_failures is 0.
int open_on_path(const char* name, const char* mode, WholeFileRule* whole, FILE** out) {
    // Whatever happens, the next call reports its failures again.
    struct ReportAgain {
        // Done in a destructor so that the early returns below restore the flag too.
        ~ReportAgain() { report_open_failures = 1; }
    } report_again;

    if (out) *out = nullptr;
    const size_t mode_length = mode ? std::strlen(mode) : 0;
    // The length is checked first, so mode[0] is a real character and the mode fits open_mode with
    // its null. "rb+" passes, since both characters after the "r" are among "b+"; "rt" fails,
    // since none of its one is.
    const bool mode_ok = mode_length >= 1 && mode_length <= 3 && std::strchr("rwax", mode[0]) &&
                         std::strspn(mode + 1, "b+") == mode_length - 1;
    if (!name || !out || !mode_ok) {
        if (report_open_failures) report_formatted("!can't open file `%s'", name ? name : "");
        return 0;
    }

    char open_mode[4];
    std::snprintf(open_mode, sizeof open_mode, "%s", mode);
    const bool executable = open_mode[0] == 'x';
    // The "x" selects the executable path only; fopen and fdopen get "r", or "rb" for "xb".
    if (executable) open_mode[0] = 'r';
    const bool writing = open_mode[0] == 'w' || open_mode[0] == 'a';

    std::string found;
    bool opened = false;

    if (!temporary_location.empty()) {
        const std::string path = temporary_location + "/" + name;
        // "x" is no open mode: executables are never taken from the temporary location.
        Attempt a = executable ? Attempt::missing : try_candidate(path, open_mode, writing, whole, out);
        if (prm::Debug) write_text(stderr, ("opened from temporary location `" + path + "'\n").c_str());
        if (a == Attempt::refused) return 0;
        if (a == Attempt::opened) {
            opened = true;
            found = path;
        }
    }

    if (!opened) {
        const std::vector<std::string>& path =
            open_mode[0] == 'r' ? (executable ? executable_path : read_path) : write_path;
        for (const std::string& candidate : path_candidates(path, name)) {
            if (prm::Debug) {
                print_output_string(writing ? "trying to save to `" + candidate + "'...\n"
                                            : "looking for `" + candidate + "'\n");
                if (prm::Debug > 999) write_text(stdout, ("try `" + candidate + "'\n").c_str());
            }
            Attempt a = try_candidate(candidate, open_mode, writing, whole, out);
            if (a == Attempt::refused) return 0;
            if (prm::Debug > 999)
                write_text(stdout,
                           ((a == Attempt::opened ? "found `" : "not found `") + candidate + "'\n").c_str());
            if (a == Attempt::opened) {
                opened = true;
                found = candidate;
                break;
            }
        }
    }

    if (!opened && try_home_folder_once) {
        try_home_folder_once = 0;
        const std::string path = installation_folder + "/" + name;
        Attempt a = try_candidate(path, open_mode, writing, whole, out);
        if (a == Attempt::refused) return 0;
        if (a == Attempt::opened) {
            opened = true;
            found = path;
        }
    }

    if (!opened) {
        // A folder met on the way is reported even in quiet mode, but only to readers of whole
        // files; other callers get the ordinary message or silence.
        if (whole && whole->saw_folder)
            report_formatted("!can't read `%s': not a regular file", name);
        else if (report_open_failures == 1)
            report_formatted("!can't open file `%s'", name);
        return 0;
    }
    if (want_found_path) {
        std::snprintf(message_buffer, sizeof message_buffer, "%s", found.c_str());
        want_found_path = 0;
    }
    return 1;
}

}  // namespace

int open_file_on_path(const char* name, const char* mode, FILE** out) {
    return open_on_path(name, mode, nullptr, out);
}

// A mode that could write is replaced by an empty one, which fails the mode check in open_on_path:
// the caller gets 0 and the usual report, and no file is touched.
int open_regular_file_on_path(const char* name, const char* mode, long long limit, FILE** out) {
    WholeFileRule rule{limit};
    // only reading modes: a writer or an updater never takes this way
    if (!mode || mode[0] != 'r' || std::strchr(mode, '+')) mode = "";
    return open_on_path(name, mode, &rule, out);
}

// Bypasses open_on_path, so the one-shot flags are neither used nor reset. try_reading_candidate
// reports wrong kinds and sizes itself but only notes a folder, hence the extra report here.
FILE* open_regular_file(const std::string& path, const char* mode, long long limit) {
    WholeFileRule rule{limit};
    FILE* f = nullptr;
    if (!mode || mode[0] != 'r' || std::strchr(mode, '+')) return nullptr;
    if (try_reading_candidate(path, mode, &rule, &f) == Attempt::opened) return f;
    if (rule.saw_folder) report_printf("!can't read `%s': not a regular file", path.c_str());
    return nullptr;
}

int open_regular_file_on_path_quietly(const char* name, const char* mode, long long limit, FILE** out) {
    report_open_failures = 0;
    return open_regular_file_on_path(name, mode, limit, out);
}

int open_file_on_path_quietly(const char* name, const char* mode, FILE** out) {
    report_open_failures = 0;
    return open_file_on_path(name, mode, out);
}

int file_exists_on_read_path(const char* name) {
    FILE* f = nullptr;
    if (!open_file_on_path_quietly(name, "r", &f)) return 0;
    std::fclose(f);
    return 1;
}

void find_file_on_read_path(std::string& path_out, const char* name, bool& found) {
    path_out.clear();
    found = false;
    FILE* f = nullptr;
    want_found_path = 1;
    if (!open_file_on_path(name, "r", &f)) return;
    // Copied out at once, because message_buffer is shared and its content lasts only until the
    // next use.
    path_out = message_buffer;
    std::fclose(f);
    found = true;
}

bool is_plain_file_name(const char* name) {
    // Refusing a leading dot also rules out "." and "..".
    return name && name[0] != '\0' && name[0] != '.' && std::strchr(name, '/') == nullptr;
}

int close_file_checked(FILE* f) {
    // A write that failed earlier leaves the error flag even when the final flush succeeds.
    const bool failed = !f || std::fflush(f) != 0 || std::ferror(f) != 0;
    // fclose stands before the test of failed, so a stream that already had an error is closed all
    // the same. F must not be used afterwards, whatever the result.
    if (!f || std::fclose(f) != 0 || failed) {
        report_message("!Error closing file");
        return 0;
    }
    return 1;
}

// FOLDER is joined as it stands, without a search along the read path. A null OUT means standard
// output. Lines longer than 199 characters arrive in several pieces, which join up again because
// nothing is added between them.
void copy_text_file_to(const char* folder, const char* name, FILE* out) {
    if (!name) return;
    const std::string path = folder ? std::string(folder) + "/" + name : std::string(name);
    FILE* in = std::fopen(path.c_str(), "r");
    if (!in) {
        report_formatted("!can't find file %s", name);
        return;
    }
    if (!out) out = stdout;
    char piece[200];
    while (std::fgets(piece, sizeof piece, in)) {
        if (out == stdout)
            print_output_text(piece);
        else
            std::fputs(piece, out);
    }
    std::fclose(in);
}

std::string system_temporary_folder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string folder = tmpdir && *tmpdir ? tmpdir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Tests each folder by really creating a file in it, which covers permissions, read-only disks and
// missing folders in one go. The probe outlives the lambda so that the end of the function can
// delete it; when both folders fail it is emptied, and scratch_folder is left as it was.
void choose_scratch_folder() {
    if (prm::Debug) print_output_text("Trying to find scratch directory ... ");
    // The probe is created exclusively; when a probe of that name is already there
    // (another copy starting up, or a leftover of someone else) a name of our own is used.
    std::string probe;
    auto can_create_in = [&probe](const std::string& folder) {
        std::string prefix;
        if (folder != ".") {
            prefix = folder;
            prefix += '/';
        }
        probe = prefix + kScratchProbeName;
        int fd = create_exclusively(probe);
        if (fd < 0 && errno == EEXIST) {
            // With process id 4711 the second name is PXxwrwye4711.tmp.
            probe = prefix + "PXxwrwye" + std::to_string(::getpid()) + ".tmp";
            fd = create_exclusively(probe);
        }
        if (fd < 0) return false;
        ::close(fd);
        return true;
    };
    const std::string system_folder = system_temporary_folder();
    if (can_create_in(system_folder)) {
        scratch_folder = system_folder;
        if (prm::Debug) print_output_string("using " + system_folder + ".\n");
    } else if (can_create_in(".")) {
        scratch_folder = std::string(".");
        if (prm::Debug) print_output_text("using current directory.\n");
    } else {
        probe.clear();
    }
    if (prm::Debug) {
        print_output_string("Found scratch directory >" + scratch_folder + "<\n");
        if (!probe.empty()) {
            const std::string shown = probe.find('/') == std::string::npos ? "./" + probe : probe;
            print_output_string("Removing temporary file `" + shown + "'.\n");
        }
    }
    if (!probe.empty()) ::unlink(probe.c_str());
}

// Closing the descriptor leaves the empty file in place, which holds the name. After a failure
// NAME_OUT is empty, and without a scratch folder it is the fixed fallback name with no file
// behind it.
void make_temporary_file_name(std::string& name_out) {
    int fd = create_next_temporary_file(name_out);
    if (fd >= 0) ::close(fd);
}

FILE* open_temporary_file(std::string& name_out, const char* mode) {
    int fd = create_next_temporary_file(name_out);
    if (fd == -1) return nullptr;
    if (fd == -2) {
        // No scratch folder: the fixed fallback name in the working folder.
        FILE* f = std::fopen(name_out.c_str(), mode);
        if (!f) report_formatted("!can't open file `%s'", name_out.c_str());
        return f;
    }
    // The descriptor was opened for reading and writing, so it suits "w" as well as "w+". fdopen
    // does not truncate, which makes no difference to a file just created.
    FILE* f = ::fdopen(fd, mode);
    if (!f) {
        ::close(fd);
        report_formatted("!can't open file `%s'", name_out.c_str());
    }
    return f;
}

bool is_temporary_file_we_made(const std::string& name) { return temporary_names_made.count(name) != 0; }

void remove_temporary_files(const char* prefix) {
    if (!prefix) {
        report_message("!remove_temporary_files() passed a null pointer.");
        return;
    }
    // High debug levels keep the files so that they can be looked at after the run.
    if (prm::Debug > 100) {
        report_formatted("!Not removing temporary file `%s'.", prefix);
        return;
    }
    const std::string text(prefix);
    const size_t slash = text.rfind('/');
    // "/tmp/PX12" gives the folder "/tmp" and the stem "PX12"; "/PX12" gives "/" and "PX12";
    // "PX12" alone is looked for in the working folder.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : text.substr(0, slash));
    const std::string stem = slash == std::string::npos ? text : text.substr(slash + 1);
    // An empty stem would match every file of the folder.
    if (stem.empty()) return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (struct dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, stem.c_str(), stem.size()) != 0) continue;
        // Rebuilt in the spelling of PREFIX, without a "./" that was not there, since
        // temporary_names_made compares names as text.
        const std::string path = (slash == std::string::npos ? std::string()
                                  : folder == "/"            ? "/"
                                                             : folder + "/") +
                                 entry->d_name;
        struct stat st;
        // lstat looks at a link itself, so a link to a folder is deleted like a file while a real
        // folder is left alone.
        if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) temporary_names_made.erase(path);
    }
    ::closedir(dir);
}

// The unit is chosen from the exact count and the rounding comes after, so 999999 gives "1000k"
// and 9999999 gives "10.00M". Within a unit the decimals shrink as the number grows: 1234567 gives
// "1.23M" and 12345678 gives "12.3M".
std::string format_count_kmg(std::int64_t count) {
    char text[64];
    const double n = static_cast<double>(count);
    if (count <= 999999)
        std::snprintf(text, sizeof text, "%.0fk", n / 1000.0);
    else if (count <= 9999999)
        std::snprintf(text, sizeof text, "%.2fM", n / 1000000.0);
    else if (count <= 99999999)
        std::snprintf(text, sizeof text, "%.1fM", n / 1000000.0);
    else if (count <= 999999999)
        std::snprintf(text, sizeof text, "%.0fM", n / 1000000.0);
    else
        std::snprintf(text, sizeof text, "%.3fG", n / 1000000000.0);
    return text;
}
