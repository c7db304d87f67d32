// The runner of external programs with redirected streams: the program reads the given
// descriptor, writes into the pipe handed back, and its status comes back; a program that
// cannot start, and any program in secure mode, leaves no process and no descriptor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/runtime.h"

namespace {

std::string read_all(int fd) {
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, (size_t)n);
    return text;
}

TEST(ProgramRunner, StandardInputFromAFileAndOutputOnAPipe) {
    FILE* input = std::tmpfile();
    ASSERT_NE(input, nullptr);
    std::fputs("one; two %s\n", input);
    std::fflush(input);
    std::rewind(input);
    const char* argv[] = {"cat", nullptr};
    int read_fd = -1;
    const int pid = start_program_with_output_pipe(argv, true, fileno(input), &read_fd);
    ASSERT_GT(pid, 0);
    ASSERT_GE(read_fd, 0);
    EXPECT_EQ(read_all(read_fd), "one; two %s\n");  // no shell saw the line
    ::close(read_fd);
    EXPECT_EQ(wait_for_program(pid), 0);
    std::fclose(input);

    const char* failing[] = {"false", nullptr};
    const int other = start_program_with_streams(failing, true, -1, -1);
    ASSERT_GT(other, 0);
    EXPECT_EQ(wait_for_program(other), 1);
}

TEST(ProgramRunner, WhatCannotStartLeavesNothingOpen) {
    const int probe = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(probe, 0);
    ::close(probe);  // the lowest free descriptor
    const char* missing[] = {"/nonexistent/program", nullptr};
    int read_fd = 7;
    EXPECT_EQ(start_program_with_output_pipe(missing, false, -1, &read_fd), -1);
    EXPECT_EQ(read_fd, -1);
    EXPECT_EQ(start_program_with_streams(missing, false, -1, -1), -1);
    const char* empty[] = {nullptr};
    EXPECT_EQ(start_program_with_streams(empty, false, -1, -1), -1);
    EXPECT_EQ(wait_for_program(-1), -1);

    core::secure_mode = 1;
    const char* cat[] = {"cat", nullptr};
    EXPECT_EQ(start_program_with_output_pipe(cat, true, -1, &read_fd), -1);
    EXPECT_EQ(start_program_with_streams(cat, true, -1, -1), -1);
    core::secure_mode = 0;
    const int after = ::open("/dev/null", O_RDONLY);
    EXPECT_EQ(after, probe);  // no descriptor was left behind
    ::close(after);
}

}  // namespace
