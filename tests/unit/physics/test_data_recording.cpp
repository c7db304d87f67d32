// Data recording: the template expander against slots filled by the recorders, with
// averaging, the alternating E slot, the text slots and the failures that cut a row.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "physics/data.h"
#include "printed_text.h"
#include "temp_folder.h"

namespace {

class DataRecording : public ::testing::Test {
  protected:
    TempFolder folder{"pxdata"};
    std::string file = folder.file("d.txt");
    std::string open_report;

    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(50, 5);
        prm::verbose = 0;
        saved_write_path = core::write_path;
        if (core::write_path.empty()) core::write_path.push_back(".");
        PrintedText quiet;
        run("data average 0");
        open_report = console("data open " + file);
    }
    void TearDown() override {
        PrintedText quiet;
        run("data close");
        run("data average 0");
        core::write_path = saved_write_path;
    }
    std::vector<std::string> saved_write_path;
    static void run(const std::string& line) { execute_command_string(line.c_str()); }
    // The console text of the command line.
    static std::string console(const std::string& line) {
        PrintedText printed;
        run(line);
        return printed.text();
    }
    // The rows reach the file at `data close`: the data file is written whole.
    std::string written() const {
        console("data close");
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DataRecording, RowsInsertTheRecordedValues) {
    EXPECT_EQ(open_report, "data will be written to file `" + file + "'\n");
    console("data format \"/# /e /a /M /L\\t/N\"");
    record_data_value('e', 1.5);
    record_data_value('a', 0.1);
    record_data_value('x', 7);  // no slot of its own: the shared M
    data_int_slot_default('L', -2);
    EXPECT_EQ(console("data"), "1 1.5 0.1 7 -2\t0\n");
    record_data_value('e', 2.25);  // replaces
    console("data");
    EXPECT_EQ(written(), "1 1.5 0.1 7 -2\t0\n2 2.25 0.1 7 -2\t0\n");
}

TEST_F(DataRecording, AveragesAreTheMeansOfTheMeasurementsCounted) {
    console("data format \"/e /D /B\"");
    console("data average 1");
    record_data_value('e', 1.0);
    data_int_slot_default('D', 3);
    data_int_slot('B', 4, 2);
    console("data +");
    record_data_value('e', 4.0);  // added: one measurement was counted
    data_int_slot_default('D', 2);
    console("data +");
    EXPECT_EQ(console("data"), "2.500000 2.500000 0.000000, 0.000000, 2.000000\n");
    // the row set the count back: nothing counted, the averaged fields are skipped
    const std::string skipped = console("data");
    EXPECT_NE(skipped.find("no data values recorded"), std::string::npos) << skipped;
    // trial number, time and bead count are never averaged
    console("data format \"/# /N\"");
    EXPECT_EQ(console("data"), "3 0\n");
    EXPECT_EQ(written(), "2.500000 2.500000 0.000000, 0.000000, 2.000000\n  \n3 0\n");
}

TEST_F(DataRecording, TheESlotsAlternateFromAAfterEveryRow) {
    console("data format /E");
    data_int_slot_default('E', 5);
    data_int_slot_default('E', 7);
    EXPECT_EQ(console("data"), "5, 7\n");
    data_int_slot_default('E', 9);
    EXPECT_EQ(console("data"), "9, 7\n");
    // B keeps three slots; the other indexes have none
    console("data format /B");
    data_int_slot('B', 1, -2);
    data_int_slot('B', 2, 0);
    data_int_slot('B', 3, 2);
    data_int_slot('B', 99, 1);
    EXPECT_EQ(console("data"), "1, 2, 3\n");
}

TEST_F(DataRecording, HeaderNamesAndTheCodesThatReadTheSameInBothModes) {
    EXPECT_EQ(console("data header \"/# /e /B; /E //\""),
              "Trial Energy BFACF -2 moves, BFACF 0 moves, BFACF +2 moves; Alex ev. A, Alex ev. B /\n");
    // a header is no row: the trial number stays
    console("data format /#");
    EXPECT_EQ(console("data"), "1\n");
    EXPECT_EQ(written(),
              "Trial Energy BFACF -2 moves, BFACF 0 moves, BFACF +2 moves; Alex ev. A, Alex ev. B /\n1\n");
}

TEST_F(DataRecording, TextSlotsAppendClearAndStopAtTheirLimit) {
    console("data format \"[/d] [/h] [/0] [/i]\"");
    EXPECT_EQ(console("data"), "[?] [?] [?] [?]\n");
    record_data_text('d', "!");
    record_data_text('d', "4 6 ");
    record_data_text('d', "2");
    record_data_text('h', "!");
    record_data_text('h', "1 - z^2\n");
    console("data /0 first-run");
    EXPECT_EQ(console("data"), "[4 6 2] [1 - z^2 ] [first-run] [?]\n");
    record_data_text('d', "!");
    const std::string piece(1000, 'x');
    record_data_text('d', piece.c_str());
    record_data_text('d', "123456");  // 1006 characters: fits
    record_data_text('d', "78");      // 1008: left out
    record_data_text('d', "7");       // would fit, but the code has a gap now
    console("data format /d");
    EXPECT_EQ(console("data"), piece + "123456\n");
    record_data_text('d', "!");  // a new code starts empty
    record_data_text('d', "3 5");
    EXPECT_EQ(console("data"), "3 5\n");
}

TEST_F(DataRecording, LinkingMatrixAndCoordinates) {
    console("data format \"/F|/C|\"");
    {
        PrintedText printed;
        run("data");
        EXPECT_NE(printed.text().find("no linking numbers available"), std::string::npos);
    }
    const int matrix[] = {1, 4, -6, 4, 0, 2, -6, 2, 3};
    record_data_matrix('F', matrix, 3);
    store_test::add_component({{1, 2, 3}, {0.5, 0, -1}}, false);
    // the coordinates go to the file only
    EXPECT_EQ(console("data"), "1 2 -3 0 1 3||\n");
    EXPECT_EQ(written(),
              "||\n1 2 -3 0 1 3|1.000000000000 2.000000000000 3.000000000000 "
              "0.500000000000 0.000000000000 -1.000000000000 |\n");
}

TEST_F(DataRecording, FailuresCutTheRowAndKeepWhatWasWritten) {
    console("data format /#");
    // the format is tried silently; a bad one is dropped and nothing is written
    const std::string refused = console("data format \"a /x\"");
    EXPECT_NE(refused.find("unknown data field `x'"), std::string::npos) << refused;
    EXPECT_NE(refused.find("no data format set"), std::string::npos) << refused;
    EXPECT_NE(console("data").find("no data format set!"), std::string::npos);
    // a header with a bad code is written up to it, and the trial number stays
    console("data format /#");
    console("data header \"Trial\\q\"");
    console("data header \"T/");
    console("data -n");
    console("data");
    EXPECT_EQ(written(), "TrialT12\n");
}

}  // namespace
