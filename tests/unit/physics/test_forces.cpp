// The force terms: reference links computed independently (tests/fixtures/forces,
// written by tools/make_force_references.py), the laws' edge cases, and degenerate
// links that must never bring a NaN into the positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/parameters.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/physics_test_support.h"
#include "physics/utility_sphere.h"

using physics_test::RelaxationTest;
using store_test::add_component;

namespace {

// One parsed fixture. Each component is a closed flag with its points; forces and positions are
// held in the order of their lines in the file.
struct Reference {
    std::vector<std::pair<std::string, double>> settings;
    std::vector<std::pair<bool, std::vector<Point>>> components;
    int steps = 0;
    std::vector<Point> forces, positions;
};

std::string fixture_path(const std::string& name) {
    // Without the variable the path starts at "home" relative to the working directory, so the
    // test then depends on where it is run.
    const char* home = std::getenv("PLEXORUM_HOME");
    return std::string(home ? home : "home") + "/../tests/fixtures/forces/" + name + ".txt";
}

// Returns false only when the file cannot be opened. The first word of a line selects its meaning,
// and lines with other words are skipped.
bool read_reference(const std::string& name, Reference& r) {
    std::ifstream in(fixture_path(name));
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "set") {
            std::string key;
            double v;
            s >> key >> v;
            r.settings.emplace_back(key, v);
        } else if (kind == "component") {
            std::string how;
            s >> how;
            // Any word other than "closed" makes the component open.
            r.components.push_back({how == "closed", {}});
        } else if (kind == "bead") {
            Point p;
            s >> p.x >> p.y >> p.z;
            // A bead belongs to the latest component line, so one must come before the first bead;
            // back() on an empty vector is undefined.
            r.components.back().second.push_back(p);
        } else if (kind == "steps") {
            s >> r.steps;
        } else if (kind == "force" || kind == "position") {
            // The index is read only to get past it. The order of the lines decides which bead a
            // value is compared with, so they must follow the bead numbers.
            int i;
            Point p;
            s >> i >> p.x >> p.y >> p.z;
            (kind == "force" ? r.forces : r.positions).push_back(p);
        }
    }
    return true;
}

