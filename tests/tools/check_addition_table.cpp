// Prints CheckAddition(a, b, c, d, e, f) for the oracle's sweep: every a/b and c/d in
// lowest terms with |a|, |c| <= 7 and 1 <= b, d <= 4, and every e/f with e = ad + bc
// and f in lowest terms from 0 to |e| - 1 (f = 1 for e = 0). One line per case:
// "a b c d e f result".
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "tangles/rational.h"

int main() {
    for (int a = -7; a <= 7; a++)
        for (int b = 1; b <= 4; b++) {
            if (std::gcd(a, b) != 1) continue;
            for (int c = -7; c <= 7; c++)
                for (int d = 1; d <= 4; d++) {
                    if (std::gcd(c, d) != 1) continue;
                    const int e = a * d + b * c;
                    const int m = std::abs(e);
                    for (int f = 0; f < (m ? m : 2); f++) {
                        if (std::gcd(e, f) != 1) continue;
                        std::printf("%d %d %d %d %d %d %d\n", a, b, c, d, e, f, CheckAddition(a, b, c, d, e, f));
                    }
                }
        }
    return 0;
}
