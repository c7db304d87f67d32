// catgen: the catalogue generator. Stage 1 writes a start polygon for every entry of the table in
// plain coordinates; stage 2 relaxes each one with the workbench itself (one `plexorum
// -nographics` per entry, several at a time) and saves it under the entry's name.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_table.h"
#include "start_polygon.h"

namespace {

void usage() {
    std::fprintf(
        stderr,
        "usage: catgen [--table FILE] [--out DIR] [--only \"NAME ...\"] [--jobs N] [--plexorum PROGRAM]\n"
        "              [--start-only]\n");
}

// `entry` points into the table vector held by main, so that vector must not grow or be destroyed
// while jobs exist.
struct Job {
    const CatalogueEntry* entry = nullptr;
    int beads = 0;
    std::string log_path, start_path;
};

// The script of one entry: relaxed knots and links, circles as they are.
std::string entry_script(const CatalogueEntry& entry) {
    // The names are bare because the program runs inside the output directory, where main has put
    // the .start file.
    const std::string start = entry.name + ".start";
    if (entry.pd.empty()) return "init\nload " + start + "\nfitto 10\nsave " + entry.name + "\n";
    // Each `safe -s` should put one true or false into the log; main expects exactly two answers
    // for such an entry, so a change in their number here must be matched there.
    return "init\nload " + start + "\nsafe -s\nago 250\nsafe -s\nfitto 10\nsave " + entry.name + "\n";
}

// Starts the program in `dir` with the script on its standard input and its output in the log.
pid_t start_program(const std::string& program, const std::string& dir, const std::string& script,
                    const std::string& log_path) {
    int input[2];
    if (pipe(input) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(input[0]);
        close(input[1]);
        return -1;
    }
    if (pid == 0) {
        // The log is opened before the chdir, so a relative log path still counts from the
        // caller's directory, as it does for the start file. The program path is used after the
        // chdir: a relative one counts from `dir`, and execv makes no search along PATH.
        const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit leaves without flushing the stdio buffers copied from the parent, which would
        // otherwise print pending text twice. The 127 reaches main as a non-zero status, as it
        // does when execv fails.
        if (log < 0 || chdir(dir.c_str()) != 0) _exit(127);
        dup2(input[0], 0);
        dup2(log, 1);
        dup2(log, 2);
        close(input[0]);
        // If the child kept its own copy of the write end, its standard input would never reach
        // end of file.
        close(input[1]);
        close(log);
        char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-nographics"), nullptr};
        execv(program.c_str(), argv);
        _exit(127);
    }
    close(input[0]);
    // the script is far smaller than a pipe's buffer
    const ssize_t written = write(input[1], script.data(), script.size());
    // Closing marks the end of the script, which has no quit command of its own. It also happens
    // before the next fork, so no later child inherits this write end and holds the input open.
    close(input[1]);
    if (written != static_cast<ssize_t>(script.size())) return -1;
    return pid;
}

// Reads a finished run's log: the answers of `safe -s` and whether any line reports an error.
struct RunResult {
    std::vector<std::string> answers;
    std::string error_line;
};

// A log that can't be opened gives no answers and no error line; main still fails such a knot or
// link, since it expects two answers.
RunResult read_log(const std::string& path) {
    RunResult r;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Input comes from a pipe, so prompts can pile up in front of an answer on one line:
        // "Plexorum> Plexorum> true" must be reduced to "true" before the exact comparison below.
        const std::string prompt = "Plexorum> ";
        for (std::size_t at; (at = line.find(prompt)) != std::string::npos;) line.erase(at, prompt.size());
        if (line == "true" || line == "false") r.answers.push_back(line);
        // Only the first error line is kept. The marker counts at the start of a line or after a
        // blank, and needs a blank after it.
        if (r.error_line.empty() && (line.find(" *** ") != std::string::npos || line.rfind("*** ", 0) == 0))
            r.error_line = line;
    }
    return r;
}

}  // namespace

