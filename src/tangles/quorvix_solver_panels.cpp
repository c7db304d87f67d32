/*
 * Builds the two Quorvix control panels and keeps their numbers, the zoo grid and the solver in
 * step. The panels edit integers reached through quorvix_panel_fields, and a change of knot goes
 * through update_lowest_terms, which resets the chosen solution and its parameters. A zoo is
 * opened by load_quorvix_zoo, which records its kind; the grid then calls back into
 * select_quorvix_zoo_entry, either to draw one cell or to copy its fraction into a pair of fields.
 * Step buttons change N, i or j and run the solver again. Bind the fields before building the
 * panels, and build the X panel before loading a zoo.
 */
#include "tangles/quorvix_solver_panels.h"

#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "io/load.h"
#include "io/zoo_grid.h"
#include "model/bead_store.h"
#include "physics/relaxation.h"
#include "tangles/distance_engine.h"
#include "tangles/distance_files.h"
#include "tangles/fraction_tables.h"
#include "tangles/quorvix_zoo.h"
#include "tangles/reaction_paths.h"
#include "tangles/reaction_tree_view.h"
#include "tangles/tcalc_panel.h"
#include "tangles/tsolver_command.h"
#include "ui/interaction_modes.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"

using namespace tangles;

namespace {

// The fields kept here until the solver binds its own, with the solver's start values.
struct OwnFields {
    // These start values make both knots, 1/1 and 3/1, reduced fractions, which agrees with
    // lowest_terms starting at 1 below.
    int a = 1, b = 1, z = 3, v = 1, f1 = 0, g1 = 1, f2 = 2, g2 = 1;
    int n = 0, i = 0, j = 0;
    int lowest_terms = 1, filter_f2g2 = 0, filter_duplicates = 1, set_bead_masses = 0;
    int solution_count = 0;
} own;

void run_four_number_form() {
    // Passes the two knots alone; N, i, j, the tangles f1/g1 and f2/g2 and the filter settings are
    // not part of this command.
    const QuorvixPanelFields& f = quorvix_panel_fields;
    execute_formatted_command("tsolver %d %d %d %d", *f.a, *f.b, *f.z, *f.v);
}

constexpr unsigned kQuorvixPageBit = 1u << kPageQuorvix;
constexpr unsigned kRSubpanel = 4, kXSubpanel = 8;
constexpr uint32_t kSecondColour = 6710886;
constexpr int kIntegerSlider = 2434, kZooSizeSlider = 130;

// Set once a panel has been built, so that a repeated call does not add its widgets twice.
bool r_built = false, x_built = false;
// Entries stay null until their panel is built, so one panel can exist without the other. Indexes
// 0 to 5 double as the step kinds of step_quorvix_solution; 6 and 7 pass kinds 0 and 1.
PanelObject* navigation[8] = {};  // R: up down incr decr incr decr; X: up down
PanelObject* prev_next[2] = {};
PanelObject* f2g2_objects[3] = {};
PanelObject* memo_buttons[kPathPairMemoRows] = {};
int zoo_kind_radio = 1;
int load_zoo_button_used = 0;
// First entry shown in the knot list, kept separately for the A/B button (0) and the Z/V button
// (1), so each resumes where it was scrolled to.
int list_offsets[2] = {};
// Counts from 0, while the indexes given to select_distance_zoo_entry count from 1.
int distance_zoo_position = 0;

void show(PanelObject* o, bool on) {
    // The null test lets callers run over whole arrays although a panel may not have been built.
    if (o) o->hidden = on ? 0 : 1;
}

void set_button_label(PanelObject* o, const std::string& label) {
    // Skips objects that were not created, as happens when the solver runs without graphics.
    if (!o || !o->button) return;
    // a button without a second label shows its first in both states
    o->button->label = o->button->label2 = label;
    o->relayout = 1;
}

void redraw_panel() {
    if (core::graphics_on) redraw_control_panel();
}

// The picture of p/q through the calculator, finished by the letter: "N" closes it,
// "." copies the tangle with its four ends open.
void build_p_over_q(int p, int q, char finish) {
    if (finish == '.')
        execute_formatted_command("tangle (%d/%d).", p, q);
    else
        execute_formatted_command("tangle (%d/%d)N", p, q);
}

// Runs when a roller moves, so turning a number also hides the step buttons and sets N, i and j
// back to 0.
void on_lowest_terms() { update_lowest_terms(); }
void on_load_zoo(int kind) { load_quorvix_zoo(kind); }
void on_scroll(int direction) { scroll_quorvix_zoo(direction); }
void on_random(int) { randomize_quorvix_knots(); }
void on_step(int kind) { step_quorvix_solution(kind); }
void on_distance_step(int direction) { step_distance_zoo(direction); }
void on_memo(int row) { rerun_memo_pair(row); }
// Solves only while update_lowest_terms has left its flag set. With 4/2 as a knot the flag is 0,
// and the click just hides the step buttons and resets N, i and j.
void on_solve(int) {
    if (*quorvix_panel_fields.lowest_terms)
        quorvix_panel_fields.run_solver();
    else
        show_free_parameter_buttons(false);
}
void on_toggle_nodes(int) {
    redraw_panel();
    execute_command_string("mode ~k");
}
void on_examples(int) { show_panel_page(kQuorvixPageBit, 16); }
void on_tcalc(int) { show_quorvix_subpanel(0); }
void on_f2g2(int, int* value) { toggle_f2g2_filter(*value); }
void on_zoo_kind(int, int* value) {
    // An offset into one list means nothing in another and could lie past its end, so both start
    // again at the top.
    list_offsets[0] = list_offsets[1] = 0;
    if (*value == 1) select_quorvix_zoo_list(kQuorvixKnotList);
    if (*value == 2) select_quorvix_zoo_list(kQuorvixLinkList);
}

void title(const char* text, unsigned sub, double x, double y, double w = 60, double h = 10) {
    add_panel_title_in_subpanel(text, kQuorvixPageBit, sub, x, y, w, h);
}

// The argument is handed to the callback, which lets one callback serve several buttons. With
// dark_second the second state gets its own colour, so the "---" state stands out; otherwise both
// states look alike.
PanelObject* button(int* toggle, void (*callback)(int), int argument, const char* label, const char* label2,
                    unsigned sub, double x, double y, double w, double h, bool dark_second = false) {
    const uint32_t colour = ui::panel_button_colour;
    return add_panel_button_in_subpanel(toggle, callback, argument, label, label2, colour, x, y, w, h,
                                        dark_second ? kSecondColour : colour, kQuorvixPageBit, sub);
}

// Each roller shares on_lowest_terms, including those for f1, g1, f2 and g2: the reduced test
// ignores these four, but the reset of N, i and j is needed for them too.
PanelObject* roller(int* value, const char* label, unsigned sub, double x, double y) {
    return add_panel_slider_in_subpanel(kIntegerSlider, nullptr, value, label, on_lowest_terms,
                                        kQuorvixPageBit, x, y, 10, 74, -6, 6, sub);
}

// The zoo size, the kinds of zoo and the zoo mode, from y down.
void zoo_settings(unsigned sub, double y, double kinds_y) {
    QuorvixZooSettings& s = quorvix_zoo_settings;
    add_panel_slider_in_subpanel(kZooSizeSlider, nullptr, &s.zoo_size, " zoo size", nullptr, kQuorvixPageBit,
                                 4, y, 10, 80, 3, 9, sub);
    add_panel_radio_with_callback(0, &zoo_kind_radio, " knot| link| new1| new2", on_zoo_kind, kQuorvixPageBit,
                                  sub, 89, kinds_y, 6.857, 27.428);
    add_panel_radio_with_callback(0, &s.zoo_mode, " cat| rat", nullptr, kQuorvixPageBit, sub, 114, y, 6.857,
                                  13.714);
    title("zoo mode", sub, 134, y, 50, 15);
}

// The grid is square, so this is also the length of one page: a zoo size of 3 scrolls by 9
// entries.
int zoo_cells() { return quorvix_zoo_settings.zoo_size * quorvix_zoo_settings.zoo_size; }

// Kind 2 lists tangles for f1/g1, kind 3 for f2/g2, and kind 4 the knots at distance 1. Null
// stands for kinds 0 and 1, which use the knot and link lists instead; scroll_quorvix_zoo relies
// on that to choose its branch.
FractionTable* table_of_kind(int kind) {
    switch (kind) {
        case 2: return &fraction_table(1);
        case 3: return &fraction_table(2);
        case 4: return &fraction_table(0);
        default: return nullptr;
    }
}

}  // namespace

