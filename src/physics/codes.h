// Dowker (DT) and extended Gauss codes of the current projection: the crossings read
// along the link by the visit walk of the crossing code, printed, written to a file,
// appended to the data files of a series of knots, handed to a caller's text buffer and
// to the data recorder. The commands `dowker,dtcode` and `gauss`.
//
// The bridge number of the last pass (bridge_number), the pass without recording for
// the average bridge number (run_code_pass_unrecorded) and the quiet pass of the view
// window's live code text (compute_dt_code_quietly) are declared with the crossings.
#pragma once

#include <span>
#include <string>

#include "core/commands.h"

namespace physics {
// The code mode: 1 Dowker codes (the default, and after `reset`), 0 extended Gauss.
extern int dowker_code_option;
// Gauss mode labels the crossings with the linking / twist / writhe split; set by
// "compute lktwwr", cleared only by `reset`.
extern int code_lk_mode;
// DT numbers shown as letters; `reset` clears it.
extern int code_alphabetic;
// +1 or -1: the factor of every printed DT number.
extern int dt_code_convention;
}  // namespace physics
// Codes with more crossings are refused; the default stands for no limit.
constexpr int kNoCrossingCodeLimit = 1555111987;
namespace physics {
extern int code_max_crossings;
// In Gauss mode a link without crossings writes a placeholder code to the data file.
extern int code_no_blank;
// Counters of a series: codes computed, codes written, codes with bad parity.
extern int codes_computed;
extern int codes_written;
extern int codes_bad_parity;

// The password of the entangling exercise that "-pinfo" writes into its file; empty
// while unset.
extern std::string entangling_password;
}  // namespace physics

// The sizes of the view window's live text buffers that compute_dt_code_quietly fills.
constexpr int kLiveCodeTextSize = 15555;
constexpr int kLiveCrossingInfoSize = 300;

// Crossing labels of the text objects: the windows' text objects fill the slot; while
// labels_on is empty (or says no) no labels are made.
struct CrossingLabelSlot {
    bool (*labels_on)() = nullptr;
    // begin true: a fresh crossing-label group; false: the group is done.
    void (*begin_or_end_group)(bool begin) = nullptr;
    void (*add_sign_label)(int sign, int number, double x, double y, double angle) = nullptr;
    // twice the linking number, the twist and the writhe
    void (*show_linking_twist_writhe)(int twice_lk, int twice_tw, int twice_wr) = nullptr;
};
namespace physics {
extern CrossingLabelSlot crossing_label_slot;
}  // namespace physics

// The handler of `dowker` and `gauss`, read from the whole line: word 1 a sub-option,
// or the options of a code computation.
void dowker_gauss_command(const CommandArgs& line);
// A code of the current projection, printed and also left in buffer.
void compute_dt_code(std::string& buffer);

// "open": the data files of a series (the names given after "open", at most three);
// "close": closes them (given tells that the user asked, so that nothing open is
// reported).
void open_code_files(std::span<const char* const> names);
void close_code_files(bool given);
// One DT number (the partner visit, before the convention) in the current style:
// "%d " of the number times the convention, or its letter.
std::string format_dt_number(int value);
// True when the two numbers have equal parity.
bool same_parity(int a, int b);

// `reset`: Dowker codes, numeric style, no Lk labels.
void reset_code_settings();

// Registers `dowker,dtcode` and `gauss`.
void register_code_commands();

// Sets whether DT numbers are shown as letters; gives the setting it replaced.
int set_code_alphabetic(int on);
// Sets the code mode (1 Dowker, 0 extended Gauss); gives the mode it replaced.
int set_dowker_code_option(int on);
