// The pruned collision test, one move at a time: `safe' and the step's sequential
// collision procedure (for a move function the threaded one cannot vouch for,
// physics/collision_step.h) use it.
//
// The edge of bead j runs from j to bead_next[j]. The index keeps the bounding box of
// every edge (an empty box for a bead that starts no edge: the last bead of an open
// component) and, for each block of kBlock consecutive edges, a box holding all of
// theirs. A query first drops every block whose box lies farther than close from the
// query segment's box on some axis, then every edge whose own box does, and measures
// the exact distance of the rest. The box test is the one of
// segment_distance_if_boxes_near with the same operands, and a block box contains
// its edges' boxes, so the index accepts and refuses exactly the moves the full scan
// (collision_check_move) does.
//
// After an accepted move the two edges of the moved bead are boxed anew and their
// block boxes grow to hold them (a block box may then be larger than needed, never
// smaller). Nothing is allocated once the index has held as many beads.
#pragma once

#include <vector>

#include "model/vector.h"

class CollisionIndex {
  public:
    static constexpr int kBlock = 16;

    // Boxes every edge of the current link.
    void build();
    // Bead b has moved: re-boxes the edges that start at b and at its predecessor.
    void bead_moved(int b);
    // collision_check_move (p, b, n1, c) && collision_check_move (p, b, n2, c); n2 < 0
    // tests the first segment only.
    bool move_is_clear(const Point& p, int b, int n1, int n2, int c) const;

  private:
    struct Boxes {
        std::vector<double> lox, loy, loz, hix, hiy, hiz;
        void resize(size_t n);
        void set_empty(size_t k);
        void set_edge(size_t k, const Point& a, const Point& b);
        void grow(size_t k, size_t from, const Boxes& other);
    };
    void box_edge(int j);

    int beads_ = 0;
    Boxes edges_, blocks_;
    std::vector<int> component_;  // component of every bead
    std::vector<char> has_edge_;  // 1 when the bead starts an edge
};
