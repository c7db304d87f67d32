// Programs of the tangle calculator as the `tangle` command takes them (its word, with
// literals): whatever is accepted or refused, the stack grows at most linearly with
// the program, every tangle's links are mutual and the link it copies is sound. The first byte
// chooses the calculator's mode (results kept on the stack) or the plain command.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "model/bead_store.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_chains.h"

namespace {

bool links_mutual() {
    for (Tangle* t = tangles::tangle_stack_top; t; t = t->next)
        for (TangleBead* b = t->head; b; b = b->next) {
            if (b->a && b->a->a != b && b->a->b != b) return false;
            if (b->b && b->b->a != b && b->b->b != b) return false;
        }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool mode = data[0] & 1;
    const std::string text = fuzz::input_text(data + 1, size - 1, 258);
    if (fuzz::is_skipped_input(text)) return 0;
    fuzz::begin_input();
    reset_tangle_literal();
    set_tcalc_mode(mode);
    run_tcalc_string(text.c_str());
    // Each character adds a few dozen beads, a literal at most the store's capacity, and
    // a duplicate is refused beyond it: the stack grows with the program's length, never
    // by doubling.
    const long long bound =
        (static_cast<long long>(text.size()) / 2 + 2) * model::bead_capacity + 60LL * text.size();
    fuzz::require(tangles::tangle_stack_beads <= bound, "tangle_program", "a stack that grew by doubling");
    fuzz::require(links_mutual(), "tangle_program", "a one-sided link");
    fuzz::require_consistent_store("a tangle program");
    set_tcalc_mode(0);
    clear_tangle_stack();
    fuzz::end_input();
    return 0;
}
