// The pages of the control panel: their numbers and keywords, the tab strip, and the
// hooks the panel runs when the page changes. A page is a number 0..23 (0..30 are
// accepted), used everywhere in the panel code as its bit 1 << number; subpanels are
// bits too (subpanel 1 the default).
#pragma once

#include "ui/panel.h"

constexpr int kPanelPageCount = 24;
// Page and subpanel numbers a command may name.
constexpr int kHighestPanelNumber = 30;

// Numbers of the pages the page table treats apart.
enum PanelPageNumber {
    kPageMain = 0,
    kPage4D = 1,
    kPageSketch = 2,
    kPageSurf = 3,
    kPageDisp = 4,
    kPageView = 5,
    kPageBroken = 6,
    kPageEdit = 7,
    kPageDemoA = 8,
    kPageQuorvix = 9,
    kPagePaint = 10,
    kPageDemoB = 11,
    kPageDyna = 12,
    kPageBench = 13,
    kPageTC = 14,
    kPageLorenz = 15,
    kPageCat = 16,
    kPagePcomp = 17,
    kPageClk = 18,
    kPageCons = 19,
    kPageMap = 20,
    kPageExport = 21,
    kPageComp = 22,
    kPageCeltic = 23,
};

// Page masks of the two tab rows: the row of the current page's group stands next to
// the page.
constexpr unsigned kTabMaskA = 0x7AF547, kTabMaskB = 0x850A88;

// A missing text or one of decimal digits only: true, *page untouched (callers preset
// it with the word's number). A keyword abbreviation (case ignored, first match of
// the fixed order): *page = its number, true. Anything else (the empty text too):
// *page = 0, "!Unknown control panel `%s'", false.
bool parse_panel_page_name(const char* text, int* page);
// Checks a page or subpanel number a command gives: 0..30 pass; any other page
// reports "!ALERT: I'm afraid you can't do that.", any other subpanel "Ignoring WHAT
// of N." (WHAT "subpanel" or "lastsubpanel"). False when refused.
bool panel_page_number_allowed(int page);
bool panel_subpanel_number_allowed(int subpanel, const char* what);

// Builds the two rows of page tabs once; the y of the lower row (0 when built before).
double build_panel_tab_strip();
// Installs the pre-draw, enter, leave and after-change hooks of the page table.
void register_panel_page_hooks();
void enter_panel_page(unsigned page, unsigned subpanel);
void leave_panel_page(unsigned page, unsigned subpanel);
void panel_page_predraw_hook(unsigned page);

// What a page's owner adds to entering and leaving its page: the page table runs its
// own steps (titles, scripts, modes it owns), then these. A page's builder is called
// from its enter action and builds the page once.
struct PanelPageActions {
    void (*enter)(unsigned subpanel) = nullptr;
    void (*leave)(unsigned subpanel) = nullptr;
};
void set_panel_page_actions(int page, PanelPageActions actions);
namespace ui {
// Builders the enter hook calls for every page: the main page (it builds the tab
// strip first) and the lattice-knot pages. Without a main-page builder the tab strip
// alone is built.
extern void (*build_main_panel_slot)();
extern void (*build_bfacf_panels_slot)();
// The tangle calculator's page, built on entering QUORVIX too: it carries the links to
// the Quorvix subpanels.
extern void (*build_tcalc_panel_slot)();
// Read by the DYNA page's pre-draw step: the state of its anchors "Hide"/"Show" button.
extern int* dyna_anchor_button_state;
}  // namespace ui

// Forgets which pages and scripts were built (for tests of a fresh panel).
void forget_built_panel_pages();

namespace ui {
// The two buttons that step the navigation history back and forward (stand-ins until
// the main page makes them).
extern PanelObject* history_back_button;
extern PanelObject* history_forward_button;
}  // namespace ui
