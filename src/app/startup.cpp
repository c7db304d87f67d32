// Start-up and the end of the program: the command-line options, the start-up sequence
// of every subsystem in its order, and the steps of the exit.
#include "app/startup.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/allocator_tuning.h"
#include "app/exhibit.h"
#include "app/registration.h"
#include "app/resources.h"
#include "construct/components.h"
#include "core/commands.h"
#include "core/exhibit.h"
#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/stopwatch.h"
#include "core/system_info.h"
#include "core/timed_commands.h"
#include "export/postscript_options.h"
#include "fourd/rotation_4d.h"
#include "fourd/spun_surface.h"
#include "links/notify.h"
#include "links/osc.h"
#include "links/shared_memory.h"
#include "model/bead_store.h"
#include "physics/energy.h"
#include "physics/relaxation.h"
#include "render/display_options.h"
#include "render/extras.h"
#include "render/frame.h"
#include "render/image_readers.h"
#include "render/knot_drawer.h"
#include "render/parameter_animation.h"
#include "render/stereo.h"
#include "render/text_strings.h"
#include "render/xsection.h"
#include "scenery/field.h"
#include "sound/midi.h"
#include "sound/speech.h"
#include "tangles/tangle_holders.h"
#include "ui/line_editor.h"
#include "ui/menus.h"
#include "ui/panel_command.h"
#include "ui/sketch.h"
#include "ui/windows.h"

// ---------------------------------------------------------------------------
// Command-line options

static char* copy_text(const char* s) { return s ? strdup(s) : nullptr; }

// `xsection use` names a component through the component finder; a selector word
// names none.
static bool find_component_for_cross_section(const char* word, int* index) {
    // A selector word is turned down here with a message. Only `found` gives true, so the caller
    // has a usable index only then.
    const ComponentLookup lookup = find_component_by_name(word, index);
    if (lookup == ComponentLookup::selector) report_formatted("no component with name `%s'", word);
    return lookup == ComponentLookup::found;
}

// Applies one flag, given by its full name in flag_table; word is what the user typed and serves
// only the -singlebuffer message. A flag added to the table needs a branch here too, or it is
// accepted without effect.
static void set_flag(const char* flag, const char* word) {
    std::string f = flag;
    if (f == "-stencil") {
        core::glut_display_mode |= GLUT_STENCIL;
    } else if (f == "-accum") {
        core::glut_display_mode |= GLUT_ACCUM;
        write_text(stdout, "enabling accumulation buffer\n");
    } else if (f == "-ortho") {
        prm::fov = 5.0;
        prm::v_dist = 102.2;
    } else if (f == "-keepdir") {
        core::keep_start_folder = 1;
    } else if (f == "-echo") {
        core::echo_input_lines = 1;
    } else if (f == "-nopanel") {
        core::control_panel_enabled = 0;
    } else if (f == "-vjmode") {
        core::cursor_hidden = 1;
    } else if (f == "-nomonitor") {
        core::open_monitor_window = 0;
    } else if (f == "-exhibit") {
        // Includes what -nopanel and -nomonitor do. Exhibit mode also skips the other windows and
        // the menus at start-up and writes the exhibit log at exit.
        core::control_panel_enabled = 0;
        core::open_monitor_window = 0;
        core::exhibit_mode = 1;
    } else if (f == "-shm") {
        core::shm_child_mode = 1;
    } else if (f == "-securely") {
        core::secure_mode = 1;
    } else if (f == "-silent") {
        prm::silent = 1;
    } else if (f == "-supersilent") {
        core::supersilent_mode = 1;
    } else if (f == "-Dnop") {
        core::nop_at_end_of_input = 1;
    } else if (f == "-nographics") {
        core::graphics_on = 0;
    } else if (f == "-dographics") {
        core::graphics_on = 1;
    } else if (f == "-duc") {
        prm::duc = 1;
    } else if (f == "-graphmode" || f == "-molmode") {
        core::graph_mode = 1;
    } else if (f == "-debug") {
        prm::Debug = 1;
    } else if (f == "-stdin") {
        core::stdin_mode = 1;
    } else if (f == "-singlebuffer") {
        std::string text = "\n\n  *** Command line option `";
        text += word;
        text += "' is no longer supported, use `sbuff' command instead.\n\n";
        write_text(stderr, text.c_str());
    } else if (f == "-sstereo") {
        core::split_stereo_on = core::panel_in_view_window = core::split_stereo_option = 1;
    } else if (f == "-stereo") {
        core::glut_display_mode |= GLUT_STEREO;
        core::hardware_stereo_on = 1;
    } else if (f == "-root") {
        core::root_window_mode = 1;
    } else if (f == "-noroot") {
        core::root_window_mode = 0;
    } else if (f == "-log") {
        core::log_requested = 1;
    }
}

