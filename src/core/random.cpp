/*
 * Provides numeric and text helpers: a seedable random generator, string hashes, 3x3 and 4x4
 * matrices, clock and date texts, and small character routines. The random functions share one
 * integer state plus a cached Gaussian number, and the two must be saved, restored or dropped
 * together for a sequence to repeat. The hashes and matrix routines work only on their arguments.
 */
#include "core/random.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "core/output.h"
#include "core/runtime.h"
#include "core/stopwatch.h"

using namespace core;

// The result takes the sign of b, unlike fmod: for -1 and 3 the floor is -1, which gives -1 + 3 =
// 2. A b of 0 gives NaN.
double floor_modulo(double a, double b) { return a - std::floor(a / b) * b; }

int round_to_int(double x) {
    // values beyond the int range saturate, and NaN gives 0: the cast would be undefined
    if (std::isnan(x)) return 0;
    // Halves round away from zero, since the sign is put back afterwards: -2.5 becomes 3.0, then
    // 3, then -3.
    const double magnitude = std::fabs(x) + 0.5;
    // Saturation is symmetric, so the smallest int, -2147483648, is never returned.
    if (magnitude >= 2147483647.0) return x < 0 ? -2147483647 : 2147483647;
    const int rounded = (int)magnitude;
    return x < 0 ? -rounded : rounded;
}

// Cuts towards zero, so -2.7 gives -2, with the same limits and the same 0 for NaN as
// round_to_int.
int truncate_to_int(double x) {
    if (std::isnan(x)) return 0;
    if (std::fabs(x) >= 2147483647.0) return x < 0 ? -2147483647 : 2147483647;
    return (int)x;
}

int bit_index_of_flag(int value) {
    for (int k = 0; k <= 30; k++)
        if (value == (1 << k)) return k;
    // Reached by whatever is not a single bit from 0 to 30: 8 gives 3 above, but 0 and 6 both end
    // here.
    return 31;
}

// ---- the generator

namespace core {
int32_t generator_state = 1;
}  // namespace core
static const int32_t generator_modulus = 2147483647;

static bool gaussian_cached = false;
static double gaussian_cache = 0;
static int seeding_trace = 0;

// The generator runs on 1 .. modulus - 1; 0 and the modulus itself are fixed points.
// Values beyond the range wrap past it, so every value of the range stays its own.
static int32_t fold_into_generator_range(int64_t s) {
    const int64_t span = generator_modulus - 1;  // the states 1 .. modulus - 1
    // The remainder of a negative number is negative in C++, so span is added and the remainder
    // taken again. A state of 0 becomes 2147483646, and 2147483647 becomes 1.
    s = ((s - 1) % span + span) % span + 1;
    return (int32_t)s;
}

int random_integer(int low, int high) {
    // the span in 64 bits: high - low can pass the int range
    return (int)(low + (int64_t)((double)((int64_t)high - low) * random_next_uniform()));
}

// Marsaglia's polar method: each accepted point yields two independent normal numbers. One is
// returned and the other is kept for the next call, so only every second call draws uniforms.
double random_gaussian() {
    if (gaussian_cached) {
        gaussian_cached = false;
        return gaussian_cache;
    }
    double x, y, r;
    // Points outside the unit circle are rejected to keep the direction uniform, and r == 0
    // because the logarithm and the division below need a positive r.
    do {
        x = 2 * random_next_uniform() - 1;
        y = 2 * random_next_uniform() - 1;
        r = x * x + y * y;
    } while (r >= 1 || r == 0);
    double f = std::sqrt(-2 * std::log(r) / r);
    gaussian_cache = x * f;
    gaussian_cached = true;
    return y * f;
}

double random_normal(double mean, double sigma) { return mean + sigma * random_gaussian(); }

