/*
 * Keeps named lists of knots as movies and plays them back into the scene from the idle callback.
 * The `movie` command loads, builds, saves and configures them; start_movie_playback sets the
 * cursors and timing and installs a step, and run_movie_step then shows a frame whenever enough
 * time has passed. The steps find their movie again through `playing_movie_name` on each call, so
 * a movie that has gone ends the playback instead of leaving a stale pointer. The current movie,
 * which `show` and `add` use, is tracked apart from the playing one.
 */
#include "export/movie.h"

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/whole_file.h"
#include "export/anim_export.h"
#include "io/knot_object_file.h"
#include "model/conversions.h"
#include "model/knot_ops.h"
#include "ui/interaction_modes.h"

using namespace exports;

namespace exports {
std::map<std::string, Movie> movies;
std::string current_movie_name;
// Not enough by itself to tell that a movie is running: `movie stop` removes the step but leaves
// this name set. Ask movie_is_playing instead.
std::string playing_movie_name;
Knot tween_knot;
double last_frame_time = 0;
double seconds_per_frame = 0;
int new_movie_counter = 0;
// Replaceable, so that steps can be installed elsewhere than in the idle callback;
// movie_is_playing then relies on `installed_step` alone.
void (*install_movie_step)(void (*step)()) = install_idle_callback;
}  // namespace exports

namespace {

void forward_idle() { run_movie_step(MovieStep::forward, program_clock_now()); }
void reverse_idle() { run_movie_step(MovieStep::reverse, program_clock_now()); }
void tween_idle() { run_movie_step(MovieStep::tween, program_clock_now()); }

// The step installed last by this module (the idle callback it set).
void (*installed_step)() = nullptr;

// Steps must be set and removed through here, or `installed_step` no longer matches the real
// callback and movie_is_playing answers wrongly.
void install_step(void (*step)()) {
    installed_step = step;
    install_movie_step(step);
}

Movie* find_movie(const std::string& name) {
    auto it = movies.find(name);
    return it == movies.end() ? nullptr : &it->second;
}

// An empty name picks the first movie in name order. Success also makes the movie current, so
// setting an option such as `time` moves the target of a later `add`.
Movie* select_movie(const std::string& name) {
    if (movies.empty()) {
        print_output_text("no movies loaded\n");
        return nullptr;
    }
    Movie* m = name.empty() ? &movies.begin()->second : find_movie(name);
    if (!m) {
        report_formatted("!movie `%s' not found", name.c_str());
        return nullptr;
    }
    current_movie_name = m->name;
    return m;
}

Movie* current_movie() { return current_movie_name.empty() ? nullptr : find_movie(current_movie_name); }

// The step and the playing name are cleared before the `atend` line runs, so that line can start
// another movie without having it stopped here. `movie stop` and `movie init` do not pass through
// here and run no `atend` line.
void stop_movie_playback() {
    Movie* m = find_movie(playing_movie_name);
    install_step(nullptr);
    playing_movie_name.clear();
    if (m && !m->atend.empty()) run_stored_line(StoredLine{m->atend, m->atend_secure});
}

void show_in_scene(const Knot& frame) {
    knot_to_scene(frame);
    execute_command_string("disp t");
}

int frame_serial(const Knot& k) { return k.filaments.empty() ? 0 : k.filaments.front().serial; }

void load_movie_file(const char* file, const char* name_word, int count) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(file, "rb", kKnotFileSizeLimit, &f) || !f) return;
    print_printf("loading movie %s\n", file);
    std::vector<Knot> frames = read_movie_frames(f);
    std::fclose(f);
    if (frames.size() < 2) {
        report_formatted("!movie `%s' needs at least two frames", file);
        return;
    }
    print_printf("movie `%s' read with %d frames\n", file, (int)frames.size());
    const std::string name = count == 3 ? name_word : "movie";
    // Replacing the playing movie would change the frames under its running cursors, so the load
    // is refused.
    if (movie_is_playing() && name == playing_movie_name) {
        report_formatted("!a movie named `%s' is currently playing", name.c_str());
        return;
    }
    Movie m;
    m.frames = std::move(frames);
    m.name = name;
    // Replaces a movie of the same name whole, with its time, tween and atend settings. The
    // current movie name is not changed.
    movies[name] = std::move(m);
}

void list_movies(bool names_only) {
    if (names_only) {
        if (movies.empty()) {
            print_output_text("none\n");
            return;
        }
        std::string line;
        for (const auto& [name, m] : movies) line += (line.empty() ? "" : " ") + name;
        print_output_string(line + "\n");
        return;
    }
    for (const auto& [name, m] : movies) {
        std::string range = "too few frames";
        if (m.frames.size() >= 2) {
            // The range runs from the first frame's serial to the largest one: serials 3, 7, 5
            // print as 3:7.
            int largest = frame_serial(m.frames.front());
            for (const Knot& k : m.frames) largest = std::max(largest, frame_serial(k));
            range = std::to_string(frame_serial(m.frames.front())) + ":" + std::to_string(largest);
        }
        print_printf("%s:   %s  %lu  %d  %.1f\n", name.c_str(), range.c_str(), (unsigned long)m.frames.size(),
                     m.tween ? 1 : 0, m.time);
    }
}

