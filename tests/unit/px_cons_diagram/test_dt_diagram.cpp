// The diagram constructor's DT step: every knot of the catalogue from its DT code gives a
// planar diagram whose HOMFLY polynomial is the entry's (or its mirror's, which a DT code
// does not tell apart), and codes no diagram realises, or that are no DT codes, are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_table.h"
#include "dt_diagram.h"
#include "homfly_diagram.h"
#include "homfly_skein.h"
#include "start_polygon.h"

namespace {

HomflyPolynomial polynomial_of(const std::vector<PdCrossing>& pd) {
    Diagram d;
    std::string error;
    EXPECT_TRUE(analyse_pd_code(pd, d, error)) << error;
    std::vector<std::vector<HomflyVisit>> visits;
    for (const DiagramComponent& c : d.components) {
        visits.emplace_back();
        for (const Passage& p : c.passages) visits.back().push_back({p.crossing, p.over});
    }
    HomflyDiagram h;
    EXPECT_TRUE(build_homfly_diagram(visits, d.sign, h, error)) << error;
    return homfly_polynomial(h);
}

struct DtRow {
    std::string name, dt;
};

std::vector<DtRow> knot_rows() {
    std::ifstream in(CATALOGUE_DT_TABLE);
    std::vector<DtRow> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string x; std::getline(s, x, ',');) f.push_back(x);
        if (f.size() >= 6 && f[3] == "1" && !f[5].empty()) rows.push_back({f[1], f[5]});
    }
    return rows;
}

TEST(DtDiagram, EveryCatalogueKnotHasItsHomflyPolynomial) {
    std::vector<CatalogueEntry> entries;
    std::string error;
    ASSERT_TRUE(read_catalogue_table(CATALOGUE_PD_TABLE, entries, error)) << error;
    const std::vector<DtRow> rows = knot_rows();
    ASSERT_EQ(rows.size(), 249u);
    for (const DtRow& row : rows) {
        SCOPED_TRACE(row.name);
        const CatalogueEntry* entry = nullptr;
        for (const CatalogueEntry& e : entries)
            if (e.name == row.name) entry = &e;
        ASSERT_NE(entry, nullptr);
        std::vector<int> dt;
        ASSERT_TRUE(parse_dt_letters(row.dt, dt, error)) << error;
        std::vector<PdCrossing> pd;
        ASSERT_TRUE(dt_to_pd(dt, pd, error)) << error;
        EXPECT_EQ(static_cast<int>(pd.size()), entry->crossings);
        const HomflyPolynomial ours = polynomial_of(pd), theirs = polynomial_of(entry->pd);
        EXPECT_TRUE(ours == theirs || ours == theirs.mirrored());
        // and the drawing code of the catalogue draws it
        Diagram d;
        TutteDrawing t;
        StartPolygon polygon;
        EXPECT_TRUE(analyse_pd_code(pd, d, error) && tutte_drawing(d, t, error) &&
                    build_start_polygon(d, t, polygon, error))
            << error;
    }
}

TEST(DtDiagram, TheTrefoilAndTheFigureEight) {
    std::vector<int> dt;
    std::vector<PdCrossing> pd;
    std::string error;
    ASSERT_TRUE(parse_dt_words({"4", "6", "2"}, dt, error));
    ASSERT_TRUE(dt_to_pd(dt, pd, error));
    ASSERT_TRUE(parse_dt_words({"4", "6", "8", "2"}, dt, error));
    ASSERT_TRUE(dt_to_pd(dt, pd, error));
    EXPECT_EQ(pd.size(), 4u);
}

