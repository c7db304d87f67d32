// The reaction-tree view (interaction mode 20): the tree of the reaction paths drawn
// flat, panned by dragging; pointing at an edge picks the knot pair it joins and a click
// hands that pair to the solver. Also the memo of recent knot pairs of the graph scripts.
#pragma once

#include "model/vector.h"

// The pan offset's value before the first reshape centres the tree.
constexpr double kUnsetPanX = -288.43572572;

namespace tangles {
extern Point reaction_tree_pan;
extern int reaction_tree_nodes_drawn;
}  // namespace tangles

// Gives mode 20 its callbacks (start-up).
void install_reaction_tree_view();

void quorvix_tree_reshape(int width, int height);
void display_reaction_tree();
void reaction_tree_mouse(int button, int state, int x, int y);
void reaction_tree_drag(int x, int y);
void reaction_tree_hover(int x, int y);

// The pick of the pointer at window point (x, y) (y measured from the bottom) in a window
// of width w; the picked child, or null.
struct ReactionNode;
ReactionNode* pick_reaction_edge_at(double x, double y, int width);
// The text lines of the view for the current pick and node count.
void reaction_tree_captions(char* first, char* second, int size);

// `tsolver action memo P Q P2 Q2`: remembers a pair of the graph scripts (six rows).
constexpr int kPathPairMemoRows = 6;
struct PathPairMemoRow {
    int p = 0, q = 0, p2 = 0, q2 = 0;
};
void memo_path_pair(int p, int q, int p2, int q2);
const PathPairMemoRow& path_pair_memo_row(int row);
// The memo buttons' action: the shortest paths of that row again.
void rerun_memo_pair(int row);
void reset_reaction_tree_view();
