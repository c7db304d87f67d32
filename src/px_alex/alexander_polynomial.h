// The Alexander polynomial of a knot diagram, exactly.
//
// Arc j runs from under-crossing j to under-crossing j+1 (cyclically, arc 0 is arc n).
// Crossing i meets the incoming under arc i-1, the outgoing under arc i and the over arc
// m-1. Its row of the n x n matrix holds 1-t at the over arc, and t at the incoming and
// -1 at the outgoing under arc for sign +1, -1 and t for sign -1 (entries of one column
// add). The polynomial is the determinant of the minor without the last row and column,
// divided by the highest power of t dividing it and signed so that its value at 1 is 1.
//
// The determinant is found modulo primes below 2^31: with the matrix M(t) = M(1) +
// (t-1) B, where M(1) is bidiagonal with determinant +-1, det M(t) = det M(1) *
// det(I + (t-1) C), C = M(1)^-1 B, whose coefficients come from the characteristic
// polynomial of C (Hessenberg form). The residues are joined by the Chinese remainder
// theorem over enough primes for Hadamard's bound on the coefficients.
#pragma once

#include <string>
#include <vector>

#include "alexander_input.h"

// The coefficients from the constant term up, as decimal integers (at least one).
std::vector<std::string> alexander_polynomial(const AlexanderInput& input);

// |polynomial(value)| as a decimal integer.
std::string alexander_absolute_value(const std::vector<std::string>& coefficients, long value);

// The polynomial written out in t: "1-t+t^2".
std::string alexander_polynomial_text(const std::vector<std::string>& coefficients);

// Input for Maple (maple true) or Mathematica that prints the coefficient list and the
// determinant on lines beginning "Plexorum poly is " and "Plexorum Det = ".
std::string alexander_algebra_input(const std::vector<std::string>& coefficients, bool maple);
