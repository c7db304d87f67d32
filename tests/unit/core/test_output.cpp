// The print routine and the reporter: limits, destinations and repeat suppression.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"

namespace {

// Checks what reaches standard output and the recording file when text is printed or a message is
// reported. The fixture turns graphics off so that text goes to standard output, where captured()
// collects it while running a function. Reporting compares a message with the one remembered
// before it, so SetUp reports a neutral message to keep an earlier test from suppressing the first
// one here.
struct OutputTest : ::testing::Test {
    void SetUp() override {
        core::graphics_on = 0;
        reset_parameters();
        prm::silent = 0;
        report_message("reset the repeat memory");
    }
    // A plain function pointer accepts only lambdas without captures, which is why the tests hand
    // over their data in static variables.
    static std::string captured(void (*what)()) {
        ::testing::internal::CaptureStdout();
        what();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(OutputTest, PrintLimitIs398Characters) {
    static std::string text;
    text.assign(398, 'a');
    EXPECT_EQ(captured([] { print_output_text(text.c_str()); }), text);
    text.assign(399, 'a');
    // One character over the limit and none of the text is printed; the report with the length
    // takes its place.
    EXPECT_EQ(captured([] { print_output_text(text.c_str()); }), " *** output length (399) is too long!!\n");
}

TEST_F(OutputTest, LongStringsPrintWholeInPieces) {
    static std::string text;
    text.clear();
    // 1000 characters exceed the limit of a single print, so the string has to be split. The
    // running alphabet would show a piece that was lost or out of order.
    for (int i = 0; i < 1000; i++) text += (char)('a' + i % 26);
    EXPECT_EQ(captured([] { print_output_string(text); }), text);
}

TEST_F(OutputTest, SilentStillFeedsTheRecordingFile) {
    FILE* f = std::tmpfile();
    core::recording_file = f;
    prm::silent = 1;
    std::string shown = captured([] { print_output_text("quiet words\n"); });
    prm::silent = 0;
    // The pointer is cleared before the file is closed, so later printing cannot write to a closed
    // stream.
    core::recording_file = nullptr;
    EXPECT_EQ(shown, "");
    std::rewind(f);
    char buffer[64] = {0};
    // Reading one byte less than the zeroed buffer holds keeps the text terminated for the string
    // comparison.
    std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    EXPECT_STREQ(buffer, "quiet words\n");
}

// A recording that could not be written (a full device) says so when it is closed;
// the report goes to the screen, not into the failed file.
TEST_F(OutputTest, ARecordingThatCouldNotBeWrittenReportsOnClosing) {
    // This device can be opened, but writes to it fail for lack of space. Buffered output may hide
    // that until the stream is flushed or closed.
    FILE* f = std::fopen("/dev/full", "w");
    if (!f) GTEST_SKIP() << "no /dev/full";
    core::recording_file = f;
    std::string shown = captured([] {
        print_output_text("recorded words\n");
        record_output(nullptr, nullptr);
    });
    EXPECT_EQ(core::recording_file, nullptr);
    EXPECT_EQ(shown, "recorded words\n *** Error closing file\n");
}

// Each case reports its messages in order and expects what the user sees.
struct ReportCase {
    const char* name;
    std::vector<const char*> messages;
    const char* shown;
};

// Information is suppressed when its leading characters equal those remembered: "abcdefghiXX" and
// "abcdefghiYY" agree in the first nine, so the second is dropped. Messages starting with `!' are
// errors and skip this test.
TEST_F(OutputTest, RepeatedInformationShowsOnceErrorsAlways) {
    const ReportCase cases[] = {
        {"same information twice", {"hello there", "hello there"}, " *** hello there\n"},
        {"errors every time", {"!bad", "!bad"}, " *** bad\n *** bad\n"},
        {"one character never shows", {"x"}, ""},
        {"lone bang shows an empty error", {"!"}, " *** \n"},
        {"differ only after ninth character", {"abcdefghiXX", "abcdefghiYY"}, " *** abcdefghiXX\n"},
        {"two characters compared on the first", {"ab", "ac"}, " *** ab\n"},
        {"different messages both show", {"first one", "second one"}, " *** first one\n *** second one\n"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        report_message("!separator");  // errors reset nothing, but start each case fresh
        report_message("unrelated text");
        // Static, so that the lambda below can reach the case without capturing it; it is set anew
        // on each pass.
        static const ReportCase* current;
        current = &c;
        std::string shown = captured([] {
            for (const char* m : current->messages) report_message(m);
        });
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(OutputTest, ReportsCountAndSetPanic) {
    prm::panic = 0;
    // Earlier reports have already raised the counter, so only the increase is checked.
    int before = core::complaint_count;
    captured([] { report_message("!counted"); });
    EXPECT_EQ(core::complaint_count, before + 1);
    EXPECT_EQ(prm::panic, 1);
}

TEST(TextTests, SuffixesAndDigits) {
    EXPECT_TRUE(ends_with_ignoring_case(".PXS", "script.pxs"));
    // The suffix is longer than the text, so it cannot match; the empty suffix below matches any
    // text.
    EXPECT_FALSE(ends_with_ignoring_case(".pxs", "xs"));
    EXPECT_TRUE(ends_with_ignoring_case("", "anything"));
    // The suffix is appended in place, so the array needs spare room: "knot.k" takes 7 bytes with
    // its terminator.
    char name[32] = "knot";
    append_suffix_unless_present(".k", name);
    // Case is ignored, so ".K" counts as present and nothing is added.
    append_suffix_unless_present(".K", name);
    EXPECT_STREQ(name, "knot.k");
    // An empty string contains no character that is not a digit, so it passes; callers that need a
    // number must check for it separately.
    EXPECT_TRUE(is_all_digits(""));
    EXPECT_TRUE(is_all_digits("0123"));
    EXPECT_FALSE(is_all_digits("12a"));
    // This byte lies outside ASCII and is negative where char is signed; it must still be refused
    // as a digit.
    EXPECT_FALSE(is_all_digits("\xb2"));
}

}  // namespace
