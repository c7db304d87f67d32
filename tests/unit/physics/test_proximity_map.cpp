// The proximity map: the four distance kinds, the packed matrix and its bead limits, the
// colour functions, the keys and the mouse of its window, the files it writes and the
// reset of its pick.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "model/store_test_support.h"
#include "physics/proximity_map.h"
#include "physics/relaxation_state.h"
#include "printed_text.h"
#include "render/materials.h"
#include "temp_folder.h"

namespace {

using store_test::add_component;

// Drives the proximity map from pair distances through the stored matrix to colours, window input
// and output files. A test puts beads in the store and has the matrix computed, directly or
// through commands; keys, mouse and files then work from that matrix and its size. Settings, view
// and pick are physics globals, so SetUp puts back the ones the tests change. Input tests must
// compute the matrix first, because without one a key does nothing, and mouse tests also set the
// window size before pressing.
class ProximityMap : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(2000, 5);
        prm::verbose = 0;
        physics::proximity_map_kind = kMapBeads;
        physics::proximity_matrix.clear();
        physics::proximity_map_size = 0;
        physics::map_bead_limit = 1500;
        // -1 matches no bead count, so the first count over the limit is reported.
        physics::map_limit_reported_count = -1;
        physics::map_heatmap = 0;
        physics::map_clamp_distance = 20;
        physics::map_band_step = 0.2;
        physics::map_band_count = 9;
        physics::map_angle = 0, physics::map_scale = 1, physics::map_offset[0] = physics::map_offset[1] = 0;
        physics::proximity_map_window_open = 0;
        reset_proximity_pick();
    }
    // Goes through the command interpreter and returns what was printed while the capture object
    // was alive.
    static std::string run(const std::string& line) {
        PrintedText printed;
        execute_command_string(line.c_str());
        return printed.text();
    }
    // Calls the computation directly, without the interpreter, so only its own messages are
    // returned.
    static std::string computed() {
        PrintedText printed;
        compute_proximity_map();
        return printed.text();
    }
    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The search moves on by one character after a hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// An open rectangle 4 x 1 closed as a ring: bead 1's incoming edge runs along +x, bead
// 3's along -x, bead 2's along +y and bead 0's along -y.
void rectangle() { add_component({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}}, true); }

TEST_F(ProximityMap, DistancesOfTheFourKinds) {
    // The offset from bead 0 to bead 1 has two halves to test rounding. In the lattice kind 2.5
    // has to become 3; rounding halves to even would give 2 and a sum of 4.
    add_component({{0, 0, 0}, {1.5, -0.4, 2.5}, {5, 0, 0}, {5, 3, 0}}, true);
    EXPECT_DOUBLE_EQ(proximity_pair_distance(kMapBeads, 0, 1), std::sqrt(1.5 * 1.5 + 0.4 * 0.4 + 2.5 * 2.5));
    EXPECT_EQ(proximity_pair_distance(kMapLattice, 0, 1), 5);  // 2 + 0 + 3
    // Reversed, the differences are -1.5, 0.4 and -2.5, and the sum must still be 5. Rounding with
    // floor(x + 0.5) would give 1 + 0 + 2 = 3.
    EXPECT_EQ(proximity_pair_distance(kMapLattice, 1, 0), 5);
    EXPECT_EQ(proximity_pair_distance(kMapEdges, 1, 2), 0);  // edges 1-2 and 2-3 share bead 2
    // In the edge kind an index names the edge from that bead to the next one, so 0 and 2 mean
    // edges 0-1 and 2-3.
    EXPECT_DOUBLE_EQ(proximity_pair_distance(kMapEdges, 0, 2),
                     segment_segment_distance(model::bead_positions[0], model::bead_positions[1],
                                              model::bead_positions[2], model::bead_positions[3]));
    for (int kind : {kMapEdges, kMapBeads, kMapLattice, kMapAngle})
        EXPECT_EQ(proximity_pair_distance(kind, 2, 2), 0);

    store_test::fresh_store(20, 2);
    // The angle kind weights the bead distance by how the incoming edges meet. Beads 1 and 3 are
    // sqrt 17 apart and still give 0, while beads 1 and 2, at a right angle, keep their full
    // distance of 1.
    rectangle();
    EXPECT_EQ(proximity_pair_distance(kMapAngle, 1, 3), 0);  // antiparallel tangents
    EXPECT_EQ(proximity_pair_distance(kMapAngle, 0, 2), 0);
    EXPECT_DOUBLE_EQ(proximity_pair_distance(kMapAngle, 1, 2), 1.0);  // perpendicular: the full distance
    EXPECT_EQ(proximity_pair_distance(kMapEdges, 0, 2), 1);           // the two long sides
}

