// The smooth-tube sweep through the recording drawing set: quad counts and par-Npoly
// on closed components, the quad protocol and the shared buffer, a tube that closes
// exactly on its first ring, twist, the seam search, repeated samples, the frame
// routine without graphics, the resolution limits and the Frenet tube.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "core/output.h"
#include "render/frame.h"
#include "render/materials.h"
#include "render_test_support.h"

using namespace render_test;
using store_test::add_component;
using store_test::circle;

namespace {

using TubeSurface = Recording;

TEST_F(TubeSurface, QuadCountsOfClosedComponents) {
    // beads, ncurve, nsegments
    const std::tuple<int, int, int> cases[] = {
        {3, 3, 12}, {8, 3, 12}, {50, 3, 12}, {3000, 3, 12}, {20, 1, 5}, {20, 4, 7}, {9, 3, 2}, {6, 2, 40},
    };
    for (auto [beads, ncurve, nsegments] : cases) {
        SCOPED_TRACE("beads " + std::to_string(beads) + ", ncurve " + std::to_string(ncurve) +
                     ", nsegments " + std::to_string(nsegments));
        store_test::fresh_store(4000, 20);
        prm::ncurve = ncurve, prm::nsegments = nsegments;
        const int c = add_component(trefoil(beads), true);
        clear_drawing_record();
        sweep_closed_component(c);
        const long quads = (long)beads * ncurve * nsegments;
        EXPECT_EQ(render::drawing_record.quads, quads);
        EXPECT_EQ(prm::par_Npoly, quads);
        EXPECT_EQ(render::drawing_record.protocol_errors, 0);
        EXPECT_EQ(render::drawing_record.buffer_mismatches, 0);
        EXPECT_EQ(render::drawing_record.calls[kHookBeginQuads], quads);
        EXPECT_EQ(render::drawing_record.calls[kHookNormal], 4 * quads);
        EXPECT_EQ(render::drawing_record.calls[kHookVertex], 4 * quads);
        EXPECT_EQ(render::drawing_record.calls[kHookBeginPolygon], 0);
    }
}

// Every component counts its quads from 0; the recorder sees the count of each quad.
TEST_F(TubeSurface, ParNpolyCountsEachComponentFromZero) {
    const int a = add_component(circle(5, 3.0), true);
    const int b = add_component(trefoil(7), true);
    sweep_closed_component(a);
    EXPECT_EQ(prm::par_Npoly, 36 * 5);
    sweep_closed_component(b);
    EXPECT_EQ(prm::par_Npoly, 36 * 7);
    ASSERT_EQ(render::drawing_record.kept.size(), (size_t)36 * 12);
    for (size_t q = 0; q < render::drawing_record.kept.size(); q++) {
        const RecordedQuad& r = render::drawing_record.kept[q];
        const int expected_component = q < 36 * 5 ? a : b;
        const int expected_count = (int)(q < 36 * 5 ? q : q - 36 * 5);
        ASSERT_EQ(r.component, expected_component) << "quad " << q;
        ASSERT_EQ(r.count, expected_count) << "quad " << q;
    }
}

// Quads of a band share their sides, consecutive bands share a ring, every corner lies
// at the tube radius along its unit normal, and the last band ends exactly on the
// ring the first band starts from.
TEST_F(TubeSurface, TheTubeIsClosedAndRound) {
    prm::sradius = 0.4;
    add_component(trefoil(10), true);
    sweep_closed_component(0);
    const auto& q = render::drawing_record.kept;
    const int n = prm::nsegments;
    ASSERT_EQ((int)q.size(), 30 * n);
    const double tolerance = 1e-9;
    for (size_t i = 0; i < q.size(); i++) {
        SCOPED_TRACE("quad " + std::to_string(i));
        Point centre_previous, centre_current;
        for (int k = 0; k < 4; k++) {
            ASSERT_NEAR(point_length(q[i].normals[k]), 1.0, tolerance);
            const Point centre{q[i].corners[k].x - 0.4 * q[i].normals[k].x,
                               q[i].corners[k].y - 0.4 * q[i].normals[k].y,
                               q[i].corners[k].z - 0.4 * q[i].normals[k].z};
            // corners 0 and 3 lie on the previous ring, 1 and 2 on the new one
            Point& expected = (k == 0 || k == 3) ? centre_previous : centre_current;
            if (k == 0 || k == 1) expected = centre;
            ASSERT_LT(distance(centre, expected), tolerance) << "corner " << k << " off its ring";
        }
        const int side = (int)i % n;
        if (side + 1 < n) {
            ASSERT_TRUE(points_equal(q[i].corners[3], q[i + 1].corners[0]));
            ASSERT_TRUE(points_equal(q[i].corners[2], q[i + 1].corners[1]));
        }
        if (i + n < q.size() - n) {  // bands before the closing band share their rings
            ASSERT_TRUE(points_equal(q[i].corners[1], q[i + n].corners[0]));
        }
    }
    std::set<std::tuple<double, double, double>> first_ring, last_ring;
    for (int s = 0; s < n; s++) {
        const Point& a = q[s].corners[0];
        const Point& b = q[q.size() - n + s].corners[1];
        first_ring.insert({a.x, a.y, a.z});
        last_ring.insert({b.x, b.y, b.z});
    }
    EXPECT_EQ(first_ring, last_ring);
}

// The Frenet tube of component 0 as the knot drawer feeds it: beads x ncurve rings, the
// beads walked three past the end along the next links.
void sweep_frenet_tube(int beads) {
    compute_cross_section_table();
    prm::par_Npoly = 0;
    begin_frenet_tube(beads * prm::ncurve);
    int b = model::component_table[0].first_bead;
    for (int k = 0; k < beads + 3; k++, b = model::bead_next[b])
        add_bezier_frenet_rings(b, model::bead_prev[b], model::bead_next[b]);
}

// Every quad of both tubes winds counter-clockwise seen from outside, so that it
// survives back-face culling and exported surfaces face outwards.
TEST_F(TubeSurface, QuadsFaceOutwards) {
    add_component(circle(20, 3.0), true);  // gently bent, so that no band folds over
    for (const char* tube : {"smooth", "Frenet"}) {
        SCOPED_TRACE(tube);
        clear_drawing_record();
        if (tube[0] == 's')
            sweep_closed_component(0);
        else
            sweep_frenet_tube(20);
        ASSERT_FALSE(render::drawing_record.kept.empty());
        int k = 0;
        for (const RecordedQuad& q : render::drawing_record.kept) {
            SCOPED_TRACE("quad " + std::to_string(k++));
            Point e1, e2, n, middle{0, 0, 0};
            point_subtract(e1, q.corners[1], q.corners[0]);
            point_subtract(e2, q.corners[3], q.corners[0]);
            point_cross(n, e1, e2);
            for (const Point& normal : q.normals) point_add(middle, middle, normal);
            ASSERT_GT(point_dot(n, middle), 0.0);
        }
    }
}

// Spoke 0 of ring k turns by k * twist / 1000 radian against the untwisted ring.
TEST_F(TubeSurface, TwistTurnsEachRingFurther) {
    add_component(circle(12, 3.0), true);
    sweep_closed_component(0);
    const auto plain = render::drawing_record.kept;
    clear_drawing_record();
    prm::twist = 100;
    sweep_closed_component(0);
    const auto& twisted = render::drawing_record.kept;
    ASSERT_EQ(plain.size(), twisted.size());
    const int n = prm::nsegments;
    for (int band = 0; band < 30; band++) {
        SCOPED_TRACE("band " + std::to_string(band));
        const Point& u = plain[band * n].normals[0];
        const Point& w = twisted[band * n].normals[0];
        const double expected = std::remainder(band * 0.1, 2 * M_PI);
        EXPECT_NEAR(std::acos(std::clamp(point_dot(u, w), -1.0, 1.0)), std::fabs(expected), 1e-9);
    }
}

// The seam joins side 0 of the first ring to the nearest side of the last ring, or to
// side 0 with `match`.
TEST_F(TubeSurface, SeamJoinsTheNearestSide) {
    add_component(circle(10, 3.0), true);
    prm::twist = 250;
    const int n = prm::nsegments;
    sweep_closed_component(0);
    const auto& q = render::drawing_record.kept;
    const size_t closing = q.size() - n;
    const Point& first_side0 = q[closing].corners[1];
    double nearest = 1e300;
    int nearest_side = -1;
    for (int k = 0; k < n; k++) {
        const double d = point_distance_squared(first_side0, q[closing + k].corners[0]);
        if (d < nearest) nearest = d, nearest_side = k;
    }
    EXPECT_EQ(nearest_side, 0) << "side 0 of the first ring is not joined to the nearest side";
    EXPECT_NE(render::tube_seam_offset, 0) << "a twisted tube should need an offset";

    clear_drawing_record();
    prm::match = 1;
    sweep_closed_component(0);
    EXPECT_EQ(render::tube_seam_offset, 0);
}

// The seam measurement gives the per-ring twist that closes the tube: drawing again
// with it (as the twist fixing does) leaves only a small seam angle. The curve winds
// three times around a torus, so its frame comes back turned by about 2 radians.
TEST_F(TubeSurface, MeasuredTwistClosesTheSeam) {
    std::vector<Point> winding;
    for (int k = 0; k < 120; k++) {
        const double t = 2 * M_PI * k / 120, r = 3 + std::cos(3 * t);
        winding.push_back(Point{r * std::cos(t), r * std::sin(t), std::sin(3 * t)});
    }
    add_component(winding, true);
    prm::atw = 1;  // measure against side 0 both times
    sweep_closed_component(0);
    const double first = prm::best_twist;
    ASSERT_GT(first, 1.0);
    EXPECT_EQ(std::fabs(prm::test_twist), first);
    prm::twist = prm::test_twist;
    sweep_closed_component(0);
    EXPECT_LT(prm::best_twist, 0.1 * first);
}

TEST_F(TubeSurface, RepeatedSamplesAreSkipped) {
    const Point a{0, 0, 0}, b{1, 0, 0}, c{2, 0.5, 0};
    set_surface_pass(1);
    std::string out = store_test::output_of([&] {
        add_tube_sample(a);
        add_tube_sample(b);
        add_tube_sample(b);
        add_tube_sample(c);
    });
    EXPECT_EQ(render::drawing_record.quads, prm::nsegments);
    EXPECT_EQ(out, "");

    prm::PanicAllow = 1;
    out = store_test::output_of([&] { add_tube_sample(c); });
    EXPECT_NE(out.find(" *** Null vector along path.\n         Line "), std::string::npos) << out;
    EXPECT_NE(out.find("Graphics PANIC!  Setting parameter `Draw' to `off'."), std::string::npos) << out;
    EXPECT_EQ(prm::Drawing, 0);
    EXPECT_EQ(render::drawing_record.quads, prm::nsegments);
}

// A closed component whose beads all lie at one point has no tube; the rings of the
// tube drawn before it are not joined to anything.
TEST_F(TubeSurface, ComponentsWithoutLengthHaveNoTube) {
    add_component(circle(5, 3.0), true);
    // at the origin every sample is exactly the same point
    add_component(std::vector<Point>(4, Point{0, 0, 0}), true);
    add_component({Point{0, 0, 0}}, true);
    sweep_closed_component(0);
    clear_drawing_record();
    sweep_closed_component(1);
    sweep_closed_component(2);
    EXPECT_EQ(render::drawing_record.quads, 0);
    EXPECT_EQ(prm::par_Npoly, 0);
}

// The frame without graphics runs the knot drawer through the hooks; `Drawing` 0 draws
// nothing; hidden components and those outside the drawn range are left out.
TEST_F(TubeSurface, FrameWithoutGraphicsDrawsThroughTheHooks) {
    add_component(circle(6, 3.0), true);
    add_component(trefoil(9), true, "second");
    render::knot_drawing_mode = 1;
    prm::dirty = prm::locdirty = 1;
    view_window_display();
    EXPECT_EQ(render::drawing_record.quads, 36 * (6 + 9));
    EXPECT_EQ(prm::dirty, 0);
    EXPECT_EQ(prm::locdirty, 0);

    clear_drawing_record();
    prm::Drawing = 0;
    view_window_display();
    EXPECT_EQ(render::drawing_record.quads, 0);
    prm::Drawing = 1;

    model::component_table[0].flags |= kComponentHidden;
    view_window_display();
    EXPECT_EQ(render::drawing_record.quads, 36 * 9);
    model::component_table[0].flags &= ~kComponentHidden;

    clear_drawing_record();
    render::first_drawn_component = render::last_drawn_component = 0;
    view_window_display();
    render::first_drawn_component = 0, render::last_drawn_component = 1000000000;
    EXPECT_EQ(render::drawing_record.quads, 36 * 6);
}

TEST_F(TubeSurface, ResolutionIsKeptWithinTheLimits) {
    add_component(circle(4, 3.0), true);
    // ncurve, nsegments -> clamped ncurve, nsegments, message
    const std::tuple<int, int, int, int, bool> cases[] = {
        {100, 12, 60, 12, true},
        {0, 12, 1, 12, false},
        {3, 50, 3, 40, false},
        {3, 1, 3, 2, false},
    };
    for (auto [ncurve, nsegments, want_ncurve, want_nsegments, message] : cases) {
        SCOPED_TRACE(std::to_string(ncurve) + ", " + std::to_string(nsegments));
        prm::ncurve = ncurve, prm::nsegments = nsegments;
        const std::string out = store_test::output_of(check_tube_resolution);
        EXPECT_EQ(prm::ncurve, want_ncurve);
        EXPECT_EQ(prm::nsegments, want_nsegments);
        EXPECT_EQ(render::ring_table_sides, want_nsegments);
        if (message) {
            EXPECT_EQ(out,
                      " *** Absurdly large value (100) of ncur found, setting ncur to 60.\n"
                      "use the command `3dop maxncur 100' to increase the maximum\n");
        } else {
            EXPECT_EQ(out, "");
        }
    }
}

TEST_F(TubeSurface, CapacityOfTheRings) {
    EXPECT_EQ(store_test::output_of([] { set_max_nseg(2); }), " *** the value of 2 is unacceptable\n");
    EXPECT_EQ(render::max_nseg, kDefaultMaxNseg);
    prm::nsegments = 12;
    store_test::output_of([] { set_max_nseg(8); });
    EXPECT_EQ(prm::nsegments, 8);
    add_component(circle(5, 3.0), true);
    prm::nsegments = 30;  // above the capacity: the sweep stays within its arrays
    sweep_closed_component(0);
    EXPECT_EQ(render::drawing_record.quads, 5 * 3 * 8);
    EXPECT_EQ(render::drawing_record.protocol_errors, 0);
}

// The Frenet tube draws exactly the rings it was asked for, however many samples come.
TEST_F(TubeSurface, FrenetTubeDrawsTheRequestedRings) {
    const int beads = 11;
    add_component(trefoil(beads), true);
    sweep_frenet_tube(beads);
    EXPECT_EQ(render::drawing_record.quads, beads * prm::ncurve * prm::nsegments);
    EXPECT_EQ(prm::par_Npoly, beads * prm::ncurve * prm::nsegments);
    EXPECT_EQ(render::drawing_record.protocol_errors, 0);
    EXPECT_EQ(render::drawing_record.buffer_mismatches, 0);
    // rings of the Frenet tube have the radius sradius
    const RecordedQuad& q = render::drawing_record.kept[5 * prm::nsegments];
    Point centre{q.corners[2].x - prm::sradius * q.normals[2].x,
                 q.corners[2].y - prm::sradius * q.normals[2].y,
                 q.corners[2].z - prm::sradius * q.normals[2].z};
    Point other{q.corners[1].x - prm::sradius * q.normals[1].x,
                q.corners[1].y - prm::sradius * q.normals[1].y,
                q.corners[1].z - prm::sradius * q.normals[1].z};
    EXPECT_LT(distance(centre, other), 1e-9);
    // fed past its end, a closed component's tube ends on the ring its first band starts
    // from (no gap, no band built from a half-known frame)
    const int n = prm::nsegments;
    const size_t last_band = render::drawing_record.kept.size() - n;
    for (int i = 0; i < n; i++) {
        SCOPED_TRACE("side " + std::to_string(i));
        EXPECT_LT(distance(render::drawing_record.kept[i].corners[0],
                           render::drawing_record.kept[last_band + i].corners[1]),
                  1e-9);
    }
}

}  // namespace
