// A link that fills the store, saved in every format the load command reads back, loads
// back whole: in place of the link, and added to it (the store then grows). A file the
// program wrote must load, whatever the room the store had when it was written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "io/knot_file_test_support.h"
#include "io/load.h"
#include "io/save.h"

using namespace store_test;

namespace {

constexpr int kBeads = 64;  // the store's bead slots: four rings of 16 beads fill them
constexpr int kRings = 4;   // a construction's most components in a table of 3 records

// A closed ring of 16 beads around a 4 x 4 square of the integer lattice, from the corner.
std::vector<Point> lattice_ring(const Point& corner) {
    std::vector<Point> p;
    const int side = 4;
    for (int k = 0; k < side; k++) p.push_back(Point{corner.x + k, corner.y, corner.z});
    for (int k = 0; k < side; k++) p.push_back(Point{corner.x + side, corner.y + k, corner.z});
    for (int k = 0; k < side; k++) p.push_back(Point{corner.x + side - k, corner.y + side, corner.z});
    for (int k = 0; k < side; k++) p.push_back(Point{corner.x, corner.y + side - k, corner.z});
    return p;
}

// Runs in a folder of its own, which is the whole read and write path.
struct FullStoreTest : KnotFolderFixture {
    FullStoreTest() : KnotFolderFixture("pxfull") {}

    // Lattice rings that use every bead slot, the first bead at the origin (the start of
    // a NEWSUD walk); the beads of the second ring in a cluster.
    static void fill_the_store() {
        fresh_store(kBeads, kRings - 1);
        for (int r = 0; r < kRings; r++) add_component(lattice_ring(Point{10.0 * r, 0, 1.0 * r}), true);
        ASSERT_EQ(model::bead_count, model::bead_capacity);
        ASSERT_TRUE(allocate_cluster_array());
        for (int b = 16; b < 32; b++) model::bead_flags[b] = 1;
        model::cluster_count = 1;
    }
};

// True when the link holds the rings `copies` times over, each bead within the tolerance.
::testing::AssertionResult holds_the_rings(int copies, double tolerance) {
    if (model::bead_count != copies * kBeads || model::component_count != copies * kRings)
        return ::testing::AssertionFailure()
               << model::bead_count << " beads in " << model::component_count << " components";
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const std::vector<Point> ring = lattice_ring(Point{10.0 * (c % kRings), 0, 1.0 * (c % kRings)});
        if (k.closed != 1 || k.last_bead - k.first_bead + 1 != 16)
            return ::testing::AssertionFailure() << "component " << c << " is not a closed ring of 16";
        for (int i = 0; i < 16; i++) {
            const Point& p = model::bead_positions[k.first_bead + i];
            if (std::fabs(p.x - ring[i].x) > tolerance || std::fabs(p.y - ring[i].y) > tolerance ||
                std::fabs(p.z - ring[i].z) > tolerance)
                return ::testing::AssertionFailure() << "bead " << i << " of component " << c << " moved";
        }
    }
    return consistent();
}

TEST_F(FullStoreTest, EveryFormatLoadsBackInPlaceAndAddedToTheLink) {
    struct Format {
        const char* word;
        bool sectioned;    // keeps the clusters
        double tolerance;  // the positions' quantisation
    };
    const Format formats[] = {
        {"float", true, 0},   {"short", true, 1e-3}, {"char", true, 1e-3}, {"LOCI", true, 0},
        {"double", true, 0},  {"cube", true, 0},     {"txt", false, 0},    {"int", false, 0},
        {"oascii", false, 0}, {"vect", false, 0},    {"newsud", false, 0},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.word);
        fill_the_store();
        const std::string name = std::string("full-") + f.word;
        std::string out = output_of([&] { EXPECT_EQ(save_command_worker({name.c_str(), f.word}), 1); });
        ASSERT_EQ(out.find("***"), std::string::npos) << out;

        out = output_of([&] { EXPECT_EQ(load_command_worker(name.c_str()), 1); });
        EXPECT_EQ(out.find("***"), std::string::npos) << out;
        EXPECT_TRUE(holds_the_rings(1, f.tolerance));
        if (f.sectioned) {
            EXPECT_EQ(model::cluster_count, 1);
            for (int b = 0; b < kBeads; b++) ASSERT_EQ(model::bead_flags[b], b >= 16 && b < 32) << b;
        }

        // Twice the beads and components: the store grows for them.
        out = output_of([&] { EXPECT_EQ(load_command_worker(name.c_str(), LoadMode::combine), 1); });
        EXPECT_EQ(out.find("***"), std::string::npos) << out;
        EXPECT_TRUE(holds_the_rings(2, f.tolerance));
        EXPECT_GE(model::bead_capacity, 2 * kBeads);
        if (f.sectioned) {
            // the file's cluster follows the link's own
            EXPECT_EQ(model::cluster_count, 2);
            for (int b = 0; b < kBeads; b++) {
                ASSERT_EQ(model::bead_flags[b], b >= 16 && b < 32) << b;
                ASSERT_EQ(model::bead_flags[kBeads + b], b >= 16 && b < 32 ? 2 : 0) << kBeads + b;
            }
        }
    }
}

// A sequence of knot files puts each knot in place as a load does.
TEST_F(FullStoreTest, ASequenceStepGrowsTheStoreForItsKnot) {
    fill_the_store();
    output_of([] { ASSERT_EQ(save_command_worker({"full.k", "float"}), 1); });
    fresh_store(kBeads / 2, kRings - 1);
    const std::string out = run("sequence open full.k");
    EXPECT_EQ(out.find("***"), std::string::npos) << out;
    EXPECT_TRUE(holds_the_rings(1, 0));
    run("sequence close");
}

}  // namespace
