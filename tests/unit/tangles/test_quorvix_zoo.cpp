// The Quorvix zoo list files (count line, then name p q lines), the names that may reach
// a load command, the preference lines, and the reaction-tree layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/runtime.h"
#include "tangles/quorvix.h"
#include "tangles/quorvix_zoo.h"
#include "tangles/reaction_paths.h"
#include "tangles/reaction_tree_view.h"
#include "ui/windows.h"

namespace {

// Covers the zoo list parser, the preference writer, the layout and mouse picking of the reaction
// tree, the memo of path pairs, and the refusals of a distance-one request. Parsing works on plain
// strings, but most of the rest goes through global state: preferences, the current tree, its pan
// and picked node, the window table and the graphics switch. These tests therefore reset or save
// that state first and put it back at the end. Tree tests must build the nodes, lay them out and
// set the pan before they pick by position.
TEST(QuorvixZooList, ParsesEntriesAndRefusesBadLines) {
    struct Case {
        std::string text;
        int count;  // -1: refused
        std::string error;
    };
    // A list of the largest accepted length, built in place. One more, 10221, is refused from its
    // count line alone.
    const std::string many = "10220\n" + [] {
        std::string s;
        for (int k = 0; k < 10220; ++k) s += "k" + std::to_string(k) + " 3 1\n";
        return s;
    }();
    // Line numbers in the messages count from the count line as #1, so a list that announces two
    // entries and holds one fails at line #3. An empty text reads as a count of 0.
    const Case cases[] = {
        {"2\n0.1 1 1\n3_1^ 3 1\n", 2, ""},
        {"1\n  3.1*   3   2  \n", 1, ""},
        {"0\n", -1, "!Strange value of `0' found for number of fractions."},
        {"10221\nx 1 1\n", -1, "!Strange value of `10221' found for number of fractions."},
        {"", -1, "!Strange value of `0' found for number of fractions."},
        {"2\na 1 1\n", -1, "!line #3 contains anomolous information of a disturbing sort!"},
        {"1\na 1\n", -1, "!line #2 contains anomolous information of a disturbing sort!"},
        // a name that would run a further command is anomalous
        {"1\na;echo 1 1\n", -1, "!line #2 contains anomolous information of a disturbing sort!"},
        {"1\n../x 1 1\n", -1, "!line #2 contains anomolous information of a disturbing sort!"},
        {"1\n*^ 1 1\n", -1, "!line #2 contains anomolous information of a disturbing sort!"},
        {many, 10220, ""},
    };
    for (const Case& c : cases) {
        std::vector<QuorvixZooEntry> entries;
        std::string error;
        const bool ok = parse_quorvix_zoo_list(c.text, entries, error);
        EXPECT_EQ(ok, c.count >= 0) << c.text.substr(0, 40);
        // A refused list must leave no entries, even when the lines before the bad one were good,
        // as in the case that announces two and gives one.
        EXPECT_EQ(int(entries.size()), std::max(c.count, 0)) << c.text.substr(0, 40);
        if (!ok) {
            EXPECT_EQ(error, c.error);
        }
    }
    std::vector<QuorvixZooEntry> entries;
    std::string error;
    // The trailing ^ is cut from the name, shown as * in the label and kept as the flag; an entry
    // without it has equal name and label.
    ASSERT_TRUE(parse_quorvix_zoo_list("2\n0.1 1 1\n3_1^ 3 1\n", entries, error));
    EXPECT_EQ(entries[1].name, "3_1");
    EXPECT_EQ(entries[1].label, "3_1*");
    EXPECT_TRUE(entries[1].flagged);
    EXPECT_EQ(entries[1].p, 3);
    EXPECT_EQ(entries[1].q, 1);
    EXPECT_FALSE(entries[0].flagged);
    EXPECT_EQ(entries[0].label, "0.1");
}

TEST(QuorvixZooList, PreferenceLinesOnlyAwayFromTheDefaults) {
    reset_quorvix_zoo();
    // Writes the preferences to a temporary file and reads them back as one string. The rewind is
    // required between writing and reading the same stream, and closing the file deletes it.
    auto written = [] {
        FILE* f = std::tmpfile();
        write_quorvix_gui_prefs(f);
        std::rewind(f);
        std::string text;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, f)) text += buffer;
        std::fclose(f);
        return text;
    };
    EXPECT_EQ(written(), "");
    // The setter takes the selectors "ZOO", "t" and "3d" for zoo, tube and 3drpath. Each line
    // shows only the values its kind uses: two integers, two fractions or one integer.
    set_quorvix_gui_pref("ZOO", 7, 2, 0, 0);
    set_quorvix_gui_pref("t", 0, 0, 0.5, 0.25);
    set_quorvix_gui_pref("3d", 2, 0, 0, 0);
    EXPECT_EQ(written(),
              "guipref Quorvix zoo 7 2\nguipref Quorvix tube 0.500000 0.250000\nguipref Quorvix 3drpath 2\n");
    // The preferences are global, so the defaults are put back for the tests that follow.
    reset_quorvix_zoo();
}

