/*
 * Solves the pair of equations N(U + f1/g1) = N(A/B) and N(U + f2/g2) = N(Z/V) for a tangle U and
 * writes the chosen solution as command lines. SolveFromParameters loads the global S, and
 * solve_all_families tries the two-parameter and then the one-parameter families, adding a record
 * for each candidate that gets past the filters. Both equations of a candidate are checked by
 * separate arithmetic. present_solution then numbers the records and queues the lines for one of
 * them. Errors travel through solver_error_text, so callers test failed() rather than return
 * values.
 */
#include "tangles/quorvix_solver.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "tangles/rational.h"

using namespace tangles;

namespace {

using i64 = long long;

constexpr const char* kEquationUnit = "quorvix/Quorvix";
constexpr const char* kRecordUnit = "quorvix/Quorvix-PX";
constexpr int kMostTexts = 20;

std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* f, ...) {
    // Longer results are cut at 1021 characters.
    char buffer[1022];
    va_list args;
    va_start(args, f);
    std::vsnprintf(buffer, sizeof buffer, f, args);
    va_end(args);
    return buffer;
}

// One solution with the text to show for it. The top fields belong to the first equation and the
// bottom ones to the second; index is its place among the shown solutions, or -1 when it is
// skipped. A record fills one key array at most, and the other stays zero.
struct SolutionRecord {
    i64 A = 0, B = 0, Z = 0, V = 0;
    int type = 0;
    int id = 0;
    int index = -1;
    char letter1 = 0, letter2 = 0;
    std::vector<std::string> titles, top, bottom;
    std::string top_left, top_right, bottom_left, bottom_right;
    bool duplicate = false;
    i64 keys7[7] = {};
    i64 keys4[4] = {};
};

struct Solver {
    i64 A = 0, B = 0, Z = 0, V = 0, f1 = 0, g1 = 0, f2 = 0, g2 = 0, N = 0, i = 0, j = 0;
    int flags = 0;
    bool x_mode = false, debug = false, zero = false, filter = false, ignore = false;
    char letter = 'R';
    bool go_on = false;
    std::vector<SolutionRecord> records;
    std::vector<std::string> lines;
};

// The state of the current solve, shared by all functions here and replaced at the start of the
// next, so two solves cannot overlap.
Solver S;

// These have to be macros: __LINE__ then names the place of the error instead of a line in a
// helper.
#define EQUATION_ERROR(text) RecordSolverError(text, __LINE__, kEquationUnit)
#define EQUATION_MISTAKE(text) ReportMistake(text, __LINE__, kEquationUnit)
#define RECORD_ERROR(text) RecordSolverError(text, __LINE__, kRecordUnit)

bool failed() { return solver_error_text.size() >= 3; }

// Values handed to the 32-bit fraction routines must fit them.
bool fits(std::initializer_list<i64> values) {
    // The lower bound is one above the 32-bit minimum, so a value that passes can also be negated
    // within 32 bits.
    for (i64 v : values)
        if (v < -2147483647LL || v > 2147483647LL) {
            EQUATION_ERROR("numbers too large for the solver");
            return false;
        }
    return true;
}

// An empty result means that a number did not fit and the error is already recorded; callers just
// return.
std::optional<std::string> rat(i64 p, i64 q) {
    if (!fits({p, q})) return std::nullopt;
    return rational_to_tcalc_string(int(p), int(q), S.zero ? kSolverRationalFlatZero : kSolverRational);
}

// Postfix order: both fractions first, then the "s" that adds them.
std::optional<std::string> sum(i64 a, i64 b, i64 c, i64 d) {
    const auto first = rat(a, b);
    if (!first) return std::nullopt;
    const auto second = rat(c, d);
    if (!second) return std::nullopt;
    return *first + *second + "s";
}

// Returns 0 for numbers out of range, with the error recorded. Callers accept only 1 and test
// failed() first, so that the range error is not overlaid by a mistake report.
int check_addition(i64 a, i64 b, i64 c, i64 d, i64 e, i64 f) {
    if (!fits({a, b, c, d, e, f})) return 0;
    return CheckAddition(int(a), int(b), int(c), int(d), int(e), int(f));
}

// Callers take a result below -1 as failure, and -9 falls under that; -1 itself counts as a usable
// inverse.
i64 inverse_mod(i64 a, i64 b) {
    if (!fits({a, b})) return -9;
    return InverseMod(int(a), int(b));
}

// The test of a non-rational sum: the tangle built from O/N, P/J, h and the expansion
// of f1/g1, plus r/s, closes to N(X/Y).
int check_non_rational_sum(i64 O, i64 N, i64 P, i64 J, i64 h, const int* terms, int n, i64 r, i64 s, i64 X,
                           i64 Y) {
    if (!fits({r, s, h})) return 0;
    int u[kExpansionRoom];
    const int m = FractionExpand(int(r), int(s), u);
    if (m == 0) return 0;
    // Joins two expansions into one list. The terms of r/s go in backwards, and its first term
    // merges with the first negated term of f1/g1. With u = {1}, terms = {1} and h = 2, w is {-1,
    // 2, 0} and the joined list is {0, 2, 0}.
    std::vector<int> w;
    for (int k = 0; k < n; ++k) w.push_back(-terms[k]);
    w.push_back(int(h));
    w.push_back(0);
    std::vector<int> combined;
    for (int k = m - 1; k >= 1; --k) combined.push_back(u[k]);
    combined.push_back(u[0] + w[0]);
    for (size_t k = 1; k < w.size(); ++k) combined.push_back(w[k]);
    int e = 0, i = 0, g = 0, f = 0;
    if (!Convergents(combined.data(), int(combined.size()), e, i, g, f)) return 0;
    // The e factor in the next step stands in for a division by e, which is right only for 1 and
    // -1.
    if (e != 1 && e != -1) return -9;
    return check_addition(O, N, i64(e) * J * f + P, J, X, Y);
}

