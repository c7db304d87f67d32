// The crossing number of the rational knot or tangle p/q: the sum of the partial
// quotients of |p|/|q|.
#pragma once

// 0 for 1/1 and when one of p, q is 0; (0, 0) reports "!Nxings (0, 0) called".
int Nxings(int p, int q);