// The flags. A word selects every flag it abbreviates; the selected flags are applied
// after all the words were read, in the order of this table, so the later of two
// contradicting flags (-nographics, -dographics; -root, -noroot) wins whatever the
// order of the words.
static const char* const flag_table[] = {
    "-stencil",   "-accum",        "-ortho",      "-keepdir", "-echo",      "-nopanel", "-vjmode",
    "-nomonitor", "-exhibit",      "-shm",        "-args",    "-securely",  "-silent",  "-supersilent",
    "-Dnop",      "-nographics",   "-dographics", "-duc",     "-graphmode", "-molmode", "-debug",
    "-stdin",     "-singlebuffer", "-sstereo",    "-stereo",  "-root",      "-noroot",  "-log",
};
constexpr int kFlagCount = (int)(sizeof flag_table / sizeof flag_table[0]);

// -args and -singlebuffer set nothing: they report when their word is read.
static bool reports_at_once(const char* flag) {
    return !std::strcmp(flag, "-args") || !std::strcmp(flag, "-singlebuffer");
}

static void print_arguments(int argc, char** argv) {
    // Each line is cut to the 599 characters that fit the buffer.
    for (int k = 0; k < argc; k++) {
        char line[600];
        snprintf(line, sizeof line, "%d: %s\n", k, argv[k]);
        write_text(stdout, line);
    }
}

// Text without a leading number gives 0 and trailing text is ignored, so `3x` gives 3.
static int leading_int(const char* s) { return std::atoi(s); }

// The options with values are taken in the order of the words, each consuming its
// values; the flags are collected (each with the first word that selected it) and
// applied at the end in table order.
static void parse_options(int argc, char** argv) {
    // Null means the flag was not selected. The entries point into argv, so nothing here has to be
    // freed.
    const char* selected_by[kFlagCount] = {};
    for (int i = 1; i < argc; i++) {
        const char* w = argv[i];
        int following = argc - 1 - i;
        constexpr OptionRow<bool> kTile[] = {{"-Tile", true}};
        // An option with values is tried only when enough words follow it; otherwise the word
        // drops to the groups with fewer values and at last to the flags. `-Tile 3 2 -4` gives 3
        // columns, 2 rows and index 4; i += 3 and the loop's own step then lead to the word after
        // the values.
        if (following >= 3 && match_option_row(w, kTile)) {
            // A -noroot anywhere on the line still clears this, because the flags are applied
            // after the loop.
            core::root_window_mode = 1;
            core::tile_mode = 1;
            core::tile_columns = leading_int(argv[i + 1]);
            core::tile_rows = leading_int(argv[i + 2]);
            core::tile_index = std::abs(leading_int(argv[i + 3]));
            i += 3;
            continue;
        }
        if (following >= 2) {
            // Inside the switch, continue goes on with the next word of the for loop, while
            // default leaves the switch so that the next group is tried.
            switch (match_option(w, {"-par", "-notify"})) {
                case 0: {  // -par NAME VALUE
                    int iv = 0;
                    double rv = 0;
                    parse_word_value(argv[i + 2], &iv, &rv);
                    // Takes effect while the words are being read, so where a flag such as -ortho
                    // sets the same parameter, the flag wins even if it stands earlier on the
                    // line.
                    set_parameter_by_name(argv[i + 1], iv, rv);
                    if (prm::verbose) print_printf("\nSetting %s to %s\n", argv[i + 1], argv[i + 2]);
                    i += 2;
                    continue;
                }
                case 1:  // -notify MINE OTHER
                    setNotifyNames(argv[i + 1], argv[i + 2]);
                    i += 2;
                    continue;
                default: break;
            }
        }
        if (following >= 1) {
            switch (match_option(w, {"-font", "-fpath", "-folder", "-start"})) {
                case 0:  // -font
                case 1:  // -fpath
                    // The value is skipped along with the option, so that it is not read as an
                    // option itself.
                    i += 1;
                    continue;
                case 2:  // -folder
                    core::requested_start_folder = copy_text(argv[i + 1]);
                    i += 1;
                    continue;
                case 3:  // -start
                    core::start_command = copy_text(argv[i + 1]);
                    i += 1;
                    continue;
                default: break;
            }
        }
        for (int k = 0; k < kFlagCount; k++) {
            const char* flag = flag_table[k];
            if (!is_abbreviation_of(w, flag)) continue;
            // Acts at each occurrence of the word and needs argc and argv, which set_flag does not
            // receive.
            if (!std::strcmp(flag, "-args"))
                print_arguments(argc, argv);
            else if (reports_at_once(flag))
                set_flag(flag, w);
            else if (!selected_by[k])
                selected_by[k] = w;
        }
    }
    for (int k = 0; k < kFlagCount; k++)
        if (selected_by[k]) set_flag(flag_table[k], selected_by[k]);
}

