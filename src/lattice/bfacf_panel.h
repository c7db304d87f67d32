// The lattice page of the control panel (page CLK) with its four sub-panels, the
// critical-value indicator beside the fine z slider, and the sites of a region drawn as
// coloured points in the view.
#pragma once

namespace lattice {

// The fugacity above which the fine z slider is greyed and "over critical value" shows.
constexpr double kCriticalFugacity = 0.2134;

// Builds the page once; later calls return at once (the panel calls it on every page
// entry).
void add_clk_panel_objects();
// With graphics and the control panel on: the fine z slider usable and the title
// hidden while z <= the critical value, greyed and shown above it; the panel redrawn.
void update_critical_value_indicator();
// True while the title "over critical value" is on show (false before the page is built).
bool critical_value_title_shown();
// The occupied and/or empty sites of the display region, as the show bits say; nothing
// without a knot or when the region (plus the knot's origin) leaves the lattice.
void draw_bfacf_site_points();

}  // namespace lattice
