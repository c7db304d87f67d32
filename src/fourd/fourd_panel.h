// The control panel's 4D page: spin, animation, angles and increments, the colouring
// and latitude sliders and the mapping from four dimensions to three.
#pragma once

namespace fourd {
// The latitude window of the spun surface (degrees): the band centre +- range is shown.
extern double fourd_lat_centre;
extern double fourd_lat_range;
// What the 4-D scene shows: bit 0 the surface, bit 1 the 4-D cube, bit 2 the axes.
extern int spin_display_flags;
// 1 Noupdate (slider changes leave the surface as it is), 2 Update.
extern int spin_panel_update_mode;
}  // namespace fourd

// Builds the page once.
void build_4d_panel();
// The slider callbacks: the angles in degrees become the rotation; a colour or a
// latitude change. Each rebuilds the surface unless Noupdate is chosen, and redraws.
void apply_4d_angle_sliders();
void recolour_4d_surface();
void update_4d_latitude_band();
// The MAIN page's actions of the page's buttons: "Spin" (the surface at the current
// angles), the animation as the toggle holds it, the angles to 0, the increments to 0.
void spin_4d_at_current_angles();
void toggle_4d_spin_animation();
void reset_4d_angles();
void zero_4d_increments();
// Forgets that the page was built (tests of a fresh panel).
void forget_4d_panel();
