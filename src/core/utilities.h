// Helpers the whole program calls: on/off switches, optional texts, OpenGL information.
// The housekeeping commands (util, pwd, cd, nap, seed, date, explode, tempfile, which,
// rmsd) are app/utilities.h. The duration text and the UTC time stamp are
// format_duration and format_utc_timestamp of core/random.h.
#pragma once

#include <string>

// Sets and shows an on/off flag. With a word (null: show only): a prefix of "toggle" flips
// it, a prefix of "enabled" or exactly "on" sets 1, a prefix of "disabled" or exactly
// "off" sets 0, any other word beginning with a letter changes nothing, prints nothing
// and gives false; otherwise the flag becomes 1 when value is non-zero, else 0. Then
// prints "NAME is on" or "NAME is off" and gives true.
bool set_or_show_switch(unsigned char* flag, const char* word, int value, const char* name);
// The same for an integer flag (any non-zero value counts as on; set to 0 or 1).
bool set_or_show_int_switch(int* flag, const char* word, int value, const char* name);
// A prefix of "none" empties the slot (freeing its text); any other text replaces the
// slot's text by a copy in a zeroed buffer 102 bytes longer than the text.
void set_optional_string(char** slot, const char* text);

bool string_contains_char(const char* text, char c);
bool string_contains_dot(const char* text);
bool string_contains_colon(const char* text);

// Ackermann's function A(m, n); 0 when m is negative, or when n is negative and m positive.
long long ackermann(long long m, long long n);

// With graphics, spins on the program clock until the seconds have passed; without
// graphics returns at once.
void busy_wait_seconds(double seconds);

namespace core {
// Set by print_gl_info: whether the accumulation buffer has at least 8 green bits.
extern int hardware_accumulation_buffer;
}  // namespace core
// Back end of `GLinfo`: the OpenGL strings; with a word starting "ext" the extensions,
// with any other word the buffer sizes and limits (none: the strings only). Prints a
// line without graphics.
void print_gl_info(const char* option);
