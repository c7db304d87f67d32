/*
 * Adds up the quotients of Euclid's algorithm for a fraction, and appends a straight segment to
 * the link, recolouring after it.
 */
#include "devtools/rational_crossings.h"

#include <cstdlib>

#include "core/output.h"
#include "core/parameters.h"
#include "model/store_edit.h"
#include "render/component_colours.h"

int Nxings(int p, int q) {
    if (p == 0 && q == 0) {
        report_message("!Nxings (0, 0) called");
        return 0;
    }
    if (p == 0 || q == 0) return 0;
    // in 64 bits: |INT_MIN| is not an int
    long long m = std::llabs(static_cast<long long>(p));
    long long n = std::llabs(static_cast<long long>(q));
    // A whole number p/1 gives |p| itself, except that 1/1 gives 0.
    if (n == 1) return m == 1 ? 0 : static_cast<int>(m);
    // For 7/3, sum starts at 2 and r is 1; then s = 3 % 1 = 0 ends it with 2 + 3/1 = 5.
    long long r = m % n;
    long long sum = m / n;
    // two steps of Euclid's algorithm a round
    for (int round = 0; round < 512; ++round) {
        if (r == 0) return static_cast<int>(sum);
        const long long s = n % r;
        if (s == 0) return static_cast<int>(sum + n / r);
        sum += n / r + r / s;
        n = s;
        r = r % s;
    }
    report_message("!something is wrong in Nxings()");
    return 0;
}

double test_new_comp(const Point& a, const Point& b) {
    if (!append_open_segment(a, b)) return 0;
    if (prm::auto_colour)
        spread_component_hues();
    else
        auto_colour_components(0);
    return 0;
}