// ---------------------------------------------------------------------------
// Start-up

static std::string current_folder() {
    char buffer[445];
    // A path that does not fit 445 bytes with its terminator makes getcwd fail. The empty result
    // matches none of the system folders tested in choose_working_folder.
    if (!getcwd(buffer, sizeof buffer)) return "";
    return buffer;
}

static void debug_trace(const char* text) {
    if (prm::Debug) write_text(stdout, text);
}

// Graphics only: the Desktop, then back to the starting folder when started from a
// command line or with -keepdir, then -folder.
static void choose_working_folder() {
    // Every chdir below may fail without stopping the sequence: the working folder then stays
    // where the step before left it.
    char line[1200];
    if (core::exhibit_mode) {
        debug_trace(" *** Not changing directory to installation folder.\n");
        if (chdir(core::start_folder.c_str()) != 0) {
        }
    } else {
        // Without HOME the target lies three levels above the current folder: from /a/b/c/d it is
        // /a.
        std::string target =
            core::home_variable ? std::string(core::home_variable) + "/Desktop" : "../../../";
        if (chdir(target.c_str()) != 0) {
        }
        snprintf(line, sizeof line, "after chdir (%s), cwd is %s\n", target.c_str(),
                 current_folder().c_str());
        debug_trace(line);
    }
    // The caller derives started_from_command_line from start_folder just before this call:
    // anything but / counts as a command line. A start in /tmp/run therefore ends up back in
    // /tmp/run, while a start in / stays on the Desktop unless -keepdir is given.
    if (core::started_from_command_line || core::keep_start_folder) {
        if (prm::Debug) {
            snprintf(line, sizeof line, "%schanging working directory back to initial directory `%s'\n",
                     core::started_from_command_line ? "Plexorum started from command line so " : "",
                     core::start_folder.c_str());
            if (!core::started_from_command_line)
                write_text(stderr, "Plexorum started by clicking on an icon of some kind\n");
            write_text(stderr, line);
        }
        if (chdir(core::start_folder.c_str()) != 0) {
        }
    } else if (prm::Debug) {
        write_text(stderr, "Plexorum started by clicking on an icon of some kind\n");
    }
    // Comes last, so a relative folder is resolved against the one reached above: `-folder data`
    // after a start in /tmp/run leads to /tmp/run/data.
    if (core::requested_start_folder) {
        snprintf(line, sizeof line, "attempting to chdir to start in folder %s\n",
                 core::requested_start_folder);
        debug_trace(line);
        if (chdir(core::requested_start_folder) != 0) {
        }
    }
    // Asked from the system again, because any of the changes above may have failed. The match is
    // exact: a folder below one of these, other than those listed, does not count.
    std::string now = current_folder();
    if (now == "/Applications" || now == "/Applications/Utilities" || now == "/Applications/Plexorum" ||
        now == "/")
        core::started_in_system_folder = 1;
}

