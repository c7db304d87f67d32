// Data recording: while recording is on, the measures leave their latest results in
// value slots addressed by a code letter; `data` writes one row of a user template to
// the data file (and to the console), "/" and a code letter inserting a slot's value.
// The same template expanded in header mode gives the column names.
//
// Slots by letter: doubles = R V W a b e g l q t, and M, which every other letter given
// to record_data_value shares; ints D L P T U w, E (two, written alternately, A after
// every row) and B (three, indexes -2, 0, +2); the int matrix F; texts d h (appended,
// at most 1007 characters), f 0 i.
#pragma once

#include <optional>

namespace physics {
// Set by `data open`, cleared by `data close`: the measures record while it is set
// (they test it themselves before calling the recorders).
extern int data_recording_on;
// The averaging (accumulation) switch: while on, values recorded after a `data +` are
// added to their slots and rows print the slots divided by the accumulation count.
// Off at start; `reset` clears it.
extern int data_averaging;
}  // namespace physics

// A double result under its letter.
void record_data_value(char letter, double value);
// An int result under its letter; for B the index (-2, 0 or 2) chooses the slot. Other
// letters and indexes have no slot and are ignored.
void data_int_slot(char letter, int value, int index);
void data_int_slot_default(char letter, int value);
// A copy of an n x n int matrix (row-major) under F.
void record_data_matrix(char letter, const int* values, int n);
// A text under its letter: d and h append (a piece beginning with "!" clears the text;
// for h a final newline becomes a space), f, 0 and i are replaced.
void record_data_text(char letter, const char* text);

// Expands a template: one row (mode 0) or the header (mode 1), to the console and the
// open data file while output is on. False after a report when the template fails (no
// template, an unknown code or escape); what was written before stays written.
bool expand_data_template(int mode, const char* templ);

// `data open [FILE]` (no name or an empty one: shows the file), `data close`,
// `data trial [N]` (without N: shows the number).
void data_open(const char* name);
void data_close();
void data_set_trial(std::optional<int> n);

// Registers the command word `data`.
void register_data_commands();

// Data recording accumulates no averages.
void reset_data_averaging();
