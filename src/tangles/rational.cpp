#include "tangles/rational.h"

#include <cstdio>
#include <cstdlib>

#include "core/output.h"

using namespace tangles;

namespace tangles {
std::string solver_error_text;
}  // namespace tangles

namespace {

constexpr const char* kUtilUnit = "quorvix/Quorvix-util";

// One error of the routines below, recorded or reported as the policy says; the
// reporter's form of an error begins with "!".
void rational_error(const RationalPolicy& policy, const char* text, int line) {
    if (policy.record_errors) {
        RecordSolverError(text, line, kUtilUnit);
    } else {
        std::string message = "!";
        message += text;
        report_message(message.c_str());
    }
}

}  // namespace

void RecordSolverError(const char* message, int line, const char* file) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, " (line %d file ", line);
    solver_error_text = message;
    solver_error_text += suffix;
    solver_error_text += file;
    solver_error_text += ")";
}

void ReportMistake(const char* message, int line, const char* file) {
    std::string text = "Quorvix mistake: ";
    text += message;
    text += "\n";
    RecordSolverError(text.c_str(), line, file);
}

void clear_solver_error() { solver_error_text.clear(); }

int InverseMod(int a, int b) {
    if (b == 0) return a == 1 || a == -1 ? a : -9;
    const long long m = std::llabs(static_cast<long long>(b));
    if (m == 1) return 1;
    long long r = static_cast<long long>(a) % m;
    if (r < 0) r += m;
    // extended Euclid on (r, m)
    long long old_r = r, cur_r = m, old_s = 1, cur_s = 0;
    while (cur_r != 0) {
        const long long q = old_r / cur_r;
        long long t = old_r - q * cur_r;
        old_r = cur_r;
        cur_r = t;
        t = old_s - q * cur_s;
        old_s = cur_s;
        cur_s = t;
    }
    if (old_r != 1) return -9;
    long long x = old_s % m;
    if (x <= 0) x += m;
    return static_cast<int>(x);
}

int FractionExpand(int alpha_in, int beta_in, int* terms, const RationalPolicy& policy) {
    // 64 bits inside: negating the smallest int must not wrap
    long long alpha = alpha_in, beta = beta_in;
    const bool solver = policy.record_errors;
    bool negative = false;
    if (alpha < 0 && beta < 0) {
        alpha = -alpha;
        beta = -beta;
    }
    if (alpha < 0 && beta >= 0) {
        if (beta == 0) {
            if (!solver) {
                terms[0] = -1;
                return 1;
            }
            terms[0] = 0, terms[1] = 1, terms[2] = -1;
            return 3;
        }
        negative = true;
        alpha = -alpha;
    } else {
        negative = beta < 0;
        if (alpha == 0) {
            terms[0] = 0;
            return 1;
        }
        if (beta < 0) beta = -beta;
        if (beta == 0) {
            if (!solver) {
                terms[0] = 1;
                return 1;
            }
            terms[0] = 0, terms[1] = -1, terms[2] = 1;
            return 3;
        }
    }
    int n = 0;
    terms[n++] = static_cast<int>(alpha / beta);
    long long r = alpha % beta, d = beta;
    while (r != 0) {
        if (n >= policy.max_terms) {
            if (solver)
                RecordSolverError("array length exceeded", __LINE__, kUtilUnit);
            else
                print_output_text("error\n");
            return 0;
        }
        terms[n++] = static_cast<int>(d / r);
        const long long next = d % r;
        d = r;
        r = next;
    }
    if (n % 2 == 0) {
        if (terms[n - 1] < 2) {
            char text[160];
            std::snprintf(text, sizeof text, "FractionExpand (): mistake (alpha = %lld, beta = %lld)\n",
                          alpha, beta);
            rational_error(policy, text, __LINE__);
            return 0;
        }
        if (n + 1 > kExpansionRoom) return 0;
        terms[n - 1] -= 1;
        terms[n++] = 1;
    }
    if (negative)
        for (int k = 0; k < n; k++) terms[k] = -terms[k];
    return n;
}

bool Convergents(const int* terms, int n, int& e, int& i, int& g, int& f) {
    if (n % 2 == 0 || n < 1) {
        RecordSolverError("n must be odd \n", __LINE__, kUtilUnit);
        return false;
    }
    if (n == 1) {
        e = 1, i = 0, g = 1, f = terms[0];
        return true;
    }
    // h(k-2), h(k-1) and k(k-2), k(k-1), starting from h(-1) = 1, k(-1) = 0
    long long h_prev = 1, h_cur = terms[0], k_prev = 0, k_cur = 1;
    for (int k = 1; k < n && k < 50; k++) {
        const long long h_next = terms[k] * h_cur + h_prev, k_next = terms[k] * k_cur + k_prev;
        h_prev = h_cur, h_cur = h_next, k_prev = k_cur, k_cur = k_next;
    }
    e = static_cast<int>(h_prev), i = static_cast<int>(k_prev), g = static_cast<int>(k_cur),
    f = static_cast<int>(h_cur);
    if (static_cast<long long>(e) * g - static_cast<long long>(f) * i != 1) {
        RecordSolverError("Math abxy mistake \n", __LINE__, kUtilUnit);
        return false;
    }
    return true;
}

int CheckAddition(int a, int b, int c, int d, int e, int f) {
    long long g = a == 0 ? (b == 1 || b == -1 ? b : -9) : InverseMod(b, a);
    long long h = 0;
    if (!(a == 0 && std::llabs(static_cast<long long>(b)) == 1)) {
        if (g < -1 || a == 0 || (b * g - 1) % a != 0) {
            RecordSolverError("Quorvix mistake:  pd-qj != -1\n", __LINE__, kUtilUnit);
            return 0;
        }
        h = (b * g - 1) / a;
    }
    const long long P = static_cast<long long>(a) * d + static_cast<long long>(b) * c;
    const long long Q = d * g + c * h;
    const long long l = P < 0 ? -Q : Q;
    const long long E = std::llabs(static_cast<long long>(e));
    if (e == 0 && P == 0 && std::llabs(static_cast<long long>(f)) == 1 && std::llabs(Q) == 1) return 1;
    if (E == std::llabs(P) && E != 0) {
        const long long fp = e < 0 ? -static_cast<long long>(f) : f;
        if ((fp - l) % E == 0 || (l * fp - 1) % E == 0) return 1;
    }
    return -8;
}

std::optional<std::string> rational_to_tcalc_string(int p, int q, const RationalPolicy& policy) {
    if (p == 0 && q == 0) {
        rational_error(policy, "rational_to_tcalc_string () called with arguments (0,0)", __LINE__);
        return std::nullopt;
    }
    if (q == 0) return std::string("i");
    int terms[kExpansionRoom];
    const int n = FractionExpand(p, q, terms, policy);
    if (n < 1) {
        rational_error(policy, "rational_to_tcalc_string (): bad value for length", __LINE__);
        return std::nullopt;
    }
    int negatives = 0;
    for (int k = 0; k < n; k++)
        if (terms[k] < 0) negatives++;
    const bool mirror = negatives > n - negatives;
    std::string out;
    for (int k = n - 1; k >= 0; k--) {
        const long long t = mirror ? -static_cast<long long>(terms[k]) : terms[k];
        if (t >= 0 && t <= 9) {
            out += static_cast<char>('0' + t);
            if (t == 0 && policy.zero_as_flat) out.back() = '_';
        } else {
            out += "(" + std::to_string(t) + ")";
        }
        if (k != n - 1) out += "*";
    }
    if (mirror) out += "z";
    return out;
}