namespace tangles {
// Points at the local fields until the solver binds its own, so the panels work from the start.
// Read values through these pointers at the time of use; a copied number would miss changes made
// by the rollers or the solver.
QuorvixPanelFields quorvix_panel_fields = {&own.a,
                                           &own.b,
                                           &own.z,
                                           &own.v,
                                           &own.f1,
                                           &own.g1,
                                           &own.f2,
                                           &own.g2,
                                           &own.n,
                                           &own.i,
                                           &own.j,
                                           &own.lowest_terms,
                                           &own.filter_f2g2,
                                           &own.filter_duplicates,
                                           &own.set_bead_masses,
                                           &own.solution_count,
                                           run_four_number_form};
// Written by load_quorvix_zoo and read back when the grid asks for an entry, so it must match the
// zoo on display.
int quorvix_zoo_kind = 0;
}  // namespace tangles

// Call this before the panels are built. The widgets receive the pointers once, at building, and
// the built flags prevent a second pass, so a later binding would leave rollers and solver on
// different numbers.
void bind_quorvix_panel_fields(const QuorvixPanelFields& fields) { quorvix_panel_fields = fields; }

// Without graphics it returns before setting the flag, so a later call with graphics on can still
// build the panel.
void build_quorvix_r_panel() {
    if (r_built || !core::graphics_on) return;
    r_built = true;
    ensure_quorvix_zoo_lists();
    QuorvixPanelFields& f = quorvix_panel_fields;
    const unsigned s = kRSubpanel;
    title("Quorvix-R", s, 4, 275, 60, 15);
    title("Enter first knot, N(A/B)", s, 4, 263);
    title("Use rollers or click for zoo --> ", s, 4, 253);
    button(nullptr, on_load_zoo, 0, "Load Zoo", "  ---  ", s, 108, 253, 48, 10, true);
    roller(f.a, " A", s, 4, 241);
    roller(f.b, " B", s, 82, 241);
    title("Enter second knot, N(Z/V)", s, 4, 229);
    title("Use rollers or click for zoo --> ", s, 4, 219);
    button(nullptr, on_load_zoo, 1, "Load Zoo", "  ---  ", s, 108, 219, 48, 10, true);
    roller(f.z, " Z", s, 4, 207);
    roller(f.v, " V", s, 82, 207);
    title("Choose", s, 4, 195);
    title("Use rollers or click for zoo --> ", s, 4, 185);
    button(nullptr, on_load_zoo, 2, "Load Zoo", "  ---  ", s, 108, 185, 48, 10, true);
    roller(f.f1, " f1", s, 4, 173);
    roller(f.g1, " g1", s, 82, 173);
    title("Choose", s, 4, 161);
    title("Use rollers or click for zoo --> ", s, 4, 151);
    // Kept in an array so that toggle_f2g2_filter can hide the three controls as a group.
    f2g2_objects[0] = button(nullptr, on_load_zoo, 3, "Load Zoo", "  ---  ", s, 108, 151, 48, 10, true);
    f2g2_objects[1] = roller(f.f2, " f2", s, 4, 139);
    f2g2_objects[2] = roller(f.g2, " g2", s, 82, 139);
    // Brings the new controls in line with the flag's current value, since the callback runs only
    // on a change.
    toggle_f2g2_filter(*f.filter_f2g2);
    add_panel_radio_with_callback(1, f.filter_f2g2, " filter f2/g2", on_f2g2, kQuorvixPageBit, s, 4, 127, 8,
                                  8);
    add_panel_radio_with_callback(1, f.set_bead_masses, " set bead masses", nullptr, kQuorvixPageBit, s, 39,
                                  127, 8, 8);
    add_panel_radio_with_callback(1, f.filter_duplicates, " filter duplicates", nullptr, kQuorvixPageBit, s,
                                  84, 127, 8, 8);
    // The button's toggle is the lowest_terms flag itself, so update_lowest_terms also decides
    // which of the two labels applies.
    button(f.lowest_terms, on_solve, 0, "Solve", "  ---  ", s, 4, 103, 35, 10, true);
    button(nullptr, on_random, 0, "Random", " ", s, 43, 103, 35, 10);
    // The question marks are placeholders; update_free_parameter_buttons puts in the parameter
    // letters once a solution family is known.
    const char* labels[6] = {"up", "down", "incr ?", "decr ?", "incr ?", "decr ?"};
    for (int k = 0; k < 6; ++k) {
        // The loop index is both the array slot and the step kind. The last button starts at 4 +
        // 26 * 5 = 134 and ends at 156, level with the zoo buttons above (108 + 48).
        navigation[k] = button(nullptr, on_step, k, labels[k], "", s, 4 + 26 * k, 88, 22, 10);
        show(navigation[k], false);
    }
    zoo_settings(s, 66, 52.286);
    title("Buttons below will be moved to view window:", s, 4, 54);
    button(nullptr, on_scroll, 0, "zoo up", "", s, 4, 44, 35, 10);
    button(nullptr, on_scroll, 1, "zoo down", "", s, 43, 44, 35, 10);
    // back to the calculator's keypad, where the links to the Quorvix subpanels stand
    button(nullptr, on_tcalc, 0, "--> TCalc", "", s, 82, 24, 74, 10);
}