TEST_F(ProximityMap, FourBeadsAtLeastFillThePackedTriangle) {
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    computed();
    // Three beads are below the minimum of four, so no matrix is built and the size stays 0.
    EXPECT_EQ(physics::proximity_map_size, 0);

    store_test::fresh_store(20, 2);
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.3, 1.7, 0.1}}, true);
    for (int kind : {kMapEdges, kMapBeads, kMapLattice, kMapAngle}) {
        physics::proximity_map_kind = kind;
        computed();
        ASSERT_EQ(physics::proximity_map_size, 4);
        // The triangle with its diagonal has 4 * 5 / 2 = 10 entries.
        ASSERT_EQ(physics::proximity_matrix.size(), 10u);
        for (int i = 0; i < 4; i++) {
            for (int j = 0; j < 4; j++) {
                const double d = proximity_pair_distance(kind, i, j);
                // The edge, bead and lattice kinds pass through float on the way into the matrix,
                // and the angle kind keeps its double. The exact comparison below needs the same
                // narrowing here.
                const double stored = kind == kMapAngle ? d : (double)(float)d;
                EXPECT_EQ(proximity_matrix_value(i, j), stored) << proximity_kind_name(kind) << " " << i << j;
            }
        }
    }
    // row i of the triangle holds (i, i) .. (i, n-1)
    EXPECT_EQ(proximity_matrix_index(4, 0, 3), 3u);
    // Row 0 takes entries 0 to 3, so row 1 starts at 4, row 2 at 7 and row 3 at 9.
    EXPECT_EQ(proximity_matrix_index(4, 1, 1), 4u);
    // Below the diagonal the indices are swapped: (3, 2) reads (2, 3), which is 7 + 1 = 8.
    EXPECT_EQ(proximity_matrix_index(4, 3, 2), 8u);
    EXPECT_EQ(proximity_matrix_index(4, 3, 3), 9u);
}

TEST_F(ProximityMap, TheBeadLimitIsReportedOncePerBeadCount) {
    add_component(store_test::circle(1501, 100), true);
    const std::string first = computed();
    EXPECT_EQ(first,
              " *** map: too many beads!\n"
              "only allowing 1500 but you have 1501, use `map nbeads NEWMAX' to increase limit\n");
    // The count has not changed since the last report, so the refusal is silent this time.
    EXPECT_EQ(computed(), "");
    EXPECT_EQ(physics::proximity_map_size, 0);

    store_test::fresh_store(2000, 2);
    // 1502 differs from the reported 1501, so the message appears again, once.
    add_component(store_test::circle(1502, 100), true);
    EXPECT_EQ(count_of(computed(), "too many beads"), 1);
    EXPECT_EQ(run("map nbeads 2000"), "Bead limit set to 2000\n");
    EXPECT_EQ(computed(), "");
    EXPECT_EQ(physics::proximity_map_size, 1502);
}

TEST_F(ProximityMap, ANewBeadCountClearsThePick) {
    add_component(store_test::circle(8), true);
    computed();
    // The pick is set by hand to a state that recomputing could disturb.
    physics::map_highlight = 1, physics::map_pick_x = 3, physics::map_pick_y = 5;
    computed();  // the same count: the pick stays
    EXPECT_EQ(physics::map_highlight, 1);
    // Going from 8 to 12 beads changes the matrix size, and a pick made in the old map is dropped.
    add_component(store_test::circle(4, 1, 5), true);
    computed();
    EXPECT_EQ(physics::proximity_map_size, 12);
    EXPECT_EQ(physics::map_highlight, 0);
    EXPECT_EQ(physics::map_pick_x, 0);
}

