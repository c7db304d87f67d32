// Named links for the crossing and writhe tests: torus knots from the construction
// command and a few knots and links from their curves.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "model/store_test_support.h"

namespace crossings_test {

// Builds known links in the bead store for the crossing tests to measure. Each table entry pairs a
// crossing number with a function that adds the components, by running a torus command or by
// sampling a parametric curve. The builders leave clearing to the caller, so a loop over the table
// needs a fresh store before each build.
struct NamedLink {
    const char* name;
    int crossing_number;
    std::function<void()> build;
};

inline std::vector<Point> curve(int n, const std::function<Point(double)>& at) {
    std::vector<Point> p;
    // Stops one step short of a full turn: the component is added closed, so a sample at 2 pi
    // would repeat bead 0.
    for (int k = 0; k < n; k++) p.push_back(at(2 * M_PI * k / n));
    return p;
}

inline void torus(const char* command) {
    prm::verbose = 0;
    store_test::run(command);
}

inline void figure_eight() {
    store_test::add_component(
        curve(200,
              [](double t) {
                  // r runs from 1 to 3, which keeps the curve 3 to 9 units from the z axis.
                  const double r = 2 + std::cos(2 * t);
                  return Point{3 * r * std::cos(3 * t), 3 * r * std::sin(3 * t), 3 * std::sin(4 * t)};
              }),
        true);
}

inline void knot_5_2() {
    store_test::add_component(
        curve(300,
              [](double t) {
                  return Point{5 * std::cos(3 * t + 0.7), 5 * std::cos(2 * t + 0.2), 5 * std::cos(7 * t)};
              }),
        true);
}

// Three ellipses in the three coordinate planes, turned 0.3 rad about x and 0.2 about y.
inline void borromean_rings() {
    auto turned = [](Point p) {
        // Untilted, the second and third rings lie in planes containing the z axis, and a view
        // along z would flatten both to line segments.
        const double cx = std::cos(0.3), sx = std::sin(0.3), cy = std::cos(0.2), sy = std::sin(0.2);
        Point q{p.x, cx * p.y - sx * p.z, sx * p.y + cx * p.z};
        return Point{cy * q.x + sy * q.z, q.y, -sy * q.x + cy * q.z};
    };
    store_test::add_component(curve(60,
                                    [&](double t) {
                                        return turned(Point{2 * std::cos(t), std::sin(t), 0});
                                    }),
                              true);
    store_test::add_component(curve(60,
                                    [&](double t) {
                                        return turned(Point{0, 2 * std::cos(t), std::sin(t)});
                                    }),
                              true);
    store_test::add_component(curve(60,
                                    [&](double t) {
                                        return turned(Point{std::sin(t), 0, 2 * std::cos(t)});
                                    }),
                              true);
}

inline const std::vector<NamedLink>& named_links() {
    // The numbers are minimal over all diagrams, so a projection may show more. Torus p q has
    // min(p(q-1), q(p-1)): 3 4 gives min(9, 8) = 8.
    static const std::vector<NamedLink> links = {
        {"trefoil", 3, [] { torus("torus 2 3"); }},
        {"trefoil of 1200 beads", 3, [] { torus("torus 2 3 1200"); }},
        {"torus 2 5", 5, [] { torus("torus 2 5"); }},
        {"torus 3 4", 8, [] { torus("torus 3 4"); }},
        {"Hopf link", 2, [] { torus("torus 2 2"); }},
        {"figure-eight", 4, figure_eight},
        {"5_2", 5, knot_5_2},
        {"Borromean rings", 6, borromean_rings},
    };
    return links;
}

// Every bead's z negated.
inline void mirror_link() {
    // Seen along z the crossings stay in place, but over and under swap wherever the heights
    // differ, which reverses the sign.
    for (int b = 0; b < model::bead_count; b++) model::bead_positions[b].z = -model::bead_positions[b].z;
}

struct CrossingTest : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(5000, 20);
        prm::verbose = 0;
    }
    void TearDown() override { store_test::fresh_store(); }
};

}  // namespace crossings_test
