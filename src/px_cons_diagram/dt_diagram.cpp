#include "dt_diagram.h"

#include <cstdlib>
#include <numeric>

namespace {

bool check_code(const std::vector<int>& dt, std::string& error) {
    const int n = static_cast<int>(dt.size());
    if (n < 1) {
        error = "no crossings";
        return false;
    }
    if (n > kMaxDtCrossings) {
        error = "more than " + std::to_string(kMaxDtCrossings) + " crossings";
        return false;
    }
    std::vector<bool> seen(2 * n + 1, false);
    for (const int v : dt) {
        const int a = std::abs(v);
        if (a % 2 != 0 || a < 2 || a > 2 * n || seen[a]) {
            error = "the numbers are not the even numbers 2 to " + std::to_string(2 * n);
            return false;
        }
        seen[a] = true;
    }
    return true;
}

// The map of darts: edge e (1..2n) has its tail dart 2(e-1) at visit e and its head dart
// 2(e-1)+1 at visit e+1. Around each crossing the darts lie counter-clockwise in `around`.
struct DartMap {
    int n = 0;
    std::vector<int> partner;  // per visit (1..2n): the other visit of its crossing
    std::vector<int> crossing_of_visit;
    std::vector<int> odd_visit, even_visit;  // per crossing
};

int in_dart(int visit, int n) { return 2 * ((visit + 2 * n - 2) % (2 * n)) + 1; }
int out_dart(int visit) { return 2 * (visit - 1); }

// Counter-clockwise darts of crossing c for its flip.
void around(const DartMap& m, int c, bool flip, int out[4]) {
    const int o = m.odd_visit[c], e = m.even_visit[c];
    out[0] = in_dart(o, m.n);
    out[1] = flip ? out_dart(e) : in_dart(e, m.n);
    out[2] = out_dart(o);
    out[3] = flip ? in_dart(e, m.n) : out_dart(e);
}

// The number of faces of the map whose crossings have these flips.
int face_count(const DartMap& m, const std::vector<bool>& flips, std::vector<int>& next,
               std::vector<char>& done) {
    const int darts = 4 * m.n;
    // next[d]: the dart at the same crossing after d, counter-clockwise
    for (int c = 0; c < m.n; c++) {
        int a[4];
        around(m, c, flips[c], a);
        for (int k = 0; k < 4; k++) next[a[k]] = a[(k + 1) % 4];
    }
    std::fill(done.begin(), done.end(), 0);
    int faces = 0;
    for (int start = 0; start < darts; start++) {
        if (done[start]) continue;
        faces++;
        int d = start;
        while (!done[d]) {
            done[d] = 1;
            d = next[d ^ 1];  // along the edge to its other end, then turn
        }
    }
    return faces;
}

// The search for the crossings' turns. The maps are tried in the order of the Gray code
// (crossing 1 the lowest bit): that order is a walk down a binary tree from the highest
// crossing, each level trying its two turns in an order that the turns above it decide
// (the reflected code). Walking the tree, a branch is left as soon as the crossings turned
// so far cannot be part of a planar diagram: smoothing every crossing not yet turned (the
// way the strands run, which needs no turn) leaves a diagram of the turned crossings that
// is planar whenever the whole one is, so its map must have as many faces as Euler's
// formula gives its vertices, edges and pieces. The first map found is the Gray walk's
// first, so the diagram drawn is the same.
struct TurnSearch {
    const DartMap& m;
    std::vector<bool>& flips;
    std::vector<char> turned;    // per crossing
    std::vector<int> next, end;  // per dart: next around its crossing, the other end of its edge
    std::vector<char> done;
    std::vector<int> piece, stack;  // per crossing: the piece of the smoothed map
    long long nodes = 0;

    TurnSearch(const DartMap& map, std::vector<bool>& f)
        : m(map),
          flips(f),
          turned(map.n, 0),
          next(4 * map.n),
          end(4 * map.n),
          done(4 * map.n),
          piece(map.n),
          stack() {}

    // Whether the map of the turned crossings, the others smoothed, is planar.
    bool planar_so_far() {
        nodes++;
        const int n = m.n;
        int vertices = 0;
        for (int c = 0; c < n; c++) {
            if (!turned[c]) continue;
            vertices++;
            int a[4];
            around(m, c, flips[c], a);
            for (int k = 0; k < 4; k++) next[a[k]] = a[(k + 1) % 4];
        }
        // each edge of the smoothed map: from an out dart of a turned crossing along the
        // curve, through smoothed crossings (arriving at visit w, leave from the other visit
        // of w's crossing), to the in dart of the next turned crossing
        for (int c = 0; c < n; c++) piece[c] = turned[c] ? c : -1;
        for (int v = 1; v <= 2 * n; v++) {
            if (!turned[m.crossing_of_visit[v]]) continue;
            int w = v % (2 * n) + 1;
            while (!turned[m.crossing_of_visit[w]]) w = m.partner[w] % (2 * n) + 1;
            const int out = out_dart(v), in = in_dart(w, n);
            end[out] = in, end[in] = out;
            // join the pieces of the two crossings
            int a = m.crossing_of_visit[v], b = m.crossing_of_visit[w];
            while (piece[a] != a) a = piece[a] = piece[piece[a]];
            while (piece[b] != b) b = piece[b] = piece[piece[b]];
            if (a != b) piece[a] = b;
        }
        int pieces = 0;
        for (int c = 0; c < n; c++)
            if (turned[c] && piece[c] == c) pieces++;
        int faces = 0;
        for (int c = 0; c < n; c++) {
            if (!turned[c]) continue;
            int a[4];
            around(m, c, flips[c], a);
            for (int k = 0; k < 4; k++) done[a[k]] = 0;
        }
        for (int c = 0; c < n; c++) {
            if (!turned[c]) continue;
            int a[4];
            around(m, c, flips[c], a);
            for (int k = 0; k < 4; k++) {
                if (done[a[k]]) continue;
                faces++;
                int d = a[k];
                while (!done[d]) {
                    done[d] = 1;
                    d = next[end[d]];
                }
            }
        }
        // V - E + F = 2 per piece, with E = 2V
        return faces == vertices + 2 * pieces;
    }

