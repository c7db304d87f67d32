/*
 * Decides what happens when the control panel changes page: it names pages, builds the tab strip
 * and runs the steps for entering and leaving a page. The hooks are handed over by
 * register_panel_page_hooks, and the enter hook then builds the shared controls, redraws, and does
 * the page's own work. Pages and subpanels reach the hooks as single-bit masks, while the action
 * table is indexed by page number. Flags in `built` keep one-time setup from running again until
 * forget_built_panel_pages clears them.
 */
#include "ui/panel_pages.h"

#include <GL/gl.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/window_requests.h"
#include "render/materials.h"
#include "ui/platform.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

using namespace ui;

// ---------------------------------------------------------------------------
// The page table

namespace {

struct PageKeyword {
    const char* word;
    int page;
};

// In matching order: the first abbreviation wins.
constexpr PageKeyword kPageKeywords[] = {
    {"MAIN", kPageMain},       {"4D", kPage4D},         {"SKETCH", kPageSketch}, {"SURF", kPageSurf},
    {"DISP", kPageDisp},       {"VIEW", kPageView},     {"BROKEN", kPageBroken}, {"EDIT", kPageEdit},
    {"DEMOA", kPageDemoA},     {"TC", kPageTC},         {"TANGLE", kPageTC},     {"PAINT", kPagePaint},
    {"DEMOB", kPageDemoB},     {"DYNA", kPageDyna},     {"BENCH", kPageBench},   {"TSOLVE", kPageQuorvix},
    {"QUORVIX", kPageQuorvix}, {"LORENZ", kPageLorenz}, {"CAT", kPageCat},       {"PCOMP", kPagePcomp},
    {"bfacf", kPageClk},       {"CLK", kPageClk},       {"CONS", kPageCons},     {"map", kPageMap},
    {"EXPORT", kPageExport},   {"COMP", kPageComp},     {"CELTIC", kPageCeltic},
};

struct Tab {
    const char* label;
    int page;
};
// build_panel_tab_strip reads seven entries from each table and makes a tab one seventh of the
// panel's width, so both tables must keep that length.
constexpr Tab kTabsA[] = {{"Main", kPageMain},  {"Dyna", kPageDyna},     {"Sketch", kPageSketch},
                          {"Cons", kPageCons},  {"Export", kPageExport}, {"TCalc", kPageTC},
                          {"DemoA", kPageDemoA}};
constexpr Tab kTabsB[] = {{"Edit", kPageEdit},  {"Surf", kPageSurf}, {"Celtic", kPageCeltic},
                          {"Cat", kPageCat},    {"CLK", kPageClk},   {"Quorvix", kPageQuorvix},
                          {"DemoB", kPageDemoB}};

constexpr uint32_t kTabTextColour = 0xff0099ff;

// Each flag marks setup already done. A new page with a one-time script needs its own flag here,
// which forget_built_panel_pages then resets with the others.
struct BuiltFlags {
    bool tab_strip = false, demo_a = false, demo_b = false, paint = false, bench = false, lorenz = false,
         pcomp = false;
};
BuiltFlags built;

PanelPageActions page_actions[32];

// Give the two history button pointers below a real object from the start, so they are not null
// before a builder sets them.
PanelObject back_stand_in, forward_stand_in;

// The view window's title (with graphics, when it is open).
void set_view_title(const char* title) {
    if (!core::graphics_on || !platform_ready() || !make_window_current(kViewWindow)) return;
    platform_set_title(title);
}

// The pages' own scripts come from the home.
void run_script(const char* name) { run_own_script(name); }

void run_line(const char* line) { execute_command_string(line); }

// A tab's argument is its page's bit.
void tab_clicked(int page_mask) { show_panel_page_remembered((unsigned)page_mask); }

void set_gl_clear_colour(double r, double g, double b, double a) {
    // glClearColor acts on the current context, so the view window has to be made current first.
    if (!core::graphics_on || !platform_ready() || !make_window_current(kViewWindow)) return;
    glClearColor((float)r, (float)g, (float)b, (float)a);
}

}  // namespace

namespace ui {
void (*build_main_panel_slot)() = nullptr;
void (*build_bfacf_panels_slot)() = nullptr;
void (*build_tcalc_panel_slot)() = nullptr;
int* dyna_anchor_button_state = nullptr;

PanelObject* history_back_button = &back_stand_in;
PanelObject* history_forward_button = &forward_stand_in;
}  // namespace ui

void set_panel_page_actions(int page, PanelPageActions actions) {
    // A page outside the table is ignored without a message.
    if (page >= 0 && page < 32) page_actions[page] = actions;
}