TEST_F(ProximityMap, ColourFunctions) {
    struct Case {
        int heatmap;
        double value;
        double r, g, b;
    };
    // SetUp fixes the clamp at 20, the band step at 0.2 and the band count at 9. A distance of
    // 0.45 is 2.25 steps, so band 2, with blue 2/9 and red the remaining 7/9; 1.9 is 9.5 steps,
    // still band 9; 2.1 is 10.5 steps and comes out black.
    const Case cases[] = {
        {0, 0, 1, 0, 0},                 // hue 0, value 1
        {0, 40, 0, 0, 0},                // clamped: value 0
        {1, 5, 0.75, 0.75, 0.75},        // grey 1 - 5/20
        {1, 25, 0, 0, 0},                //
        {3, 0, 1, 0, 0},                 // band 0
        {3, 0.45, 7 / 9.0, 0, 2 / 9.0},  // band 2 of 9
        {3, 1.9, 0, 0, 1},               // band 9, the last one
        {3, 2.1, 0, 0, 0},               // beyond the bands
        {4, 8, 1, 0, 0},                 // at the band centre
        {4, 8 + 2.5, 0, 0, 0},           // a band width away
    };
    for (const Case& c : cases) {
        physics::map_heatmap = c.heatmap;
        double r, g, b;
        proximity_map_colour(c.value, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-9) << c.heatmap << " " << c.value;
        EXPECT_NEAR(g, c.g, 1e-9) << c.heatmap << " " << c.value;
        EXPECT_NEAR(b, c.b, 1e-9) << c.heatmap << " " << c.value;
    }
    // heatmap 2 is the sine colour function of the same hue and value
    physics::map_heatmap = 2;
    double r, g, b, sr, sg, sb;
    proximity_map_colour(5, &r, &g, &b);
    // Distance 5 is a quarter of the clamp distance, so the hue is a quarter of 258, or 64.5, and
    // the value is 1 - 0.25. Both sides come from the same function, which is why exact equality
    // is expected below.
    sine_colour_function(&sr, &sg, &sb, 0 + 0.25 * 258, 1, 0.75);
    EXPECT_EQ(r, sr);
    EXPECT_EQ(g, sg);
    EXPECT_EQ(b, sb);
}

// Beads along x at the squares 0, 1, 4, 9, ...: every pair has its own distance, and
// (i, j) and (j, i) the same.
void squares(int n) {
    std::vector<Point> p;
    // Bead k sits at x = k * k, so beads i and j are |i * i - j * j| apart; beads 7 and 0 are 49
    // apart.
    for (int k = 0; k < n; k++) p.push_back(Point{(double)k * k, 0, 0});
    add_component(p, true);
}

TEST_F(ProximityMap, KeysMoveThePickAndPrintTheDistance) {
    EXPECT_EQ(run("map mode beads"), "map mode is `beads'\n");
    proximity_map_special_key(MapKey::kRight);  // no matrix: nothing
    squares(8);
    computed();
    auto key = [](MapKey k) {
        PrintedText printed;
        proximity_map_special_key(k);
        return printed.text();
    };
    EXPECT_EQ(key(MapKey::kLeft), "distance between beads 7 and 0 is 49.000000\n");  // wraps
    EXPECT_EQ(physics::map_highlight, 1);
    // Left and right move the first index, down and up the second. Down from 0 wraps to 7, and up
    // from 7 wraps back to 0.
    EXPECT_EQ(key(MapKey::kDown), "distance between beads 7 and 7 is 0.000000\n");
    EXPECT_EQ(key(MapKey::kUp), "distance between beads 7 and 0 is 49.000000\n");
    EXPECT_EQ(key(MapKey::kRight), "distance between beads 0 and 0 is 0.000000\n");
    // An unlisted key leaves the pick where it is but still prints its distance.
    EXPECT_EQ(key(MapKey::kOther), "distance between beads 0 and 0 is 0.000000\n");
    physics::map_pick_x = physics::map_pick_y = 2;
    // the nine around (2, 2): largest |9 - 1| at (1, 3), first before (3, 1)
    EXPECT_EQ(key(MapKey::kPageUp), "distance between beads 1 and 3 is 8.000000\n");
    // around (1, 3): the diagonal (2, 2) is the only zero
    EXPECT_EQ(key(MapKey::kPageDown), "distance between beads 2 and 2 is 0.000000\n");
    // a smallest already: it stays
    EXPECT_EQ(key(MapKey::kPageDown), "distance between beads 2 and 2 is 0.000000\n");

    {
        PrintedText printed;
        // From (2, 2) this acts like page up and moves to (1, 3). The space that follows only
        // prints again: another such move would reach (0, 4), at distance 16.
        EXPECT_TRUE(proximity_map_key('>'));
        EXPECT_TRUE(proximity_map_key(' '));
        EXPECT_FALSE(proximity_map_key(27));  // Escape goes to the command window
        EXPECT_EQ(printed.text(),
                  "distance between beads 1 and 3 is 8.000000\n"
                  "distance between beads 1 and 3 is 8.000000\n");
    }
    // m steps through the kinds
    const char* after[] = {"lattice", "angle", "edges", "beads"};
    for (const char* name : after) {
        PrintedText printed;
        EXPECT_TRUE(proximity_map_key('m'));
        EXPECT_EQ(printed.text(), std::string("map mode is `") + name + "'\n");
        EXPECT_EQ(physics::map_highlight, 0);  // `map mode` clears the pick
    }
}

