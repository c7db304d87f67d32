// The 3-D graph scripts on small matrices made here: the shortest-path graph of two
// neighbouring knots, the reaction graph of the first table knots with its colour runs
// and glued shared knots, the neighbourhood graph, and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tangles/distance_engine.h"
#include "tangles/graph_script.h"
#include "tangles/rational_knots.h"
#include "temp_folder.h"

namespace {

// Writes 3-D graph scripts from small matrices and searches the text for expected lines. The edges
// become matrix bits, and write loads them, runs the script writer in a temporary folder and
// gathers the main script, the images and annotation files, the result and the error text in one
// Written. The tests then cover the shortest-path, reaction and neighbourhood graphs and the
// refused requests.
std::vector<uint8_t> bits_with(const std::vector<std::pair<int, int>>& edges) {
    std::vector<uint8_t> bits(kDistanceMatrixBytes, 0);
    for (auto [a, b] : edges)
        for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
            // Edge {1, 4} sets the bits 1 + 4 * slots and 4 + 1 * slots, so the matrix is
            // symmetric whichever way round an edge is given.
            const size_t i = size_t(x) + size_t(kRationalKnotSlots) * size_t(y);
            bits[i / 8] |= uint8_t(1u << (i % 8));
        }
    return bits;
}

// A file that cannot be opened gives an empty string, which is how the refusal test sees that no
// images file was written.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Written {
    int result = 0;
    std::string main, images, annote, error;
};

// The request is taken by value, so the scratch folder can be filled in here without changing the
// caller's copy.
Written write(const std::vector<std::pair<int, int>>& edges, GraphRequest request) {
    set_distance_matrix_bits(bits_with(edges));
    // Held by value rather than by reference to the loaded matrix, which an error in the writer
    // releases.
    const DistanceMatrix matrix = *loaded_distance_matrix();
    TempFolder folder;
    request.scratch_folder = folder.string();
    FILE* out = std::tmpfile();
    // Clears text left by an earlier call, so that w.error belongs to this one.
    clear_distance_engine_error();
    Written w;
    // The main script goes to out, while the other files are opened through the callback. The date
    // passed last turns up in the version line of the images file.
    w.result = write_graph_script(
        matrix, rational_knot_table(), request, out,
        [](const std::string& path) { return std::fopen(path.c_str(), "w"); }, "Dec 28 2026");
    std::rewind(out);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) w.main.append(buffer, n);
    std::fclose(out);
    char name[64];
    // The number is padded to two digits: 7 gives __3drpImages07.pxs, and a request that leaves it
    // at 0 gives 00.
    std::snprintf(name, sizeof name, "__3drpImages%02d.pxs", request.number);
    w.images = read_file(folder.file(name));
    std::snprintf(name, sizeof name, "__3drpAnnote%02d.pxs", request.number);
    w.annote = read_file(folder.file(name));
    w.error = distance_engine_error_text();
    return w;
}

bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