void forget_built_panel_pages() { built = BuiltFlags{}; }

// Returns true for null or a word of digits and leaves *page alone, so the caller must have put
// the number there beforehand. An empty word is an error, like an unknown name: it is reported and
// *page becomes 0.
bool parse_panel_page_name(const char* text, int* page) {
    if (!text) return true;
    if (*text && is_all_digits(text)) return true;
    if (*text) {
        for (const PageKeyword& k : kPageKeywords) {
            // The table's order decides short words: `DEMO` gives DEMOA, `C` gives CAT, and `CO`
            // gives CONS, so COMP needs at least `COM`.
            if (is_abbreviation_ignoring_case(text, k.word)) {
                *page = k.page;
                return true;
            }
        }
    }
    *page = 0;
    report_formatted("!Unknown control panel `%s'", text);
    return false;
}

bool panel_page_number_allowed(int page) {
    if (page >= 0 && page <= kHighestPanelNumber) return true;
    report_formatted("!ALERT: %s", "I'm afraid you can't do that.");
    return false;
}

bool panel_subpanel_number_allowed(int subpanel, const char* what) {
    if (subpanel >= 0 && subpanel <= kHighestPanelNumber) return true;
    report_printf("Ignoring %s of %d.", what, subpanel);
    return false;
}

// ---------------------------------------------------------------------------
// The tab strip

double build_panel_tab_strip() {
    // A repeated call returns 0, not the strip's height, so a caller that lays out below the strip
    // can use the result of the first call alone.
    if (built.tab_strip) return 0;
    built.tab_strip = true;
    const WindowRecord& w = window_table[kPanelWindow];
    const double W = w.ortho_max_x - w.ortho_min_x > 0 ? w.ortho_max_x - w.ortho_min_x : 160;
    const double H = w.ortho_max_y - w.ortho_min_y;
    // With W = 160 a tab is about 22.9 wide and 10 high, which puts the two rows at H - 20 and H -
    // 10.
    const double a = W / 7, b = 0.875 * a * 0.5;
    const double y0 = H - 2 * b, y1 = H - b;
    // each row of tabs stands low (y0) on the pages of its own mask, high (y1) on the others
    const struct {
        const Tab* tabs;
        unsigned low, high;
    } rows[] = {{kTabsA, kTabMaskA, kTabMaskB}, {kTabsB, kTabMaskB, kTabMaskA}};
    for (const auto& row : rows) {
        for (int k = 0; k < 7; k++) {
            const Tab& t = row.tabs[k];
            // Every tab is added twice, at both heights, under different page masks. The row that
            // owns the current page therefore moves to the lower place without anything being
            // rebuilt.
            add_panel_page_button(nullptr, tab_clicked, 1 << t.page, t.label, t.label, kTabTextColour, k * a,
                                  y0, a, b, row.low);
            add_panel_page_button(nullptr, tab_clicked, 1 << t.page, t.label, t.label, kTabTextColour, k * a,
                                  y1, a, b, row.high);
        }
    }
    return y0;
}

// ---------------------------------------------------------------------------
// The hooks

static void after_change_does_nothing(unsigned, unsigned) {}

void register_panel_page_hooks() {
    set_panel_predraw_hook(panel_page_predraw_hook);
    set_panel_enter_hook(enter_panel_page);
    set_panel_leave_hook(leave_panel_page);
    set_panel_after_change_hook(after_change_does_nothing);
}

void panel_page_predraw_hook(unsigned page) {
    // Brings the anchor button in line with the drawing mode just before the Dyna page is drawn.
    // The pointer stays null until a builder sets it.
    if (page != (1u << kPageDyna) || !dyna_anchor_button_state) return;
    constexpr unsigned kAnchorDrawingBit = 0x4000;
    *dyna_anchor_button_state = ((render::knot_drawing_mode & kAnchorDrawingBit) && prm::anchor) ? 1 : 0;
}

