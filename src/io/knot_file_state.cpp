#include "io/knot_file_state.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"

int knot_fraction_numerator = 0;
int knot_fraction_denominator = 0;
int loaded_iteration_count = 0;
unsigned char reset_bead_masses_flag = 1;

// The recolouring through the automatic colouring of the drawing code (only when
// the colouring mode asks for automatic colours) comes with the rendering code.
void spread_component_hues() {
    if (component_count <= 0) return;
    prm::hincr = component_count == 1 ? 180.0 : 360.0 / component_count;
    prm::dirty = 1;
}

void print_trimmed_line(const char* text) {
    std::string s = text ? text : "";
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a])) a++;
    while (b > a && std::isspace((unsigned char)s[b - 1])) b--;
    print_output_string(s.substr(a, b - a) + "\n");
}