// Seeds the generator. The sign of n is dropped, so 5 and -5 start the same sequence.
void sRand(int n) {
    // A number cached under the old seed would otherwise come out first in the new sequence.
    gaussian_cached = false;
    // |n| + 2 in 64 bits: no overflow at the extremes of int; the four largest
    // magnitudes would reach the modulus and beyond, which fold back into range
    int64_t magnitude = n < 0 ? -(int64_t)n : (int64_t)n;
    // For n = 2147483647 the sum is 2147483649, which folds to 3, the same state as for n = 1.
    generator_state = fold_into_generator_range(magnitude + 2);
    // These steps are part of what a seed means: changing their number, or setting the trace flag
    // with its six extra steps, changes the sequence that follows.
    for (int i = 0; i < 51; i++) random_generator_step();
    if (seeding_trace)
        for (int i = 0; i < 6; i++) random_generator_step();
}

void set_sRand(int trace) {
    // The flag stays set, so it also affects later direct calls of sRand.
    seeding_trace = trace;
    // The process id is mixed in so that programs seeded within the same second can still get
    // different seeds.
    uint64_t mixed = (uint64_t)std::time(nullptr) ^ ((uint64_t)getpid() << 16);
    sRand((int)(uint32_t)mixed);
}

int random_get_state() { return generator_state; }

// Takes the state without the warm-up steps of sRand, so a value from random_get_state continues
// the uniform sequence where it was read. The cached Gaussian is lost; random_save_state keeps it.
void random_set_state(int state) {
    gaussian_cached = false;
    generator_state = fold_into_generator_range(state);
}

RandomGeneratorState random_save_state() { return {generator_state, gaussian_cached, gaussian_cache}; }

// Puts the state back without folding it into range, so saved should come from random_save_state.
// Sequences then resume exactly, even between the two numbers of a Gaussian pair.
void random_restore_state(const RandomGeneratorState& saved) {
    generator_state = saved.state;
    gaussian_cached = saved.gaussian_cached;
    gaussian_cache = saved.gaussian_cache;
}

// ---- hashes

uint32_t hash_djb2(const char* text) {
    // The arithmetic wraps modulo 2^32. Bytes are read as unsigned, so characters above 127 hash
    // alike whether or not char is signed. "a" gives 5381 * 33 + 97 = 177670.
    uint32_t h = 5381;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) h = h * 33 + *p;
    return h;
}

uint32_t hash_sdbm(const char* text) {
    uint32_t h = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) h = h * 65599 + *p;
    return h;
}

// Changes its three arguments in place, so they must be plain uint32_t variables. Each step uses
// what the steps before it changed; another order or shift would change the hash values.
#define LOOKUP2_MIX(a, b, c) \
    do {                     \
        a -= b;              \
        a -= c;              \
        a ^= (c >> 13);      \
        b -= c;              \
        b -= a;              \
        b ^= (a << 8);       \
        c -= a;              \
        c -= b;              \
        c ^= (b >> 13);      \
        a -= b;              \
        a -= c;              \
        a ^= (c >> 12);      \
        b -= c;              \
        b -= a;              \
        b ^= (a << 16);      \
        c -= a;              \
        c -= b;              \
        c ^= (b >> 5);       \
        a -= b;              \
        a -= c;              \
        a ^= (c >> 3);       \
        b -= c;              \
        b -= a;              \
        b ^= (a << 10);      \
        c -= a;              \
        c -= b;              \
        c ^= (b >> 15);      \
    } while (0)

// Assembles the word byte by byte, so the hash depends neither on the machine's byte order nor on
// alignment.
static inline uint32_t little_endian_word(const unsigned char* k) {
    return (uint32_t)k[0] | ((uint32_t)k[1] << 8) | ((uint32_t)k[2] << 16) | ((uint32_t)k[3] << 24);
}

