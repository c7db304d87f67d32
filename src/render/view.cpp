#include "render/view.h"

#include "core/commands.h"
#include "core/parameter_table.h"
#include "physics/crossings.h"
#include "physics/relaxation_display.h"
#include "render/camera.h"
#include "render/frame.h"

Matrix4 view_rotation_matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
const Matrix4 home_view_rotation{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
int view_matrices_stale = 1;
double angle_unit = 1.0;

void set_view_home() { view_rotation_matrix = home_view_rotation; }

void view_rotation_changed() {
    view_matrices_stale = 1;
    prm::dirty = 1;
}

// The relaxation runs draw their frames with the view window's display routine; the
// "view" projection of the crossings is the camera's.
void register_view_commands() {
    relaxation_display.draw_view = display_view_window;
    crossing_view_projection = [](const Point& model, Point& window) {
        refresh_view_matrices();
        project_to_window(window, model);
    };
}
