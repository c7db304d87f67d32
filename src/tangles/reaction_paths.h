// Reaction paths: trees of rational knots from N(p/q) down to the unknot, each knot at
// distance one from its parent, grown through the knot-distance tool Ravelspan (the
// constructor program in legacy mode, the in-process engine otherwise); the requests for
// distance-one knots and for 3-D graphs go the same way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/vector.h"

struct QuorvixZooEntry;

struct ReactionNode {
    int crossings = 0;
    bool expanded = false;
    std::vector<std::unique_ptr<ReactionNode>> children;
    std::string label;  // "name p/q" with a zoo name, else "p/q"
    int p = 0, q = 0;
    const QuorvixZooEntry* zoo_entry = nullptr;
    int depth = 0;
    ReactionNode* next = nullptr;  // all nodes of the tree in creation order, root first
    ReactionNode* parent = nullptr;
    // filled by the tree layout
    Point position{}, spare{}, label_offset{}, box_low{}, box_high{};
};

constexpr int kReactionTreeHistory = 6;
// The last answered pair before any answer.
constexpr int kNoAnsweredPair = -10221022;

namespace tangles {
// The tree shown, the tail of its node list, the node whose children an answer attaches,
// and the node picked in the tree view.
extern ReactionNode* reaction_tree_root;
extern ReactionNode* reaction_tree_tail;
extern ReactionNode* reaction_node_expanding;
extern ReactionNode* reaction_node_picked;
// The two-digit number of the 3-D request's file names.
extern int reaction_request_number;
}  // namespace tangles

// Request A: fraction table 0 holds the knots at distance one from N(a/b) when true.
bool request_distance_one_knots(int a, int b);
// `tsolver rpath P Q [MAXX]`: the tree from N(p/q) to the unknot; numbers counts the
// numbers given.
void find_reaction_path(int p, int q, int maxx, int numbers);
// Starts a tree of the single node p/q, shown and being expanded (not yet in the history).
ReactionNode* begin_reaction_tree(int p, int q);
// Expands one node (its children, depth first, in legacy mode).
void reaction_path_add_children(ReactionNode* node);
// `tsolver rpdata P Q N FILE`: the children of the node being expanded from the file's
// pairs (native 32-bit p, then q).
void read_reaction_children(int count, const char* file);
// `tsolver 3drpath ...`: the 3-D graph request; words are the arguments after the
// sub-word (their integers alongside).
void request_3d_reaction_graph(const std::vector<std::string>& words, const std::vector<int>& numbers);
// Steps the 3-D request number (the panels' browse buttons).
void step_reaction_request_number(int step);
// The root of history slot k (null when empty) and its recorded distance-file choice.
const ReactionNode* reaction_tree_in_history(int k);
void reset_reaction_paths();

// The mode-20 tree layout: the node at (x, y), its children fanned around angle.
void layout_reaction_tree(ReactionNode* node, double x, double y, double angle, double spread);
// Shows the tree of reaction_tree_root in the tree view (mode 20); fresh centres it.
void enter_reaction_tree_view(bool fresh);
