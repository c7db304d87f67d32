// The energy filter of the moves and the table of known fugacities.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/random.h"
#include "lattice/fugacity.h"
#include "lattice/lattice_energy.h"
#include "lattice/lattice_moves.h"
#include "lattice/lattice_sites.h"
#include "lattice_support.h"

using namespace lattice;
using namespace lattice_test;

namespace {

// Vertex pairs that are lattice neighbours without being neighbours along the chain.
int contacts(const CubicLatticeKnot& knot) {
    int n = 0;
    for (const _comp* c = knot.first_component; c; c = c->next) {
        const _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            const IntPoint p = e->start, before = e->prev->start, after = e->next->start;
            for (const IntPoint& u : direction_unit) {
                const IntPoint q = point_plus(p, u);
                if (!same_point(q, before) && !same_point(q, after) && knot.occupancy[site_index(q)] == 1)
                    ++n;
            }
        }
    }
    return n;
}

// The filter weighs the change in the number of contacts: with a strongly attractive
// contact no accepted move loses one, while without the filter moves do.
TEST(LatticeEnergyFilter, AttractiveContactsAreKept) {
    const double A = energy_A, kappa = energy_kappa, nu = energy_nu;
    set_energy_A(0);
    energy_set_nu(-60);
    for (const bool filter : {true, false}) {
        sRand(3);
        auto knot = knot_from_text(kSquare);
        ASSERT_TRUE(knot);
        set_knot_fugacity(*knot, 0.2);
        knot->energy_filter = filter;
        int losses = 0, last = 0, most = 0;
        for (int i = 0; i < 20000; ++i) {
            perform_move(*knot);
            const int now = contacts(*knot);
            if (now < last) ++losses;
            last = now;
            most = std::max(most, now);
        }
        ASSERT_EQ(validate_lattice_knot(*knot), 0);
        EXPECT_GT(most, 0);
        if (filter)
            EXPECT_EQ(losses, 0);
        else
            EXPECT_GT(losses, 0);
    }
    set_energy_A(A);
    energy_set_kappa(kappa);
    energy_set_nu(nu);
}

// With the filter off the moves draw exactly as before: the same seed, the same knot.
TEST(LatticeEnergyFilter, OffChangesNothing) {
    std::string words[2];
    for (int run = 0; run < 2; ++run) {
        sRand(9);
        auto knot = knot_from_text(kSquare);
        set_knot_fugacity(*knot, 0.21);
        knot->energy_filter = 0;
        for (int i = 0; i < 5000; ++i) perform_move(*knot);
        for (const IntPoint& p : copy_CLKP_to_array(*knot))
            words[run] += std::to_string(p.x + 3 * p.y + 7 * p.z) + ",";
    }
    EXPECT_EQ(words[0], words[1]);
}

TEST(Fugacity, Lookups) {
    double z = 0;
    struct Case {
        int length;
        const char* type;
        bool found;
        double z;
    };
    const Case cases[] = {
        {100, "3_1s", true, 0.207998},       {100, "3_1", true, 0.207998},
        {56, "4_1", true, 0.183241},         {56, "5_1", true, 0.173507},
        {200, "3_1", true, 0.211842},        {300, "3_1", true, 0.21258205671},
        {300, "4_1", true, 0.212185642961},  {300, "5_1", true, 0.211782493672},
        {100, "8c_5", true, 0.182283789063}, {300, "6_1", false, 108.0},
        {100, "0_1", false, 108.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + c.type);
        z = 0;
        EXPECT_EQ(findz(c.length, c.type, &z), c.found);
        EXPECT_DOUBLE_EQ(z, c.z);
    }
    z = 5;
    EXPECT_FALSE(findz(101, "3_1", &z));
    EXPECT_FALSE(findz(100, "3_1abc", &z));  // more than 5 characters
    EXPECT_FALSE(findz(100, "10_1", &z));
    EXPECT_EQ(z, 5);
    // 300 knows only the three given types; the unknot nothing.
    EXPECT_NE(get_known_lengths("3_1").find("300 "), std::string::npos);
    EXPECT_EQ(get_known_lengths("6_1").find("300 "), std::string::npos);
    EXPECT_EQ(get_known_lengths("0_1"), "");
    // the nine-crossing types at most at 100 and 150
    for (const char* type : {"9_1", "9_10", "9_49"}) {
        const std::string known = get_known_lengths(type);
        EXPECT_TRUE(known.empty() || known == "100 " || known == "150 " || known == "100 150 ")
            << type << known;
    }
}

// Every stored value is a fugacity below the critical one or the unknown marker, and
// within a type z does not fall as the length grows.
TEST(Fugacity, TableIsMonotoneAndBelowCritical) {
    for (int t = 0; t < kFugacityTypes; ++t) {
        double last = 0;
        for (int l = 0; l < kFugacityLengths; ++l) {
            const double z = fugacity_value(l, t);
            if (z == kUnknownFugacity) continue;
            EXPECT_GT(z, 0.1) << fugacity_types[t] << " " << fugacity_lengths[l];
            EXPECT_LT(z, 0.2135) << fugacity_types[t] << " " << fugacity_lengths[l];
            EXPECT_GE(z, last - 0.001) << fugacity_types[t] << " " << fugacity_lengths[l];
            last = z;
        }
    }
}

}  // namespace
