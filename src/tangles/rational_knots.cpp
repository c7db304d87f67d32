/*
 * Builds one table of fractions p/q grouped by crossing number and looks fractions and names up in
 * it. Blocks up to 10 crossings are parsed from literal text, those from 11 to 13 are generated
 * from continued fractions, and the markers are laid in last. rational_knot_table runs these steps
 * once, on first use, and the name map is built from its result, also once. Because slot numbers
 * serve as indices elsewhere, the order of the text and of the generator loops is part of the
 * data: reordering either moves knots to other slots.
 */
#include "tangles/rational_knots.h"

#include <cstdio>
#include <cstring>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

struct Block {
    int crossings;
    int start;
    int end;  // one past the last slot
};
// Each block ends where the next one starts, and the last ends at kRationalKnotSlots. A block may
// be larger than its list: 6 crossings own slots 8 to 15 but the text gives five fractions, so 13
// to 15 stay 0/0.
constexpr Block kBlocks[] = {{0, 0, 1},      {3, 1, 3},      {4, 3, 4},      {5, 4, 8},
                             {6, 8, 16},     {7, 16, 32},    {8, 32, 80},    {9, 80, 146},
                             {10, 146, 277}, {11, 277, 459}, {12, 459, 800}, {13, 800, 1504}};

// The blocks up to 10 crossings in the order of the standard knot table: a chiral knot
// and then its mirror image, an amphichiral knot alone; "m<p>" is a knot that is not
// rational, two marker slots of determinant p.
constexpr const char* kTabulated[] = {
    "3/1 3/2",
    "5/3",
    "5/1 5/4 7/5 7/4",
    "9/7 9/5 11/4 11/7 13/8",
    "7/1 7/6 11/9 11/6 13/10 13/9 15/4 15/11 17/7 17/10 19/11 19/12 21/8 21/13",
    "13/11 13/7 17/6 17/11 17/13 19/5 19/14 m21 23/10 23/13 23/18 23/14 25/14 25/16 25/18 "
    "m27 27/19 27/17 29/17 29/18 29/11 31/12 31/19 m33 m35 m37 m45 m3 m9 m15",
    "9/1 9/8 15/13 15/8 19/16 19/13 21/17 21/16 23/6 23/17 27/11 27/16 29/13 29/16 31/17 "
    "31/20 31/9 31/22 33/10 33/23 33/26 33/19 35/27 35/22 37/26 37/27 37/14 37/23 39/22 "
    "39/23 39/14 39/25 41/29 41/24 41/16 41/25 41/15 41/26 43/18 43/25 45/19 45/26 47/34 "
    "47/29 49/31 49/30 55/21 55/34",
    "17/15 17/9 23/8 23/15 25/21 25/19 27/7 27/20 33/28 33/20 37/16 37/21 43/35 43/27 29/6 "
    "29/23 39/32 39/28 45/17 45/28 43/13 43/30 47/36 47/30 53/41 53/31 57/22 57/35 43/34 "
    "43/24 47/37 47/33 41/32 55/23 55/32 51/14 51/37 35/16 35/19 45/31 45/29 49/34 49/36 "
    "59/23 59/36 55/39 55/31 65/24 65/41 61/17 61/44 71/50 71/44 53/19 53/34 63/26 63/37 "
    "67/49 67/41 57/25 57/32 69/50 69/40 65/47 37/20 37/24 49/27 49/29 51/20 51/31 53/30 "
    "59/25 59/34 61/22 61/39 75/44 75/46 71/41 71/45 81/31 81/50 73/46 79/30 79/49 89/55",
};

// True when q and q2 name the same knot of determinant p (equal, or inverse mod p).
bool same_knot(int64_t p, int64_t q, int64_t q2) { return q == q2 || (q * q2) % p == 1; }

