/*
 * Keeps one registry of hooks per point of the step and calls a point's entries in turn, with each
 * name held at one point at most, so that removal needs the name alone.
 */
#include "physics/step_hooks.h"

using namespace physics;

namespace physics {
void (*graph_step_hook)(int) = nullptr;
}  // namespace physics

namespace {

NamedRegistry<StepHook> hooks_at[(int)StepPoint::kCount];

bool name_taken(const std::string& name) {
    for (const auto& registry : hooks_at)
        if (registry.find(name)) return true;
    return false;
}

}  // namespace

bool add_step_hook(StepPoint point, const std::string& name, StepHook hook, int rank) {
    // kCount is the array's size, not a point, and a null hook would be called by run_step_hooks.
    if (point >= StepPoint::kCount || !hook) return false;
    return added_or_reported(!name_taken(name) && hooks_at[(int)point].add(name, hook, rank), name);
}

bool remove_step_hook(const std::string& name) {
    for (auto& registry : hooks_at)
        if (registry.remove(name)) return true;
    return false;
}

const NamedRegistry<StepHook>& step_hooks(StepPoint point) { return hooks_at[(int)point]; }

void run_step_hooks(StepPoint point) {
    for (const auto& item : hooks_at[(int)point].items()) item.entry();
}
