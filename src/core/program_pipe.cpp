/*
 * Starts a program, cuts its piped output into lines for a callback, then waits for it.
 */
#include "core/program_pipe.h"

#include "core/runtime.h"

#include <unistd.h>

#include <cstdio>

int run_program_reading_lines(const std::vector<std::string>& argv,
                              const std::function<void(const std::string& line)>& on_line) {
    if (argv.empty()) return -1;
    std::vector<const char*> args;
    for (const std::string& a : argv) args.push_back(a.c_str());
    args.push_back(nullptr);
    int read_fd = -1;
    const int pid = start_program_with_output_pipe(args.data(), false, -1, &read_fd);
    if (pid < 0) return -1;
    FILE* out = fdopen(read_fd, "r");
    if (!out) {
        // Without a stream the descriptor must be closed here, and the running program still
        // waited for.
        close(read_fd);
        wait_for_program(pid);
        return -1;
    }
    std::string line;
    bool have = false;
    for (int c; (c = std::fgetc(out)) != EOF;) {
        if (c == '\n') {
            on_line(line);
            line.clear();
            have = false;
        } else {
            line.push_back(static_cast<char>(c));
            have = true;
        }
    }
    // Delivers a last line that lacks a line break; output ending in one yields no extra empty
    // line.
    if (have) on_line(line);
    std::fclose(out);
    return wait_for_program(pid);
}
