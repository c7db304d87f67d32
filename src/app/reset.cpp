#include "app/reset.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "celtic/cells.h"
#include "construct/bead_moves.h"
#include "construct/braids.h"
#include "construct/lines.h"
#include "construct/rigid_motions.h"
#include "construct/swirl_skew_stretch.h"
#include "construct/torus.h"
#include "core/aliases.h"
#include "core/conditions.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/stopwatch.h"
#include "core/timed_commands.h"
#include "devtools/test.h"
#include "dna/bptriads.h"
#include "dna/dna.h"
#include "dna/looping.h"
#include "export/frames.h"
#include "export/movie.h"
#include "export/postscript_options.h"
#include "export/qmap.h"
#include "export/stl.h"
#include "fourd/rotation_4d.h"
#include "fourd/spun_surface.h"
#include "io/zoo.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/current_link.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "physics/bead_masses.h"
#include "physics/codes.h"
#include "physics/crossings.h"
#include "physics/data.h"
#include "physics/proximity_map.h"
#include "physics/relaxation.h"
#include "render/accbuffer.h"
#include "render/bead_layers.h"
#include "render/camera.h"
#include "render/clip_plane.h"
#include "render/component_colours.h"
#include "render/display_functions.h"
#include "render/display_options.h"
#include "render/drawing_state.h"
#include "render/drawing_styles.h"
#include "render/extras.h"
#include "render/filled_projection.h"
#include "render/frame.h"
#include "render/glsl.h"
#include "render/knot_drawer.h"
#include "render/lights.h"
#include "render/materials.h"
#include "render/radius_functions.h"
#include "render/specials.h"
#include "render/stereo.h"
#include "render/text_strings.h"
#include "render/tube_surface.h"
#include "render/utility_sphere.h"
#include "render/view.h"
#include "scenery/field.h"
#include "scenery/plots.h"
#include "scenery/soundwaves.h"
#include "sound/procomp.h"
#include "tangles/placed_tangle_frames.h"
#include "tangles/tangle_chains.h"
#include "tangles/tangle_holder_records.h"
#include "ui/display_commands.h"
#include "ui/function_keys.h"
#include "ui/help.h"
#include "ui/idle.h"
#include "ui/interaction_modes.h"
#include "ui/line_editor.h"
#include "ui/panel.h"
#include "ui/panel_command.h"
#include "ui/panel_pages.h"
#include "ui/select.h"
#include "ui/sketch.h"
#include "ui/txt_objects.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

// Once set by `reset keepview`, later resets leave the viewport and camera alone.
static bool keep_view = false;

namespace {

// The options of `reset`. The first letters differ, so a word abbreviates one at most.
enum ResetOption { kKeepView, kSliders, kAll, kClean, kDclean };

}  // namespace

// One run of `reset`: its option, whether a step has ended the run, and the status
// that `reset` returns.
struct ResetRun {
    int option = -1;
    bool done = false;
    int status = 1;
};

