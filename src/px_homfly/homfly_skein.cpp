#include "homfly_skein.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

int slot_of(const HomflyDiagram& d, int port) { return homfly_port_position(d.sign[port / 4], port % 4); }

enum Removal : char { keep = 0, straight = 1, smoothed = 2 };

// The outgoing port an incoming port leads to through a removed crossing: straight on
// along its strand, or by the oriented smoothing (each incoming strand turns to the other
// strand's outgoing end).
int through(int in_port, char how) {
    const int c = in_port / 4, k = in_port % 4;
    if (how == straight) return 4 * c + k + 1;
    return 4 * c + (k == 0 ? 3 : 1);
}

// The diagram with the marked crossings taken out and their strands joined; closed
// strands left without crossings become circles.
HomflyDiagram remove_crossings(const HomflyDiagram& d, const std::vector<char>& how) {
    const int n = d.crossings();
    thread_local std::vector<int> renumber;
    thread_local std::vector<char> passed;
    renumber.assign(n, -1);
    HomflyDiagram out;
    out.free_circles = d.free_circles;
    for (int c = 0; c < n; c++)
        if (how[c] == keep) {
            renumber[c] = out.crossings();
            out.sign.push_back(d.sign[c]);
        }
    out.link.assign(4 * out.crossings(), -1);
    passed.assign(4 * n, 0);
    for (int c = 0; c < n; c++) {
        if (how[c] != keep) continue;
        for (int k = 1; k < 4; k += 2) {
            int p = d.link[4 * c + k];
            while (how[p / 4] != keep) {
                passed[p] = 1;
                p = d.link[through(p, how[p / 4])];
            }
            const int from = 4 * renumber[c] + k, to = 4 * renumber[p / 4] + p % 4;
            out.link[from] = to;
            out.link[to] = from;
        }
    }
    for (int c = 0; c < n; c++) {
        if (how[c] == keep) continue;
        for (int k = 0; k < 4; k += 2) {
            if (passed[4 * c + k]) continue;
            out.free_circles++;
            for (int p = 4 * c + k; !passed[p]; p = d.link[through(p, how[p / 4])]) passed[p] = 1;
        }
    }
    return out;
}

// Port numbers with the roles at crossing c exchanged (over and under).
int exchanged(int port, int c) { return port / 4 == c ? port ^ 2 : port; }

// Changes crossing c in place: its strands exchange over and under.
void change_crossing(HomflyDiagram& d, int c) {
    int old[4];
    for (int k = 0; k < 4; k++) old[k] = d.link[4 * c + k];
    d.sign[c] = (signed char)-d.sign[c];
    for (int k = 0; k < 4; k++) {
        const int p = 4 * c + (k ^ 2), q = exchanged(old[k], c);
        d.link[p] = q;
        d.link[q] = p;
    }
}

HomflyDiagram smooth_crossing(const HomflyDiagram& d, int c) {
    std::vector<char> how(d.crossings(), keep);
    how[c] = smoothed;
    return remove_crossings(d, how);
}

// A kink: a strand leaving the crossing runs straight back into it.
bool find_kink(const HomflyDiagram& d, int& c) {
    for (c = 0; c < d.crossings(); c++)
        if (d.link[4 * c + 1] == 4 * c + 2 || d.link[4 * c + 3] == 4 * c) return true;
    return false;
}

// A bigon after crossing c1: the strand passing over at c1 passes over next at another
// crossing c2 of opposite sign, the strand under at c1 runs under c2 just before or after,
// and the two edges between them bound a face.
bool is_bigon_after(const HomflyDiagram& d, int c1, int& c2) {
    const int q = d.link[4 * c1 + 3];
    c2 = q / 4;
    if (q % 4 != 2 || c2 == c1 || d.sign[c1] == d.sign[c2]) return false;
    int y1, y2;  // the under edge's ports at c1 and c2
    if (d.link[4 * c1 + 1] == 4 * c2) {
        y1 = 4 * c1 + 1;
        y2 = 4 * c2;
    } else if (d.link[4 * c2 + 1] == 4 * c1) {
        y1 = 4 * c1;
        y2 = 4 * c2 + 1;
    } else {
        return false;
    }
    const int sx1 = slot_of(d, 4 * c1 + 3), sx2 = slot_of(d, q);
    const int sy1 = slot_of(d, y1), sy2 = slot_of(d, y2);
    return (sy2 == (sx2 + 1) % 4 && sx1 == (sy1 + 1) % 4) || (sx2 == (sy2 + 1) % 4 && sy1 == (sx1 + 1) % 4);
}

