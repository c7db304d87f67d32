/*
 * Draws the reaction tree as flat labelled boxes joined by edges and turns pointer events into
 * panning, edge picking and solver commands. Layout stores node positions in tree coordinates; the
 * pan offset is added when drawing and subtracted again when picking. Hovering sets
 * reaction_node_picked, which the highlight, the captions and the mouse release then read. A pan
 * holding kUnsetPanX has to pass through a reshape before the tree is centred. A small table of
 * knot pairs is kept beside the tree, and its rows can be rerun as commands.
 */
#include "tangles/reaction_tree_view.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/interpreter.h"
#include "core/runtime.h"
#include "render/text_drawing.h"
#include "tangles/quorvix_solver_panels.h"
#include "tangles/reaction_paths.h"
#include "ui/interaction_modes.h"
#include "ui/panel.h"
#include "ui/platform.h"
#include "ui/windows.h"

using namespace tangles;

namespace tangles {
Point reaction_tree_pan{kUnsetPanX, 0, 0};
int reaction_tree_nodes_drawn = 0;
}  // namespace tangles

namespace {

// Edge length in tree units, which are window pixels under the projection set by
// quorvix_tree_reshape.
constexpr double kChildDistance = 102.2;
constexpr int kButtonUp = 1;

// The pan and the window point at the last press. Dragging works from these two, so rounding does
// not build up over many motion events.
Point drag_origin{}, press_point{};

PathPairMemoRow memo_rows[kPathPairMemoRows];
// Goes on counting after the table is full; memo_path_pair only compares it with the last row.
int memo_count = 0;

// Gives 0 without graphics, so the layout can run with no window; a box is then just its margins,
// 14 units wide.
int label_width(const char* text) {
    return core::graphics_on && platform_ready() ? text_width_in_font(render::label_font, text) : 0;
}

void draw_tree(const ReactionNode* node) {
    glColor3d(1, 1, 1);
    const Point& at = node->position;
    // The projection has near 1 and far -1, so a smaller z gets a smaller depth. With depth
    // testing on, the label at -0.2 stays in front of its box at -0.1 although the box is drawn
    // later, and the edges at 0.2 pass behind both.
    draw_text_in_font_at(render::label_font, node->label.c_str(), at.x + node->label_offset.x,
                         at.y + node->label_offset.y, -0.2);
    glColor3d(0.1, 0.25, 0.4);
    glBegin(GL_POLYGON);
    glVertex3d(at.x + node->box_low.x, at.y + node->box_low.y, -0.1);
    glVertex3d(at.x + node->box_high.x, at.y + node->box_low.y, -0.1);
    glVertex3d(at.x + node->box_high.x, at.y + node->box_high.y, -0.1);
    glVertex3d(at.x + node->box_low.x, at.y + node->box_high.y, -0.1);
    glEnd();
    reaction_tree_nodes_drawn++;
    for (const auto& child : node->children) {
        glColor3d(0.2, 0.5, 0.8);
        glBegin(GL_LINES);
        glVertex3d(at.x, at.y, 0.2);
        glVertex3d(child->position.x, child->position.y, 0.2);
        glEnd();
        draw_tree(child.get());
    }
}

int count_nodes(const ReactionNode* node) {
    int n = 1;
    for (const auto& child : node->children) n += count_nodes(child.get());
    return n;
}

// Pointer x is counted from the window's left edge but tree x from its middle, so both ends are
// shifted by half_width: in a window 800 wide, a node at x 0 is tested at 400. The search does not
// stop at a hit; the last matching edge in depth-first order wins, so a deeper edge beats its
// ancestors.
void pick_edges(ReactionNode* node, const Point& pointer, double half_width, ReactionNode*& picked) {
    for (const auto& child : node->children) {
        const Point a{node->position.x + half_width, node->position.y, 0};
        const Point b{child->position.x + half_width, child->position.y, 0};
        if (point_in_segment_band(a, b, pointer, 5)) picked = child.get();
        pick_edges(child.get(), pointer, half_width, picked);
    }
}

}  // namespace

