// Orbs and orbit without a GL context (neither touches GL): the glow cycle over time,
// the bead ranges and keys of `orb', its refusals, `orbit' and its refused update; and
// the style words that the shader styles read their colours from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "render/glsl.h"
#include "render/materials.h"
#include "render/orbs.h"

namespace {

using store_test::run;

struct Orbs : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(40, 4);
        prm::verbose = 0;
        render::orb_count = 0;
        render::orbit_settings = OrbitSettings{};
        core::graphics_on = 1;
        // ten beads at distances 0 .. 9 from the origin
        store_test::add_component(store_test::line(10), false);
        ensure_orb_records();
    }
    void TearDown() override {
        core::graphics_on = 0;
        render::orb_count = 0;
        render::orb_records.clear();
        store_test::fresh_store();
    }
};

TEST_F(Orbs, TheDefaultCycleFadesInHoldsFadesOutAndRests) {
    const double t0 = render::orb_start_time;
    struct Case {
        double at;
        double grey;  // white high, black low: every channel alike
    } cases[] = {
        {0.0, 0.0},  {0.15, 0.5}, {0.3, 1.0},         {1.0, 1.0},          {3.29, 1.0},      {3.81, 0.5},
        {4.32, 0.0}, {9.0, 0.0},  {9.32 + 0.15, 0.5}, {9.32 * 3 + 2, 1.0}, {-9.32 + 2, 1.0},
    };
    for (const Case& c : cases) {
        const Point p = orb_colour(4, t0 + c.at);
        EXPECT_NEAR(p.x, c.grey, 1e-9) << c.at;
        EXPECT_NEAR(p.z, c.grey, 1e-9) << c.at;
    }
    // age shifts the phase; the high colour is the bead's own
    run("orb 4 age 1");
    run("orb 4 hcolour #f00");
    const Point p = orb_colour(4, t0 + 2.81);
    EXPECT_NEAR(p.x, 0.5, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    EXPECT_EQ(orb_colour(99, t0).x, 0.0);
}

TEST_F(Orbs, KeysRangesAndBeadChoices) {
    run("orb 5 hi (2/4)");
    const OrbRecord& r = render::orb_records[5];
    EXPECT_GE(r.hi, 2.0);
    EXPECT_LE(r.hi, 4.0);
    EXPECT_NEAR(r.cycle, r.hi + r.lo + r.in + r.out, 1e-12);
    EXPECT_EQ(render::orb_records[4].hi, 3.0);

    run("orb all lcolour #00f");
    for (int b = 0; b < 10; b++) EXPECT_EQ(render::orb_records[b].low_colour.z, 1.0) << b;
    // numbers are at least 1e-6; a range draws per bead
    run("orb 2 6 in 0");
    EXPECT_EQ(render::orb_records[2].in, 1e-6);
    EXPECT_EQ(render::orb_records[6].in, 1e-6);
    EXPECT_EQ(render::orb_records[7].in, 0.3);
    // `i' is `in', `inf' is `info': the listing changes nothing
    run("orb 1 i 2");
    EXPECT_EQ(render::orb_records[1].in, 2.0);
    EXPECT_EQ(run("orb 1 inf"), "1: i 2.0 h 3.0 o 1.0 l 5.0 c 11.0 a 0.0, hc 1.0 1.0 1.0 lc 0.0 0.0 1.0\n");
    run("orb all out (1/100)");
    EXPECT_NE(render::orb_records[0].out, render::orb_records[1].out);
    // strictly between the radii: beads 3, 4 and 5 of the line
    run("orb radius 2.5 5.5 lo 7");
    for (int b = 0; b < 10; b++) EXPECT_EQ(render::orb_records[b].lo, b >= 3 && b <= 5 ? 7.0 : 5.0) << b;
    run("orb size 1 2 3");
    EXPECT_EQ(render::orb_size[2], 3.0);
    // `init' puts everything back
    run("orb init");
    EXPECT_EQ(render::orb_records[3].lo, 5.0);
    EXPECT_EQ(render::orb_records[1].low_colour.z, 0.0);
}

TEST_F(Orbs, RefusalsChangeNothing) {
    struct Case {
        const char* line;
        const char* printed;
    } cases[] = {
        {"orb 3 2 age 1", " *** ridiculous value for one or more parameters (3 and/or 2)\n"},
        {"orb 4 12 age 1", " *** ridiculous value for one or more parameters (4 and/or 12)\n"},
        {"orb 4 colour 1", " *** unknown keyword `colour'\n"},
        {"orb radius 1 2 3 4", " *** inappropriate usage of this command\n"},
        {"orb 4 hi", " *** inappropriate usage of this command\n"},
        {"orb nonsense", " *** inappropriate usage of this command\n"},
        {"orbit update", " *** orbit needs the periods: set them with `orbit set' and `orbit scale'\n"},
        {"orbit set 1 2 3", "orbit set RV TV RE TE\n"},
        {"orbit scale 1", "orbit scale SR ST\n"},
    };
    for (const Case& c : cases) {
        prm::panic = 0;
        EXPECT_EQ(run(c.line), c.printed) << c.line;
    }
    for (int b = 0; b < 10; b++) EXPECT_EQ(render::orb_records[b].age, 0.0) << b;
    EXPECT_EQ(model::bead_positions[1].x, 1.0);
    // without graphics neither command does anything
    core::graphics_on = 0;
    EXPECT_EQ(run("orb nonsense"), "");
    EXPECT_EQ(run("orbit set 1 2 3"), "");
}

TEST_F(Orbs, OrbitPlacesTheTwoBodiesOnTheirCircles) {
    // the two beads of the line that `orbit set' asks for (`line' comes with the
    // constructions)
    store_test::fresh_store(40, 4);
    store_test::add_component(store_test::line(2), false);
    core::graphics_on = 1;
    EXPECT_EQ(run("orbit set 2 1 5 3").rfind("2.000000 1.000000 5.000000 3.000000\n", 0), 0u);
    EXPECT_EQ(run("orbit scale 0.5 10"), "0.500000 10.000000\n");
    run("orbit update");
    EXPECT_NEAR(std::hypot(model::bead_positions[0].x, model::bead_positions[0].y), 1.0, 1e-9);
    EXPECT_NEAR(std::hypot(model::bead_positions[1].x, model::bead_positions[1].y), 2.5, 1e-9);
    EXPECT_EQ(model::bead_positions[1].z, 0.0);
    // the first body turns TE / TV = 3 times as fast
    const double a1 = std::atan2(model::bead_positions[1].y, model::bead_positions[1].x);
    const double a0 = std::atan2(model::bead_positions[0].y, model::bead_positions[0].x);
    EXPECT_NEAR(std::remainder(a0 - 3 * a1, 2 * M_PI), 0.0, 1e-6);
    EXPECT_EQ(prm::locdirty, 1);
}

// The colour words of a style line: words 3 on, a prefix of the keyword (any case)
// followed by a colour specification.
TEST(ShaderStyleWords, ColoursFromTheWordsOrTheDefault) {
    static CommandWord words[kCommandWordCount];
    auto words_of = [](const std::vector<std::string>& list) {
        std::memset(words, 0, sizeof words);
        for (size_t i = 0; i < list.size(); i++) std::strcpy(words[i + 1], list[i].c_str());
        return (int)list.size();
    };
    struct Case {
        std::vector<std::string> line;
        const char* keyword;
        double r, g, b;
    } cases[] = {
        {{"shader", "fire", "col2", "#f00"}, "col1", 0.8, 0.7, 0},
        {{"shader", "fire", "col2", "#f00"}, "col2", 1, 0, 0},
        {{"shader", "fire", "COL2", "#0f0"}, "col2", 0, 1, 0},
        {{"shader", "fire", "col2", "#f00", "col1"}, "col1", 0.8, 0.7, 0},
        {{"shader", "cloud1", "sky", "#00f"}, "skycolour", 0, 0, 1},
        {{"shader", "cloud1", "#00f", "sky"}, "skycolour", 0.8, 0.7, 0},
        // word 2 is the style, never a keyword
        {{"shader", "col1", "x"}, "col1", 0.8, 0.7, 0},
    };
    prm::verbose = 0;
    for (const Case& c : cases) {
        const int nargs = words_of(c.line);
        int ints[kCommandWordCount] = {};
        double doubles[kCommandWordCount] = {};
        signed char kinds[kCommandWordCount] = {};
        double out[3] = {-1, -1, -1};
        set_colour_from_words(out, c.keyword, CommandArgs(words, ints, doubles, kinds, nargs), 0.8, 0.7, 0);
        EXPECT_NEAR(out[0], c.r, 1e-9) << c.line[2] << " " << c.keyword;
        EXPECT_NEAR(out[1], c.g, 1e-9) << c.line[2] << " " << c.keyword;
        EXPECT_NEAR(out[2], c.b, 1e-9) << c.line[2] << " " << c.keyword;
    }
}

}  // namespace

namespace {

// Without graphics `glsl' does nothing at all: no program, no report, no GL call.
TEST(ShaderStyleWords, WithoutGraphicsGlslDoesNothing) {
    store_test::register_commands_once();
    core::graphics_on = 0;
    for (const char* line :
         {"glsl shader gooch 2", "glsl shader nosuch", "glsl bogus", "glsl moff 3", "glsl off"})
        EXPECT_EQ(run(line), "") << line;
    EXPECT_EQ(render::glsl_program, 0u);
    EXPECT_EQ(render::moff, 1.0);
    EXPECT_EQ(render::silhouette_on, 0);
}

}  // namespace