enum class MovieOption {
    load,
    show,
    play,
    rplay,
    list,
    clist,
    atend,
    time,
    ftime,
    tween,
    init,
    stop,
    new_,
    add,
    save
};
constexpr OptionRow<MovieOption> kMovieOptions[] = {
    {"load", MovieOption::load, OptionMatch::exact},   {"show", MovieOption::show, OptionMatch::exact},
    {"play", MovieOption::play, OptionMatch::exact},   {"rplay", MovieOption::rplay, OptionMatch::exact},
    {"list", MovieOption::list, OptionMatch::exact},   {"clist", MovieOption::clist, OptionMatch::exact},
    {"atend", MovieOption::atend, OptionMatch::exact}, {"time", MovieOption::time, OptionMatch::exact},
    {"ftime", MovieOption::ftime, OptionMatch::exact}, {"tween", MovieOption::tween, OptionMatch::exact},
    {"init", MovieOption::init, OptionMatch::exact},   {"stop", MovieOption::stop, OptionMatch::exact},
    {"new", MovieOption::new_, OptionMatch::exact},    {"add", MovieOption::add, OptionMatch::exact},
    {"save", MovieOption::save, OptionMatch::exact},
};

void save_movie_file(const char* file, const char* name) {
    Movie* m = select_movie(name);
    if (!m) return;
    if (secure_mode_refuses("writing a movie file")) return;
    // Frames are written one after another, the layout read_movie_frames expects. The first frame
    // that fails ends the write with 0.
    write_file_whole(file, false, [m](FILE* f) {
        for (Knot& k : m->frames)
            if (!write_knot_object_file(f, k, 0)) return 0;
        return 1;
    });
}

COMMAND_HANDLER(movie_command) {
    if (!core::graphics_on) return;
    const std::optional<MovieOption> option = args.option(1, kMovieOptions, "!unknown option `%s'");
    if (!option) return;
    const int n = args.count();
    switch (*option) {
        case MovieOption::load: load_movie_file(args.word(2), args.word(3), n); break;
        case MovieOption::show: {
            Movie* m = current_movie();
            if (!m) {
                print_output_text("no current movie\n");
                break;
            }
            const int k = args.integer(2);
            if (k < 1 || k > (int)m->frames.size()) {
                report_formatted("!invalid frame number %d", k);
                break;
            }
            knot_to_scene(m->frames[(size_t)k - 1]);
            prm::dirty = 1;
            break;
        }
        case MovieOption::play:
        case MovieOption::rplay:
            start_movie_playback(args.word(2), *option == MovieOption::rplay, program_clock_now());
            break;
        case MovieOption::list:
        case MovieOption::clist: list_movies(*option == MovieOption::clist); break;
        case MovieOption::atend:
            if (Movie* m = select_movie(args.word(2))) {
                const StoredLine line = store_command_line(args.word(3));
                m->atend = line.text;
                m->atend_secure = line.secure;
                if (prm::verbose >= 2) print_printf("set atend to `%s'\n", m->atend.c_str());
            }
            break;
        // `time` sets the seconds for the whole movie and `ftime` those for one frame, multiplied
        // by the present frame count: 0.1 with 10 frames stores 1.0. Frames added later share that
        // total, so 20 frames would get 0.05 each. A running playback keeps the rate it started
        // with.
        case MovieOption::time:
        case MovieOption::ftime:
            if (Movie* m = select_movie(args.word(2))) {
                m->time = args.real(3) * (*option == MovieOption::ftime ? (double)m->frames.size() : 1.0);
                print_printf("time set to %.1fs (frame time %.1fs)\n", m->time,
                             m->time / (double)m->frames.size());
            }
            break;
        case MovieOption::tween:
            if (Movie* m = select_movie(args.word(2))) m->tween = args.real(3) != 0;
            break;
        case MovieOption::init:
            install_step(nullptr);
            reset_movies();
            break;
        case MovieOption::stop: install_step(nullptr); break;
        case MovieOption::new_: {
            std::string name;
            if (n < 2) {
                name = "m" + std::to_string(new_movie_counter++);
            } else {
                name = args.word(2);
            }
            // a new movie under the playing name stops that playback first (no atend)
            if (movie_is_playing() && name == playing_movie_name) {
                install_step(nullptr);
                playing_movie_name.clear();
            }
            Movie m;
            m.name = name;
            if (n >= 3) m.time = args.real(3);
            if (n >= 4) m.tween = args.integer(4) != 0;
            movies[name] = std::move(m);
            // Makes the new movie current, so that following `movie add` commands fill it.
            select_movie(name);
            break;
        }
        case MovieOption::add: {
            Movie* m = current_movie();
            if (!m) {
                print_output_text("no current movie\n");
                break;
            }
            if (model::component_count <= 0) {
                report_message("!nothing to add");
                break;
            }
            Knot k;
            // Stores the present scene as the last frame. This may happen during playback, since
            // run_movie_step reads the frame count afresh on each call.
            scene_to_knot(k);
            m->frames.push_back(std::move(k));
            break;
        }
        case MovieOption::save: save_movie_file(args.word(2), args.word(3)); break;
    }
}

