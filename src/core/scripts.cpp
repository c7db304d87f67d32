#include "core/scripts.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "core/system_info.h"

using namespace core;

namespace core {
int reading_script = 0;
volatile sig_atomic_t scripts_enabled = 1;
std::string last_script_name;
}  // namespace core

// A script line is read in pieces of at most 279 characters.
static constexpr int kScriptLineSize = 280;
// Non-ASCII lines tolerated in one script before the rest of it is ignored.
static constexpr int kMaxBadLines = 10;

// ---------------------------------------------------------------------------
// Nesting guard shared by every form of script: a script that reads itself,
// directly or through others, would otherwise recurse without end.

static constexpr int kMaxScriptDepth = 64;
static int script_depth = 0;
// Set when the bound was hit: every script of that chain stops after its
// current line, until the outermost one has returned.
static bool script_unwinding = false;

// True when one more script may start; reports and starts the unwinding otherwise.
static bool enter_script(const std::string& name) {
    if (script_unwinding) return false;
    if (script_depth >= kMaxScriptDepth) {
        report_printf("!scripts nested more than %d deep, not running `%s'", kMaxScriptDepth, name.c_str());
        script_unwinding = true;
        return false;
    }
    ++script_depth;
    return true;
}

// Ends one script. A stop asked by one of its lines (`exit`, a failing
// `require`) stops only that script, not the command line that ran it.
static void leave_script() {
    if (--script_depth == 0) script_unwinding = false;
    command_status = 1;
}

// ---------------------------------------------------------------------------
// Script files

static int run_script_stream(FILE* f, const std::string& name);

// Counts LINE into BYTES_READ; false after the report once the script NAME has passed
// its limit (a file that grows while it runs, a line appending to it).
static bool script_within_limit(const char* line, long long& bytes_read, const std::string& name) {
    bytes_read += (long long)std::strlen(line);
    if (bytes_read <= kScriptFileSizeLimit) return true;
    report_printf("!script `%s' longer than %lld bytes, ignoring the rest", name.c_str(),
                  kScriptFileSizeLimit);
    return false;
}

int run_script_file(const char* name_in) {
    // The name often lives in the word buffers, which the script's lines overwrite.
    std::string name = name_in ? name_in : "";

    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0) {
        if (secure_mode_refuses("running Lua scripts")) return 1;
        execute_command_string(("lua run " + name).c_str());
        return 1;
    }
    if (!name.empty() && name[0] == ':') {
        run_internal_file(name.c_str() + 1);
        return 1;
    }
    if (!name.empty() && name[0] == '&') {
        if (name.size() > 1)
            run_command_file_in_folder(preferences_folder.empty() ? nullptr : preferences_folder.c_str(),
                                       name.c_str() + 1);
        else
            run_command_file_in_folder(resource_folder.empty() ? nullptr : resource_folder.c_str(),
                                       "plexorumrc.pxs");
        return 1;
    }

    if (!name.empty() && name[0] == '@') return run_own_script(name.c_str() + 1);

    FILE* f = nullptr;
    if (!open_regular_file_on_path(name.c_str(), "r", kScriptFileSizeLimit, &f)) return 0;
    return run_script_stream(f, name);
}

int run_own_script(const char* name_in) {
    const std::string name = name_in ? name_in : "";
    const std::string path = find_own_file(name, OwnFile::script);
    FILE* f = path.empty() ? nullptr : open_regular_file(path, "r", kScriptFileSizeLimit);
    if (!f) {
        if (path.empty()) report_formatted("!can't open file `%s'", name.c_str());
        return 0;
    }
    return run_script_stream(f, name);
}

// Runs the lines of the open script F (closed here); NAME is the name it was asked by.
static int run_script_stream(FILE* f, const std::string& name) {
    if (!enter_script(name)) {
        std::fclose(f);
        return 1;
    }
    last_script_name = name;
    if (prm::Debug) print_output_string("Reading input from file `" + name + "'.\n");

    ++reading_script;
    bad_input_line_count = 0;
    char line[kScriptLineSize];
    long long bytes_read = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (!scripts_enabled || !program_running) break;
        if (!script_within_limit(line, bytes_read, name)) break;
        if (execute_command_string(line) == 0) break;
        if (bad_input_line_count > kMaxBadLines) {
            report_message("File seems to contain non-ascii characters, ignoring remainder of file.");
            break;
        }
        if (script_unwinding) break;
    }
    std::fclose(f);
    --reading_script;
    leave_script();
    return 1;
}

int run_command_file_in_folder(const char* folder, const char* file) {
    if (!folder) return 0;
    std::string path = std::string(folder) + "/" + file;
    if (prm::Debug) write_text(stdout, ("Looking for `" + path + "' ... ").c_str());
    FILE* f = open_regular_file(path, "r", kScriptFileSizeLimit);
    if (prm::Debug) {
        write_text(stdout, f ? "found.\n" : "not found.\n");
        if (f)
            write_text(
                stdout,
                ("Reading file `" + std::string(file) + "' from directory `" + folder + "'.\n").c_str());
    }
    if (!f) return 0;
    if (!enter_script(path)) {
        std::fclose(f);
        return 1;
    }
    ++reading_script;
    char line[kScriptLineSize];
    long long bytes_read = 0;
    while (std::fgets(line, sizeof line, f) && script_within_limit(line, bytes_read, path)) {
        if (execute_command_string(line) == 0) break;
        if (script_unwinding) break;
    }
    std::fclose(f);
    --reading_script;
    leave_script();
    return 1;
}

