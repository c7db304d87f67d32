// Tube drawing styles: the matching order of the style sets, the colour each colouring
// style gives per ring, the skipping pattern, the breakup transforms and twist fixing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/drawing_styles.h"
#include "render/knot_drawer.h"
#include "render/textures.h"
#include "render/twist_fixing.h"
#include "render_test_support.h"

using namespace render_test;
using store_test::add_component;
using store_test::circle;

namespace {

// The styles read their settings from prm and leave their results and hooks in render globals. The
// fixture saves the parameters its tests change and, before the base cleanup, puts back the
// breakup settings, texture transform, texture hook and default hooks.
struct DrawingStyles : Recording {
    void SetUp() override {
        Recording::SetUp();
        register_drawing_style_sets();
        // TearDown reads these back by index, so the order here and there must stay the same.
        saved = {prm::i, prm::j, prm::k, prm::nsegments, prm::ncurve};
        saved_broff = prm::broff, saved_par0 = prm::par0;
    }
    void TearDown() override {
        prm::i = saved[0], prm::j = saved[1], prm::k = saved[2], prm::nsegments = saved[3];
        prm::ncurve = saved[4];
        prm::broff = saved_broff, prm::par0 = saved_par0;
        reset_breakup_settings();
        render::texture_transform = TextureTransform{};
        render::texture_coordinate_hook = default_texture_coordinate_hook;
        install_default_hooks();
        render::drawing_component = -1;
        Recording::TearDown();
    }
    std::vector<int> saved;
    double saved_broff = 0, saved_par0 = 0;
};

// The style sets in the order a name word is matched against them.
TEST_F(DrawingStyles, SetsAreMatchedInTableOrder) {
    const std::vector<std::string> table = {
        "normal",    "nothing", "anormal",  "bnormal", "spectrum", "forces",  "broken",  "sbroken",
        "newbroken", "tbroken", "t2broken", "texture", "rnormal",  "snormal", "cnormal", "dnormal",
        "circ",      "flat",    "SE",       "shadow",  "wshadow",  "hflat",   "enormal", "skipping"};
    std::vector<std::string> order;
    // Walks the registered names in their own order and keeps those in the table, so sets
    // registered elsewhere, such as the recorder, do not disturb the comparison.
    for (const std::string& name : drawing_function_sets().names())
        for (const std::string& row : table)
            if (name == row) order.push_back(name);
    EXPECT_EQ(order, table);

    // word -> the set it installs (compared through the hooks the set puts in place)
    const std::pair<const char*, const char*> cases[] = {
        {"s", "spectrum"},  {"b", "bnormal"},  {"a", "anormal"},    {"f", "forces"},    {"br", "broken"},
        {"t", "tbroken"},   {"te", "texture"}, {"r", "rnormal"},    {"c", "cnormal"},   {"ci", "circ"},
        {"d", "dnormal"},   {"fl", "flat"},    {"S", "SE"},         {"h", "hflat"},     {"e", "enormal"},
        {"sk", "skipping"}, {"sb", "sbroken"}, {"ne", "newbroken"}, {"t2", "t2broken"}, {"sn", "snormal"}};
    // Each set is installed twice, by full name and by short word, and the resulting slots are
    // compared. The first match in table order wins: `t` reaches tbroken before t2broken and
    // texture, so moving a row can change what a short word means.
    for (auto [word, set] : cases) {
        SCOPED_TRACE(word);
        // A set may leave some slots unfilled. Starting both selections from the recorder gives
        // those slots equal contents, so that a difference can come only from the set chosen.
        select_drawing_function("recording");  // the same slots beforehand
        ASSERT_TRUE(select_drawing_function(set));
        const DrawingHookTable by_name = render::drawing_hooks;
        const int broken_by_name = render::broken_drawing;
        select_drawing_function("recording");
        render::exporter_sets_allowed = 0;  // as `draw` matches: "r" is rnormal, not the recorder
        // The result is kept until the flag is back at 1, because a failing ASSERT_TRUE leaves the
        // test at once and would leave the exporter sets switched off.
        const bool selected = select_drawing_function(word);
        render::exporter_sets_allowed = 1;
        ASSERT_TRUE(selected);
        EXPECT_STREQ(render::drawing_function_name, word);
        EXPECT_EQ(render::broken_drawing, broken_by_name);
        for (int s = 0; s < kDrawingHookCount; s++)
            EXPECT_EQ(drawing_hook_slot(render::drawing_hooks, s), drawing_hook_slot(by_name, s))
                << "slot " << s;
    }
    EXPECT_STREQ(store_test::output_of([] { select_drawing_function("x"); }).c_str(),
                 " *** Unknown drawing function.\n");
}

// The colouring styles change colour on side 0 only, with the hue of the ring.
TEST_F(DrawingStyles, ColoursPerRing) {
    add_component(circle(10, 3.0), true);
    // Ten beads with 2 samples each give the closed tube 20 rings of 6 quads.
    prm::nsegments = 6, prm::ncurve = 2;
    render::drawing_component = 0;
    render::tube_hue_range = 360;
    for (const char* set : {"spectrum", "bnormal", "sbroken", "cnormal"}) {
        SCOPED_TRACE(set);
        ASSERT_TRUE(select_drawing_function(set));
        render::style_colour_changes = 0;
        for (int ring = 0; ring < 20; ring++)
            for (int side = 0; side < 6; side++) {
                // The quad number encodes both positions: ring = number / nsegments and side =
                // number % nsegments. Quad 31 is ring 5, side 1; its hue is still the 5 * 360 / 20
                // = 90 set by quad 30, and the change count stays at 6.
                prm::par_Npoly = ring * 6 + side;
                hook_begin_quads();
                EXPECT_EQ(render::style_colour_changes, ring + 1);
                EXPECT_DOUBLE_EQ(render::style_hue, ring * 360.0 / 20);
            }
    }
    // An open tube spans the hue range the drawer gives it.
    select_drawing_function("spectrum");
    // No drawer runs here, so the test sets the range itself. Ring 10 of 20 then gets half of it,
    // 127.
    render::tube_hue_range = 254;
    prm::par_Npoly = 10 * 6;
    hook_begin_quads();
    EXPECT_DOUBLE_EQ(render::style_hue, 10 * 254.0 / 20);
    // TearDown does not restore the hue range, so the test does.
    render::tube_hue_range = 360;
}

// The ring-centre styles read the centre of the band's first ring.
TEST_F(DrawingStyles, PositionColoursFollowTheRingCentre) {
    add_component(circle(12, 4.0), true);
    prm::nsegments = 8, prm::ncurve = 1;
    select_drawing_function("rnormal");
    render::style_colour_changes = 0;
    sweep_closed_component(0);
    // One sample per bead makes 12 rings, and the colour changes once for each ring, not for each
    // of its 8 sides.
    EXPECT_EQ(render::style_colour_changes, 12);
    // the last band starts at the last sample point, on the circle of radius 4
    const Point c = render::style_colour;
    // Undoes the style's mapping, colour = (position + rnoffset) * rnscale, to get the ring centre
    // back.
    const double x = c.x / prm::rnscale - prm::rnoffset, y = c.y / prm::rnscale - prm::rnoffset;
    EXPECT_NEAR(std::hypot(x, y), 4.0, 0.2);
}

// Of every i + j + k quads, those numbered i .. i + k - 1 are drawn.
TEST_F(DrawingStyles, SkippingDrawsItsWindow) {
    // The recorder is placed in the default table because the skipping set passes the quads it
    // draws on to those hooks, where they can be counted.
    install_recording_hooks(render::default_drawing_hooks);
    struct Case {
        int i, j, k;
        std::vector<int> drawn;  // of quads 0..11
    } cases[] = {{2, 3, 1, {2, 8}},
                 {2, 1, 3, {2, 3, 4, 8, 9, 10}},
                 {0, 0, 1000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
    // The pattern repeats every i + j + k quads. For 2, 1, 3 the period is 6 and the window is
    // 2..4, so quads 2, 3, 4 and then 8, 9, 10 are drawn. For 0, 0, 1000 the window covers the
    // whole period and nothing is skipped.
    for (const Case& c : cases) {
        prm::i = c.i, prm::j = c.j, prm::k = c.k;
        ASSERT_TRUE(select_drawing_function("skipping"));
        std::vector<int> drawn;
        for (int q = 0; q < 12; q++) {
            prm::par_Npoly = q;
            const long before = render::drawing_record.calls[kHookEndQuads];
            emit_buffered_quad();
            // A skipped quad never reaches the recorder, so a rise in the end-quad count marks a
            // drawn one.
            if (render::drawing_record.calls[kHookEndQuads] > before) drawn.push_back(q);
        }
        EXPECT_EQ(drawn, c.drawn) << c.i << " " << c.j << " " << c.k;
    }
    // A period of zero has no pattern. The selection prints its message and leaves k at 102
    // instead of 0.
    prm::i = 0, prm::j = 0, prm::k = 0;
    EXPECT_EQ(store_test::output_of([] { select_drawing_function("skipping"); }),
              " *** i + j + k must be greater than zero.\n");
    EXPECT_EQ(prm::k, 102);
}

TEST_F(DrawingStyles, BreakupTransforms) {
    const Point corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The breakup functions rewrite the corner and normal buffers in place, so each step starts
    // from a freshly loaded quad.
    auto load_quad = [&] {
        for (int k = 0; k < 4; k++)
            render::quad_corners[k] = corners[k], render::quad_normals[k] = Point{0, 0, 1};
    };
    prm::nsegments = 4;
    prm::broff = 0;
    load_quad();
    break_up_quad();
    EXPECT_EQ(render::quad_corners[2].z, 0.0);
    prm::broff = 0.1;
    load_quad();
    break_up_quad();
    // The quad moves along its normal by broff * nsegments = 0.1 * 4 = 0.4.
    for (const Point& c : render::quad_corners) EXPECT_NEAR(c.z, 0.4, 1e-12);

    // laid flat: side 1, ring 2 becomes cell (1, 2) of the sheet
    prm::par0 = 1;
    prm::par_Npoly = 2 * 4 + 1;
    load_quad();
    unroll_quad();
    // Quad 9 with 4 sides is side 9 % 4 = 1, ring 9 / 4 = 2. Cells are 1.5 wide and 0.2 high from
    // an origin at -5, so corner 0 lands at (-3.5, -4.6) and the opposite corner at (-2, -4.4).
    EXPECT_NEAR(render::quad_corners[0].x, 1 * 1.5 - 5, 1e-12);
    EXPECT_NEAR(render::quad_corners[0].y, 2 * 0.2 - 5, 1e-12);
    EXPECT_NEAR(render::quad_corners[2].x, 2 * 1.5 - 5, 1e-12);
    EXPECT_NEAR(render::quad_corners[2].y, 3 * 0.2 - 5, 1e-12);

    // a translation moves the quad within its own frame
    prm::broff = 0;
    const double shift[3] = {0.5, 0, 0};
    store_test::output_of([&] { run_breakup_option("t", shift); });
    EXPECT_EQ(render::quad_breakup_hook, transform_quad);
    load_quad();
    render::quad_breakup_hook();
    EXPECT_NEAR(render::quad_corners[0].x, 0.5, 1e-12);
    EXPECT_NEAR(render::quad_corners[1].x, 1.5, 1e-12);
    // A translation must leave the normals as they were.
    EXPECT_NEAR(render::quad_normals[0].z, 1.0, 1e-12);

    EXPECT_EQ(store_test::output_of([] { run_breakup_option("x", {}); }),
              " *** Command needs some parameters.\n");
    const double kind[3] = {4, 0, 0};
    // Only the first value is passed on; the span is cut to one.
    run_breakup_option("f", std::span<const double>(kind, 1));
    EXPECT_EQ(render::quad_breakup_hook, squash_quad);
}

// The BROKEN page's transform (home rotation, translate, rotate about x, y, z, scale)
// moves the texture coordinates that the texture styles give each corner.
TEST_F(DrawingStyles, TextureTransformMovesTheStylesCoordinates) {
    prm::nsegments = 4;
    render::texture_step_around = 0.25, render::texture_step_along = 0.1;
    prm::par_Npoly = 2 * 4 + 1;  // side 1, ring 2
    // Side 1 starts at 1 * 0.25 and ring 2 at 2 * 0.1. The corners go one step around, then one
    // step along, then back around.
    const double plain[4][2] = {{0.25, 0.2}, {0.5, 0.2}, {0.5, 0.3}, {0.25, 0.3}};
    using Map = Point (*)(double s, double t);
    // Each transform lists rotation in degrees, translation and scale, in that order; the expected
    // map is written out by hand as a function of the plain coordinates.
    struct Case {
        const char* what;
        TextureTransform transform;
        Map expected;
    };
    const Case cases[] = {
        {"home",
         {},
         [](double s, double t) {
             return Point{s, t, 0};
         }},
        {"translated",
         {{0, 0, 0}, {0.5, -0.25, 7}, {1, 1, 1}},
         [](double s, double t) {
             // The 7 along z must not show, since only s and t are kept.
             return Point{s + 0.5, t - 0.25, 0};
         }},
        {"z rot 90",
         {{0, 0, 90}, {0, 0, 0}, {1, 1, 1}},
         [](double s, double t) {
             return Point{-t, s, 0};
         }},
        {"x rot 180",
         {{180, 0, 0}, {0, 0, 0}, {1, 1, 1}},
         [](double s, double t) {
             return Point{s, -t, 0};
         }},
        {"scaled",
         {{0, 0, 0}, {0, 0, 0}, {2, 3, 5}},
         [](double s, double t) {
             return Point{2 * s, 3 * t, 0};
         }},
        // scale first, then the rotation, then the translation
        {"all three",
         {{0, 0, 90}, {0.5, 0, 0}, {2, 1, 1}},
         [](double s, double t) {
             // Corner (0.25, 0.2) scales to (0.5, 0.2), turns to (-0.2, 0.5) and moves to (0.3,
             // 0.5). Another order of the steps would give other numbers.
             return Point{-t + 0.5, 2 * s, 0};
         }},
    };
    for (const char* set : {"texture", "tbroken"}) {
        prm::broff = 0;
        select_drawing_function(set);
        // The cases for the previous set left the transformed hook installed, and the plain
        // coordinates must be checked without it.
        render::texture_coordinate_hook = default_texture_coordinate_hook;
        hook_begin_quads();
        for (int k = 0; k < 4; k++) {
            EXPECT_NEAR(render::quad_texture_coords[k][0], plain[k][0], 1e-12);
            EXPECT_NEAR(render::quad_texture_coords[k][1], plain[k][1], 1e-12);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(set) + ", " + c.what);
            render::texture_transform = c.transform;
            prm::dirty = 0;
            rebuild_texture_transform();
            // Rebuilding installs the transformed hook even for the home transform, which then
            // changes nothing.
            EXPECT_EQ(render::texture_coordinate_hook, transformed_texture_coordinate_hook);
            EXPECT_EQ(prm::dirty, 1);
            // The corner coordinates are written when a quad begins, so a rebuilt transform shows
            // only after this call.
            hook_begin_quads();
            for (int k = 0; k < 4; k++) {
                const Point want = c.expected(plain[k][0], plain[k][1]);
                EXPECT_NEAR(render::quad_texture_coords[k][0], want.x, 1e-12) << "corner " << k;
                EXPECT_NEAR(render::quad_texture_coords[k][1], want.y, 1e-12) << "corner " << k;
            }
        }
    }
}

// After twist fixing the seam closes: measuring again finds (almost) nothing to add.
TEST_F(DrawingStyles, TwistFixingClosesEachSeam) {
    add_component(trefoil(60), true);
    add_component(circle(20, 9.0), true);
    std::vector<Point> open = circle(8, 2.0);
    add_component(open, false);
    // An open component has no seam to close. The 7 is a marker that shows its twist is left
    // alone.
    model::component_table[2].twist = 7;
    select_drawing_function("normal");
    measure_component_twists(1, 0);
    EXPECT_EQ(prm::itw, 1);
    // Measuring must leave the chosen drawing set and the range of drawn components as a caller
    // had them.
    EXPECT_STREQ(render::drawing_function_name, "normal");
    EXPECT_EQ(render::first_drawn_component, 0);
    EXPECT_EQ(render::last_drawn_component, 1000000000);
    EXPECT_NEAR(model::component_table[1].twist, 0.0, 1e-6);  // a flat circle needs no twist
    EXPECT_EQ(model::component_table[2].twist, 7);
    const double fixed = model::component_table[0].twist;
    // The second run is handed the twist found by the first and must settle on the same value.
    measure_component_twists(1, fixed);
    EXPECT_NEAR(model::component_table[0].twist, fixed, 0.01);
}

}  // namespace

namespace {

// Sets fill only their own slots; the script sets keep the stored name.
TEST_F(DrawingStyles, SetsLeaveTheSlotsTheyDoNotFill) {
    // Starting from no-ops makes the slots that anormal does not fill recognisable.
    select_drawing_function("nothing");
    select_drawing_function("anormal");
    for (int s = kHookBeginLineStrip; s <= kHookEndLineLoop; s++)
        EXPECT_EQ(drawing_hook_slot(render::drawing_hooks, s), (void*)no_plain_hook) << "slot " << s;
    EXPECT_EQ(drawing_hook_slot(render::drawing_hooks, kHookBeginQuads),
              drawing_hook_slot(render::default_drawing_hooks, kHookBeginQuads));
    select_drawing_function("normal");
    for (int s = 0; s < kHookSpareA; s++)
        EXPECT_EQ(drawing_hook_slot(render::drawing_hooks, s),
                  drawing_hook_slot(render::default_drawing_hooks, s));

    select_drawing_function("spec");
    prm::dirty = 0;
    // A script set reports success without replacing the current style: the stored name stays
    // `spec` and no redraw is requested.
    store_test::output_of([] { EXPECT_TRUE(select_drawing_function("shadow")); });
    EXPECT_STREQ(render::drawing_function_name, "spec");
    EXPECT_EQ(prm::dirty, 0);
    // The broken flag belongs to the latest selection, so choosing texture afterwards must clear
    // it.
    EXPECT_TRUE(select_drawing_function("br"));
    EXPECT_EQ(render::broken_drawing, 1);
    EXPECT_TRUE(select_drawing_function("texture"));
    EXPECT_EQ(render::broken_drawing, 0);
}

// Every bead lights the corner as a point light of its component's colour.
TEST_F(DrawingStyles, SEColourOfACorner) {
    add_component(std::vector<Point>{{2, 0, 0}, {2, 1, 0}, {2, 0, 1}}, true);
    add_component(std::vector<Point>{{-2, 0, 0}, {-2, 1, 0}, {-2, 0, 1}}, true);  // behind the corner
    // Component 0 becomes pure red and component 1 pure blue, so each colour channel shows which
    // component the light came from.
    for (int i = 0; i < 3; i++)
        model::component_table[0].rgb[i] = i == 0, model::component_table[1].rgb[i] = i == 2;
    // The corner belongs to component 1, whose colour therefore supplies the ambient part.
    render::drawing_component = 1;
    store_test::output_of([] { set_se_parameters(SeParameters{0, 1, 0.5, std::nullopt, std::nullopt}); });
    const Point k = se_vertex_colour(Point{0, 0, 0}, Point{1, 0, 0});
    // ambient 0.5 of component 1's blue; red from the three beads in front, q / L^3 each
    const double red = 1 / 4.0 + 2 * (2 / std::pow(std::sqrt(5.0), 3));
    EXPECT_NEAR(k.x, prm::value * red, 1e-12);
    EXPECT_NEAR(k.z, 0.5, 1e-12);
    store_test::output_of([] { set_se_parameters(SeParameters{-1, -1, -1, 1, std::nullopt}); });
    // The nearest bead is 0.1 away, so its term alone is 0.1 / 0.1^3 = 100 before scaling, yet the
    // channel must not exceed 1.
    EXPECT_LE(se_vertex_colour(Point{1.9, 0, 0}, Point{1, 0, 0}).x, 1.0);
    // These settings persist between calls and TearDown does not touch them.
    store_test::output_of([] { set_se_parameters(SeParameters{0, 1, 0, 0, std::nullopt}); });
}

// circ: hstart where the knot turns anticlockwise about z, hstart + 180 elsewhere.
TEST_F(DrawingStyles, TurningSenseHue) {
    add_component(circle(8, 3.0), true);
    std::vector<Point> reversed = circle(8, 3.0, 1.0);
    std::reverse(reversed.begin(), reversed.end());
    add_component(reversed, true);
    select_drawing_function("circ");
    render::drawing_bead = 0;
    hook_begin_quads();
    EXPECT_DOUBLE_EQ(render::style_hue, prm::hstart);
    // Beads are numbered across the whole store, so 8 is the first bead of the reversed circle.
    render::drawing_bead = 8;
    hook_begin_quads();
    EXPECT_DOUBLE_EQ(render::style_hue, prm::hstart + 180);
    render::drawing_bead = -1;
}

}  // namespace
