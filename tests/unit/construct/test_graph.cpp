// Graph mode: the graph store (packed pairs, list slots and their limits), the bytes of
// the graph file in both representations and its refusals, the tree and ring builders,
// and one relaxation step against the physics' own pair forces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "construct/graph.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/graph_store.h"
#include "model/store_test_support.h"
#include "physics/forces.h"
#include "physics/relaxation.h"
#include "temp_folder.h"

using namespace store_test;

namespace {

struct Graph : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        core::graph_mode = 1;
        release_store();
        allocate_beads(200);
        allocate_components(20);
        set_graph_representation(1);
    }
    void TearDown() override {
        set_graph_representation(1);
        core::graph_mode = 0;
        fresh_store();
    }
};

// The 3-vertex path 0-1-2 at (v, 2v, 3v).
void path_of_three(bool lists) {
    set_graph_representation(lists ? 2 : 1);
    model::component_count = 0;
    model::bead_count = 3;
    ASSERT_TRUE(size_graph_matrix(3));
    clear_graph_lists();
    for (int v = 0; v < 3; v++) model::bead_positions[v] = Point{(double)v, 2.0 * v, 3.0 * v};
    if (lists) {
        add_graph_list_edge(0, 1, 0);
        add_graph_list_edge(1, 2, 0);
    } else {
        set_graph_matrix_edge(0, 1, 1);
        set_graph_matrix_edge(1, 2, 1);
    }
}

