// What every fuzz harness shares: the program started once as `plexorum -nographics`
// starts it, the guards that keep intended behaviour (ending the program, long runs)
// from counting as a fault, and the checks a harness makes after each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Runs the program's start-up without graphics (home from the source tree) once.
void start_up_once();

// True when the text holds a word that ends the program on purpose: exit, quit, stop
// (the exit command), panic, panick, die (`timer die` exits once its time is up) and
// duc (fatal-error mode ends the program at the next complaint). Words are compared
// ignoring case, as prefixes of at least three letters, so "exi" and "Quit" count too;
// "d" and "du" count as well, since as parameter names they set duc. Also every input
// that is_slow_input names.
bool is_skipped_input(const std::string& text);
// True when the text would lift a time bound of the harnesses: "timeout" with "rmsgo"
// (it would lift the harness's time limit of rmsgo), and "allocate" (compared as above):
// the harness keeps the store small (see start_up_once), so that no input can make a
// link whose single relaxation step outlasts the time limit; `allocate` would lift that.
bool is_slow_input(const std::string& text);

// Before each input: the link and the parameters as start-up leaves them, the
// per-input state the interpreter keeps across lines set back (the bad-line count far
// from its panic exit, script reading, fatal-error mode off), and the watchdog armed: after `seconds`, and
// every 0.1 s from then on, it interrupts mildly, as the user signal does. That stops relaxation runs, the
// parameter animation, script reading and (in the harness, by clearing program_running) repeated lines and
// `until` loops. Long runs are intended behaviour; a loop that ignores the interrupt still trips libFuzzer's
// -timeout.
void begin_input(double seconds = 0.25);
// After each input: the watchdog disarmed and the pending interrupt messages printed.
void end_input();

// Aborts (a finding) unless HOLDS, printing "fuzz harness: HARNESS: WHAT".
void require(bool holds, const char* harness, const char* what);

// Aborts (a finding) when the bead store fails its consistency check.
void require_consistent_store(const char* after);

// Writes the bytes to a file of the harness's private temporary folder (made once,
// removed at exit) and returns its path.
std::string write_private_file(const char* name, const uint8_t* data, size_t size);

// The input as text: up to the first NUL byte, at most `limit` bytes.
std::string input_text(const uint8_t* data, size_t size, size_t limit);

}  // namespace fuzz