static void read_host_name() {
    // HOSTNAME is taken whole; only a name from gethostname is cut at its first dot, so that
    // node7.lan becomes node7.
    if (const char* h = std::getenv("HOSTNAME")) {
        core::host_name = copy_text(h);
        return;
    }
    char buffer[22] = {0};
    gethostname(buffer, 20);
    // gethostname need not terminate a name it had to truncate, so byte 19 is forced to zero and
    // at most 19 characters remain.
    buffer[19] = 0;
    if (char* dot = std::strchr(buffer, '.')) *dot = 0;
    core::host_name = copy_text(buffer);
}

// The steps of the program's end, in order; exit_program then flushes every stream
// and exits.
static void run_exit_steps() {
    if (core::shm_child_mode && running_as_shm_child()) shm_PX_close(true);
    // the synthesizer closes before the closing line
    close_midi_graph();
    tearDown_dumpOSC();
    if (prm::verbose) print_formatted("\n\nExiting %s\n\n", "Plexorum");
    if (core::log_file) {
        FILE* f = core::log_file;
        // Cleared before the close, so that code testing log_file no longer finds a stream that is
        // being closed.
        core::log_file = nullptr;
        close_file_checked(f);
        write_text(stderr, "\n\n *** Log file written to `PXput.log'\n\n");
    }
    if (core::exhibit_mode) write_exhibit_log(false);
    // Writes nothing if load_preferences never got a folder, since preferences_folder is then
    // still empty. The memo after it is not tied to graphics.
    if (core::graphics_on) write_gui_preferences();
    write_control_panel_memo(core::preferences_folder.c_str());
}

