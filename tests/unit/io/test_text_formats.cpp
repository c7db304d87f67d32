// Text knot formats: the bytes every writer gives for a small link, the readers on the
// staging (what they build, what they refuse), and loads through the real load path
// that leave the store as it was when the file is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/parameters.h"
#include "io/knot_file.h"
#include "io/knot_file_test_support.h"
#include "io/load.h"
#include "io/save.h"
#include "io/text_formats.h"
#include "model/current_link.h"
#include "model/store_test_support.h"
#include "temp_folder.h"

using namespace store_test;

namespace {

// What a writer put into memory, and its result.
struct Written {
    int result = 0;
    std::string bytes;
    std::string printed;
};

template <class Writer>
Written write_to_memory(Writer writer) {
    Written w;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    w.printed = output_of([&] { w.result = writer(f); });
    std::fclose(f);
    w.bytes.assign(buffer, size);
    std::free(buffer);
    return w;
}

Written write_format(int format) {
    prm::sformat = format;
    return write_to_memory([](FILE* f) { return write_text_knot(f); });
}

struct TextFormatTest : KnotFileFixture {
    std::string saved_format = io::coordinate_format;
    void TearDown() override {
        io::coordinate_format = saved_format;
        io::vect_colours_given = 0;
        KnotFileFixture::TearDown();
    }

    // A closed triangle and an open segment, named, with their own colours.
    static void make_two_components() {
        add_component({{0, 0, 0}, {1, 0, 0}, {0, 1.5, -2}}, true);
        add_component({{3, 0.25, 0}, {4, -1, 1}}, false);
        const double colours[2][3] = {{1, 0.5, 0}, {0, 0, 1}};
        for (int c = 0; c < 2; c++)
            for (int k = 0; k < 3; k++) model::component_table[c].rgb[k] = colours[c][k];
        replace_heap_string(&model::knot_name, "demo");
    }

    // Reads the text through the plain reader onto a fresh staging, with the staging's
    // limits of beads and components when given (else the store's largest).
    struct Read {
        int result = 0;
        StagedLink link;
        std::string printed;
    };
    static Read read_text(const std::string& text, bool add = false, int bead_limit = 0,
                          int component_limit = 0) {
        Read r;
        begin_staged_link(r.link, add);
        if (bead_limit > 0) r.link.bead_limit = bead_limit;
        if (component_limit > 0) r.link.component_limit = component_limit;
        std::string bytes = text;
        FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
        r.printed = output_of([&] { r.result = read_plain_coordinates(f, r.link); });
        std::fclose(f);
        return r;
    }
};

// ---------------------------------------------------------------------------
// Writers

struct FormatBytes {
    int format;
    const char* bytes;
};

TEST_F(TextFormatTest, EveryFormatOfTwoComponents) {
    make_two_components();
    const FormatBytes table[] = {
        {3, "0 0 0\n1 0 0\n0 1.5 -2\n\n3 0.25 0\n4 -1 1\n"},
        {6, "0 0 0\n1 0 0\n0 2 -2\n\n3 0 0\n4 -1 1\n"},
        {15, "0 0 0\n1 0 0\n0 2 -2\n\n3 0 0\n4 -1 1\n"},
        {10,
         "6\n0 0.000000 0.000000 0.000000\n1 1.000000 0.000000 0.000000\n1 0.000000 1.500000 -2.000000\n"
         "1 0.000000 0.000000 0.000000\n0 3.000000 0.250000 0.000000\n1 4.000000 -1.000000 1.000000\n"},
        {12,
         "<html><head></head><body><pre>\n0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n"
         "0.000000 1.500000 -2.000000\n\n3.000000 0.250000 0.000000\n4.000000 -1.000000 1.000000\n"
         "</pre></body></html>\n"},
        {13, "0 & 0 & 0\\\\\n1 & 0 & 0\\\\\n0 & 2 & -2\\\\\n\n3 & 0 & 0\\\\\n4 & -1 & 1\\\\\n"},
        {16, "Component 0 of 2 closed\n0 0 0\n1 0 0\n0 1.5 -2\nComponent 1 of 2 open\n3 0.25 0\n4 -1 1\n"},
        {19,
         "VECT\n2 5 2\n-3 2\n1 1\n0 0 0\n1 0 0\n0 1.5 -2\n3 0.25 0\n4 -1 1\n1.000000 0.500000 0.000000 1\n"
         "0.000000 0.000000 1.000000 1\n"},
        {20, "# demo\n5\n0 0 0\n1 0 0\n0 1.5 -2\n3 0.25 0\n4 -1 1\nl 0 1 2\ns 3 4\n"},
        {22,
         "a 0 0.000000 0.000000 0.000000\na 0 1.000000 0.000000 0.000000\na 0 0.000000 1.500000 -2.000000\n"
         "a 1 3.000000 0.250000 0.000000\na 1 4.000000 -1.000000 1.000000\n"},
        {100, "3\n5\n0 0 0\n1 0 0\n0 1.5 -2\n3 0.25 0\n4 -1 1\n"},
    };
    for (const FormatBytes& t : table) {
        const Written w = write_format(t.format);
        EXPECT_EQ(w.result, 1) << "format " << t.format;
        EXPECT_EQ(w.bytes, t.bytes) << "format " << t.format;
        EXPECT_EQ(w.printed, "") << "format " << t.format;
    }
}

TEST_F(TextFormatTest, OneComponentFormatsAndTheirRefusal) {
    add_component({{0, 0, 0}, {1, 0, 0}, {0, 1.5, -2}}, true);
    Written w = write_format(5);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.bytes, "{3}\n0,\t 0,\t 0\n1,\t 0,\t 0\n0,\t 1.5,\t -2\n");
    w = write_format(17);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.bytes, "3  0 0 0  1 0 0  0 1.5 -2  \n");
    // a closed knot of three beads as a trace: the count 4 and the first bead again
    w = write_format(10);
    EXPECT_EQ(w.bytes,
              "4\n0 0.000000 0.000000 0.000000\n1 1.000000 0.000000 0.000000\n"
              "1 0.000000 1.500000 -2.000000\n1 0.000000 0.000000 0.000000\n");
    // nothing of formats 5 and 17 is written for a link of two components, or none
    add_component({{5, 5, 5}}, false);
    for (int format : {5, 17}) {
        w = write_format(format);
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(w.bytes, "");
        EXPECT_EQ(w.printed, " *** must be a one component knot\n");
    }
    fresh_store(100, 10);
    w = write_format(17);
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(w.bytes, "");
}