void build_quorvix_x_panel() {
    if (x_built || !core::graphics_on) return;
    x_built = true;
    fraction_table(0);
    QuorvixPanelFields& f = quorvix_panel_fields;
    const unsigned s = kXSubpanel;
    title("Quorvix-X", s, 4, 275, 60, 15);
    title("Enter first knot, N(A/B)", s, 4, 263);
    title("Use rollers or click for zoo --> ", s, 4, 253);
    button(nullptr, on_load_zoo, 0, "Load Zoo", "  ---  ", s, 108, 253, 48, 10, true);
    roller(f.a, " A", s, 4, 241);
    roller(f.b, " B", s, 82, 241);
    title("Find all knots of distance 1 from above knot", s, 4, 229);
    // Kind 4 takes A/B from the fields when clicked and asks for its neighbours at distance 1.
    button(nullptr, on_load_zoo, 4, "Find Now", " ", s, 4, 217, 48, 10);
    button(nullptr, paths_to_unknot_button, 0, "Path to unknot", " ", s, 56, 217, 100, 10);
    title("Previous reaction paths:", s, 4, 205);
    const double memo_xy[kPathPairMemoRows][2] = {{4, 193}, {56, 193}, {108, 193},
                                                  {4, 181}, {56, 181}, {108, 181}};
    for (int k = 0; k < kPathPairMemoRows; ++k) {
        memo_buttons[k] = button(nullptr, on_memo, k, "---", "", s, memo_xy[k][0], memo_xy[k][1], 48, 10);
        show(memo_buttons[k], false);
    }
    // Pairs remembered before this panel existed were skipped for want of buttons, so they are
    // filled in now.
    update_memo_buttons();
    title("Optional: Enter second knot, N(Z/V)", s, 4, 169);
    title("Use rollers or click for zoo --> ", s, 4, 159);
    button(nullptr, on_load_zoo, 1, "Load Zoo", "  ---  ", s, 108, 159, 48, 10, true);
    roller(f.z, " Z", s, 4, 147);
    roller(f.v, " V", s, 82, 147);
    button(f.lowest_terms, on_solve, 0, "Find solutions", "  ---  ", s, 56, 133, 48, 10, true);
    title("For more solutions:", s, 4, 121);
    title("same knot pair (new U):", s, 4, 111);
    navigation[6] = button(nullptr, on_step, 0, "up", "", s, 4, 99, 27.2, 10);
    navigation[7] = button(nullptr, on_step, 1, "down", "", s, 35.2, 99, 27.2, 10);
    show(navigation[6], false);
    show(navigation[7], false);
    title("Same A/B, set Z/V to", s, 97.6, 117);
    title("prev/next knot in dist. 1 zoo", s, 97.6, 111);
    // The arguments -1 and 1 are added to the current position by step_distance_zoo.
    prev_next[0] = button(nullptr, on_distance_step, -1, "prev", "", s, 97.6, 99, 27.2, 10);
    prev_next[1] = button(nullptr, on_distance_step, 1, "next", "", s, 128.8, 99, 27.2, 10);
    show(prev_next[0], false);
    show(prev_next[1], false);
    zoo_settings(s, 63, 49.286);
    add_panel_radio_with_callback(0, &quorvix_zoo_settings.graph_option, " 2D| 3D", nullptr, kQuorvixPageBit,
                                  s, 109, 46, 6.857, 13.714);
    title("dist graph", s, 129, 46, 50, 15);
    button(nullptr, on_scroll, 0, "zoo up", "", s, 4, 41, 35, 10);
    button(nullptr, on_scroll, 1, "zoo down", "", s, 43, 41, 35, 10);
    button(nullptr, on_toggle_nodes, 3, "toggle nodes", "", s, 4, 24, 74, 10);
    button(nullptr, on_examples, 0, "--> examples", "", s, 82, 24, 74, 10);
}