bool find_bigon(const HomflyDiagram& d, int& c1, int& c2) {
    for (c1 = 0; c1 < d.crossings(); c1++)
        if (is_bigon_after(d, c1, c2)) return true;
    return false;
}

// Whether crossing c is one of a bigon's two crossings.
bool has_bigon_at(const HomflyDiagram& d, int c) {
    int other;
    if (is_bigon_after(d, c, other)) return true;
    const int p = d.link[4 * c + 2];
    return p % 4 == 3 && is_bigon_after(d, p / 4, other);
}

// Removes kinks and bigons until none is left.
void simplify(HomflyDiagram& d) {
    for (;;) {
        int c1, c2;
        std::vector<char> how;
        if (find_kink(d, c1)) {
            how.assign(d.crossings(), keep);
            how[c1] = straight;
        } else if (find_bigon(d, c1, c2)) {
            how.assign(d.crossings(), keep);
            how[c1] = how[c2] = straight;
        } else {
            return;
        }
        d = remove_crossings(d, how);
    }
}

// The connected parts of a diagram (its circles not included).
std::vector<HomflyDiagram> connected_parts(const HomflyDiagram& d) {
    const int n = d.crossings();
    std::vector<int> part(n, -1), index(n, -1);
    std::vector<HomflyDiagram> parts;
    std::vector<int> stack;
    for (int s = 0; s < n; s++) {
        if (part[s] >= 0) continue;
        const int id = (int)parts.size();
        parts.emplace_back();
        part[s] = id;
        stack.push_back(s);
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            index[c] = parts[id].crossings();
            parts[id].sign.push_back(d.sign[c]);
            for (int k = 0; k < 4; k++) {
                const int x = d.link[4 * c + k] / 4;
                if (part[x] < 0) {
                    part[x] = id;
                    stack.push_back(x);
                }
            }
        }
    }
    if (parts.size() == 1) {
        parts[0] = d;
        parts[0].free_circles = 0;
        return parts;
    }
    for (HomflyDiagram& p : parts) p.link.assign(4 * p.crossings(), -1);
    for (int p = 0; p < 4 * n; p++) {
        const int c = p / 4, q = d.link[p];
        parts[part[c]].link[4 * index[c] + p % 4] = 4 * index[q / 4] + q % 4;
    }
    return parts;
}

// A text naming the connected diagram up to a homeomorphism of the sphere that keeps its
// orientation and that of the strands: the least, over all crossings to start from, of
// the diagram's code with the crossings numbered as met breadth first from that start
// (the port kinds fix the rest).
std::string canonical_form(const HomflyDiagram& d) {
    const int n = d.crossings();
    // scratch kept between calls: this runs once per diagram met
    thread_local std::vector<unsigned short> best, code;
    thread_local std::vector<int> label, order;
    best.clear();
    label.resize(n);
    order.resize(n);
    // Only the starts whose neighbourhood, summed up twice over, gives the least value
    // need be tried: the value is the same at corresponding crossings of equal diagrams.
    thread_local std::vector<unsigned long long> colour, next;
    colour.resize(n);
    next.resize(n);
    for (int c = 0; c < n; c++) colour[c] = d.sign[c] > 0 ? 2 : 1;
    for (int round = 0; round < 2; round++) {
        for (int c = 0; c < n; c++) {
            unsigned long long h = colour[c] * 0x9e3779b97f4a7c15ULL;
            for (int k = 0; k < 4; k++) {
                const int q = d.link[4 * c + k];
                h = (h ^ (colour[q / 4] + (unsigned long long)(q % 4) * 0x51ed27ULL)) * 0xff51afd7ed558ccdULL;
                h ^= h >> 29;
            }
            next[c] = h;
        }
        colour.swap(next);
    }
    const unsigned long long least = *std::min_element(colour.begin(), colour.end());
    for (int start = 0; start < n; start++) {
        if (colour[start] != least) continue;
        std::fill(label.begin(), label.end(), -1);
        label[start] = 0;
        order[0] = start;
        int labelled = 1;
        code.clear();
        int compare = best.empty() ? -1 : 0;  // -1: already less than best
        for (int i = 0; i < n && compare <= 0; i++) {
            const int c = order[i];
            for (int k = 0; k < 4; k++) {
                const int x = d.link[4 * c + k] / 4;
                if (label[x] < 0) {
                    label[x] = labelled;
                    order[labelled++] = x;
                }
            }
            const unsigned short values[3] = {
                (unsigned short)(d.sign[c] > 0),
                (unsigned short)(4 * label[d.link[4 * c + 1] / 4] + d.link[4 * c + 1] % 4),
                (unsigned short)(4 * label[d.link[4 * c + 3] / 4] + d.link[4 * c + 3] % 4)};
            for (unsigned short v : values) {
                if (compare == 0) {
                    const unsigned short b = best[code.size()];
                    if (v < b) compare = -1;
                    if (v > b) compare = 1;
                }
                code.push_back(v);
            }
        }
        if (compare < 0) best.swap(code);
    }
    std::string key(2 * best.size(), '\0');
    for (size_t i = 0; i < best.size(); i++) {
        key[2 * i] = (char)(best[i] & 0xff);
        key[2 * i + 1] = (char)(best[i] >> 8);
    }
    return key;
}