TEST(DtDiagram, RefusalsTellWhy) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    const Case cases[] = {
        {{}, "no crossings"},
        {{"4", "6"}, "the numbers are not the even numbers 2 to 4"},
        {{"3", "6", "2"}, "the numbers are not the even numbers 2 to 6"},
        {{"4", "4", "2"}, "the numbers are not the even numbers 2 to 6"},
        {{"4", "x", "2"}, "`x' is not a number"},
        {{"4", "6x", "2"}, "`6x' is not a number"},
    };
    for (const Case& c : cases) {
        std::vector<int> dt;
        std::string error;
        EXPECT_FALSE(parse_dt_words(c.words, dt, error));
        EXPECT_EQ(error, c.error);
    }
    // no planar curve has this code (Regina's fromDT refuses it too)
    std::vector<int> dt = {4, 6, 8, 10, 2};
    std::vector<PdCrossing> pd;
    std::string error;
    EXPECT_FALSE(dt_to_pd(dt, pd, error));
    EXPECT_EQ(error, "no planar diagram realises the code");
    // past the searched size the code is refused with that reason, not as unrealisable
    std::vector<int> big;
    for (int k = 0; k < 61; k++) big.push_back(2 * ((k + 1) % 61) + 2);
    EXPECT_FALSE(dt_to_pd(big, pd, error));
    EXPECT_EQ(error, "more than 60 crossings to search");
    // the walk over every map stops earlier
    big.resize(23);
    for (int k = 0; k < 23; k++) big[k] = 2 * ((k + 1) % 23) + 2;
    EXPECT_FALSE(dt_to_pd(big, pd, error, true));
    EXPECT_EQ(error, "more than 22 crossings to walk");
}

}  // namespace

namespace {

// The DT codes of the connected sum of two codes: the second's visits follow the first's.
std::vector<int> sum_of(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> s = a;
    const int shift = 2 * static_cast<int>(a.size());
    for (int v : b) s.push_back(v > 0 ? v + shift : v - shift);
    return s;
}

// A random pairing of the odd visits 1, 3, ... with the even ones, random signs.
std::vector<int> random_code(int n, unsigned& seed) {
    std::vector<int> evens;
    for (int k = 1; k <= n; k++) evens.push_back(2 * k);
    for (int k = n - 1; k > 0; k--) {
        seed = seed * 1103515245u + 12345u;
        std::swap(evens[k], evens[(seed >> 8) % (k + 1)]);
    }
    for (int& v : evens) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) & 1) v = -v;
    }
    return evens;
}

}  // namespace

// The pruned search finds the very map the walk over every map finds first, on the
// catalogue's codes, sums of them (several planar maps: the first one must be taken) and
// random pairings, most of which no planar diagram realises.
TEST(DtDiagram, TheSearchTakesTheFirstMapOfTheWalk) {
    std::vector<std::vector<int>> codes;
    std::string error;
    for (const DtRow& row : knot_rows()) {
        std::vector<int> dt;
        ASSERT_TRUE(parse_dt_letters(row.dt, dt, error)) << row.name;
        codes.push_back(dt);
    }
    const std::vector<int> trefoil = {4, 6, 2}, eight = {4, 6, 8, 2}, five = {6, 8, 10, 2, 4};
    codes.push_back(sum_of(trefoil, trefoil));
    codes.push_back(sum_of(trefoil, {-4, -6, -2}));
    codes.push_back(sum_of(sum_of(trefoil, eight), five));
    codes.push_back(sum_of(codes[40], codes[100]));
    unsigned seed = 7;
    for (int k = 0; k < 400; k++) codes.push_back(random_code(3 + k % 12, seed));
    int realised = 0;
    for (const std::vector<int>& dt : codes) {
        std::vector<PdCrossing> walked, searched;
        std::string walk_error, search_error;
        const bool a = dt_to_pd(dt, walked, walk_error, true), b = dt_to_pd(dt, searched, search_error);
        ASSERT_EQ(a, b) << dt.size();
        if (!a) {
            EXPECT_EQ(walk_error, search_error);
            continue;
        }
        realised++;
        ASSERT_EQ(walked.size(), searched.size());
        for (size_t c = 0; c < walked.size(); c++) EXPECT_EQ(walked[c], searched[c]) << c;
    }
    EXPECT_GT(realised, 260);
    // beyond the walk: the projection of T(3, 16) as `torus' draws it
    // (32 crossings: -44 46 -48 ... 42), found at once
    for (const auto& [n, shift] : {std::pair{32, 21}}) {
        std::vector<int> dt;
        for (int k = 0; k < n; k++) dt.push_back((k % 2 ? 1 : -1) * (2 * ((k + shift) % n) + 2));
        std::vector<PdCrossing> pd;
        std::string e;
        EXPECT_TRUE(dt_to_pd(dt, pd, e)) << n << ": " << e;
        EXPECT_EQ(pd.size(), (size_t)n);
    }
}
