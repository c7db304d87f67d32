// Radius and colour functions: programs compiled by `surface radfunction` and their
// value at a ring, the compile errors (underflow, overflow, bad words) and what they
// leave behind, the waving parameter radius, and the per-bead colours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render_test_support.h"

using namespace render_test;
using store_test::add_component;
using store_test::circle;
using store_test::run;

namespace {

using RadiusFunctions = Recording;

double radius_at(double arc) {
    render::tube_arc_parameter = arc;
    compute_tube_radius();
    return render::tube_radius;
}

TEST_F(RadiusFunctions, ProgramsGiveTheRadius) {
    prm::sradius = 0.7;
    prm::vcA = 0.25, prm::vcphi = 0.5, prm::vcn = 3;
    render::frame_timer_seconds = 12.5;
    const double pi = M_PI;
    struct Case {
        const char* program;
        double arc;
        double radius;
    };
    const Case cases[] = {
        {"cyl arc 3 mul sin 0.2 mul 1 add mul", 0.4, 0.7 * (1 + 0.2 * std::sin(1.2))},
        {"1 0 div", 0, 1},
        {"6 4 div", 0, 1.5},
        {"5 2 sub 3 exch sub", 0, 0},
        {"2 dup mul dup add", 0, 8},
        {"3 1 min 4 max", 0, 4},
        {"-4 sqrt", 0, -4},
        {"2.25 sqrt", 0, 1.5},
        {"-0.5 clamp 1.5 clamp add 0.25 clamp add", 0, 1.25},
        {"pi piby4 add piby2 add twopi add", 0, pi * 3.75},
        {"arc csaw", 0, 1},
        {"arc csaw", pi, -1},
        {"arc ssaw", pi / 4, 0.5},
        {"arc ssquare", 0.1, 1},
        {"arc ssquare", pi + 0.1, -1},
        {"arc csquare", pi / 2 + 0.1, -1},
        {"vcA vcphi add vcn add", 0, 3.75},
        {"T", 0, 12.5},
        {"1.5e1 .5 +2 -1 add add add", 0, 16.5},
        {"2abc", 0, 2},
        {"- 1 add", 0, 1},
        {"9 8 init 0.3", 0, 0.3},
        {"0.25 0.5", 0, 0.25},  // the bottom value is the radius
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(run(std::string("surface radfunction ") + c.program), "");
        EXPECT_EQ(render::radius_mode, 1);
        EXPECT_NEAR(radius_at(c.arc), c.radius, 1e-12);
    }
}

// A failing word reports, discards the whole program (also what came before it) and
// leaves the parameter radius in force; the words after it are not compiled.
TEST_F(RadiusFunctions, CompileErrors) {
    prm::sradius = 0.6;
    const std::string sixteen = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
    struct Case {
        std::string program;
        const char* message;
    };
    const Case cases[] = {
        {"add", " *** stack underflow for `add' command\n"},
        {"1 2 min min", " *** stack underflow for `min' command\n"},
        {"sin", " *** stack underflow for `sin' command\n"},
        {"1 exch", " *** stack underflow for `exch' command\n"},
        {"2 foo 3", " *** parameter `foo' is not a number\n"},
        {"1 Cyl", " *** parameter `Cyl' is not a number\n"},
        {"1 init add", " *** stack underflow for `add' command\n"},
        {sixteen + " 17", " *** Stack overflow.\n\n"},
        {sixteen + " sin", " *** Stack overflow.\n\n"},
        {sixteen + " add 1 2", " *** Stack overflow.\n\n"},
        {"add sin foo", " *** stack underflow for `add' command\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        run("surface radfunction 0.3");
        ASSERT_EQ(render::radius_mode, 1);
        EXPECT_EQ(run("surface radfunction " + c.program), c.message);
        EXPECT_EQ(render::radius_mode, 0);
        EXPECT_EQ(radius_program_length(), 0);
        EXPECT_DOUBLE_EQ(radius_at(1.0), 0.6);
    }
    // sixteen values compile, and init empties the stack again
    EXPECT_EQ(run("surface radfunction " + sixteen), "");
    EXPECT_EQ(render::radius_mode, 1);
    EXPECT_EQ(radius_at(0), 1.0);
    EXPECT_EQ(run("surface radfunction " + sixteen + " init " + sixteen), "");
    EXPECT_EQ(radius_program_length(), 16);
}

TEST_F(RadiusFunctions, OptionsOfSurface) {
    prm::sradius = 0.5;
    run("surface radfunction 2");
    EXPECT_EQ(run("surface in"), " *** unknown option `in', choose one of: init radfunc colour\n");
    EXPECT_EQ(render::radius_mode, 1);
    EXPECT_EQ(run("surf init"), "");
    EXPECT_EQ(render::radius_mode, 0);
    EXPECT_EQ(radius_at(0), 0.5);
    EXPECT_EQ(run("surface r 3"), "");  // the option is a prefix of radfunction
    EXPECT_EQ(radius_at(0), 3.0);
    EXPECT_EQ(run("surface radfunction"), "");  // no words: no program
    EXPECT_EQ(render::radius_mode, 0);
    EXPECT_EQ(run("surface radfunction init"), "");
    EXPECT_EQ(render::radius_mode, 0);
    EXPECT_EQ(run("surface"), " *** unknown option `', choose one of: init radfunc colour\n");
    run("surface radfunction 2");
    run("reset");
    EXPECT_EQ(render::radius_mode, 0);
    EXPECT_EQ(radius_program_length(), 0);
}

TEST_F(RadiusFunctions, ParameterRadiusWaves) {
    prm::sradius = 0.8;
    EXPECT_EQ(radius_at(2.0), 0.8);  // vcn 0: no wave
    prm::vcn = 4, prm::vcA = 0.3, prm::vcphi = 0.1;
    for (double arc : {0.0, 0.7, 3.0})
        EXPECT_NEAR(radius_at(arc), 0.8 * (1 + 0.3 * std::cos(4 * arc + 0.1)), 1e-12);
}

// The rings of a tube take their radius from the program, read afresh at every ring.
TEST_F(RadiusFunctions, TubeRingsFollowTheProgram) {
    add_component(circle(8, 3.0), true);
    run("surface radfunction arc");
    sweep_closed_component(0);
    const auto& q = render::drawing_record.kept;
    const int n = prm::nsegments;
    // band k joins ring k to ring k + 1; ring k was built at arc k steps
    const double step = 2 * M_PI / (8 * 3);
    auto centre = [](const Point& corner, const Point& normal, double r) {
        return Point{corner.x - r * normal.x, corner.y - r * normal.y, corner.z - r * normal.z};
    };
    for (int band = 1; band < 20; band++) {
        SCOPED_TRACE("band " + std::to_string(band));
        const double r = band * step;
        for (int s = 0; s + 1 < n; s++) {
            const RecordedQuad& a = q[band * n + s];
            EXPECT_LT(distance(centre(a.corners[0], a.normals[0], r), centre(a.corners[3], a.normals[3], r)),
                      1e-9);
            EXPECT_LT(distance(centre(a.corners[1], a.normals[1], r + step),
                               centre(a.corners[2], a.normals[2], r + step)),
                      1e-9);
        }
    }
}

struct ColourCall {
    int bead;
    double rgb[3];
};
std::vector<ColourCall> colour_calls;
void capture_colour(double r, double g, double b) {
    colour_calls.push_back({render::drawing_bead, {r, g, b}});
}

// Colours take effect only while a program is installed, once per change of bead, and
// only for beads that have one.
TEST_F(RadiusFunctions, BeadColoursApplyWhileAProgramRuns) {
    auto* const saved_hook = render::tube_colour_hook;
    render::tube_colour_hook = capture_colour;
    colour_calls.clear();
    render::last_coloured_bead = -1;
    add_component(circle(6, 3.0), true);
    ASSERT_TRUE(set_bead_colour(2, 1.0, 0.5, 0.0));
    ASSERT_TRUE(set_bead_colour(4, 0.0, 0.0, 1.0));
    EXPECT_FALSE(set_bead_colour(-1, 1, 1, 1));
    EXPECT_FALSE(set_bead_colour(model::bead_capacity, 1, 1, 1));

    sweep_closed_component(0);
    EXPECT_TRUE(colour_calls.empty());

    run("surface radfunction cyl");
    sweep_closed_component(0);
    ASSERT_EQ(colour_calls.size(), 2u);
    EXPECT_EQ(colour_calls[0].bead, 2);
    EXPECT_EQ(colour_calls[0].rgb[1], 0.5);
    EXPECT_EQ(colour_calls[1].bead, 4);

    // init unsets every entry
    colour_calls.clear();
    EXPECT_EQ(run("surface colour i"), "");
    double rgb[3];
    EXPECT_FALSE(bead_colour(2, rgb));
    sweep_closed_component(0);
    EXPECT_TRUE(colour_calls.empty());

    // bead words that are not beads of the table are skipped silently
    EXPECT_EQ(run("surface colour -1 red x blue 99999999 green 3"), "");

    // reset frees the table
    set_bead_colour(2, 1, 1, 1);
    run("reset");
    EXPECT_FALSE(bead_colour(2, rgb));
    render::tube_colour_hook = saved_hook;
}

}  // namespace