::testing::AssertionResult near_points(const std::vector<Point>& want, const Point* got, double tolerance) {
    // The length of the wanted list sets how many entries of got are read, so got must hold at
    // least that many.
    for (size_t i = 0; i < want.size(); i++) {
        const Point& w = want[i];
        // The tolerance is absolute for vectors up to length 1 and relative above: with 1e-10, a
        // wanted force of length 50 may differ by 5e-9 in each coordinate.
        const double scale = std::max(1.0, point_length(w));
        if (std::fabs(w.x - got[i].x) > tolerance * scale || std::fabs(w.y - got[i].y) > tolerance * scale ||
            std::fabs(w.z - got[i].z) > tolerance * scale)
            return ::testing::AssertionFailure()
                   << "bead " << i << ": want (" << w.x << ", " << w.y << ", " << w.z << ") got (" << got[i].x
                   << ", " << got[i].y << ", " << got[i].z << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Forces of the first step and positions after a few damped steps without collision
// tests, against the independent computation.
TEST_F(RelaxationTest, ForceTermsMatchReferenceLinks) {
    for (const char* name :
         {"trefoil_default", "trefoil_power2", "trefoil_power4_3", "open_chain_terms", "symmetry_rings"}) {
        SCOPED_TRACE(name);
        // gtest calls SetUp once per test, so each pass calls it again to begin without the link
        // and settings of the pass before.
        SetUp();
        Reference r;
        ASSERT_TRUE(read_reference(name, r)) << fixture_path(name);
        // Each value is passed both truncated to an integer and as it is: 4.3 goes in as 4 and
        // 4.3.
        for (const auto& [key, v] : r.settings) set_parameter_by_name(key.c_str(), (int)v, v);
        for (const auto& [closed, points] : r.components) add_component(points, closed);
        unit_masses();
        physics::collision_mode = 1;
        // A single step first, because bead_forces must still hold the forces of the starting
        // positions when they are compared. The remaining steps follow below.
        steps(1);
        // near_points walks the reference list, so a short list would leave beads unchecked and a
        // long one would read past the beads.
        ASSERT_EQ((int)r.forces.size(), model::bead_count);
        EXPECT_TRUE(near_points(r.forces, model::bead_forces, 1e-10));
        steps(r.steps - 1);
        EXPECT_TRUE(near_points(r.positions, model::bead_positions, 1e-10));
        EXPECT_EQ(prm::iteration, r.steps);
    }
}

TEST_F(RelaxationTest, SpringHasADeadZoneAndNoRestLength) {
    add_component({{0, 0, 0}, {0.05, 0, 0}, {5, 5, 5}}, false);
    derive_force_coefficients();
    Point f;
    // At distance 0.05 the spring gives exactly nothing. At distance 1 below it pulls towards the
    // other bead, so there is no length at which it begins to push.
    hooke_spring_force(0, 1, f);
    EXPECT_EQ(point_length(f), 0.0);
    model::bead_positions[1] = Point{0, 1, 0};
    hooke_spring_force(0, 1, f);
    EXPECT_DOUBLE_EQ(f.y, 0.05 * prm::hooke);
    EXPECT_EQ(f.x, 0.0);
    // Distance 2 gives 0.05 * 2^3 = 0.4, directed from the first point to the second.
    hooke_force_between_points(Point{0, 0, 0}, Point{2, 0, 0}, f);
    EXPECT_DOUBLE_EQ(f.x, 0.05 * 8);  // mech |d|^3
}

TEST_F(RelaxationTest, RepulsionFloorsTheSquaredDistance) {
    add_component({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0.05, 0, 0}}, true);
    derive_force_coefficients();
    Point f;
    // beads 0 and 3 are neighbours; 0 and 2 are not: move 2 next to 0
    model::bead_positions[2] = Point{0.05, 0, 0};
    // The squared distance 0.0025 is raised to 0.01, so the push is 0.05 * 1.5 / 0.01^3 = 75000,
    // along -x and away from bead 2.
    coulomb_repulsion_force(0, 2, f);
    // the direction keeps its length 0.05, the law uses max(0.01, 0.0025)^3
    EXPECT_NEAR(f.x, -0.05 * 1.5 / 1e-6, 1e-6);
    // Here the floored distance itself divides: sqrt(0.01) = 0.1, which gives 15.
    EXPECT_DOUBLE_EQ(coulomb_pair_magnitude(model::bead_positions[0], model::bead_positions[2]), 1.5 / 0.1);
}

TEST_F(RelaxationTest, EndsOfOneOpenComponentDoNotRepel) {
    // every pair of a three-bead open chain is a neighbour pair (the ends wrap)
    add_component({{0, 0, 0}, {1, 0, 0}, {0.2, 0.1, 0}}, false);
    derive_force_coefficients();
    for (int b = 0; b < model::bead_count; b++) model::bead_forces[b] = Point{};
    // The ends are only sqrt(0.05), about 0.22, apart, so a repulsion between them would be large
    // and could not pass as zero. The forces are cleared first because the function adds to them.
    add_elec_forces();
    for (int b = 0; b < model::bead_count; b++) EXPECT_EQ(point_length(model::bead_forces[b]), 0.0) << b;
}

TEST_F(RelaxationTest, PowerLawSpringIsLinearInTheStretchForPowerTwo) {
    // Both non-zero cases lie 1 away from the length 1.4 where the force vanishes, so their
    // magnitudes 0.12 and 0.02 differ only by the factor of the length. Below 1.4 the edge pushes
    // its ends apart.
    struct Case {
        double length, magnitude, sign;  // sign of the force on the first bead along the edge
    } cases[] = {{2.4, 2.4 * 0.05, 1}, {1.4, 0.0, 0}, {0.4, 0.4 * 0.05, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.length);
        // Without a fresh start, beads 0 and 1 would still be those of the first case.
        SetUp();
        add_component({{0, 0, 0}, {k.length, 0, 0}}, false);
        derive_force_coefficients();
        Point f;
        anharmonic_spring_force(0, 1, f);
        EXPECT_NEAR(f.x, k.sign * k.magnitude, 1e-12);
        // Equal length and x magnitude mean that the force has no part across the edge.
        EXPECT_NEAR(point_length(f), k.magnitude, 1e-12);
    }
}

TEST_F(RelaxationTest, EndForceWithoutPullIsTheRepulsionLawReversed) {
    // The ends are 1.3 apart (0.09 + 1.44 + 0.16 = 1.69), far above the distance floor, so the
    // plain law applies.
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.3, 1.2, 0.4}}, false);
    derive_force_coefficients();
    prm::par0 = 0.0;
    for (int b = 0; b < model::bead_count; b++) model::bead_forces[b] = Point{};
    add_end_forces();
    Point g;
    coulomb_repulsion_force(3, 0, g);  // repulsion on the later end from the first
    // The last bead gets the repulsion with its sign turned, an attraction to the first bead,
    // which gets the opposite force. The inner bead gets none.
    EXPECT_NEAR(model::bead_forces[3].x, -g.x, 1e-15);
    EXPECT_NEAR(model::bead_forces[3].y, -g.y, 1e-15);
    EXPECT_NEAR(model::bead_forces[0].z, g.z, 1e-15);
    EXPECT_EQ(point_length(model::bead_forces[1]), 0.0);
}

