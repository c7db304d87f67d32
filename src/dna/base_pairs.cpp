/*
 * Holds the triads and base texts and sizes them to the bead store. The ensure functions do
 * nothing while the capacity is unchanged, so stored data survives repeated calls. After a change
 * they refill with empty entries and clamp the counter to the new length.
 */
#include "dna/base_pairs.h"

#include "core/output.h"
#include "model/bead_store.h"

using namespace dna;

namespace dna {
std::vector<BpTriad> bp_triad;
int triad_kounter = 0;
std::vector<std::optional<std::string>> atgc;
int atgc_kounter = 0;
}  // namespace dna

namespace {
// The capacities at the last allocation (-1: none yet).
int triad_capacity = -1;
int atgc_capacity = -1;
}  // namespace

void ensure_triad_array() {
    if (triad_capacity == model::bead_capacity) return;
    bp_triad.assign(static_cast<size_t>(model::bead_capacity), BpTriad{});
    triad_capacity = model::bead_capacity;
    if (triad_kounter > triad_capacity) triad_kounter = triad_capacity;
}

void ensure_atgc_table() {
    if (atgc_capacity == model::component_capacity) return;
    // Texts are in use from component 0, so the first empty slot ends the announcements.
    for (size_t c = 0; c < atgc.size() && atgc[c]; c++) print_printf("freeing %d\n", static_cast<int>(c));
    atgc.assign(static_cast<size_t>(model::component_capacity), std::nullopt);
    atgc_capacity = model::component_capacity;
    if (atgc_kounter > atgc_capacity) atgc_kounter = atgc_capacity;
}

void forget_base_pairs() {
    // Old entries stay in place; readers must stop at the counters.
    triad_kounter = 0;
    atgc_kounter = 0;
}
