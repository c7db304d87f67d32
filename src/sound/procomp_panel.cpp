/*
 * Builds the PCOMP page's sliders and its enable button when the page is first entered or `PCcom
 * channels' first runs with graphics on. The sliders hold pointers straight into the shared
 * procomp state, the same numbers that the frame step reads. The eight multiplier and offset
 * sliders are remembered in pair_sliders, so that assign_procomp_slider_pairs can later point them
 * at other channels.
 */
#include "sound/procomp_panel.h"

#include <cstdio>

#include "core/output.h"
#include "sound/procomp.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"

using namespace sound;

namespace sound {
// Set once and not cleared here; it keeps a second entry from adding the objects again.
static bool procomp_panel_built = false;
// the multiplier and offset sliders of the four pairs
static PanelObject* pair_sliders[4][2] = {};
}  // namespace sound

constexpr unsigned kPcompPageBit = 1u << kPagePcomp;
constexpr int kSliderKind = kSliderHorizontal | kSliderLinear;

void blurt_it_procomp(int) {
    print_printf("ProComp simulator is %s", query_procomp ? "enabled." : "disabled.");
    print_output_text(procomp.reset_disables ? "  Use command `reset' to disable.\n"
                                             : "  Use command `ProComp disable' to disable.\n");
}

static void label_slider(PanelObject* object, char letter, int channel) {
    // The object is null until the page has been built.
    if (!object || !object->slider) return;
    // For letter m and channel 2 the label becomes " mC".
    std::snprintf(object->slider->label, sizeof object->slider->label, " %c%c", letter, 'A' + channel);
}

void assign_procomp_slider_pairs() {
    for (int p = 0; p < 4; p++) {
        const int c = procomp.slider_channels[p];
        // The targets are elements of the global procomp arrays, so the pointers stay valid. The
        // channel must be 0 to 7; two pairs may share one.
        if (PanelObject* m = pair_sliders[p][0]; m && m->slider) m->slider->value = &procomp.multipliers[c];
        if (PanelObject* b = pair_sliders[p][1]; b && b->slider) b->slider->value = &procomp.offsets[c];
        label_slider(pair_sliders[p][0], 'm', c);
        label_slider(pair_sliders[p][1], 'b', c);
    }
    redraw_control_panel();
}

void add_procomp_panel() {
    if (procomp_panel_built) return;
    procomp_panel_built = true;
    print_output_text("\n\nAdding ProComp control panel objects.\n");
    for (int p = 0; p < 4; p++) {
        const int c = procomp.slider_channels[p];
        char label[8];
        std::snprintf(label, sizeof label, " m%c", 'A' + c);
        // Each pair takes two rows 12 apart: 260 and 248 for the first, 188 and 176 for the
        // fourth. The rows below carry on that spacing from 164, so another pair would mean moving
        // them.
        pair_sliders[p][0] = add_panel_slider(kSliderKind, &procomp.multipliers[c], nullptr, label, nullptr,
                                              kPcompPageBit, 4, 260 - 24 * p, 10, 152, -5, 5);
        std::snprintf(label, sizeof label, " b%c", 'A' + c);
        pair_sliders[p][1] = add_panel_slider(kSliderKind, &procomp.offsets[c], nullptr, label, nullptr,
                                              kPcompPageBit, 4, 248 - 24 * p, 10, 152, -4, 4);
    }
    add_panel_slider(kSliderKind, &procomp.cyl_min, nullptr, " cylmin", nullptr, kPcompPageBit, 4, 164, 10,
                     152, -3, 5);
    add_panel_slider(kSliderKind, &procomp.cyl_max, nullptr, " cylmax", nullptr, kPcompPageBit, 4, 152, 10,
                     152, -3, 5);
    add_panel_slider(kSliderKind, &procomp.hstart_min, nullptr, " hstamin", nullptr, kPcompPageBit, 4, 140,
                     10, 152, -360, 360);
    add_panel_slider(kSliderKind, &procomp.hstart_max, nullptr, " hstamax", nullptr, kPcompPageBit, 4, 128,
                     10, 152, -360, 360);
    new_panel_button(&query_procomp, blurt_it_procomp, 0, "disable", "enable", 65280, 4, 116, 22, 10, 255,
                     kPcompPageBit);
}

void install_procomp_page() {
    PanelPageActions page;
    // Nothing is built at registration; the work waits until the page is entered.
    page.enter = [](unsigned) { add_procomp_panel(); };
    set_panel_page_actions(kPagePcomp, page);
}