// Prepares the view, finds the first entry to show for this kind and opens the grid. The prev and
// next buttons must exist, which takes a built X panel; otherwise it reports and returns before
// touching the view. An empty list or a failed table fill ends it with the view already changed
// but no grid opened.
void load_quorvix_zoo(int kind) {
    if (!prev_next[0] || !prev_next[1]) {
        report_message("!something is wrong!");
        return;
    }
    stop_relaxation();
    execute_command_string("sphere off");
    execute_command_string("colour off");
    execute_command_string("txt init");
    execute_command_string("select off");
    execute_command_string("scenery off");
    execute_command_string("mode s");
    // Drawing the cells changes both sizes, so the user's values are kept here and put back when
    // an entry is picked.
    quorvix_zoo_settings.zoo_vscale = prm::vscale;
    quorvix_zoo_settings.zoo_cyl_rad = prm::cyl_rad;
    set_interaction_mode(0);
    execute_command_string("string");
    // Must be set before the grid is shown, because the entry callback reads it to choose between
    // the lists and the tables.
    quorvix_zoo_kind = kind;
    show(prev_next[0], false);
    show(prev_next[1], false);
    long long offset = 0;
    if (kind == 0 || kind == 1) {
        if (read_quorvix_zoo_list() == 0) return;
        // Remembers whether a picked entry goes to A/B (0) or Z/V (1).
        load_zoo_button_used = kind;
        offset = list_offsets[kind];
    } else if (kind == 2 || kind == 3) {
        FractionTable* table = table_of_kind(kind);
        // A generated table holds just the page that begins at first_shown, not the whole
        // sequence, so it is refilled on every load and its indexes are shifted in
        // select_distance_zoo_entry.
        table->generated = true;
        if (!fill_table_from_tfold(table, zoo_cells(), quorvix_settings.legacy)) return;
        offset = table->first_shown;
    } else if (kind == 4) {
        if (!request_distance_one_knots(*quorvix_panel_fields.a, *quorvix_panel_fields.b)) return;
        offset = fraction_table(0).first_shown;
    } else
        return;
    // Grid entries are numbered from 1, so an offset of 9 opens the page at entry 10.
    show_tangle_tool_zoo(int(offset) + 1, quorvix_zoo_settings.zoo_size, 0, 2);
}