// Appends the fractions of the generation rule for n crossings: odd part counts, the
// compositions of each in lexicographic order, links and repeats left out.
void append_generated(int n, std::vector<std::pair<int, int>>& block) {
    std::vector<int> parts;
    auto visit = [&](auto&& self, int remaining, int left) -> void {
        if (left == 0) {
            // The last part is tried at every value too; only the one that uses up the remaining
            // crossings gets past this test.
            if (remaining != 0) return;
            // a1 + 1/(a2 + 1/(... + 1/ak)), from the innermost term out
            int64_t p = parts.back(), q = 1;
            // With n = 4 and parts 1,1,2 the pair p/q runs 2/1, 3/2, 5/3. Parts 1,2,1 give 4/3,
            // dropped as even, and 2,1,1 give 5/2, dropped as a repeat of 5/3 because 2*3 = 6
            // leaves 1 modulo 5.
            for (int i = int(parts.size()) - 2; i >= 0; --i) {
                const int64_t p2 = parts[size_t(i)] * p + q;
                q = p;
                p = p2;
            }
            const int64_t g = std::gcd(p, q);
            p /= g;
            q /= g;
            // An even numerator belongs to a link of two components, not to a knot.
            if (p % 2 == 0) return;
            for (const auto& [p2, q2] : block)
                if (p2 == p && same_knot(p, q, q2)) return;
            block.emplace_back(int(p), int(q));
            return;
        }
        // The upper bound keeps at least 1 for each of the left - 1 parts still to come.
        for (int a = 1; a <= remaining - (left - 1); ++a) {
            parts.push_back(a);
            self(self, remaining - a, left - 1);
            parts.pop_back();
        }
    };
    // Odd counts miss no fraction: a last part a above 1 can be split into a-1 and 1, and a last 1
    // merged into the part before it, with the same sum. So 1+1/2 and 1+1/(1+1/1) are both 3/2.
    for (int k = 1; k <= n; k += 2) visit(visit, n, k);
}

}  // namespace

int rational_block_start(int crossings) {
    for (const Block& b : kBlocks)
        if (b.crossings == crossings) return b.start;
    return -1;
}

int rational_block_end(int crossings) {
    for (const Block& b : kBlocks)
        if (b.crossings == crossings) return b.end;
    return -1;
}

bool is_rational_slot(const RationalKnotTable& table, int slot) {
    if (slot < 0 || slot >= kRationalKnotSlots) return false;
    const int p = table.numerators[size_t(slot)], q = table.denominators[size_t(slot)];
    return q != kMarkerDenominator && !(p == 0 && q == 0);
}

void fill_rational_knot_table(RationalKnotTable& table) {
    table.numerators.fill(0);
    table.denominators.fill(0);
    // Slot 0 is the unknot, the whole block of crossing number 0.
    table.numerators[0] = 1;
    table.denominators[0] = 1;
    for (int c = 3; c <= 10; ++c) {
        int slot = rational_block_start(c);
        const char* text = kTabulated[c - 3];
        while (*text != '\0') {
            while (*text == ' ') ++text;
            int p = 0, q = 0, used = 0;
            // sscanf does not count %n in its result, so 1 and 2 mean complete matches, and used
            // then tells how far to advance. A fraction fails at the literal m before anything is
            // stored.
            if (std::sscanf(text, "m%d%n", &p, &used) == 1) {
                slot += 2;  // the markers' slots, filled by add_table_markers
            } else if (std::sscanf(text, "%d/%d%n", &p, &q, &used) == 2) {
                table.numerators[size_t(slot)] = p;
                table.denominators[size_t(slot)] = q;
                ++slot;
            } else {
                break;
            }
            text += used;
        }
    }
    for (int c = 11; c <= 13; ++c) {
        std::vector<std::pair<int, int>> block;
        append_generated(c, block);
        int slot = rational_block_start(c);
        for (const auto& [p, q] : block) {
            // Surplus results must not run into the next block or past the arrays; a shorter list
            // leaves 0/0 padding.
            if (slot >= rational_block_end(c)) break;
            table.numerators[size_t(slot)] = p;
            table.denominators[size_t(slot)] = q;
            ++slot;
        }
    }
}

void add_table_markers(RationalKnotTable& table) {
    // This walk counts slots as fill_rational_knot_table does, one for a fraction and two for a
    // marker, and the two must stay in step. m21 follows seven fractions in the block starting at
    // 32, so it lands in slots 39 and 40.
    int slot = rational_block_start(8);
    const char* text = kTabulated[8 - 3];
    while (*text != '\0') {
        while (*text == ' ') ++text;
        int p = 0, q = 0, used = 0;
        if (std::sscanf(text, "m%d%n", &p, &used) == 1) {
            for (int i = 0; i < 2; ++i) {
                table.numerators[size_t(slot + i)] = p;
                table.denominators[size_t(slot + i)] = kMarkerDenominator;
            }
            slot += 2;
        } else if (std::sscanf(text, "%d/%d%n", &p, &q, &used) == 2) {
            ++slot;
        } else {
            break;
        }
        text += used;
    }
}

const RationalKnotTable& rational_knot_table() {
    static const RationalKnotTable table = [] {
        RationalKnotTable t;
        // Filling clears both arrays, so the markers have to come second.
        fill_rational_knot_table(t);
        add_table_markers(t);
        return t;
    }();
    return table;
}

