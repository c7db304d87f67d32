#include "tangles/tfold.h"

#include <numeric>

namespace {

std::string tfold_error;

// One call's walk over a level: the compositions of the level whose first part is not
// 1, in zoo order (the one-part composition first, then the first part falling), built
// one at a time. A run of compositions that the skip passes over whole is stepped over
// without being built, which spends the same skip as visiting them one by one.
struct LevelWalk {
    std::vector<TangleFraction>& out;
    int limit;
    int64_t& skip;
    int parts[64];

    bool full() const { return int(out.size()) >= limit; }

    void add(int64_t p, int64_t q) {
        if (skip > 0) {
            --skip;
        } else if (!full()) {
            out.push_back({int32_t(p), int32_t(q)});
        }
    }

    void emit(int count) {
        if (skip > 3) {
            skip -= 4;
            return;
        }
        int64_t e = parts[0], d = 1;
        for (int i = 1; i < count; ++i) {
            const int64_t e2 = d + e * parts[i];
            d = e;
            e = e2;
        }
        const int64_t g = std::gcd(e, d);
        e /= g;
        d /= g;
        add(e, d);
        add(-e, d);
        add(d, e);
        add(-d, e);
    }

    // parts[0..depth) are fixed; the compositions of remaining follow them.
    void visit(int depth, int remaining) {
        if (full()) return;
        if (remaining == 0) {
            emit(depth);
            return;
        }
        const int64_t count = int64_t(1) << (remaining - 1);
        if (skip >= 4 * count) {
            skip -= 4 * count;
            return;
        }
        for (int m = remaining; m >= 1 && !full(); --m) {
            parts[depth] = m;
            visit(depth + 1, remaining - m);
        }
    }
};

}  // namespace

std::vector<TangleFraction> tfold_generate_fractions(int limit, int64_t skip, bool& ok) {
    std::vector<TangleFraction> fractions;
    if (limit < 1 || limit > 102 || skip < 0 || skip > kTfoldMaxSkip) {
        tfold_error = "invalid arguments";
        ok = false;
        return fractions;
    }
    ok = true;
    LevelWalk walk{fractions, limit, skip, {}};
    for (int c = 0; !walk.full(); ++c) {
        const int64_t size = c < 2 ? 2 : int64_t(1) << c;
        if (skip >= size) {
            skip -= size;
            continue;
        }
        if (c == 0) {
            for (TangleFraction f : {TangleFraction{0, 1}, TangleFraction{1, 0}})
                if (!walk.full()) fractions.push_back(f);
        } else if (c == 1) {
            for (TangleFraction f : {TangleFraction{1, 1}, TangleFraction{-1, 1}})
                if (!walk.full()) fractions.push_back(f);
        } else {
            for (int m = c; m >= 2 && !walk.full(); --m) {
                walk.parts[0] = m;
                walk.visit(1, c - m);
            }
        }
    }
    return fractions;
}

std::string tfold_error_text() { return tfold_error; }
