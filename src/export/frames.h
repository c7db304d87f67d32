// Frame sequences: command `frame` runs a command line once for every frame number of a
// range, the number put into the line by the line's own integer conversions, with a
// begin and an end line around the run and an abort file that stops it from outside.
#pragma once

#include <deque>
#include <string>

#include "core/interpreter.h"

// The settings of a run; a line of "-" means none.
struct FrameSettings {
    std::string abort = "abort-frame";
    StoredLine command{"-", false};
    StoredLine begin{"-", false};
    StoredLine end{"-", false};
    bool verbose = false;
    int percent_count = 0;  // the "%" characters of command, counted when a run starts
};

// The lines a frame runs are copied into a buffer of this many bytes; a longer line
// (its terminating zero included) is refused.
constexpr int kFrameLineBufferSize = 304;

namespace exports {
// The front is the top record, the active one.
extern std::deque<FrameSettings> frame_settings_stack;
extern bool frame_run_active;
extern int current_frame_number;
}  // namespace exports

// How a frame's command line was expanded.
enum class FrameLineStatus { ok, too_many_percents, unsuitable, too_long };

// Puts the frame number into every integer conversion of PATTERN ("%", flags, width and
// precision of at most two digits each, then d i o u x or X) and "%" for "%%". The
// pattern's percent count (its "%" characters) above 4 is too many; any other conversion
// is unsuitable; a result that does not fit the line buffer is too long.
FrameLineStatus expand_frame_line(const std::string& pattern, int number, std::string* out);

// Runs the frames first, first + step, ... up to last (down to last for a negative step
// or last < first), with the begin and end lines of the top record.
void run_frames(int first, int last, int step);
// Back to one default record, no run active, frame number 0.
void reset_frame_sequence_settings();

void register_frame_commands();