TEST(GraphScript, ShortestPathBetweenNeighbours) {
    GraphRequest r;
    // For a path request these are two fractions, here 1/1 in slot 0 and 3/1 in slot 1.
    r.first = 1, r.second = 1, r.third = 3, r.fourth = 1;
    r.flags = kPathRequest3d | kPathRequestShortest;
    r.number = 7;
    // Edge {1, 4} is not on the path from slot 0 to slot 1, so the graph has 2 nodes and 1 edge.
    const Written w = write({{0, 1}, {1, 4}}, r);
    ASSERT_EQ(w.result, 1) << w.error;
    EXPECT_TRUE(has(w.main, "% Plexorum\n% no temp files\n"));
    EXPECT_TRUE(has(w.main, "txt c -50 \"Distance is 1\"\n"));
    EXPECT_TRUE(has(w.main, "txt c -68 \"Graph has 2 nodes and 1 edge\"\n"));
    EXPECT_FALSE(has(w.main, "dupl"));  // one edge: no copies of the line
    EXPECT_TRUE(has(w.main,
                    "select action 0 \"set A/B to 1/1 and Z/V to 3/1 and solve\" \"txt init;scenery off;"
                    "select off;mode s;colour off;quorvix 1 1 3 1\"\n"));
    // the first edge is of class 3: a red run of component 0 stands before its own run
    EXPECT_TRUE(has(w.main, "colour 0 0 red\ncolour 0 0 SlateGray\n"));
    EXPECT_TRUE(has(w.main, "save &__3drpTemp07.k LOCC\n"));
    EXPECT_TRUE(has(w.main, "quorvix action memo 1 1 3 1\nhistory update\n"));
    EXPECT_TRUE(has(w.main, "txt 20 20 \"load images\" \"<&__3drpImages07.pxs\"\n"));
    EXPECT_TRUE(has(w.images, "% Ravelspan Version Dec 28 2026\n% spath\n% 1 1 3 1\n% 1 2 1\n"));
    EXPECT_TRUE(has(w.images, "\nparrestore\nload &__3drpTemp07.k\nscenery on\ntexture mode normal\n"));
    EXPECT_TRUE(has(w.annote, "txt c -20 \"Shortest paths between knots 1/1 and 3/1\"\n"));
    EXPECT_TRUE(has(w.annote, "txt c -68 \"Graph has 2 nodes and 1 edge\"\n"));
}

TEST(GraphScript, FixedLayoutPlacesTheLevels) {
    // 0 - 1 - 4 and 0 - 2 - 4: two knots in the middle level
    GraphRequest r;
    // From 1/1 in slot 0 to 5/1 in slot 4, at distance 2.
    r.first = 1, r.second = 1, r.third = 5, r.fourth = 1;
    r.flags = kPathRequest3d | kPathRequestShortest | kPathRequestFlat;
    const Written w = write({{0, 1}, {1, 4}, {0, 2}, {2, 4}}, r);
    ASSERT_EQ(w.result, 1) << w.error;
    EXPECT_TRUE(has(w.main, "mode ck\n"));
    EXPECT_TRUE(has(w.main, "line num 2\n"));
    // The flat layout computes the positions itself, so the script must not switch the force on.
    EXPECT_FALSE(has(w.main, "force 1\n"));
    // level 0 at y = 9, level 1 at 0 with x -2 and 2, level 2 at -9
    EXPECT_TRUE(has(w.main, "line 0.000000 9.000000 0.000000 -2.000000 0.000000 0.000000\n"));
    EXPECT_TRUE(has(w.main, "line 0.000000 9.000000 0.000000 2.000000 0.000000 0.000000\n"));
    EXPECT_TRUE(has(w.main, "line -2.000000 0.000000 0.000000 0.000000 -9.000000 0.000000\n"));
    EXPECT_TRUE(has(w.main, "txt c -68 \"Graph has 4 nodes and 4 edges\"\n"));
    // the unknot is shared by two components: the second is joined with the no-operation word
    EXPECT_TRUE(has(w.main, "nop f0 f1\n"));
}

TEST(GraphScript, ReactionGraphColoursByTheLowerSlot) {
    GraphRequest r;
    r.first = 10;
    r.flags = kPathRequest3d;
    // With 10 knots examined, edge {2, 40} falls outside and four edges remain.
    const Written w = write({{0, 1}, {0, 3}, {1, 4}, {3, 6}, {2, 40}}, r);
    ASSERT_EQ(w.result, 1) << w.error;
    // One line is drawn and copied three times, making four components of 5 beads, the 20 beads
    // expected below.
    EXPECT_TRUE(has(w.main, "#3 dupl\n"));
    // Components follow the edges in order. 0 and 1 have lower slot 0 and form the red run, 2 has
    // lower slot 1 and 3 has lower slot 3.
    EXPECT_TRUE(has(w.main, "colour 0 1 red\ncolour 2 2 orange\ncolour 3 3 SlateGray\n"));
    // Components 0 and 1 both contain slot 0, so they are joined there.
    EXPECT_TRUE(has(w.main, "glue f0 f1\n"));
    EXPECT_TRUE(has(w.main, "% 4 components, 20 beads\n"));
    EXPECT_TRUE(has(w.images, "% rpath010\n"));
    EXPECT_FALSE(has(w.main, "Distance is"));
}