std::vector<uint8_t> saved_bytes(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_EQ(save_graph_file(f, path.c_str()), 1);
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int16_t int16_at(const std::vector<uint8_t>& b, size_t at) { return (int16_t)(b[at] | (b[at + 1] << 8)); }

TEST_F(Graph, PairsArePackedRowByRow) {
    ASSERT_TRUE(size_graph_matrix(4));
    const int pairs[][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (size_t k = 0; k < 6; k++) EXPECT_EQ(graph_pair_index(pairs[k][0], pairs[k][1], 4), k);
    set_graph_matrix_edge(3, 1, 1);
    EXPECT_EQ(graph_matrix_pairs()[4], 1);
    EXPECT_TRUE(graph_matrix_edge(1, 3));
    EXPECT_FALSE(graph_matrix_edge(1, 4));  // outside the triangle: no edge, no read
    EXPECT_EQ(graph_pair_count(4), 6u);
}

TEST_F(Graph, ListsAppendOnceAndRefuseWhatDoesNotFit) {
    clear_graph_lists();
    EXPECT_EQ(add_graph_list_edge(1, 0, 0), 1);
    EXPECT_EQ(add_graph_list_edge(1, 2, 3), 1);
    EXPECT_EQ(add_graph_list_edge(0, 1, 5), 1);  // already there: kept as it was
    EXPECT_EQ(graph_list_of(1)[0], 0);
    EXPECT_EQ(graph_list_of(1)[1], 3 * 4096 + 2);
    EXPECT_EQ(graph_list_of(1)[2], kGraphListEnd);
    EXPECT_EQ(graph_list_of(0)[1], kGraphListEnd);
    for (int b = 3; b < 10; b++) EXPECT_EQ(add_graph_list_edge(1, b, 0), 1);
    EXPECT_EQ(add_graph_list_edge(1, 10, 0), 0);  // a tenth neighbour
    EXPECT_EQ(graph_list_of(10)[0], kGraphListEnd);
    EXPECT_EQ(graph_list_of(1)[9], kGraphListEnd);
    EXPECT_EQ(add_graph_list_edge(0, 16, 16), 0);  // kinds are 0 .. 15
    EXPECT_EQ(add_graph_list_edge(0, 0, 0), 0);
    allocate_beads(5000);
    EXPECT_EQ(add_graph_list_edge(0, 4096, 0), 0);   // 12 bits of vertex number
    EXPECT_EQ(add_graph_list_edge(0, 4095, 15), 0);  // would read as the end mark
    EXPECT_EQ(graph_list_of(0)[1], kGraphListEnd);
}

TEST_F(Graph, TheThreeVertexFileInBothRepresentations) {
    TempFolder tmp;
    path_of_three(false);
    std::vector<uint8_t> b = saved_bytes(tmp.file("g3"));
    ASSERT_EQ(b.size(), 4u + 18 + 72);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(int16_at(b, 4), 1);
    EXPECT_EQ(int16_at(b, 6), 0);
    EXPECT_EQ(int16_at(b, 8), 1);
    for (size_t at = 10; at < 22; at += 2) EXPECT_EQ(int16_at(b, at), 0);

    path_of_three(true);
    b = saved_bytes(tmp.file("g3l"));
    const int16_t lists[] = {1, 1, 2, 0, 2, 1, 1};
    ASSERT_EQ(b.size(), 4u + 14 + 72);
    for (size_t k = 0; k < 7; k++) EXPECT_EQ(int16_at(b, 4 + 2 * k), lists[k]) << k;
    double z2;
    std::memcpy(&z2, b.data() + 4 + 14 + 8 * 8, 8);
    EXPECT_EQ(z2, 6.0);

    // read back into an emptied store
    for (bool as_lists : {false, true}) {
        path_of_three(as_lists);
        const std::string name = tmp.file(as_lists ? "g3l" : "g3");
        model::bead_count = 0;
        clear_graph_lists();
        ASSERT_TRUE(size_graph_matrix(0));
        ASSERT_EQ(load_graph_file(name.c_str()), 1);
        EXPECT_EQ(model::bead_count, 3);
        EXPECT_EQ(model::bead_positions[2].y, 4.0);
        if (as_lists) {
            EXPECT_EQ(graph_list_of(1)[0], 0);
            EXPECT_EQ(graph_list_of(1)[1], 2);
            EXPECT_EQ(graph_list_of(1)[2], kGraphListEnd);
        } else {
            EXPECT_TRUE(graph_matrix_edge(0, 1));
            EXPECT_FALSE(graph_matrix_edge(0, 2));
            EXPECT_TRUE(graph_matrix_edge(1, 2));
        }
    }
}

TEST_F(Graph, BadGraphFilesAreRefusedAndChangeNothing) {
    auto le32 = [](int32_t v) {
        std::vector<uint8_t> b;
        for (int k = 0; k < 4; k++) b.push_back((uint8_t)((uint32_t)v >> (8 * k)));
        return b;
    };
    auto with16 = [](std::vector<uint8_t> b, std::initializer_list<int> values) {
        for (int v : values) b.push_back((uint8_t)(v & 0xff)), b.push_back((uint8_t)((v >> 8) & 0xff));
        return b;
    };
    std::vector<uint8_t> positions(48, 0);
    auto plus = [&](std::vector<uint8_t> b) {
        b.insert(b.end(), positions.begin(), positions.end());
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool lists;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"negative n", le32(-2), false},
        {"n beyond 12 bits in lists", le32(5000), true},
        {"n beyond the limit", le32(200000), false},
        {"matrix block cut short", with16(le32(2), {1, 0, 0}), false},
        {"count above nine", plus(with16(le32(2), {10})), true},
        {"negative count", plus(with16(le32(2), {-1})), true},
        {"entry naming no vertex", plus(with16(le32(2), {1, 7, 1, 0})), true},
        {"entry naming itself", plus(with16(le32(2), {1, 0, 1, 0})), true},
        {"positions cut short", with16(le32(2), {1, 1, 1, 0}), true},
    };
    for (const Case& c : cases) {
        GraphFileContents g;
        std::string error;
        EXPECT_FALSE(decode_graph_file(c.bytes, c.lists, g, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    GraphFileContents g;
    std::string error;
    EXPECT_TRUE(decode_graph_file(plus(with16(le32(2), {1, 1, 1, 0})), true, g, error)) << error;

    TempFolder tmp;
    path_of_three(true);
    const std::string bad = tmp.file("bad");
    std::ofstream(bad, std::ios::binary).write("\x02\x00\x00\x00\x0a\x00", 6);
    const std::string out = output_of([&] { EXPECT_EQ(load_graph_file(bad.c_str()), 0); });
    EXPECT_NE(out.find("bad number of neighbours (10) for vertex 0"), std::string::npos) << out;
    EXPECT_EQ(model::bead_count, 3);
    EXPECT_EQ(graph_list_of(1)[1], 2);
    EXPECT_EQ(load_graph_file(tmp.file("missing").c_str()), 0);
}

TEST_F(Graph, TreesStayBelowTheirLimit) {
    sRand(3);
    TreeSettings s;
    s.roots = 4;
    TreeResult t = grow_random_tree(s);
    EXPECT_EQ(t.vertices, 5);  // no chain continues: each root branch adds one vertex
    EXPECT_EQ(t.branches, 0);
    s.pcon = 0.5, s.pbra = 0.1, s.roots = 2, s.limit = 102;
    for (int run = 0; run < 20; run++) {
        t = grow_random_tree(s);
        EXPECT_LE(t.vertices, 101);
        EXPECT_EQ(t.edges.size(), (size_t)t.vertices - 1);  // a tree
        for (const auto& [a, b] : t.edges) EXPECT_LT(a, b);
    }
    s.roots = 2000000000;  // as many roots as the limit gives vertices, no more memory
    t = grow_random_tree(s);
    EXPECT_EQ(t.vertices, 101);
    s.roots = 2;
    s.pcon = 0.9, s.pbra = 0.1, s.limit = 3000;  // deep branching, no recursion
    t = grow_random_tree(s);
    EXPECT_LE(t.vertices, 2999);
}

TEST_F(Graph, RingsOfFiveTenTwenty) {
    EXPECT_EQ(penta_edges(1, false).size(), 5u);
    const std::vector<PentaEdge> two = penta_edges(2, false);
    EXPECT_EQ(penta_vertex_count(2), 15);
    EXPECT_EQ(two.size(), 5u + 10 + 5);
    int spokes = 0;
    for (const PentaEdge& e : two)
        if (e.a < 5 && e.b >= 5) {
            EXPECT_EQ(e.b - 5, 2 * e.a + 1);
            spokes++;
        }
    EXPECT_EQ(spokes, 5);
    const std::vector<PentaEdge> joined = penta_edges(3, true);
    int kind1 = 0;
    for (const PentaEdge& e : joined)
        if (e.kind == 1) {
            EXPECT_EQ(e.b - e.a, 10);
            EXPECT_GE(e.a, 15);
            kind1++;
        }
    EXPECT_EQ(kind1, 10);
}

// One matrix step moves every vertex by dt x (spring along edges + repulsion of the
// other pairs), as the physics' pair forces give them.
TEST_F(Graph, AMatrixStepUsesTheSpringAndTheRepulsion) {
    sRand(11);
    model::component_count = 0;
    model::bead_count = 6;
    ASSERT_TRUE(size_graph_matrix(6));
    for (int v = 0; v < 6; v++)
        model::bead_positions[v] = Point{random_uniform(-2, 2), random_uniform(-2, 2), 0.5 * v};
    for (int v = 0; v + 1 < 6; v++) set_graph_matrix_edge(v, v + 1, 1);
    prm::cent_potential = 0, prm::zforce = 0, prm::max_dr = 1e9;
    derive_force_coefficients();
    std::vector<Point> expected(6);
    for (int a = 0; a < 6; a++) {
        Point sum{};
        for (int b = 0; b < 6; b++) {
            if (a == b) continue;
            Point f;
            if (graph_matrix_edge(a, b))
                hooke_spring_force(a, b, f);
            else
                coulomb_repulsion_force(a, b, f);
            point_add(sum, sum, f);
        }
        point_scale(sum, sum, physics::relax_dt);
        point_add(expected[a], model::bead_positions[a], sum);
    }
    const int z_limit = construct::graph_zfree_limit;
    graph_relaxation_step(1);
    EXPECT_EQ(construct::graph_zfree_limit, z_limit);
    for (int a = 0; a < 6; a++) {
        EXPECT_NEAR(model::bead_positions[a].x, expected[a].x, 1e-12);
        EXPECT_NEAR(model::bead_positions[a].z, expected[a].z, 1e-12);
    }
}

TEST_F(Graph, ListStepsPullNeighboursOnlyAndPrintTheirPush) {
    set_graph_representation(2);
    clear_graph_lists();
    model::component_count = 0;
    model::bead_count = 3;
    model::bead_positions[0] = Point{0, 0, 0};
    model::bead_positions[1] = Point{3, 0, 0};
    model::bead_positions[2] = Point{0, 5, 0};
    add_graph_list_edge(0, 1, 0);
    prm::cent_potential = 0, prm::zforce = 0.5, prm::max_dr = 1e9;
    derive_force_coefficients();
    const std::string out = output_of([] { graph_relaxation_step(2); });
    EXPECT_EQ(out, "z z ");
    EXPECT_EQ(model::bead_positions[2].x, 0.0);  // no repulsion from the others
    EXPECT_EQ(model::bead_positions[2].y, 5.0);
    EXPECT_GT(model::bead_positions[2].z, 0.0);
    EXPECT_GT(model::bead_positions[0].x, 0.0);  // the spring pulls 0 towards 1
}

}  // namespace
