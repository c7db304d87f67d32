/*
 * Builds, copies and moves knots held as lists of filaments. The building calls append to or
 * modify the last filament, so their order decides where data lands, and closing waits until
 * finish_filaments. Copying reuses the target's existing filaments, while moving hands the
 * containers over and empties the source.
 */
#include "model/knot.h"

#include <utility>

// ---- BKnot: the interface's default bodies do nothing

void BKnot::for_each_filament(FilamentCallback, void*) {}
int BKnot::filament_count() const { return 0; }
void BKnot::begin_filament() {}
void BKnot::add_point_to_last_filament(double, double, double) {}
void BKnot::set_filament_attribute(int) {}
void BKnot::set_filament_colour(const float*) {}
void BKnot::finish_filaments() {}

// ---- Knot value semantics

Knot& Knot::operator=(const Knot& other) {
    if (this == &other) return *this;
    name = other.name;
    meta_map = other.meta_map;
    // Pairwise in list order; surplus targets go, missing ones are appended as copies.
    auto t = filaments.begin();
    auto s = other.filaments.begin();
    for (; t != filaments.end() && s != other.filaments.end(); ++t, ++s) *t = *s;
    // At least one list has run out here: either this erases the surplus targets or the next loop
    // appends the missing ones, and with equal sizes neither does anything.
    filaments.erase(t, filaments.end());
    for (; s != other.filaments.end(); ++s) filaments.push_back(*s);
    meta_list = other.meta_list;
    flags = other.flags;
    return *this;
}

// The base is default-constructed, so its name and map are moved in the body. The explicit clears
// are needed because a moved-from standard container is only promised to be valid, not empty. The
// source keeps its flags.
Knot::Knot(Knot&& other) noexcept
    : BKnot(),
      filaments(std::move(other.filaments)),
      meta_list(std::move(other.meta_list)),
      flags(other.flags) {
    name = std::move(other.name);
    meta_map = std::move(other.meta_map);
    other.name.clear();
    other.meta_map.clear();
    other.filaments.clear();
    other.meta_list.clear();
}

Knot& Knot::operator=(Knot&& other) noexcept {
    knot_move_assign(*this, other);
    return *this;
}

void knot_move_assign(Knot& target, Knot& source) {
    // Without this test, moving a knot onto itself would end with the clears below wiping it.
    if (&target == &source) return;
    target.name = std::move(source.name);
    target.meta_map = std::move(source.meta_map);
    target.filaments = std::move(source.filaments);
    target.meta_list = std::move(source.meta_list);
    target.flags = source.flags;
    source.name.clear();
    source.meta_map.clear();
    source.filaments.clear();
    source.meta_list.clear();
}

// ---- Knot building

void Knot::for_each_filament(FilamentCallback fn, void* context) {
    for (Filament& f : filaments) fn(f, context);
}

int Knot::filament_count() const { return (int)filaments.size(); }

void Knot::begin_filament() { filaments.emplace_back(); }

// Data that arrives before the first begin_filament has no filament to go to: ignored.
void Knot::add_point_to_last_filament(double x, double y, double z) {
    if (filaments.empty()) return;
    filament_add_point(filaments.back(), Point{x, y, z});
}

void Knot::set_filament_attribute(int value) {
    if (filaments.empty()) return;
    filaments.back().attributes = value;
}

void Knot::set_filament_colour(const float* rgb) {
    if (filaments.empty() || !rgb) return;
    filaments.back().colour = Point{(double)rgb[0], (double)rgb[1], (double)rgb[2]};
    flags |= kKnotColoursSet;
}

void Knot::finish_filaments() {
    // Closing is left to the end because points may still arrive after the attribute has been set.
    for (Filament& f : filaments)
        if (f.attributes & 1) close_filament(f);
}
