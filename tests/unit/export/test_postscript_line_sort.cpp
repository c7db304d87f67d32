// The older PostScript method's line sort (by leading number, then byte by byte; runs
// merged from scratch files when the lines do not fit the memory budget) and its raw
// fragment lines read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/parameters.h"
#include "export/postscript_line_sort.h"
#include "export/postscript_writer.h"
#include "temp_folder.h"

namespace {

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

size_t files_in(const TempFolder& folder) {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) n += e.is_regular_file();
    return n;
}

TEST(PostscriptLineSort, LeadingNumbers) {
    struct Case {
        const char* line;
        double key;
    };
    const Case cases[] = {{"400.000000 1 2 -1", 400},
                          {"-3600.000000 -10 1", -3600},
                          {"  12.5x", 12.5},
                          {"+7 a", 7},
                          {"-0.000000 3", 0},
                          {".5 1", 0.5},
                          {"abc 12", 0},
                          {"", 0},
                          {"-", 0},
                          {"1e5 2", 1}};  // no exponent, as a numeric line sort reads it
    for (const Case& c : cases) EXPECT_EQ(leading_line_number(c.line), c.key) << c.line;
}

TEST(PostscriptLineSort, OrderIsNumericThenBytewise) {
    // numerically, not as text: -100 < -20 < 3 < 20 < 100; equal numbers by the whole line
    EXPECT_TRUE(raw_line_less("-100.0 z", "-20.0 a"));
    EXPECT_TRUE(raw_line_less("3 b", "20 a"));
    EXPECT_TRUE(raw_line_less("20 a", "100 a"));
    EXPECT_TRUE(raw_line_less("400.000000 1", "400.000000 2"));
    EXPECT_TRUE(raw_line_less("400 1", "400.000000 1"));  // same number: '.' orders after ' '
    EXPECT_FALSE(raw_line_less("5 a", "5 a"));
    EXPECT_TRUE(raw_line_less("x", "1"));  // no number counts as 0
}

// The same result whether everything fits in memory, the runs merge in one step, or
// there are more runs than one merge takes; no run file is left behind.
TEST(PostscriptLineSort, RunsMergeToTheInMemoryOrder) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(-4000, 4400), digit(0, 9);
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; i++) {
        std::ostringstream line;
        line << level(random) << '.' << digit(random) << "00000 " << digit(random) << ' ' << i % 7;
        lines.push_back(line.str());
    }
    lines.push_back("400.000000 1 1 -1");  // duplicates stay
    lines.push_back("400.000000 1 1 -1");
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const std::string in = folder.file("raw");
    write_text(in, text);
    std::vector<std::string> expected = lines;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return raw_line_less(a, b); });

    const size_t budgets[] = {size_t(64) << 20, 100000, 4096};  // one run, a few, above 64 runs
    for (size_t budget : budgets) {
        const std::string out = folder.file("sorted");
        ASSERT_TRUE(sort_lines_by_leading_number(in, out, folder.file("raw"), budget)) << budget;
        EXPECT_EQ(read_lines(out), expected) << budget;
        EXPECT_EQ(files_in(folder), 2u) << "run files left with budget " << budget;
    }
}

TEST(PostscriptLineSort, EdgeFiles) {
    TempFolder folder;
    const std::string in = folder.file("raw"), out = folder.file("sorted");
    write_text(in, "");
    ASSERT_TRUE(sort_lines_by_leading_number(in, out, in));
    EXPECT_TRUE(read_lines(out).empty());
    write_text(in, "2 b\n1 a");  // a last line without its newline gets one
    ASSERT_TRUE(sort_lines_by_leading_number(in, out, in));
    std::ifstream sorted(out);
    std::stringstream all;
    all << sorted.rdbuf();
    EXPECT_EQ(all.str(), "1 a\n2 b\n");
    EXPECT_FALSE(sort_lines_by_leading_number(folder.file("missing"), out, in));
}

