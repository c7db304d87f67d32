// The control panel's EXPORT page: buttons that run the exporters with their defaults,
// and the settings of the bitmap, surface-model and STL exports.
#pragma once

// Builds the page once.
void build_export_panel();
// Codes 0 psout, 1 plpsout, 2 imgout, 4 objout, 5 povray, 6 jvxout, 7 dxf, 8 pfdxf and
// 10 stlout run their command; 9 draws the flat polygons with a note; 11 opens the
// PostScript examples page.
void export_button(int code);
// Runs the command line and (but for objout) names the command.
void run_export_command(const char* command);
// Forgets that the page was built (tests of a fresh panel).
void forget_export_panel();
