// Display functions and the per-component letters, drawn through the recording set:
// the symmetry drawer's copies, the glowing pass count, the affine map, the scene
// drawer each mode installs, and what each letter of a component draws (with the
// trough's polygon counts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/component_drawing_modes.h"
#include "render/display_functions.h"
#include "render/frame.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/trough.h"
#include "render_test_support.h"

using namespace render_test;
using store_test::add_component;
using store_test::circle;
using store_test::line;
using store_test::output_of;
using store_test::run;

namespace {

// The display functions keep their state in render globals that outlive a test, so the fixture
// puts the mode, symmetry counts, pass count, marker observer and trough section back, and does so
// before the base class runs its own cleanup.
struct DisplayFunctions : Recording {
    void SetUp() override {
        Recording::SetUp();
        render::knot_drawing_mode = 1;
        output_of([] { set_display_mode("reset", 0, 0, 1); });
        render::symmetry_copies = render::symmetry_mirror = 0;
    }
    void TearDown() override {
        output_of([] { set_display_mode("reset", 0, 0, 1); });
        render::symmetry_copies = render::symmetry_mirror = 0;
        // A pass count outlives the command that set it: GlowingPassCounts ends at 222, which a
        // later glowing test would otherwise inherit.
        render::multipass_draw_count = 22;
        render::marker_placement_observer = nullptr;
        render::trough_points.clear();
        render::trough_point_count = 0;
        Recording::TearDown();
    }
    // Draws once through whichever scene drawer the current mode installed and returns the quads
    // recorded. Clearing first makes the count belong to this one drawing.
    static long scene_quads() {
        clear_drawing_record();
        render::scene_drawer();
        EXPECT_EQ(render::drawing_record.protocol_errors, 0);
        return render::drawing_record.quads;
    }
};

TEST_F(DisplayFunctions, SymmetryDrawsRotatedAndMirroredCopies) {
    add_component(trefoil(20), true);
    // One copy is measured rather than written as a number, so the rows hold whatever a single
    // trefoil costs to draw.
    const long once = scene_quads();
    ASSERT_GT(once, 0);
    const struct {
        const char* line;
        long copies;
    } cases[] = {
        {"dfunc symmetry 6 1", 12}, {"dfunc symmetry 1", 2},  // the mirror stays
        {"dfunc symmetry 1 0", 1},  {"dfunc symmetry 3 2", 6},
        {"dfunc symmetry 109", 6},  // refused: the last count stays
        {"dfunc symmetry 0", 6},    {"dfunc sym", 6},
    };
    // The rows share state and must run in order. The copies are the rotation count, doubled while
    // the mirror is on: `3 2` gives 3 * 2 = 6, and the refused 109, the 0 and the bare `sym` all
    // leave that 6 standing.
    for (const auto& c : cases) {
        run(c.line);
        EXPECT_EQ(render::display_mode, kDisplaySymmetry) << c.line;
        EXPECT_EQ(scene_quads(), c.copies * once) << c.line;
    }
    EXPECT_NE(run("dfunc symmetry 109").find("bad value (109) for parameter"), std::string::npos);
    run("dfunc normal");
    EXPECT_EQ(render::scene_drawer, draw_knot);
    EXPECT_EQ(scene_quads(), once);
}

TEST_F(DisplayFunctions, ModesInstallTheirDrawers) {
    const struct {
        const char* line;
        int mode;
        void (*scene)();
        void (*frame)();
    } cases[] = {
        {"dfunc glowing", kDisplayGlowing, draw_knot, glowing_display},
        {"dfunc normal", kDisplayNormal, draw_knot, view_window_display},
        {"dfunc flatten", kDisplayFlatten, draw_flattened_knot, view_window_display},
        {"dfunc new", kDisplayByLetters, draw_components_by_letters, view_window_display},
        {"dfunc reset", kDisplayNormal, draw_knot, view_window_display},
        {"dfunc n", kDisplayNormal, draw_knot, view_window_display},
    };
    // Glowing keeps the normal scene drawer and changes the frame function, while flatten and the
    // letters do the reverse. The row with a bare `n` must reach normal, although `new` starts
    // with the same letter.
    for (const auto& c : cases) {
        run(c.line);
        EXPECT_EQ(render::display_mode, c.mode) << c.line;
        EXPECT_EQ(render::scene_drawer, c.scene) << c.line;
        EXPECT_EQ(render::redisplay_function, c.frame) << c.line;
    }
    // the component form of `mode` switches to the letters
    add_component(circle(6), true);
    run("mode bc 0");
    EXPECT_EQ(render::display_mode, kDisplayByLetters);
    EXPECT_EQ(render::scene_drawer, draw_components_by_letters);
    EXPECT_NE(run("dfunc xyz").find("unknown option `xyz'"), std::string::npos);
    EXPECT_EQ(render::display_mode, kDisplayByLetters);
}

TEST_F(DisplayFunctions, GlowingPassCounts) {
    const std::pair<const char*, int> cases[] = {
        {"dfunc glowing 1", 2}, {"dfunc glowing 3", 3}, {"dfunc glowing 500", 222}, {"dfunc glowing", 222}};
    // Counts are held to 2..222: 1 is raised to 2, 3 passes unchanged and 500 drops to 222. The
    // last row gives no number and keeps the 222 before it.
    for (auto [line, passes] : cases) {
        run(line);
        EXPECT_EQ(render::multipass_draw_count, passes) << line;
    }
    EXPECT_EQ(prm::background, 0);
}

TEST_F(DisplayFunctions, AffineMapOfAFourBeadFrame) {
    add_component({{1, 1, 5}, {3, 1, 5}, {4, 2, 5}, {2, 2, 5}}, true);  // a parallelogram, lifted
    run("dfunc affine");
    for (int b = 0; b < 4; b++) EXPECT_EQ(model::bead_positions[b].z, 0.0);
    model::bead_positions[2].z = 7;
    run("dfunc affine 1");
    // The frame goes to the square with corners at -10 and 10, by x' = 10(x - 1) - 10(y - 1) - 10
    // and y' = 20(y - 1) - 10. Bead 2 at (4, 2) gives 30 - 10 - 10 = 10 and 20 - 10 = 10. Its z of
    // 7 passes through unchanged.
    const Point want[] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 7}, {-10, 10, 0}};
    for (int b = 0; b < 4; b++) EXPECT_LT(distance(model::bead_positions[b], want[b]), 1e-12) << b;

    // a degenerate frame changes nothing; five beads are refused
    store_test::fresh_store(4000, 20);
    // Four beads on one line span no area, so no affine map can take them to a square.
    add_component({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, true);
    run("dfunc affine 0");
    EXPECT_NE(run("dfunc affine 1").find("can't do it"), std::string::npos);
    EXPECT_EQ(model::bead_positions[2].x, 2.0);
    // The bead check counts the whole store, so a one-bead component makes it 4 + 1 = 5. The z of
    // 5 below shows that the refusal comes before the flattening.
    add_component({{5, 5, 5}}, true);
    EXPECT_NE(run("dfunc affine").find("expecting a knot with 4 beads"), std::string::npos);
    EXPECT_EQ(model::bead_positions[4].z, 5.0);
}

