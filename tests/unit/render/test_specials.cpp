// The show mask and its mode words, `drop`, `3dop` and its defaults, the vertex-list
// shape reader, the bead-label placement and the read-outs' texts and rate rings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "physics/forces.h"
#include "render/display_options.h"
#include "render/extras.h"
#include "render/specials.h"
#include "render/stereo.h"
#include "render/text_strings.h"
#include "render/view.h"

using namespace show_bit;

namespace {

// Most of these tests set render globals through a setter or a typed command and read them back,
// so the fixture puts the shared state to known values before and after each test; without that,
// one test's mask, colours or anaglyph state would decide the next one's result. The tests outside
// the fixture cover pure functions, or fill and empty the bead store themselves.
struct Specials : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        prm::verbose = 0;
        render::show_mask = 0;
        // Cleared before reset_line_style, which takes no argument and chooses the backdrop
        // colours by this flag; reset_specials_defaults is told the state as its argument instead.
        render::anaglyph_on = 0;
        reset_specials_defaults(0);
        reset_line_style();
    }
    void TearDown() override {
        render::show_mask = 0;
        render::anaglyph_on = 0;
        reset_specials_defaults(0);
        reset_line_style();
    }
};

// The first mode in the table's order wins: short words go to the earlier modes.
TEST_F(Specials, ModeWordsMatchInTableOrder) {
    // A word matches when it begins a mode's name, so the table pins how many letters each mode
    // needs: "s" and "sp" still mean spin, "sph" is the first to reach the sphere. A word longer
    // than the name, such as "axesx", matches nothing, and the empty word gives 0 although it
    // begins every name.
    const struct {
        const char* word;
        unsigned int bit;
    } cases[] = {
        {"s", kShowSpin},
        {"l", kShowLabels},
        {"f", kShowFaxes},
        {"a", kShowAttitude},
        {"ax", kShowAxes},
        {"r", kShowRotors},
        {"e", kShowEnergy},
        {"eu", kShowEuler},
        {"sp", kShowSpin},
        {"sph", kShowSphere},
        {"spl", kShowSplines},
        {"g", kShowGrid},
        {"b", kShowBackdrop},
        {"bg", kShowBgImage},
        {"bf", kShowBfacf},
        {"cof", kShowCofmass},
        {"fps", kShowFps},
        {"fr", kShowFps},
        {"ips", kShowIps},
        {"i", kShowIps},
        {"acn", kShowAcn},
        {"sw", kShowAcn},
        {"o", kShowOrientation},
        {"cl", kShowClipPlane},
        {"cp", kShowCpanel},
        {"t", kShowTangleHolders},
        {"vwts", 0},
        {"axesx", 0},
        {"nosuch", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ((unsigned int)show_mode_bit(c.word), c.bit) << c.word;
    // A removed mode has a return value of its own, apart from the 0 of an unknown word, so that
    // the caller can report it. It also holds its place in the order: plain "c" stops at it,
    // though "cl", "cp" and "cof" begin with the same letter.
    EXPECT_EQ(show_mode_bit("co"), kShowModeRemoved);
    EXPECT_EQ(show_mode_bit("c"), kShowModeRemoved);
}

TEST_F(Specials, PrefixesAddRemoveAndToggle) {
    set_show_mask("axes");
    EXPECT_EQ(render::show_mask, (int)kShowAxes);
    set_show_mask("+grid");
    set_show_mask("+labels");
    EXPECT_EQ(render::show_mask, (int)(kShowAxes | kShowGrid | kShowLabels));
    set_show_mask("-axes");
    EXPECT_EQ(render::show_mask, (int)(kShowGrid | kShowLabels));
    const int before = render::show_mask;
    // Both signs toggle. One of each brings the mask back to where it was, which would fail if
    // either sign only added or only removed.
    set_show_mask("~sphere");
    set_show_mask("!sphere");
    EXPECT_EQ(render::show_mask, before);
    // With a prefix, an unknown word changes no bits, unlike the bare unknown word further down,
    // which empties the mask.
    set_show_mask("+vwts");
    EXPECT_EQ(render::show_mask, before);
    // A lone dot is a query: it prints the mask as a decimal number and leaves it as it is.
    EXPECT_EQ(store_test::output_of([] { set_show_mask("."); }), std::to_string(before) + "\n");
    EXPECT_EQ(render::show_mask, before);
    // a word without a prefix replaces the mask; an unknown one empties it
    set_show_mask("nosuch");
    EXPECT_EQ(render::show_mask, 0);
    // Puts a bit in the mask first, so that the 0 after the removed word shows that the mask was
    // emptied and not merely empty already.
    set_show_mask("+grid");
    EXPECT_EQ(store_test::output_of([] { set_show_mask("command"); }), "option `command' has been removed\n");
    EXPECT_EQ(render::show_mask, 0);
}

TEST_F(Specials, OnlyAChangedMaskMarksTheViewDirty) {
    set_show_mask("grid");
    // The flag is cleared after the first change, so the next check sees only what the repeated
    // word does.
    prm::dirty = 0;
    set_show_mask("grid");
    EXPECT_EQ(prm::dirty, 0);
    set_show_mask("+axes");
    EXPECT_EQ(prm::dirty, 1);
}

TEST_F(Specials, SpecialCommandTakesOneWordOrTheGridHeight) {
    // Only the first word counts: "labels" is dropped, and with no prefix on "axes" the mask is
    // replaced.
    store_test::run("special axes labels");
    EXPECT_EQ(render::show_mask, (int)kShowAxes);
    // "grz" is not a mode word here. It takes a number, confirms it in print and leaves the mask
    // from the line before alone.
    EXPECT_EQ(store_test::run("special grz 2.5"), "grz set to 2.500000\n");
    EXPECT_DOUBLE_EQ(render::grz, 2.5);
    EXPECT_EQ(render::show_mask, (int)kShowAxes);
    // Without a word the command empties the mask.
    store_test::run("special");
    EXPECT_EQ(render::show_mask, 0);
    store_test::run("grid 1.5");
    EXPECT_DOUBLE_EQ(render::grid_height, 1.5);
    store_test::run("grid 0");
}

TEST_F(Specials, DropSetsCornerColoursAndRefusesBadWords) {
    store_test::run("drop cb #ff0000");
    // Colours are packed with red in the lowest byte and alpha in the highest, so #ff0000 becomes
    // 0xff0000ff. The second letter of the word picks the corner, a to d for 0 to 3.
    EXPECT_EQ(render::backdrop_colours[1], 0xff0000ffu);
    render::anaglyph_on = 1;
    store_test::run("drop cc #ff0000");
    EXPECT_EQ(render::backdrop_colours[2], 0xff555555u);  // the mean of 255, 0, 0
    render::anaglyph_on = 0;
    // A copy of all four corners, so that a refused command is caught even if it writes to a
    // corner other than the one it seems to name.
    const unsigned int before[4] = {render::backdrop_colours[0], render::backdrop_colours[1],
                                    render::backdrop_colours[2], render::backdrop_colours[3]};
    store_test::run("drop ce #00ff00");
    store_test::run("drop xa #00ff00");
    store_test::run("drop c");
    store_test::run("drop ca nosuchcolour");
    store_test::run("drop all");
    for (int k = 0; k < 4; k++) EXPECT_EQ(render::backdrop_colours[k], before[k]) << k;
    // The first letter "p" sets a corner's position instead of its colour, here corner 3 for "d".
    store_test::run("drop pd 1 2 3");
    EXPECT_DOUBLE_EQ(render::backdrop_corners[3].y, 2);
    // reset brings the colours of the current anaglyph state back
    render::backdrop_colours[0] = 0;
    reset_line_style();
    EXPECT_EQ(render::backdrop_colours[0], 0xff884422u);
    EXPECT_EQ(render::backdrop_colours[3], 0xff330033u);
}

TEST_F(Specials, ThreeDOptionsClampQueryAndRefuse) {
    prm::dirty = 0;
    // An option given without a value prints its current one.
    EXPECT_EQ(store_test::run("3dop ostep"), "20\n");
    EXPECT_EQ(store_test::run("3dop oscale"), "1.000000\n");
    EXPECT_EQ(prm::dirty, 0);  // queries leave the view alone
    store_test::run("3dop nosuch");
    // The axes option needs all three labels; with two, none is changed, not even the first.
    store_test::run("3dop axes p q");
    EXPECT_EQ(prm::dirty, 0);
    EXPECT_EQ(render::axis_labels[0], "x");
    // Out-of-range values are clamped, not refused: ostep goes no lower than 1 and ostart, below,
    // no lower than 0. The clamped value still marks the view dirty.
    store_test::run("3dop ostep 0");
    EXPECT_EQ(render::ostep, 1);
    EXPECT_EQ(prm::dirty, 1);
    store_test::run("3dop ostep 7");
    EXPECT_EQ(render::ostep, 7);
    store_test::run("3dop ostart -5");
    EXPECT_EQ(render::ostart, 0);
    store_test::run("3dop axes p q r");
    EXPECT_EQ(render::axis_labels[2], "r");
    store_test::run("3dop ascale 3.5");
    EXPECT_DOUBLE_EQ(render::axis_length, 3.5);
    store_test::run("3dop ipos 20 30");
    EXPECT_DOUBLE_EQ(render::ipos_y, 30);
    EXPECT_DOUBLE_EQ(render::ipos_depth, 0.1);
    // The direction is stored at unit length: (0, 0, -4) has length 4, so z becomes -1.
    store_test::run("3dop gravity 0 0 -4");
    EXPECT_DOUBLE_EQ(physics::gravity_direction.z, -1);
    EXPECT_EQ(store_test::run("3dop shadow 2"), "");
    EXPECT_EQ(render::shadow_component, 2);
    EXPECT_EQ(store_test::run("3dop ochmax 100"), "open component hue maximum set to 100.000000\n");
    // the colour options: one specification, or hue saturation value
    store_test::run("3dop colt #00ff00");
    EXPECT_EQ(render::colt, 0xff00ff00u);
    // Three numbers are read as hue, saturation and value: 0 1 1 is pure red, packed as
    // 0xff0000ff.
    store_test::run("3dop colo 0 1 1");
    EXPECT_EQ(render::colo, 0xff0000ffu);
    const unsigned int before = render::colx;
    store_test::run("3dop colx nosuchcolour");
    EXPECT_EQ(render::colx, before);
    // reset restores them all
    store_test::run("reset");
    EXPECT_EQ(render::ostep, 20);
    EXPECT_EQ(render::ostart, 3);
    EXPECT_EQ(render::axis_labels[2], "z");
    EXPECT_DOUBLE_EQ(render::axis_length, 8.0);
    EXPECT_DOUBLE_EQ(physics::gravity_direction.y, -1);
    EXPECT_DOUBLE_EQ(render::ipos_x, 10);
    EXPECT_DOUBLE_EQ(render::open_component_hue_max, 254);
    EXPECT_EQ(render::colo, 0u);
    EXPECT_EQ(render::colt, 0xffffffffu);
}

TEST_F(Specials, DefaultColoursFollowTheAnaglyphState) {
    EXPECT_EQ(render::cola, 0xffffcc99u);
    EXPECT_EQ(render::colb, 0xff336699u);
    EXPECT_EQ(render::colF, 0xffffff00u);
    // These values give red 1 and green and blue 0.5; 0.5 * 255 = 127.5 is cut to 127, which is
    // 0x7f.
    EXPECT_EQ(render::colx, 0xff7f7fffu);  // hue 0, saturation 0.5, value 1
    EXPECT_EQ(render::colG, 0xffffffffu);
    // A value that is no default in either state, so the two resets below show which of them
    // writes colD.
    render::colD = 0xff123456;
    reset_specials_defaults(1);
    EXPECT_EQ(render::cola, 0xffccccccu);
    // The anaglyph greys are not always the mean of the ordinary colour: colF has 0, 255 and 255,
    // whose mean is 170 (0xaa), yet its grey is 0x99.
    EXPECT_EQ(render::colF, 0xff999999u);
    EXPECT_EQ(render::colx, 0xffffffffu);
    EXPECT_EQ(render::colD, 0xff123456u);  // kept in anaglyph mode
    EXPECT_EQ(store_test::output_of([] { reset_specials_defaults(0); }), "");
    EXPECT_EQ(render::colD, 0xffffffffu);
}

TEST_F(Specials, ResetClearsTheShowMaskTheKeyingAndTheLineStyle) {
    store_test::run("special +grid");
    store_test::run("special +axes");
    // Stops the test if the mask is still empty, since the check after the reset would then prove
    // nothing.
    ASSERT_NE(render::show_mask, 0);
    render::bgimage_alpha_key = 1;
    render::backdrop_colours[2] = 0;
    store_test::run("reset");
    EXPECT_EQ(render::show_mask, 0);
    EXPECT_EQ(render::bgimage_alpha_key, 0);
    EXPECT_EQ(render::backdrop_colours[2], 0xff330033u);
}

TEST_F(Specials, OverlayStringsAreCopiesAndClearTogether) {
    char text[] = "first";
    // Strings are numbered from 1 but stored from index 0. Number 0 clears both, and 3 is out of
    // range and ignored.
    set_overlay_strings(1, text);
    // Changes the caller's buffer after the call; a stored pointer would now read "First".
    text[0] = 'F';
    set_overlay_strings(2, "second");
    ASSERT_NE(render::overlay_strings[0], nullptr);
    EXPECT_STREQ(render::overlay_strings[0], "first");
    EXPECT_STREQ(render::overlay_strings[1], "second");
    set_overlay_strings(3, "ignored");
    EXPECT_STREQ(render::overlay_strings[1], "second");
    set_overlay_strings(0, nullptr);
    EXPECT_EQ(render::overlay_strings[0], nullptr);
    EXPECT_EQ(render::overlay_strings[1], nullptr);
}

// ---------------------------------------------------------------------------
// The vertex-list shape

TEST(VertexList, LinesOfThreeNumbersAreVerticesOthersSplitPolygons) {
    // The sizes are the vertex counts of the polygons in order. There is at least one polygon,
    // even for empty text, and each line that does not start with three numbers opens another, so
    // a leading comment leaves an empty one in front. Numbers after the third are ignored.
    const struct {
        const char* text;
        int vertices;
        std::vector<int> sizes;
    } cases[] = {
        {"", 0, {0}},
        {"1 2 3\n4 5 6\n7 8 9\n", 3, {3}},
        {"1 2 3\n4 5 6\n\n7 8 9\n1 1 1\n2 2 2", 5, {2, 3}},
        {"# comment\n1 2 3\n1 2\n4 5 6\n", 2, {0, 1, 1}},
        {"1 2 3 4\n-1e2 .5 7\n", 2, {2}},
        {"x 1 2 3\n", 0, {0, 0}},
    };
    for (const auto& c : cases) {
        const VertexListShape shape = parse_vertex_list(c.text, std::strlen(c.text));
        EXPECT_EQ(shape.vertex_count, c.vertices) << c.text;
        std::vector<int> sizes;
        for (const auto& p : shape.polygons) sizes.push_back((int)p.size());
        EXPECT_EQ(sizes, c.sizes) << c.text;
    }
    const VertexListShape shape = parse_vertex_list("0.5 -1 2\n", 9);
    EXPECT_DOUBLE_EQ(shape.polygons[0][0].y, -1);
}

// A line is read in pieces of at most 101 characters: the rest of a long line is a line
// of its own.
TEST(VertexList, LongLinesAreReadInPieces) {
    // The 101 blanks fill the first piece exactly. It holds no numbers and so opens a second
    // polygon, and "1 2 3" then lands there as a line of its own.
    std::string text(101, ' ');
    text += "1 2 3\n";
    const VertexListShape shape = parse_vertex_list(text.data(), text.size());
    ASSERT_EQ(shape.polygons.size(), 2u);
    EXPECT_EQ(shape.polygons[1].size(), 1u);
    // the text stops at its length, even without a final newline or terminator
    const char cut[] = {'1', ' ', '2', ' ', '3', '9', '9'};
    EXPECT_EQ(parse_vertex_list(cut, 5).vertex_count, 1);
}

TEST(VertexList, TheArrowFileOnTheReadPathIsAValidShape) {
    const char* home = std::getenv("PLEXORUM_HOME");
    ASSERT_NE(home, nullptr);
    FILE* f = std::fopen((std::string(home) + "/utilities/orientation_arrow.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    // The character is kept in an int because EOF must stay distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;) text += (char)c;
    std::fclose(f);
    const VertexListShape shape = parse_vertex_list(text.data(), text.size());
    EXPECT_GE(shape.vertex_count, kMinShapeVertices);
    EXPECT_LE(shape.vertex_count, kMaxShapeVertices);
}

// ---------------------------------------------------------------------------
// Labels and frames

TEST(BeadLabels, TheLabelGoesAcrossTheEdgeOnTheOuterSide) {
    const Point right{1, 0, 0}, up{0, 1, 0};
    Point label, text;
    // a horizontal edge above the centre: the label above, the text at the label point
    bead_label_points(Point{0, 2, 0}, Point{1, 0, 0}, right, up, 1.0, label, text);
    EXPECT_DOUBLE_EQ(label.y, 2 + 2.022);
    EXPECT_DOUBLE_EQ(text.x, label.x);
    // below the centre: below
    bead_label_points(Point{0, -2, 0}, Point{1, 0, 0}, right, up, 1.0, label, text);
    EXPECT_DOUBLE_EQ(label.y, -2 - 2.022);
    // a vertical edge left of the centre: to the left, the text 0.6 further
    bead_label_points(Point{-2, 0, 0}, Point{0, 1, 0}, right, up, 1.0, label, text);
    EXPECT_DOUBLE_EQ(label.x, -2 - 2.022);
    // Only a label on the left moves its text: the label is at x = -4.022 and the text at -4.622.
    // On the right, below, the two coincide.
    EXPECT_DOUBLE_EQ(text.x, label.x - 0.6);
    bead_label_points(Point{2, 0, 0}, Point{0, 1, 0}, right, up, 1.0, label, text);
    EXPECT_DOUBLE_EQ(text.x, label.x);
}

TEST(BeadFrames, TheFrameFollowsTheTangent) {
    store_test::register_commands_once();
    store_test::fresh_store();
    store_test::add_component(store_test::circle(8), true);
    Point x, y, z;
    bead_frame(0, z_axis, x, y, z);
    // at (3, 0, 0) on a circle in the xy plane the tangent is +y
    EXPECT_NEAR(y.y, 1, 1e-12);
    // The frame is right-handed: y along the tangent (0, 1, 0) crossed with z (0, 0, 1) gives x =
    // (1, 0, 0).
    EXPECT_NEAR(x.x, 1, 1e-12);
    EXPECT_NEAR(z.z, 1, 1e-12);
    Point right, up, out;
    get_view_axes(&right, &up, &out);
    EXPECT_DOUBLE_EQ(out.z, render::view_rotation_matrix[10]);
    store_test::fresh_store();
}

// ---------------------------------------------------------------------------
// Read-outs

TEST(ReadOuts, TextsOfTheMonitors) {
    store_test::register_commands_once();
    store_test::fresh_store();
    store_test::add_component(store_test::line(3, 1.0), false);  // edges 1, 1
    store_test::add_component({Point{0, 0, 0}, Point{2, 0, 0}, Point{2, 1, 0}}, false);
    // One pair for each component: the longest edge over the shortest, then the mean. The second
    // has edges 2 and 1, hence 2.000 and 1.500; being open, it has no closing edge to count.
    EXPECT_EQ(edge_length_monitor_text(), "Length (mx / mn : aver) = (1.000 1.000) (2.000 1.500)");
    set_view_home();
    EXPECT_EQ(euler_monitor_text(), "0.0 0.0 0.0");
    // rfind with position 0 can only match at the start, so this tests the prefix and leaves the
    // number open.
    EXPECT_EQ(rog_monitor_text().rfind("rog = ", 0), 0u);
    EXPECT_EQ(acn_monitor_text().rfind("acn = ", 0), 0u);
    store_test::fresh_store();
}

TEST(ReadOuts, RatesStabilizeAndAverageEveryHalfSecond) {
    RateRing ring;
    double average = -1;
    // 20 ms per frame: 50 frames a second once the ring is full
    long t = 1000;
    for (int frame = 0; frame < 57; frame++, t += 20)
        EXPECT_FALSE(sample_rate(ring, t, 1.0, frame, &average));
    // The return value is not checked in this stretch. The loop leaves t one step past the last
    // sample, so the call after it still measures 20 ms, and 1.0 per 0.02 s is 50.
    for (int frame = 57; frame < 120; frame++, t += 20) sample_rate(ring, t, 1.0, frame, &average);
    EXPECT_TRUE(sample_rate(ring, t, 1.0, 200, &average));
    EXPECT_NEAR(average, 50, 1e-9);
    // no new average before 555 ms have passed
    const double kept = average;
    // 100 in 10 ms would be a rate of 10000, so even one such sample entering the average would
    // show.
    sample_rate(ring, t + 10, 100.0, 200, &average);
    EXPECT_DOUBLE_EQ(average, kept);
    // the same time twice adds no sample
    RateRing same;
    // A fresh ring sampled at time 0 has no time elapsed, and a rate over 0 ms would have no
    // finite value, so the slot must stay 0.
    sample_rate(same, 0, 1.0, 100, &average);
    EXPECT_EQ(same.slots[0], 0.0);
}

}  // namespace
