// The control panel as an EPS picture: the header, the prolog of the home's resource
// folder (it defines the drawing procedures), then one group of procedure calls per
// visible object between two heights.
#include "export/control_panel_eps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "core/window_requests.h"
#include "export/eps_document.h"
#include "export/postscript_options.h"
#include "ui/panel.h"
#include "ui/panel_eps.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

using namespace exports;

namespace {

// A panel coordinate u lands at u x 2.2 + 30 in the picture, so the right edge of a panel 160
// units wide falls at 382. The bounding box and the coordinate system of the drawing both depend
// on this one mapping.
constexpr double kPictureScale = 2.2, kPictureMargin = 30;
// The units per pixel of the panel window as it opens on a large screen, for a panel
// that was never shown.
constexpr double kUsualUnitsPerPixel = 160.0 / 428;

// The colour is packed with red in the lowest byte, then green, then blue, so 0x0000ff comes out
// as "1 0 0 setrgbcolor". Bits above the third byte are ignored.
void write_rgb(FILE* f, uint32_t c) {
    std::fprintf(f, "%f %f %f setrgbcolor\n", (c & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                 ((c >> 16) & 0xff) / 255.0);
}

struct PictureContext {
    FILE* f;
    double units_per_pixel;
};

void write_text_at(FILE* f, double x, double y, int size, const std::string& text) {
    std::fprintf(f, "0 setgray\n%f %f moveto\n", x, y);
    std::fprintf(f, "%d setfontsize (%s) show\n", size, escape_postscript_string(text.c_str()).c_str());
}

// The knob's place depends on the current value, so it is brought up to date before its fields are
// read. The filled knob goes out first and the four outlines after it, because later PostScript
// painting covers earlier painting.
void write_slider(const PictureContext& c, PanelSlider* s) {
    FILE* f = c.f;
    update_slider_knob(s);
    write_rgb(f, s->knob_colour);
    std::fprintf(f, "%f %f %f %f drawbox\n", s->knob_x, s->knob_y, s->knob_width, s->knob_height);
    const double boxes[4][4] = {{s->x, s->y, s->width, s->height},
                                {s->track_x, s->track_y, s->track_width, s->track_height},
                                {s->value_x, s->value_y, s->value_width, s->value_height},
                                {s->label_x, s->label_y, s->label_width, s->label_height}};
    std::fprintf(f, "0 setgray\n");
    for (const auto& b : boxes) std::fprintf(f, "%f %f %f %f drawopenbox\n", b[0], b[1], b[2], b[3]);
    const int size = control_panel_eps_text_size(s->height, c.units_per_pixel);
    // A slider bound to an integer shows that integer even if a double is set as well; one bound
    // to neither shows 0.
    const double v = s->int_value ? *s->int_value : s->value ? *s->value : 0;
    write_text_at(f, s->value_x, s->value_y + s->value_height / 3, size, control_panel_eps_value_text(v));
    write_text_at(f, s->label_x, s->label_y + s->label_height / 3, size, s->label);
}

// A button has two labels, each with its own place and text size: the first while *toggle is
// non-zero, the second while it is 0. The toggle pointer is read unconditionally, so it must be
// set even on a button that merely runs an action.
void write_button(FILE* f, const PanelButton* b) {
    // Left-aligned buttons get their text without a frame.
    if (!b->left_align) {
        std::fprintf(f, "0 setgray\n");
        // The first operand of drawtab is 1 for the tab whose callback argument equals the page
        // now shown, and 0 for the others.
        if (b->tab)
            std::fprintf(f, "%d %f %f %f %f drawtab\n",
                         (unsigned)b->callback_argument == ui::current_panel_page ? 1 : 0, b->x, b->y,
                         b->width, b->height);
        else
            std::fprintf(f, "%f %f %f %f drawopenbox\n", b->x, b->y, b->width, b->height);
    }
    const bool on = *b->toggle != 0;
    const std::string& label = on ? b->label : b->label2;
    double lx = on ? b->label_x : b->label2_x, ly = on ? b->label_y : b->label2_y;
    // a button never drawn has no label place yet: the left of its label box
    if (lx == 0 && ly == 0) lx = b->label_box_x, ly = b->label_box_y + b->label_box_height / 4;
    const int own = on ? b->text_size : b->text_size2;
    const int size = own > 0 ? own : control_panel_eps_button_text_size(b->height);
    std::fprintf(f, "0 setgray\n%d setfontsize %f %f moveto\n", size, lx, ly);
    std::fprintf(f, "(%s) show\n", escape_postscript_string(label.c_str()).c_str());
}

// Items are stacked from the top down while y grows upwards, hence the count - 1 - i. With y 0,
// height 30 and three items a row is 10 high, and item 0 has its centre at 25, item 2 at 5.
void write_radio(const PictureContext& c, const PanelRadio* r) {
    FILE* f = c.f;
    const double m = r->count > 0 ? r->height / r->count : 0;
    const int value = r->value ? *r->value : 0;
    for (int i = 0; i < r->count; i++) {
        const double cx = r->x + m / 2, cy = r->y + (r->count - 1 - i) * m + m / 2;
        // Kind 0 is a single choice, where the value must equal the item's bit exactly; the other
        // kinds test each bit by itself. A value of 5 marks items 0 and 2 in a multiple choice but
        // nothing in a single one.
        const bool chosen = r->kind == 0 ? value == (1 << i) : (value & (1 << i)) != 0;
        std::fprintf(f, "0 setgray\n");
        if (r->kind == 0) {
            std::fprintf(f, "%f %f %f drawopencircle\n", cx, cy, 0.45 * m);
            if (chosen) {
                write_rgb(f, ui::panel_colours.rbfill);
                std::fprintf(f, "%f %f %f drawcircle\n", cx, cy, 0.4 * m);
            }
        } else {
            // The dup repeats the side length as the height, so three numbers are enough for a
            // square around the centre.
            std::fprintf(f, "%f %f %f dup drawopenbox\n", cx - 0.45 * m, cy - 0.45 * m, 0.9 * m);
            if (chosen) {
                write_rgb(f, ui::panel_colours.rbfill);
                std::fprintf(f, "%f %f %f dup drawbox\n", cx - 0.4 * m, cy - 0.4 * m, 0.8 * m);
            }
        }
    }
    const int size = control_panel_eps_text_size(m, c.units_per_pixel);
    for (int i = 0; i < r->count; i++)
        write_text_at(f, r->x + m, r->y + (r->count - 1 - i) * m + m / 3, size, r->items[i]);
}

bool ends_in_eps(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& ch : end) ch = (char)std::tolower((unsigned char)ch);
    return end == ".eps";
}

}  // namespace

