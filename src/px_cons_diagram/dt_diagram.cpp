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

bool dt_to_pd(const std::vector<int>& dt, std::vector<PdCrossing>& pd, std::string& error) {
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
    // Gauss's condition: between the two visits of a crossing lie an even number of visits.
    // Odd-even pairs always satisfy it, so the search below decides.
    std::vector<bool> flips(n, false);
    std::vector<int> next(4 * n);
    std::vector<char> done(4 * n);
    bool found = false;
    // The first crossing's flip only mirrors the diagram: it stays unflipped. The search is
    // a walk in Gray-code order, one flip changed per step.
    if (n > kMaxSearchedCrossings) {
        error = "more than " + std::to_string(kMaxSearchedCrossings) + " crossings to search";
        return false;
    }
    const unsigned long long steps = 1ULL << (n - 1);
    for (unsigned long long k = 0; k < steps; k++) {
        if (k > 0) {
            const int bit = __builtin_ctzll(k);
            flips[bit + 1] = !flips[bit + 1];
        }
        if (face_count(m, flips, next, done) == n + 2) {
            found = true;
            break;
        }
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
