// An oriented link diagram as the HOMFLY program works on it, and its two readers.
//
// Crossing c has four ports, numbered 4c + k: k = 0 the under strand coming in, 1 the
// under strand going out, 2 the over strand coming in, 3 the over strand going out.
// link[p] of an outgoing port is the incoming port its edge runs to, and of an incoming
// port the outgoing port its edge comes from. The sign (+1 right-handed, -1 left-handed)
// fixes the order of the ports around the crossing, counter-clockwise:
//   +1: under in, over out, under out, over in;   -1: under in, over in, under out, over out.
// Components without crossings are only counted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct HomflyDiagram {
    std::vector<signed char> sign;  // per crossing
    std::vector<int> link;          // per port, 4 per crossing
    int free_circles = 0;

    int crossings() const { return (int)sign.size(); }
};

// The position, counter-clockwise from the incoming under strand, of port `kind` (0 to 3)
// around a crossing of the sign, and the port kind at a position.
inline int homfly_port_position(int sign, int kind) {
    constexpr int positive[4] = {0, 2, 3, 1}, negative[4] = {0, 2, 1, 3};
    return (sign > 0 ? positive : negative)[kind];
}
inline int homfly_port_at(int sign, int position) {
    constexpr int positive[4] = {0, 3, 1, 2}, negative[4] = {0, 2, 1, 3};
    return (sign > 0 ? positive : negative)[position];
}

// The most crossings the readers accept.
constexpr int kMaxHomflyCrossings = 5000;

// One visit of a crossing along a component.
struct HomflyVisit {
    int crossing;  // 0-based
    bool over;
};

// A diagram from its visits, component by component, and the sign of each crossing.
// False with a reason when a crossing is not passed exactly once over and once under, or
// when the visits and signs describe no diagram in the plane.
bool build_homfly_diagram(const std::vector<std::vector<HomflyVisit>>& components,
                          const std::vector<int>& signs, HomflyDiagram& diagram, std::string& error);

// The crossing data the workbench writes (its HOMFLY file): the component count; per
// component its visit count and the visits "id 1" (over) or "id -1" (under); then a line
// "id sign" per crossing. Numbers separated by white space.
bool read_homfly_crossing_data(const char* text, size_t size, HomflyDiagram& diagram, std::string& error);

// An extended Gauss code, "a1-b2-a3-b1-a2-b3-": per visit "a" (over) or "b" (under), the
// crossing's number and its sign; components separated by "|", an empty one an unknotted
// component without crossings. White space is ignored.
bool read_homfly_gauss_code(const char* text, size_t size, HomflyDiagram& diagram, std::string& error);

// The number of components of the link (closed strands, circles included).
int homfly_link_components(const HomflyDiagram& diagram);