uint32_t hash_lookup2(const char* text) {
    const unsigned char* k = (const unsigned char*)text;
    const uint32_t length = (uint32_t)std::strlen(text);
    uint32_t a = 0x9e3779b9, b = 0x9e3779b9, c = 0;
    uint32_t len = length;
    // Takes whole blocks of 12 bytes and leaves 0 to 11 for the switch. For a text of 14 bytes one
    // block is mixed, and case 2 then adds the last two bytes to a.
    while (len >= 12) {
        a += little_endian_word(k);
        b += little_endian_word(k + 4);
        c += little_endian_word(k + 8);
        LOOKUP2_MIX(a, b, c);
        k += 12;
        len -= 12;
    }
    c += length;
    // the last bytes by position; the lowest byte of c is taken by the length
    switch (len) {
        case 11: c += (uint32_t)k[10] << 24; [[fallthrough]];
        case 10: c += (uint32_t)k[9] << 16; [[fallthrough]];
        case 9: c += (uint32_t)k[8] << 8; [[fallthrough]];
        case 8: b += (uint32_t)k[7] << 24; [[fallthrough]];
        case 7: b += (uint32_t)k[6] << 16; [[fallthrough]];
        case 6: b += (uint32_t)k[5] << 8; [[fallthrough]];
        case 5: b += k[4]; [[fallthrough]];
        case 4: a += (uint32_t)k[3] << 24; [[fallthrough]];
        case 3: a += (uint32_t)k[2] << 16; [[fallthrough]];
        case 2: a += (uint32_t)k[1] << 8; [[fallthrough]];
        case 1: a += k[0]; break;
        default: break;
    }
    // Runs even when no bytes are left over, so that the length added to c is mixed in as well.
    LOOKUP2_MIX(a, b, c);
    return c;
}
#undef LOOKUP2_MIX

// ---- 3x3 matrices

void matrix3_assign(Matrix3& dst, const Matrix3& src) { std::memcpy(dst.m, src.m, sizeof dst.m); }

void matrix3_zero(Matrix3& m) {
    for (double& v : m.m) v = 0;
}

void matrix3_set_identity(Matrix3& m) {
    matrix3_zero(m);
    m[0] = m[4] = m[8] = 1;
}

// Elements are stored row by row. Applied to row vectors, a positive angle turns x towards y here,
// z towards x in matrix3_rotation_y and y towards z in matrix3_rotation_x; column vectors turn the
// other way.
void matrix3_rotation_z(Matrix3& m, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    m = Matrix3{{c, s, 0, -s, c, 0, 0, 0, 1}};
}

void matrix3_rotation_y(Matrix3& m, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    m = Matrix3{{c, 0, -s, 0, 1, 0, s, 0, c}};
}

void matrix3_rotation_x(Matrix3& m, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    m = Matrix3{{1, 0, 0, 0, c, s, 0, -s, c}};
}

// out must be neither a nor b: its elements are written while later sums still read the inputs.
void matrix3_multiply(Matrix3& out, const Matrix3& a, const Matrix3& b) {
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double sum = 0;
            for (int k = 0; k < 3; k++) sum += a[3 * i + k] * b[3 * k + j];
            out[3 * i + j] = sum;
        }
}