void start_up_program(int argc, char** argv) {
    stopwatch_restart(core::program_clock);
    // Set ahead of the other subsystems, so that an exit in the middle of start-up already has
    // these steps to run.
    set_exit_steps(run_exit_steps);
    // Has to precede the command strings executed further down, such as `colour init` and the
    // tfunc lines of load_preferences.
    register_all_commands();
    set_cross_section_component_finder(find_component_for_cross_section);

    core::home_variable = copy_text(std::getenv("HOME"));
    if (prm::Debug && core::home_variable) {
        std::string line = std::string("found HOME at ") + core::home_variable + "\n";
        write_text(stderr, line.c_str());
    }
    set_pixel_shifts_for_host();
    read_host_name();
    init_window_table();
    clear_text_strings();
    // The defaults go in before parse_options, so that -par and flags such as -ortho change them
    // instead of being overwritten.
    reset_parameters();
    render::saved_cfat = prm::cfat;
    render::saved_cthin = prm::cthin;
    set_max_nseg(40);
    // Verbose is 0 only around the three resets below. It is then set to 1 rather than restored,
    // so it is on when parse_options starts reading the words.
    prm::verbose = 0;
    set_interrupt_script(false, nullptr, std::nullopt);
    reset_relaxation_defaults();
    reset_sketch_settings();
    prm::verbose = 1;
    constexpr OptionRow<bool> kGraphProgram[] = {{"graph", true}};
    // A program started under the name graph gets the same mode as with -graphmode. The test of
    // the first character keeps an empty program name away from the matcher.
    if (argc > 0 && argv[0][0] && match_option_row(argv[0], kGraphProgram)) core::graph_mode = 1;
    core::user_name = copy_text(std::getenv("USER"));
    if (const char* opener = std::getenv("PLEXORUM_OPENER")) core::system_opener = opener;
    set_4d_axis_labels("x", "y", "z", "w");
    reset_specials_defaults(render::anaglyph_on);

    if (argc >= 2) parse_options(argc, argv);
    // what the hang-up and user signals stop, besides script reading
    add_mild_interrupt_flag(&physics::relaxation_running);
    add_mild_interrupt_flag(&render::parameter_animation_running);
    install_signal_handlers();
    // Placed after parse_options so that -debug is already in prm::Debug.
    set_sRand(prm::Debug);
    if (core::shm_child_mode) {
        set_shm_speaker(speak_text_in_voice);
        // the parent stays inside and ends there; the child goes on
        start_shared_memory_parent();
        write_text(stdout, "child Plexorum (with graphics) reporting...\n");
    }
    set_prompt_text(core::shm_child_mode ? "Plexorum-shm> " : "Plexorum> ");
    allocate_tangle_holders(102);

    char line[1200];
    if (prm::Debug) {
        write_text(stdout, core::graphics_on ? "Running with graphics.\n" : "Running without graphics.\n");
        snprintf(line, sizeof line, "Size of pointers is %d bits.\n", (int)(sizeof(void*) * CHAR_BIT));
        write_text(stdout, line);
    }
    // Taken before glutInit and choose_working_folder, since the latter changes the folder; the
    // graphics branch keeps it as start_folder.
    std::string starting_folder = current_folder();
    // Read after the options, so a background changed by them becomes the default.
    core::default_background = prm::background;
    if (prm::Debug) {
        snprintf(line, sizeof line, "%s Version %.1f (build %d%s) for %s.\n", "Plexorum",
                 core::program_version, core::build_number, core::build_suffix, "Linux");
        write_text(stdout, line);
    }
    set_4d_3d_projection_mode(0, "persp", 1);
    if (core::graph_mode && prm::verbose) print_output_text("\nEntering graph mode. \n\n");
    if (core::secure_mode && prm::verbose)
        print_output_text("Plexorum running in secure mode, system calls are disabled.\n");
    set_build_suffix("m");

    allocate_beads(20000);
    allocate_components(1022);
    execute_command_string("colour init");
    install_default_drawing_hooks();
    replace_heap_string(&physics::energy_format, "E = %f");

    if (core::graphics_on) {
        reset_field_lines();
        core::start_folder = starting_folder;
        core::started_from_command_line = core::start_folder != "/";
        snprintf(line, sizeof line, "before glutInit (), cwd is %s\n", current_folder().c_str());
        debug_trace(line);
        // glutInit removes the options it recognizes from argv and lowers argc, so it has to come
        // after parse_options, which needs the full list. The caller's argc keeps its old value,
        // but the argv array is shared with it.
        glutInit(&argc, argv);
        snprintf(line, sizeof line, "after glutInit (), cwd is %s\n", current_folder().c_str());
        debug_trace(line);
        choose_working_folder();
        debug_trace(" glutInitDisplayMode :\n");
        // The mode applies to windows created later, so this belongs between parse_options, which
        // may add the stencil, accumulation and stereo bits, and the opening of the view window.
        glutInitDisplayMode(core::glut_display_mode);
        debug_trace(" open_view_window :\n");
        open_view_window(0);
        init_graphics();
    } else {
        // Stands in for the window set-up: clear mask, buffering and drawing function still get
        // definite values, the last one being `nothing`.
        set_frame_clear_mask(0, "n");
        set_double_buffering(1);
        select_drawing_function("nothing");
    }

    core::home_found = find_Plexorum_home();
    reset_postscript_options();
    core::program_running = 1;
    // With graphics this queues the preference scripts; without graphics it runs pref.pxs at once,
    // ahead of the resource files.
    load_preferences();
    {
        prm::Drawing = 0;
        // -echo may have turned this on, so the value is saved and put back. Drawing is treated
        // differently: it is set to 1 afterwards, whatever it was before or a resource file made
        // of it.
        int saved_echo = core::echo_input_lines;
        core::echo_input_lines = 0;
        read_resource_files();
        prm::Drawing = 1;
        core::echo_input_lines = saved_echo;
    }
    // In exhibit mode the view window opened above is left without the other windows and the
    // menus.
    if (core::graphics_on && !core::exhibit_mode) {
        open_other_windows();
        init_menus();
    }

    // The file is opened only if -log was given, and the heading is written only if the open
    // succeeded. run_exit_steps closes the file.
    if (core::log_requested && open_file_on_path("PXput.log", "w", &core::log_file)) {
        std::fprintf(core::log_file, "%s Output: %s\n\n", "Plexorum", format_current_date().c_str());
    }
    if (core::graphics_on) command_window_keyboard(1, 0, 0);
}