// f1/g1 normalised: its odd expansion, the penultimate convergent e1/i1.
struct Normalised {
    int terms[kExpansionRoom];
    int n = 0;
    i64 e1 = 0, i1 = 0, f1 = 0, g1 = 0;
};

// Replaces f1/g1 by the last convergent of its expansion and adds e1, i1 with g1 * e1 - f1 * i1 =
// 1. The families rely on this identity to make their numerators come out as A and Z. For 1/1, the
// pair e1 = 1, i1 = 0 satisfies it.
bool normalise(Normalised& out) {
    if (!fits({S.f1, S.g1})) return false;
    out.n = FractionExpand(int(S.f1), int(S.g1), out.terms);
    if (out.n == 0) return false;
    int e = 0, i = 0, g = 0, f = 0;
    if (!Convergents(out.terms, out.n, e, i, g, f)) return false;
    out.e1 = e;
    out.i1 = i;
    out.g1 = g;
    out.f1 = f;
    if (out.g1 * out.e1 - out.f1 * out.i1 != 1) {
        EQUATION_ERROR("g1 * e1 - f1 * i1 != 1");
        return false;
    }
    return true;
}

// ----- records

SolutionRecord& new_solution(i64 A, i64 B, i64 Z, i64 V, int type, char l1, char l2) {
    // The returned reference points into S.records and may dangle after the next call, so finish
    // one record before starting another.
    SolutionRecord r;
    r.A = A;
    r.B = B;
    r.Z = Z;
    r.V = V;
    r.type = type;
    r.letter1 = l1;
    r.letter2 = l2;
    r.id = int(S.records.size());
    S.records.push_back(std::move(r));
    return S.records.back();
}

bool add_text(std::vector<std::string>& texts, const std::string& text, const char* refusal) {
    if (int(texts.size()) >= kMostTexts) {
        RECORD_ERROR(refusal);
        return false;
    }
    texts.push_back(text);
    return true;
}
bool add_title(SolutionRecord& r, const std::string& t) { return add_text(r.titles, t, "too many titles"); }
bool add_top(SolutionRecord& r, const std::string& t) {
    return add_text(r.top, t, "too many top annotations");
}
bool add_bottom(SolutionRecord& r, const std::string& t) {
    return add_text(r.bottom, t, "too many bottom annotations");
}

bool set_top_equation(SolutionRecord& r, const std::string& left, const std::string& right) {
    r.top_left = left;
    r.top_right = right;
    // In debug mode the equation is also listed as an annotation, which counts toward the limit of
    // kMostTexts.
    return !S.debug || add_top(r, left + " " + right);
}
bool set_bottom_equation(SolutionRecord& r, const std::string& left, const std::string& right) {
    r.bottom_left = left;
    r.bottom_right = right;
    return !S.debug || add_bottom(r, left + " " + right);
}

// Compares with earlier records by |p|, the sign-adjusted q, T and s. A shift of q by a multiple
// of |p| can be made up by s. Take an earlier 3/2 with T = 2, s = 1 and a new 3/5 with T = 2, s =
// -1: the difference is 3, one multiple, and -1 + 2 * 1 = 1 matches, so the new one is marked.
bool mark_duplicate_rational(SolutionRecord& r, i64 p, i64 q, i64 T, i64 s) {
    const i64 m = std::llabs(p), b = p < 0 ? -q : q;
    r.keys4[0] = m;
    r.keys4[1] = b;
    r.keys4[2] = T;
    r.keys4[3] = s;
    for (const SolutionRecord& e : S.records) {
        if (&e == &r) break;
        // Records of other kinds hold zeros here and T is at least 1, so they drop out at this
        // test.
        if (e.keys4[0] != m || e.keys4[2] != T) continue;
        // m would be 0 in the remainder below.
        if (p == 0) {
            RECORD_ERROR("Divide by 0");
            return false;
        }
        const i64 diff = b - e.keys4[1];
        if (diff % m == 0 && s + T * (diff / m) == e.keys4[3]) {
            r.duplicate = true;
            return add_title(r, "(duplicate)");
        }
    }
    return true;
}

// Here all seven keys must agree. The loop stops at r itself, so the first of several equal
// records stays unmarked.
bool mark_duplicate_non_rational(SolutionRecord& r, const i64 (&keys)[7]) {
    for (int k = 0; k < 7; ++k) r.keys7[k] = keys[k];
    for (const SolutionRecord& e : S.records) {
        if (&e == &r) break;
        bool same = true;
        for (int k = 0; k < 7 && same; ++k) same = e.keys7[k] == keys[k];
        if (same) {
            r.duplicate = true;
            return add_title(r, "(duplicate)");
        }
    }
    return true;
}

// Splits at line ends and drops empty pieces: "a\n\nb" queues a and b. A last piece without a line
// end is queued too.
void queue_command_lines(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) S.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string version_title() {
    // the build date as "Mmm dd yyyy"
    return format("Quorvix-%c Redux Version %s", S.letter, __DATE__);
}