// The components of the link as the incoming ports met along each strand, in order.
std::vector<std::vector<int>> strands(const HomflyDiagram& d) {
    std::vector<std::vector<int>> out;
    std::vector<char> seen(4 * d.crossings(), 0);
    for (int p0 = 0; p0 < 4 * d.crossings(); p0 += 2) {
        if (seen[p0]) continue;
        out.emplace_back();
        for (int p = p0; !seen[p]; p = d.link[p + 1]) {
            seen[p] = 1;
            out.back().push_back(p);
        }
    }
    return out;
}

// The base points that meet the fewest crossings from below first: on each component
// the start with the fewest such self-crossings, and the components in the order with
// the fewest crossings where an earlier component passes under a later one.
std::vector<int> choose_base_points(const HomflyDiagram& d) {
    const std::vector<std::vector<int>> comps = strands(d);
    const int m = (int)comps.size();
    std::vector<int> component(d.crossings() * 4, -1);
    for (int i = 0; i < m; i++)
        for (int p : comps[i]) component[p] = i;
    std::vector<int> base(m);
    std::vector<int> position(4 * d.crossings(), -1);
    for (int i = 0; i < m; i++)
        for (int j = 0; j < (int)comps[i].size(); j++) position[comps[i][j]] = j;
    std::vector<int> step;  // differences of the count over the start positions
    for (int i = 0; i < m; i++) {
        const std::vector<int>& s = comps[i];
        const int length = (int)s.size();
        step.assign(length + 1, 0);
        for (int p : s) {
            if (p % 4 != 0 || component[p + 2] != i) continue;
            // a self-crossing is met from below from the starts after its over visit up
            // to its under visit
            const int under = position[p], over = position[p + 2];
            const int from = (over + 1) % length;
            step[from]++;
            step[under + 1]--;
            if (from > under) step[0]++;  // the range wraps around the end
        }
        int best = 0, best_count = 0, count = 0;
        for (int t = 0; t < length; t++) {
            count += step[t];
            if (t == 0 || count < best_count) {
                best = t;
                best_count = count;
            }
        }
        base[i] = s[best];
    }
    if (m == 1) return base;
    // under[i][j]: crossings where component i passes under component j
    std::vector<std::vector<int>> under(m, std::vector<int>(m, 0));
    for (int c = 0; c < d.crossings(); c++) {
        const int i = component[4 * c], j = component[4 * c + 2];
        if (i != j) under[i][j]++;
    }
    std::vector<int> order(m);
    std::iota(order.begin(), order.end(), 0);
    auto cost = [&](const std::vector<int>& o) {
        int total = 0;
        for (int a = 0; a < m; a++)
            for (int b = a + 1; b < m; b++) total += under[o[a]][o[b]];
        return total;
    };
    if (m <= 6) {
        std::vector<int> best_order = order;
        int best_cost = cost(order);
        while (std::next_permutation(order.begin(), order.end())) {
            const int c = cost(order);
            if (c < best_cost) {
                best_cost = c;
                best_order = order;
            }
        }
        order = best_order;
    } else {
        // greedily the component that passes under the rest the least
        std::vector<char> placed(m, 0);
        for (int a = 0; a < m; a++) {
            int pick = -1, pick_cost = 0;
            for (int i = 0; i < m; i++) {
                if (placed[i]) continue;
                int c = 0;
                for (int j = 0; j < m; j++)
                    if (!placed[j] && j != i) c += under[i][j];
                if (pick < 0 || c < pick_cost) {
                    pick = i;
                    pick_cost = c;
                }
            }
            placed[pick] = 1;
            order[a] = pick;
        }
    }
    std::vector<int> ordered(m);
    for (int a = 0; a < m; a++) ordered[a] = base[order[a]];
    return ordered;
}