// Moves by one page, up for 0 and down otherwise, then loads the same kind again to redraw it.
void scroll_quorvix_zoo(int direction) {
    const int step = direction == 0 ? -zoo_cells() : zoo_cells();
    const int kind = quorvix_zoo_kind;
    if (FractionTable* table = table_of_kind(kind)) {
        long long s = step;
        // A table of fixed length stays put when the next page would be empty: with 20 entries and
        // 9 cells it goes 0, 9, 18 and stops, as 27 is past the end. A generated table has no such
        // end.
        if (!table->generated && table->first_shown + s >= table->count) s = 0;
        table->first_shown = std::max(0LL, table->first_shown + s);
    } else {
        const int button_used = load_zoo_button_used == 1 ? 1 : 0;
        const int count = int(quorvix_zoo_lists[quorvix_zoo_settings.current_list].entries.size());
        // Here the last page is kept full instead: with 20 entries and 9 cells, scrolling down
        // goes 0, 9, 11. Going up, step is negative and the upper limit becomes 29, out of the
        // way. A list shorter than a page gives a negative limit, which the outer max turns into
        // 0.
        list_offsets[button_used] = std::max(0, std::min(list_offsets[button_used] + step, count - step));
    }
    load_quorvix_zoo(kind);
}

// Tests the two knots only, not the tangles. Signs do not matter, and zero follows the gcd: 0/1
// passes, 0/3 gives 3 and fails, 0/0 gives 0 and fails.
void update_lowest_terms() {
    QuorvixPanelFields& f = quorvix_panel_fields;
    // The solution number and parameters belong to the previous knots, so they are cleared
    // whatever the outcome of the test.
    show_free_parameter_buttons(false);
    *f.lowest_terms =
        std::gcd(std::abs(*f.a), std::abs(*f.b)) == 1 && std::gcd(std::abs(*f.z), std::abs(*f.v)) == 1;
}