// Queues lines that show the message and then records an error as well, so the solve returns false
// although solver_command_lines has something to run.
void present_failure(const std::string& text) {
    S.go_on = false;
    queue_command_lines(format("echo\necho\necho \" *** %s\"\necho\n", text.c_str()));
    queue_command_lines(format("tsolver init\nspec vwt\nnstring\nnstring cm cm \"%s\" 1\n", text.c_str()));
    queue_command_lines(format("nstring cm -20 \"%s\"\n", version_title().c_str()));
    queue_command_lines("history delete last\n");
    RECORD_ERROR("something went wrong");
}

// ----- two-parameter families

void print_rat(i64 Z, i64 V, i64 W, i64 A, i64 B, i64 D, i64 E, i64 Y) {
    Normalised nf;
    if (!normalise(nf)) return;
    const i64 f1 = nf.f1, g1 = nf.g1, e1 = nf.e1, i1 = nf.i1;
    const i64 t = Z * E - W * A, hp = W * D - Z * Y;
    const i64 u0 = t * i1 + g1 * hp, v = Z * A, Bf = g1 * S.f2 - f1 * S.g2;
    const i64 Ci = Z * (D * f1 - A * e1), Di = Z * (D * g1 - A * i1), Ep = e1 * t + f1 * hp;
    i64 i = S.i, k = S.j, tp = 0;
    if (S.filter) {
        if (Ci * g1 == Di * f1) {
            EQUATION_MISTAKE("filter does not yet work when A = 0 or Z = 0");
            return;
        }
        // This equals -Z * A. Eliminating k from H = f2, I = g2 leaves i * o = F, so i exists only
        // if o divides F.
        const i64 o = Ci * g1 - Di * f1;
        bool found = false;
        i64 F = Bf + f1 * u0 - g1 * Ep;
        if (F % o == 0) {
            i = S.i = F / o;
            tp = t - i * v;
            // k comes from the numerator equation if f1 takes part, else from the denominator. If
            // both factors are zero, k drops out of H and I, and 0 will do.
            if (tp * f1 != 0) {
                if ((Ep + i * Ci - S.f2) % (tp * f1) == 0) {
                    k = (Ep + i * Ci - S.f2) / (tp * f1);
                    found = true;
                }
            } else if (tp * g1 == 0) {
                k = 0;
                found = true;
            } else if ((u0 + i * Di - S.g2) % (tp * g1) == 0) {
                k = (u0 + i * Di - S.g2) / (tp * g1);
                found = true;
            }
        }
        // Second attempt, for H = -f2 and I = -g2, which is the same fraction. Going from 3/1 to
        // 1/1 with f1/g1 = 1/1, f2/g2 = 1/-1 and o = -3, the first attempt has F = 4 and fails;
        // this one has F = 0 and gives i = 0, k = 0.
        if (!found) {
            F = f1 * u0 + f1 * S.g2 - g1 * S.f2 - g1 * Ep;
            if (F % o != 0) return;
            i = S.i = F / o;
            tp = t - i * v;
            if (tp * f1 != 0) {
                if ((S.f2 + Ep + i * Ci) % (tp * f1) != 0) return;
                k = (S.f2 + Ep + i * Ci) / (tp * f1);
            } else {
                k = 0;
                if (tp * g1 != 0) {
                    if ((i * Di + S.g2 + u0) % (tp * g1) != 0) return;
                    k = (i * Di + S.g2 + u0) / (tp * g1);
                }
            }
        }
        S.j = k;
    } else {
        tp = t - v * i;
    }
    // With A = 3, Z = 1, D = E = W = 1, Y = 0, f1 = g1 = e1 = 1 and i1 = 0, t is -2 and hp is 1,
    // so i = k = 0 gives H/I = -1/1.
    const i64 H = i * Ci + Ep - k * tp * f1, I = i * Di + u0 - k * tp * g1;
    if (S.filter) {
        if (!((H == S.f2 && I == S.g2) || (H == -S.f2 && I == -S.g2))) {
            EQUATION_MISTAKE("PrintRat");
            return;
        }
        // Skips moves that meet the entry test of solve_u, where the same quantities are called K
        // and L, as the one-parameter families handle them. For 1/1 to 1/-1, Bf is 2 and Jv is -1,
        // so Jv - 1 is divisible and no record is made. The outer test keeps Bf from being zero.
        if (f1 * S.g2 != g1 * S.f2) {
            const i64 Jv = S.g2 * e1 - i1 * S.f2;
            if ((Jv - 1) % Bf == 0 || (Jv + 1) % Bf == 0) return;
        }
    }
    SolutionRecord& r = new_solution(A, B, Z, V, 2, 'i', 'k');
    if (S.debug && !add_title(r, format("PrintRat, PX_f1 = %lld, PX_g1 = %lld", S.f1, S.g1))) return;
    // P2 * g1 + Q2 * f1 equals A for every k, since the k terms cancel and the identity from
    // normalise does the rest. For 3/1 with f1/g1 = 1/1, K/O is 2/1, and 2/1 + 1/1 = 3/1.
    const i64 K = A * e1 - f1 * D, O = D * g1 - A * i1;
    if (!S.x_mode) {
        std::string text = format("N((%lld - %lldk)/(%lld + %lldk) + %lld/%lld) = N(%lld/%lld)", K, A * f1, O,
                                  A * g1, f1, g1, A, D);
        if (B != D) text += format(" = N(%lld/%lld) ", A, B);
        if (!add_top(r, text)) return;
    }
    k = S.j;
    const i64 P2 = K - k * A * f1, Q2 = O + k * A * g1;
    if (check_addition(P2, Q2, f1, g1, A, D) != 1) {
        if (!failed()) EQUATION_MISTAKE("check addition");
        return;
    }
    if (!add_top(r, format("N(%lld/%lld + %lld/%lld) = N(%lld/%lld)", P2, Q2, f1, g1, A, D))) return;
    auto left = sum(P2, Q2, f1, g1);
    auto right = rat(A, D);
    if (!left || !right || !set_top_equation(r, *left, *right)) return;
    if (!S.x_mode) {
        std::string text = format(
            "N((%lld - %lldk)/(%lld + %lldk) + (%lld + %lldi - k(%lld - %lldi))/(%lld + %lldi - "
            "k(%lld - %lldi))) = N(%lld/%lld)",
            K, A * f1, O, A * g1, Ep, Ci, f1 * t, f1 * v, u0, Di, t * g1, v * g1, Z, W);
        if (W != V) text += format(" = N(%lld/%lld)", Z, V);
        if (!add_bottom(r, text)) return;
    }
    if (check_addition(P2, Q2, H, I, Z, W) != 1) {
        if (!failed()) EQUATION_MISTAKE("check addition");
        return;
    }
    if (!add_bottom(r, format("N(%lld/%lld + %lld/%lld) = N(%lld/%lld)", P2, Q2, H, I, Z, W))) return;
    left = sum(P2, Q2, H, I);
    right = rat(Z, W);
    if (left && right) set_bottom_equation(r, *left, *right);
}

