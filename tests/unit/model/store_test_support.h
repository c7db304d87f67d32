// Small links built with the store's own operations, a picture of the whole store
// for "nothing changed" checks, and the captured output of a command line.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/registration.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/snapshots.h"

namespace store_test {

inline void register_commands_once() {
    static bool done = false;
    if (done) return;
    done = true;
    register_all_commands();
}

// A fresh store of `beads` slots and `components` records, parameters at their defaults.
inline void fresh_store(int beads = 200, int components = 20) {
    release_store();
    reset_parameters();
    core::graphics_on = 0;
    allocate_beads(beads);
    allocate_components(components);
    clear_snapshots();
}

// Appends a component at bead_count from the points, as constructions do.
inline int add_component(const std::vector<Point>& points, bool closed, const char* name = "") {
    const int c = model::component_count;
    Component& k = model::component_table[c];
    k.first_bead = model::bead_count;
    for (const Point& p : points) model::bead_positions[model::bead_count++] = p;
    k.last_bead = model::bead_count - 1;
    k.closed = closed ? 1 : 0;
    set_component_name(k, name);
    rebuild_component_neighbours(c);
    model::component_count++;
    write_store_mirrors();
    return c;
}

// n points on a circle of the radius in the plane z = height.
inline std::vector<Point> circle(int n, double radius = 3.0, double height = 0.0, double x0 = 0.0) {
    std::vector<Point> p;
    for (int k = 0; k < n; k++) {
        const double a = 2 * M_PI * k / n;
        p.push_back(Point{x0 + radius * std::cos(a), radius * std::sin(a), height});
    }
    return p;
}

// n points on a straight line along x, spaced by the step.
inline std::vector<Point> line(int n, double step = 1.0, double y = 0.0) {
    std::vector<Point> p;
    for (int k = 0; k < n; k++) p.push_back(Point{k * step, y, 0.0});
    return p;
}

// Gives every bead distinct velocities, forces, reciprocal masses (and cluster
// bytes when the array exists) derived from its position, so that moved data can
// be traced back to its bead.
inline void tag_bead_data() {
    for (int b = 0; b < model::bead_count; b++) {
        const Point& p = model::bead_positions[b];
        model::bead_velocities[b] = Point{p.x + 100, p.y, p.z};
        model::bead_forces[b] = Point{p.x + 200, p.y, p.z};
        model::bead_rmass[b] = 1000 + p.x + 7 * p.y;
        if (model::bead_flags) model::bead_flags[b] = (int8_t)(b % 5 == 0);
    }
}

// True when every bead's data still carries its position's tag (the tag is linear in
// the position, so beads interpolated between two tagged beads carry it too; their
// forces are not set, so check_forces is off for them).
inline ::testing::AssertionResult bead_data_follows_positions(bool check_forces = true) {
    for (int b = 0; b < model::bead_count; b++) {
        const Point& p = model::bead_positions[b];
        const double tolerance = 1e-9;
        if (std::fabs(model::bead_velocities[b].x - (p.x + 100)) > tolerance ||
            std::fabs(model::bead_velocities[b].y - p.y) > tolerance)
            return ::testing::AssertionFailure() << "velocity of bead " << b << " belongs to another bead";
        if (check_forces && (model::bead_forces[b].x != p.x + 200 || model::bead_forces[b].y != p.y))
            return ::testing::AssertionFailure() << "force of bead " << b << " belongs to another bead";
        if (std::fabs(model::bead_rmass[b] - (1000 + p.x + 7 * p.y)) > tolerance)
            return ::testing::AssertionFailure()
                   << "reciprocal mass of bead " << b << " belongs to another bead";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult consistent() {
    std::string problem;
    if (store_is_consistent(&problem)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problem;
}

// Everything a refused edit must leave as it was.
struct StoreState {
    int beads = 0, components = 0, bead_slots = 0, component_slots = 0;
    std::vector<Point> positions, velocities, forces;
    std::vector<double> rmass;
    std::vector<int32_t> prev, next;
    std::vector<Component> records;

    static StoreState take() {
        StoreState s;
        s.beads = model::bead_count, s.components = model::component_count;
        s.bead_slots = model::bead_capacity, s.component_slots = model::component_capacity;
        s.positions.assign(model::bead_positions, model::bead_positions + model::bead_count);
        s.velocities.assign(model::bead_velocities, model::bead_velocities + model::bead_count);
        s.forces.assign(model::bead_forces, model::bead_forces + model::bead_count);
        s.rmass.assign(model::bead_rmass, model::bead_rmass + model::bead_count);
        s.prev.assign(model::bead_prev, model::bead_prev + model::bead_count);
        s.next.assign(model::bead_next, model::bead_next + model::bead_count);
        s.records.assign(model::component_table, model::component_table + model::component_count);
        return s;
    }
    ::testing::AssertionResult same_as_now() const {
        const StoreState now = take();
        if (beads != now.beads || components != now.components)
            return ::testing::AssertionFailure() << "counts changed: " << beads << "/" << components << " -> "
                                                 << now.beads << "/" << now.components;
        auto same_points = [](const std::vector<Point>& a, const std::vector<Point>& b) {
            for (size_t k = 0; k < a.size(); k++)
                if (a[k].x != b[k].x || a[k].y != b[k].y || a[k].z != b[k].z) return false;
            return true;
        };
        if (!same_points(positions, now.positions))
            return ::testing::AssertionFailure() << "positions changed";
        if (!same_points(velocities, now.velocities))
            return ::testing::AssertionFailure() << "velocities changed";
        if (!same_points(forces, now.forces)) return ::testing::AssertionFailure() << "forces changed";
        if (rmass != now.rmass) return ::testing::AssertionFailure() << "reciprocal masses changed";
        if (prev != now.prev || next != now.next)
            return ::testing::AssertionFailure() << "neighbours changed";
        for (size_t c = 0; c < records.size(); c++)
            if (std::memcmp(&records[c], &now.records[c], sizeof(Component)) != 0)
                return ::testing::AssertionFailure() << "record of component " << c << " changed";
        return ::testing::AssertionSuccess();
    }
};

// Standard output of running the line through the interpreter.
inline std::string run(const std::string& line) {
    ::testing::internal::CaptureStdout();
    execute_command_string(line.c_str());
    return ::testing::internal::GetCapturedStdout();
}

// Standard output of any piece of code.
template <class F>
std::string output_of(F&& fn) {
    ::testing::internal::CaptureStdout();
    fn();
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace store_test