COMMAND_HANDLER(anout_command) { write_anim_file(args.count() >= 1 ? args.word(1) : nullptr); }

}  // namespace

// The end of the list is the first knot that cannot be read; the frames before it are kept.
std::vector<Knot> read_movie_frames(FILE* f) {
    std::vector<Knot> frames;
    for (;;) {
        Knot k;
        if (!read_knot_object_file(f, k)) break;
        frames.push_back(std::move(k));
    }
    return frames;
}

// Needs a name, an installed step and, with the standard installer, that step still being the idle
// callback. Another module that replaces the callback therefore ends the playing state without
// telling this one.
bool movie_is_playing() {
    return !playing_movie_name.empty() && installed_step != nullptr &&
           (install_movie_step != install_idle_callback || installed_idle_callback() == installed_step);
}

bool start_movie_playback(const std::string& name, bool reverse, double now) {
    Movie* m = select_movie(name);
    if (!m) return false;
    if (m->frames.size() < 2) {
        report_message("!movie needs at least 2 frames");
        return false;
    }
    // A last frame time far in the past makes the first forward or reverse step show its frame at
    // once. Tween playback resets it to now, because it measures its progress from there.
    last_frame_time = now - 999999.99;
    seconds_per_frame = m->time / (double)m->frames.size();
    if (reverse) {
        playing_movie_name = m->name;
        // Starts one past the last frame because the step counts down before showing: 5 frames
        // give indices 4 to 0. Reverse playback ignores the tween setting.
        m->reverse_cursor = m->frames.size();
        install_step(reverse_idle);
        return true;
    }
    m->play_cursor = 0;
    if (!m->tween) {
        playing_movie_name = m->name;
        install_step(forward_idle);
        return true;
    }
    // Tween steps divide by this value. The negated test also refuses NaN.
    if (!(seconds_per_frame > 0)) {
        report_formatted("!bad value of %f for seconds per frame!", seconds_per_frame);
        return false;
    }
    playing_movie_name = m->name;
    tween_knot = m->frames[0];
    m->tween_target = 1;
    last_frame_time = now;
    install_step(tween_idle);
    return true;
}

void run_movie_step(MovieStep step, double now) {
    Movie* m = find_movie(playing_movie_name);
    if (!m || m->frames.empty()) {
        install_step(nullptr);
        playing_movie_name.clear();
        return;
    }
    const size_t count = m->frames.size();
    if (step == MovieStep::tween) {
        const double elapsed = now - last_frame_time;
        double p;
        // Moves on by one frame pair at most, however late the call comes, and starts the new pair
        // at p = 0. With 3 frames the target goes 1, 2, 3, and reaching 3 ends the playback after
        // two intervals.
        if (elapsed >= seconds_per_frame) {
            m->play_cursor++;
            m->tween_target++;
            last_frame_time = now;
            if (m->tween_target >= count) {
                stop_movie_playback();
                return;
            }
            p = 0;
        } else {
            p = elapsed / seconds_per_frame;
        }
        if (m->play_cursor >= count || m->tween_target >= count) {
            stop_movie_playback();
            return;
        }
        const Knot& a = m->frames[m->play_cursor];
        const Knot& b = m->frames[m->tween_target];
        // p falls below 0 when the clock reads earlier than the last frame time. Only this step is
        // skipped; playback stays installed.
        if (p < 0 || p > 1) {
            print_printf("bad p of %.2f  %d-->%d\n", p, frame_serial(a), frame_serial(b));
            return;
        }
        // The scratch knot needs as many filaments as the frame it starts from, so it is copied
        // afresh when the count changes and reused otherwise.
        if (tween_knot.filaments.size() != a.filaments.size()) tween_knot = a;
        if (!interpolate_knots(tween_knot, a, b, p)) {
            report_message("!tween failure!!\n");
            stop_movie_playback();
            return;
        }
        show_in_scene(tween_knot);
        return;
    }
    if (now - last_frame_time < seconds_per_frame) return;
    if (step == MovieStep::forward) {
        if (m->play_cursor >= count) {
            stop_movie_playback();
            return;
        }
        show_in_scene(m->frames[m->play_cursor]);
        m->play_cursor++;
        // Stops in the same step that shows the last frame, so the `atend` line does not wait
        // another interval.
        if (m->play_cursor >= count) stop_movie_playback();
    } else {
        if (m->reverse_cursor == 0 || m->reverse_cursor > count) {
            stop_movie_playback();
            return;
        }
        m->reverse_cursor--;
        show_in_scene(m->frames[m->reverse_cursor]);
        if (m->reverse_cursor == 0) stop_movie_playback();
    }
    last_frame_time = now;
}

// The step goes first, so no idle call is left installed for movies that are gone. Automatic names
// start again at m0.
void reset_movies() {
    install_step(nullptr);
    movies.clear();
    current_movie_name.clear();
    tween_knot = Knot();
    playing_movie_name.clear();
    new_movie_counter = 0;
}

void register_movie_commands() {
    register_command("anout", anout_command);
    register_command("movie", movie_command);
}
