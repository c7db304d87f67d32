// Tangles held as chains of beads in the plane z = 0 (the under-passing beads pushed
// down in z), on the tangle calculator's stack, and every geometric operation that
// builds or combines them. The four free ends are kept in the slots NW, NE, SE, SW
// (0..3) whatever the operation did to the geometry.
#pragma once

#include "model/vector.h"

struct TangleBead {
    TangleBead* a = nullptr;  // chain neighbours; null where absent
    TangleBead* b = nullptr;
    TangleBead* next = nullptr;  // next bead of the owning tangle's list (creation order)
    Point position{};
    int mark = 0;    // working flag of the marking walks
    int holder = 0;  // 0, or 1 + the template holder the bead was placed into
};

enum TangleEnd { kNW = 0, kNE = 1, kSE = 2, kSW = 3 };

struct Tangle {
    TangleBead* end[4] = {nullptr, nullptr, nullptr, nullptr};
    TangleBead* head = nullptr;  // the record owns every bead on the list
    TangleBead* tail = nullptr;
    long long bead_count = 0;  // beads on the list
    Point extent_max{}, extent_min{};
    int extent_valid = 0;
    double display_scale = 1.0;
    double placement_scale = 1.0;
    int serial = 0;
    int free_ends = 4;
    Tangle* next = nullptr;  // the tangle below on the stack
};
using TanglePtr = Tangle*;

namespace tangles {
extern Tangle* tangle_stack_top;
extern Tangle* tangle_stack_bottom;
extern int tangle_stack_count;
// Beads of every tangle on the stack.
extern long long tangle_stack_beads;
// The working geometry values: spacing, depth of under-passing beads, height and
// depth of closure arcs, and the shift of the depth mirrors.
extern double tcalc_spacing, tcalc_zlow, tcalc_offset, tcalc_zhigh, tcalc_zshift;
// 1 math (the default), 2 biology: the handedness of integer tangles.
extern int tangle_sense;
// Sums pad their shorter side (the `tangle padding` switch).
extern int tangle_padding;
}  // namespace tangles

// Copies tgspace, tgzlow, tg1offset and tgzhigh into the working values.
void load_tcalc_geometry_params();
void set_tangle_sense(int sense);
void set_tangle_padding(int on);

// A new bead at p (z as given) on the tangle's list.
TangleBead* append_tangle_bead(Tangle* t, double x, double y, double z);
void link_tangle_beads(TangleBead* a, TangleBead* b);
// Centres the tangle in x and y on its box; min and max relative to the old centre.
void centre_tangle(Point& min_out, Point& max_out, Tangle* t);

Tangle* push_elementary_tangle(int kind);
void push_primitive_tangle(char ch, int kind);
// False after a refusal (a tangle larger than the bead store).
bool push_integer_tangle(int n);
void twist_tangle_right(Tangle* t);
void twist_tangle_bottom(char op, Tangle* t);
void apply_tangle_symmetry(char op);
void reflect_tangle_diagonal(Tangle* t);
void reflect_tangle_depth(Tangle* t);
void add_tangles(Tangle* top, Tangle* second);
// "#", "*" or "&".
void combine_two_tangles(char op, Tangle* top, Tangle* second);
void close_tangle_numerator(Tangle* t);
// False when nothing was pushed (empty stack, a refused size) or the copy was undone
// after "!Null bead.".
bool duplicate_top_tangle();
int pop_tangle();
void swap_top_tangles();
void cycle_tangle_stack(char op);
void clear_tangle_stack();
// Moves the beads of the n - 1 tangles below the top onto the top tangle's list (in
// stack order, so list scans meet them as before) and leaves those records empty:
// tangles joined to each other then never hold pointers into another record.
void gather_beads_into_top(int n);

long long mark_beads_in_tangles(Tangle* first, int n);
TangleBead* find_first_marked_bead_in_tangles(Tangle* first, int n);
TangleBead* find_strand_start(TangleBead* bead);
TangleBead* other_neighbour(TangleBead* bead, TangleBead* from);
