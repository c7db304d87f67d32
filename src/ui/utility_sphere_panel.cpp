/*
 * Lays out the controls of the utility sphere downwards from a title and binds each one to the
 * variable it edits. The show switch, the kind choice and the refine slider all run
 * apply_utility_sphere_panel after a change, while the radius slider only posts a redisplay.
 */
#include "ui/utility_sphere_panel.h"

#include "physics/utility_sphere.h"
#include "render/utility_sphere.h"
#include "ui/panel.h"
#include "ui/windows.h"

namespace {

void sphere_controls_changed(int, int*) { apply_utility_sphere_panel(); }
// The refine value takes effect at once, as the kind does.
void refine_changed() { apply_utility_sphere_panel(); }
void radius_changed() { post_view_redisplay(); }

}  // namespace

void build_utility_sphere_panel(unsigned page, unsigned subpanel, double x, double y) {
    add_panel_title_in_subpanel("Utility sphere", page, subpanel, x, y, 70, 10);
    add_panel_radio_with_callback(1, &render::utility_sphere_shown, " show", sphere_controls_changed, page,
                                  subpanel, x, y - 10, 7, 7);
    // A slider takes two value pointers with one of them null: the radius fills the first, the
    // refine value the second.
    add_panel_slider_in_subpanel(385, &utility_sphere_radius, nullptr, " radius", radius_changed, page, x,
                                 y - 22, 10, 74, 0.2, 5, subpanel);
    add_panel_slider_in_subpanel(385, nullptr, &render::utility_sphere_refine, " refine", refine_changed,
                                 page, x, y - 34, 10, 74, 0, 5, subpanel);
    add_panel_radio_with_callback(0, &render::utility_sphere_kind, " luxo| cheapo| icos| other",
                                  sphere_controls_changed, page, subpanel, x, y - 60, 30, 24);
}
