// L-systems and the turtle: generation lengths (against a plain rewrite), the limit
// counted before a generation is built, cycles, and the turtle's edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "construct/lsystem.h"
#include "construct/turtle.h"
#include "model/filament.h"

namespace {

std::string plain_rewrite(const LSystem& l, int n) {
    std::string s = l.axiom;
    for (int g = 0; g < n; g++) {
        std::string t;
        for (char c : s) t += l.rules.count(c) ? l.rules.at(c) : std::string(1, c);
        s = t;
    }
    return s;
}

TEST(LSystems, ProductionsAgreeWithAPlainRewrite) {
    LSystem koch;
    koch.axiom = "F";
    koch.rules['F'] = "F+F-F-F+F";
    LSystem plant;
    plant.axiom = "X";
    plant.rules['X'] = "F[+X]F[-X]+X";
    plant.rules['F'] = "FF";
    for (const LSystem* l : {&koch, &plant})
        for (int n = 0; n <= 5; n++) {
            std::string out;
            ASSERT_TRUE(produce_lsystem(*l, n, out));
            EXPECT_EQ(out, plain_rewrite(*l, n)) << n;
        }
    std::string out;
    ASSERT_TRUE(produce_lsystem(koch, 8, out));
    EXPECT_EQ(out.size(), 781249u);
}

TEST(LSystems, LimitIsCountedBeforeAGenerationIsBuilt) {
    LSystem l;
    l.axiom = "F";
    l.rules['F'] = "F+F-F-F+F";
    l.size_limit = 49;
    EXPECT_EQ(lsystem_length(l, 2), 49);
    l.size_limit = 48;
    EXPECT_EQ(lsystem_length(l, 2), -1);
    // a doubling rule far past any memory is refused at once
    l.rules['F'] = "FF";
    l.size_limit = 1222333;
    EXPECT_EQ(lsystem_length(l, 1000000000), -1);
}

TEST(LSystems, CyclesAreReadOff) {
    LSystem l;
    l.axiom = "AB";
    l.rules['A'] = "B";
    l.rules['B'] = "CA";
    l.rules['C'] = "";
    // AB -> BCA -> CAB -> BCA ...: period 2 from generation 1
    for (int n = 0; n <= 5; n++) {
        std::string out;
        ASSERT_TRUE(produce_lsystem(l, n, out));
        EXPECT_EQ(out, plain_rewrite(l, n)) << n;
    }
    std::string odd, even;
    ASSERT_TRUE(produce_lsystem(l, 3000000001LL, odd));
    ASSERT_TRUE(produce_lsystem(l, 3000000002LL, even));
    EXPECT_EQ(odd, "BCA");
    EXPECT_EQ(even, "CAB");
}

struct Drawing {
    bool ok;
    std::string error;
    std::vector<std::vector<Point>> lines;
    std::vector<bool> closed;
};

Drawing draw(const std::string& text, double alpha, double delta, int filament_limit = 102) {
    Turtle t;
    init_turtle_state(t);
    t.filament_limit = filament_limit;
    Knot k;
    interpret_turtle_string(k, t, text, alpha, delta);
    Drawing d{t.success, t.error, t.lines, {}};
    for (const Filament& f : k.filaments) d.closed.push_back(f.closed);
    return d;
}

TEST(Turtle, EdgeCases) {
    const struct {
        const char* text;
        double alpha, delta;
        int filaments;
        Point end;  // the last vertex of the last filament
    } cases[] = {
        {"F", 90, 60, 1, {0, 1, 0}},    {"F+F", 90, 90, 1, {1, 1, 0}}, {"&F", 0, 90, 1, {0, 0, 1}},
        {"[F]F", 90, 60, 2, {0, 1, 0}}, {"FfF", 0, 60, 2, {3, 0, 0}},  {"NNEE", 0, 0, 1, {2, 2, 0}},
        {"nE", 0, 0, 1, {1, 1, 0}},     {"F&NE", 0, 90, 1, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Drawing d = draw(c.text, c.alpha, c.delta);
        ASSERT_TRUE(d.ok);
        ASSERT_EQ(static_cast<int>(d.lines.size()), c.filaments);
        const Point e = d.lines.back().back();
        EXPECT_NEAR(e.x, c.end.x, 1e-12);
        EXPECT_NEAR(e.y, c.end.y, 1e-12);
        EXPECT_NEAR(e.z, c.end.z, 1e-12);
    }
    const Drawing square = draw("F+F+F+F", 0, 90);
    ASSERT_EQ(square.closed.size(), 1u);
    EXPECT_TRUE(square.closed[0]);
}

TEST(Turtle, Failures) {
    for (const char* text : {"]", "F]F[F]"}) {
        const Drawing d = draw(text, 0, 90);
        EXPECT_FALSE(d.ok) << text;
        EXPECT_EQ(d.error, "stack underflow") << text;
    }
    const Drawing many = draw("FfFfFfF", 0, 90, 3);
    EXPECT_FALSE(many.ok);
    EXPECT_EQ(many.error, "too many filaments (4)");
    EXPECT_TRUE(many.lines.empty());
}

}  // namespace
