// Pots: joining loose open filaments (arcs) end to end into closed components.
//
// Every filament names the two places where its ends belong, its start_pot and its
// end_pot. A pot is such a meeting place and must end up holding exactly two ends. The
// joiner walks from pot to pot, chaining the filaments end to end (a filament met from
// its end is taken backwards), so that every cycle of pots gives one closed component,
// and finally replaces the current link with the joined components.
//
// Three ways of naming the ends feed the same walk:
//  - explicit names: potInit, then potAdd(knot, A, B) per batch of arcs, then potFinish;
//  - a ring: pot_ring_filaments joins filament i to filament i + 1, the last to the first;
//  - a grid: build_pots_from_knot names every end after its coordinates rounded to
//    integers, so that ends meeting at one lattice point share a pot.
//
// The joiner's traces go straight to standard output, not through the print routine;
// once potInit, potAdd or pot_ring_filaments has run, every later join traces each step.
// Errors go through the reporter. Nothing here takes an undo snapshot: callers do.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/knot.h"

struct Pot {
    std::vector<Filament> filaments;  // copies of the filaments with an end here, in registration order
    std::vector<bool> is_start;       // per entry: true when its start lies here, false for its end
    std::string name;                 // the key of the pot in the table
    bool done = false;                // the walk has passed through the pot
};

// The pots by name, kept in the order of creation: each walk starts at the oldest pot
// left, so components come out in the order in which their first pots were made.
class PotTable {
  public:
    Pot* find(const std::string& name);
    const Pot* find(const std::string& name) const;
    // The pot of that name, made empty (not done) when missing.
    Pot& find_or_create(const std::string& name);
    // Removes every done pot; returns how many went.
    size_t remove_done();
    void clear();
    size_t size() const { return pots_.size(); }
    bool empty() const { return pots_.empty(); }
    std::list<Pot>::iterator begin() { return pots_.begin(); }
    std::list<Pot>::iterator end() { return pots_.end(); }
    std::list<Pot>::const_iterator begin() const { return pots_.begin(); }
    std::list<Pot>::const_iterator end() const { return pots_.end(); }

  private:
    std::list<Pot> pots_;  // creation order; iterators stay valid while others are removed
    std::unordered_map<std::string, std::list<Pot>::iterator> index_;
};

namespace model {
extern PotTable pot_table;
// Turns the trace on; set by potInit, assign_filament_pots and pot_ring_filaments.
extern bool pot_verbose;
// Set by announce_pot_check: the next join that passes the size check writes the dump.
extern bool pot_dump_armed;
// Collects the joined components across walks until they are handed to the scene
// (which releases it); null when there is none.
extern std::unique_ptr<Knot> pot_result_knot;
// The points of the component being assembled.
extern std::vector<Point> pot_points;
}  // namespace model

// ---- the explicit form (the `pot` command)

// reset_pots(0), trace on, prints "potInit".
void potInit();
// Prints "potAdd A B", then assign_filament_pots(knot, A, B).
void potAdd(Knot& knot, const char* start_pot, const char* end_pot);
// Prints "potFinish" and joins; true when the link was replaced.
bool potFinish();
// Prints the check notice and arms the dump for the next join.
void announce_pot_check();

// Mode 0 empties the table and makes a fresh empty result knot; mode 2 joins (its result
// is returned); other modes do nothing and give true.
bool reset_pots(int mode);
// Trace on; every filament of the knot gets start pot A and end pot B (written into the
// knot) and a copy of it is registered.
void assign_filament_pots(Knot& knot, const std::string& start_pot, const std::string& end_pot);
// Creates the filament's start and end pots when missing and adds a copy to each. No check
// is made here: a filament whose two pots are one goes into that pot twice, and a pot may
// collect more than two ends (the walk refuses such a table).
void register_filament_in_pots(const Filament& f);

// ---- the ring and grid forms (the `join` command)

// Trace on, table emptied; filament i (from 0) gets start pot "i" and end pot
// "(i + 1) mod n" (written into the knot), copies are registered, then the join runs.
// True when the link was replaced.
bool pot_ring_filaments(Knot& knot);
// Renames the filaments "c0", "c1", ... and names their pots by rounded end coordinates
// ("3:-1:0"), creating the pots (empty). False, after a report, when a filament's two
// ends fall into one pot; the pots of the filaments before it stay.
bool name_ends_by_grid(Knot& knot);
// The grid form: empties the table, refuses (false) fewer than 2 filaments, ends that
// share a pot and closed filaments; else registers every filament and joins. True when
// the link was replaced.
bool build_pots_from_knot(Knot& knot);

// ---- the walk

// Checks that every pot holds exactly two ends, then walks each cycle of pots into one
// closed component and hands the result to the scene. Every filament is used once: a cycle
// of two arcs (two filaments joining the same two pots) takes each of them. True when the
// link was replaced; a table that fails the check is left as it was.
bool join_filaments_through_pots();
// Appends the points of the unused filament that the two pots share.
void append_arc(const std::string& from, const std::string& to);
// Appends every point of the filament once, forwards or backwards; a filament without
// edges gives its vertices.
void append_filament_points(const Filament& f, bool reversed);
// Turns pot_points into a closed filament of the result knot (made when missing);
// fewer than 3 points are dropped with a notice.
void emit_pot_component();
void remove_done_pots();
// The pot list, when the trace is on.
void print_pots();
// When armed and the table is not empty: disarms, then writes "_tmp.txt" (every
// filament of every pot: the start of each edge, then its last point, an empty line
// after each) and an empty "_tmp.pxs" in the working folder. Refused in secure mode;
// `noclobber` applies.
void dump_pot_filaments();
