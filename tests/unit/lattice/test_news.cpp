// The canonical form of NEWS words: named cases, and every polygon of up to ten edges
// enumerated, whose canonical words must number as the orbits of their edge sets under
// the symmetries of the cube (computed here without the words).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "lattice/news.h"

using lattice::newsstand;

namespace {

// Checks newsstand from three sides: fixed words with known results, exhaustive enumeration of
// closed walks, and brute-force rotation. The enumeration feeds each walk both to newsstand and to
// an edge-set reduction that never reads the word, so the two counts agree only if the words
// separate the same shapes. newsstand rewrites its argument in place, which is why the tests hand
// it copies.
TEST(NewsWords, CanonicalFormsOfNamedWords) {
    struct Case {
        const char* word;
        bool achiral;
        const char* canonical;
    } cases[] = {
        {"ENWS", false, "DEUW"},
        {"NWSE", false, "DEUW"},
        {"UNDS", false, "DEUW"},
        {"EENWWS", false, "DDEUUW"},
        {"EENWWS", true, "DDEUUW"},
        {"WWSEEN", false, "DDEUUW"},
        {"e N-W s\tS E", false, "DEUW"},  // only the six letters count
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::string w = c.word;
        EXPECT_TRUE(newsstand(w, c.achiral));
        EXPECT_EQ(w, c.canonical);
    }
}

// ---- the enumeration

using Vertex = std::array<int, 3>;
// Indexed together with kLetter: step d is written as letter d, so N is +y, E is +x and U is +z.
// Reordering one table alone would make the words describe other polygons than the paths.
constexpr int kStep[6][3] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
constexpr char kLetter[6] = {'N', 'E', 'W', 'S', 'U', 'D'};

struct Polygons {
    int length = 0;
    long long walks = 0;  // rooted, oriented polygons through the origin
    std::set<std::string> words, achiral_words;
    // An orbit is stored as its least edge set, each edge being six numbers, its two end vertices.
    // orbits uses rotations alone, mirror_orbits reflections as well.
    std::set<std::vector<std::array<int, 6>>> orbits, mirror_orbits;
};

// The 48 signed permutation matrices; the first 24 are the rotations.
std::vector<std::array<std::array<int, 3>, 3>> cube_symmetries() {
    std::vector<std::array<std::array<int, 3>, 3>> rotations, reflections;
    int perm[3] = {0, 1, 2};
    do {
        // Counts inversions, whose parity is the sign of the permutation. For perm 1 0 2 it is 1,
        // so det starts at -1; with signs = 1 the one negated row turns it back to +1, a rotation.
        const int parity = (perm[0] > perm[1]) + (perm[0] > perm[2]) + (perm[1] > perm[2]);
        for (int signs = 0; signs < 8; ++signs) {
            std::array<std::array<int, 3>, 3> m{};
            int det = parity % 2 ? -1 : 1;
            for (int r = 0; r < 3; ++r) {
                const int s = (signs >> r) & 1 ? -1 : 1;
                m[r][perm[r]] = s;
                det *= s;
            }
            (det > 0 ? rotations : reflections).push_back(m);
        }
    } while (std::next_permutation(perm, perm + 3));
    // enumerate tells rotations from reflections by index below 24, so the rotations must stay in
    // front.
    rotations.insert(rotations.end(), reflections.begin(), reflections.end());
    return rotations;
}

// The edge set of the walk moved by m and shifted to its least vertex, sorted.
std::vector<std::array<int, 6>> edge_set(const std::vector<Vertex>& path,
                                         const std::array<std::array<int, 3>, 3>& m) {
    std::vector<Vertex> p;
    for (const Vertex& v : path) {
        Vertex w{};
        for (int r = 0; r < 3; ++r) w[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
        p.push_back(w);
    }
    // Least in dictionary order, which a translation preserves, so shifted copies of a polygon end
    // up equal. It has to be a copy, since the loop below overwrites p.
    const Vertex least = *std::min_element(p.begin(), p.end());
    for (Vertex& v : p)
        for (int r = 0; r < 3; ++r) v[r] -= least[r];
    std::vector<std::array<int, 6>> edges;
    for (size_t i = 0; i < p.size(); ++i) {
        // The modulus adds the closing edge from the last vertex to the first. Ordering the two
        // ends, and sorting the edges later, removes the walk's direction and starting point.
        Vertex a = p[i], b = p[(i + 1) % p.size()];
        if (b < a) std::swap(a, b);
        edges.push_back({a[0], a[1], a[2], b[0], b[1], b[2]});
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

void enumerate(Polygons& out) {
    static const auto symmetries = cube_symmetries();
    const int n = out.length;
    std::vector<Vertex> path{{0, 0, 0}};
    std::string word;
    std::set<Vertex> taken{{0, 0, 0}};
    auto walk = [&](auto& self) -> void {
        // A copy, because push_back in the loop may reallocate path and would leave a reference
        // dangling.
        const Vertex here = path.back();
        const int left = n - (int)word.size();
        for (int d = 0; d < 6; ++d) {
            const Vertex next{here[0] + kStep[d][0], here[1] + kStep[d][1], here[2] + kStep[d][2]};
            const int back = std::abs(next[0]) + std::abs(next[1]) + std::abs(next[2]);
            // After this step left - 1 steps remain, so the origin must lie within that many. On
            // the last step this admits only the origin itself, so the branch for left == 1 needs
            // no closure test.
            if (back > left - 1) continue;
            word.push_back(kLetter[d]);
            if (left == 1) {
                ++out.walks;
                std::string w = word, a = word;
                newsstand(w, false);
                newsstand(a, true);
                out.words.insert(w);
                out.achiral_words.insert(a);
                std::vector<std::array<int, 6>> best, best_mirror;
                for (size_t s = 0; s < symmetries.size(); ++s) {
                    auto e = edge_set(path, symmetries[s]);
                    if (s < 24 && (best.empty() || e < best)) best = e;
                    if (best_mirror.empty() || e < best_mirror) best_mirror = e;
                }
                out.orbits.insert(best);
                out.mirror_orbits.insert(best_mirror);
            } else if (!taken.count(next)) {
                taken.insert(next);
                path.push_back(next);
                self(self);
                path.pop_back();
                taken.erase(next);
            }
            word.pop_back();
        }
    };
    walk(walk);
}

TEST(NewsWords, CanonicalWordsOfAllShortPolygonsAreTheirCubeOrbits) {
    struct Case {
        int length;
        long long per_site;  // polygons per lattice site
        size_t words, achiral_words;
    } cases[] = {{4, 3, 1, 1}, {6, 22, 3, 3}, {8, 207, 14, 11}, {10, 2412, 117, 73}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Polygons p;
        p.length = c.length;
        enumerate(p);
        // Each polygon is walked from any of its n vertices in two directions: for length 4, 3 * 2
        // * 4 = 24 walks.
        EXPECT_EQ(p.walks, c.per_site * 2 * c.length);
        EXPECT_EQ(p.words.size(), c.words);
        EXPECT_EQ(p.achiral_words.size(), c.achiral_words);
        EXPECT_EQ(p.orbits.size(), p.words.size());
        EXPECT_EQ(p.mirror_orbits.size(), p.achiral_words.size());
    }
}

TEST(NewsWords, LeastRotationAgreesWithEveryShift) {
    for (std::string s : {"DEUW", "WUED", "NNNN", "SNSNS", "EENWWSDU", "UUDUUDUD", "WWWWE"}) {
        SCOPED_TRACE(s);
        std::string best = s;
        // Compares rotated strings, not shifts, since NNNN has several equally good ones. WUED
        // gives DWUE, at k = 3.
        for (size_t k = 0; k < s.size(); ++k) best = std::min(best, s.substr(k) + s.substr(0, k));
        const std::string twice = s + s;
        const int k = lattice::least_rotation(twice.data(), (int)s.size());
        EXPECT_EQ(s.substr(k) + s.substr(0, k), best);
    }
}

}  // namespace