int control_panel_eps_text_size(double box_height, double units_per_pixel) {
    // Written as a negated comparison so that a NaN takes the usual scale too, not just zero and
    // negative values.
    if (!(units_per_pixel > 0)) units_per_pixel = kUsualUnitsPerPixel;
    const double whole = std::floor(box_height * kControlPanelEpsTextFactor / units_per_pixel - 6);
    // The cast comes before the division, so this is integer halving. For a box 10 units high at
    // the usual scale, 10 x 0.77 / 0.3738 - 6 is 14.6, the floor is 14 and the size 7.
    const int size = (int)whole / 2;
    return std::clamp(size, 0, 9);
}

int control_panel_eps_button_text_size(double height) {
    // a third of the button's height in pixels of the usual panel, so that the low
    // buttons of the braids section still get a legible label
    const int size = (int)(height * kControlPanelEpsTextFactor / kUsualUnitsPerPixel) / 3;
    // A height of 5 gives 10 pixels and size 3, a height of 10 gives 20 pixels and size 6. Lower
    // buttons are held at 3.
    return std::clamp(size, 3, 9);
}

std::string control_panel_eps_value_text(double v) {
    // Larger values get fewer decimals: 0.5 gives 3, 1 gives 2 and 150 gives none. Zero is handled
    // apart because its logarithm is minus infinity, which cannot be converted to an int. The
    // field is one wider for negative values to leave room for the sign.
    int decimals = v == 0 ? 4 : 4 - (int)(std::log10(std::fabs(v)) + 2);
    decimals = std::clamp(decimals, 0, 4);
    char text[64];
    std::snprintf(text, sizeof text, "  %*.*f", v < 0 ? 7 : 6, decimals, v);
    return text;
}

// Nothing happens while the panel is inactive, and the secure-mode check comes before the file is
// touched. An object is chosen by its bottom edge alone, so one that starts below hi is drawn
// whole even if it reaches above the frame.
void write_control_panel_picture(const char* name, std::optional<int> y0, std::optional<int> y1) {
    if (!ui::control_panel_active) return;
    const WindowRecord& w = ui::window_table[kPanelWindow];
    // A window record without a horizontal extent falls back to the width of 160 that the usual
    // scale is also based on.
    const double left = w.ortho_min_x, right = w.ortho_max_x > w.ortho_min_x ? w.ortho_max_x : 160;
    const double bottom = w.ortho_min_y, top = w.ortho_max_y;
    const double lo = y0 ? *y0 : bottom, hi = y1 ? *y1 : top;
    std::string file = name && *name ? name : "cpanel";
    if (!ends_in_eps(file)) file += ".eps";
    if (secure_mode_refuses("writing a control-panel picture")) return;
    auto box = [](double u) { return (int)std::lround(u * kPictureScale + kPictureMargin); };
    const PictureContext base{nullptr, w.units_per_pixel_y};
    const int written = write_file_whole(file.c_str(), false, [&](FILE* f) {
        // The stream exists only inside this callback, so the context is completed here from the
        // copy made outside.
        PictureContext c = base;
        c.f = f;
        write_eps_header(f, file.c_str(), box(left), box(lo), box(right), box(hi));
        copy_postscript_prolog(f, "control_panel_header");
        // The 30 is written out here and has to agree with kPictureMargin, or the drawing moves
        // away from the bounding box computed above.
        std::fprintf(f, "30 dup translate %f dup scale\n\n", kPictureScale);
        std::fprintf(f, "0 setgray\n\n");
        std::fprintf(f, "%f %f %f %f drawopenbox\n", left, lo, right - left, hi - lo);
        for (PanelObject* o = first_visible_panel_object(); o; o = o->next_visible) {
            const double y = o->slider ? o->slider->y : o->button ? o->button->y : o->radio ? o->radio->y : 0;
            if (y < lo || y > hi) continue;
            std::fprintf(f, "\n");
            if (o->slider)
                write_slider(c, o->slider);
            else if (o->button)
                write_button(f, o->button);
            else if (o->radio)
                write_radio(c, o->radio);
        }
        // With badEPSF set, showpage is left out altogether.
        if (!prm::badEPSF) std::fprintf(f, "\n\nshowpage\n\n");
        return 1;
    });
    if (written) print_printf("Data written to file `%s'.\n", file.c_str());
}

void install_control_panel_eps_writer() { ui::control_panel_eps_writer = write_control_panel_picture; }