TEST_F(TextFormatTest, OtherFormatNumbersWriteNothing) {
    make_two_components();
    for (int format : {0, 4, 11, 18, 21, 99}) {
        const Written w = write_format(format);
        EXPECT_EQ(w.result, 0) << format;
        EXPECT_EQ(w.bytes, "") << format;
        EXPECT_EQ(w.printed, " *** bad value (" + std::to_string(format) + ") for save format\n");
    }
}

TEST_F(TextFormatTest, CoordinateFormatShapesThePlainLines) {
    add_component({{0, 1.0 / 3, -2}}, false);
    io::coordinate_format = "%.3f";
    EXPECT_EQ(write_format(3).bytes, "0.000 0.333 -2.000\n");
    EXPECT_EQ(write_format(100).bytes, "3\n1\n0.000 0.333 -2.000\n");
    io::coordinate_format = "%+.2e";
    EXPECT_EQ(write_format(17).bytes, "1  +0.00e+00 +3.33e-01 -2.00e+00  \n");
    // a pattern that is not one real conversion is never used as a format
    for (const char* bad : {"%s", "%d", "%g%g", "%n", "x"}) {
        io::coordinate_format = bad;
        EXPECT_EQ(write_format(3).bytes, "0 0.333333333333333 -2\n") << bad;
    }
}

TEST_F(TextFormatTest, NewsudOfLatticeComponents) {
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    Written w = write_to_memory([](FILE* f) { return write_newsud(f); });
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.bytes, "ENWS\n");
    // a jump from the closed square's first bead, an open walk of up and down steps,
    // then from the walk's last bead to a single bead
    add_component({{2.4, -1, 2}, {2.4, -1, 3}, {2.4, -1.1, 2}}, false);
    add_component({{0.4, 0.5, 2}}, false);
    w = write_to_memory([](FILE* f) { return write_newsud(f); });
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.bytes, "ENWSeesuuUDwwnn\n");
}