int find_rational_knot(const RationalKnotTable& table, int& p, int& q, bool& ok, std::string& error) {
    if (p < 0) {
        p = -p;
        q = -q;
    }
    for (int slot = 0; slot < kRationalKnotSlots; ++slot) {
        const int64_t P = table.numerators[size_t(slot)], Q = table.denominators[size_t(slot)];
        if (P == 0 || Q == kMarkerDenominator || Q == 0) continue;
        // Cross-multiplying in 64 bits compares the ratios without dividing, so 6/2 finds the slot
        // of 3/1; q is left as given.
        if (int64_t(q) * P == int64_t(p) * Q) return slot;
        // The same knot has q equal to Q or inverse to it modulo p. 5/2 meets 5/3 in slot 3: 2*3 -
        // 1 = 5 is divisible by 5, so q becomes 3. Comparing with zero also works for negative
        // remainders.
        if (P == p && p != 0 && ((q - Q) % p == 0 || (int64_t(q) * Q - 1) % p == 0)) {
            q = int(Q);
            return slot;
        }
    }
    char text[96];
    std::snprintf(text, sizeof text, "rational knot %d/%d not found in database", p, q);
    error = text;
    // The result 0 is also the unknot's slot, so callers must check ok. Success does not set it,
    // so it has to be true going in.
    ok = false;
    return 0;
}

const KnotNameEntry* find_knot_name_entry(int p, int q) {
    // Every knot slot is a key; those up to 10 crossings carry their catalogue name,
    // later ones read as S(p,q).
    static const std::unordered_map<int64_t, KnotNameEntry> names = [] {
        std::unordered_map<int64_t, KnotNameEntry> m;
        const RationalKnotTable& t = rational_knot_table();
        for (int slot = 0; slot < kRationalKnotSlots; ++slot) {
            if (!is_rational_slot(t, slot)) continue;
            const int32_t P = t.numerators[size_t(slot)], Q = t.denominators[size_t(slot)];
            // The cast to uint32_t keeps a negative q from spreading its sign bits over p in the
            // upper half of the key.
            m[int64_t(P) << 32 | uint32_t(Q)] = KnotNameEntry{P, Q, 0, 0, false};
        }
        static const KnotNameEntry kCatalogueNames[] = {
#include "tangles/rational_knot_names.inc"
        };
        for (const KnotNameEntry& e : kCatalogueNames) {
            const auto it = m.find(int64_t(e.p) << 32 | uint32_t(e.q));
            // A catalogue row replaces an existing entry only; a row whose fraction has no slot
            // adds no key.
            if (it != m.end()) it->second = e;
        }
        return m;
    }();
    // The pair must match exactly: 5/3 is a key and 5/2 is not, though they are the same knot.
    // find_rational_knot turns the second into the first. The map does not change once built, so
    // the returned pointer stays valid.
    const auto it = names.find(int64_t(p) << 32 | uint32_t(q));
    return it == names.end() ? nullptr : &it->second;
}

namespace {

bool format_name(std::string& name, std::string* command, int flags, int p, int q, bool title) {
    const KnotNameEntry* entry = find_knot_name_entry(p, q);
    if (entry == nullptr) return false;
    char text[96];
    if (entry->index > 0) {
        const int c = entry->crossings, k = entry->index;
        if (title)
            std::snprintf(text, sizeof text, entry->star ? "%d/%d (%d.%d*)" : "%d/%d (%d.%d)", p, q, c, k);
        else
            std::snprintf(text, sizeof text, entry->star ? "%d/%d  %d.%d*" : "%d/%d  %d.%d", p, q, c, k);
    } else {
        std::snprintf(text, sizeof text, "S(%d,%d)", p, q);
    }
    // The buffer is reused for the command, so the name takes its copy first.
    name = text;
    if (command != nullptr) {
        // A starred entry is tabulated as the mirror image, so its catalogue command reflects the
        // knot after loading it.
        if ((flags & kKnotNameCatalogue) && entry->index > 0)
            std::snprintf(text, sizeof text, entry->star ? "load %d.%d;refl z" : "load %d.%d",
                          entry->crossings, entry->index);
        else
            std::snprintf(text, sizeof text, "tangle (%d/%d)", p, q);
        *command = text;
    }
    return true;
}

}  // namespace

bool format_knot_name(std::string& name, std::string* command, int flags, int p, int q) {
    return format_name(name, command, flags, p, q, false);
}

bool format_title_name(std::string& name, int p, int q) { return format_name(name, nullptr, 0, p, q, true); }
