// Strand passages: a tight clasp of two hooks found once and flattened, a parallel site
// beside a straight strand and its pass, and the passes refused.
#include <gtest/gtest.h>

#include "core/random.h"
#include "lattice/lattice_sites.h"
#include "lattice/passages.h"
#include "lattice_support.h"

using namespace lattice;
using namespace lattice_test;

namespace {

// Two hooks clasping in perpendicular planes, closed by two long arcs: 26 edges.
const char* kClasp = "SEENEDDWWSUNUUSUUWWWNDDDEE";
// Two straight North strands at x = 0 and x = -2 (knot coordinates), joined round the
// outside and over the top: 42 edges, five parallel sites along the strand at x = 0.
const char* kParallel = "NNNNNNENWWWWSSSSSSSSENNNNNNNUUEESSSSSSSDDN";

TEST(StrandPassage, ClaspIsCountedOnceAndPassedByFlatteningBothHooks) {
    random_set_state(11);
    auto knot = knot_from_text(news_text(kClasp), true);
    ASSERT_TRUE(knot);
    EXPECT_TRUE(has_tight_clasp(*knot));
    int visits = 0;
    EXPECT_EQ(for_each_tclasp(*knot, [&](const IntPoint&, const IntPoint&) { ++visits; }), 1);
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(count_parsites(*knot), 0);
    const long long taken = taken_sites(*knot);
    ASSERT_TRUE(bfacf_strand_pass(knot.get()));
    EXPECT_EQ(knot->edge_count, 22);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
    EXPECT_EQ(taken_sites(*knot), taken - 4);
    EXPECT_EQ(count_tclasps(*knot), 0);
}

TEST(StrandPassage, ClaspWithAFrozenHookEdgeIsNotPassed) {
    auto knot = knot_from_text(news_text(kClasp), true);
    ASSERT_TRUE(knot);
    ASSERT_TRUE(freeze_edge_at(*knot, {1, -1, 0}));  // the bottom of the first hook
    EXPECT_EQ(count_tclasps(*knot), 1);
    EXPECT_FALSE(bfacf_strand_pass(knot.get()));
    EXPECT_EQ(knot->edge_count, 26);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
}

TEST(StrandPassage, ParallelSitePassLeadsOneStrandRoundTheOther) {
    random_set_state(5);
    auto knot = knot_from_text(news_text(kParallel), true);
    ASSERT_TRUE(knot);
    EXPECT_EQ(count_tclasps(*knot), 0);
    std::vector<int> partners;
    EXPECT_EQ(for_each_parsite(*knot,
                               [&](_edge* e, _edge* g) {
                                   EXPECT_EQ(g->start.x, e->start.x - 2);  // West of a North edge at x = 0
                                   partners.push_back(g->id);
                               }),
              5);
    EXPECT_TRUE(first_parsite(*knot));
    const long long taken = taken_sites(*knot);
    testing::internal::CaptureStdout();
    const bool passed = bfacf_parsite_pass(knot.get());
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(passed);
    EXPECT_EQ(printed.rfind("ep, ID ", 0), 0u) << printed;
    EXPECT_NE(printed.find(": North, "), std::string::npos) << printed;
    EXPECT_EQ(knot->edge_count, 52);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
    EXPECT_EQ(taken_sites(*knot), taken + 10);
}

TEST(StrandPassage, ParallelSitesWithFrozenStrandsAreNotPassed) {
    auto knot = knot_from_text(news_text(kParallel), true);
    ASSERT_TRUE(knot);
    // the strand at x = 0 from y = 0 to y = 6 holds every site's first edge
    for (int y = 0; y <= 6; ++y) ASSERT_TRUE(freeze_edge_at(*knot, {0, y, 0}));
    EXPECT_EQ(count_parsites(*knot), 5);
    EXPECT_FALSE(bfacf_parsite_pass(knot.get()));
    EXPECT_EQ(knot->edge_count, 42);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
}

TEST(StrandPassage, ShortKnotsAndLinksAreNotPassed) {
    auto square = knot_from_text(kSquare);
    ASSERT_TRUE(square);
    EXPECT_FALSE(bfacf_strand_pass(square.get()));
    EXPECT_FALSE(bfacf_parsite_pass(square.get()));
    EXPECT_FALSE(bfacf_strand_pass(nullptr));
    EXPECT_FALSE(bfacf_parsite_pass(nullptr));
}

}  // namespace
