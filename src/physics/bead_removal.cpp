#include "physics/bead_removal.h"

#include <cmath>

#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/relaxation.h"
#include "physics/relaxation_display.h"

namespace {

// Most positions the removal walk tests on its way to the midpoint.
constexpr long long kMostRemovalSteps = 1000;

}  // namespace

int bead_removal_is_clear(int b, int c) {
    const Point saved = model::bead_positions[b];
    const int prev = model::bead_prev[b], next = model::bead_next[b];
    Point m, step;
    point_midpoint(m, model::bead_positions[prev], model::bead_positions[next]);
    point_subtract(step, m, saved);
    const double distance = point_length(step);
    const double max_dr = prm::max_dr;
    if (distance > 0)
        point_scale(step, step, max_dr / distance);
    else
        step = Point{};
    // Without a positive step the walk could never end. The walk takes steps of
    // max-dr up to one step past the midpoint; a walk that would take more than
    // kMostRemovalSteps steps takes that many longer ones instead, so a far-out link
    // or a tiny max-dr answers at once.
    const double limit = max_dr > 0 ? distance + max_dr : 0.0;
    long long steps = 0;
    for (double travelled = max_dr; max_dr > 0 && travelled <= limit && steps <= kMostRemovalSteps;
         travelled += max_dr)
        steps++;
    if (steps > kMostRemovalSteps) {
        steps = kMostRemovalSteps;
        point_subtract(step, m, saved);
        point_scale(step, step, 1.0 / (double)(kMostRemovalSteps - 1));
    }
    for (long long k = 0; k < steps; k++) {
        prm::locdirty = prm::dirty = 1;
        point_add(model::bead_positions[b], model::bead_positions[b], step);
        if (!collision_check_move(model::bead_positions[b], b, next, c) ||
            !collision_check_move(model::bead_positions[b], b, prev, c)) {
            model::bead_positions[b] = saved;
            return 0;
        }
        if (prm::animal && core::graphics_on) draw_view_now();
    }
    if (collision_check_move(m, b, next, c) && collision_check_move(m, b, prev, c)) return 1;
    model::bead_positions[b] = saved;
    return 0;
}