TEST_F(TextFormatTest, NewsudRefusalsWriteNothing) {
    struct Case {
        std::vector<Point> beads;
        bool closed;
        const char* printed;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {1.2, 0.3, 0}}, false, " *** found an increment of zero\n"},
        {{{0, 0, 0}, {1, 1, 0}},
         false,
         " *** knot not suitable for this output format\nconsider doing a `translate to lattice'\n"},
        {{{0, 0, 0}, {2, 0, 0}},
         false,
         " *** knot not suitable for this output format\nconsider doing a `translate to lattice'\n"},
        // a closed single bead steps back to itself
        {{{0, 0, 0}}, true, " *** found an increment of zero\n"},
        {{{0, 0, 0}, {1e300, 0, 0}},
         false,
         " *** knot not suitable for this output format\nconsider doing a `translate to lattice'\n"},
    };
    for (const Case& c : cases) {
        fresh_store(100, 10);
        add_component({{0, 0, 0}, {0, 0, 1}}, false);
        add_component(c.beads, c.closed);
        const Written w = write_to_memory([](FILE* f) { return write_newsud(f); });
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(w.bytes, "");
        EXPECT_EQ(w.printed, c.printed);
    }
}

// ---------------------------------------------------------------------------
// Readers

// The shape of a staged link: per component its bead count and closed flag.
std::vector<std::pair<int, int>> shape(const StagedLink& link) {
    std::vector<std::pair<int, int>> s;
    for (const Component& c : link.components) s.emplace_back(c.last_bead - c.first_bead + 1, c.closed);
    return s;
}

TEST_F(TextFormatTest, PlainFilesRead) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> shape;
        const char* printed;
    };
    const Case cases[] = {
        // parentheses and commas, an empty line, "% open" and two more beads
        {"(1, 2, 3)\n(4, 5, 6)\n(7, 8, 9)\n\n% open\n1 1 1\n2 2 2\n", {{3, 1}, {2, 0}}, ""},
        // a count line reads that many beads and stops
        {"4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n5 5 5\n6 6 6\n", {{4, 1}}, ""},
        {" 4 \r\n0 0 0\n1 0 0\n", {{2, 1}}, " *** warning: read 2 beads, expected 4\n"},
        // three numbers on the first line are a bead
        {"3 4 5\n6 7 8\n", {{2, 1}}, ""},
        // a line starting with a letter ends the component
        {"0 0 0\n1 0 0\nend\n2 0 0\n", {{2, 1}, {1, 1}}, ""},
        // brackets, braces, angles and tabs are blanks; a number may start with a sign or a point
        {"[1,2,3]\n{4,5,6}\n<7\t8 9>\n-.5 +1e1 2.\n", {{4, 1}}, ""},
        // component lines as format 16 writes them; "% closed" ends an open run
        {"Component 0 of 2 open\n0 0 0\n1 0 0\nComponent 1 of 2 closed\r\n2 0 0\n3 0 0\n",
         {{2, 0}, {2, 1}},
         "Component 0 of 2 open\nComponent 1 of 2 closed\n"},
        {"% open\n0 0 0\n\n1 1 1\n% closed\n2 2 2\n", {{1, 0}, {1, 0}, {1, 1}}, ""},
        // "%" lines that say nothing still end the component
        {"0 0 0\n% note\n1 1 1\n", {{1, 1}, {1, 1}}, ""},
    };
    for (const Case& c : cases) {
        const Read r = read_text(c.text);
        EXPECT_EQ(r.result, 1) << c.text;
        EXPECT_EQ(shape(r.link), c.shape) << c.text;
        EXPECT_EQ(r.printed, c.printed) << c.text;
        for (size_t k = 0; k < r.link.components.size(); k++)
            EXPECT_EQ(r.link.components[k].first_bead, k == 0 ? 0 : r.link.components[k - 1].last_bead + 1);
    }
    const Read r = read_text("[1,2,3]\n{4,5,6}\n<7\t8 9>\n-.5 +1e1 2.\n");
    ASSERT_EQ(r.link.bead_count(), 4);
    EXPECT_EQ(r.link.positions[1].y, 5);
    EXPECT_EQ(r.link.positions[2].z, 9);
    EXPECT_EQ(r.link.positions[3].x, -0.5);
    EXPECT_EQ(r.link.positions[3].y, 10);
}

