// Worms: the segment rotation, the beads a worm's angles give, the rebuild after an angle
// changes, the fit to a link's components and the pivot tool's view of the segments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/interpreter.h"
#include "dna/worms.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "ui/edit_tools.h"

using namespace dna;

namespace {

struct WormTest : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(500, 40);
        free_all_worms();
        saved = {worm_count_draw, worm_length_draw, worm_theta_draw, worm_phi_draw, worm_tau_draw};
        worm_count_draw = {20, 0};
        worm_length_draw = {1, 0};
        worm_theta_draw = worm_phi_draw = worm_tau_draw = {30, 0};
    }
    void TearDown() override {
        free_all_worms();
        worm_count_draw = saved[0];
        worm_length_draw = saved[1];
        worm_theta_draw = saved[2];
        worm_phi_draw = saved[3];
        worm_tau_draw = saved[4];
        store_test::fresh_store();
    }
    std::vector<WormDraw> saved;
};

using M = std::vector<std::vector<double>>;

M product(const M& a, const M& b) {
    M out(3, std::vector<double>(3, 0.0));
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++) out[i][j] += a[i][k] * b[k][j];
    return out;
}

// The right-handed rotations about the axes.
M rx(double a) { return {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}; }
M ry(double a) { return {{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}}; }
M rz(double a) { return {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}; }

Point edge(int b) {
    const Point& p = model::bead_positions[b];
    const Point& q = model::bead_positions[b + 1];
    return Point{q.x - p.x, q.y - p.y, q.z - p.z};
}

double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TEST_F(WormTest, SegmentRotationIsTheTransposedAxisProduct) {
    const double cases[][3] = {
        {0, 0, 0}, {0.5236, 0.5236, 0.5236}, {1.2, -0.3, 2.9}, {-2.0, 1.5, 0.01}, {3.1, 3.1, -3.1}};
    for (const auto& c : cases) {
        Matrix3 a;
        worm_update_matrix(a, c[0], c[1], c[2]);
        const M r = product(product(rx(c[0]), ry(c[1])), rz(c[2]));
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(a[3 * i + j], r[j][i], 1e-12)
                    << c[0] << " " << c[1] << " " << c[2] << " at " << i << j;
    }
}

// With the default means and no spread: 21 beads in one open component, unit edges
// and consecutive edges at cos(theta) cos(phi) = 0.75, the same turn everywhere (a
// regular helix: every second-neighbour distance equal).
TEST_F(WormTest, DefaultWormIsARegularHelixOfUnitEdges) {
    PrintedText quiet;
    execute_command_string("worm");
    ASSERT_EQ(model::component_count, 1);
    ASSERT_EQ(model::bead_count, 21);
    EXPECT_EQ(model::component_table[0].closed, 0);
    EXPECT_TRUE(worms_present());
    for (int b = 0; b < 20; b++) EXPECT_NEAR(dot(edge(b), edge(b)), 1.0, 1e-12) << b;
    for (int b = 0; b + 1 < 20; b++) EXPECT_NEAR(dot(edge(b), edge(b + 1)), 0.75, 1e-12) << b;
    for (int b = 0; b + 2 < 20; b++)
        EXPECT_NEAR(dot(edge(b), edge(b + 2)), dot(edge(0), edge(2)), 1e-12) << b;
    // the first segment leaves the start along the third row of its rotation
    EXPECT_NEAR(model::bead_positions[1].x, std::sin(M_PI / 6), 1e-12);
    EXPECT_NEAR(model::bead_positions[1].y, -std::sin(M_PI / 6) * std::cos(M_PI / 6), 1e-12);
    EXPECT_NEAR(model::bead_positions[1].z, 0.75, 1e-12);
}

TEST_F(WormTest, SegmentsAreKeyedByTheirStartBeads) {
    PrintedText quiet;
    create_worm(Point{1, 2, 3}, false, 3);
    create_worm(Point{}, true, 2);
    ASSERT_EQ(model::bead_count, 7);
    EXPECT_EQ(model::bead_positions[0].x, 1);
    for (int b : {0, 1, 2, 4, 5}) {
        const WormSegment* s = worm_find_segment(b);
        ASSERT_NE(s, nullptr) << b;
        EXPECT_EQ(s->bead_index, b);
    }
    EXPECT_EQ(worm_find_segment(3), nullptr);  // the first worm's end bead
    EXPECT_EQ(worm_find_segment(6), nullptr);
    EXPECT_EQ(worm_find_segment(4), worm_tail->segments);
}

// A new theta at segment 5 keeps the beads before it and turns the chain after it; the
// edges keep their lengths.
TEST_F(WormTest, RebuildAfterAnAngleChange) {
    PrintedText quiet;
    create_worm(Point{}, true, 20);
    std::vector<Point> before(model::bead_positions, model::bead_positions + 21);
    ASSERT_TRUE(worm_set_angles(5, -1, false, 90 * kDegreesToRadians, 30 * kDegreesToRadians,
                                30 * kDegreesToRadians));
    ASSERT_EQ(model::bead_count, 21);
    for (int b = 0; b <= 5; b++)
        EXPECT_NEAR(point_distance(before[b], model::bead_positions[b]), 0, 1e-12) << b;
    EXPECT_GT(point_distance(before[6], model::bead_positions[6]), 0.1);
    for (int b = 0; b < 20; b++) EXPECT_NEAR(dot(edge(b), edge(b)), 1.0, 1e-12);
    EXPECT_NEAR(dot(edge(4), edge(5)), std::cos(M_PI / 2) * std::cos(M_PI / 6), 1e-12);
    EXPECT_NEAR(dot(edge(5), edge(6)), 0.75, 1e-12);
    // a range: segments 10 to 12 of the worm, the rest as they were
    ASSERT_TRUE(worm_set_angles(10, 12, false, 0, 0, 0));
    for (int b = 10; b < 13; b++) EXPECT_NEAR(dot(edge(b - 1), edge(b)), 1.0, 1e-12) << b;
    EXPECT_NEAR(dot(edge(12), edge(13)), 0.75, 1e-12);
    PrintedText printed;
    EXPECT_FALSE(worm_set_angles(99, -1, false, 0, 0, 0));
    EXPECT_NE(printed.text().find("No worm segment with ID `99'."), std::string::npos);
}