double matrix3_determinant(const Matrix3& m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) + m[1] * (m[5] * m[6] - m[3] * m[8]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

void matrix3_invert(Matrix3& m) {
    double det = matrix3_determinant(m);
    // Only an exact zero counts as singular. m is then left unchanged, and the printed text is the
    // caller's only sign of it.
    if (det == 0) {
        print_output_text("\n *** Determinant is zero! ***\n\n");
        return;
    }
    // A separate matrix is needed because each element is computed from the original values of m.
    Matrix3 inverse;
    // the adjugate (transposed cofactors), divided by the determinant
    inverse[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    // The minus sign of this cofactor is contained in the order of the two products, as in the
    // other odd positions.
    inverse[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    inverse[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    inverse[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    inverse[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    inverse[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    inverse[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    inverse[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    inverse[8] = (m[0] * m[4] - m[1] * m[3]) / det;
    m = inverse;
}

// Writes to standard output directly and not through print_output_text, the route matrix4_print
// takes by way of print_output_string.
void matrix3_print(const Matrix3& m) {
    char text[200];
    int n = 0;
    for (int i = 0; i < 3; i++)
        n += snprintf(text + n, sizeof text - (size_t)n, "%f %f %f \n", m[3 * i], m[3 * i + 1], m[3 * i + 2]);
    snprintf(text + n, sizeof text - (size_t)n, "\n");
    write_text(stdout, text);
}

// ---- 4x4 matrices

void matrix4_transpose(double dst[16], const double src[16]) {
    // The temporary copy lets dst and src be the same array.
    double t[16];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) t[4 * j + i] = src[4 * i + j];
    std::memcpy(dst, t, sizeof t);
}

static std::string matrix4_text(const double m[16]) {
    char text[400];
    int n = 0;
    // Each printed line takes every fourth element: the first shows m[0], m[4], m[8] and m[12], so
    // the array is read as stored column by column.
    for (int i = 0; i < 4; i++)
        n += snprintf(text + n, sizeof text - (size_t)n, "%.4f %.4f %.4f %.4f \n", m[i], m[4 + i], m[8 + i],
                      m[12 + i]);
    snprintf(text + n, sizeof text - (size_t)n, "\n");
    return text;
}

void matrix4_print(const double m[16]) { print_output_string(matrix4_text(m)); }

void matrix4_print_stdout(const double m[16]) {
    write_text(stdout, matrix4_text(m).c_str());
    // Makes the text appear at once even while standard output is buffered.
    std::fflush(stdout);
}

// ---- time

void read_program_clock(double* seconds) { *seconds = program_clock_now(); }

// Waits by polling the clock, which keeps the processor busy, and returns at once when graphics
// are off.
void pause_seconds(double s) {
    if (!graphics_on) return;
    // Text still in the buffer would otherwise show only after the pause.
    flush_standard_output();
    double until = program_clock_now() + s;
    while (program_clock_now() < until) {
    }
}

std::string format_time_now(const char* format, bool utc) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (utc)
        gmtime_r(&now, &parts);
    else
        localtime_r(&now, &parts);
    // The pattern may be the user's (`date`): put_time reads no argument list, so any
    // text is safe; a result of 102 characters or more is left empty, as strftime's
    // buffer would be.
    std::ostringstream text;
    text << std::put_time(&parts, format);
    std::string result = text.str();
    if (result.size() >= 102) result.clear();
    return result;
}

std::string format_current_date(bool utc) { return format_time_now("%a %e %b %Y %T %Z", utc); }

std::string format_local_date_time() { return format_time_now("%c %Z", false); }

void format_duration(char* buffer, double s) {
    const size_t n = kDurationTextSize;
    if (s < 0.3)
        snprintf(buffer, n, "%f seconds", s);
    else if (s < 60)
        snprintf(buffer, n, "%.2f seconds", s);
    else if (s / 60 < 60)
        snprintf(buffer, n, "%.2f minutes", s / 60);
    else if (s / 3600 < 24)
        snprintf(buffer, n, "%.2f hours", s / 3600);
    else if (s / 86400 < 365.24)
        snprintf(buffer, n, "%.2f days", s / 86400);
    else
        snprintf(buffer, n, "%.4f years", s / 86400 / 365.24);
}

std::string format_duration(double seconds) {
    char buffer[kDurationTextSize];
    format_duration(buffer, seconds);
    return buffer;
}

std::string format_utc_timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char buffer[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    snprintf(buffer, sizeof buffer, "%d-%02d-%02d %02d:%02d:%02d UTC", t.tm_year + 1900, t.tm_mon + 1,
             t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

// ---- characters and text

bool is_blank_character(int c) { return c == 8 || c == 9 || c == 10 || c == 13 || c == 32; }

void join_lines_with_spaces(char* text) {
    for (char* p = text; *p; p++) {
        if (*p != '\n') continue;
        // A line break at the very end is removed and not turned into a space: "a\nb\n" becomes "a
        // b".
        if (p[1] == 0) {
            *p = 0;
            break;
        }
        *p = ' ';
    }
}

void complain_about_stray_keypress() {
    // The counts last for the whole run. The hint comes on calls 4, 9 and 14, the complaint on 13,
    // 27 and 41, and on call 69 both appear.
    static int hint_calls = 0, anger_calls = 0;
    hint_calls++;
    anger_calls++;
    // the 4th call and every 5th after it; the 13th and every 14th after it
    if (hint_calls >= 4 && (hint_calls - 4) % 5 == 0)
        print_output_text("\nMaybe you want to be typing into the command window?\n\n");
    if (anger_calls >= 13 && (anger_calls - 13) % 14 == 0)
        report_message("!Approaching maximum anger level!");
}