// N(A/B) stays the same when B is replaced by its inverse modulo A, and likewise V modulo Z, so up
// to four combinations go to print_rat. For A = 5, B = 2 the inverse is 3, with Y = (2 * 3 - 1) /
// 5 = 1, and both are tried. If a number is its own inverse, as for 3/1, the repeat is left out.
void solve_two_parameter_families(i64 Z, i64 V, i64 A, i64 B) {
    const i64 X = inverse_mod(B, A);
    if (X < -1) {
        EQUATION_ERROR(format("A (%lld) and B (%lld) must be relatively prime", A, B).c_str());
        return;
    }
    i64 Y = 0;
    if (A != 0) {
        if ((B * X - 1) % A != 0) {
            EQUATION_MISTAKE("(B * X - 1) % A != 0");
            return;
        }
        Y = (B * X - 1) / A;
    } else if (B * X != 1) {
        EQUATION_MISTAKE("B*X - A*Y != 1");
        return;
    }
    const i64 g = inverse_mod(V, Z);
    if (g < -1) {
        EQUATION_ERROR(format("Z (%lld) and V (%lld) must be relatively prime", Z, V).c_str());
        return;
    }
    const bool other_b = A != 0 && (B - X) % A != 0;
    print_rat(Z, V, V, A, B, B, X, Y);
    if (other_b) print_rat(Z, V, V, A, B, X, B, Y);
    if (Z != 0 && (V - g) % Z != 0) {
        print_rat(Z, V, g, A, B, B, X, Y);
        if (other_b) print_rat(Z, V, g, A, B, X, B, Y);
    }
}

// ----- one-parameter families

std::string negated_terms_list(const Normalised& nf) {
    std::string list;
    // Goes from the last term to the first, and the leading commas let the list follow h directly:
    // terms 1, 2, 3 give ", -3, -2, -1".
    for (int k = nf.n - 1; k >= 0; --k) list += format(", %d", -nf.terms[k]);
    return list;
}

// The calculator string of the twisted sum of O/N and P/J with h and the expansion; r/s
// is the second summand and X/Y the knot of the equation (for the one-term case).
std::optional<std::string> twisted_string(i64 O, i64 N, i64 P, i64 J, i64 h, const Normalised& nf, i64 r,
                                          i64 s, i64 X, i64 Y) {
    // A single term equal to h, with h = 1 or -1, has a shorter form: two fractions joined by "&".
    // It is checked on its own, with r/s turned into s/-r, before it is returned.
    if (nf.n == 1 && nf.terms[0] == h && std::llabs(h) == 1) {
        const int zero[1] = {0};
        if (check_non_rational_sum(O, N, h * P + J, J, 0, zero, 1, s, -r, X, Y) != 1) {
            if (!failed()) EQUATION_MISTAKE("CheckNonRationalSum");
            return std::nullopt;
        }
        const auto a = rat(-N, O), b = rat(J, -(h * P + J));
        if (!a || !b) return std::nullopt;
        return *a + *b + "&";
    }
    auto a = rat(O, N), b = rat(P, J), c = rat(h, 1);
    if (!a || !b || !c) return std::nullopt;
    std::string text = *a + *b + "#" + *c;
    for (int k = nf.n - 1; k >= 0; --k) {
        const auto t = rat(-nf.terms[k], 1);
        if (!t) return std::nullopt;
        text += *t;
    }
    return text + "o";
}

