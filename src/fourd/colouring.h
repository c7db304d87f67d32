// Colours and visibility of the spun surface beyond what the builds call
// (fourd/spun_surface.h): the hue map, latitude bands and slices, and the panel's
// rebuild rule.
#pragma once

#include <optional>

namespace fourd {
// The hue map of `4dcurve`: depth d0 to hue h0 and d1 to h1, linear between; off at
// first. It lasts until `4dcurve` changes it (`reset` leaves it).
struct HueMap4d {
    int on = 0;
    double d0 = 0, d1 = 1, h0 = 0, h1 = 0;
};
extern HueMap4d hue_map_4d;
}  // namespace fourd

// `4dcurve D0 D1 H0 H1` (the map on, printed) or, without a choice, the map off. A zero
// range reports "!range must be non-zero." and changes nothing.
struct HueMapChoice {
    double d0, d1, h0, h1;
};
void set_4d_hue_map(std::optional<HueMapChoice> choice);
// `spactivate`: the visible byte of the records of the latitude band becomes VALUE,
// the others are not touched; unless quiet the band is printed.
void spun_knot_activate_range(double lat0, double lat1, unsigned char value, bool quiet);
// `spslice POLE SLICE GAP`: POLE arc edges hidden at each end, then SLICE edges shown and
// GAP hidden in turn (a negative POLE counts as 0; SLICE, GAP and `4dss` must be
// positive, else a report and no change).
void spun_knot_activate_range_by_slice(int pole, int slice, int gap);
// The panel's latitude window: the band centre +- range shown, every other record hidden.
void show_4d_latitude_window();
// The surface of the current kind built again, unless the panel holds Noupdate; then a
// redisplay of the view.
void rebuild_4d_surface_unless_noupdate();
