// The SURF page of the control panel (page 3, bit 0x8): how tubes are coloured and
// shaped (subpanel 1, with the camera group), and the per-component rows (subpanels
// 2 and 4).
#pragma once

constexpr unsigned kSurfPageBit = 0x8;

// Builds the page once (its enter action calls it), ending with the component rows'
// first update.
void build_surface_panel();
// The navigation buttons' action: shows SURF with subpanel 1 << n.
void show_surface_subpanel(int n);
// 1: "enable" (per-component twist, resolution and radii, with a notice); 2: "draw
// flat". Both then mark the view dirty and redisplay it.
void enable_per_component_settings(int which);

// Installs the SURF, DYNA and MAIN page actions of these pages and lends the panel's
// creators to the camera group.
void register_surface_and_dynamics_pages();
