/*
 * Runs one drawn frame as an export and builds the vertex sampler on it. A command opens a file
 * and hands it to export_frame, which swaps in a named hook set; drawing then calls
 * write_sampled_vertex for the quads, and the count gathered there feeds the closing report.
 * Writer and caller share only the variables in exports, so fraction and count must be set before
 * the frame. Two smaller commands set the GL colour mask and pass numbers to run_breakup_option.
 */
#include "export/surface_export.h"

#include <GL/gl.h>

#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/obj_export.h"
#include "export/stl.h"
#include "export/wavefront.h"
#include "model/bead_store.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"
#include "render/frame.h"
#include "render/twist_fixing.h"

using namespace exports;

namespace exports {
FILE* export_file = nullptr;
int export_item_total = 0;
int vertex_export_count = 0;
double vertex_sample_fraction = 1.02;
}  // namespace exports

void set_export_output(FILE* f, int total) {
    export_file = f;
    export_item_total = total;
}

void fix_twist_before_export(int force_atw) {
    if (!prm::smart) return;
    print_output_text("Fixing the twist (set `smart = false' if you don't want this).\n");
    const int saved_atw = prm::atw;
    if (force_atw) prm::atw = 1;
    measure_component_twists(0, 0.0);
    prm::atw = saved_atw;
}

bool export_frame(FILE* f, const char* set) {
    // Copied by value before the switch; whether it is empty decides later between the saved slot
    // and a plain set.
    const std::string saved = render::drawing_function_name;
    save_restore_drawing_function(0);
    if (!select_drawing_function(set)) return false;
    export_file = f;
    prm::npoly = 0;
    view_window_display();
    // Cleared before the old set returns, so later quads write nothing; closing the file stays
    // with the caller.
    export_file = nullptr;
    restore_saved_drawing_set(saved);
    return true;
}

void restore_saved_drawing_set(const std::string& saved) {
    if (!saved.empty())
        save_restore_drawing_function(1);
    else
        select_drawing_function(core::graphics_on ? "normal" : "nothing");
}

void write_sampled_vertex() {
    if (!export_file) return;
    // one draw per quad, written or not, so a fraction picks the same quads every time
    // the generator starts from the same state
    const double u = random_next_uniform();
    if (!(vertex_sample_fraction > u)) return;
    std::fprintf(export_file, "%f %f %f\n", quad_corner0.x, quad_corner0.y, quad_corner0.z);
    vertex_export_count++;
}

void write_vertex_sample(const char* file_word, double fraction) {
    const std::string name = file_word && *file_word ? std::string(file_word) + ".vert" : "knot.vert";
    if (secure_mode_refuses("writing a vertex file")) return;
    FILE* f = nullptr;
    if (!open_whole_file(name.c_str(), "w", &f)) return;
    vertex_sample_fraction = fraction;
    vertex_export_count = 0;
    export_frame(f, "vertex");
    if (!close_file_checked(f)) return;
    // With ncurve 8, nsegments 10 and 100 beads the total is 8000, so 2000 written vertices report
    // 25.00%; a zero total reports 0 instead of dividing.
    const int total = prm::ncurve * prm::nsegments * model::bead_count;
    print_printf("Data written to file `%s'.\n", name.c_str());
    print_printf("%d of %d vertices output (%.2f%%).\n", vertex_export_count, total,
                 total > 0 ? 100.0 * vertex_export_count / total : 0.0);
}

namespace {

// The end-quads hook does all the work, because the writer reads corner 0 straight from the quad
// buffer.
void install_vertex_set() {
    hook_begin_quads = no_plain_hook;
    hook_end_quads = write_sampled_vertex;
    hook_vertex = no_point_hook;
    hook_normal = no_point_hook;
}

COMMAND_HANDLER(vertex_command) {
    // words counts from the command itself but doubles from the first argument, so index 1 is the
    // file name in one and the fraction in the other.
    write_vertex_sample(nargs >= 1 ? words[1] : nullptr, nargs >= 2 ? doubles[1] : 1.02);
}

// No word: every channel on; three: red, green, blue from the words and alpha on;
// otherwise the first four words (missing ones count 0).
COMMAND_HANDLER(cmask_command) {
    // `cmask 1 0 0` keeps alpha and gives 1 0 0 1, while `cmask 1 0` gives 1 0 0 0.
    int mask[4] = {1, 1, 1, 1};
    if (nargs == 3) {
        for (int i = 0; i < 3; i++) mask[i] = ints[i];
    } else if (nargs != 0) {
        for (int i = 0; i < 4; i++) mask[i] = nargs > i ? ints[i] : 0;
    }
    if (!core::graphics_on) return;
    glColorMask(mask[0] ? GL_TRUE : GL_FALSE, mask[1] ? GL_TRUE : GL_FALSE, mask[2] ? GL_TRUE : GL_FALSE,
                mask[3] ? GL_TRUE : GL_FALSE);
}

COMMAND_HANDLER(breakup_command) {
    // the numbers of the words after the option
    std::vector<double> numbers;
    // args counts from 1 and its word 1 is the option, hence the start at 2.
    for (int k = 2; k <= args.count(); k++) numbers.push_back(args.real(k));
    run_breakup_option(args.word(1), numbers);
}

}  // namespace

void register_export_commands() { register_obj_export_commands(); }

void register_surface_export_commands() {
    drawing_function_sets().enter("vertex", DrawingFunctionSet{install_vertex_set, true}, kSetRankVertex);
    register_command("vertex", vertex_command);
    register_command("cmask", cmask_command);
    register_command("breakup", breakup_command);
    register_stl_commands();
    register_wavefront_exports();
}