TEST_F(ProximityMap, MouseZoomsPansTurnsAndPicks) {
    add_component(store_test::circle(8), true);
    computed();
    // Eight beads over 400 pixels make each cell 50 pixels wide at scale 1.
    proximity_map_reshaped(400, 400);

    EXPECT_EQ(proximity_map_drag_kind(MapButton::kLeft, kMapShift), kMapDragZoom);
    EXPECT_EQ(proximity_map_drag_kind(MapButton::kRight, 0), kMapDragZoom);
    EXPECT_EQ(proximity_map_drag_kind(MapButton::kLeft, kMapControl), kMapDragPan);
    EXPECT_EQ(proximity_map_drag_kind(MapButton::kMiddle, 0), kMapDragPan);
    EXPECT_EQ(proximity_map_drag_kind(MapButton::kLeft, kMapAlt), kMapDragTurn);
    // Two modifiers together match none of the single-modifier drags, so the left button falls
    // back to picking.
    EXPECT_EQ(proximity_map_drag_kind(MapButton::kLeft, kMapShift | kMapAlt), kMapDragPick);

    proximity_map_press(MapButton::kRight, 0, 100, 100);
    // The pointer moves right by two steps of 102.2 pixels, which takes the scale from 1 to about
    // 4. The 200 pixels of vertical movement play no part.
    proximity_map_motion(100 + 102.2 * 2, 300);
    EXPECT_NEAR(physics::map_scale, 4.0, 0.05);
    proximity_map_release();
    proximity_map_motion(0, 0);  // no drag: nothing
    EXPECT_NEAR(physics::map_scale, 4.0, 0.05);
    // The zoom is undone by hand, as the pan and turn are later, because the expected numbers of
    // the next steps assume an unchanged view.
    physics::map_scale = 1;

    proximity_map_press(MapButton::kMiddle, 0, 10, 10);
    proximity_map_motion(60, 110);
    // Offsets are in cells, not pixels: 50 pixels are 1 cell and 100 pixels are 2.
    EXPECT_DOUBLE_EQ(physics::map_offset[0], 50 * 8 / 400.0);
    EXPECT_DOUBLE_EQ(physics::map_offset[1], 100 * 8 / 400.0);
    proximity_map_release();
    physics::map_offset[0] = physics::map_offset[1] = 0;

    // turning snaps to 15 degrees
    proximity_map_press(MapButton::kLeft, kMapAlt, 200, 0);
    EXPECT_EQ(physics::map_angle, 0);
    // The turn is 229 - 200 = 29 degrees and is rounded down to 15, not to the nearer 30.
    proximity_map_motion(229, 0);
    EXPECT_EQ(physics::map_angle, 15);
    // The angle is counted from the press at 200, not from the previous motion, and is wrapped
    // into the full circle before rounding down.
    proximity_map_motion(180, 0);  // -20: 340 -> 330
    EXPECT_EQ(physics::map_angle, 330);
    proximity_map_release();

    // picking: 50 pixels a cell, item 0 at the bottom left
    physics::map_angle = 0;
    // 125 / 50 falls in cell 2 and 375 / 50 in cell 7. The pick is made by the press itself,
    // before any motion.
    proximity_map_press(MapButton::kLeft, 0, 125, 375);
    EXPECT_EQ(physics::map_pick_x, 2);
    EXPECT_EQ(physics::map_pick_y, 7);
    EXPECT_EQ(physics::map_highlight, 1);
    proximity_map_motion(-500, 9000);  // outside: the nearest cell
    EXPECT_EQ(physics::map_pick_x, 0);
    EXPECT_EQ(physics::map_pick_y, 7);
    proximity_map_release();
    // turned 90 degrees about the centre
    physics::map_angle = 90;
    // From the centre (200, 200) the pointer is at (-75, 175). Turning that back gives (175, 75),
    // which is pixel (375, 275) and so cell (7, 5).
    proximity_map_press(MapButton::kLeft, 0, 125, 375);
    EXPECT_EQ(physics::map_pick_x, 7);
    EXPECT_EQ(physics::map_pick_y, 5);
    proximity_map_release();
    // a window twice as wide shows the square in its middle
    physics::map_angle = 0;
    proximity_map_reshaped(800, 400);
    // The square is 400 wide and starts at x = 200, so 201 is just inside its first column and 599
    // just inside its last.
    proximity_map_press(MapButton::kLeft, 0, 201, 10);
    EXPECT_EQ(physics::map_pick_x, 0);
    EXPECT_EQ(physics::map_pick_y, 0);
    proximity_map_motion(599, 399);
    EXPECT_EQ(physics::map_pick_x, 7);
    EXPECT_EQ(physics::map_pick_y, 7);
    proximity_map_release();
}