// The crossings met from below on the walk from the base points, each crossing judged at
// its first visit, in walking order; none when the diagram is descending.
void crossings_from_below(const HomflyDiagram& d, const std::vector<int>& base, std::vector<int>& below) {
    thread_local std::vector<char> met;
    met.assign(d.crossings(), 0);
    below.clear();
    for (int b : base) {
        int p = b;
        do {
            const int c = p / 4;
            if (!met[c]) {
                met[c] = 1;
                if (p % 4 == 0) below.push_back(c);
            }
            p = d.link[p + 1];
        } while (p != b);
    }
}

}  // namespace

HomflyPolynomial HomflyCalculator::polynomial(const HomflyDiagram& diagram) { return solve(diagram); }

HomflyPolynomial HomflyCalculator::solve(HomflyDiagram d) {
    simplify(d);
    if (d.crossings() == 0) return split_circles(d.free_circles - 1);
    const std::vector<HomflyDiagram> parts = connected_parts(d);
    const int pieces = (int)parts.size() + d.free_circles;
    if (pieces == 1) return solve_connected(parts[0], nullptr);
    HomflyPolynomial p = split_circles(pieces - 1);
    for (const HomflyDiagram& part : parts) p = p * solve_connected(part, nullptr);
    return p;
}

HomflyPolynomial HomflyCalculator::split_circles(int k) {
    if (k < 0) k = 0;
    // the few powers a computation meets again and again are kept
    if (k >= 32) return HomflyPolynomial::split_circles(k);
    while ((int)circles_.size() <= k)
        circles_.push_back(HomflyPolynomial::split_circles((int)circles_.size()));
    return circles_[k];
}

const HomflyPolynomial& HomflyCalculator::solve_connected(const HomflyDiagram& d, const BasePoints* base) {
    std::string key = canonical_form(d);
    if (auto found = known_.find(key); found != known_.end()) return found->second;
    BasePoints chosen;
    if (!base) {
        chosen = choose_base_points(d);
        base = &chosen;
    }
    HomflyPolynomial result;
    std::vector<int> below;
    crossings_from_below(d, *base, below);
    if (below.empty()) {
        result = split_circles(homfly_link_components(d) - 1);
    } else {
        // Every crossing met from below must be changed, in any order: first one whose
        // change lets a bigon come off.
        int c = below[0];
        HomflyDiagram changed = d;
        for (int x : below) {
            change_crossing(changed, x);
            const bool bigon = has_bigon_at(changed, x);
            change_crossing(changed, x);
            if (bigon) {
                c = x;
                break;
            }
        }
        change_crossing(changed, c);
        const int s = d.sign[c];
        // The diagram had no kink or bigon, and a change makes no kink: only a bigon at the
        // changed crossing can come off.
        if (!has_bigon_at(changed, c)) {
            // nothing comes off: the walk goes on from the same base points
            BasePoints moved(*base);
            for (int& b : moved) b = exchanged(b, c);
            result.add_scaled(solve_connected(changed, &moved), 1, 2 * s, 0);
        } else {
            result.add_scaled(solve(std::move(changed)), 1, 2 * s, 0);
        }
        // v^-1 P(L+) - v P(L-) = z P(L0)
        result.add_scaled(solve(smooth_crossing(d, c)), s, s, 1);
    }
    return known_.emplace(std::move(key), std::move(result)).first->second;
}

HomflyPolynomial homfly_polynomial(const HomflyDiagram& diagram) {
    HomflyCalculator calculator;
    return calculator.polynomial(diagram);
}