// The special-cased exponents give what std::pow gives.
TEST_F(RelaxationTest, RepulsionExponentsAgreeWithThePowerFunction) {
    // A fixed seed makes the walk, and so the tested distances, the same in each run.
    sRand(7);
    std::vector<Point> walk;
    Point p{};
    for (int k = 0; k < 40; k++) {
        Point d;
        point_random_unit(d);
        point_add(p, p, d);
        walk.push_back(p);
    }
    add_component(walk, true);
    for (double power : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 4.3}) {
        SCOPED_TRACE(power);
        prm::power = power;
        // The coefficients are derived again after each change of the power, before relax_elec is
        // read for the expected sum.
        derive_force_coefficients();
        for (int b = 0; b < model::bead_count; b++) model::bead_forces[b] = Point{};
        add_elec_forces();
        // The law works on the squared distance and d brings one more factor of the distance, so
        // the force falls as distance^-power. Power 5 gives the exponent 3.
        const double e = (power + 1) / 2;
        for (int i = 0; i < model::bead_count; i++) {
            Point want{};
            for (int j = 0; j < model::bead_count; j++) {
                // The expected sum leaves out the bead itself and its two neighbours, as
                // add_elec_forces must.
                if (j == i || j == model::bead_next[i] || j == model::bead_prev[i]) continue;
                Point d;
                point_subtract(d, model::bead_positions[i], model::bead_positions[j]);
                const double s = physics::relax_elec / std::pow(std::max(0.01, point_dot(d, d)), e);
                want.x += d.x * s, want.y += d.y * s, want.z += d.z * s;
            }
            ASSERT_NEAR(model::bead_forces[i].x, want.x, 1e-9 * std::max(1.0, point_length(want))) << i;
            ASSERT_NEAR(model::bead_forces[i].z, want.z, 1e-9 * std::max(1.0, point_length(want))) << i;
        }
    }
}

