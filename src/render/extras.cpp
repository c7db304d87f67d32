#include "render/extras.h"

#include <algorithm>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "physics/relaxation.h"
#include "render/tube_surface.h"

int max_nseg = kDefaultMaxNseg;
int ncur_limit = 60;
int graphics_panic_flag = 0;
double open_component_hue_max = 254;
int shadow_component = 0;
unsigned int point_colour_packed = 0xffffffffu;
double line_width_setting = 1.0;
double line_width = 1.0;
double grid_height = 0;
// The first setting (at start-up) is silent.
static bool max_nseg_announced = false;

void set_max_nseg(int n) {
    if (n <= 2) {
        report_formatted_int("!the value of %d is unacceptable", n);
        return;
    }
    max_nseg = n;
    prm::nsegments = std::clamp(prm::nsegments, 2, n);
    allocate_tube_ring_arrays(n);
    compute_cross_section_table();
    if (max_nseg_announced) print_formatted_int("maximum allowable value for nseg set to %d\n", n);
    max_nseg_announced = true;
}

void set_max_ncur(int n) {
    if (n <= 0) return;
    ncur_limit = n;
    print_formatted_int("maximum allowable value for ncur set to %d\n", n);
}

void graphics_panic() {
    prm::Drawing = 0;
    relaxation_running = 0;
    graphics_panic_flag = 1;
    report_message("Graphics PANIC!  Setting parameter `Draw' to `off'.");
}

void register_extras_commands() {}