namespace {

bool deletes_link(const ResetRun& run) { return run.option == kAll || run.option == kDclean; }
bool counts_as_drawn(const ResetRun& run) { return run.option == kClean || run.option == kDclean; }

// The view window's drawing state back to its start (the camera follows later,
// unless the view is kept).
void reset_view_window() {
    if (!ui::window_table[0].open) return;
    select_drawing_function("normal");
    reset_materials_and_pixel_state();  // blending, culling, depth test, material colours
    set_frame_clear_mask(0, "zf");
    set_double_buffering(1);
}

// Before anything else, even when the view is kept: saved files carry no r-masses, and
// the crossing codes are Dowker codes again.
void rmass_saving_and_crossing_codes(ResetRun&) {
    reset_rmass_saving();
    reset_code_settings();
}

void keepview(ResetRun& run) {
    if (run.option != kKeepView) return;
    keep_view = true;
    write_text(stdout, "not allowing change of view parameters in reset\n");
    run.done = true;
}

void hooks(ResetRun&) { run_reset_hooks(); }

void timers_snapshots_and_counters(ResetRun&) {
    reset_celtic_settings();
    clear_named_timers();
    clear_snapshots();
    reset_idle_panel_drawing();
    reset_bad_input_line_count();
    reset_model_transform_switch();
    reset_fly_method();
    reset_frames_since_input();
    set_tangle_padding(0);
    // the developer test command's open data and diagram files are closed
    reset_test_command();
}

void sliders(ResetRun& run) {
    if (run.option != kSliders) return;
    redraw_control_panel();
    post_window_redisplay(1);
    run.done = true;
}

void construction_and_drawing_defaults(ResetRun&) {
    reset_line_defaults();
    reset_aliases();
    reset_bgimage_alpha_key();
    reset_swirl_axis();
    reset_spin_time_rate();
    reset_function_key_silence();
    reserve_crossing_buffers(0);
    set_gl_option("reset", nullptr, 0);
    reset_tessellation_defaults();  // the filled projection's tessellation settings go with the drawing
                                    // defaults
    reset_crossing_projection();
    free_placed_tangle_frames();
    reset_qmap_options();
}

void delete_link(ResetRun& run) {
    if (!deletes_link(run)) return;
    delete_all_components();
    reset_temporary_location();
}

void link_name(ResetRun&) { reset_knot_name(); }

// Console output stays off until the parameters are reset.
void silence(ResetRun&) { prm::silent = 1; }

void mangle_spheres(ResetRun&) {
    reset_braid_defaults();
    reset_mangle_spheres();
}

void panel_on(ResetRun&) {
    if (core::graphics_on) turn_control_panel_on();
}

void view_home_and_drawing_mode(ResetRun&) {
    set_view_home();
    reset_knot_drawing_mode();
    reset_per_component_radii();
    reset_tangle_holders();
    reset_dna_loop_state();
}

void until_settings(ResetRun&) { reset_until_settings(); }

void rotation_senses_exports_and_masses(ResetRun&) {
    reset_stl_options();
    reset_data_averaging();
    reset_rmass_switches();
    // Every bead's reciprocal mass back to 1 (nothing to do on an empty link).
    if (model::bead_count > 0) set_bead_rmass_range(0, model::bead_count - 1, 1.0);
    forget_knot_fraction();
    reset_symmetry_copies();
    reset_torus_settings();
    reset_rigid_motion_settings();  // the rotation senses (and with them the angle unit)
    reset_utility_sphere_defaults();
}

void view_panel_and_gl_state(ResetRun&) {
    // The bead colour table, the radius program, the map's pick and drag, the plot, the
    // zoos and the sound-wave rings hold no drawing state, so they go with or without
    // graphics.
    reset_bead_colour_table(1);
    free_radius_program();
    reset_proximity_pick();
    plot_init();
    clear_all_zoos();
    reset_wavefronts();
    reset_movies();
    reset_procomp();
    // The base-pair display's atom shape and triad scale are read headless too.
    reset_bptriad_display();
    reset_dna_drawmode();
    // The selection: no pick, no select mode, no hovered component, no callback command,
    // the edit callbacks not installed and no bead held.
    reset_select_callbacks_mark();
    reset_selection_state();
    ui::sketch_auto_split = 1;
    ui::help_popup_handoff = 0;
    if (core::graphics_on) {
        reset_view_blinkers();
        reset_fog_and_light_defaults();
        enable_all_view_mouse_operations();
        set_view_cursor(0);
        reset_field_lines();
        accumulation_buffer_off();
        cancel_timed_events_below_priority(0, true);
        set_passive_motion_handler(nullptr);
        install_idle_callback(nullptr);
        reset_clip_plane_switch();
        reset_display_min_interval();
        set_display_mode("reset", 0, 0, 1);
        execute_command_string("vport map 1 0");
        set_view_scissor(0, 0, 0, 0, 0);
        if (!keep_view)
            set_stereo_eye_geometry(ui::window_table[kViewWindow].width,
                                    ui::window_table[kViewWindow].height);
        reset_view_window();
    } else {
        select_drawing_function("nothing");
    }
    // Beside the drawing function: the broken styles move quads along their normals
    // again, with or without graphics.
    select_breakup_function(1);
}

void scripts_styles_4d_and_text(ResetRun&) {
    reset_scripts_enabled();
    reset_sketch_settings();
    trace_show_word("", 0);
    set_show_mask("");
    reset_line_style();
    reset_postscript_options();
    set_idle_command(nullptr);
    reset_relaxation_defaults();
    reset_4d_display_letters();
    set_4dknots_axes(RotationPlaneChoice{0, 0, 3});
    set_4dknots_axes(RotationPlaneChoice{1, 1, 2});
    set_4dknots_axes(RotationPlaneChoice{2, 2, 3});
    set_4d_3d_projection_mode(0, "persp", 1);
    set_4d_axis_labels("x", "y", "z", "w");
    reset_movie_4d();
    reset_specials_defaults(render::anaglyph_on);
    init_arrow_head_defaults();
    clear_text_strings();
    reset_frame_settings();
    reset_frame_sequence_settings();
    execute_command_string("colour init");
    set_shade_model(nullptr);
}

// The parameters back to their defaults, keeping the error flag and the fatal-error mode.
void parameters(ResetRun&) {
    int saved_panic = prm::panic, saved_duc = prm::duc;
    reset_parameters();
    write_store_mirrors();  // nbeads and ncomps tell the link that is still there
    compute_cross_section_table();
    reset_txt_objects();
    if (ui::current_panel_page == 1u << 14 && ui::current_panel_subpanel != 1)
        prm::tg1offset = 6.0;  // TANGLE page
    if (core::hardware_stereo_on || render::anaglyph_on || core::cursor_hidden)
        reset_default_background_to_black();
    prm::panic = saved_panic;
    prm::duc = saved_duc;
    reset_saved_tube_widths();
    prm::background = core::default_background;
}

void camera_hues_and_lights(ResetRun&) {
    if (core::graphics_on && !keep_view) reset_camera_defaults();
    spread_component_hues();
    if (core::graphics_on) delete_glsl_program();
    reset_lighting_texture_and_fog();
}

void clean(ResetRun& run) {
    if (!counts_as_drawn(run)) return;
    check_for_dirt();
    prm::dirty = 0;
}

// The user's own additions to every reset, when the alias is defined; without it the
// run ends here with status 1 and nothing is reported.
void stop_relaxing_and_user_reset(ResetRun& run) {
    reset_relaxation_running();
    redraw_control_panel();
    if (!core::alias_dictionary.has(".user-reset")) return;
    prm::silent = 1;
    run.status = execute_command_string(".user-reset");
    prm::silent = 0;
}

constexpr ResetStep kResetSteps[] = {
    {1, "r-mass saving and crossing codes", rmass_saving_and_crossing_codes},
    {2, "keepview", keepview},
    {3, "reset hooks", hooks},
    {4, "timers, snapshots and counters", timers_snapshots_and_counters},
    {5, "sliders", sliders},
    {6, "construction and drawing defaults", construction_and_drawing_defaults},
    {7, "delete the link", delete_link},
    {8, "link name", link_name},
    {9, "silent", silence},
    {10, "mangle spheres", mangle_spheres},
    {11, "panel on", panel_on},
    {12, "view home and drawing mode", view_home_and_drawing_mode},
    {13, "until settings", until_settings},
    {14, "rotation senses, exports and masses", rotation_senses_exports_and_masses},
    {15, "view, panel and GL state", view_panel_and_gl_state},
    {16, "scripts, styles, 4-D and text", scripts_styles_4d_and_text},
    {17, "parameters", parameters},
    {18, "camera, hues and lights", camera_hues_and_lights},
    {19, "clean", clean},
    {20, "stop relaxing and user reset", stop_relaxing_and_user_reset},
};

constexpr bool numbered_in_order() {
    int expected = 1;
    for (const ResetStep& step : kResetSteps)
        if (step.number != expected++) return false;
    return true;
}
static_assert(numbered_in_order(), "reset steps are numbered 1, 2, 3, ... in the order they run");

}  // namespace

std::span<const ResetStep> reset_steps() { return kResetSteps; }

int reset_program_state(const char* option_text) {
    ResetRun run;
    run.option = match_option(option_text, {"keepview", "sliders", "all", "clean", "dclean"});
    for (const ResetStep& step : kResetSteps) {
        step.run(run);
        if (run.done) break;
    }
    return run.status;
}

COMMAND_HANDLER(reset_command) {
    std::string option = nargs >= 1 ? words[1] : "";
    reset_program_state(option.c_str());
}
