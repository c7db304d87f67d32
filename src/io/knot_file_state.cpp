/*
 * Holds the load and save state that outlives a single file, and gives two helpers: one colours
 * components after a load, the other prints text trimmed.
 */
#include "io/knot_file_state.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/output.h"
#include "core/parameters.h"
#include "io/text_formats.h"
#include "model/bead_store.h"
#include "render/component_colours.h"

using namespace io;

namespace io {
int loaded_iteration_count = 0;

std::string last_saved_file;
std::string recent_save_names[10];
int recent_save_next = 0;
std::string last_day_save = "__not_set";
std::string day_load_prefix;
}  // namespace io

void apply_auto_colour_after_load() {
    if (vect_colours_given) return;
    // Three components give a hue step of 120 degrees, set before the colouring call.
    if (prm::auto_colour) {
        // An empty link has no hue spacing to set.
        if (model::component_count > 0)
            prm::hincr = model::component_count == 1 ? 180.0 : 360.0 / model::component_count;
        auto_colour_components(0);
        prm::dirty = 1;
    } else {
        auto_colour_components(0);
    }
}

// Null or all-blank text prints just the newline; the unsigned char casts keep isspace defined for
// bytes above 127.
void print_trimmed_line(const char* text) {
    std::string s = text ? text : "";
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a])) a++;
    while (b > a && std::isspace((unsigned char)s[b - 1])) b--;
    print_output_string(s.substr(a, b - a) + "\n");
}