TEST(ReactionTreeLayout, ChildrenFanAroundTheRoot) {
    ReactionNode root;
    for (int k = 0; k < 4; ++k) {
        root.children.push_back(std::make_unique<ReactionNode>());
        root.children.back()->parent = &root;
    }
    root.children[0]->children.push_back(std::make_unique<ReactionNode>());
    root.children[0]->children.push_back(std::make_unique<ReactionNode>());
    // Places the root at the origin and gives its children the full turn to share.
    layout_reaction_tree(&root, 0, 0, 0, 2 * M_PI);
    // the root's children start at -pi and go a quarter turn each
    const double r = 102.2;
    // The angles are -pi, -pi/2, 0 and pi/2, each at distance r from the root.
    const double expected[4][2] = {{-r, 0}, {0, -r}, {r, 0}, {0, r}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(root.children[size_t(k)]->position.x, expected[k][0], 1e-9) << k;
        EXPECT_NEAR(root.children[size_t(k)]->position.y, expected[k][1], 1e-9) << k;
    }
    // deeper children fan over a quarter turn starting pi/4 before the parent's direction
    const ReactionNode& first = *root.children[0];
    // Two children share a quarter turn, so they stand pi/4 apart. The first, at -5pi/4, lands
    // near (-174.5, 72.3), and the second continues straight out from its parent to x = -204.4.
    const double a0 = -M_PI - M_PI / 4, a1 = -M_PI;
    EXPECT_NEAR(first.children[0]->position.x, -r + r * std::cos(a0), 1e-9);
    EXPECT_NEAR(first.children[0]->position.y, r * std::sin(a0), 1e-9);
    EXPECT_NEAR(first.children[1]->position.x, -r + r * std::cos(a1), 1e-9);
    // without a font the boxes are 14 wide and 24 high
    EXPECT_EQ(root.box_low.x, -7);
    EXPECT_EQ(root.box_high.y, 12);
    EXPECT_EQ(root.label_offset.y, -5);
}

}  // namespace

