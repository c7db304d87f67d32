#include "ui/window_activity.h"

using namespace ui;

namespace ui {
int console_active = 1;
int console_drawing_enabled = 1;
int control_panel_active = 0;  // 1 once the panel window is open
}  // namespace ui
