#include "ui/panel_eps.h"

// Placeholder body: the picture writer comes with the panel's PostScript prolog.
void write_control_panel_eps(const char*, std::optional<int>, std::optional<int>) {}
