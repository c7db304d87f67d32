// The camera without a display: what the placement records, the flight's camera
// frames along three closed paths and around a followed component, and the copy of
// the paths from the link.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/camera.h"
#include "render/view.h"

using namespace store_test;

namespace {

void expect_point(const Point& got, const Point& want, double tolerance = 1e-12) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Camera, WithoutGraphicsTheLookAtRecordsOnlyTheDistance) {
    core::graphics_on = 0;
    const double v_dist = prm::v_dist;
    double before[16];
    std::copy(render::camera_matrix, render::camera_matrix + 16, before);
    render::view_matrices_stale = 0;
    set_look_at(Point{0, 0, 12}, Point{0, 0, 0});
    EXPECT_EQ(prm::v_dist, 12);
    EXPECT_EQ(render::view_matrices_stale, 1);
    for (int i = 0; i < 16; i++) EXPECT_EQ(render::camera_matrix[i], before[i]);
    // nor does any projection change
    set_perspective(true, PerspectiveRequest{30, 2, 40});
    set_orthographic({});
    EXPECT_EQ(render::projection_kind, 2);
    EXPECT_NE(render::last_perspective_fov, 30);
    prm::v_dist = v_dist;
}

TEST(CameraFlight, ThreeClosedPathsComeBackAfterEachRound) {
    const std::vector<Point> paths[3] = {
        {{0, 0, 10}, {10, 0, 0}, {0, 0, -10}, {-10, 0, 0}},  // eye
        {{0, 0, 0}, {1, 0, 0}},                              // centre
        {{0, 5, 0}},                                         // up: one point
    };
    Point eye, centre, up;
    ASSERT_TRUE(path_flight_frame(paths, 0, eye, centre, up));
    expect_point(eye, Point{0, 0, 10});
    expect_point(centre, Point{0, 0, 0});
    expect_point(up, Point{0, 5, 0});
    // a quarter round: the eye reaches its second point, the centre is half way
    ASSERT_TRUE(path_flight_frame(paths, 0.25, eye, centre, up));
    expect_point(eye, Point{10, 0, 0});
    expect_point(centre, Point{0.5, 0, 0});
    expect_point(up, Point{-0.5, 5, 0});
    // the last stretch of each path leads back to its first point
    ASSERT_TRUE(path_flight_frame(paths, 0.875, eye, centre, up));
    expect_point(eye, Point{-5, 0, 5});
    expect_point(centre, Point{0.25, 0, 0});

    const std::vector<Point> missing[3] = {{{0, 0, 1}}, {}, {{0, 1, 0}}};
    EXPECT_FALSE(path_flight_frame(missing, 0.5, eye, centre, up));
}

TEST(CameraFlight, FollowingAComponentLooksBackFromOutside) {
    Point eye, centre, up;
    follow_flight_frame(Point{3, 0, 4}, Point{2, 0, 0}, eye, centre, up);
    // 1.5 x |diagonal| = 3 beyond the centroid, away from the origin
    expect_point(eye, Point{3 + 3 * 0.6, 0, 4 + 3 * 0.8});
    expect_point(centre, Point{eye.x - 0.6, 0, eye.z - 0.8});
    expect_point(up, Point{0, 0, 1});
}

TEST(CameraFlight, PathsAreCopiedFromExactlyThreeComponents) {
    register_commands_once();
    fresh_store();
    add_component(circle(4), true);
    add_component(circle(5, 1.0), true);
    render::fly_method = 1;
    {
        PrintedText out;
        prepare_path_flight();
        EXPECT_EQ(out.text(), " *** must have 3 components in current link\n");
    }
    EXPECT_EQ(render::fly_method, 1);
    add_component(circle(6, 2.0), true);
    prepare_path_flight();
    EXPECT_EQ(render::fly_method, 3);
    ASSERT_EQ(render::flight_paths[0].size(), 4u);
    ASSERT_EQ(render::flight_paths[1].size(), 5u);
    ASSERT_EQ(render::flight_paths[2].size(), 6u);
    expect_point(render::flight_paths[1][0], model::bead_positions[4]);
    expect_point(render::flight_paths[2][5], model::bead_positions[14]);
    render::fly_method = 1;
    fresh_store();
}

}  // namespace