// Returns 0 when everything succeeded, 1 when the table can't be read or any entry failed, 2 for
// bad arguments.
int main(int argc, char** argv) {
    std::string table = CATGEN_DEFAULT_TABLE, out_dir = CATGEN_DEFAULT_OUT, program = CATGEN_DEFAULT_PLEXORUM;
    std::set<std::string> only;
    int jobs = 8;
    bool start_only = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--start-only") {
            start_only = true;
        } else if ((arg == "--table" || arg == "--out" || arg == "--only" || arg == "--jobs" ||
                    arg == "--plexorum") &&
                   i + 1 < argc) {
            // An option that takes a value but comes last fails the i + 1 < argc test above and
            // ends in the usage message.
            const std::string value = argv[++i];
            if (arg == "--table") {
                table = value;
            } else if (arg == "--out") {
                out_dir = value;
            } else if (arg == "--plexorum") {
                program = value;
            } else if (arg == "--jobs") {
                // atoi gives 0 for text that is no number, so the test below refuses that along
                // with zero and negative counts.
                jobs = std::atoi(value.c_str());
                if (jobs < 1) {
                    usage();
                    return 2;
                }
            } else {
                // One value may hold several names, and a repeated --only adds to the set instead
                // of replacing it.
                std::istringstream words(value);
                std::string word;
                while (words >> word) only.insert(word);
            }
        } else {
            usage();
            return 2;
        }
    }
    std::vector<CatalogueEntry> entries;
    std::string error;
    if (!read_catalogue_table(table, entries, error)) {
        std::fprintf(stderr, "catgen: %s\n", error.c_str());
        return 1;
    }
    // A value already in the environment wins; the programs started later inherit it through
    // execv.
    if (!getenv("PLEXORUM_HOME")) setenv("PLEXORUM_HOME", CATGEN_DEFAULT_HOME, 1);

    // Stage 1: the start polygons.
    int failures = 0;
    std::set<std::string> seen;
    std::vector<Job> todo;
    for (const CatalogueEntry& entry : entries) {
        if (!only.empty() && !only.count(entry.name)) continue;
        // Recorded before the polygon is built, so an entry that fails there isn't reported a
        // second time as missing from the table.
        seen.insert(entry.name);
        StartPolygon polygon;
        if (!entry_start_polygon(entry, polygon, error)) {
            std::fprintf(stderr, "catgen: %s: %s\n", entry.name.c_str(), error.c_str());
            ++failures;
            continue;
        }
        Job job;
        job.entry = &entry;
        for (const auto& c : polygon.components) job.beads += static_cast<int>(c.size());
        job.start_path = out_dir + "/" + entry.name + ".start";
        job.log_path = out_dir + "/" + entry.name + ".log";
        std::ofstream file(job.start_path, std::ios::binary);
        file << plain_coordinates(polygon);
        // Closing first flushes the buffer, so a full disk shows up in the stream state tested
        // next.
        file.close();
        if (!file) {
            std::fprintf(stderr, "catgen: can't write %s\n", job.start_path.c_str());
            ++failures;
            continue;
        }
        todo.push_back(job);
    }
    for (const std::string& name : only)
        if (!seen.count(name)) {
            std::fprintf(stderr, "catgen: no entry %s\n", name.c_str());
            ++failures;
        }
    if (start_only) {
        std::printf("%zu start polygon(s) written, %d failure(s)\n", todo.size(), failures);
        return failures ? 1 : 0;
    }

    // Stage 2: relax and save, `jobs` runs at a time, reported in table order.
    std::map<pid_t, std::size_t> running;
    // -1 stays for a run whose end was never collected, and counts as a failure in the report.
    std::vector<int> status(todo.size(), -1);
    std::size_t next = 0;
    while (next < todo.size() || !running.empty()) {
        while (next < todo.size() && static_cast<int>(running.size()) < jobs) {
            const pid_t pid =
                start_program(program, out_dir, entry_script(*todo[next].entry), todo[next].log_path);
            // A failed start is recorded and passed over, so the other entries still run.
            if (pid < 0) {
                std::fprintf(stderr, "catgen: can't start %s\n", program.c_str());
                status[next] = 127;
            } else {
                running[pid] = next;
            }
            ++next;
        }
        // `jobs` is at least 1, so nothing running here means the last starts failed and `next` is
        // at the end: the loop condition then finishes the loop without a wait for children that
        // don't exist.
        if (running.empty()) continue;
        int wstatus = 0;
        const pid_t pid = waitpid(-1, &wstatus, 0);
        if (pid < 0) break;
        const auto it = running.find(pid);
        // A child whose script was not written in full was reported as not started, so its pid is
        // not in the map; it is collected here and ignored.
        if (it == running.end()) continue;
        // A run ended by a signal has no exit status; 128 stands in as a non-zero value.
        status[it->second] = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128;
        running.erase(it);
    }
    int generated = 0;
    for (std::size_t i = 0; i < todo.size(); ++i) {
        const Job& job = todo[i];
        const RunResult r = read_log(job.log_path);
        const std::size_t expected = job.entry->pd.empty() ? 0 : 2;
        // A zero exit status is not enough: the log must be free of errors and hold the expected
        // number of answers, all of them true. Circles expect none.
        bool ok = status[i] == 0 && r.error_line.empty() && r.answers.size() == expected;
        for (const std::string& a : r.answers) ok = ok && a == "true";
        std::string answers;
        for (const std::string& a : r.answers) answers += " " + a;
        std::printf("%-8s %4d beads  safe:%s%s\n", job.entry->name.c_str(), job.beads,
                    answers.empty() ? " -" : answers.c_str(), ok ? "" : "  FAILED");
        if (!r.error_line.empty()) std::printf("         %s\n", r.error_line.c_str());
        // Success removes the log and the start polygon; a failed entry keeps both, so its log can
        // still be read.
        if (ok) {
            ++generated;
            std::remove(job.log_path.c_str());
            std::remove(job.start_path.c_str());
        } else {
            ++failures;
        }
    }
    std::printf("%d entr%s generated, %d failure(s)\n", generated, generated == 1 ? "y" : "ies", failures);
    return failures ? 1 : 0;
}
