// The base-pair store: one triad per bead and one base-letter text per component, each
// following the capacity of the bead store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/vector.h"

namespace dna {

// The frame of the base pair at a bead (w along the chain) and its base, 0..3 the
// place of its letter in "ATGC".
struct BpTriad {
    Point u, v, w;
    int32_t base_kind = 0;
};

// As many triads as the bead store has slots; triad_kounter are in use from bead 0.
extern std::vector<BpTriad> bp_triad;
extern int triad_kounter;
// As many text slots as the component store has; atgc_kounter are in use from
// component 0. An empty slot holds nothing (a text may be empty).
extern std::vector<std::optional<std::string>> atgc;
extern int atgc_kounter;

}  // namespace dna

// Makes the triad array as long as the bead store's capacity; a change of capacity
// drops every triad (a new zero-filled array).
void ensure_triad_array();
// Makes the text table as long as the component store's capacity; a change drops every
// text, each announced by "freeing %d".
void ensure_atgc_table();
// Drops the triads and texts in use (the array and table stay).
void forget_base_pairs();
