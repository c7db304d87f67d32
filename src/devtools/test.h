// The developer `test` command: experiments and self-tests, one sub-option a line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace devtools {
// The fixed files of the file-format tests (settings; names along the write or read path).
extern std::string test_bknot_path;
extern std::string test_save_path;
extern std::string test_lzw_path;
extern std::string test_png_path;

// test data: the open CSV file, its name, the row counter and the trial parameters.
extern FILE* test_data_file;
extern std::string test_data_name;
extern int test_data_rows;
extern int test_data_nsegs;
extern double test_data_radius;
extern int test_data_views;

// The diagram harness: the open test file and its counters.
extern FILE* diagram_test_file;
extern int diagram_test_pass;
extern int diagram_test_fail;

// The waste demonstration.
extern double waste_bills;
extern double waste_value;
extern int waste_step;
extern double waste_total;
extern double waste_time;

// The raw test's counter and the separation record test's counter.
extern int raw_test_counter;
extern int record_test_counter;
}  // namespace devtools

// The image record of the png test: three bytes a pixel, rows one after the other.
struct bitmap_t {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};
uint8_t* pixel_at(bitmap_t& image, int x, int y);

// The whole part of x with commas between groups of three digits ("1,234,567").
std::string format_with_commas(double x);
// True when j lies within k steps of i on a cycle of n positions (either way round).
bool is_local(int i, int j, int n, int k);
// The most arcs `test bezier' tries.
constexpr int kTestBezierArcs = 1000;
// The rounds of `test link' before it gives up.
constexpr int kTestLinkRounds = 1000;
// Closes the data file and the diagram file; the start-up values of the counters.
void reset_test_command();
