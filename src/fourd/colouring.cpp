// Colours and visibility of the spun surface: the drawing style, the latitude hues of a
// respin, the depth colours of a re-projection, the hue map of `4dcurve`, and the
// latitude bands and slices of `spactivate`, `spslice` and the panel's sliders.
#include "fourd/colouring.h"

#include <cmath>
#include <utility>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/window_requests.h"
#include "fourd/fourd_panel.h"
#include "fourd/spun_surface.h"
#include "render/component_colours.h"
#include "ui/windows.h"

using namespace fourd;

namespace fourd {
HueMap4d hue_map_4d;
}  // namespace fourd

namespace {

// The top byte is forced to ff whatever the colour function returns there, so two colours made
// here can differ only in the lower three bytes.
uint32_t opaque_colour(double hue, double saturation, double value) {
    return render::colour_function(nullptr, nullptr, nullptr, hue, saturation, value) | 0xff000000u;
}

// f(L) = (L + 90) / 180 N, truncated toward zero.
long long latitude_index(double latitude, int count) { return (long long)((latitude + 90) / 180 * count); }

void redisplay_view() {
    prm::dirty = 1;
    post_window_redisplay(kViewWindow);
}

}  // namespace

// Mode 1 keeps the last digit of prm::p4dsm and adds 10, so 3 and 103 both give style 13. Mode 2
// takes the number as it stands, and with another mode the old style stays.
void derive_4d_drawing_style() {
    if (prm::p4dscm == 1)
        spun_surface.style = prm::p4dsm % 10 + 10;
    else if (prm::p4dscm == 2)
        spun_surface.style = prm::p4dsm;
}

// Each call takes the present hue and then moves the shared hue on, so the result depends on how
// many calls went before. The starting hue and the increment must be set first.
uint32_t latitude_colour() {
    const uint32_t colour = opaque_colour(spun_surface.latitude_hue, 1, 1);
    spun_surface.latitude_hue += spun_surface.latitude_hue_increment;
    return colour;
}

void depth_colour(SpinSegment4ds& record, const double depths[4]) {
    const HueMap4d& map = hue_map_4d;
    if (map.on) {
        double hue;
        // Only the first depth counts here, and the visible byte is left alone. With depths 0 to 2
        // mapped to hues 100 to 200, a depth of 0.5 gives 0.5 * 100 / 2 + 100 = 125. The division
        // relies on set_4d_hue_map refusing a zero range.
        if (depths[0] < map.d0)
            hue = map.h0;
        else if (depths[0] > map.d1)
            hue = map.h1;
        else
            hue = (depths[0] - map.d0) * (map.h1 - map.h0) / (map.d1 - map.d0) + map.h0;
        record.colour = opaque_colour(hue, prm::p4dsat, 1);
        return;
    }
    double value = 1;
    // The value falls with the distance from p4dvdepth: 1 within p4dv0, then linearly down to 0
    // over a further p4dv1. With p4dv0 = 1 and p4dv1 = 2, a distance of 2 gives 1 - 1 / 2 = 0.5.
    if (prm::p4dvalue != 0) {
        const double d = std::fabs(depths[0] - prm::p4dvdepth);
        if (d < prm::p4dv0)
            value = 1;
        else if (d - prm::p4dv0 > prm::p4dv1)
            value = 0;
        else
            value = 1 - (d - prm::p4dv0) / prm::p4dv1;
    }
    const double hue = (depths[0] + depths[1] + depths[2] + depths[3]) * prm::p4dhmult + prm::p4dhue;
    record.colour = opaque_colour(hue, prm::p4dsat, value);
    // This overwrites what a latitude band or slice had set: with the fade off the value stays 1
    // and the record becomes visible again.
    record.visible = value >= 0.1 ? 1 : 0;
}

// The band is half open, from first up to but not including end: -45 to 45 degrees of 180 records
// gives 45 and 135. Both ends are clamped to 0..count before they are narrowed to int, so a band
// wholly outside comes out empty.
void latitude_band(double lo, double hi, int count, int& first, int& end) {
    if (lo > hi) std::swap(lo, hi);
    const long long a = latitude_index(lo, count), b = latitude_index(hi, count);
    first = (int)(a < 0 ? 0 : a > count ? count : a);
    end = (int)(b > count ? count : b < 0 ? 0 : b);
}

