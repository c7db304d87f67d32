// Knot classes: a link held as a self-contained value, apart from the bead store.
//
// BKnot <- Knot <- InternalKnot. BKnot is the interface through which the binary knot
// reader builds a knot and the writer walks it; Knot holds the filaments (by value), the
// scene's key/value list and a flag word; InternalKnot is what snapshots hold.
//
// Building order (the binary reader follows it): per filament begin_filament, then
// set_filament_attribute / set_filament_colour / add_point_to_last_filament as the data
// arrives; finish_filaments once at the end closes the filaments whose attribute bit 0 is
// set. Points, attributes and colours sent before any begin_filament are ignored.
#pragma once

#include <cstdio>
#include <list>
#include <map>
#include <string>

#include "model/filament.h"
#include "model/scene_meta.h"

using FilamentCallback = void (*)(BFilament& filament, void* context);

class BKnot {
  public:
    std::string name;                             // empty in a new knot
    std::map<std::string, std::string> meta_map;  // META attributes, keys in byte order

    BKnot() = default;
    BKnot(const BKnot&) = default;
    BKnot(BKnot&&) = default;
    BKnot& operator=(const BKnot&) = default;
    BKnot& operator=(BKnot&&) = default;
    virtual ~BKnot() = default;
    virtual void for_each_filament(FilamentCallback fn, void* context);
    virtual int filament_count() const;
    virtual void begin_filament();
    virtual void add_point_to_last_filament(double x, double y, double z);
    virtual void set_filament_attribute(int value);
    virtual void set_filament_colour(const float* rgb);
    virtual void finish_filaments();
};

// Bit 0 of Knot::flags: a filament colour was set; knot_to_scene then switches scmode to 4.
constexpr int kKnotColoursSet = 1;

class Knot : public BKnot {
  public:
    std::list<Filament> filaments;  // in order: the order of the components made from them
    MetaList meta_list;             // pairs carried to and from scene_meta
    int flags = 0;

    Knot() = default;
    Knot(const Knot&) = default;
    // Self-assignment changes nothing; filaments are assigned pairwise, surplus ones
    // destroyed and missing ones appended.
    Knot& operator=(const Knot& other);
    // Takes over name, meta_map, filaments and meta_list (left empty); copies flags.
    Knot(Knot&& other) noexcept;
    Knot& operator=(Knot&& other) noexcept;

    void for_each_filament(FilamentCallback fn, void* context) override;
    int filament_count() const override;
    void begin_filament() override;
    void add_point_to_last_filament(double x, double y, double z) override;
    void set_filament_attribute(int value) override;
    void set_filament_colour(const float* rgb) override;
    void finish_filaments() override;
};

// The knots snapshots hold; a Knot in every respect.
class InternalKnot : public Knot {
  public:
    InternalKnot() = default;
    InternalKnot(const Knot& k) : Knot(k) {}
    InternalKnot& operator=(const Knot& k) {
        Knot::operator=(k);
        return *this;
    }
};

// The target releases its own name, map and filaments and takes the source's; the source
// is left with an empty name, an empty map and no filaments.
void knot_move_assign(Knot& target, Knot& source);