TEST_F(ProximityMap, CsvAndPpmFiles) {
    TempFolder folder{"pxmap"};
    // The write path is a global that outlives this test, so it is saved here and put back at the
    // end.
    const std::vector<std::string> saved_write_path = core::write_path;
    if (core::write_path.empty()) core::write_path.push_back(".");
    // The store is still empty, so there is no matrix and no file is written.
    EXPECT_EQ(run("map csvout " + folder.file("m")), " *** nothing to output!\n");
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0.5, 2}}, true);
    run("map mode beads");
    // The test never calls the computation itself here; the commands have to see to it. A name
    // without an extension gets .csv added.
    EXPECT_EQ(run("map csvout " + folder.file("m")),
              "bead proximity map written to file `" + folder.file("m.csv") + "'\n");
    std::istringstream csv(read_file(folder.file("m.csv")));
    std::string line;
    int rows = 0;
    while (std::getline(csv, line)) {
        std::istringstream fields(line);
        std::string field;
        int columns = 0;
        while (std::getline(fields, field, ',')) {
            // The file holds six decimals, which sets the tolerance. Fields after the first begin
            // with a space, which std::stod skips.
            EXPECT_NEAR(std::stod(field), proximity_pair_distance(kMapBeads, rows, columns), 1e-6);
            columns++;
        }
        EXPECT_EQ(columns, 5);
        rows++;
    }
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(read_file(folder.file("m.csv")).substr(0, 20), "0.000000, 1.000000, ");
    run("map mode angle");
    // The name already ends in .csv and is kept as it is. For the angle kind no word precedes the
    // message, so it starts with the space.
    EXPECT_EQ(run("map csvout " + folder.file("a.csv")),
              " proximity map written to file `" + folder.file("a.csv") + "'\n");

    // grey: row 4 (bead 4) first, item 0 at the bottom left
    run("map heatmap 1");
    run("map mode beads");
    EXPECT_EQ(run("map imgout " + folder.file("m")),
              "Proximity map image of size 5 by 5 written to file `" + folder.file("m.ppm") + "'\n");
    const std::string ppm = read_file(folder.file("m.ppm"));
    const std::string header = "P6\n5 5\n255\n";
    ASSERT_EQ(ppm.size(), header.size() + 5 * 5 * 3);
    EXPECT_EQ(ppm.substr(0, header.size()), header);
    // Rows are stored from 4 down to 0, so row 0 begins 20 pixels after the header. The index
    // picks the first of the three bytes of a pixel, which is enough because grey has equal
    // channels.
    auto pixel = [&](int row, int column) {
        return (unsigned char)ppm[header.size() + ((4 - row) * 5 + column) * 3];
    };
    EXPECT_EQ(pixel(0, 0), 255);
    EXPECT_EQ(pixel(4, 4), 255);
    EXPECT_EQ(pixel(0, 1), 242);  // 1 - 1/20 of 255, rounded
    EXPECT_EQ(pixel(1, 0), 242);
    core::write_path = saved_write_path;
}

TEST_F(ProximityMap, ResetClearsThePick) {
    add_component(store_test::circle(8), true);
    computed();
    physics::map_highlight = 1, physics::map_pick_x = 3, physics::map_pick_y = 4;
    // The press starts a drag, so the reset has something to end besides the pick.
    proximity_map_press(MapButton::kLeft, 0, 1, 1);
    // The general reset command is used, which shows that it reaches the map's pick and drag state
    // too.
    run("reset");
    EXPECT_EQ(physics::map_highlight, 0);
    EXPECT_EQ(physics::map_pick_x, 0);
    EXPECT_EQ(physics::map_pick_y, 0);
    EXPECT_EQ(physics::map_dragging, 0);
}

}  // namespace