namespace {

TEST(ReactionTreeView, PointingNearAnEdgePicksItsChild) {
    reset_reaction_paths();
    // The root belongs to the reaction paths, so the pointer is used only until the reset at the
    // end.
    ReactionNode* root = begin_reaction_tree(7, 3);
    for (int k = 0; k < 2; ++k) {
        root->children.push_back(std::make_unique<ReactionNode>());
        root->children.back()->parent = root;
        root->children.back()->p = 3 + 2 * k;
        root->children.back()->q = 1;
    }
    layout_reaction_tree(root, 0, 0, 0, 2 * M_PI);
    // a window 400 wide: the root at window x 200; the pan puts it at y 100
    tangles::reaction_tree_pan = {0, 100, 0};
    // the first child lies 102.2 to the left of the root, the second to the right
    EXPECT_EQ(pick_reaction_edge_at(150, 102, 400), root->children[0].get());
    // A pointer 3 rows off the edge still picks the child and one 20 rows off picks nothing, so
    // the tolerance lies between the two.
    EXPECT_EQ(pick_reaction_edge_at(250, 97, 400), root->children[1].get());
    EXPECT_EQ(pick_reaction_edge_at(150, 120, 400), nullptr);
    char first[160], second[160];
    // With a node picked, the caption takes A/B from the root, 7/3, and Z/V from the node, 5/1.
    // Without one it falls back to the count of nodes drawn.
    tangles::reaction_node_picked = root->children[1].get();
    // The single size covers both buffers, so they must be equally long.
    reaction_tree_captions(first, second, sizeof first);
    EXPECT_STREQ(first, "click mouse to set A/B to 7/3 and Z/V to 5/1");
    EXPECT_STREQ(second, "and to find solutions");
    tangles::reaction_node_picked = nullptr;
    for (int drawn : {1, 2}) {
        tangles::reaction_tree_nodes_drawn = drawn;
        reaction_tree_captions(first, second, sizeof first);
        EXPECT_STREQ(first, drawn == 1 ? "1 node" : "2 nodes");
        EXPECT_STREQ(second, "(use mouse to drag tree)");
    }
    reset_reaction_paths();
}

TEST(ReactionTreeView, ReshapeKeepsTheWindowRecordAndTheRootCentred) {
    reset_reaction_paths();
    ReactionNode* root = begin_reaction_tree(7, 3);
    root->children.push_back(std::make_unique<ReactionNode>());
    root->children.back()->parent = root;
    root->children.back()->p = 3;
    root->children.back()->q = 1;
    layout_reaction_tree(root, 0, 0, 0, 2 * M_PI);
    // Reshaping overwrites the shared window record, so a copy is kept and restored at the end.
    const WindowRecord saved = ui::window_table[kViewWindow];
    // This x marks the pan as not yet placed, so the first reshape centres the root: y is half of
    // the height 200. The second adds half of the 100 rows gained, giving 150.
    tangles::reaction_tree_pan = {kUnsetPanX, 0, 0};
    quorvix_tree_reshape(400, 200);
    EXPECT_EQ(ui::window_table[kViewWindow].width, 400);
    EXPECT_EQ(ui::window_table[kViewWindow].height, 200);
    EXPECT_EQ(tangles::reaction_tree_pan.y, 100);
    // a taller window moves the tree by half the growth
    quorvix_tree_reshape(400, 300);
    EXPECT_EQ(ui::window_table[kViewWindow].height, 300);
    EXPECT_EQ(tangles::reaction_tree_pan.y, 150);
    // the pointer's rows count from the stored height: window y 148 is 2 above the root
    reaction_tree_hover(150, 148);
    EXPECT_EQ(tangles::reaction_node_picked, root->children[0].get());
    // The picked node is a global pointer into this tree, so it is cleared before the tree is
    // reset.
    tangles::reaction_node_picked = nullptr;
    ui::window_table[kViewWindow] = saved;
    reset_reaction_paths();
}

TEST(ReactionTreeView, TheSeventhMemoDropsTheOldest) {
    // the memo keeps pairs only with graphics (its buttons are the panel's)
    reset_reaction_tree_view();
    // The checks below are EXPECTs, which do not leave the test, so the saved switch is put back
    // even after a failure.
    const int graphics = core::graphics_on;
    core::graphics_on = 1;
    // Fills the six rows, with the oldest pair in row 0. The seventh pair moves each row up by
    // one, so row 0 then holds 2 and row 5 holds 7.
    for (int k = 1; k <= 6; ++k) memo_path_pair(k, 1, 3, 1);
    memo_path_pair(3, 1, 3, 1);  // already there: nothing changes
    EXPECT_EQ(path_pair_memo_row(0).p, 1);
    memo_path_pair(7, 1, 3, 1);
    EXPECT_EQ(path_pair_memo_row(0).p, 2);
    EXPECT_EQ(path_pair_memo_row(5).p, 7);
    EXPECT_EQ(path_pair_memo_row(4).p, 6);
    core::graphics_on = graphics;
    reset_reaction_tree_view();
}

}  // namespace

#include "printed_text.h"
#include "tangles/fraction_tables.h"

namespace {

TEST(DistanceOneRequest, RefusesEvenAndUnreducedFractionsFirst) {
    struct Case {
        int a, b;
        const char* report;
    };
    // 6/4 is both even and unreduced yet gets the co-prime report, so that check comes before the
    // one for an odd A.
    const Case cases[] = {
        {4, 1, " *** A must be odd"},
        {6, 4, " *** A and B must be co-prime"},
        {-4, 3, " *** A must be odd"},
    };
    for (const Case& c : cases) {
        PrintedText printed;
        EXPECT_FALSE(request_distance_one_knots(c.a, c.b));
        EXPECT_NE(printed.text().find(c.report), std::string::npos)
            << c.a << "/" << c.b << ": " << printed.text();
        // The refusal has to come before the construction prints its first line.
        EXPECT_EQ(printed.text().find("A: construct"), std::string::npos);
    }
}

}  // namespace
