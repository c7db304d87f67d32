// Random numbers, hashes, small matrices, math, date and character helpers.
#pragma once
#include <cstdint>
#include <string>

// ---- numbers

// a - floor(a / b) * b: the sign of b; b = 0 gives not-a-number.
double floor_modulo(double a, double b);
// Rounds halves away from zero; beyond the int range the result saturates at
// +-2147483647, and NaN gives 0.
int round_to_int(double x);
// Truncates toward zero as a cast does, but saturates at +-2147483647 and gives 0 for
// NaN, where the cast would be undefined.
int truncate_to_int(double x);
// k for value = 2^k (k 0..30); 31 for anything else.
int bit_index_of_flag(int value);

// ---- the generator: Park-Miller minimal standard (16807 modulo 2^31 - 1); every
// draw advances the one shared state.

namespace core {
// The generator's state: 1 .. 2147483646 once seeded or set.
extern int32_t generator_state;
}  // namespace core

// One Lehmer step: the product in 64 bits reduced modulo the Mersenne prime 2^31 - 1 by
// folding its high bits onto its low ones (the state Schrage's method gives, without its
// two divisions). A state outside 1 .. 2147483646 (a restored one; 0 and the modulus are
// fixed points) takes Schrage's step, which defines the generator there. Inline: the
// lattice moves and the jitter draw millions of numbers a second.
inline int32_t random_generator_step() {
    const int32_t s = core::generator_state;
    int32_t next;
    if (s > 0 && s < 2147483647) {
        const uint64_t product = static_cast<uint64_t>(s) * 16807u;
        uint64_t folded = (product & 0x7fffffffu) + (product >> 31);
        if (folded >= 2147483647u) folded -= 2147483647u;
        next = static_cast<int32_t>(folded);
    } else {
        next = 16807 * (s % 127773) - 2836 * (s / 127773);
        if (next <= 0) next += 2147483647;
    }
    core::generator_state = next;
    return next;
}
// One step; the new state / 2147483647, in (0, 1).
inline double random_next_uniform() { return random_generator_step() / 2147483647.0; }
// One step; the new state (1 .. 2147483646).
inline int random_next_state() { return random_generator_step(); }
// a + (b - a) * u.
inline double random_uniform(double a, double b) { return a + (b - a) * random_next_uniform(); }
// Uniform integer in [low, high): low + (high - low) * u truncated toward zero.
int random_integer(int low, int high);
// Standard normal deviate (polar method; the second deviate of a pair is cached).
double random_gaussian();
double random_normal(double mean, double sigma);
// Seeds from n: state = |n| + 2 folded into the generator's range, then 51 steps
// (57 when seeding traces are on).
void sRand(int n);
// Seeds from the clock and the process id; trace is remembered for sRand.
void set_sRand(int trace);
// The state word itself (for saving and restoring the sequence); setting it clears the
// Gaussian cache. A state outside 1 .. 2147483646 is folded into that range.
int random_get_state();
void random_set_state(int state);
// The whole generator, with the cached second Gaussian deviate, for `seed push/pop`:
// draws after a restore repeat those after the save exactly.
struct RandomGeneratorState {
    int state = 1;
    bool gaussian_cached = false;
    double gaussian_cache = 0;
};
RandomGeneratorState random_save_state();
void random_restore_state(const RandomGeneratorState& saved);

// ---- hashes over the bytes of a NUL-terminated text (32-bit, wrapping)

uint32_t hash_djb2(const char* text);
uint32_t hash_sdbm(const char* text);
// Jenkins' lookup2 hash of the text's bytes with initial value 0.
uint32_t hash_lookup2(const char* text);

// ---- 3x3 matrices: nine doubles, row-major (element (i, j) at 3i + j)

struct Matrix3 {
    double m[9] = {};
    double& operator[](int i) { return m[i]; }
    const double& operator[](int i) const { return m[i]; }
};

void matrix3_assign(Matrix3& dst, const Matrix3& src);
void matrix3_zero(Matrix3& m);
void matrix3_set_identity(Matrix3& m);
void matrix3_rotation_z(Matrix3& m, double angle);
void matrix3_rotation_y(Matrix3& m, double angle);
void matrix3_rotation_x(Matrix3& m, double angle);
// out = a * b; out must be neither a nor b.
void matrix3_multiply(Matrix3& out, const Matrix3& a, const Matrix3& b);
double matrix3_determinant(const Matrix3& m);
// In place; a zero determinant prints a message and leaves m unchanged.
void matrix3_invert(Matrix3& m);
// To standard output.
void matrix3_print(const Matrix3& m);

// ---- 4x4 matrices: sixteen doubles, column-major (element (row i, column j) at 4j + i)

void matrix4_transpose(double dst[16], const double src[16]);
// Through the print routine, one row per line ("%.4f " each), then an empty line.
void matrix4_print(const double m[16]);
void matrix4_print_stdout(const double m[16]);

// ---- time

// Stores the program clock's seconds.
void read_program_clock(double* seconds);
// With graphics, spins on the program clock for s seconds; without graphics returns at once.
void pause_seconds(double s);
// "%a %e %b %Y %T %Z" of the current local time, or of UTC.
std::string format_current_date(bool utc = false);
// "%c %Z" of the local time (knot-file headers).
std::string format_local_date_time();
// Longest duration text, with its terminating NUL.
constexpr int kDurationTextSize = 64;
// A duration in words: "%f seconds" below 0.3 s, "%.2f seconds" below a minute, then
// minutes, hours, days ("%.2f") and years ("%.4f", of 365.24 days). The buffer holds at
// least kDurationTextSize bytes; longer texts (absurd durations) are cut.
void format_duration(char* buffer, double seconds);
std::string format_duration(double seconds);
// "YYYY-MM-DD HH:MM:SS UTC" of the current time.
std::string format_utc_timestamp();

// ---- characters and text

// Backspace, tab, line feed, carriage return and space.
bool is_blank_character(int c);
// In place: line feeds become spaces; a final line feed ends the text.
void join_lines_with_spaces(char* text);
// Called for keys typed into a window that takes no text.
void complain_about_stray_keypress();
// The time now through strftime's FORMAT, local or UTC (at most 101 characters).
std::string format_time_now(const char* format, bool utc);
