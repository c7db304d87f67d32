// The knot-distance engine on small matrices made here: shortest paths, unconnected
// knots, ends that are not knots, and the unpacking of the distance file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "printed_text.h"
#include "tangles/distance_engine.h"
#include "tangles/lzwe_file.h"
#include "temp_folder.h"

namespace {

// Drives the distance engine with hand-made matrices, given to it directly as bits or packed into
// a file that it unpacks. The loaded matrix, the error text, the messages and the graph writer
// hook are state shared by the tests, so a test sets or clears what it depends on before it looks
// at results. An engine error also releases the loaded matrix, so it has to be set again before
// the next search.
constexpr int kSize = kRationalKnotSlots;

// The matrix bits with the given symmetric edges set.
std::vector<uint8_t> bits_with(const std::vector<std::pair<int, int>>& edges) {
    std::vector<uint8_t> bits(kDistanceMatrixBytes, 0);
    for (auto [a, b] : edges)
        for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
            // Bits are numbered by x + kSize * y, lowest bit of a byte first. Edge {0, 1} sets bit
            // kSize, and its reverse sets bit 1, which is mask 2 in byte 0.
            const size_t i = size_t(x) + size_t(kSize) * size_t(y);
            bits[i / 8] |= uint8_t(1u << (i % 8));
        }
    return bits;
}

