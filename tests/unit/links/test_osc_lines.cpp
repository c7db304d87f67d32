// The lines of the OSC listener's output: only whole lines run, whatever the reads cut.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "links/environment.h"
#include "links/osc.h"
#include "model/store_test_support.h"

namespace {

// Checks that text arriving in arbitrary pieces comes out as whole, trimmed lines. The unfinished
// tail is kept between calls in a string the caller passes in again each time; the descriptor
// reader keeps its tail in links::osc_state.partial, which is shared and therefore cleared before
// and after use. A separate test covers the parsing of system release numbers.
std::vector<std::string> feed(std::string& partial, const char* data) {
    return take_whole_osc_lines(partial, data, std::strlen(data));
}

TEST(OscLines, TwoLinesInOneReadAndOneLineInTwoReads) {
    std::string partial;
    EXPECT_EQ(feed(partial, "echo one\necho two\n"), (std::vector<std::string>{"echo one", "echo two"}));
    EXPECT_TRUE(feed(partial, "echo th").empty());
    EXPECT_EQ(feed(partial, "ree\n"), std::vector<std::string>{"echo three"});
    EXPECT_TRUE(partial.empty());
}

TEST(OscLines, LinesAreTrimmed) {
    std::string partial;
    // The carriage return goes with the blanks, and an empty line is delivered as an empty string.
    EXPECT_EQ(feed(partial, "  echo x \r\n\n"), (std::vector<std::string>{"echo x", ""}));
}

TEST(OscLines, AnEndlessLineDoesNotGrowWithoutBound) {
    std::string partial;
    // One character more than four buffers, with no line feed: it is given out as one line and the
    // tail ends empty.
    const std::string endless(4 * kOscLineBufferSize + 1, 'a');
    EXPECT_EQ(feed(partial, endless.c_str()).size(), 1u);
    EXPECT_TRUE(partial.empty());
}

TEST(OscLines, TheReaderRunsEachWholeLineOnceWhateverTheReadsCut) {
    store_test::register_commands_once();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The write end stays open, so a blocking read on the drained pipe would hang the test.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    links::osc_state.partial.clear();
    const auto send_and_read = [&](const char* text) {
        EXPECT_EQ(write(fds[1], text, std::strlen(text)), (ssize_t)std::strlen(text));
        return store_test::output_of([&] { read_osc_listener_output(fds[0]); });
    };
    EXPECT_EQ(send_and_read("echo one\n  echo tw"), "`echo one'\none\n");
    // The kept "echo tw" and the new "o " join into "echo two". The whole line "x" prints nothing.
    EXPECT_EQ(send_and_read("o \nx\necho three\n"), "`echo two'\ntwo\n`echo three'\nthree\n");
    EXPECT_EQ(send_and_read("echo four"), "");
    EXPECT_EQ(links::osc_state.partial, "echo four");
    links::osc_state.partial.clear();
    close(fds[0]);
    close(fds[1]);
}

TEST(EnvironmentReport, ReleaseNumbers) {
    const struct {
        const char* release;
        int major, minor;
    } rows[] = {{"6.1.0-18-amd64", 6, 1}, {"5.15", 5, 15}, {"7", 7, 0}, {"", 0, 0}, {"x.1", 0, 0}};
    for (const auto& row : rows) {
        // Starting at -1 exposes an output that was never written, since 0 is a valid result.
        int major = -1, minor = -1;
        parse_release_numbers(row.release, &major, &minor);
        EXPECT_EQ(major, row.major) << row.release;
        EXPECT_EQ(minor, row.minor) << row.release;
    }
    int major = -1, minor = -1;
    macOSEnviroment(&major, &minor);
    EXPECT_GT(major, 0);
    EXPECT_GE(minor, 0);
}

}  // namespace
