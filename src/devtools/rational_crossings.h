// The crossing number of the rational knot or tangle p/q: the sum of the partial
// quotients of |p|/|q|.
#pragma once

// 0 for 1/1 and when one of p, q is 0; (0, 0) reports "!Nxings (0, 0) called".
int Nxings(int p, int q);

struct Point;
// Appends the straight open component a-b to the link when two bead slots and one
// component slot are free (silently nothing otherwise), then recolours the components.
// Always 0.
double test_new_comp(const Point& a, const Point& b);