TEST_F(TextFormatTest, PlainFilesRefused) {
    struct Case {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {"1\n0 0 0\n1 0 0\n", " *** bad value (1) for number of vertices in file\n"},
        {"0\n", " *** bad value (0) for number of vertices in file\n"},
        {"0 0 0\n1 0 0\n-5 6\n",
         " *** file has deeply inappropriate data on line #3, expecting three numbers\n"},
        {"4\n0 0 0\n1 x 0\n",
         " *** file has deeply inappropriate data on line #3, expecting three numbers\n"},
        {"0 0 0\n1 nan 0\n", " *** non-finite coordinate on line #2 of file\n"},
        {"0 0 0\n1 0 1e999\n", " *** non-finite coordinate on line #2 of file\n"},
        {"0 0 0\n1 0 -inf\n", " *** non-finite coordinate on line #2 of file\n"},
        {"% cyl-rad nan\n0 0 0\n", " *** non-finite value on line #1 of file\n"},
        // no beads at all
        {"% only a remark\n\n", ""},
    };
    for (const Case& c : cases) {
        const Read r = read_text(c.text);
        EXPECT_EQ(r.result, 0) << c.text;
        EXPECT_EQ(r.printed, c.printed) << c.text;
        EXPECT_TRUE(r.link.owner_commits.empty()) << c.text;
    }
}

TEST_F(TextFormatTest, PlainFilesAreBoundByTheStagingsLimits) {
    // the limits of a store of 10 bead slots and 3 usable component records
    const int beads_limit = 10, components_limit = 5;
    std::string beads;
    for (int k = 0; k < 11; k++) beads += std::to_string(k) + " 0 0\n";
    Read r = read_text(beads, false, beads_limit, components_limit);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.printed, " *** too many beads (10) in file\n");
    r = read_text("0 0 0\n\n1 0 0\n\n2 0 0\n\n3 0 0\n", false, beads_limit, components_limit);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.printed, " *** too many components (3)\n");
    // added to a link, the file's components follow the link's
    add_component({{0, 0, 0}, {1, 0, 0}}, true);
    r = read_text("% open\n5 5 5\n6 6 6\n", true);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(shape(r.link), (std::vector<std::pair<int, int>>{{2, 1}, {2, 0}}));
    EXPECT_EQ(r.link.components[1].first_bead, 2);
}

TEST_F(TextFormatTest, VectFilesRead) {
    // polylines of 2 (open) and 3 (closed) beads, colour counts 1 and 0: the second
    // takes the first one's colour
    const Read r = read_text(
        "VECT\n2 5 1 # counts\n\n2\t-3\n1 0\n0 0 0\n1 0 0\n# a remark\n0 0 1\n1 0 1\n0 1 1\n0.1 0.2 0.3 1\n");
    ASSERT_EQ(r.result, 1) << r.printed;
    EXPECT_EQ(shape(r.link), (std::vector<std::pair<int, int>>{{2, 0}, {3, 1}}));
    EXPECT_EQ(r.link.positions[4].y, 1);
    for (int c = 0; c < 2; c++) {
        EXPECT_EQ(r.link.components[c].rgb[0], 0.1);
        EXPECT_EQ(r.link.components[c].rgb[1], 0.2);
        EXPECT_EQ(r.link.components[c].rgb[2], 0.3);
    }
    // the colour flag changes only when the staging is committed
    io::vect_colours_given = 0;
    ASSERT_EQ(r.link.owner_commits.size(), 1u);
    r.link.owner_commits[0]();
    EXPECT_EQ(io::vect_colours_given, 1);
    // without colours, grey is not given and the flag is cleared
    const Read plain = read_text("VECT\n1 2 0\n2\n0\n0 0 0\n1 1 1\n");
    ASSERT_EQ(plain.result, 1) << plain.printed;
    ASSERT_EQ(plain.link.owner_commits.size(), 1u);
    plain.link.owner_commits[0]();
    EXPECT_EQ(io::vect_colours_given, 0);
    // an unknown colour count equal to the vertex count is kept with a note
    const Read many = read_text("VECT\n1 2 2\n-2\n2\n0 0 0\n1 1 1\n1 0 0 1\n0 1 0 1\n");
    EXPECT_EQ(many.result, 1);
    EXPECT_EQ(many.printed, " *** multiple colours per component not supported\n");
    EXPECT_EQ(many.link.components[0].rgb[1], 1);
    const Read bright = read_text("VECT\n1 1 1\n1\n1\n0 0 0\n3 0 0 1\n");
    EXPECT_EQ(bright.result, 1);
    EXPECT_EQ(bright.printed, " *** warning: colour value outside of acceptible range of [0, 1]\n");
}

