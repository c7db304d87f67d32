#include "core/program_pipe.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

int run_program_reading_lines(const std::vector<std::string>& argv,
                              const std::function<void(const std::string& line)>& on_line) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::fflush(nullptr);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (started != 0) {
        close(fds[0]);
        return -1;
    }
    FILE* out = fdopen(fds[0], "r");
    if (!out) {
        close(fds[0]);
        waitpid(pid, nullptr, 0);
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
    if (have) on_line(line);
    std::fclose(out);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
