// The HOMFLY program's core: known links in the three conventions (values checked against
// Regina), the skein relation on random crossing changes, mirror images, reversal,
// connected sums, the text form, and the two readers with their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "homfly_diagram.h"
#include "homfly_polynomial.h"
#include "homfly_skein.h"

namespace {

// ---- Gauss codes as the test edits them: per component its visits (number, over, sign)

struct Visit {
    // The label that the crossing's two visits share. Labels must differ between crossings but
    // need not run on from 1.
    int number;
    bool over;
    // +1 or -1, held in both visits of a crossing; code that alters one visit must alter the other
    // alike, or the reader refuses the text.
    int sign;
};
using Code = std::vector<std::vector<Visit>>;

// Starts with one empty component, so "" is a single circle without crossings and "|" is two of
// them. A bar opens the next component, and each other token adds a visit: "a1-b2-" gives {1,
// over, -1} and {2, under, -1}. Text that matches no token is skipped without complaint, so
// refusals have to be tested on the real readers.
Code parse(const std::string& text) {
    Code code(1);
    static const std::regex token("([ab])([0-9]+)([+-])|(\\|)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator();
         ++it) {
        if ((*it)[4].matched)
            code.emplace_back();
        else
            code.back().push_back({std::stoi((*it)[2]), (*it)[1] == "a", (*it)[3] == "+" ? 1 : -1});
    }
    return code;
}

// The inverse of parse: bars go between components, not after them, so two empty components give
// "|" and a single one gives "".
std::string text_of(const Code& code) {
    std::string out;
    for (size_t k = 0; k < code.size(); k++) {
        if (k > 0) out += "|";
        for (const Visit& v : code[k]) {
            out += v.over ? 'a' : 'b';
            out += std::to_string(v.number);
            out += v.sign > 0 ? '+' : '-';
        }
    }
    return out;
}

// Uses EXPECT_TRUE because a fatal assertion would need a function that returns void. After a
// refused code the test is marked failed, and the polynomial of whatever the diagram then holds is
// still returned.
HomflyPolynomial polynomial_of(const std::string& gauss) {
    HomflyDiagram d;
    std::string error;
    EXPECT_TRUE(read_homfly_gauss_code(gauss.data(), gauss.size(), d, error)) << gauss << ": " << error;
    return homfly_polynomial(d);
}

std::string vz(const std::string& gauss) { return polynomial_of(gauss).text(HomflyVariables::vz); }

// Crossing `number` with the given sign (its strands exchanged when the sign changes).
Code with_sign(Code code, int number, int sign) {
    // Works on its own copy. Both visits hold the old sign, so both are altered together: "a3-"
    // and "b3-" asked for +1 become "b3+" and "a3+". A crossing that already has the sign is left
    // as it is, which is why one of L+ and L- equals the diagram given.
    for (auto& component : code)
        for (Visit& v : component)
            if (v.number == number && v.sign != sign) {
                v.sign = sign;
                v.over = !v.over;
            }
    return code;
}

// Crossing `number` changed.
Code changed(Code code, int number) {
    // Exchanging the strands reverses the sign, so the two fields must flip together in both
    // visits. Doing it twice gives the first code back.
    for (auto& component : code)
        for (Visit& v : component)
            if (v.number == number) {
                v.sign = -v.sign;
                v.over = !v.over;
            }
    return code;
}

// The oriented smoothing of crossing `number`: each incoming strand goes on along the
// other strand's outgoing end, which splits a component or joins two.
Code smoothed(const Code& code, int number) {
    // Filled in reading order. The code below takes at[0] and at[1] unchecked, so the number must
    // occur exactly twice in the code.
    std::vector<std::pair<int, int>> at;  // (component, position) of the two visits
    for (int k = 0; k < (int)code.size(); k++)
        for (int i = 0; i < (int)code[k].size(); i++)
            if (code[k][i].number == number) at.push_back({k, i});
    Code out;
    // Components that do not pass the crossing are carried over unchanged; the one or two that do
    // are rebuilt below and put at the end.
    for (int k = 0; k < (int)code.size(); k++)
        if (k != at[0].first && k != at[1].first) out.push_back(code[k]);
    auto after = [&](std::pair<int, int> p, std::pair<int, int> until) {
        // the visits after p up to (not including) until, along p's component
        std::vector<Visit> run;
        const auto& c = code[p.first];
        // Walks cyclically from the visit after p. With until equal to p the run is the whole
        // component except p itself; a component of one visit then gives an empty run, as the
        // start already is the end. Two neighbouring visits also give an empty run, which is a
        // circle without crossings.
        for (int i = (p.second + 1) % (int)c.size(); !(p.first == until.first && i == until.second);
             i = (i + 1) % (int)c.size())
            run.push_back(c[i]);
        return run;
    };
    // Both visits on one component: it falls into the two arcs between them. The left trefoil
    // a1-b2-a3-b1-a2-b3- at crossing 1 gives b2-a3- and a2-b3-, a Hopf link.
    if (at[0].first == at[1].first) {
        out.push_back(after(at[0], at[1]));
        out.push_back(after(at[1], at[0]));
    } else {
        // Visits on two components: each is opened at the crossing and the two runs are put end to
        // end. The Hopf link a1-b2-|a2-b1- at crossing 1 gives a2- followed by b2-, one circle
        // with a single kink.
        std::vector<Visit> joined = after(at[1], at[1]);
        for (const Visit& v : after(at[0], at[0])) joined.push_back(v);
        out.push_back(joined);
    }
    return out;
}

// ---- polynomials read back from their text, to check relations in each convention

using Terms = std::map<std::pair<int, int>, long>;

// Keys are the exponents of the first and the second variable, values the coefficients: "-a^4 +
// a^2*z^2" gives {4, 0} -> -1 and {2, 2} -> 1.
Terms terms_of(const std::string& text, char first, char second) {
    Terms out;
    // The zero polynomial is the empty map, not a zero coefficient stored at {0, 0}.
    if (text == "0") return out;
    // every term with its sign in front: "+ x", "- y", ...
    std::string t(text[0] == '-' ? "- " : "+ ");
    // A leading minus is written without a blank, unlike the later signs, so it is cut off here
    // and replaced by "- "; a text without one gets "+ ". That way one pattern fits all the terms.
    t.append(text, text[0] == '-' ? 1 : 0, std::string::npos);
    // The blank after the sign is what tells it from the minus of an exponent: in "v^-2 - z" just
    // the second minus starts a term.
    static const std::regex term("([+-]) ([^ ]+)");
    for (auto it = std::sregex_iterator(t.begin(), t.end(), term); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[2];
        long c = 1;
        int i = 0, j = 0;
        size_t at = 0;
        while (at < body.size()) {
            size_t end = body.find('*', at);
            if (end == std::string::npos) end = body.size();
            const std::string factor = body.substr(at, end - at);
            if (factor[0] == first || factor[0] == second) {
                // substr(2) skips the letter and the caret, so "v^-2" gives -2; a bare "v" has
                // power 1. A variable that does not occur keeps the power 0 set above.
                const int power = factor.size() > 1 ? std::stoi(factor.substr(2)) : 1;
                (factor[0] == first ? i : j) = power;
            } else {
                // A factor that starts with neither variable is taken as the number in front; a
                // term without one keeps the coefficient 1.
                c = std::stol(factor);
            }
            at = end + 1;
        }
        out[{i, j}] += (*it)[1] == "-" ? -c : c;
    }
    return out;
}

// sum of c * x^i * y^j * p over the given (c, i, j, p)
Terms combine(const std::vector<std::tuple<long, int, int, const Terms*>>& parts) {
    Terms out;
    // Multiplying by c * x^i * y^j shifts the exponents and scales the values, so {-1, 1, 0, &m}
    // adds -v times m in the (v, z) convention.
    for (const auto& [c, i, j, p] : parts)
        for (const auto& [power, value] : *p) out[{power.first + i, power.second + j}] += c * value;
    // Terms that cancelled are taken out, since map equality would otherwise tell a stored zero
    // from a missing term. erase returns the next iterator, which keeps the loop valid.
    for (auto it = out.begin(); it != out.end();) it = it->second == 0 ? out.erase(it) : std::next(it);
    return out;
}

// The skein relation of each convention holds for L+, L- and L0.
void verify_skein_relation(const HomflyPolynomial& plus, const HomflyPolynomial& minus,
                           const HomflyPolynomial& zero) {
    {
        // Checks v^-1 * L+ - v * L- = z * L0. For the left trefoil, L+ is the unknot and L0 the
        // Hopf link: v^-1 - v * (v^-2*z^2 + 2*v^-2 - v^-4) = -v^-1*z^2 - v^-1 + v^-3, which is z
        // times the Hopf link's polynomial in the table below.
        const Terms p = terms_of(plus.text(HomflyVariables::vz), 'v', 'z');
        const Terms m = terms_of(minus.text(HomflyVariables::vz), 'v', 'z');
        const Terms o = terms_of(zero.text(HomflyVariables::vz), 'v', 'z');
        EXPECT_EQ(combine({{1, -1, 0, &p}, {-1, 1, 0, &m}}), combine({{1, 0, 1, &o}})) << "(v, z)";
    }
    {
        // With v = a^-1 the same relation reads a * L+ - a^-1 * L- = z * L0.
        const Terms p = terms_of(plus.text(HomflyVariables::az), 'a', 'z');
        const Terms m = terms_of(minus.text(HomflyVariables::az), 'a', 'z');
        const Terms o = terms_of(zero.text(HomflyVariables::az), 'a', 'z');
        EXPECT_EQ(combine({{1, 1, 0, &p}, {-1, -1, 0, &m}}), combine({{1, 0, 1, &o}})) << "(a, z)";
    }
    {
        // Here all three parts are added and must cancel: l * L+ + l^-1 * L- + m * L0 = 0. It
        // follows from the (a, z) relation with a = i*l and z = -i*m, divided by i. That is also
        // why a^2*z^2 turns into l^2*m^2 but a lone a^2 into -l^2.
        const Terms p = terms_of(plus.text(HomflyVariables::lm), 'l', 'm');
        const Terms m = terms_of(minus.text(HomflyVariables::lm), 'l', 'm');
        const Terms o = terms_of(zero.text(HomflyVariables::lm), 'l', 'm');
        EXPECT_EQ(combine({{1, 1, 0, &p}, {1, -1, 0, &m}, {1, 0, 1, &o}}), Terms{}) << "(l, m)";
    }
}

// Diagrams as the workbench's `gauss` prints them.
const char* const kTrefoilLeft = "a1-b2-a3-b1-a2-b3-";
// Two crossings of each sign; its polynomial is unchanged by mirroring, which the mirror test
// relies on.
const char* const kFigureEight = "b1-a2-b3+a4+b2-a1-b4+a3+";
// Both crossings are between the two components, so smoothing either one joins them.
const char* const kHopf = "a1-b2-|a2-b1-";
// Crossing 2 is passed twice by the first component while the others are between components, so
// this link can reach both branches of smoothed.
const char* const kWhitehead = "a1-b2-a3+b4+a2-b5-|a5-b1-a4+b3+";
const char* const kBorromean = "a1-b2-a3+b4+|a5-b1-a6+b3+|a2-b5-a4+b6+";
// The one code here with a two-digit label, and the largest by number of crossings.
const char* const k10_132 = "b1-a2-a3+b4-b5+a6-a7+b3+b8-a5+a9-b7+b10-a1-b2-a10-b6-b9-a4-a8-";
// the torus link (2, 8), the closure of a 2-strand braid of 8 crossings
const char* const kTorus28 = "a1-b2-a3-b4-a5-b6-a7-b8-|b1-a2-b3-a4-b5-a6-b7-a8-";

// The three texts are compared character by character, so the order of terms counts too. It can
// differ between conventions: the left trefoil's v^-4 term comes last in (v, z), but its
// counterpart a^4 comes first in (a, z).
struct KnownLink {
    const char* name;
    const char* gauss;
    const char* vz;
    const char* az;
    const char* lm;
};

// Values as Regina computes them (homflyAZ, homflyLM; (v, z) is (a, z) with a = 1/v).
const KnownLink kKnownLinks[] = {
    {"unknot", "", "1", "1", "1"},
    {"unlink of two", "|", "-v*z^-1 + v^-1*z^-1", "a*z^-1 - a^-1*z^-1", "-l*m^-1 - l^-1*m^-1"},
    {"unlink of three", "||", "v^2*z^-2 - 2*z^-2 + v^-2*z^-2", "a^2*z^-2 - 2*z^-2 + a^-2*z^-2",
     "l^2*m^-2 + 2*m^-2 + l^-2*m^-2"},
    {"left trefoil", kTrefoilLeft, "v^-2*z^2 + 2*v^-2 - v^-4", "-a^4 + a^2*z^2 + 2*a^2",
     "-l^4 + l^2*m^2 - 2*l^2"},
    {"right trefoil", "a1+b2+a3+b1+a2+b3+", "-v^4 + v^2*z^2 + 2*v^2", "a^-2*z^2 + 2*a^-2 - a^-4",
     "l^-2*m^2 - 2*l^-2 - l^-4"},
    {"figure-eight", kFigureEight, "v^2 - z^2 - 1 + v^-2", "a^2 - z^2 - 1 + a^-2", "-l^2 + m^2 - 1 - l^-2"},
    {"Hopf link", kHopf, "-v^-1*z - v^-1*z^-1 + v^-3*z^-1", "a^3*z^-1 - a*z - a*z^-1",
     "l^3*m^-1 - l*m + l*m^-1"},
    {"Whitehead link", kWhitehead, "-v*z - v*z^-1 + v^-1*z^3 + 2*v^-1*z + v^-1*z^-1 - v^-3*z",
     "-a^3*z + a*z^3 + 2*a*z + a*z^-1 - a^-1*z - a^-1*z^-1",
     "l^3*m - l*m^3 + 2*l*m - l*m^-1 + l^-1*m - l^-1*m^-1"},
    {"Borromean rings", kBorromean, "-v^2*z^2 + v^2*z^-2 + z^4 + 2*z^2 - 2*z^-2 - v^-2*z^2 + v^-2*z^-2",
     "-a^2*z^2 + a^2*z^-2 + z^4 + 2*z^2 - 2*z^-2 - a^-2*z^2 + a^-2*z^-2",
     "-l^2*m^2 + l^2*m^-2 + m^4 - 2*m^2 + 2*m^-2 - l^-2*m^2 + l^-2*m^-2"},
    {"10.132", k10_132, "v^-4*z^4 + 4*v^-4*z^2 + 3*v^-4 - v^-6*z^2 - 2*v^-6",
     "-a^6*z^2 - 2*a^6 + a^4*z^4 + 4*a^4*z^2 + 3*a^4", "-l^6*m^2 + 2*l^6 + l^4*m^4 - 4*l^4*m^2 + 3*l^4"},
};

TEST(HomflyProgram, KnownLinksInTheThreeConventions) {
    for (const KnownLink& k : kKnownLinks) {
        SCOPED_TRACE(k.name);
        // Computed once and printed three times, so a failure in a single convention points to the
        // printing rather than to the skein calculation.
        const HomflyPolynomial p = polynomial_of(k.gauss);
        EXPECT_EQ(p.text(HomflyVariables::vz), k.vz);
        EXPECT_EQ(p.text(HomflyVariables::az), k.az);
        EXPECT_EQ(p.text(HomflyVariables::lm), k.lm);
    }
}

TEST(HomflyProgram, TheSkeinRelationHoldsAtRandomCrossings) {
    // A fixed seed, and the standard fixes the output of mt19937, so each run tests the same
    // diagrams and a failure can be repeated.
    std::mt19937 random(27);
    for (const char* gauss : {kTrefoilLeft, kFigureEight, kHopf, kWhitehead, kBorromean, k10_132, kTorus28}) {
        const Code code = parse(gauss);
        int crossings = 0;
        for (const auto& c : code) crossings += (int)c.size();
        // Each crossing was counted at both of its visits: 20 visits make 10 crossings. The codes
        // listed above number theirs from 1 without gaps, which the loop and the random choice
        // below depend on.
        crossings /= 2;
        for (int trial = 0; trial < 4; trial++) {
            // a random diagram of the same projection: random signs at random crossings
            Code diagram = code;
            // Changing crossings keeps the projection, so the result is still a diagram in the
            // plane and the reader accepts it.
            for (int c = 1; c <= crossings; c++)
                if (random() % 3 == 0) diagram = changed(diagram, c);
            const int c = 1 + (int)(random() % crossings);
            SCOPED_TRACE(text_of(diagram) + " at crossing " + std::to_string(c));
            // The three diagrams differ at crossing c alone. The sign it had does not matter,
            // since with_sign sets it both ways and smoothed drops the crossing.
            verify_skein_relation(polynomial_of(text_of(with_sign(diagram, c, 1))),
                                  polynomial_of(text_of(with_sign(diagram, c, -1))),
                                  polynomial_of(text_of(smoothed(diagram, c))));
        }
    }
}

TEST(HomflyProgram, MirrorImageMapsVToMinusItsInverse) {
    for (const char* gauss : {kTrefoilLeft, kFigureEight, kHopf, kWhitehead, kBorromean, k10_132, kTorus28}) {
        SCOPED_TRACE(gauss);
        Code mirror = parse(gauss);
        for (auto& component : mirror)
            for (Visit& v : component) {
                // Over and under are exchanged at every crossing, which reverses every sign;
                // flipping one field without the other would give a code of some other diagram.
                v.over = !v.over;
                v.sign = -v.sign;
            }
        EXPECT_EQ(polynomial_of(text_of(mirror)), polynomial_of(gauss).mirrored());
    }
    // These two guard the loop above: the figure-eight's polynomial is its own mirror, while the
    // trefoil's v^-4 goes to v^4, so a mirrored() that did nothing would fail the second line.
    EXPECT_EQ(vz(kFigureEight), polynomial_of(kFigureEight).mirrored().text());
    EXPECT_NE(vz(kTrefoilLeft), polynomial_of(kTrefoilLeft).mirrored().text());
}

TEST(HomflyProgram, ReversingEveryComponentChangesNothing) {
    for (const char* gauss : {kTrefoilLeft, kFigureEight, kHopf, kWhitehead, kBorromean, k10_132, kTorus28}) {
        SCOPED_TRACE(gauss);
        Code reversed = parse(gauss);
        // The signs stay as they are: with both strands of a crossing reversed, its sign does not
        // change. Reversing one component of a link would flip the signs of its crossings with the
        // others, and the polynomial could then differ.
        for (auto& component : reversed) std::reverse(component.begin(), component.end());
        EXPECT_EQ(vz(text_of(reversed)), vz(gauss));
    }
}

TEST(HomflyProgram, AConnectedSumMultiplies) {
    const char* knots[] = {kTrefoilLeft, "a1+b2+a3+b1+a2+b3+", kFigureEight, k10_132};
    for (const char* a : knots)
        for (const char* b : knots) {
            SCOPED_TRACE(std::string(a) + " # " + b);
            // the second code numbered on, its word read after the first's
            Code sum = parse(a);
            const Code second = parse(b);
            // A knot has one component, so second[0] is the whole code. Adding 100 keeps its
            // labels clear of the first's, which go up to 10; without it a crossing would be
            // visited four times when a knot is summed with itself. v is a copy, so second is not
            // altered.
            for (Visit v : second[0]) {
                v.number += 100;
                sum[0].push_back(v);
            }
            EXPECT_EQ(polynomial_of(text_of(sum)), polynomial_of(a) * polynomial_of(b));
        }
}

TEST(HomflyProgram, ASplitCircleMultipliesByItsFactor) {
    for (const char* gauss : {kTrefoilLeft, kHopf, kWhitehead}) {
        SCOPED_TRACE(gauss);
        // A closing bar adds one empty component, a circle apart from the rest, whose factor is
        // (v^-1 - v) / z. The two leading bars further down add two circles and so the square of
        // that factor, which also shows that empty components count in front.
        EXPECT_EQ(polynomial_of(std::string(gauss) + "|"),
                  polynomial_of(gauss) * HomflyPolynomial::split_circles(1));
        EXPECT_EQ(polynomial_of(std::string("||") + gauss),
                  polynomial_of(gauss) * HomflyPolynomial::split_circles(2));
    }
}

TEST(HomflyProgram, EqualDiagramsAreRememberedOnce) {
    // the same diagram with its crossings numbered otherwise, each component walked from
    // elsewhere and the components in another order
    for (const char* gauss : {kFigureEight, kWhitehead, kBorromean, k10_132}) {
        SCOPED_TRACE(gauss);
        Code other = parse(gauss);
        for (auto& component : other) {
            // The new labels are distinct, positive and in falling order: 1 becomes 993 and 10
            // becomes 930. Both visits of a crossing get the same one.
            for (Visit& v : component) v.number = 1000 - 7 * v.number;
            // Starts each component one visit later. begin() + 1 needs a component with at least
            // one visit, which holds for the codes chosen here.
            std::rotate(component.begin(), component.begin() + 1, component.end());
        }
        std::reverse(other.begin(), other.end());
        HomflyDiagram a, b;
        std::string error;
        const std::string text = text_of(other);
        ASSERT_TRUE(read_homfly_gauss_code(gauss, std::strlen(gauss), a, error));
        ASSERT_TRUE(read_homfly_gauss_code(text.data(), text.size(), b, error));
        // One calculator serves both diagrams, since its memory is what is tested.
        HomflyCalculator calculator;
        const HomflyPolynomial p = calculator.polynomial(a);
        const size_t remembered = calculator.remembered();
        // Without this the comparison of counts at the end would also hold for a calculator that
        // remembers nothing.
        EXPECT_GT(remembered, 0u);
        EXPECT_EQ(calculator.polynomial(b), p);
        // Equal polynomials alone would not show that the memory was used; an unchanged count
        // shows that the renumbered diagram added no entry.
        EXPECT_EQ(calculator.remembered(), remembered);
    }
}

TEST(HomflyProgram, TextForms) {
    struct Case {
        HomflyPolynomial p;
        const char* vz;
        const char* az;
        const char* lm;
    };
    HomflyPolynomial mixed = HomflyPolynomial::monomial(-1, 0, 0);
    // add_scaled(p, c, i, j) adds c * v^i * z^j * p, so this line contributes 2*v^-2, and the next
    // two v*z and -3*z^-2. They are added out of order on purpose of the expected text, which
    // sorts by falling powers.
    mixed.add_scaled(HomflyPolynomial::constant(1), 2, -2, 0);
    mixed.add_scaled(HomflyPolynomial::constant(1), 1, 1, 1);
    mixed.add_scaled(HomflyPolynomial::constant(1), -3, 0, -2);
    HomflyPolynomial cancelled = HomflyPolynomial::monomial(5, 2, 2);
    // Takes 5*v^2*z^2 away from itself; what is left must print as "0", like a polynomial that
    // never had a term.
    cancelled.add_scaled(HomflyPolynomial::monomial(5, 2, 2), -1, 0, 0);
    const Case cases[] = {
        {HomflyPolynomial(), "0", "0", "0"},
        {cancelled, "0", "0", "0"},
        {HomflyPolynomial::constant(1), "1", "1", "1"},
        {HomflyPolynomial::constant(-1), "-1", "-1", "-1"},
        {HomflyPolynomial::constant(12), "12", "12", "12"},
        {HomflyPolynomial::monomial(1, 1, 1), "v*z", "a^-1*z", "-l^-1*m"},
        {HomflyPolynomial::monomial(-1, 0, -1), "-z^-1", "-z^-1", "-m^-1"},
        {HomflyPolynomial::monomial(2, -2, 0), "2*v^-2", "2*a^2", "-2*l^2"},
        {mixed, "v*z - 1 - 3*z^-2 + 2*v^-2", "2*a^2 - 1 - 3*z^-2 + a^-1*z", "-2*l^2 - 1 + 3*m^-2 - l^-1*m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vz);
        EXPECT_EQ(c.p.text(HomflyVariables::vz), c.vz);
        EXPECT_EQ(c.p.text(HomflyVariables::az), c.az);
        EXPECT_EQ(c.p.text(HomflyVariables::lm), c.lm);
    }
}

TEST(HomflyProgram, CoefficientsAreExact) {
    // (v^-1 - v)^k / z^k has the binomial coefficients of k, past 64 bits for k = 70
    const HomflyPolynomial p = HomflyPolynomial::split_circles(70);
    // One term for each binomial coefficient from C(70, 0) to C(70, 70).
    ASSERT_EQ(p.terms().size(), 71u);
    // Index 35 is the middle of the 71 terms, whichever end the order starts from. The power 35 of
    // -v is odd, hence the minus, and C(70, 35) is about 1.1 * 10^20 against 2^64 at about 1.8 *
    // 10^19.
    EXPECT_EQ(p.terms()[35].coefficient.get_str(), "-112186277816662845432");
}

TEST(HomflyProgram, ReadsTheCrossingData) {
    // the left trefoil as the workbench writes it, crossing numbers its own
    const std::string data = "1\n\n6\n\n7 1  8 -1  9 1  7 -1  8 1  9 -1  \n\n7 -1\n8 -1\n9 -1\n";
    HomflyDiagram d;
    std::string error;
    // The numbers are the component count, then per component its visit count and its visits as
    // label and 1 (over) or -1 (under), and last a label and sign for each crossing. The labels 7
    // to 9 show that they need not start at 1.
    ASSERT_TRUE(read_homfly_crossing_data(data.data(), data.size(), d, error)) << error;
    EXPECT_EQ(homfly_polynomial(d).text(), "v^-2*z^2 + 2*v^-2 - v^-4");
    const std::string unlink = "2\n\n0\n\n\n\n0\n\n\n\n";
    // Two components with no visits and no sign lines. d still holds the trefoil at this point, so
    // the count of 2 below also shows that reading replaces the old diagram.
    ASSERT_TRUE(read_homfly_crossing_data(unlink.data(), unlink.size(), d, error)) << error;
    EXPECT_EQ(homfly_link_components(d), 2);
    EXPECT_EQ(homfly_polynomial(d).text(), "-v*z^-1 + v^-1*z^-1");
}

TEST(HomflyProgram, RefusesBadInputWithAReason) {
    struct Case {
        // Chooses the reader: true for the Gauss code, false for the crossing data.
        bool gauss;
        const char* text;
        const char* reason;
    };
    // Offsets count characters from 0, so "a12" lacks its sign at offset 3, the end of the text. A
    // label too large for an int is reported as no number. In the last case each crossing has an
    // over and an under visit with equal signs, so it passes those checks and is refused for
    // planarity alone.
    const Case cases[] = {
        {false, "", "no component count"},
        {false, "0\n", "the component count is no integer from 1 to 5000"},
        {false, "x", "the component count is no integer from 1 to 5000"},
        {false, "1 2  1 1  1 1  1 1", "crossing 1 is not passed once over and once under"},
        {false, "1 2  1 1  1 -1", "crossing 1 has no sign"},
        {false, "1 2  1 1  1 -1  1 1  1 1", "crossing 1 has two sign lines"},
        {false, "1 2  1 1  1 -1  2 1", "crossing 2 is never visited"},
        {false, "1 2  1 1  1 0  1 1", "component 1: visit 2 is not marked 1 (over) or -1 (under)"},
        {false, "1 3  1 1", "component 1: visit 2 has no crossing number"},
        {false, "1 2  1 1  1 -1  1 2", "crossing 1: the sign is missing or not +1 or -1"},
        {true, "a1-b1+", "crossing 1 has two signs"},
        {true, "a1-a1-", "crossing 1 is not passed once over and once under"},
        {true, "a1-", "crossing 1 is not passed once over and once under"},
        {true, "a1-b2-", "crossing 1 is not passed once over and once under"},
        {true, "c1-", "unexpected character at offset 0"},
        {true, "a-", "no crossing number at offset 1"},
        {true, "a12", "crossing 12: no sign at offset 3"},
        {true, "a99999999999+", "no crossing number at offset 1"},
        // a Gauss code no diagram in the plane has: the virtual trefoil
        {true, "a1+b2+a3+b1+a2+b3-", "crossing 3 has two signs"},
        {true, "a1-b2-a1+", "crossing 1 has two signs"},
        {true, "a1+b2+b1+a2+", "the crossings describe no diagram in the plane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HomflyDiagram d;
        std::string error;
        const bool read = c.gauss ? read_homfly_gauss_code(c.text, std::strlen(c.text), d, error)
                                  : read_homfly_crossing_data(c.text, std::strlen(c.text), d, error);
        EXPECT_FALSE(read);
        EXPECT_EQ(error, c.reason);
        // A refusal leaves no partly read diagram behind, even where whole crossings came before
        // the fault.
        EXPECT_EQ(d.crossings(), 0);
    }
}

}  // namespace
