// The control panel as an Encapsulated PostScript picture (`panel psout`).
#pragma once

// Writes the visible objects of the page between the heights y0 and y1 (as many of the
// three arguments count as words were given after "psout").
void write_control_panel_eps(const char* name, int y0, int y1, int words);
