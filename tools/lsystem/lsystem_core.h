// The L-system engine and the turtle walk, shared by the workbench's `lsys` and by the
// L-system constructor program PX-cons-lsys, so that both draw the same link. Header
// only and free of the workbench's libraries: the turtle is a template over the point
// type (any struct with x, y, z).
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lsystem_core {

// The rule of every character, or none, with the letters each rule writes counted:
// looked up once per production, not per letter.
struct RuleTable {
    std::array<const std::string*, 256> rule{};
    // the letters of each rule as (letter, count) pairs
    std::array<std::vector<std::pair<unsigned char, long long>>, 256> letters;
};
inline RuleTable rule_table(const std::map<char, std::string>& rules) {
    RuleTable table;
    for (const auto& [c, rule] : rules) {
        const unsigned char key = static_cast<unsigned char>(c);
        table.rule[key] = &rule;
        std::array<long long, 256> counts{};
        for (const char d : rule) counts[static_cast<unsigned char>(d)]++;
        for (int d = 0; d < 256; d++)
            if (counts[d]) table.letters[key].emplace_back(static_cast<unsigned char>(d), counts[d]);
    }
    return table;
}

// How often each letter stands in a generation: the next generation's length and its
// own counts follow from these and the rules, without reading the text.
using LetterCounts = std::array<long long, 256>;
inline LetterCounts count_letters(const std::string& s) {
    LetterCounts counts{};
    for (const char c : s) counts[static_cast<unsigned char>(c)]++;
    return counts;
}

// The length of the next generation, or -1 past the limit.
inline long long next_length(long long limit, const RuleTable& rules, const LetterCounts& counts) {
    long long n = 0;
    for (int c = 0; c < 256; c++) {
        if (!counts[c]) continue;
        const std::string* rule = rules.rule[c];
        const long long each = rule ? static_cast<long long>(rule->size()) : 1;
        // counts and rule lengths are both far below 2^31 here, so the product fits
        n += counts[c] * each;
        if (n > limit) return -1;
    }
    return n;
}

inline LetterCounts next_counts(const RuleTable& rules, const LetterCounts& counts) {
    LetterCounts next{};
    for (int c = 0; c < 256; c++) {
        if (!counts[c]) continue;
        if (!rules.rule[c]) {
            next[c] += counts[c];
            continue;
        }
        for (const auto& [d, k] : rules.letters[c]) next[d] += counts[c] * k;
    }
    return next;
}

// One generation: letters without a rule are copied in runs.
inline void rewrite_once(const RuleTable& rules, const std::string& current, std::string& next) {
    const std::string* const* rule = rules.rule.data();
    const char* p = current.data();
    const char* const end = p + current.size();
    while (p < end) {
        const char* run = p;
        while (p < end && !rule[static_cast<unsigned char>(*p)]) p++;
        next.append(run, static_cast<size_t>(p - run));
        if (p < end) next += *rule[static_cast<unsigned char>(*p++)];
    }
}

// The string after n generations, or false when a generation would pass the size limit
// (no such generation is built: each generation's length is known first) or memory
// runs out. A generation equal to an earlier one repeats its cycle, so the result of a
// huge n is read off the cycle.
inline bool rewrite(const std::string& axiom, const std::map<char, std::string>& rule_map, long long limit,
                    long long n, std::string& out) {
    if (n < 1) {
        out = axiom;
        return true;
    }
    try {
        const RuleTable rules = rule_table(rule_map);
        std::string current = axiom, next;
        LetterCounts counts = count_letters(current);
        // generations seen, by their text's hash: a repeated one closes a cycle
        std::unordered_multimap<size_t, std::pair<long long, std::string>> seen;
        const std::hash<std::string> hash;
        // small generations only are remembered, so the memory stays near the limit's
        size_t remembered = 0;
        for (long long g = 0; g < n; g++) {
            const long long length = next_length(limit, rules, counts);
            if (length < 0) return false;
            next.clear();
            next.reserve(static_cast<size_t>(length));
            rewrite_once(rules, current, next);
            current.swap(next);
            counts = next_counts(rules, counts);
            const size_t h = hash(current);
            const auto range = seen.equal_range(h);
            for (auto it = range.first; it != range.second; ++it) {
                if (it->second.second != current) continue;
                // generation g + 1 equals generation it->first: the rest runs round the cycle
                const long long first = it->second.first, period = g + 1 - first;
                const long long target = first + (n - first) % period;
                for (const auto& [key, entry] : seen)
                    if (entry.first == target) {
                        out = entry.second;
                        return true;
                    }
            }
            if (remembered + current.size() <= static_cast<size_t>(4 * limit) + 64) {
                seen.emplace(h, std::make_pair(g + 1, current));
                remembered += current.size();
            }
        }
        out.swap(current);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// The turtle: reads a string symbol by symbol and draws polylines; a planar mode
// (heading angle, compass steps) and a three-dimensional mode with a full frame that the
// first three-dimensional rotation symbol switches on.

// What the state stack saves and restores.
template <class P>
struct TurtleState {
    double delta = 0;
    double heading_angle = 0;
    P heading{1, 0, 0};
    P position{0, 0, 0};
    double frame[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

template <class P>
struct Turtle {
    TurtleState<P> state;
    std::vector<TurtleState<P>> stack;
    int edge_limit = 1022;
    int filament_limit = 102;
    bool three_d = false;
    bool auto_centre = true;
    bool success = true;
    std::string error;
    // the drawing: polylines, each a filament
    std::vector<std::vector<P>> lines;
    bool pen_up = true;
    int edges = 0;
};

using Matrix = double[3][3];

inline void rotation_z(Matrix& m, double degrees) {
    const double t = degrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] = r[i][j];
}
inline void rotation_y(Matrix& m, double degrees) {
    const double t = degrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double r[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] = r[i][j];
}
inline void rotation_x(Matrix& m, double degrees) {
    const double t = degrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double r[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] = r[i][j];
}

// frame = frame x m
inline void multiply_frame(Matrix& frame, const Matrix& m) {
    double out[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            out[i][j] = frame[i][0] * m[0][j] + frame[i][1] * m[1][j] + frame[i][2] * m[2][j];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) frame[i][j] = out[i][j];
}

inline void print_matrix(const char* name, const Matrix& m) {
    std::printf("%s\n", name);
    for (int i = 0; i < 3; i++) std::printf("%f %f %f \n", m[i][0], m[i][1], m[i][2]);
    std::printf("\n");
}

struct Rotations {
    Matrix tl, tr, ta, pd, pu, rl, rr;
};

template <class P>
void update_heading(Turtle<P>& t) {
    TurtleState<P>& s = t.state;
    if (t.three_d) {
        s.heading = P{s.frame[0][0], s.frame[1][0], s.frame[2][0]};
    } else {
        const double a = s.heading_angle * M_PI / 180;
        s.heading = P{std::cos(a), std::sin(a), 0};
    }
}

template <class P>
void draw_step(Turtle<P>& t, const P& step) {
    TurtleState<P>& s = t.state;
    if (t.pen_up) {
        t.lines.push_back({s.position});
        t.pen_up = false;
    }
    s.position = P{s.position.x + step.x, s.position.y + step.y, s.position.z + step.z};
    t.lines.back().push_back(s.position);
    t.edges++;
}

template <class P>
void move_step(Turtle<P>& t, const P& step) {
    TurtleState<P>& s = t.state;
    s.position = P{s.position.x + step.x, s.position.y + step.y, s.position.z + step.z};
    t.pen_up = true;
}

template <class P>
void turn(Turtle<P>& t, const Matrix& m, bool three_d) {
    if (three_d) t.three_d = true;
    multiply_frame(t.state.frame, m);
    update_heading(t);
}

template <class P>
bool compass(char c, P& step) {
    switch (c) {
        case 'N':
        case 'n': step = P{0, 1, 0}; return true;
        case 'E':
        case 'e': step = P{1, 0, 0}; return true;
        case 'S':
        case 's': step = P{0, -1, 0}; return true;
        case 'W':
        case 'w': step = P{-1, 0, 0}; return true;
        case 'U':
        case 'u': step = P{0, 0, 1}; return true;
        case 'D':
        case 'd': step = P{0, 0, -1}; return true;
        default: return false;
    }
}

// Walks the string: t.lines receives the polylines (cleared, with t.error set, when the
// walk fails: a stack underflow, more filaments or edges than the limits).
template <class P>
void walk_turtle(Turtle<P>& t, const std::string& text, double alpha, double delta) {
    t.three_d = false;
    t.state = TurtleState<P>{};
    t.state.heading_angle = alpha;
    t.state.delta = delta;
    t.lines.clear();
    t.edges = 0;
    t.error.clear();
    Rotations r;
    rotation_z(r.tl, delta);
    rotation_z(r.tr, -delta);
    rotation_z(r.ta, 180);
    rotation_y(r.pd, delta);
    rotation_y(r.pu, -delta);
    rotation_x(r.rl, delta);
    rotation_x(r.rr, -delta);
    update_heading(t);
    t.pen_up = true;
    t.success = true;
    for (const char c : text) {
        TurtleState<P>& s = t.state;
        P step;
        switch (c) {
            case 'F':
            case 'G': draw_step(t, s.heading); break;
            case 'f':
            case 'g': move_step(t, s.heading); break;
            case '+':
                s.heading_angle -= s.delta;
                turn(t, r.tr, false);
                break;
            case '-':
                s.heading_angle += s.delta;
                turn(t, r.tl, false);
                break;
            case '&': turn(t, r.pd, true); break;
            case '^': turn(t, r.pu, true); break;
            case '<':
            case '\\': turn(t, r.rl, true); break;
            case '>':
            case '/': turn(t, r.rr, true); break;
            case '|': turn(t, r.ta, true); break;
            case '\'': t.three_d = true; break;
            case '[':
                t.pen_up = true;
                t.stack.push_back(s);
                break;
            case ']':
                t.pen_up = true;
                if (t.stack.empty()) {
                    if (t.success) t.error = "stack underflow";
                    t.success = false;
                } else {
                    t.state = t.stack.back();
                    t.stack.pop_back();
                }
                break;
            case ':':
                print_matrix("tl", r.tl);
                print_matrix("pd", r.pd);
                print_matrix("rl", r.rl);
                print_matrix("ta", r.ta);
                print_matrix("mat", s.frame);
                break;
            default:
                if (!t.three_d && compass(c, step)) {
                    if (c >= 'A' && c <= 'Z')
                        draw_step(t, step);
                    else
                        move_step(t, step);
                }
                break;
        }
    }
    const int filaments = static_cast<int>(t.lines.size());
    if (filaments > t.filament_limit) {
        t.success = false;
        t.error = "too many filaments (" + std::to_string(filaments) + ")";
    }
    if (t.edges > t.edge_limit) {
        t.success = false;
        t.error = "too many edges (" + std::to_string(t.edges) + ")";
    }
    if (!t.success) t.lines.clear();
}

}  // namespace lsystem_core