void layout_reaction_tree(ReactionNode* node, double x, double y, double angle, double spread) {
    node->position = {x, y, 0};
    const double w = label_width(node->label.c_str());
    node->label_offset = {-w / 2, -5, 0};
    // The box is stored relative to the node, with 7 units beside the label on either side and 24
    // units of height.
    node->box_low = {-(w / 2 + 7), -12, 0};
    node->box_high = {w / 2 + 7, 12, 0};
    const int n = int(node->children.size());
    for (int i = 0; i < n; ++i) {
        // The step is spread / n, so the last child stops one step short of the far side, and a
        // full-circle spread does not put the first and last child on one ray. With angle 0,
        // spread 90 degrees and two children, the angles are -45 and 0. The children's own fans
        // are a quarter turn, whatever spread the caller gave.
        const double a = angle - spread / 2 + i * spread / n;
        layout_reaction_tree(node->children[size_t(i)].get(), x + kChildDistance * std::cos(a),
                             y + kChildDistance * std::sin(a), a, M_PI / 2);
    }
}

void enter_reaction_tree_view(bool fresh) {
    if (fresh) reaction_tree_pan = {kUnsetPanX, 0, 0};
    if (!core::graphics_on) return;
    set_interaction_mode(20);
    post_view_redisplay();
}

void quorvix_tree_reshape(int w, int h) {
    // A width of 0 asks for the window's present size.
    if (w == 0 && platform_ready()) {
        const WindowGeometry g = platform_window_geometry();
        w = g.width;
        h = g.height;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // An unset pan puts the tree's origin in the middle of the window. Otherwise the pan follows
    // half the height change, so growing from 600 to 700 adds 50. The old height has to be read
    // before store_view_window_size records the new one.
    if (reaction_tree_pan.x == kUnsetPanX)
        reaction_tree_pan = {0, h / 2.0, 0};
    else
        reaction_tree_pan.y += (h - ui::window_table[kViewWindow].height) / 2.0;
    glMatrixMode(GL_PROJECTION);
    glOrtho(-w / 2.0, w / 2.0, 0, h, 1, -1);
    // The model-view matrix stays current, because display_reaction_tree translates without
    // choosing a matrix.
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, w, h);
    // the view window's readers (pointer rows, overlays) see the tree view's size
    store_view_window_size(w, h);
}

// Both buffers must hold size bytes. The root joins no pair, so a picked node without a parent
// gets the node count instead, as left by the last drawing.
void reaction_tree_captions(char* first, char* second, int size) {
    const ReactionNode* picked = reaction_node_picked;
    if (picked && picked->parent) {
        std::snprintf(first, size_t(size), "click mouse to set A/B to %d/%d and Z/V to %d/%d",
                      picked->parent->p, picked->parent->q, picked->p, picked->q);
        std::snprintf(second, size_t(size), "and to find solutions");
    } else {
        std::snprintf(first, size_t(size), "%d node%s", reaction_tree_nodes_drawn,
                      reaction_tree_nodes_drawn >= 2 ? "s" : "");
        std::snprintf(second, size_t(size), "(use mouse to drag tree)");
    }
}

void display_reaction_tree() {
    reaction_tree_nodes_drawn = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Lighting is off so that the plain glColor3d colours show; it is turned on again at the end.
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glTranslated(reaction_tree_pan.x, reaction_tree_pan.y, reaction_tree_pan.z);
    if (reaction_tree_root) draw_tree(reaction_tree_root);
    const ReactionNode* picked = reaction_node_picked;
    if (picked && picked->parent) {
        glColor3d(1, 1, 1);
        glBegin(GL_LINES);
        glVertex3d(picked->position.x, picked->position.y, 0.3);
        glVertex3d(picked->parent->position.x, picked->parent->position.y, 0.3);
        glEnd();
    }
    glPopMatrix();
    char first[160], second[160];
    // Made after draw_tree, which counts the nodes, and drawn after the matrix is popped, so the
    // text does not move with the pan.
    reaction_tree_captions(first, second, sizeof first);
    glColor3d(1, 1, 1);
    // Half of an 8-pixel character is 4, so 20 characters start at -80 and are centred on x 0.
    draw_text_8x13_at(first, -4.0 * double(std::strlen(first)), 30, 0);
    draw_text_8x13_at(second, -4.0 * double(std::strlen(second)), 15, 0);
    platform_swap_buffers();
    glEnable(GL_LIGHTING);
}

