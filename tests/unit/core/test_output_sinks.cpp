// Where printed text goes: the recording file always, then (unless silent) the echo and
// log files, then exactly one of the output capture, the printed-text sink (with
// graphics) and standard output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "file_text.h"

namespace {

std::string console_text, capture_text;

struct OutputSinks : ::testing::Test {
    int saved_graphics = core::graphics_on;
    void SetUp() override {
        reset_parameters();
        prm::silent = 0;
        console_text.clear();
        capture_text.clear();
        set_printed_text_sink([](const char* t) { console_text += t; });
        set_output_capture_sink([](const char* t) { capture_text += t; });
    }
    void TearDown() override {
        set_printed_text_sink(nullptr);
        set_output_capture_sink(nullptr);
        core::output_capture_active = 0;
        core::graphics_on = saved_graphics;
    }
};

TEST_F(OutputSinks, EachTextReachesOneFinalSink) {
    const struct {
        int graphics, capture, silent;
        const char *console, *capture_seen, *stdout_seen;
    } cases[] = {
        {0, 0, 0, "", "", "t"},                         // without graphics: standard output
        {1, 0, 0, "t", "", ""},                         // with graphics: the printed-text sink
        {1, 1, 0, "", "t", ""},                         // the capture takes it from both
        {0, 1, 0, "", "t", ""}, {1, 0, 1, "", "", ""},  // silent: only the recording file
        {1, 1, 1, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.graphics << c.capture << c.silent);
        core::graphics_on = c.graphics;
        core::output_capture_active = (unsigned char)c.capture;
        prm::silent = c.silent;
        console_text.clear();
        capture_text.clear();
        FILE *rec = std::tmpfile(), *echo = std::tmpfile(), *log = std::tmpfile();
        core::recording_file = rec;
        core::echo_file = echo;
        core::log_file = log;
        testing::internal::CaptureStdout();
        print_output_text("t");
        const std::string out = testing::internal::GetCapturedStdout();
        core::recording_file = core::echo_file = core::log_file = nullptr;
        prm::silent = 0;
        EXPECT_EQ(console_text, c.console);
        EXPECT_EQ(capture_text, c.capture_seen);
        EXPECT_EQ(out, c.stdout_seen);
        EXPECT_EQ(file_text(rec), "t");
        EXPECT_EQ(file_text(echo), c.silent ? "" : "t");
        EXPECT_EQ(file_text(log), c.silent ? "" : "t");
        for (FILE* f : {rec, echo, log}) std::fclose(f);
    }
}

// Before the windows install their sink, printing with graphics goes to standard output;
// a capture without its collector drops the text.
TEST_F(OutputSinks, WithoutSinksTextGoesToStandardOutput) {
    set_printed_text_sink(nullptr);
    set_output_capture_sink(nullptr);
    core::graphics_on = 1;
    testing::internal::CaptureStdout();
    print_output_text("plain\n");
    core::output_capture_active = 1;
    print_output_text("dropped\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain\n");
}

TEST_F(OutputSinks, ColumnListingsSwitchTheInstalledSwitch) {
    static std::string calls;
    calls.clear();
    print_in_columns(true);  // nothing installed: nothing happens
    set_printed_columns_switch([](bool on) { calls += on ? "on " : "off "; });
    print_in_columns(true);
    print_in_columns(false);
    set_printed_columns_switch(nullptr);
    EXPECT_EQ(calls, "on off ");
}

}  // namespace
