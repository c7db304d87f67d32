// The lines of the OSC listener's output: only whole lines run, whatever the reads cut.
#include <gtest/gtest.h>

#include <cstring>

#include "links/environment.h"
#include "links/osc.h"

namespace {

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
    EXPECT_EQ(feed(partial, "  echo x \r\n\n"), (std::vector<std::string>{"echo x", ""}));
}

TEST(OscLines, AnEndlessLineDoesNotGrowWithoutBound) {
    std::string partial;
    const std::string endless(4 * kOscLineBufferSize + 1, 'a');
    EXPECT_EQ(feed(partial, endless.c_str()).size(), 1u);
    EXPECT_TRUE(partial.empty());
}

TEST(EnvironmentReport, ReleaseNumbers) {
    const struct {
        const char* release;
        int major, minor;
    } rows[] = {{"6.1.0-18-amd64", 6, 1}, {"5.15", 5, 15}, {"7", 7, 0}, {"", 0, 0}, {"x.1", 0, 0}};
    for (const auto& row : rows) {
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