// The fit gives one open worm per component from its first bead, with the component's
// edge lengths in order (a closed component's last edge back to its first bead) and
// the angles in their ranges; a single bead is reported and skipped.
TEST_F(WormTest, FitToTheCurrentLinkKeepsTheEdgeLengths) {
    using store_test::add_component;
    const std::vector<Point> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0.5}, {0, 2, 0}};
    const std::vector<Point> knotty = store_test::circle(9, 3.0, 1.0, 7.0);
    add_component(square, true);
    add_component({{5, 5, 5}}, false);
    add_component({{1, 1, 1}, {1, 4, 2}}, false);
    add_component(knotty, false);
    PrintedText printed;
    worm_use_current();
    EXPECT_NE(printed.text().find("Inappropriate number of edges in component."), std::string::npos);
    ASSERT_EQ(model::component_count, 3);
    ASSERT_EQ(model::bead_count, 5 + 2 + 9);
    std::vector<double> lengths;
    for (size_t b = 0; b < square.size(); b++)
        lengths.push_back(point_distance(square[b], square[(b + 1) % 4]));
    lengths.push_back(std::sqrt(10.0));
    for (size_t b = 0; b + 1 < knotty.size(); b++)
        lengths.push_back(point_distance(knotty[b], knotty[b + 1]));
    size_t k = 0;
    for (int c = 0; c < model::component_count; c++) {
        const Component& comp = model::component_table[c];
        EXPECT_EQ(comp.closed, 0);
        for (int b = comp.first_bead; b < comp.last_bead; b++, k++)
            EXPECT_NEAR(std::sqrt(dot(edge(b), edge(b))), lengths[k], 1e-9) << b;
    }
    EXPECT_EQ(k, lengths.size());
    EXPECT_NEAR(point_distance(model::bead_positions[5], Point{1, 1, 1}), 0, 1e-12);
    EXPECT_NEAR(point_distance(model::bead_positions[7], knotty[0]), 0, 1e-12);
    for (Worm* w = worm_head; w; w = w->next)
        for (int i = 0; i < w->count; i++) {
            const WormSegment& s = w->segments[i];
            EXPECT_GE(s.theta, 0);
            EXPECT_LT(s.theta, 2 * M_PI);
            EXPECT_GE(s.phi, 0);
            EXPECT_LE(s.phi, M_PI / 2 + 1e-12);
            EXPECT_GE(s.tau, M_PI - 1e-12);
            EXPECT_LE(s.tau, 2 * M_PI);
        }
}

TEST_F(WormTest, DrawnCountsAreClamped) {
    PrintedText quiet;
    worm_count_draw = {-3, 0};
    ASSERT_NE(create_worm(Point{}, false, 0), nullptr);
    EXPECT_EQ(worm_tail->count, 1);
    worm_count_draw = {1.5, 0};  // rounds to 2
    ASSERT_NE(create_worm(Point{}, false, 0), nullptr);
    EXPECT_EQ(worm_tail->count, 2);
    EXPECT_EQ(worm_tail->number, 1);
    // a count no memory holds is refused and adds nothing
    worm_count_draw = {1e12, 0};
    {
        PrintedText printed;
        EXPECT_EQ(create_worm(Point{}, true, 0), nullptr);
        EXPECT_NE(printed.text().find("no memory for a worm of 2000000000 segments"), std::string::npos);
    }
    EXPECT_EQ(worm_tail->count, 2);
    free_all_worms();
    EXPECT_FALSE(worms_present());
    EXPECT_EQ(worm_head, nullptr);
}

// The pivot tool turns a segment through the services and rebuilds the beads.
TEST_F(WormTest, PivotServicesReachTheSegments) {
    PrintedText quiet;
    const WormPivotServices& s = ui::worm_pivot_services;
    ASSERT_TRUE(s.present && s.find_segment && s.angle && s.next_segment && s.rebuild_beads);
    EXPECT_FALSE(s.present());
    create_worm(Point{}, true, 4);
    EXPECT_TRUE(s.present());
    void* segment = s.find_segment(2);
    ASSERT_EQ(segment, &worm_head->segments[2]);
    EXPECT_EQ(s.next_segment(segment), &worm_head->segments[3]);
    EXPECT_EQ(s.next_segment(s.next_segment(segment)), nullptr);
    *s.angle(segment, 1) = 0;
    *s.angle(segment, 0) = 0;
    EXPECT_EQ(worm_head->segments[2].phi, 0);
    EXPECT_EQ(s.angle(segment, 2), &worm_head->segments[2].tau);
    s.rebuild_beads();
    EXPECT_NEAR(dot(edge(1), edge(2)), 1.0, 1e-12);
}

}  // namespace