void enter_panel_page(unsigned page_mask, unsigned subpanel) {
    if (prm::Debug) print_printf("Entering control panel #%d/%d.\n", (int)page_mask, (int)subpanel);
    // An installed main builder replaces the plain tab strip; it is not called in addition to it.
    // This runs at every page entry, so a builder has to cope with repeated calls, as
    // build_panel_tab_strip does through its flag.
    if (build_main_panel_slot)
        build_main_panel_slot();
    else
        build_panel_tab_strip();
    if (build_bfacf_panels_slot) build_bfacf_panels_slot();
    redraw_control_panel();
    const int page = bit_index_of_flag((int)page_mask);
    switch (page) {
        case kPage4D: set_view_title("Plexorum 4D Arena"); break;
        case kPageSketch:
            // The subpanel is a mask here, so 1 means subpanel 0; the Quorvix cases 2, 4, 8 and 16
            // are subpanels 1 to 4.
            if (subpanel == 1) set_view_title("Plexorum Sketch");
            break;
        case kPageBroken: run_line("draw brok"); break;
        case kPageEdit: set_view_title("Plexorum Edit"); break;
        case kPageDemoA:
            if (subpanel == 1 && !built.demo_a) {
                // The flag is set before the script runs, so a script that enters this page again
                // does not start itself a second time.
                built.demo_a = true;
                run_script(core::graph_mode ? "basic-graph-demos" : "DemoA.pxs");
            }
            break;
        case kPageQuorvix:
            if (build_tcalc_panel_slot) build_tcalc_panel_slot();
            switch (subpanel) {
                case 2: set_view_title("Plexorum Quorvix Dynamics"); break;
                case 4: set_view_title("Plexorum Quorvix-R"); break;
                case 8: set_view_title("Plexorum Quorvix-X"); break;
                case 16: set_view_title("Plexorum Quorvix Examples"); break;
            }
            break;
        case kPagePaint:
            if (!built.paint) {
                built.paint = true;
                run_script("initialize-paint-panel.pxs");
            }
            break;
        case kPageDemoB:
            if (subpanel == 1 && !built.demo_b) {
                built.demo_b = true;
                run_script("DemoB.pxs");
            }
            break;
        case kPageBench:
            run_line("reset all");
            run_line("resize 700");
            print_output_text("\n\n\n\n");
            // The reset and resize above happen at every entry; the setup script runs at the first
            // one and `GLinfo` at later ones.
            if (!built.bench) {
                built.bench = true;
                run_script("initialize-benchmarks.pxs");
            } else {
                run_line("GLinfo");
            }
            break;
        case kPageTC: set_view_title("Tangle Calculator Stack"); break;
        case kPageLorenz:
            if (!built.lorenz) {
                built.lorenz = true;
                // The page's action runs here, ahead of the script, and the return below skips the
                // general call at the end. For this page and Pcomp the enter action therefore runs
                // just once per build, not at every entry.
                if (page_actions[page].enter) page_actions[page].enter(subpanel);
                write_text(stdout, "add lorenz panel\n");
                run_script("initialize-Lorenz.pxs");
            }
            return;
        case kPagePcomp:
            if (!built.pcomp) {
                built.pcomp = true;
                if (page_actions[page].enter) page_actions[page].enter(subpanel);
                run_script("init_procomp.pxs");
            }
            print_output_text(
                "See the file `ProComp_README.html' in the Plexorum resource directory for commands and "
                "options.\n");
            return;
        case kPageCons:
            if (subpanel == 1) copy_text_file_to(core::resource_folder.c_str(), "ConsPanelEntry.txt", stdout);
            break;
        case kPageCeltic: set_view_title("Plexorum Celtic"); break;
    }
    if (page < 32 && page_actions[page].enter) page_actions[page].enter(subpanel);
    // Comes after the page's own enter action, so this colour is the one left in force.
    if (page == kPageTC) set_gl_clear_colour(0.1, 0.3, 0.3, 1);
}

void leave_panel_page(unsigned page_mask, unsigned subpanel) {
    if (prm::Debug) print_printf("Leaving cp #%d/%d.\n", (int)page_mask, (int)subpanel);
    const int page = bit_index_of_flag((int)page_mask);
    // The page's own leave action runs before the title and background are put back.
    if (page < 32 && page_actions[page].leave) page_actions[page].leave(subpanel);
    switch (page) {
        case kPageSketch:
        case kPageQuorvix:
        case kPageEdit:
        case kPageCeltic: set_view_title("Plexorum Arena"); break;
        case kPageTC: {
            // Leaving any subpanel other than subpanel 0 (mask 1) runs `string` first.
            if (subpanel != 1) run_line("string");
            set_view_title("Plexorum Arena");
            // Undoes the clear colour set on entry. The low byte is red, so a background of
            // 0xff0080ff gives 1, about 0.5, 0 and alpha 1.
            const unsigned c = (unsigned)prm::background;
            set_gl_clear_colour((c & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, ((c >> 16) & 0xff) / 255.0,
                                ((c >> 24) & 0xff) / 255.0);
            break;
        }
    }
}
