// The tangle-equation solver: which tangles U turn N(A/B) into N(Z/V) when the rational
// tangle f1/g1 of N(U + f1/g1) = N(A/B) is replaced by a rational tangle R, so that
// N(U + R) = N(Z/V)? It lists every family of solutions it finds (one parameter h, or
// two, i and k), and presents the one asked for as command lines for the front end.
#pragma once

#include <string>
#include <vector>

// Flag bits of the parameter list's twelfth value.
enum SolverFlag : int {
    kSolverFilter = 0x01,           // R must equal f2/g2
    kSolverDebug = 0x02,            // debug titles and annotations
    kSolverCrossingChangeX = 0x04,  // Quorvix-X: f1/g1 = 1/1, f2/g2 = 1/-1, leaner output
    kSolverIgnoreDuplicates = 0x08,
    kSolverCrossingChangeR = 0x10,  // the crossing change in the general variant
    kSolverZeroOption = 0x40,       // zeros outside parentheses written "_"
};

// Values a parameter may take: larger knots are outside what the search serves.
constexpr int kSolverParameterLimit = 10000;

// Solves for values A, B, Z, V, f1, g1, f2, g2, N, i, j [, flags]. True when no error was
// recorded (solver_error_text holds the last one otherwise).
bool SolveFromParameters(const std::vector<int>& values);
// The command lines of the last solve, in order.
const std::vector<std::string>& solver_command_lines();
// The number of solution families of the last solve (duplicates included).
int solver_record_count();
// The parameter values after the last solve (the filter may have set them).
int solver_current_i();
int solver_current_j();