    // Turns crossing c and those below it (down to 1), in the reflected order.
    bool below(int c, bool reversed) {
        if (c == 0) return true;
        for (int k = 0; k < 2; k++) {
            const bool v = reversed ? k == 0 : k == 1;
            flips[c] = v;
            turned[c] = 1;
            if (planar_so_far() && below(c - 1, reversed != v)) return true;
            turned[c] = 0;
        }
        flips[c] = false;
        return false;
    }
};
}  // namespace

bool parse_dt_words(const std::vector<std::string>& words, std::vector<int>& dt, std::string& error) {
    dt.clear();
    for (const std::string& w : words) {
        char* end = nullptr;
        const long v = std::strtol(w.c_str(), &end, 10);
        if (w.empty() || *end != '\0' || v > 1000000 || v < -1000000) {
            error = "`" + w + "' is not a number";
            return false;
        }
        dt.push_back(static_cast<int>(v));
    }
    return check_code(dt, error);
}

bool parse_dt_letters(const std::string& text, std::vector<int>& dt, std::string& error) {
    const std::string letters = text.substr(0, text.find('.'));
    if (letters.size() < 3 || letters[1] != 'a' || letters[0] != letters[2] || letters[0] < 'a' ||
        letters[0] > 'z' || static_cast<int>(letters.size()) != 3 + (letters[0] - 'a' + 1)) {
        error = "`" + text + "' is not the letter code of a knot";
        return false;
    }
    dt.clear();
    for (std::size_t k = 3; k < letters.size(); k++) {
        const char c = letters[k];
        const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
        if (!lower && !upper) {
            error = "bad letter in `" + text + "'";
            return false;
        }
        const int value = 2 * ((lower ? c - 'a' : c - 'A') + 1);
        dt.push_back(upper ? -value : value);
    }
    return check_code(dt, error);
}

bool dt_to_pd(const std::vector<int>& dt, std::vector<PdCrossing>& pd, std::string& error, bool every_map) {
    if (!check_code(dt, error)) return false;
    DartMap m;
    m.n = static_cast<int>(dt.size());
    const int n = m.n;
    m.odd_visit.resize(n);
    m.even_visit.resize(n);
    for (int c = 0; c < n; c++) {
        m.odd_visit[c] = 2 * c + 1;
        m.even_visit[c] = std::abs(dt[c]);
    }
    m.partner.assign(2 * n + 1, 0);
    m.crossing_of_visit.assign(2 * n + 1, 0);
    for (int c = 0; c < n; c++) {
        m.partner[m.odd_visit[c]] = m.even_visit[c], m.partner[m.even_visit[c]] = m.odd_visit[c];
        m.crossing_of_visit[m.odd_visit[c]] = m.crossing_of_visit[m.even_visit[c]] = c;
    }
    // Gauss's condition: between the two visits of a crossing lie an even number of visits.
    // Odd-even pairs always satisfy it, so the search below decides.
    std::vector<bool> flips(n, false);
    std::vector<int> next(4 * n);
    std::vector<char> done(4 * n);
    bool found = false;
    // The first crossing's flip only mirrors the diagram: it stays unflipped.
    if (n > kMaxSearchedCrossings) {
        error = "more than " + std::to_string(kMaxSearchedCrossings) + " crossings to search";
        return false;
    }
    if (every_map) {
        if (n > kMaxWalkedCrossings) {
            error = "more than " + std::to_string(kMaxWalkedCrossings) + " crossings to walk";
            return false;
        }
        // every map in Gray-code order, one flip changed per step
        const unsigned long long steps = 1ULL << (n - 1);
        for (unsigned long long k = 0; k < steps && !found; k++) {
            if (k > 0) {
                const int bit = __builtin_ctzll(k);
                flips[bit + 1] = !flips[bit + 1];
            }
            found = face_count(m, flips, next, done) == n + 2;
        }
    } else {
        TurnSearch search(m, flips);
        search.turned[0] = 1;
        found = search.planar_so_far() && search.below(n - 1, false);
    }
    if (!found) {
        error = kNotRealisable;
        return false;
    }
    pd.assign(n, PdCrossing{});
    for (int c = 0; c < n; c++) {
        int a[4];
        around(m, c, flips[c], a);
        // the under visit: the even one when its number is positive
        const int under = dt[c] > 0 ? m.even_visit[c] : m.odd_visit[c];
        const int under_in = in_dart(under, n);
        int start = 0;
        while (a[start] != under_in) start++;
        for (int k = 0; k < 4; k++) pd[c][k] = a[(start + k) % 4] / 2 + 1;  // dart to edge label
    }
    return true;
}
