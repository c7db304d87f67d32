// Movies of link configurations: named sequences of whole links (frames, each a Knot),
// built from the scene, saved as concatenated knot records, loaded, listed and played
// in the view window forward, backward or tweened, paced by the program clock from the
// idle callback; an optional command line runs when a playback reaches its end.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/knot.h"

struct Movie {
    std::vector<Knot> frames;
    // Frame indices into frames, checked at every step.
    size_t play_cursor = 0;
    size_t tween_target = 1;
    size_t reverse_cursor = 0;
    std::string atend;  // stored with the secure mode it was set under
    bool atend_secure = false;
    double time = 5.0;
    bool tween = false;
    std::string name;
};

enum class MovieStep { forward, reverse, tween };

namespace exports {
extern std::map<std::string, Movie> movies;
extern std::string current_movie_name;  // empty: none
extern std::string playing_movie_name;  // empty: none
extern Knot tween_knot;
extern double last_frame_time;
extern double seconds_per_frame;
extern int new_movie_counter;
}  // namespace exports

// Reads concatenated knot records from F: the frames read until the reader stops.
std::vector<Knot> read_movie_frames(FILE* f);

// Starts the playback of NAME (empty: the first movie) at the program-clock time NOW;
// false after a report.
bool start_movie_playback(const std::string& name, bool reverse, double now);
// One playback step of the playing movie at time NOW (the idle steps pass the clock).
void run_movie_step(MovieStep step, double now);
// True while a movie's step is the installed idle callback.
bool movie_is_playing();
namespace exports {
// Installs the step as the idle callback; the tests install a recorder of their own.
extern void (*install_movie_step)(void (*step)());
}  // namespace exports

// No movies, no playback, the counter at 0.
void reset_movies();

void register_movie_commands();
