// Exact arithmetic on fractions p/q of 32-bit integers, as rational tangles and
// two-bridge links need it: inverses modulo a number, odd-length continued fractions,
// convergents, the equality test of N(a/b + c/d) with N(e/f), and the calculator
// program of a fraction. q = 0 is the infinity tangle; (0, 0) is invalid.
//
// The tangle-equation solver and the tangle calculator use the same routines with
// different policies (RationalPolicy): the solver allows 29 terms, records its errors in
// solver_error_text and may write zero as "_"; the calculator allows 19 terms and
// reports its errors at once.
#pragma once

#include <optional>
#include <string>

struct RationalPolicy {
    int max_terms;       // longest expansion (the next term fails it)
    bool record_errors;  // true: RecordSolverError; false: the reporter
    bool zero_as_flat;   // calculator strings write the zero tangle 0 as "_"
};
inline constexpr RationalPolicy kSolverRational{29, true, false};
inline constexpr RationalPolicy kSolverRationalFlatZero{29, true, true};
inline constexpr RationalPolicy kCalculatorRational{19, false, false};

// Room callers give an expansion.
constexpr int kExpansionRoom = 32;

namespace tangles {
// The last error recorded by a solver routine (a later error replaces it).
extern std::string solver_error_text;
}  // namespace tangles

// solver_error_text = message + " (line " + line + " file " + file + ")".
void RecordSolverError(const char* message, int line, const char* file);
// RecordSolverError("Quorvix mistake: " + message + "\n", line, file).
void ReportMistake(const char* message, int line, const char* file);
void clear_solver_error();

// x in 1..|b|-1 with a x = 1 (mod b); 1 for |b| = 1; for b = 0: a when a is 1 or -1.
// -9 when there is none.
int InverseMod(int a, int b);
// Writes the odd-length expansion of alpha/beta (all terms of the fraction's sign) into
// terms (room for kExpansionRoom) and gives the count, or 0 after an error.
int FractionExpand(int alpha, int beta, int* terms, const RationalPolicy& policy = kSolverRational);
// For an odd-length expansion: e/i the penultimate convergent, f/g the fraction itself.
// False after a recorded error.
bool Convergents(const int* terms, int n, int& e, int& i, int& g, int& f);
// 1 when N(a/b + c/d) equals N(e/f) with its chirality, -8 when not, 0 after an error.
int CheckAddition(int a, int b, int c, int d, int e, int f);
// The calculator program of p/q ("13*2*" for 9/4, "i" for q = 0), or nothing after an
// error (reported or recorded as the policy says).
std::optional<std::string> rational_to_tcalc_string(int p, int q,
                                                    const RationalPolicy& policy = kSolverRational);