TEST(DistanceEngine, ShortestPathsOverASmallGraph) {
    // 0 - 1 - 4, and 0 - 2 - 4 as a second shortest path; 3 hangs off 2
    set_distance_matrix_bits(bits_with({{0, 1}, {1, 4}, {0, 2}, {2, 4}, {2, 3}}));
    // The reference is shared by the cases below, so no search among them may fail: an error would
    // release the matrix behind it.
    const DistanceMatrix& m = *loaded_distance_matrix();
    // The edges are those on some shortest path, listed once in one direction; knots counts the
    // distinct knots on those paths.
    struct Case {
        int a, b;
        int distance;
        int knots;
        std::vector<std::pair<int, int>> edges;
    };
    // From 3 to 1 there are two paths of length 3, 3-2-0-1 and 3-2-4-1. Together they touch 5
    // knots and use 5 edges, since 3-2 is shared.
    const Case cases[] = {
        {0, 1, 1, 2, {{0, 1}}},
        {0, 4, 2, 4, {{0, 1}, {1, 4}, {0, 2}, {2, 4}}},
        {3, 1, 3, 5, {{3, 2}, {2, 0}, {0, 1}, {2, 4}, {4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        clear_distance_engine_error();
        const auto paths = shortest_path_graph(m, rational_knot_table(), c.a, c.b, nullptr, false);
        ASSERT_TRUE(paths) << distance_engine_error_text();
        EXPECT_EQ(paths->distance, c.distance);
        EXPECT_EQ(paths->knot_count, c.knots);
        int edges = 0;
        for (uint8_t e : paths->path) edges += e;
        // The path array has one byte per ordered pair and marks an edge in both directions, so
        // the third case must sum to 10.
        EXPECT_EQ(edges, 2 * int(c.edges.size()));
        for (auto [x, y] : c.edges) EXPECT_EQ(paths->path[size_t(x) + size_t(kSize) * size_t(y)], 1);
    }
}

TEST(DistanceEngine, RefusedSearches) {
    struct Case {
        int a, b;
        const char* error;
    };
    // Slot 5 has no edge in this matrix, so the first search cannot reach it. The other two rows
    // put a slot without a rational knot at the first and at the second end.
    const Case cases[] = {
        {0, 5, "non rat r found"},
        {39, 0, "Knot 21/-3 with index 39 is non-rational!"},
        {0, 13, "Knot 0/0 with index 13 is non-rational!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Set again for every case, because the refusal before it released the matrix and the
        // dereference below needs one.
        set_distance_matrix_bits(bits_with({{0, 1}, {1, 4}}));
        clear_distance_engine_error();
        EXPECT_FALSE(
            shortest_path_graph(*loaded_distance_matrix(), rational_knot_table(), c.a, c.b, nullptr, false));
        EXPECT_EQ(distance_engine_error_text(), c.error);
        EXPECT_EQ(loaded_distance_matrix(), nullptr);  // an error releases the matrix
    }
    // a graph beyond the knots a relaxed picture can hold
    set_distance_matrix_bits(bits_with({{0, 1}, {1, 4}, {0, 2}, {2, 4}}));
    // The last argument is the limit on knots. The two paths from 0 to 4 use knots 0, 1, 2 and 4,
    // one more than the 3 allowed.
    EXPECT_FALSE(
        shortest_path_graph(*loaded_distance_matrix(), rational_knot_table(), 0, 4, nullptr, false, 3));
    EXPECT_EQ(distance_engine_error_text(), "Graph is excessively large with 4 knots!");
}

TEST(DistanceEngine, TheScriptStreamGetsItsFlushLines) {
    set_distance_matrix_bits(bits_with({{0, 1}}));
    FILE* script = std::tmpfile();
    ASSERT_TRUE(shortest_path_graph(*loaded_distance_matrix(), rational_knot_table(), 0, 1, script, true));
    // A stream that was written must be repositioned before it is read.
    std::rewind(script);
    char buffer[512] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, script);
    std::fclose(script);
    EXPECT_EQ(std::string(buffer, n),
              "echo -f\necho -f\necho \"distances are 1/1: 0 1 1   3/1: 1 0 1\"\necho -f\n");
}

// ASSERT_NE returns from the enclosing function without a value, so this helper has to be void.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TEST(DistanceEngine, UnpackingTheDistanceFile) {
    TempFolder folder;
    const std::string path = folder.file("tDistvalues3.lzwe");
    std::vector<uint8_t> file;
    ASSERT_TRUE(make_lzwe_bytes(bits_with({{0, 1}, {1, 4}}).data(), kDistanceMatrixBytes, file));
    write_file(path, file);
    {
        PrintedText printed;
        ASSERT_TRUE(unpack_distance_matrix(path));
        EXPECT_NE(printed.text().find("uncompressedSizeBytes is 282752"), std::string::npos);
    }
    const DistanceMatrix& m = *loaded_distance_matrix();
    EXPECT_TRUE(m.at(0, 1));
    EXPECT_TRUE(m.at(4, 1));
    EXPECT_FALSE(m.at(0, 4));
    // These bytes pack and unpack without trouble, but 1000 is not the size of a matrix. The
    // refusal must also drop the matrix loaded above, so m may not be used after it.
    const std::vector<uint8_t> small(1000, 0);
    ASSERT_TRUE(make_lzwe_bytes(small.data(), int(small.size()), file));
    write_file(path, file);
    PrintedText printed;
    EXPECT_FALSE(unpack_distance_matrix(path));
    EXPECT_NE(printed.text().find("oh no! 1000 != 282752!!"), std::string::npos);
    EXPECT_EQ(loaded_distance_matrix(), nullptr);
}

// The expected values are the sums of the continued fraction's quotients: 5/2 = 2 + 1/2 gives 2 +
// 2 = 4, and the sign of -5 makes no difference. The flag starts false and is true before the last
// call, so both outcomes must be written to it.
TEST(DistanceEngine, CrossingNumbers) {
    bool ok = false;
    EXPECT_EQ(engine_crossing_number(377, 144, ok), 13);
    EXPECT_TRUE(ok);
    EXPECT_EQ(engine_crossing_number(-5, 2, ok), 4);
    EXPECT_EQ(engine_crossing_number(0, 0, ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(distance_engine_error_text(), "Nxings called with 0, 0");
}

// A request: at least two integers; requests without the graph bit only load the
// matrix; a graph request reaches the writer with the third, fourth and number zero
// when fewer than five integers came.
TEST(DistanceEngine, Requests) {
    TempFolder folder;
    const std::string path = folder.file("tDistvalues3.lzwe");
    std::vector<uint8_t> file;
    ASSERT_TRUE(make_lzwe_bytes(bits_with({{0, 1}}).data(), kDistanceMatrixBytes, file));
    write_file(path, file);
    // Raising an error releases any matrix left by an earlier test, which the null check below
    // relies on.
    distance_engine_error("start unloaded");
    EXPECT_EQ(distance_engine_run({5}, path), 0);
    EXPECT_EQ(distance_engine_error_text(), "needs at least two arguments");
    EXPECT_EQ(loaded_distance_matrix(), nullptr);
    {
        PrintedText printed;
        EXPECT_EQ(distance_engine_run({7, 3, 0x1}, path), 1);
    }
    ASSERT_NE(loaded_distance_matrix(), nullptr);
    ASSERT_EQ(distance_engine_messages().size(), 1u);
    EXPECT_EQ(distance_engine_messages()[0], "echo data unpacked (bindex = 282752)\n");
    EXPECT_TRUE(loaded_distance_matrix()->at(1, 0));
    // loaded once: the next run finds it
    EXPECT_EQ(distance_engine_run({7, 3}, path), 1);
    // The list holds the messages of the latest run, so a run that loads nothing leaves it empty.
    EXPECT_TRUE(distance_engine_messages().empty());

    // Static, so that the lambda can write to it without a capture.
    static std::vector<int> seen;
    set_graph_script_run(
        [](const DistanceMatrix&, const RationalKnotTable&, const std::vector<int>& integers) {
            seen = integers;
            return 1;
        });
    EXPECT_EQ(distance_engine_run({7, 3, 0x8 | 0x2, 5}, path), 1);
    // Four integers are too few, so the 5 that was passed does not reach the writer either.
    EXPECT_EQ(seen, (std::vector<int>{7, 3, 0xA, 0, 0, 0}));
    EXPECT_TRUE(distance_engine_debug());
    EXPECT_EQ(distance_engine_run({7, 3, 0x28, 5, 2, 14}, path), 1);
    EXPECT_EQ(seen, (std::vector<int>{7, 3, 0x28, 5, 2, 14}));
    // The hook outlives the test, so it is taken out again.
    set_graph_script_run(nullptr);
}

}  // namespace