TEST_F(RelaxationTest, ThermalForceIsBoundedByItsStrength) {
    add_component(store_test::circle(30), true);
    prm::thfstrength = 0.02;
    sRand(3);
    for (int b = 0; b < model::bead_count; b++) model::bead_forces[b] = Point{};
    add_thermal_forces();
    double largest = 0;
    for (int b = 0; b < model::bead_count; b++)
        largest = std::max(largest, point_length(model::bead_forces[b]));
    // A positive maximum shows that forces were added at all; otherwise the upper bound would hold
    // trivially.
    EXPECT_GT(largest, 0.0);
    EXPECT_LT(largest, 0.02);
    // the same seed gives the same forces
    const Point first = model::bead_forces[5];
    // Both the seed and the forces are set back, since the function adds to what is there; only
    // then can the values agree exactly.
    sRand(3);
    for (int b = 0; b < model::bead_count; b++) model::bead_forces[b] = Point{};
    add_thermal_forces();
    EXPECT_EQ(first.x, model::bead_forces[5].x);
}

TEST_F(RelaxationTest, SymmetryPairOfCoincidingMidpointsOrZeroLengthIsZero) {
    Point f0, f1;
    struct Case {
        const char* name;
        Point p0, p1, q0, q1;
    } cases[] = {
        {"coinciding midpoints", {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}},
        {"zero-length first segment", {2, 0, 0}, {2, 0, 0}, {0, -1, 0}, {0, 1, 0}},
        {"zero-length second segment", {-1, 0, 0}, {1, 0, 0}, {0, 3, 0}, {0, 3, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The outputs start at 9, so the zeros below must have been written by the call.
        f0 = f1 = Point{9, 9, 9};
        EXPECT_EQ(symmetry_pair_force(k.p0, k.p1, k.q0, k.q1, f0, f1, true), 0.0);
        EXPECT_EQ(point_length(f0), 0.0);
        EXPECT_EQ(point_length(f1), 0.0);
    }
    // an ordinary pair interacts
    EXPECT_GT(symmetry_pair_force({-1, 0, 0}, {1, 0, 0}, {0.5, 2, 0}, {0.5, 2.5, 0.7}, f0, f1, true), 0.0);
    EXPECT_GT(point_length(f0), 0.0);
}

// Coincident beads, one- and two-bead components, a bead at the centre of an
// exclusion sphere: with every term on, every collision mode and both dynamics,
// no position or velocity ever becomes NaN or infinite.
TEST_F(RelaxationTest, DegenerateLinksStayFinite) {
    // These are the modes for allowing collisions, for no collisions and for fast no collisions.
    for (unsigned mode : {1u, 2u, 4u}) {
        for (int dynamics : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "collision " << mode << " dynamics " << dynamics);
            SetUp();
            add_component({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0.5, 1, 0}}, true);
            add_component({{3, 3, 3}}, true);
            add_component({{3, 3, 3}}, false);
            add_component({{-2, 1, 0}, {-2, 1, 0}}, false);
            add_component({{-2, -1, 0}, {-2, -1, 0.5}}, true);
            add_component({{0.5, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 0.5, 0}}, true);
            unit_masses();
            // The centre coincides with both one-bead components, so the direction from it to
            // those beads has length zero.
            utility_sphere_centre = Point{3, 3, 3};
            for (const char* key :
                 {"mechforce", "amechforce", "elecforce", "aelecforce", "bendforce", "endforce", "tanforce",
                  "symmforce", "gravity", "anchor", "thermalforce", "velforce", "wall"})
                set_parameter_by_name(key, 1, 1.0);
            prm::walindex = 102;
            physics::collision_mode = mode;
            physics::dynamics_mode = dynamics;
            steps(60);
            for (int b = 0; b < model::bead_count; b++) {
                ASSERT_TRUE(physics_test::finite(model::bead_positions[b])) << "bead " << b;
                ASSERT_TRUE(physics_test::finite(model::bead_velocities[b])) << "bead " << b;
            }
            // The count is 60 in each pass, not a running total, because SetUp starts the pass
            // anew.
            EXPECT_EQ(prm::iteration, 60);
        }
    }
    // The centre is a global, put back to the origin so that later tests do not start with the
    // moved sphere.
    utility_sphere_centre = Point{};
}