TEST_F(TextFormatTest, VectFilesRefused) {
    struct Case {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {"VECT\n2 5\n", " *** wrong number of items on line #2 of file, expecting three integers\n"},
        {"VECT\n", " *** wrong number of items on line #2 of file, expecting three integers\n"},
        {"VECT\n0 5 0\n", " *** detestable value of 0 for number of components\n"},
        {"VECT\n100 5 0\n", " *** detestable value of 100 for number of components\n"},
        {"VECT\n1 0 0\n", " *** ridiculous value of 0 for number of vertices\n"},
        {"VECT\n1 9999 0\n", " *** ridiculous value of 9999 for number of vertices\n"},
        {"VECT\n1 99999999999 0\n", " *** ridiculous value of 2147483647 for number of vertices\n"},
        {"VECT\n1 2 3\n", " *** appalling value of 3 for number of colours\n"},
        {"VECT\n1 2 -1\n", " *** appalling value of -1 for number of colours\n"},
        {"VECT\n2 5 0\n2\n", " *** error reading number of beads in component\n"},
        {"VECT\n2 5 0\n2 0\n", " *** can't have 0 beads in component\n"},
        // polyline counts that claim more beads than the file has
        {"VECT\n2 5 0\n3 -3\n0 0\n", " *** ridiculous value of 6 for number of vertices\n"},
        {"VECT\n2 5 0\n-2147483647 1\n", " *** ridiculous value of 2147483647 for number of vertices\n"},
        {"VECT\n1 2 0\n2\n", " *** error reading number of colours in component\n"},
        {"VECT\n1 2 1\n2\nx\n", " *** error reading number of colours in component\n"},
        {"VECT\n1 3 1\n3\n2 \n", " *** hideous value of 2 seen for number of colours\n"},
        {"VECT\n1 3 1\n3\n-1\n", " *** hideous value of -1 seen for number of colours\n"},
        {"VECT\n1 2 0\n2\n0\n0 0 0\n", " *** error reading coordinate line, expecting three numbers\n"},
        {"VECT\n1 2 0\n2\n0\n0 0 0\n1 1\n", " *** error reading coordinate line, expecting three numbers\n"},
        {"VECT\n1 2 0\n2\n0\n0 0 0\n1 inf 1\n", " *** non-finite coordinate on line #6 of file\n"},
        {"VECT\n1 2 1\n2\n1\n0 0 0\n1 1 1\n", " *** error reading colour line, possible end of file\n"},
        {"VECT\n1 2 1\n2\n1\n0 0 0\n1 1 1\n1 1 1\n",
         " *** error reading colour line, expecting four numbers\n"},
        {"VECT\n1 2 1\n2\n1\n0 0 0\n1 1 1\n1 nan 1 1\n", " *** non-finite value on line #7 of file\n"},
    };
    for (const Case& c : cases) {
        const Read r = read_text(c.text, false, 1000, 22);
        EXPECT_EQ(r.result, 0) << c.text;
        EXPECT_EQ(r.printed, c.printed) << c.text;
        EXPECT_TRUE(r.link.owner_commits.empty()) << c.text;
    }
}

// A count a small file gives is no reason to set room aside for that many beads: the room
// is what the rest of the file can hold.
TEST_F(TextFormatTest, ClaimedCountsSetNoRoomAside) {
    const char* const files[] = {
        "2000000000\n0 0 0\n1 1 1\n",
        "VECT\n1 99999999 0\n99999999\n0\n0 0 0\n1 1 1\n",
        "VECT\n3 99999999 0\n99999997 1 1\n0\n0 0 0\n1 1 1\n",
    };
    for (const char* text : files) {
        const Read r = read_text(text);
        EXPECT_LE(r.link.positions.capacity(), std::strlen(text)) << text;
    }
}

TEST_F(TextFormatTest, VectDataLines) {
    std::string text = "# only a remark\n\n  \t\nabc\n1\t2 # three\r\nrest\n";
    FILE* f = fmemopen(text.data(), text.size(), "rb");
    char line[64];
    ASSERT_EQ(read_vect_data_line(line, sizeof line, f), 1);
    EXPECT_STREQ(line, "1 2 ");
    EXPECT_EQ(read_vect_data_line(line, sizeof line, f), 0);
    std::fclose(f);
}

