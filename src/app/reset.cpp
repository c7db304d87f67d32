#include "app/reset.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "construct/bead_moves.h"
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
#include "export/postscript_options.h"
#include "export/stl.h"
#include "fourd/rotation_4d.h"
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
#include "tangles/tangle_holder_records.h"
#include "ui/idle.h"
#include "ui/interaction_modes.h"
#include "ui/line_editor.h"
#include "ui/panel.h"
#include "ui/panel_command.h"
#include "ui/panel_pages.h"
#include "ui/txt_objects.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

// Once set by `reset keepview`, later resets leave the viewport and camera alone.
static bool keep_view = false;

// The view window's drawing state back to its start (the camera follows later,
// unless the view is kept).
static void reset_view_window() {
    if (!window_table[0].open) return;
    select_drawing_function("normal");
    reset_materials_and_pixel_state();  // blending, culling, depth test, material colours
    set_frame_clear_mask(0, "zf", 4, 1);
    set_double_buffering(1);
}

int reset_program_state(const char* option_text) {
    // Before anything else, even when the view is kept: saved files carry no r-masses,
    // and the crossing codes are Dowker codes again.
    rmass_save_enabled = 0;
    reset_code_settings();
    // The first letters differ, so a word abbreviates one option at most.
    enum { kKeepView, kSliders, kAll, kClean, kDclean };
    const int option = match_option(option_text, {"keepview", "sliders", "all", "clean", "dclean"});
    if (option == kKeepView) {
        keep_view = true;
        write_text(stdout, "not allowing change of view parameters in reset\n");
        return 1;
    }
    run_reset_hooks();

    clear_named_timers();
    clear_snapshots();
    idle_draws_control_panel = 1;
    bad_input_line_count = 0;
    model_transform_off = 0;
    fly_method = 1;
    frames_since_input = 0;
    if (option == kSliders) {
        redraw_control_panel();
        post_window_redisplay(1);
        return 1;
    }

    reset_line_defaults();
    reset_aliases();
    bgimage_alpha_key = 0;
    reset_swirl_axis();
    tinc_mul_4d = 1.0;
    reserve_crossing_buffers(0);
    set_gl_option("reset", "", 0, 0);
    reset_tessellation_defaults();
    reset_crossing_projection();
    bool delete_link = option == kAll || option == kDclean;
    if (delete_link) {
        delete_all_components();
        temporary_location.clear();
    }
    replace_heap_string(&knot_name, nullptr);
    prm::silent = 1;
    reset_mangle_spheres();
    if (graphics_on) run_panel_command("on", "", "", 0, 0, 0, 0, 1);

    set_view_home();
    knot_drawing_mode = 1;
    per_component_radii = 0;
    tangle_holder_count = 0;
    reset_until_settings();
    reset_stl_options();
    data_averaging = 0;
    rmass_enabled = 0;
    rmass_jitter_enabled = 0;
    // Every bead's reciprocal mass back to 1 (nothing to do on an empty link).
    if (bead_count > 0) set_bead_rmass_range(0, bead_count - 1, 1.0);
    knot_fraction_numerator = 0;
    knot_fraction_denominator = 0;
    symmetry_copies = 0;
    reset_torus_settings();
    reset_rigid_motion_settings();  // the rotation senses (and the angle unit)
    reset_utility_sphere_defaults();

    // The bead colour table, the radius program, the map's pick and drag, the plot, the
    // zoos and the sound-wave rings hold no drawing state, so they go with or without
    // graphics.
    reset_bead_colour_table(1);
    free_radius_program();
    reset_proximity_pick();
    plot_init();
    clear_all_zoos();
    reset_wavefronts();
    if (graphics_on) {
        reset_view_blinkers();
        reset_fog_and_light_defaults();
        enable_all_view_mouse_operations();
        set_view_cursor(0, 1);
        reset_field_lines();
        accumulation_buffer_off();
        cancel_timed_events_below_priority(0, true);
        set_passive_motion_handler(nullptr);
        install_idle_callback(nullptr);
        clip_plane_on = 0;
        display_min_interval = -1.0;
        set_display_mode("reset", 0, 0, 1);
        execute_command_string("vport map 1 0");
        if (!keep_view)
            set_stereo_eye_geometry(window_table[kViewWindow].width, window_table[kViewWindow].height);
        reset_view_window();
    } else {
        select_drawing_function("nothing");
    }
    select_breakup_function(1);  // the broken styles move quads along their normals again

    scripts_enabled = 1;
    set_show_mask("", "", 0);
    reset_line_style();
    reset_postscript_options();
    set_idle_command(nullptr);
    reset_relaxation_defaults();
    set_4dknots_axes(0, 0, 3, 3);
    set_4dknots_axes(1, 1, 2, 3);
    set_4dknots_axes(2, 2, 3, 3);
    set_4d_3d_projection_mode(0, "persp", 1);
    movie_4d_active = 0;
    reset_specials_defaults(anaglyph_on);
    init_arrow_head_defaults();
    clear_text_strings();
    reset_frame_settings();
    execute_command_string("colour init");
    set_shade_model(nullptr, 0);

    int saved_panic = prm::panic, saved_duc = prm::duc;
    reset_parameters();
    write_store_mirrors();  // nbeads and ncomps tell the link that is still there
    compute_cross_section_table();
    reset_txt_objects();
    if (current_panel_page == 1u << 14 && current_panel_subpanel != 1) prm::tg1offset = 6.0;  // TANGLE page
    if (hardware_stereo_on || anaglyph_on || cursor_hidden) default_background = 0;
    prm::panic = saved_panic;
    prm::duc = saved_duc;
    saved_cfat = prm::cfat;
    saved_cthin = prm::cthin;
    prm::background = default_background;
    if (graphics_on && !keep_view) reset_camera_defaults();
    spread_component_hues();
    if (graphics_on) delete_glsl_program();
    reset_lighting_texture_and_fog();

    bool clean = option == kClean || option == kDclean;
    if (clean) {
        check_for_dirt();
        prm::dirty = 0;
    }

    relaxation_running = 0;
    redraw_control_panel();
    // The user's own additions to every reset, when the alias is defined.
    if (!alias_dictionary.has(".user-reset")) return 1;
    prm::silent = 1;
    int status = execute_command_string(".user-reset");
    prm::silent = 0;
    return status;
}

COMMAND_HANDLER(reset_command) {
    std::string option = nargs >= 1 ? words[1] : "";
    reset_program_state(option.c_str());
}
