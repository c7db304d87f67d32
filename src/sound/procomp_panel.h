// The PCOMP page of the control panel: sliders for four channels' multipliers and offsets,
// the radius and hue bounds, and the enable button.
#pragma once

// Builds the page once per run (the page's enter action; `PCcom channels`).
void add_procomp_panel();
// Binds the four slider pairs to the channels of procomp.slider_channels and relabels them.
void assign_procomp_slider_pairs();
// The enable button's report: "ProComp simulator is enabled." and how to disable it.
void blurt_it_procomp(int);
// Enters add_procomp_panel as the PCOMP page's enter action.
void install_procomp_page();
