#include "core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "core/output.h"
#include "core/parameter_table.h"

using namespace core;

namespace {

// ---------------------------------------------------------------------------
// Where the file goes

bool entry_exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

enum class Target { usable, missing, refused };

// What the write path's open would make of one candidate, without creating anything.
Target try_target(const std::string& path) {
    if (prm::noclobber && !is_temporary_file_we_made(path) && entry_exists(path)) {
        print_output_string("file `" + path + "' already exists, ignoring save...\n");
        return Target::refused;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Target::missing;
        return ::access(path.c_str(), W_OK) == 0 ? Target::usable : Target::missing;
    }
    return ::access(folder_of(path).c_str(), W_OK | X_OK) == 0 ? Target::usable : Target::missing;
}

// The file the write path would open for the name: the temporary location first, then
// the write path's folders in order (an absolute name stands for itself). 0 when the
// name is refused (reported), -1 when no folder takes it.
int resolve_write_target(const char* name, std::string* path) {
    std::vector<std::string> candidates;
    if (!temporary_location.empty()) candidates.push_back(temporary_location + "/" + name);
    for (std::string& candidate : path_candidates(write_path, name))
        candidates.push_back(std::move(candidate));
    for (const std::string& candidate : candidates) {
        if (prm::Debug) print_output_string("trying to save to `" + candidate + "'...\n");
        const Target t = try_target(candidate);
        if (t == Target::refused) return 0;
        if (t == Target::usable) {
            *path = candidate;
            return 1;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// The fault seam of the tests

int fault_countdown = 0;

// True when this write or close is the one the test chose to fail.
bool fault_now() {
    if (fault_countdown <= 0) return false;
    if (--fault_countdown > 0) return false;
    errno = ENOSPC;
    return true;
}

// ---------------------------------------------------------------------------
// The stream

enum class Kind { replace, in_place, append };

struct Staged {
    int fd = -1;
    Kind kind = Kind::replace;
    std::string temporary;  // the new file beside the target (replace)
    std::string target;     // the file it is renamed over
    off_t old_size = 0;     // append: the length to cut back to
    bool created = false;   // append: the file did not exist before
    bool failed = false;
    bool discarded = false;
};

// The open streams, for discard_whole_file and the close at exit.
std::map<FILE*, Staged*>& open_streams() {
    static std::map<FILE*, Staged*> streams;
    return streams;
}

ssize_t staged_read(void* cookie, char* buffer, size_t size) {
    Staged* s = static_cast<Staged*>(cookie);
    for (;;) {
        const ssize_t n = ::read(s->fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

ssize_t staged_write(void* cookie, const char* data, size_t size) {
    Staged* s = static_cast<Staged*>(cookie);
    if (fault_now()) {
        s->failed = true;
        return -1;
    }
    size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(s->fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            s->failed = true;
            return -1;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

int staged_seek(void* cookie, off64_t* offset, int whence) {
    Staged* s = static_cast<Staged*>(cookie);
    const off_t at = ::lseek(s->fd, static_cast<off_t>(*offset), whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}

// Puts the file in place when everything went well, else leaves the old one.
int staged_close(void* cookie) {
    Staged* s = static_cast<Staged*>(cookie);
    bool ok = !s->failed && !s->discarded;
    if (ok && fault_now()) ok = false;
    if (!ok && s->kind == Kind::append && !s->created && ::ftruncate(s->fd, s->old_size) != 0) ok = false;
    if (::close(s->fd) != 0) ok = false;
    if (s->kind == Kind::replace) {
        if (ok && ::rename(s->temporary.c_str(), s->target.c_str()) != 0) ok = false;
        if (!ok) ::unlink(s->temporary.c_str());
    } else if (s->kind == Kind::append && s->created && !ok) {
        ::unlink(s->target.c_str());
    }
    const bool discarded = s->discarded;
    delete s;
    return ok || discarded ? 0 : -1;
}

void close_open_streams_at_exit() {
    while (!open_streams().empty()) {
        FILE* f = open_streams().begin()->first;
        std::fclose(f);  // removes itself from the table
    }
}

int close_and_forget(void* cookie) {
    for (auto it = open_streams().begin(); it != open_streams().end(); ++it)
        if (it->second == cookie) {
            open_streams().erase(it);
            break;
        }
    return staged_close(cookie);
}

mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file PATH names: a symbolic link stays a link, the file it leads to is replaced.
std::string file_named_by(const std::string& path) {
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

// Creates the new file that will replace PATH: beside the file PATH names, with the old
// file's mode (OLD, null when there is none) or the usual mode of a new file, its name
// ending in SUFFIX. The descriptor, with *TARGET and *TEMPORARY set; -1 when the folder
// takes no new file.
int create_beside(const std::string& path, const struct stat* old, const char* suffix, std::string* target,
                  std::string* temporary) {
    *target = file_named_by(path);
    *temporary = folder_of(*target) + "/.plexorum-XXXXXX" + suffix;
    const int fd = ::mkostemps(temporary->data(), static_cast<int>(std::strlen(suffix)), O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fchmod(fd, old ? (old->st_mode & 07777) : new_file_mode()) != 0) {
        ::close(fd);
        ::unlink(temporary->c_str());
        return -1;
    }
    if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid()))
        (void)!::fchown(fd, old->st_uid, old->st_gid);  // kept where the system lets us
    return fd;
}

// Opens the descriptor the stream writes to. False (errno set) when nothing was opened.
bool open_staged(const std::string& path, bool append, Staged* s) {
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (append) {
        s->kind = Kind::append;
        s->target = path;
        s->created = !exists;
        s->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (s->fd < 0) return false;
        struct stat now;
        if (::fstat(s->fd, &now) == 0 && S_ISREG(now.st_mode)) {
            s->old_size = now.st_size;
        } else {
            s->kind = Kind::in_place;  // a device: nothing to cut back
        }
        return true;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        s->kind = Kind::in_place;
        s->fd = ::open(path.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
        if (s->fd < 0) s->fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return s->fd >= 0;
    }
    s->target = path;
    s->fd = create_beside(path, exists ? &st : nullptr, "", &s->target, &s->temporary);
    if (s->fd < 0) {
        if (!exists) return false;
        // A folder that takes no new file: the file itself is written.
        s->kind = Kind::in_place;
        s->fd = ::open(path.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
        return s->fd >= 0;
    }
    return true;
}

}  // namespace

namespace {

bool whole_file_mode(const char* mode, bool* append) {
    *append = mode && mode[0] == 'a';
    return mode && (mode[0] == 'w' || *append) && std::strspn(mode + 1, "b") == std::strlen(mode + 1);
}

// The stream of a whole file at the path found; 0 after a report (unless QUIET).
int open_staged_stream(const char* name, const std::string& path, bool append, FILE** out, bool quiet) {
    Staged* s = new Staged;
    if (!open_staged(path, append, s)) {
        delete s;
        if (!quiet) report_formatted("!can't open file `%s'", name);
        return 0;
    }
    const cookie_io_functions_t functions = {staged_read, staged_write, staged_seek, close_and_forget};
    FILE* f = ::fopencookie(s, "w+", functions);
    if (!f) {
        s->discarded = true;
        staged_close(s);
        if (!quiet) report_formatted("!can't open file `%s'", name);
        return 0;
    }
    static const bool closed_at_exit = std::atexit(close_open_streams_at_exit) == 0;
    (void)closed_at_exit;
    open_streams()[f] = s;
    *out = f;
    return 1;
}

}  // namespace

int open_whole_file(const char* name, const char* mode, FILE** out, bool quiet) {
    if (out) *out = nullptr;
    bool append = false;
    if (!name || !name[0] || !out || !whole_file_mode(mode, &append)) {
        if (!quiet) report_formatted("!can't open file `%s'", name ? name : "");
        return 0;
    }
    std::string path;
    const int found = resolve_write_target(name, &path);
    if (found == 0) return 0;
    if (found < 0) {
        if (!quiet) report_formatted("!can't open file `%s'", name);
        return 0;
    }
    return open_staged_stream(name, path, append, out, quiet);
}

int open_whole_file_at(const char* path, const char* mode, FILE** out) {
    if (out) *out = nullptr;
    bool append = false;
    if (!path || !path[0] || !out || !whole_file_mode(mode, &append)) return 0;
    return open_staged_stream(path, path, append, out, true);
}

void discard_whole_file(FILE* f) {
    if (!f) return;
    const auto it = open_streams().find(f);
    if (it != open_streams().end()) it->second->discarded = true;
    std::fclose(f);
}

int write_file_whole(const char* name, bool append, const std::function<int(FILE*)>& writer) {
    FILE* f = nullptr;
    if (!open_whole_file(name, append ? "a" : "w", &f)) return 0;
    if (!writer(f)) {
        discard_whole_file(f);
        return 0;
    }
    return close_file_checked(f);
}

std::string make_file_beside(const std::string& path) {
    if (path.empty()) return "";
    if (prm::noclobber && entry_exists(path)) {
        print_output_string("file `" + path + "' already exists, ignoring save...\n");
        return "";
    }
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const size_t dot = path.rfind('.');
    const std::string suffix =
        dot != std::string::npos && path.find('/', dot) == std::string::npos ? path.substr(dot) : "";
    std::string target, temporary;
    const int fd = create_beside(path, exists ? &st : nullptr, suffix.c_str(), &target, &temporary);
    if (fd < 0) {
        report_formatted("!can't open file `%s'", path.c_str());
        return "";
    }
    ::close(fd);
    return temporary;
}

bool put_file_in_place(const std::string& temporary, const std::string& path) {
    const std::string target = file_named_by(path);
    struct stat st;
    if (::stat(temporary.c_str(), &st) != 0 || st.st_size == 0 ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void fail_nth_whole_file_operation(int n) { fault_countdown = n > 0 ? n : 0; }

bool whole_file_fault_pending() { return fault_countdown > 0; }