// Records a tangle made of the sum O/N + P/J and a twisted part with h and the negated terms of
// f1/g1. T, J and Q go into the title; T and s also fix the second summand.
void solve_non_rational(i64 O, i64 N, i64 P, i64 J, i64 Q, const Normalised& nf, i64 A, i64 B, i64 Z, i64 V,
                        i64 s, i64 T, i64 h) {
    const i64 f1 = nf.f1, g1 = nf.g1, e1 = nf.e1, i1 = nf.i1;
    SolutionRecord& r = new_solution(A, B, Z, V, 1, 'h', '?');
    if (!S.x_mode && !add_title(r, format("t = %lld, (p,q) = (%lld, %lld)", T, J, Q))) return;
    if (!mark_duplicate_non_rational(r, {O, N, P, J, T, s, h})) return;
    if (S.debug && !add_title(r, "SolveU, non-rational")) return;
    const std::string list = negated_terms_list(nf);
    if (!S.x_mode && !add_top(r, format("N((%lld/%lld + %lld/%lld)*(h", O, N, P, J) + list +
                                     format(") + %lld/%lld) = N(%lld/%lld)", f1, g1, A, B)))
        return;
    if (!add_top(r, format("N((%lld/%lld + %lld/%lld)*(%lld", O, N, P, J, h) + list +
                        format(") + %lld/%lld) = N(%lld/%lld)", f1, g1, A, B)))
        return;
    if (check_non_rational_sum(O, N, P, J, h, nf.terms, nf.n, f1, g1, A, B) != 1) {
        if (!failed()) EQUATION_MISTAKE("CheckNonRationalSum");
        return;
    }
    auto left = twisted_string(O, N, P, J, h, nf, f1, g1, A, B);
    auto tail = rat(f1, g1);
    auto right = rat(A, B);
    if (!left || !tail || !right || !set_top_equation(r, *left + *tail + "s", *right)) return;
    // The second summand is Rn/Rd, and g1 * Rn - f1 * Rd equals T whatever h is. With f1 = g1 = e1
    // = 1, i1 = 0, T = 2, s = -1 and h = 0 it is 1/-1.
    const i64 E = T * e1 + s * f1, U2 = T * i1 + s * g1;
    const i64 Rn = E - h * T * f1, Rd = U2 - h * T * g1;
    if (!S.x_mode && !add_bottom(r, format("N((%lld/%lld + %lld/%lld)*(h", O, N, P, J) + list +
                                        format(") + (%lld - %lldh)/(%lld - %lldh)) = N(%lld/%lld)", E, T * f1,
                                               U2, T * g1, Z, V)))
        return;
    if (!add_bottom(r, format("N((%lld/%lld + %lld/%lld)*(%lld", O, N, P, J, h) + list +
                           format(") + %lld/%lld) = N(%lld/%lld)", Rn, Rd, Z, V)))
        return;
    if (check_non_rational_sum(O, N, P, J, h, nf.terms, nf.n, Rn, Rd, Z, V) != 1) {
        if (!failed()) EQUATION_MISTAKE("CheckNonRationalSum");
        return;
    }
    left = twisted_string(O, N, P, J, h, nf, Rn, Rd, Z, V);
    tail = rat(Rn, Rd);
    right = rat(Z, V);
    if (left && tail && right) set_bottom_equation(r, *left + *tail + "s", *right);
}