// Every kind of fragment survives its raw line, in the tube and the curve styles.
TEST(PostscriptLineSort, RawLinesReadBack) {
    TempFolder folder;
    const int saved_mode = prm::psmode;
    PostscriptFragment quad;
    quad.depth = 412.5;
    for (int i = 0; i < 4; i++) quad.x[i] = 10 + i, quad.y[i] = 20 + i, quad.shade[i] = 0.25 * i;
    quad.component = 3, quad.polygon = 17, quad.tube_angle = 45;
    PostscriptFragment level;
    level.depth = -3600, level.x[0] = -10, level.component = -1;
    PostscriptFragment crossing;
    crossing.depth = 400, crossing.x[0] = 1.5, crossing.y[0] = -2, crossing.x[1] = 30, crossing.y[1] = 120;
    crossing.x[2] = -1, crossing.y[2] = 4, crossing.component = -2;
    PostscriptFragment cluster;
    cluster.depth = 400, cluster.x[0] = 0.5, cluster.y[0] = 0.25, cluster.component = -4;
    PostscriptFragment curve;
    curve.depth = 401, curve.component = 1, curve.piece_kind = 2;
    for (int i = 0; i < 3; i++) curve.x[i] = 100 + i, curve.y[i] = 200 + i;

    for (int mode : {0, 11, 30, 40}) {
        prm::psmode = mode;
        exports::ps_state.curve_kind = 2;
        const bool curves = mode == 40;
        const std::string path = folder.file("raw" + std::to_string(mode));
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        const PostscriptFragment* all[] = {curves ? &curve : &quad, &level, &crossing, &cluster};
        for (const PostscriptFragment* fr : all) write_raw_fragment_line(f, *fr, mode);
        std::fclose(f);
        const std::vector<std::string> lines = read_lines(path);
        ASSERT_EQ(lines.size(), 4u) << mode;
        // the lines of a style have the same number of fields, the kind last; a quad of
        // style 11 or 30 carries one more
        for (size_t i = 0; i < lines.size(); i++) {
            std::istringstream words(lines[i]);
            int n = 0;
            for (std::string w; words >> w;) n++;
            const int want = curves ? 10 : (i == 0 && (mode == 11 || mode == 30)) ? 15 : 14;
            EXPECT_EQ(n, want) << mode << ": " << lines[i];
        }
        PostscriptFragment back;
        for (size_t i = 0; i < 4; i++) {
            ASSERT_TRUE(read_raw_fragment_line(lines[i].c_str(), mode, back)) << lines[i];
            const PostscriptFragment& want = *all[i];
            EXPECT_EQ(back.component, want.component);
            EXPECT_NEAR(back.depth, want.depth, 1e-6);
            EXPECT_NEAR(back.x[0], want.x[0], 1e-6) << lines[i];
            EXPECT_NEAR(back.y[0], want.y[0], 1e-6) << lines[i];
        }
        ASSERT_TRUE(read_raw_fragment_line(lines[0].c_str(), mode, back));
        if (curves) {
            EXPECT_EQ(back.piece_kind, 2);
            EXPECT_NEAR(back.x[2], 102, 1e-6);
        } else {
            EXPECT_NEAR(back.y[3], 23, 1e-6);
            EXPECT_NEAR(back.shade[3], 0.75, 1e-6);
            if (mode == 11) {
                EXPECT_NEAR(back.tube_angle, 45, 1e-4);
            }
            if (mode == 30) {
                EXPECT_EQ(back.polygon, 17);
            }
        }
        ASSERT_TRUE(read_raw_fragment_line(lines[2].c_str(), mode, back));
        EXPECT_NEAR(back.x[1], 30, 1e-6);
        EXPECT_NEAR(back.y[1], 120, 1e-6);
        EXPECT_EQ(back.x[2], -1);
        EXPECT_EQ(back.y[2], 4);
    }
    PostscriptFragment back;
    prm::psmode = 0;
    EXPECT_FALSE(read_raw_fragment_line("1 2 3", 0, back));
    EXPECT_FALSE(read_raw_fragment_line("% z=3", 0, back));
    prm::psmode = saved_mode;
}

}  // namespace