// ---------------------------------------------------------------------------
// Scripts with arguments

void read_script_with_arguments(const std::string& file, const std::vector<std::string>& values) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(file.c_str(), "r", kScriptFileSizeLimit, &f)) return;
    std::string content;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && content.size() <= (size_t)kScriptFileSizeLimit)
        content.append(chunk, n);
    std::fclose(f);
    if (content.size() > (size_t)kScriptFileSizeLimit) {
        report_printf("!script `%s' longer than %lld bytes, not running it", file.c_str(),
                      kScriptFileSizeLimit);
        return;
    }

    // This call's own list: a kept line may itself run another `read` with arguments.
    std::vector<std::string> lines;
    std::vector<std::string> names;
    for (std::string& line : split_string("\n", content)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.compare(0, 8, "% PARAM ") == 0) {
            std::vector<std::string> pieces = split_string(" ", line);
            names.assign(pieces.begin() + 2, pieces.end());
        }
        replace_all_pairs(line, names, values);
        lines.push_back(line);
    }

    if (!enter_script(file)) return;
    for (const std::string& line : lines) {
        if (line == "exit") break;
        execute_command_string(line.c_str());
        if (script_unwinding) break;
    }
    leave_script();
}

// ---------------------------------------------------------------------------
// `read` and `echo`

COMMAND_HANDLER(read_command) {
    if (nargs == 0) return;
    if (nargs == 1) {
        run_script_file(words[1]);
    } else if (nargs == 2 && std::strcmp(words[2], "silent") == 0) {
        int saved = prm::silent;
        prm::silent = 1;
        run_script_file(words[1]);
        prm::silent = saved;
    } else {
        std::vector<std::string> values;
        for (int k = 2; k <= nargs; ++k) values.push_back(words[k]);
        read_script_with_arguments(words[1], values);
    }
}

COMMAND_HANDLER(echo_command) {
    if (nargs == 1 && std::strcmp(words[1], "-f") == 0) {
        print_output_text("\t");
        return;
    }
    if (nargs == 1 && std::strcmp(words[1], "-p") == 0) {
        print_output_string(prompt_text());
        return;
    }
    int first = 1;
    bool newline = true;
    if (nargs >= 1 && std::strcmp(words[1], "-n") == 0) {
        first = 2;
        newline = false;
    }
    std::string text;
    for (int k = first; k <= nargs; ++k) {
        if (k > first) text += ' ';
        text += std::strcmp(words[k], "\\f") == 0 ? last_script_name : std::string(words[k]);
    }
    if (newline) text += '\n';
    // Like any output, a line too long for the print routine is refused there.
    print_output_text(text.c_str());
}

// ---------------------------------------------------------------------------
// Internal files

static std::unordered_map<uint32_t, InternalFile> internal_files;
static std::unordered_map<std::string, uint32_t> internal_file_ids;
static uint32_t internal_file_counter = 0;

uint32_t create_internal_file(const char* name) {
    uint32_t id = ++internal_file_counter;
    internal_file_ids[name] = id;
    internal_files[id] = InternalFile{name, {}, true};
    return id;
}

uint32_t find_internal_file(const char* name) {
    auto it = internal_file_ids.find(name);
    if (it == internal_file_ids.end()) {
        report_printf("!can't find internal file `%s'", name);
        return 0;
    }
    return it->second;
}

void append_line_to_internal_file(uint32_t id, const char* line) {
    auto it = internal_files.find(id);
    if (it == internal_files.end() || !it->second.open) {
        report_printf("!internal file `%s' is closed",
                      it == internal_files.end() ? "" : it->second.name.c_str());
        return;
    }
    it->second.lines.push_back(line);
}

void append_line_to_internal_file_named(const char* name, const char* line) {
    uint32_t id = find_internal_file(name);
    if (id) append_line_to_internal_file(id, line);
}

void close_internal_file(uint32_t id) {
    auto it = internal_files.find(id);
    if (it != internal_files.end()) it->second.open = false;
}

void close_internal_file_named(const char* name) {
    uint32_t id = find_internal_file(name);
    if (id) close_internal_file(id);
}

bool run_internal_file(const char* name) {
    std::string key = name;
    uint32_t id = find_internal_file(key.c_str());
    if (!id) return false;
    if (!enter_script(":" + key)) return true;
    // Looked up again for every line: a line may append to the file, or clear the
    // tables (`reset`), which ends the run.
    for (size_t i = 0;; ++i) {
        auto it = internal_files.find(id);
        if (it == internal_files.end() || i >= it->second.lines.size()) break;
        std::string line = it->second.lines[i];
        execute_command_string(line.c_str());
        if (script_unwinding) break;
    }
    leave_script();
    return true;
}

void clear_internal_files() {
    internal_file_ids.clear();
    internal_files.clear();
}

// ---------------------------------------------------------------------------
// `file show NAME`: opens the file in the system's viewer.

static COMMAND_HANDLER(file_command) {
    if (nargs != 2 || std::strcmp(words[1], "show") != 0) return;
    if (secure_mode_refuses("file show")) return;
    std::string opener = system_opener;
    std::string target = words[2];
    write_text(stdout, (opener + " \"" + target + "\"\n").c_str());
    const char* argv[] = {opener.c_str(), target.c_str(), nullptr};
    run_system_command(argv);
}

void register_internal_file_commands() { register_command("file", file_command); }

void reset_scripts_enabled() { scripts_enabled = 1; }