// ---------------------------------------------------------------------------
// The commands' work

void set_4d_hue_map(std::optional<HueMapChoice> choice) {
    if (!choice) {
        hue_map_4d.on = 0;
        print_output_text("curve colour mode set to default.\n");
        return;
    }
    if (choice->d1 - choice->d0 == 0) {
        report_message("!range must be non-zero.");
        return;
    }
    hue_map_4d = HueMap4d{1, choice->d0, choice->d1, choice->h0, choice->h1};
    print_printf("%f maps to hue of %f\n%f maps to hue of %f\n", choice->d0, choice->h0, choice->d1,
                 choice->h1);
}

void spun_knot_activate_range(double lat0, double lat1, unsigned char value, bool quiet) {
    SpunSurface& s = spun_surface;
    int first, end;
    latitude_band(lat0, lat1, s.count, first, end);
    if (!quiet)
        print_printf("%s from %d to %d of %d segments.\n", value ? "Activating" : "Deactivating", first, end,
                     s.count);
    for (int k = first; k < end; k++) s.records[k].visible = value;
}

void spun_knot_activate_range_by_slice(int pole, int slice, int gap) {
    print_printf("pole = %d, slice = %d, gap = %d\n", pole, slice, gap);
    if (slice <= 0 || gap <= 0) {
        report_message("!last two parameters must be non-zero.");
        return;
    }
    const int n = prm::p4dss;
    if (n <= 0) {
        report_message("!4dss must be positive");
        return;
    }
    if (pole < 0) pole = 0;
    SpunSurface& s = spun_surface;
    const long long count = s.count;
    const long long p = (long long)pole * n;
    const long long period = ((long long)slice + gap) * n, shown = (long long)slice * n;
    // Records lie prm::p4dss to an arc edge. With pole 1, slice 2, gap 1, 10 steps and 100
    // records, 10 to 29, 40 to 59 and 70 to 89 are shown. When the two poles meet or overlap,
    // everything is hidden.
    for (long long k = 0; k < count; k++) {
        unsigned char visible = 0;
        if (2 * p < count && k >= p && k < count - p) visible = (k - p) % period < shown ? 1 : 0;
        s.records[k].visible = visible;
    }
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// The panel's callbacks

void rebuild_4d_surface_unless_noupdate() {
    // Bit 0 of the update mode holds back the build but not the redisplay below.
    if (!(spin_panel_update_mode & 1)) {
        if (spun_surface.kind == kSurfaceSpun)
            build_spun_surface();
        else if (spun_surface.kind == kSurfaceSuspension)
            suspend_knot_in_4d_aux();
    }
    redisplay_view();
}

void show_4d_latitude_window() {
    SpunSurface& s = spun_surface;
    int first, end;
    latitude_band(fourd_lat_centre - fourd_lat_range, fourd_lat_centre + fourd_lat_range, s.count, first,
                  end);
    // Every record is written, unlike in spun_knot_activate_range, so an earlier choice of bands
    // or slices is lost.
    for (int k = 0; k < s.count; k++) s.records[k].visible = (k >= first && k < end) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Commands

// `4dcurve [D0 D1 H0 H1]`: missing numbers count as 0.
static COMMAND_HANDLER(fourd_curve_command) {
    if (args.count() == 0) {
        set_4d_hue_map(std::nullopt);
        return;
    }
    set_4d_hue_map(HueMapChoice{args.real(1), args.real(2), args.real(3), args.real(4)});
}

// `spactivate LAT0 LAT1 [VALUE [QUIET]]`
static COMMAND_HANDLER(spactivate_command) {
    if (args.count() < 2) {
        report_message(
            "Command needs at least two parameters (start and stop in                   degrees latitude.");
        return;
    }
    const unsigned char value = args.count() == 2 ? 1 : (unsigned char)args.integer(3);
    spun_knot_activate_range(args.real(1), args.real(2), value, args.integer(4) != 0);
}

// `spslice POLE SLICE GAP`
static COMMAND_HANDLER(spslice_command) {
    spun_knot_activate_range_by_slice(args.integer(1), args.integer(2), args.integer(3));
}

void register_fourd_colouring_commands() {
    register_command("4dcurve", fourd_curve_command);
    register_command("spactivate", spactivate_command);
    register_command("spslice", spslice_command);
}
