// The HOMFLY polynomial of a diagram by the skein relation, towards descending diagrams.
//
// Each step first removes kinks and bigons that one strand passes over twice (moves that
// keep the link), splits off circles and split parts, and looks the connected parts up
// among those already computed (by a canonical form of the diagram). A connected part
// then has its components ordered and a base point chosen on each, so that the fewest
// crossings are met first from below; the first such crossing is changed (the relation
// links the diagram, the changed one and the smoothed one), until the diagram is
// descending: an unlink.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "homfly_diagram.h"
#include "homfly_polynomial.h"

class HomflyCalculator {
  public:
    HomflyPolynomial polynomial(const HomflyDiagram& diagram);
    // How many connected diagrams are remembered (kept between calls).
    size_t remembered() const { return known_.size(); }
    void forget() { known_.clear(); }

  private:
    // The in-ports where the walk along each component starts, in walking order.
    using BasePoints = std::vector<int>;
    HomflyPolynomial solve(HomflyDiagram diagram);
    // the remembered polynomial (references into known_ stay valid as it grows)
    const HomflyPolynomial& solve_connected(const HomflyDiagram& diagram, const BasePoints* base);
    // (v^-1 - v)^k / z^k, the factor of k + 1 split parts
    HomflyPolynomial split_circles(int k);
    std::unordered_map<std::string, HomflyPolynomial> known_;
    std::vector<HomflyPolynomial> circles_;
};

// The polynomial of one diagram with a calculator of its own.
HomflyPolynomial homfly_polynomial(const HomflyDiagram& diagram);
