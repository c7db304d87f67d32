/*
 * Supplies the drawing of holder markers with two callbacks, one for the number of holders and one
 * for a holder's frame, which read the shared table at each call.
 */
#include "tangles/tangle_holder_markers.h"

#include "render/specials.h"
#include "tangles/tangle_holder_records.h"

using namespace tangles;

namespace {

int holder_count() { return tangle_holders ? tangle_holder_count : 0; }

// On false, *out is left unwritten.
bool holder_frame(int k, TangleHolderFrame* out) {
    if (!tangle_holders || k < 0 || k >= tangle_holder_count) return false;
    const TangleHolder& h = tangle_holders[k];
    *out = TangleHolderFrame{h.centre, h.radius, h.u, h.v, h.w};
    return true;
}

}  // namespace

void install_tangle_holder_marker_source() {
    render::special_element_slots.tangle_holder_count = holder_count;
    render::special_element_slots.tangle_holder_frame = holder_frame;
}
