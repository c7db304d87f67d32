// The older PostScript method: the same kind of picture as the in-memory writer, but
// every fragment goes as one text line into a scratch file, the file is sorted on disk
// (sorted runs merged from scratch files) and the sorted lines become the data lines.
// Memory does not grow with the picture. It draws broken surfaces, the spun surface of
// the four-dimensional tools and bead clusters, and whatever `psold` asks for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/eps_document.h"
#include "export/postscript_line_sort.h"
#include "export/postscript_options.h"
#include "export/postscript_writer.h"
#include "export/surface_export.h"
#include "model/bead_store.h"
#include "render/drawing_functions.h"
#include "render/drawing_styles.h"
#include "render/frame.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/specials.h"
#include "render/twist_fixing.h"

using namespace exports;

namespace {

// The letter page's centre and the square the picture is fitted into.
constexpr double kPageCentreX = 306, kPageCentreY = 396, kFitSide = 540;

void draw_for_postscript(bool spun, bool curves, bool record) {
    if (spun) {
        if (spun_surface_postscript_feeder) spun_surface_postscript_feeder();
    } else if (curves) {
        generate_curve_pieces(record);
    } else {
        prm::npoly = 0;
        view_window_display();
    }
}

}  // namespace

void write_postscript_old_method(char* name, const char* style, const char* label) {
    PostscriptWriterState& s = ps_state;
    if (secure_mode_refuses("writing a PostScript file")) return;
    ps_raw_file = nullptr;
    s.quad_count = 0;
    s.recording_array = false;
    std::string scratch;
    make_temporary_file_name(scratch);
    const std::string sorted_name = scratch + "B";
    FILE* raw = nullptr;
    FILE* out = nullptr;
    FILE* sorted = nullptr;
    bool done = false;
    std::string saved_set;
    bool set_installed = false;
    const int mode = prm::psmode;
    const bool curves = mode >= 40 && mode <= 60;
    const bool spun = render::knot_drawing_mode == kDrawFourDScene;
    const bool broken_word = is_broken_style_word(style);

    if (!open_file_on_path(scratch.c_str(), "w", &raw)) {
        print_output_text("Directory may not be writable.\n");
        raw = nullptr;
        goto finish;
    }
    if (mode >= 40 && mode <= 45) {
        static const int kinds[] = {1, 1, 2, 2, 1, 1};
        s.curve_kind = kinds[mode - 40];
    }
    if (!*name) std::snprintf(name, kWordSlotSize, "%s", "psout");
    append_extension_unless_present(name, kWordSlotSize, ps_options.extension.c_str());
    s.xmin = s.ymin = 100000;
    s.xmax = s.ymax = -100000;
    s.scale = 1, s.x0 = s.y0 = s.xoff = s.yoff = 0;
    set_postscript_view_frame();
    if (!curves) {
        fix_twist_before_export(0);
        saved_set = render::drawing_function_name;
        save_restore_drawing_function(0);
        if (broken_word || render::broken_drawing) {
            print_output_text("Drawing as a broken surface.\n");
            select_drawing_function("broken-postscript");
        } else {
            select_drawing_function("postscript");
        }
        set_installed = true;
    }
    s.pass = 0;
    if (ps_options.has_phantom) {
        std::sscanf(ps_options.phantom.c_str(), "%lf%lf%lf%lf", &s.xmin, &s.ymin, &s.xmax, &s.ymax);
        print_printf("Using phantom knot with extent (%.3f, %.3f) to (%.3f, %.3f).\n", s.xmin, s.ymin, s.xmax,
                     s.ymax);
    } else {
        print_output_text("Finding scale factors -- ");
        draw_for_postscript(spun, curves, false);
        print_output_text("Done.  ");
        const double margin = (mode >= 40 && mode <= 49 ? prm::cyl_rad : prm::psmargin) / 2;
        s.xmin -= margin, s.ymin -= margin, s.xmax += margin, s.ymax += margin;
    }
    s.x_range = s.xmax - s.xmin, s.y_range = s.ymax - s.ymin;
    s.max_range = std::max(s.x_range, s.y_range);
    // An extent that nothing widened (no quad faced the viewer, or the spun surface sent
    // none) is as empty as a zero range.
    if (!(s.x_range > 0 && s.y_range > 0) || !std::isfinite(s.x_range) || !std::isfinite(s.y_range)) {
        report_message("!x or y range is zero.");
        goto finish;
    }
    s.x0 = (s.xmin + s.xmax) / 2, s.y0 = (s.ymin + s.ymax) / 2;
    s.scale = prm::psscale > 0 ? prm::psscale : std::min(kFitSide / s.x_range, kFitSide / s.y_range);
    s.xoff = kPageCentreX, s.yoff = kPageCentreY;

    print_output_text("Writing raw data -- ");
    ps_raw_file = raw;
    s.pass = 1;
    add_level_markers(true);
    if (render::show_mask & show_bit::kShowSpin) write_spin_plane_lines(true);
    if (prm::psxing) find_postscript_crossings(true);
    if (prm::psclusters) write_cluster_lines(true);
    draw_for_postscript(spun, curves, true);
    s.pass = 0;
    ps_raw_file = nullptr;
    print_output_text("Done.  ");
    if (set_installed) restore_saved_drawing_set(saved_set), set_installed = false;

    {
        const int closed = close_file_checked(raw);
        raw = nullptr;
        if (!closed) goto finish;
    }
    if (!open_whole_file(name, "w", &out)) {
        out = nullptr;
        goto finish;
    }
    if (prm::pssort) {
        print_output_text("Sorting -- ");
        if (!sort_lines_by_leading_number(scratch, sorted_name, scratch)) goto finish;
    } else {
        print_output_text("\n*** NOT sorting *** -- ");
    }
    // unsorted, the raw lines are read as they were written
    sorted = std::fopen((prm::pssort ? sorted_name : scratch).c_str(), "r");
    if (!sorted) {
        report_message("!Can't open scratch file #2!");
        goto finish;
    }
    print_output_text("Done.\nWriting PostScript ");
    compute_picture_bounding_box(s.scale, s.x_range, s.y_range, s.xoff, s.yoff, s.box);
    done = write_old_method_document(out, sorted, name, style, label);

finish:
    s.pass = 0;
    ps_raw_file = nullptr;
    if (set_installed) restore_saved_drawing_set(saved_set);
    if (sorted) std::fclose(sorted);
    if (raw) std::fclose(raw);
    if (out && !done) discard_whole_file(out);
    if (out && done && !close_file_checked(out)) done = false;
    remove_temporary_files(scratch.c_str());
    if (done && !pdf_conversion_running) print_printf("PostScript written to file `%s'.\n", name);
}
