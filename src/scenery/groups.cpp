/*
 * Keeps frozen copies of links as groups and draws them as coloured line loops that morph from a
 * first shape to a second. add_component_group splits the current link into two halves, stores
 * both and deletes the link. From then on draw_group advances the spin, has interpolate_group
 * blend the halves into `current`, and draws that. The `group` command sets the motion that later
 * draws act on, with times in program-clock seconds. Callers refer to a group by its place in
 * component_groups, which holds until `group init` empties the table.
 */
#include "scenery/groups.h"

#include <GL/gl.h>

#include <cmath>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/stopwatch.h"
#include "render/tile_renderer.h"

using namespace scenery;

namespace scenery {
std::vector<ComponentGroup> component_groups;
double group_line_width = 1;
}  // namespace scenery
// Set by the first attempt to add, even one that fails, and cleared by `group init`.
static bool groups_allocated = false;

// The search goes in table order, so of two groups with the same name the earlier one is found.
// Compare a miss with kNoGroup, which is a positive number, rather than testing for a negative
// result.
int index_of_group(const char* name) {
    for (size_t i = 0; i < component_groups.size(); i++)
        if (component_groups[i].name == name) return (int)i;
    return kNoGroup;
}

// Leaves `out` untouched when the index is out of range or the group has no name, so the caller
// should give it a value first. The result is the position at the last draw, not one set since.
void get_group_position(int index, Point& out) {
    if (index < 0 || index >= (int)component_groups.size() || component_groups[index].name.empty()) return;
    out = component_groups[index].drawn_position;
}

double get_rolling_offset(int index, double since) {
    if (index < 0 || index >= (int)component_groups.size()) return 0;
    const ComponentGroup& g = component_groups[index];
    // The length of arc a circle of the group's radius rolls off: 2 seconds at 90 degrees a second
    // is half a turn, which for radius 3 gives 9.42.
    return (program_clock_seconds() - since) * g.rotation_rate / 360 * 2 * M_PI * g.radius;
}

// Before the transition starts, `state` is left as it is, so a value set by hand holds. After that
// the clock decides: with start 10 and time 4, now = 11 gives 0.25, and from 14 on it stays at 1.
// A transition time of 0 jumps straight to 1.
void interpolate_group(ComponentGroup& g, double now) {
    if (g.transition_start < now && g.transition_time > 0)
        g.state = std::fmin(1.0, (now - g.transition_start) / g.transition_time);
    else if (g.transition_start < now)
        g.state = 1;
    // Bead i of the first half is paired with the bead beads_per_state places further on, so
    // `positions` must hold twice that many points.
    for (int i = 0; i < g.beads_per_state; i++)
        point_lerp(g.current[i], g.positions[i], g.positions[i + g.beads_per_state], g.state);
}

void draw_group(int index) {
    if (index < 0 || index >= (int)component_groups.size()) return;
    ComponentGroup& g = component_groups[index];
    if (g.name.empty()) return;
    const double now = program_clock_seconds();
    interpolate_group(g, now);
    // Saves the lighting switch and the line width changed below. The current colour is not among
    // the saved state, so the last component's colour remains set.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    // OpenGL applies the last transformation to the vertices first: the loops spin about their own
    // origin, move to `position`, and are then swung about the world origin by `angle`.
    glRotated(g.angle, g.axis.x, g.axis.y, g.axis.z);
    // The rate counts per second and the phase per draw: at rate 90, a draw 0.02 seconds after the
    // last one adds 1.8 degrees plus the whole phase.
    g.spin_angle += (now - g.last_update) * g.rotation_rate + g.rotation_phase;
    g.last_update = now;
    set_line_width((float)group_line_width);
    g.drawn_position = g.position;
    glTranslated(g.position.x, g.position.y, g.position.z);
    glRotated(g.spin_angle, g.spin_axis.x, g.spin_axis.y, g.spin_axis.z);
    // Offset of the component's first bead in `current`. With bead counts 30 and 50 the second
    // loop starts at 30.
    int start = 0;
    for (int c = 0; c < g.components_per_state; c++) {
        const Component& k = g.component_copies[c];
        glColor3d(k.rgb[0], k.rgb[1], k.rgb[2]);
        glBegin(GL_LINE_LOOP);
        for (int b = 0; b < g.bead_counts[c]; b++) {
            const Point& p = g.current[start + b];
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
        start += g.bead_counts[c];
    }
    glPopMatrix();
    glPopAttrib();
}

bool add_component_group(const char* name, int states) {
    if (!groups_allocated) {
        groups_allocated = true;
        print_printf("init_groups () NOT MEMORY MANAGED PROPERLY!!\n");
    }
    if (model::bead_count <= 2) {
        report_message("!nothing to add");
        return false;
    }
    if (states < 1) {
        report_message("!must have at least one state");
        return false;
    }
    // Relies on the test above, since a zero `states` would divide by zero here.
    if (model::component_count % states != 0) {
        report_formatted("!number of components (%d) must be multiple of number of states (%d)",
                         model::component_count, states);
        return false;
    }
    if (states != 2) {
        report_message("!can only handle 2 states for now!");
        return false;
    }
    if ((int)component_groups.size() >= kGroupTableSize) {
        report_formatted("!all %d groups are in use", kGroupTableSize);
        return false;
    }
    // Built aside, so a mismatch found below leaves both the table and the link unchanged.
    ComponentGroup g;
    const int half = model::component_count / 2;
    for (int c = 0; c < model::component_count; c++) {
        g.component_copies.push_back(model::component_table[c]);
        g.bead_counts.push_back(model::component_table[c].last_bead - model::component_table[c].first_bead +
                                1);
    }
    for (int i = 0; i < half; i++) {
        // Components pair up across the halves: counts 10, 20, 10, 20 pass, while 10, 10, 20, 20
        // are refused because component 0 meets component 2.
        if (g.bead_counts[i] != g.bead_counts[i + half]) {
            report_formatted("!number of beads (%d) is not equal to (%d)", g.bead_counts[i],
                             g.bead_counts[i + half]);
            return false;
        }
    }
    g.name = name;
    g.beads = model::bead_count;
    g.components = model::component_count;
    g.components_per_state = half;
    g.beads_per_state = model::bead_count / 2;
    for (int c = 0; c < model::component_count; c++)
        for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead; b++)
            g.positions.push_back(model::bead_positions[b]);
    g.current.resize(g.beads_per_state);
    g.created = g.last_update = program_clock_seconds();
    // Far enough ahead that no transition begins until `transform` sets a real start time.
    g.transition_start = g.created + 9999999.9;
    // The greatest distance from the origin, taken over the first state only.
    for (int i = 0; i < g.beads_per_state; i++) g.radius = std::fmax(g.radius, point_length(g.positions[i]));
    component_groups.push_back(std::move(g));
    // Must come last, because the copies above are read from the link being deleted.
    execute_command_string("delete all");
    return true;
}