std::vector<std::pair<Point, double>> spheres;
// Observer for marker placements that keeps spheres alone. The list is shared at file level, so a
// test clears it before installing the observer.
void record_sphere(MarkerKind kind, const Point& at, double size) {
    if (kind == kMarkerSphere) spheres.push_back({at, size});
}

TEST_F(DisplayFunctions, EachComponentIsDrawnByItsLetters) {
    add_component(circle(6, 2.0), true);
    add_component(circle(5, 2.0, 4.0), true);
    add_component(circle(4, 2.0, 8.0), true);
    std::snprintf(model::component_table[0].draw_modes, kDrawModesSize, "bc");
    // The `?` is no drawing letter and must add nothing to the tube that `s` draws.
    std::snprintf(model::component_table[1].draw_modes, kDrawModesSize, "s?");
    model::component_table[0].cyl_rad = 0.3;
    model::component_table[1].cyl_rad = 0.45;
    spheres.clear();
    render::marker_placement_observer = record_sphere;
    render::drawing_record.kept.clear();
    run("dfunc new");
    const long quads = scene_quads();
    // cylinders of component 0 and the tube of component 1; component 2 has no letters
    EXPECT_EQ(quads, 6L * prm::nsegments + 5L * prm::ncurve * prm::nsegments);
    // One sphere per bead of component 0, the only one with the letter b.
    ASSERT_EQ(spheres.size(), 6u);
    for (auto& s : spheres) EXPECT_EQ(s.second, prm::bradius);
    long per_component[3] = {0, 0, 0};
    for (const RecordedQuad& q : render::drawing_record.kept) per_component[q.component]++;
    EXPECT_EQ(per_component[0], 6L * prm::nsegments);
    EXPECT_EQ(per_component[2], 0);
    // the tube leaves the radius at the last component drawn with s
    EXPECT_EQ(prm::sradius, 0.45);
}

TEST_F(DisplayFunctions, TroughPolygonsPerSampleAndShortRanges) {
    prm::ncurve = 3;
    render::trough_points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    render::trough_point_count = 3;
    for (bool open_section : {true, false}) {
        render::trough_section_open = open_section;
        // Three section points joined in a row make 2 faces; closing the section adds the face
        // from the last point back to the first, making 3.
        const int faces = open_section ? 2 : 3;
        for (int beads : {8, 9, 12}) {
            store_test::fresh_store(4000, 20);
            add_component(line(beads, 1.0), false);
            add_component(circle(beads, 3.0, 5.0), true);
            // an open component's range leaves out both end beads
            const int open_samples = (beads - 2) * prm::ncurve;
            // With 8 beads the open range is too short (8 - 2 - 1 = 5) and draws nothing. With 9
            // it has 7 * 3 = 21 samples, and (21 - 2) * 2 = 38 polygons for an open section.
            EXPECT_EQ(draw_component_tube(0, 2), beads - 2 - 1 > 5 ? (open_samples - 2) * faces : 0)
                << beads << " beads, open section " << open_section;
            EXPECT_EQ(draw_component_tube(1, 2), (beads * prm::ncurve - 2) * faces) << beads;
        }
    }
    // a closed section of two points, or fewer than two points, draws nothing
    render::trough_section_open = false;
    // These checks reuse component 1 of the last pass above, the closed circle of 12 beads.
    render::trough_points.resize(2);
    render::trough_point_count = 2;
    EXPECT_EQ(draw_component_tube(1, 2), 0);
    render::trough_section_open = true;
    EXPECT_GT(draw_component_tube(1, 2), 0);
    // The vector still holds two points here, so it is the separate count that decides.
    render::trough_point_count = 1;
    EXPECT_EQ(draw_component_tube(1, 2), 0);
}

}  // namespace
