// The polytope files of the home and their reader: the six regular polytopes checked
// against their known vertex and edge counts, degrees, single edge length and centre;
// malformed files refused with the polytope kept; the draw of a loaded polytope.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/home.h"
#include "core/parameters.h"
#include "fourd/polytopes.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/drawing_hooks.h"
#include "render/drawing_recorder.h"
#include "temp_folder.h"

namespace {

std::string home_file(const std::string& name) {
    const char* home = std::getenv("PLEXORUM_HOME");
    std::ifstream in(std::string(home ? home : "home") + "/special/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

double distance(const vector4& a, const vector4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z) +
                     (a.w - b.w) * (a.w - b.w));
}

// Each file holds the skeleton of its regular polytope: the vertices and edges it must
// have, every vertex of the same degree, all edges of one length, no two vertices
// closer than an edge or at that distance without an edge, and its centre at 0.
TEST(Polytopes, TheHomeFilesAreTheRegularPolytopes) {
    const struct {
        int index, vertices, edges, degree;
    } cases[] = {{0, 5, 10, 4},  {1, 16, 32, 4},    {2, 8, 24, 6},
                 {3, 24, 96, 8}, {4, 600, 1200, 4}, {5, 120, 720, 12}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(polytope_cell_count(c.index)) + "cell.ascii";
        SCOPED_TRACE(name);
        Polytope4d p;
        ASSERT_TRUE(read_polytope_text(home_file(name), name.c_str(), p));
        ASSERT_EQ((int)p.vertices.size(), c.vertices);
        ASSERT_EQ((int)p.edges.size(), c.edges);
        std::vector<int> degree(c.vertices, 0);
        const double length = distance(p.vertices[p.edges[0].a], p.vertices[p.edges[0].b]);
        for (const PolytopeEdge& e : p.edges) {
            EXPECT_NE(e.a, e.b);
            degree[e.a]++, degree[e.b]++;
            EXPECT_NEAR(distance(p.vertices[e.a], p.vertices[e.b]), length, 1e-9);
        }
        for (int d : degree) EXPECT_EQ(d, c.degree);
        int at_edge_length = 0;
        for (int i = 0; i < c.vertices; i++)
            for (int j = i + 1; j < c.vertices; j++) {
                const double d = distance(p.vertices[i], p.vertices[j]);
                EXPECT_GT(d, length - 1e-9);
                if (d < length + 1e-9) at_edge_length++;
            }
        EXPECT_EQ(at_edge_length, c.edges);
        vector4 sum;
        for (const vector4& v : p.vertices) sum.x += v.x, sum.y += v.y, sum.z += v.z, sum.w += v.w;
        EXPECT_NEAR(sum.x / c.vertices, 0, 1e-9);
        EXPECT_NEAR(sum.y / c.vertices, 0, 1e-9);
        EXPECT_NEAR(sum.z / c.vertices, 0, 1e-9);
        EXPECT_NEAR(sum.w / c.vertices, 0, 1e-9);
    }
}

// The first number of a vertex line is w; CR LF line ends read like LF; an edge index
// outside the vertices is reported and becomes 0.
TEST(Polytopes, ReaderTakesWFirstAndMendsBadEdgeIndices) {
    PrintedText printed;
    Polytope4d p;
    ASSERT_TRUE(read_polytope_text("2\r\n0 1 0 0\r\n4\t1 2 3\r\n2\r\n0 1\r\n-1 99 extra\r\n", "t", p));
    ASSERT_EQ(p.vertices.size(), 2u);
    EXPECT_EQ(p.vertices[0].x, 1);
    EXPECT_EQ(p.vertices[0].w, 0);
    EXPECT_EQ(p.vertices[1].x, 1);
    EXPECT_EQ(p.vertices[1].z, 3);
    EXPECT_EQ(p.vertices[1].w, 4);
    ASSERT_EQ(p.edges.size(), 2u);
    EXPECT_EQ(p.edges[1].a, 0);
    EXPECT_EQ(p.edges[1].b, 0);
    EXPECT_EQ(printed.text(), " *** bad value of -1 found for a!\n *** bad value of 99 found for b!\n");
}

// A malformed file is refused with a message and leaves what the reader was given.
TEST(Polytopes, MalformedFilesAreRefused) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", " *** polytope file `t' ends early\n"},
        {"-1\n0\n", " *** bad line 1 in polytope file `t'\n"},
        {"two\n", " *** bad line 1 in polytope file `t'\n"},
        {"2\n0 0 0 0\n", " *** polytope file `t' ends early\n"},
        {"1\n0 0 0\n0\n", " *** bad line 2 in polytope file `t'\n"},
        {"1\n0 0 nan 0\n0\n", " *** bad line 2 in polytope file `t'\n"},
        {"1\n0 0 0 0x\n0\n", " *** bad line 2 in polytope file `t'\n"},
        {"1\n0 0 0 0\n", " *** polytope file `t' ends early\n"},
        {"1\n0 0 0 0\n-3\n", " *** bad line 3 in polytope file `t'\n"},
        {"1\n0 0 0 0\n2\n0 0\n", " *** polytope file `t' ends early\n"},
        {"1\n0 0 0 0\n1\n0 0.5\n", " *** bad line 4 in polytope file `t'\n"},
        {"1\n0 0 0 0\n1\n0 99999999999\n", " *** bad line 4 in polytope file `t'\n"},
        {"0\n1\n0 0\n", " *** bad line 2 in polytope file `t'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PrintedText printed;
        Polytope4d p;
        p.vertices.resize(3);
        EXPECT_FALSE(read_polytope_text(c.text, "t", p));
        EXPECT_EQ(printed.text(), c.message);
        EXPECT_EQ(p.vertices.size(), 3u);
        EXPECT_TRUE(p.edges.empty());
    }
}

class PolytopeDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        saved_hooks_ = render::drawing_hooks;
        install_recording_hooks(render::drawing_hooks);
        clear_drawing_record();
        saved_path_ = core::read_path;
        core::read_path.insert(core::read_path.begin(), folder_.string());
        fourd::loaded_polytope = Polytope4d{};
        fourd::loaded_polytope_index = -1;
        fourd::polytope_loaded = 0;
    }
    void TearDown() override {
        render::drawing_hooks = saved_hooks_;
        core::read_path = saved_path_;
    }
    void write(const char* name, const char* text) { std::ofstream(folder_.file(name)) << text; }
    TempFolder folder_;
    DrawingHookTable saved_hooks_;
    std::vector<std::string> saved_path_;
};

// Each edge is one cylinder of `nsegments` quads; a missing or malformed file keeps the
// polytope drawn before and is not read again; an index outside 0..7 draws nothing and
// keeps the polytope for later.
TEST_F(PolytopeDrawing, LoadsOnAChangeOfIndexAndKeepsThePolytopeOnFailure) {
    PrintedText printed;
    write("5cell.ascii", "2\n0 0 0 0\n0 1 0 0\n1\n0 1\n");
    write("8cell.ascii", "1\n0 0 0 0\n");
    load_polytope(0);
    EXPECT_EQ(render::drawing_record.quads, prm::nsegments);
    load_polytope(8);
    EXPECT_EQ(render::drawing_record.quads, prm::nsegments);
    EXPECT_EQ(fourd::loaded_polytope_index, 0);
    load_polytope(1);  // malformed: the 5-cell stays
    EXPECT_EQ(render::drawing_record.quads, 2 * prm::nsegments);
    write("8cell.ascii", "2\n0 0 0 0\n0 1 0 0\n2\n0 1\n1 0\n");
    load_polytope(1);  // the same index is not read again
    EXPECT_EQ(render::drawing_record.quads, 3 * prm::nsegments);
    load_polytope(2);  // no such file
    load_polytope(1);
    EXPECT_EQ(render::drawing_record.quads, 6 * prm::nsegments);
    EXPECT_EQ(render::drawing_record.protocol_errors, 0);
    const std::string text = printed.text();
    EXPECT_NE(text.find(" *** polytope file `8cell.ascii' ends early\n"), std::string::npos) << text;
    EXPECT_NE(text.find("16cell.ascii"), std::string::npos) << text;
}

}  // namespace