int start_program(int argc, char** argv) {
    // Comes first so that the tuning is in place before start-up allocates its stores, such as
    // 20000 beads and 1022 components.
    tune_memory_allocator();
    start_up_program(argc, argv);
    if (core::graphics_on && !core::stdin_mode) {
        check_for_dirt();
        // Cleared after the check, so the main loop starts with 0 whatever the check found.
        prm::dirty = 0;
        // The -start line runs as a timed command 0.123 s into the main loop. It is
        // queued as it stands: put into a quoted "tfunc" line, quotes of its own would
        // end the quoted word early.
        if (core::start_command) schedule_timed_command(0.123, core::start_command);
        enter_main_loop();
    }
    // Reached without graphics, with -stdin, or if the main loop returns. exit_program ends the
    // process, so no return statement follows it.
    run_stdin_command_loop();
    core::program_running = 0;
    exit_program();
}

// ---------------------------------------------------------------------------
// The commands of start-up and shutdown

static COMMAND_HANDLER(exit_command) {
    if (secure_mode_refuses_ending_the_session("ending the session")) return;
    constexpr OptionRow<bool> kForce[] = {{"force", true}};
    // Only a single argument matching force ends the program here; with no argument, a different
    // one or several, the handler just sets the status to 0.
    if (nargs == 1 && args.option(1, kForce)) {
        core::repeat_continue = 0;
        core::program_running = 0;
        exit_program();
    }
    core::command_status = 0;
}

static COMMAND_HANDLER(panic_command) {
    // Needs exactly two arguments: `panic -file` without a name goes on below, and -file becomes
    // the message text.
    if (nargs == 2 && !std::strcmp(words[1], "-file")) {
        if (secure_mode_refuses("panic -file")) return;
        core::panic_exit_file_name = words[2];
        return;
    }
    // Needs text after it: a lone -message is taken as the panic message itself. This form ends
    // nothing, so it passes by the secure-mode refusal that follows.
    bool message_only = nargs >= 2 && !std::strcmp(words[1], "-message");
    if (!message_only && secure_mode_refuses_ending_the_session("ending the session")) return;
    if (nargs >= 1) {
        std::string message;
        // Each word is followed by a space, so `panic disk full` stores "disk full " with a space
        // at the end. Without arguments this block is skipped and the message stored earlier is
        // used.
        for (int k = message_only ? 2 : 1; k <= nargs; k++) {
            message += words[k];
            message += ' ';
        }
        core::panic_message = message;
    }
    if (message_only) {
        print_output_string(core::panic_message + "\n");
        return;
    }
    // -silent may have set this; it is cleared before the message is spoken and reported.
    prm::silent = 0;
    speak_text(core::panic_message.c_str(), false);
    prm::duc = 1;
    std::string report = "!" + core::panic_message;
    report_message(report.c_str());
}

static COMMAND_HANDLER(triptych_command) {
    if (nargs < 1) return;
    // Posted ahead of the test, so a redraw is also requested when the argument is 0 and the
    // projection is left alone.
    post_window_redisplay(0);
    if (core::graphics_on && ui::window_table[0].open && ints[0] != 0) {
        glutSetWindow(ui::window_table[0].id);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The aspect ratio is that of one third of the window's width: 1200 by 400 gives 1200 / (3
        // * 400) = 1.0. A height of 0 counts as 1 to avoid a division by zero.
        double aspect = (double)ui::window_table[0].width /
                        (3.0 * (ui::window_table[0].height ? ui::window_table[0].height : 1));
        gluPerspective(45.0, aspect, 1.0, 44.0);
        // The matrix mode is GL state that outlasts this call, so the modelview matrix is selected
        // again for later drawing.
        glMatrixMode(GL_MODELVIEW);
    }
}

static COMMAND_HANDLER(gflush_command) {
    if (!core::graphics_on || !ui::window_table[0].open) return;
    // glFinish works on the current context, so the view window is selected first. The call
    // returns only when GL has carried out the commands given before it.
    glutSetWindow(ui::window_table[0].id);
    glFinish();
}

// Registered with an empty body, so the word is a known command that does nothing.
static COMMAND_HANDLER(pzoo_command) {}

void register_startup_commands() {
    // Names separated by commas share one handler, so exit, quit and stop behave alike.
    register_command("exit,quit,stop", exit_command);
    register_command("panic,panick", panic_command);
    register_command("triptych", triptych_command);
    register_command("gflush", gflush_command);
    register_command("pzoo", pzoo_command);
}
