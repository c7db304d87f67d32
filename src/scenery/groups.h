// Component groups: the current link frozen into two states drawn as interpolated loops.
#pragma once

#include <string>
#include <vector>

#include "model/bead_store.h"
#include "model/vector.h"

constexpr int kGroupTableSize = 10124;
constexpr int kNoGroup = 10123;

struct ComponentGroup {
    std::string name;
    int states = 2, beads = 0, components = 0, components_per_state = 0, beads_per_state = 0;
    double state = 0;
    std::vector<Point> positions;  // all bead positions, state 0 first
    std::vector<Point> current;    // beads_per_state interpolated positions
    std::vector<int> bead_counts;
    std::vector<Component> component_copies;
    Point axis{0, 0, 1};
    double angle = 0, rotation_rate = 0, rotation_phase = 0, spin_angle = 0;
    Point spin_axis{0, 0, 1};
    double created = 0, last_update = 0;
    unsigned char rolling = 0;
    double radius = 0;
    Point position, drawn_position;
    double transition_start = 0, transition_time = 0;
};

namespace scenery {
// The table (empty until the first `add`).
extern std::vector<ComponentGroup> component_groups;
extern double group_line_width;
}  // namespace scenery

int index_of_group(const char* name);
void get_group_position(int index, Point& out);
double get_rolling_offset(int index, double since);
// Fills the group's current positions for its state (now: program-clock seconds).
void interpolate_group(ComponentGroup& g, double now);
void draw_group(int index);
// `group add NAME S`; true when a group was made (the link is then deleted).
bool add_component_group(const char* name, int states);