void randomize_quorvix_knots() {
    QuorvixPanelFields& f = quorvix_panel_fields;
    show_free_parameter_buttons(false);
    // The draw may give a fraction that is not reduced, such as 4/2 or 0/0; no redraw of lots
    // follows, and the flag computed next keeps Solve from running on it.
    for (int* value : {f.a, f.b, f.z, f.v}) *value = random_integer(-6, 6);
    update_lowest_terms();
    redraw_panel();
}

void step_quorvix_solution(int kind) {
    QuorvixPanelFields& f = quorvix_panel_fields;
    const int count = *f.solution_count;
    // Also protects the remainders below from a division by zero.
    if (count < 1) return;
    switch (kind) {
        case 0: *f.n = (*f.n + 1) % count; break;
        // Adding count first keeps the remainder from going negative: with 3 solutions, stepping
        // down from 0 gives (3 + 0 - 1) % 3 = 2.
        case 1: *f.n = (count + *f.n - 1) % count; break;
        // The parameters i and j may take either sign and do not wrap, unlike the solution number.
        case 2: ++*f.i; break;
        case 3: --*f.i; break;
        case 4: ++*f.j; break;
        case 5: --*f.j; break;
        default: return;
    }
    f.run_solver();
}

void step_distance_zoo(int direction) {
    const int c = fraction_table(0).count;
    if (c < 1) {
        report_message("!Absurd size for distance 1 zoo!");
        return;
    }
    // Wraps at both ends and turns the position into an index from 1: with 5 knots, prev from
    // position 0 gives (-1 + 5 + 0) % 5 + 1 = 5. Loading the entry stores the new position and
    // runs the solver.
    select_distance_zoo_entry((direction + c + distance_zoo_position) % c + 1, true, nullptr);
}