// Rounds down where plain division rounds toward zero: -7 by 3 gives -3, not -2. The divisor must
// not be 0.
i64 floor_div(i64 a, i64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Handles one choice of T, P and Q, which must satisfy T * P * (P * B - Q * A) + s * A = Z.
// Depending on P and o, the tangle is a single fraction or a sum of two; the sum goes on to
// solve_non_rational.
void solve_u(i64 Z, i64 V, i64 A, i64 s, i64 B, i64 T, i64 P, i64 Q) {
    const i64 o = P * B - Q * A;
    if (T * P * o + s * A != Z) {
        EQUATION_MISTAKE("T * P * (P * B - A * Q) + sign * A != Z");
        return;
    }
    const i64 u = T * Q * o + s * B;
    // u must be V or an inverse of V modulo Z, otherwise the sum closes to another knot with the
    // same Z. This is an ordinary miss, so no error is recorded. Z = 0 is split off to avoid a
    // remainder by zero.
    if (Z == 0 ? (u != 1 && u != -1) : ((u * V - 1) % Z != 0 && (u - V) % Z != 0)) return;
    // J and D complete P and Q to P * D - Q * J = 1, which the test below confirms.
    const i64 J = inverse_mod(-Q, P);
    if (J < -1) return;
    i64 D = 0;
    if (P != 0) {
        if ((Q * J + 1) % P != 0) {
            EQUATION_MISTAKE("(1 + Q * J) % P != 0");
            return;
        }
        D = (Q * J + 1) / P;
    }
    if (P * D - Q * J != 1) {
        EQUATION_MISTAKE("P * D - Q * J != 1");
        return;
    }
    Normalised nf;
    if (!normalise(nf)) return;
    const i64 f1 = nf.f1, g1 = nf.g1, e1 = nf.e1, i1 = nf.i1;
    // As T is the determinant of the two summands, f2/g2 is reachable only if K is T or -T and L
    // agrees with s or -s modulo T. Then h is solved for and replaces S.i.
    if (T != 0 && S.filter) {
        const i64 K = g1 * S.f2 - f1 * S.g2, L = e1 * S.g2 - i1 * S.f2;
        if (!((K == T && (L - s) % T == 0) || (K == -T && (L + s) % T == 0))) return;
        const i64 F = i1 * T;
        i64 h = 0;
        if (f1 != 0) {
            const i64 H = e1 * T + f1 * s, I = f1 * T, Jp = S.f2 + H;
            if ((H - S.f2) % I == 0) {
                h = (H - S.f2) / I;
                if (S.g2 != F + (s - h * T) * g1) {
                    if (Jp % I != 0) {
                        EQUATION_MISTAKE("f2g2 filter (B)");
                        return;
                    }
                    h = Jp / I;
                    if ((s - h * T) * g1 + F != -S.g2) {
                        EQUATION_MISTAKE("f2g2 filter (B2)");
                        return;
                    }
                }
            } else {
                if (Jp % I != 0) {
                    EQUATION_MISTAKE("f2g2 filter (D)");
                    return;
                }
                h = Jp / I;
                if ((s - h * T) * g1 + F != -S.g2) {
                    EQUATION_MISTAKE("f2g2 filter (C)");
                    return;
                }
            }
        } else {
            if (g1 == 0) {
                EQUATION_ERROR(
                    format("Divide by zero error in SolveU(), T = %lld, f1 = %d, g1 = %d", T, 0, 0).c_str());
                return;
            }
            const i64 G = g1 * T;
            if (S.f2 == e1 * T && (F + g1 * s - S.g2) % G == 0) {
                h = (F + g1 * s - S.g2) / G;
            } else if (S.f2 + e1 * T == 0 && (F + g1 * s + S.g2) % G == 0) {
                h = (F + g1 * s + S.g2) / G;
            } else {
                EQUATION_MISTAKE("f2g2 filter (A)");
                return;
            }
        }
        S.i = h;
    }
    const i64 I0 = D * A - J * B;
    i64 pp = 0, qp = 0;
    // A denominator of 1 in either summand lets the sum collapse into the single fraction pp/qp;
    // the signs are moved so that qp is not negative.
    if (P == 1) {
        const i64 I = I0 + o * J;
        pp = o < 0 ? -I : I;
        qp = std::llabs(o);
    } else if (o == 1 || o == -1) {
        const i64 I = J + P * o * I0;
        pp = P < 0 ? -I : I;
        qp = std::llabs(P);
    } else {
        i64 Lp = o < 0 ? -I0 : I0, Mp = P < 0 ? -J : J;
        i64 N0 = std::llabs(o), J0 = std::llabs(P);
        // Puts the smaller denominator in N0.
        if (std::llabs(P) < std::llabs(o)) {
            std::swap(N0, J0);
            std::swap(Lp, Mp);
        }
        if (N0 == 0) return;
        // Brings the first numerator into 0 to N0 - 1 and moves the whole part to the second
        // fraction, so the sum is unchanged: 7/2 + 1/3 becomes 1/2 + 10/3.
        const i64 O = ((Lp % N0) + N0) % N0, Pp = Mp + J0 * floor_div(Lp, N0);
        solve_non_rational(O, N0, Pp, J0, Q, nf, A, B, Z, V, s, T, S.i);
        // The summands are also tried in the other order, except when equal denominators and
        // numerators that agree modulo J0 would repeat the same pair.
        if (!S.x_mode && !(J0 != 0 && std::llabs(o) == std::llabs(P) && (Pp - O) % J0 == 0))
            solve_non_rational(Pp, J0, O, N0, Q, nf, A, B, Z, V, s, T, S.i);
        return;
    }
    SolutionRecord& r = new_solution(A, B, Z, V, 1, 'h', '?');
    if (!mark_duplicate_rational(r, pp, qp, T, s)) return;
    if (!S.x_mode && !add_title(r, format("t = %lld, (p,q) = (%lld, %lld)", T, P, Q))) return;
    if (S.debug && !add_title(r, "SolveU, rational")) return;
    // L/K plus f1/g1 has numerator pp. Adding h shifts L by -pp * h * f1 and K by pp * h * g1,
    // which cancel in that sum. For pp/qp = -3/2, f1/g1 = 1/1 and h = 1, -5/2 becomes -2/-1, and 2
    // + 1 = 3.
    const i64 L = pp * e1 - qp * f1, K = qp * g1 - pp * i1;
    if (!S.x_mode && !add_top(r, format("N((%lld - %lldh)/(%lld + %lldh) + %lld/%lld) = N(%lld/%lld)", L,
                                        pp * f1, K, pp * g1, f1, g1, A, B)))
        return;
    const i64 h = S.i;
    const i64 L2 = L - pp * h * f1, K2 = K + pp * h * g1;
    if (!add_top(r, format("N(%lld/%lld + %lld/%lld) = N(%lld/%lld)", L2, K2, f1, g1, A, B))) return;
    if (check_addition(L2, K2, f1, g1, A, B) != 1) {
        if (!failed()) EQUATION_MISTAKE("check addition");
        return;
    }
    auto left = sum(L2, K2, f1, g1);
    auto right = rat(A, B);
    if (!left || !right || !set_top_equation(r, *left, *right)) return;
    const i64 E = e1 * T + s * f1, U2 = i1 * T + s * g1;
    if (!S.x_mode &&
        !add_bottom(r, format("N((%lld - %lldh)/(%lld + %lldh) + (%lld - %lldh)/(%lld - %lldh)) = "
                              "N(%lld/%lld)",
                              L, f1 * pp, K, g1 * pp, E, T * f1, U2, T * g1, Z, V)))
        return;
    const i64 Rn = E - h * T * f1, Rd = U2 - h * T * g1;
    if (check_addition(L2, K2, Rn, Rd, Z, V) != 1) {
        if (!failed()) EQUATION_MISTAKE("check addition");
        return;
    }
    if (!add_bottom(r, format("N(%lld/%lld + %lld/%lld) = N(%lld/%lld)", L2, K2, Rn, Rd, Z, V))) return;
    left = sum(L2, K2, Rn, Rd);
    right = rat(Z, V);
    if (left && right) set_bottom_equation(r, *left, *right);
}

// The positive divisors of m (m > 0), ascending.
std::vector<i64> divisors(i64 m) {
    // Small divisors are collected upward and their partners apart, which are then added in
    // reverse: 12 gives 1, 2, 3, 4, 6, 12. A square root is entered once.
    std::vector<i64> low, high;
    for (i64 d = 1; d * d <= m; ++d)
        if (m % d == 0) {
            low.push_back(d);
            if (d != m / d) high.push_back(m / d);
        }
    low.insert(low.end(), high.rbegin(), high.rend());
    return low;
}

// The order of the calls fixes the numbers that users ask for, since solutions are counted in the
// order their records are made.
void solve_all_families(i64 A, i64 B, i64 Z, i64 V) {
    if (inverse_mod(B, A) < -1) {
        EQUATION_ERROR(format("A (%lld) and B (%lld) must be relatively prime", A, B).c_str());
        return;
    }
    if (inverse_mod(V, Z) < -1) {
        EQUATION_ERROR(format("V (%lld) and Z (%lld) must be relatively prime", V, Z).c_str());
        return;
    }
    solve_two_parameter_families(Z, V, A, B);
    if (A != 0) {
        // Z/V and -Z/-V are the same fraction, but the equation in solve_u tells them apart, so
        // both signs are tried with both values of s.
        const i64 cases[4][3] = {{1, Z, V}, {1, -Z, -V}, {-1, Z, V}, {-1, -Z, -V}};
        for (const auto& c : cases) {
            const i64 s = c[0], Zp = c[1], Vp = c[2];
            const i64 M = Zp - s * A;
            // Zero has no finite list of divisors, and the division steps below need a nonzero M.
            if (M == 0) continue;
            // the pairs (T, P) with T P dividing M, in the order of T then P ascending
            const std::vector<i64> ds = divisors(std::llabs(M));
            for (i64 T : ds)
                for (i64 P : ds) {
                    if ((std::llabs(M) / T) % P != 0) continue;
                    const i64 rest = M / (T * P);
                    // rest is P * B - Q * A, so Q must come out whole. For A = 3, B = 1, s = 1 and
                    // Zp = -1, M is -4; T = 2, P = 1 gives rest = -2 and Q = (1 + 2) / 3 = 1.
                    if ((rest - B * P) % A == 0) solve_u(Zp, Vp, A, s, B, T, P, (B * P - rest) / A);
                }
        }
        return;
    }
    if (B != 1 && B != -1) {
        EQUATION_ERROR("A and B must be relatively prime.  N(A, B) = N(0, 1)");
        return;
    }
    if (Z == 0) return;
    // With A = 0 and B taken as 1 the condition shrinks to T * P * P = z, and Q follows from V
    // instead. For z = 4 the pairs are T = 1, P = 2 and T = 4, P = 1. The inverse e is run as well
    // unless it equals Vp, which would repeat the work.
    const i64 z = std::llabs(Z), Vp = Z < 0 ? -V : V, e = inverse_mod(V, Z);
    struct Case {
        i64 W, s;
        bool run;
    };
    const Case cases[] = {{Vp, 1, true}, {e, 1, e != Vp}, {Vp, -1, true}, {e, -1, e != Vp}};
    const std::vector<i64> ds = divisors(z);
    for (const Case& c : cases) {
        if (!c.run) continue;
        for (i64 T : ds)
            for (i64 P : ds)
                if (T * P * P == z && (c.W - c.s) % (T * P) == 0)
                    solve_u(z, c.W, 0, c.s, 1, T, P, (c.W - c.s) / (T * P));
    }
}

// N counts from 0, while titles and messages show N + 1. Skipped duplicates get no number, so
// numbers run without gaps over what can be shown.
void present_solution(i64 N, i64 i, i64 j) {
    int count = 0;
    for (SolutionRecord& r : S.records) r.index = (!S.ignore || !r.duplicate) ? count++ : -1;
    S.go_on = true;
    if (count == 0) {
        std::string text;
        if (S.x_mode) {
            queue_command_lines(
                format("scenery init\ntxt init\ntxt on\ntxt centre\ntxt fcolour hsv:102/.6/.6\ntxt fill "
                       "on\ntxt font 4\ntxt c 150 \"find path between N(%lld/%lld) and N(%lld/%lld)\" "
                       "\"quorvix 3drp short %lld %lld %lld %lld\"\n",
                       S.A, S.B, S.Z, S.V, S.A, S.B, S.Z, S.V));
            text = format(
                "It is not possible to convert N(%lld/%lld) into N(%lld/%lld) via a "
                "single crossing change.",
                S.A, S.B, S.Z, S.V);
        } else {
            const i64 d = S.f2 * S.g1 - S.f1 * S.g2;
            // Only in these cases is the answer a definite no; otherwise the text admits that
            // solutions may have been missed.
            if (std::llabs(d) >= 2 || (S.A == 1 && S.Z % 2 == 0 && (S.V == 1 || S.V == -1)))
                text = format(
                    "It is not possible to convert N(%lld/%lld) into N(%lld/%lld) by "
                    "an (%lld/%lld, %lld/%lld) move.",
                    S.A, S.B, S.Z, S.V, S.f1, S.g1, S.f2, S.g2);
            else
                text = "No solution found, but Quorvix-R may not find all solutions in this case.";
        }
        present_failure(text);
        return;
    }
    if (N < 0 || N >= count) {
        present_failure(format("Solution requested (%lld) out of range 1 to %d", N + 1, count));
        return;
    }
    SolutionRecord* found = nullptr;
    for (SolutionRecord& r : S.records)
        if (r.index == N) found = &r;
    SolutionRecord& r = *found;
    queue_command_lines(format("tsolver new %d %d %c %c\n", count, r.type, r.letter1, r.letter2));
    if (r.type == 2)
        queue_command_lines(
            format("tsolver title \"Solution #%lld of %d for %c = %lld, %c = %lld: "
                   "A = %lld, B = %lld, Z = %lld, V = %lld\"\n",
                   N + 1, count, r.letter1, i, r.letter2, j, r.A, r.B, r.Z, r.V));
    else
        queue_command_lines(
            format("tsolver title \"Solution #%lld of %d for %c = %lld: A = %lld, "
                   "B = %lld, Z = %lld, V = %lld\"\n",
                   N + 1, count, r.letter1, i, r.A, r.B, r.Z, r.V));
    if (!add_title(r, version_title())) return;
    if (S.filter && !S.x_mode && !add_title(r, format("Filtering f2/g2 to %lld/%lld", S.f2, S.g2))) return;
    for (const std::string& t : r.titles) queue_command_lines(format("tsolver title \"%s\"\n", t.c_str()));
    queue_command_lines(format("tsolver eqbox \"%s\" \"%s\"\n", r.top_left.c_str(), r.top_right.c_str()));
    for (const std::string& t : r.top) queue_command_lines(format("tsolver annote \"%s\"\n", t.c_str()));
    queue_command_lines(
        format("tsolver eqbox \"%s\" \"%s\"\n", r.bottom_left.c_str(), r.bottom_right.c_str()));
    for (const std::string& t : r.bottom) queue_command_lines(format("tsolver annote \"%s\"\n", t.c_str()));
}

}  // namespace

