/*
 * Keeps the password and key of the entangling exercise in a small text file and reads them back.
 * Reading collects the whole file and hands it to the parser, which starts from the defaults and
 * overwrites only what a valid line gives. Writing produces the two line forms that the parser
 * accepts. A password set for the session takes precedence over the file when code files ask for
 * one.
 */
#include "physics/entangling_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/files.h"
#include "core/output.h"
#include "core/resources.h"
#include "physics/codes.h"

using namespace physics;

namespace {

// Dropping "\r" too lets files with Windows line ends parse alike.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string entangling_settings_path() {
    if (core::preferences_folder.empty()) return "";
    return core::preferences_folder + "/" + kEntanglingSettingsFile;
}

EntanglingSettings parse_entangling_settings(const std::string& text) {
    EntanglingSettings settings;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        // For a last line without a newline, end is the text's size, so start passes it and the
        // loop ends.
        start = end + 1;
        // A bare "password" line has lost its trailing blank to trimming, so it does not match and
        // the default stays. Of several valid lines the last one wins.
        if (line.rfind("password ", 0) == 0) {
            const std::string password = trimmed(line.substr(9));
            if (!password.empty()) settings.password = password;
        } else if (line.rfind("key ", 0) == 0) {
            const std::string digits = trimmed(line.substr(4));
            char* stop = nullptr;
            errno = 0;
            const long long key = std::strtoll(digits.c_str(), &stop, 10);
            // Refuses trailing characters ("12x") and, through errno, numbers too large for long
            // long.
            if (!digits.empty() && *stop == '\0' && errno == 0 && key >= 0 && key <= 99999999)
                settings.key = key;
        }
    }
    return settings;
}

EntanglingSettings read_entangling_settings() {
    const std::string path = entangling_settings_path();
    if (path.empty()) return {};
    FILE* file = open_regular_file(path, "r", kTextFileSizeLimit);
    if (!file) return {};
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
    EntanglingSettings settings = parse_entangling_settings(text);
    settings.from_file = true;
    return settings;
}

bool write_entangling_settings(const EntanglingSettings& settings) {
    const std::string path = entangling_settings_path();
    if (path.empty()) {
        report_message("!no preferences folder for the entangling settings");
        return false;
    }
    // created private; an older file of looser mode is made private before it is written
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The mode given to open counts only when the file is created, hence the fchmod for an
    // existing one.
    if (fd < 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        if (fd >= 0) ::close(fd);
        report_formatted("!can't write the entangling settings `%s'", path.c_str());
        return false;
    }
    FILE* file = ::fdopen(fd, "w");
    if (!file) {
        ::close(fd);
        report_formatted("!can't write the entangling settings `%s'", path.c_str());
        return false;
    }
    // The zero padding turns 42 into 00000042, which the parser reads back as 42 because it fixes
    // base 10.
    std::fprintf(file, "password %s\nkey %08lld\n", settings.password.c_str(), settings.key);
    return close_file_checked(file) != 0;
}

std::string entangling_password_for_files() {
    if (!entangling_password.empty()) return entangling_password;
    const EntanglingSettings settings = read_entangling_settings();
    // The password field alone cannot show whether a file was read, as it starts with a default;
    // from_file decides.
    return settings.from_file ? settings.password : "a";
}

void set_entangling_password(const std::string& password) { entangling_password = password; }