void reaction_tree_mouse(int, int state, int x, int y) {
    if (state != kButtonUp) {
        drag_origin = reaction_tree_pan;
        press_point = {double(x), double(y), 0};
        return;
    }
    const ReactionNode* picked = reaction_node_picked;
    if (!picked || !picked->parent) return;
    // Copied out first; nothing after this line reads the nodes.
    const int a = picked->parent->p, b = picked->parent->q, z = picked->p, v = picked->q;
    redraw_control_panel();
    set_interaction_mode(0);
    execute_formatted_command("tsolver %d %d %d %d", a, b, z, v);
}

void reaction_tree_drag(int x, int y) {
    // Window y grows downwards and tree y upwards, hence the reversed difference: moving from y
    // 200 to 180 raises the tree by 20.
    reaction_tree_pan = {drag_origin.x + (x - press_point.x), drag_origin.y + (press_point.y - y), 0};
    post_view_redisplay();
}

ReactionNode* pick_reaction_edge_at(double x, double y, int width) {
    if (!reaction_tree_root) return nullptr;
    const Point pointer{x - reaction_tree_pan.x, y - reaction_tree_pan.y, 0};
    ReactionNode* picked = nullptr;
    pick_edges(reaction_tree_root, pointer, width / 2.0, picked);
    return picked;
}

// The window's y is flipped to count from the bottom, and a redraw is asked for only when the pick
// changes.
void reaction_tree_hover(int x, int y) {
    ReactionNode* before = reaction_node_picked;
    reaction_node_picked = pick_reaction_edge_at(x, ui::window_table[kViewWindow].height - y,
                                                 ui::window_table[kViewWindow].width);
    if (reaction_node_picked != before) post_view_redisplay();
}

void install_reaction_tree_view() {
    InteractionModeCallbacks tree;
    tree.display = display_reaction_tree;
    tree.reshape = quorvix_tree_reshape;
    tree.mouse = reaction_tree_mouse;
    tree.motion = reaction_tree_drag;
    tree.passive_motion = reaction_tree_hover;
    set_interaction_mode_callbacks(20, tree);
}

void memo_path_pair(int p, int q, int p2, int q2) {
    if (!core::graphics_on) return;
    // A pair already held keeps its row. The comparison is ordered, so the same two knots swapped
    // count as another pair.
    for (const PathPairMemoRow& row : memo_rows)
        if (row.p == p && row.q == q && row.p2 == p2 && row.q2 == q2) return;
    int row = memo_count;
    if (row > kPathPairMemoRows - 1) {
        // In a full table the oldest row, row 0, drops out and the newest goes last.
        for (int k = 1; k < kPathPairMemoRows; ++k) memo_rows[k - 1] = memo_rows[k];
        row = kPathPairMemoRows - 1;
    }
    memo_rows[row] = {p, q, p2, q2};
    update_memo_buttons();
    redraw_control_panel();
    memo_count++;
}

const PathPairMemoRow& path_pair_memo_row(int row) {
    // Static, so the reference returned for a row out of range stays valid; it reads as zeros.
    static const PathPairMemoRow none;
    return row >= 0 && row < kPathPairMemoRows ? memo_rows[row] : none;
}

void rerun_memo_pair(int row) {
    const PathPairMemoRow& r = path_pair_memo_row(row);
    execute_formatted_command("quorvix 3drp short %d %d %d %d", r.p, r.q, r.p2, r.q2);
}

void reset_reaction_tree_view() {
    reaction_tree_pan = {kUnsetPanX, 0, 0};
    for (PathPairMemoRow& row : memo_rows) row = {};
    memo_count = 0;
}