// Takes A, B, Z, V, f1, g1, f2, g2, N, i, j and, if there is a twelfth value, the flags. The range
// check covers the first eleven. It returns false on bad input, on an error while solving and when
// there is no solution to show.
bool SolveFromParameters(const std::vector<int>& values) {
    clear_solver_error();
    S = Solver{};
    if (values.size() < 11) {
        RECORD_ERROR("too few arguments");
        return false;
    }
    for (size_t k = 0; k < 11; ++k)
        if (values[k] < -kSolverParameterLimit || values[k] > kSolverParameterLimit) {
            RECORD_ERROR("parameters must lie between -10000 and 10000");
            return false;
        }
    S.A = values[0];
    S.B = values[1];
    S.Z = values[2];
    S.V = values[3];
    S.f1 = values[4];
    S.g1 = values[5];
    S.f2 = values[6];
    S.g2 = values[7];
    S.N = values[8];
    S.i = values[9];
    S.j = values[10];
    S.letter = 'R';
    if (values.size() > 11) {
        S.flags = values[11];
        if (S.flags & kSolverZeroOption) S.zero = true;
        // Both crossing-change options override the given fractions with 1/1 and 1/-1 and turn the
        // filter on; this one also hides duplicates and the general formulas.
        if (S.flags & kSolverCrossingChangeX) {
            S.f1 = S.g1 = S.f2 = 1;
            S.g2 = -1;
            S.ignore = S.x_mode = S.filter = true;
            S.letter = 'X';
        }
        if (S.flags & kSolverCrossingChangeR) {
            S.f1 = S.g1 = S.f2 = 1;
            S.g2 = -1;
            S.filter = true;
        }
        if (S.flags & kSolverFilter) S.filter = true;
        if (S.flags & kSolverDebug) S.debug = true;
        if (S.flags & kSolverIgnoreDuplicates) S.ignore = true;
    }
    solve_all_families(S.A, S.B, S.Z, S.V);
    if (failed()) return false;
    queue_command_lines(
        format("%% A=%lld B=%lld Z=%lld V=%lld f1=%lld g1=%lld filter=%d f2=%lld "
               "g2=%lld N=%lld i=%lld j=%lld flags=%d",
               S.A, S.B, S.Z, S.V, S.f1, S.g1, S.filter ? 1 : 0, S.f2, S.g2, S.N, S.i, S.j, S.flags));
    queue_command_lines(
        format("%% ignore=%d filter_f2g2=%d, Quorvix-%c", S.ignore ? 1 : 0, S.filter ? 1 : 0, S.letter));
    present_solution(S.N, S.i, S.j);
    return !failed();
}

// A reference to the live list, whose contents are replaced by the next solve; copy the lines if
// running them may start another.
const std::vector<std::string>& solver_command_lines() { return S.lines; }
// Counts duplicates too, so it can exceed the number of solutions shown.
int solver_record_count() { return int(S.records.size()); }
// With the filter on, this and the next hold values that the solver worked out, not the ones
// passed in.
int solver_current_i() { return int(S.i); }
int solver_current_j() { return int(S.j); }