namespace {

// The option words of `group N ...`, from word 2 of the line on.
void group_options(ComponentGroup& g, int index, const CommandArgs& line) {
    // Word 1 is the group's name. The cases step k over the numbers they have used, so the loop
    // lands on the next option word.
    for (int k = 2; k <= line.count(); k++) {
        // The case numbers below are places in this list, so a new word belongs at its end.
        const int option = match_option(line.word(k), {"axis", "raxis", "position", "angle", "rotation",
                                                       "transform", "state", "rolling", "info"});
        // Captures k by reference and counts from the option word, so the numbers must be read
        // before k moves on.
        auto number = [&](int j) { return line.real(k + j); };
        switch (option) {
            case 0:
                g.axis = Point{number(1), number(2), number(3)};
                k += 3;
                break;
            case 1:
                g.spin_axis = Point{number(1), number(2), number(3)};
                k += 3;
                break;
            case 2:
                g.position = Point{number(1), number(2), number(3)};
                k += 3;
                break;
            case 3:
                g.angle = number(1);
                k += 1;
                break;
            case 4:
                g.rotation_rate = number(1);
                g.rotation_phase = number(2);
                g.spin_angle = number(3);
                k += 3;
                break;
            case 5:
                // `transform 2 5` waits two seconds and then morphs for five.
                g.transition_start = program_clock_seconds() + number(1);
                g.transition_time = number(2);
                k += 2;
                break;
            case 6:
                // Lasts only while no transition has started; otherwise the next draw computes the
                // state afresh.
                g.state = number(1);
                k += 1;
                break;
            case 7:
                if (number(1) != 0) report_message("!rolling is not working!");
                k += 1;
                break;
            case 8:
                print_printf("Group %s (%d) in state %f (%d states)\n", g.name.c_str(), index, g.state,
                             g.states);
                print_printf("axis %f %f %f\n", g.axis.x, g.axis.y, g.axis.z);
                print_printf("rotation freq %f phase %f current %f\n", g.rotation_rate, g.rotation_phase,
                             g.spin_angle);
                break;
            default: report_formatted("!unknown option `%s'", line.word(k)); break;
        }
    }
}

COMMAND_HANDLER(group_command) {
    if (nargs < 1) {
        report_message("!no groups");
        return;
    }
    // Subcommands are tried before group names, so a group called `list` cannot be reached by its
    // name.
    const int word =
        match_option(words[1], {"add", "list", "reset", "rolling", "state", "width", "zerotime", "init"});
    switch (word) {
        case 0:
            if (!args.require(3, "!usage: group add NAME STATES")) return;
            // The numeric arrays are used one place lower than the words: in `group add NAME 2`
            // the 2 is the third word but ints[2].
            add_component_group(words[2], ints[2]);
            return;
        case 1:
            for (size_t i = 0; i < component_groups.size(); i++) {
                const ComponentGroup& g = component_groups[i];
                print_printf("#%d: %s ns %d nb %d nc %d ra %f\n", (int)i, g.name.c_str(), g.states, g.beads,
                             g.components, g.radius);
            }
            return;
        case 2:
            // The axis of `angle`, the radius and the transition times are kept.
            for (ComponentGroup& g : component_groups) {
                g.state = g.angle = g.rotation_rate = g.rotation_phase = g.spin_angle = 0;
                g.position = Point{};
                g.spin_axis = Point{0, 0, 1};
                g.rolling = 0;
            }
            group_line_width = 1;
            print_printf("groups reset\n");
            return;
        case 3: return;
        case 4:
            for (ComponentGroup& g : component_groups) g.state = nargs >= 2 ? doubles[1] : 0;
            return;
        case 5: group_line_width = nargs >= 2 ? doubles[1] : 1; return;
        case 6:
            for (ComponentGroup& g : component_groups) g.created = program_clock_seconds();
            return;
        case 7:
            component_groups.clear();
            groups_allocated = false;
            return;
        default: break;
    }
    if (!groups_allocated) {
        report_message("!no groups");
        return;
    }
    const int index = index_of_group(words[1]);
    if (index == kNoGroup) {
        report_formatted("!no group with name `%s'", words[1]);
        return;
    }
    group_options(component_groups[index], index, args);
}

}  // namespace

void register_group_commands() { register_command("group", group_command); }
