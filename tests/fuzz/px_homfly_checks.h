// What the HOMFLY program's fuzz harnesses check of an accepted diagram: every edge joins
// an outgoing port to an incoming one both ways; with few crossings, the polynomial of
// the mirror image (every crossing changed) is the polynomial with v -> -v^-1, and at
// v = 1 the polynomial of a knot is its Conway polynomial, whose constant term is 1.
#pragma once

#include <cstdlib>

#include "homfly_diagram.h"
#include "homfly_polynomial.h"
#include "homfly_skein.h"

inline void check_homfly_diagram(const HomflyDiagram& d) {
    const int ports = 4 * d.crossings();
    if ((int)d.link.size() != ports) std::abort();
    for (int p = 0; p < ports; p++) {
        const int q = d.link[p];
        if (q < 0 || q >= ports || d.link[q] != p || (p % 2) == (q % 2)) std::abort();
    }
    if (d.crossings() > 12) return;
    const HomflyPolynomial p = homfly_polynomial(d);
    HomflyDiagram mirror = d;
    for (int c = 0; c < d.crossings(); c++) mirror.sign[c] = (signed char)-d.sign[c];
    for (int q = 0; q < ports; q++) mirror.link[q ^ 2] = d.link[q] ^ 2;
    if (homfly_polynomial(mirror) != p.mirrored()) std::abort();
    if (homfly_link_components(d) == 1) {
        mpz_class constant = 0;
        for (const HomflyTerm& t : p.terms())
            if (t.z == 0) constant += t.coefficient;
        if (constant != 1) std::abort();
    }
    p.text(HomflyVariables::az);
    p.text(HomflyVariables::lm);
}