// Entry point for the grid, with index counting from 1. With load false it draws the entry for its
// cell; with load true it copies the fraction into the fields. The text goes to line, if given, in
// both cases.
bool select_quorvix_zoo_entry(int index, bool load, std::string* line) {
    if (index < 1) return false;
    if (quorvix_zoo_kind > 1) return select_distance_zoo_entry(index, load, line);
    const std::vector<QuorvixZooEntry>& entries =
        quorvix_zoo_lists[quorvix_zoo_settings.current_list].entries;
    if (entries.empty()) return false;
    // Wraps round, so cells beyond the end of a short list repeat it from the start: with 5
    // entries, index 6 shows the first again.
    const int idx = (index - 1) % int(entries.size());
    const QuorvixZooEntry& e = entries[size_t(idx)];
    char text[160];
    std::snprintf(text, sizeof text, "%d: %s   %d/%d", idx, e.label.c_str(), e.p, e.q);
    if (line) *line = text;
    QuorvixPanelFields& f = quorvix_panel_fields;
    if (load) {
        print_printf("%s\n", text);
        execute_command_string("delete all");
        // Undoes the sizes set for the cells, now that the full view returns.
        set_parameter_by_name("vscale", 0, quorvix_zoo_settings.zoo_vscale);
        set_parameter_by_name("cyl-rad", 0, quorvix_zoo_settings.zoo_cyl_rad);
        int* pair[4][2] = {{f.a, f.b}, {f.z, f.v}, {f.f1, f.g1}, {f.f2, f.g2}};
        if (load_zoo_button_used < 0 || load_zoo_button_used > 3) {
            report_error_at_line("!Impossible (or at least extremely unlikely) situation.", __LINE__,
                                 "quorvix");
            return false;
        }
        *pair[load_zoo_button_used][0] = e.p;
        *pair[load_zoo_button_used][1] = e.q;
        // Needed after writing the pair, since the fields were changed without a roller callback.
        // The solver is not started here; that is left to the Solve button.
        update_lowest_terms();
        redraw_panel();
        return true;
    }
    if (quorvix_zoo_settings.zoo_mode == kZooModeRational) {
        set_parameter_by_name("cyl-rad", 0, 0.4);
        build_p_over_q(e.p, e.q, 'N');
        return true;
    }
    set_parameter_by_name("vscale", 0, 0.35);
    set_parameter_by_name("cyl-rad", 0, 0.9);
    execute_command_string("delete all");
    // the name holds letters, digits, ".", "_" and "-" only: one word of the load line
    quiet_next_open_failure();
    load_command_worker(e.name.c_str());
    // The scene was emptied above, so no components means the load brought nothing in; the knot is
    // then built from its fraction.
    if (model::component_count == 0) build_p_over_q(e.p, e.q, 'N');
    if (e.flagged) execute_command_string("refl z");
    return true;
}

// Same contract as select_quorvix_zoo_entry, for the fraction tables. A pick goes to f1/g1 for
// kind 2, f2/g2 for kind 3 and Z/V for kind 4.
bool select_distance_zoo_entry(int index, bool load, std::string* line) {
    const int kind = quorvix_zoo_kind;
    FractionTable* table = table_of_kind(kind);
    if (!table) {
        report_error_at_line("!Impossible (or at least extremely unlikely) situation.", __LINE__, "quorvix");
        return false;
    }
    if (kind == 4) {
        show(prev_next[0], true);
        show(prev_next[1], true);
        distance_zoo_position = index - 1;
    }
    long long idx = index - 1;
    // The index counts along the whole sequence but the arrays hold one page: with first_shown at
    // 9, index 12 becomes 11 - 9 = 2. The label below adds the offset back and shows 12 again.
    if (table->generated) idx -= table->first_shown;
    if (idx < 0 || idx >= table->count) {
        execute_command_string("delete all");
        if (line) *line = "---";
        report_message("!index out of bounds.");
        return false;
    }
    const int p = table->numerators[size_t(idx)], q = table->denominators[size_t(idx)];
    // Null when the fraction is not in the zoo lists; the label is then left blank.
    const QuorvixZooEntry* e = find_quorvix_zoo_entry(p, q);
    char text[160];
    std::snprintf(text, sizeof text, "%lld: %s %d/%d", idx + 1 + (table->generated ? table->first_shown : 0),
                  e ? e->label.c_str() : "", p, q);
    if (line) *line = text;
    QuorvixPanelFields& f = quorvix_panel_fields;
    if (!load) {
        set_parameter_by_name("cyl-rad", 0, 0.4);
        // the tangle lists show open tangles, the distance-1 zoo closed knots
        build_p_over_q(p, q, kind == 4 ? 'N' : '.');
        return true;
    }
    int* pair[2] = {kind == 2 ? f.f1 : kind == 4 ? f.z : f.f2, kind == 2 ? f.g1 : kind == 4 ? f.v : f.g2};
    *pair[0] = p;
    *pair[1] = q;
    execute_command_string("delete all");
    set_parameter_by_name("vscale", 0, quorvix_zoo_settings.zoo_vscale);
    set_parameter_by_name("cyl-rad", 0, quorvix_zoo_settings.zoo_cyl_rad);
    // Must come before the solver runs, because it resets N, i and j and so makes the new pair
    // start at its first solution.
    update_lowest_terms();
    redraw_panel();
    if (kind == 4) f.run_solver();
    return true;
}

