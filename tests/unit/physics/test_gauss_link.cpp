// The Gauss code of a copy of a link: the same code as the store's crossings give on the
// same link, crossings through points counted once, the text's form on small cases, the
// collection interface and the storage of the copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "physics/crossings.h"
#include "physics/crossings_test_support.h"
#include "physics/gauss_link.h"

using namespace crossings_test;

namespace {

using LinkCopyGauss = CrossingTest;
using Polygons = std::vector<std::vector<Point>>;

// The store's link as point sequences, component by component.
Polygons store_polygons() {
    Polygons link;
    for (int c = 0; c < model::component_count; c++)
        link.emplace_back(model::bead_positions + model::component_table[c].first_bead,
                          model::bead_positions + model::component_table[c].last_bead + 1);
    return link;
}

// The extended Gauss code of the store's crossings along the z projection, written from
// its chains by the visit walk: "|" between components, then per visit "a" over or "b"
// under, the crossing number, the sign.
std::string store_gauss_code() {
    find_crossings();
    number_crossing_visits();
    std::string code;
    for (int c = 0; c < model::component_count; c++) {
        if (c > 0) code += '|';
        for_each_chain_visit(physics::crossing_chain_heads, model::component_table[c].first_bead,
                             model::component_table[c].last_bead, [&](CrossingRecord* r, bool over) {
                                 code += over ? 'a' : 'b';
                                 code += std::to_string(r->number);
                                 code += r->sign > 0 ? '+' : '-';
                             });
    }
    free_crossings();
    return code;
}

std::string copy_code(const Polygons& link) {
    std::string code;
    compute_projection_gauss_code(code, link);
    return code;
}

// Per crossing number: its passages as "a+" or "b-" ..., in order of appearance; checks
// the form of the text on the way (letters, numbers, signs, bars).
std::map<int, std::string> passages(const std::string& code) {
    std::map<int, std::string> by_number;
    for (size_t k = 0; k < code.size();) {
        if (code[k] == '|') {
            k++;
            continue;
        }
        EXPECT_TRUE(code[k] == 'a' || code[k] == 'b') << code << " at " << k;
        const char letter = code[k++];
        size_t digits = 0;
        const int number = std::stoi(code.substr(k), &digits);
        k += digits;
        EXPECT_TRUE(k < code.size() && (code[k] == '+' || code[k] == '-')) << code;
        by_number[number] += std::string(1, letter) + code[k++];
    }
    return by_number;
}

// Every crossing twice, once over and once under with one sign; the numbers run from 1.
void expect_well_formed(const std::string& code, int crossings) {
    const std::map<int, std::string> by_number = passages(code);
    EXPECT_EQ((int)by_number.size(), crossings) << code;
    int expected = 1;
    for (const auto& [number, seen] : by_number) {
        EXPECT_EQ(number, expected++) << code;
        EXPECT_TRUE(seen == "a+b+" || seen == "b+a+" || seen == "a-b-" || seen == "b-a-")
            << "crossing " << number << ": " << seen << " in " << code;
    }
}

// Every "a" becomes "b" and the reverse, every sign flips.
std::string mirrored_code(std::string code) {
    for (char& ch : code) {
        if (ch == 'a' || ch == 'b')
            ch = ch == 'a' ? 'b' : 'a';
        else if (ch == '+' || ch == '-')
            ch = ch == '+' ? '-' : '+';
    }
    return code;
}

Polygons mirrored_in_z(Polygons link) {
    for (std::vector<Point>& component : link)
        for (Point& p : component) p.z = -p.z;
    return link;
}

// Two rectangles of integer corners, linked once, whose images cross at (-2, -2) and at
// the origin, a point of both strands (each strand passes straight through it).
Polygons rectangles_crossing_at_a_shared_point() {
    return {{{-2, 0, 1}, {0, 0, 1}, {2, 0, 1}, {2, -3, 1}, {-2, -3, -1}},
            {{0, -2, 0}, {0, 0, 0}, {0, 2, 0}, {-3, 2, 0}, {-3, -2, 0}}};
}

// A square whose corner point (0, 0) lies inside an edge of a long thin loop: the loop's
// edge from (0, -2) to (0, 2) passes under the corner.
Polygons square_with_a_corner_on_an_edge() {
    return {{{-1, -1, 1}, {0, 0, 1}, {-1, 1, 1}, {-2, 0, 1}}, {{0, -2, 0}, {0, 2, 0}, {3, 2, 0}, {3, -2, 0}}};
}

TEST_F(LinkCopyGauss, verify_the_copy_gives_the_store_code_on_named_links) {
    for (const NamedLink& link : named_links()) {
        SCOPED_TRACE(link.name);
        store_test::fresh_store(5000, 20);
        link.build();
        const std::string store = store_gauss_code();
        const std::string copy = copy_code(store_polygons());
        EXPECT_EQ(copy, store);
        expect_well_formed(copy, (int)passages(store).size());
        EXPECT_GE((int)passages(copy).size(), link.crossing_number);
        EXPECT_EQ(copy_code(mirrored_in_z(store_polygons())), mirrored_code(copy)) << "mirrored in z";
    }
}

TEST_F(LinkCopyGauss, verify_the_copy_gives_the_store_code_when_crossings_pass_through_points) {
    for (const Polygons& link :
         {rectangles_crossing_at_a_shared_point(), square_with_a_corner_on_an_edge()}) {
        store_test::fresh_store();
        for (const std::vector<Point>& component : link) store_test::add_component(component, true);
        const std::string copy = copy_code(link);
        EXPECT_EQ(copy, store_gauss_code());
    }
    // strands that pass straight through a shared point cross in the mirror image too
    const Polygons rectangles = rectangles_crossing_at_a_shared_point();
    EXPECT_EQ(copy_code(mirrored_in_z(rectangles)), mirrored_code(copy_code(rectangles)));
}

// A crossing through a projected point lies on exactly one of the two segments that meet
// there: the linked rectangles have two crossings. A corner that touches an edge and
// turns back is seen as turned infinitesimally: the corner above the edge is pushed
// through it (two crossings of opposite sign), its mirror image below stays off (none).
TEST_F(LinkCopyGauss, verify_a_crossing_through_a_point_is_counted_once) {
    const std::string rectangles = copy_code(rectangles_crossing_at_a_shared_point());
    expect_well_formed(rectangles, 2);
    EXPECT_EQ(rectangles.find('|'), 6u) << rectangles << ": two passages on each side";
    const std::string square = copy_code(square_with_a_corner_on_an_edge());
    expect_well_formed(square, 2);
    EXPECT_EQ(square, "a1+a2-|b1+b2-") << "the corner is pushed through the loop's edge";
    EXPECT_EQ(copy_code(mirrored_in_z(square_with_a_corner_on_an_edge())), "|")
        << "the mirrored corner stays off the loop's edge";
    // the same corner pushed through the edge: one strand crosses at a point, once
    Polygons through = square_with_a_corner_on_an_edge();
    through[0] = {{-1, -1, 1}, {0, 0, 1}, {1, 1, 1}, {2, 0, 1}, {1, -1, 1}};
    const std::string code = copy_code(through);
    expect_well_formed(code, 2);
    // a turned copy of the same figure gives the same count
    Polygons turned = through;
    for (std::vector<Point>& component : turned)
        for (Point& p : component) p = Point{-p.y, p.x, p.z};
    expect_well_formed(copy_code(turned), 2);
}

TEST_F(LinkCopyGauss, verify_small_and_degenerate_links) {
    struct Case {
        const char* what;
        Polygons link;
        std::string code;
    };
    const std::vector<Case> cases = {
        {"a planar circle", {store_test::circle(20, 1.0)}, ""},
        {"two disjoint planar circles",
         {store_test::circle(20, 1.0), store_test::circle(20, 1.0, 0.0, 5.0)},
         "|"},
        {"a one-point component beside a circle", {{{0, 0, 5}}, store_test::circle(12, 1.0)}, "|"},
        {"three points have no pairs of their own", {{{0, 0, 0}, {2, 1, 1}, {1, -1, -1}}}, ""},
        {"a link in a vertical plane", {{{0, 0, 0}, {2, 0, 1}, {1, 0, -1}, {3, 0, 2}, {-1, 0, 0}}}, ""},
        {"no components", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(copy_code(c.link), c.code) << c.what;
}

// Every component is closed: the segment from the last point back to the first takes
// part. Two squares overlapping at a corner: the first square's closing segment
// (0, 1) -> (4, 1) and its first segment (4, 1) -> (4, 3) cross the second, over it.
// Numbers go by first meeting: 1 on the first segment (negative), 2 on the closing one
// (positive); the second square meets 2 first.
TEST_F(LinkCopyGauss, verify_the_closing_segment_takes_part) {
    const Polygons link = {{{4, 1, 1}, {4, 3, 1}, {0, 3, 1}, {0, 1, 1}},
                           {{2, 0, 0}, {2, 2, 0}, {6, 2, 0}, {6, 0, 0}}};
    const std::string code = copy_code(link);
    expect_well_formed(code, 2);
    EXPECT_EQ(code, "a1-a2+|b2+b1-");
}

// A trefoil whose three crossings are positive, met over and under in turn from its
// first point; its mirror image in z has every letter exchanged and every sign flipped.
TEST_F(LinkCopyGauss, verify_the_code_of_a_positive_trefoil) {
    const std::vector<Point> trefoil = curve(90, [](double t) {
        return Point{std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), std::sin(3 * t)};
    });
    EXPECT_EQ(copy_code({trefoil}), "a1+b2+a3+b1+a2+b3+");
    EXPECT_EQ(copy_code(mirrored_in_z({trefoil})), "b1-a2-b3-a1-b2-a3-");
}

TEST_F(LinkCopyGauss, verify_the_collection_and_the_copy) {
    const std::vector<Point> trefoil = curve(60, [](double t) {
        return Point{std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), -std::sin(3 * t)};
    });
    const std::vector<Point> ring = store_test::circle(10, 0.5, 0.0, 20.0);
    reset_gauss_link();
    for (const std::vector<Point>* component : {&trefoil, &ring}) {
        for (const Point& p : *component) add_gauss_link_point(p.x, p.y, p.z);
        end_gauss_link_component();
    }
    end_gauss_link_component();  // no component without a point
    ASSERT_EQ(physics::gauss_link_polylines.size(), 2u);
    std::string code, again;
    gauss_link_code_text(code);
    gauss_link_code_text(again);
    EXPECT_EQ(code, again) << "the collection stays as it is";
    EXPECT_EQ(code, copy_code({trefoil, ring}));
    expect_well_formed(code, 3);
    EXPECT_EQ(code.back(), '|');

    // the copy: consecutive runs, each closed through its neighbours
    const GaussLinkCopy copy = gauss_link_copy();
    ASSERT_EQ(copy.component_count, 2);
    EXPECT_EQ(copy.point_count, 70);
    EXPECT_EQ(copy.components[0].first, 0);
    EXPECT_EQ(copy.components[0].last, 59);
    EXPECT_EQ(copy.components[1].first, 60);
    EXPECT_EQ(copy.components[1].last, 69);
    for (int c = 0; c < 2; c++) {
        const GaussLinkComponent& k = copy.components[c];
        EXPECT_TRUE(k.closed);
        for (int i = k.first; i <= k.last; i++) {
            EXPECT_EQ(copy.next[i], i == k.last ? k.first : i + 1);
            EXPECT_EQ(copy.prev[i], i == k.first ? k.last : i - 1);
        }
    }
    EXPECT_EQ(copy.crossing_count, 0) << "the computation frees its crossings";

    // the steps: the crossings live until freed, each in the chains of its two segments
    ASSERT_EQ(find_gauss_link_crossings({trefoil, ring}), 3);
    number_gauss_link_visits();
    int visits = 0;
    for_each_gauss_link_visit([&](int component, CrossingRecord* r, bool over) {
        EXPECT_EQ(component, 0);
        EXPECT_EQ(over ? r->over_visit : -r->under_visit, ++visits);
    });
    EXPECT_EQ(visits, 6);
    std::string stepwise;
    write_gauss_link_code(stepwise);
    EXPECT_EQ(stepwise, code);
    free_gauss_link_crossings();
    EXPECT_EQ(gauss_link_copy().crossing_count, 0);

    reset_gauss_link();
    gauss_link_code_text(code);
    EXPECT_EQ(code, "");
}

// The copy grows to exactly what a computation needs and says so on standard output;
// the first use makes room for 22 components and 200 points.
TEST_F(LinkCopyGauss, verify_the_storage_grows_to_the_largest_link) {
    Polygons many;
    for (int c = 0; c < 1234; c++) many.push_back(store_test::circle(5, 0.1, 0.0, c));
    testing::internal::CaptureStdout();
    const std::string code = copy_code(many);
    std::string printed = testing::internal::GetCapturedStdout();
    const std::string first_use = "allocated 22 components\nallocated 200 beads\n";
    if (printed.rfind(first_use, 0) == 0) printed = printed.substr(first_use.size());
    EXPECT_EQ(printed, "allocated 1234 components\nallocated 6170 beads\n");
    EXPECT_EQ(code, std::string(1233, '|'));
    EXPECT_EQ(gauss_link_copy().component_capacity, 1234);
    EXPECT_EQ(gauss_link_copy().point_capacity, 6170);

    testing::internal::CaptureStdout();
    copy_code(many);
    copy_code({store_test::circle(5, 1.0)});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a smaller or equal link reuses the storage";
    EXPECT_EQ(gauss_link_copy().point_capacity, 6170);

    many.push_back(store_test::circle(5, 0.1, 0.0, 2000));
    testing::internal::CaptureStdout();
    copy_code(many);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "allocated 1235 components\nallocated 6175 beads\n");
}

}  // namespace