TEST_F(TextFormatTest, WrittenFormatsReadBack) {
    make_two_components();
    io::coordinate_format = "%.17g";
    model::bead_positions[1] = Point{1.0 / 3, -2.0 / 7, 1e-5};
    for (int format : {3, 16, 19}) {
        const Written w = write_format(format);
        Read r = read_text(w.bytes);
        ASSERT_EQ(r.result, 1) << format << r.printed;
        ASSERT_EQ(r.link.bead_count(), 5) << format;
        for (int b = 0; b < 5; b++) {
            EXPECT_EQ(r.link.positions[b].x, model::bead_positions[b].x) << format;
            EXPECT_EQ(r.link.positions[b].y, model::bead_positions[b].y) << format;
            EXPECT_EQ(r.link.positions[b].z, model::bead_positions[b].z) << format;
        }
        // plain coordinates say nothing of open ends; the others do
        const int open_closed = format == 3 ? 1 : 0;
        EXPECT_EQ(shape(r.link), (std::vector<std::pair<int, int>>{{3, 1}, {2, open_closed}})) << format;
    }
}

// ---------------------------------------------------------------------------
// Through the load command

struct TextLoadTest : TextFormatTest {
    TempFolder folder;
    std::string file(const char* name, const std::string& text) {
        const std::string path = folder.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static int load(const std::string& path) {
        int result = 0;
        output_of([&] { result = load_command_worker(path.c_str()); });
        return result;
    }
};

TEST_F(TextLoadTest, RefusedFilesLeaveEverythingAsItWas) {
    add_component(circle(6), true, "ring");
    replace_heap_string(&model::knot_name, nullptr);
    prm::cyl_rad = 0.25;
    io::vect_colours_given = 0;
    const StoreState before = StoreState::take();
    const char* refused[] = {
        "% cyl-rad 0.7\n0 0 0\n1 0 0\n1 nan 0\n",
        "% cyl-rad 0.7\n0 0 0\n1 0 0\n1 0\n",
        "VECT\n2 5 1\n2 -3\n1 0\n0 0 0\n1 0 0\n0 0 1\n1 0 1\n0 1 1\n",
        "VECT\n2 5 1\n9 -3\n1 0\n0 0 0\n1 0 0\n0 0 1\n1 0 1\n0 1 1\n1 0 0 1\n",
        "1\n0 0 0\n1 0 0\n",
        "% cyl-rad 0.7\n\n% nothing but remarks\n",
    };
    for (const char* text : refused) {
        EXPECT_EQ(load(file("bad.txt", text)), 0) << text;
        EXPECT_TRUE(before.same_as_now()) << text;
        EXPECT_EQ(prm::cyl_rad, 0.25) << text;
        EXPECT_EQ(io::vect_colours_given, 0) << text;
        EXPECT_TRUE(consistent());
    }
}

TEST_F(TextLoadTest, ReadFilesReplaceOrJoinTheLink) {
    prm::cyl_rad = 0.25;
    ASSERT_EQ(load(file("a.txt", "% cyl-rad 0.7\n(0, 0, 0)\n(1, 0, 0)\n(0, 1, 0)\n\n% open\n5 5 5\n6 6 6\n")),
              1);
    EXPECT_TRUE(consistent());
    ASSERT_EQ(model::component_count, 2);
    EXPECT_EQ(model::bead_count, 5);
    EXPECT_EQ(model::component_table[0].closed, 1);
    EXPECT_EQ(model::component_table[1].closed, 0);
    EXPECT_EQ(prm::cyl_rad, 0.7);

    // a VECT file keeps its colours: the load's colouring is skipped
    ASSERT_EQ(
        load(file("v.vect", "VECT\n2 5 1\n2 -3\n1 0\n0 0 0\n1 0 0\n0 0 1\n1 0 1\n0 1 1\n0.1 0.2 0.3 1\n")),
        1);
    EXPECT_TRUE(consistent());
    EXPECT_EQ(io::vect_colours_given, 1);
    ASSERT_EQ(model::component_count, 2);
    EXPECT_EQ(model::component_table[1].rgb[2], 0.3);

    // added to the link
    int result = 0;
    const std::string more = file("more.txt", "7 7 7\n8 8 8\n");
    output_of([&] { result = load_command_worker(more.c_str(), LoadMode::combine); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(consistent());
    ASSERT_EQ(model::component_count, 3);
    EXPECT_EQ(model::component_table[2].first_bead, 5);
    EXPECT_EQ(model::bead_positions[6].x, 8);
}

}  // namespace