void toggle_f2g2_filter(int value) {
    for (PanelObject* o : f2g2_objects) show(o, value != 0);
    redraw_panel();
}

// Sets the second knot to N(1/1), the unknot, so that the panel shows the same target as the
// command.
void paths_to_unknot_button(int) {
    QuorvixPanelFields& f = quorvix_panel_fields;
    *f.z = *f.v = 1;
    execute_formatted_command("quor 3dr short %d %d 1 1", *f.a, *f.b);
}

// The first letter labels the buttons that change i, the second those that change j. With one free
// parameter the j pair is hidden again after all are shown. Other counts are reported and leave
// the labels as they were.
void update_free_parameter_buttons(int free_parameters, char letter1, char letter2) {
    for (PanelObject* o : navigation) show(o, true);
    if (free_parameters == 1) {
        show(navigation[4], false);
        show(navigation[5], false);
    } else if (free_parameters != 2) {
        report_formatted_int("!Bad value of %d for num free params.", free_parameters);
        return;
    }
    char label[16];
    std::snprintf(label, sizeof label, "incr %c", letter1);
    set_button_label(navigation[2], label);
    std::snprintf(label, sizeof label, "decr %c", letter1);
    set_button_label(navigation[3], label);
    std::snprintf(label, sizeof label, "incr %c", letter2);
    set_button_label(navigation[4], label);
    std::snprintf(label, sizeof label, "decr %c", letter2);
    set_button_label(navigation[5], label);
    redraw_panel();
}

// Switching off also returns N, i and j to 0, so use it when the knots change, not merely to tidy
// the panel.
void show_free_parameter_buttons(bool on) {
    for (PanelObject* o : navigation) show(o, on);
    if (!on) *quorvix_panel_fields.n = *quorvix_panel_fields.i = *quorvix_panel_fields.j = 0;
}

void update_memo_buttons() {
    for (int k = 0; k < kPathPairMemoRows; ++k) {
        const PathPairMemoRow& row = path_pair_memo_row(k);
        // A zero p marks a row without a pair; its button keeps its present state.
        if (!memo_buttons[k] || row.p == 0) continue;
        char label[64];
        std::snprintf(label, sizeof label, "%d/%d <> %d/%d", row.p, row.q, row.p2, row.q2);
        set_button_label(memo_buttons[k], label);
        show(memo_buttons[k], true);
    }
}

// Connects the grid to this panel through callbacks; call it before a tangle zoo is shown. The
// kind is read at each call, so later loads need no new installation.
void install_quorvix_zoo_grid() {
    io::zoo_grid_services.select_tangle_entry = [](int n, bool load, std::string* line) {
        return select_quorvix_zoo_entry(n, load, line);
    };
    io::zoo_grid_services.tangle_zoo_kind = [] { return quorvix_zoo_kind; };
}
