// The table of rational (two-bridge) knots with up to 13 crossings: 1504 slots, each
// knot and each mirror image in a slot of its own, in blocks by crossing number at fixed
// starts. A slot holds p/q of a knot, 0/0 (empty) or p/-3 (a marker: the determinant p
// of an 8-crossing knot that is not rational). Slot numbers index the distance matrix.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int kRationalKnotSlots = 1504;
constexpr int kMarkerDenominator = -3;

struct RationalKnotTable {
    std::array<int32_t, kRationalKnotSlots> numerators{};
    std::array<int32_t, kRationalKnotSlots> denominators{};
};

// First slot of the block of c crossings (c = 0 or 3..13), and one past the block.
int rational_block_start(int crossings);
int rational_block_end(int crossings);
// True for a slot that holds a knot (neither empty nor a marker).
bool is_rational_slot(const RationalKnotTable& table, int slot);

// Fills the knot slots and leaves the markers and padding empty; then the markers.
void fill_rational_knot_table(RationalKnotTable& table);
void add_table_markers(RationalKnotTable& table);
// The whole table, filled once.
const RationalKnotTable& rational_knot_table();

// The slot of the knot p/q (p < 0 is read as -p/-q). A fraction of the same knot that
// is not the slot's own rewrites q to the slot's denominator. Not found: ok = false,
// error names the normalised fraction, and the result is 0.
int find_rational_knot(const RationalKnotTable& table, int& p, int& q, bool& ok, std::string& error);

// The name of table knot p/q ("p/q  c.k", "p/q  c.k*" or "S(p,q)") and, when command is
// given, the command that builds it; false when p/q is no key of the name table. Flags
// bit 0x100 asks for catalogue commands.
constexpr int kKnotNameCatalogue = 0x100;
bool format_knot_name(std::string& name, std::string* command, int flags, int p, int q);
// The same in the title form ("p/q (c.k)"), without a command.
bool format_title_name(std::string& name, int p, int q);

// One entry of the name table: index k at crossing number c (k = 0: no name); star when
// the tabulated knot is the mirror image of the fraction's knot.
struct KnotNameEntry {
    int32_t p;
    int32_t q;
    uint8_t crossings;
    uint8_t index;
    bool star;
};
// The entry for p/q, or nullptr when p/q is not a key.
const KnotNameEntry* find_knot_name_entry(int p, int q);