TEST(GraphScript, RefusalsAndErrors) {
    struct Case {
        int flags, first, second, third, fourth;
        int result;
        const char* error;
        const char* printed;
    };
    const int c1 = kPathRequest3d, c2 = c1 | kPathRequestNeighbours, c3 = c1 | kPathRequestShortest;
    // Bad counts for the reaction graph print usage or a limit and leave the error text empty,
    // while the other rows set the error and expect no particular output. Two knots examined reach
    // neither edge, but 30 reach both, so that row gets as far as the bead limit. 6/2 is caught as
    // equal to 3/1 although its numbers differ. With the slots flag, first and second are slot
    // numbers, so zeros in the last two are not refused as they are for fractions.
    const Case cases[] = {
        {c1, 10, 2, 0, 0, 0, "", "echo;echo Usage: quorvix 3drpath nknots nbeads\n"},
        {c1, 10, -4, 0, 0, 0, "", "echo nknots is the number of knots examined\n"},
        {c1, 127, 0, 0, 0, 0, "", "echo\necho\necho *** nknots should be less than 127\necho\n"},
        {c1, 2, 0, 0, 0, 0, "Graph has no edges!", ""},
        {c1, 30, 30001, 0, 0, 0, "bead limit exceeded", ""},
        {c2, 1504, 3, 0, 0, 0, "bad value of 1504 for knot index", ""},
        {c2, 3, 0, 0, 0, 0, "bad value of 0 for distance", ""},
        {c3, 1, 0, 3, 1, 0, "Illegal value of 0 for one or more parameters", ""},
        {c3, 3, 1, 6, 2, 0, "Knot 3/1 is the same as knot 6/2\n", ""},
        {c3, 1001, 3, 3, 1, 0, "rational knot 1001/3 not found in database", ""},
        {c3, 3, 1, 5, 1, 0, "non rat r found", ""},
        {c3 | kPathRequestSlots, 0, 65, 0, 0, 0, "rational knot 3/-3 not found in database", ""},
        {c3 | kPathRequestSlots, 0, 2000, 0, 0, 0, "bad value of 2000 for knot index", ""},
    };
    for (const Case& c : cases) {
        GraphRequest r;
        r.flags = c.flags, r.first = c.first, r.second = c.second, r.third = c.third, r.fourth = c.fourth;
        // two edges within the first 30 slots, none among the first three
        const Written w = write({{3, 6}, {20, 25}}, r);
        EXPECT_EQ(w.result, c.result) << c.first << " " << c.second;
        EXPECT_EQ(w.error, c.error) << c.first << " " << c.second;
        // An empty string is found in any text, so rows without printed text check nothing here.
        EXPECT_TRUE(has(w.main, c.printed)) << w.main;
        EXPECT_TRUE(w.images.empty());  // nothing written after an error
    }
}

TEST(GraphScript, NeighbourhoodGraph) {
    GraphRequest r;
    r.flags = kPathRequest3d | kPathRequestNeighbours;
    // Here first is a slot, not a numerator, and second bounds the window of slots.
    r.first = 1, r.second = 5;  // knot 3/1 among slots 0..5
    const Written w = write({{0, 1}, {1, 4}, {0, 4}, {1, 9}}, r);
    ASSERT_EQ(w.result, 1) << w.error;
    // 0-1 (class 0: the centre's mark), 0-4 and 1-4; slot 9 lies outside the window
    EXPECT_TRUE(has(w.main, "% 3 components, 15 beads\n"));
    // The name is made from the slot padded to three digits and the window, and the next line
    // gives the centre knot as a fraction.
    EXPECT_TRUE(has(w.images, "% neigh001-5\n% 3 1\n"));
    // the centre knot 3/1 is the end of component 0
    EXPECT_TRUE(has(w.main, "trans ecomp 0 0 0 0"));
}

}  // namespace
