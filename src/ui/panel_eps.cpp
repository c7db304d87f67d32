/*
 * Passes a picture request on to the writer installed in control_panel_eps_writer, and does
 * nothing while that is null.
 */
#include "ui/panel_eps.h"

using namespace ui;

namespace ui {
void (*control_panel_eps_writer)(const char*, std::optional<int>, std::optional<int>) = nullptr;
}  // namespace ui

void write_control_panel_eps(const char* name, std::optional<int> y0, std::optional<int> y1) {
    if (control_panel_eps_writer) control_panel_eps_writer(name, y0, y1);
}
