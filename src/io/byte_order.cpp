/*
 * Moves integers, floats and points between memory and a binary stream, in a byte order fixed by
 * the call and not by the host. Each value read or written passes through one of two loops: one
 * builds an unsigned 64-bit number from bytes, the other takes such a number apart. The functions
 * around them choose width and order and convert the bit pattern to or from the caller's type. The
 * readers differ in what a short read leaves in the destination, so one can't simply be swapped
 * for another.
 */
#include "io/byte_order.h"

#include <cstring>

namespace {

// Reads n bytes most significant first (big) or least significant first (little)
// into *out, ORing each byte into its place as it arrives. False at the first
// missing byte; *out then holds the bytes read so far.
bool read_unsigned(uint64_t* out, int n, bool big, FILE* f) {
    *out = 0;
    for (int i = 0; i < n; i++) {
        const int c = std::getc(f);
        if (c == EOF) return false;
        // For n = 4 the shifts run 24, 16, 8, 0 when big and 0, 8, 16, 24 when little. If the
        // stream ends after the bytes 12 34 (hex), a big read leaves 0x12340000 and a little one
        // 0x3412.
        const int shift = big ? 8 * (n - 1 - i) : 8 * i;
        *out |= static_cast<uint64_t>(static_cast<unsigned char>(c)) << shift;
    }
    return true;
}

// Mirrors read_unsigned with the same shifts. Bits above the lowest n bytes are not written, and a
// failed write shows only in the stream's error flag.
void write_unsigned(uint64_t value, int n, bool big, FILE* f) {
    for (int i = 0; i < n; i++) {
        const int shift = big ? 8 * (n - 1 - i) : 8 * i;
        std::putc(static_cast<int>((value >> shift) & 0xff), f);
    }
}

uint32_t float_bits(float v) {
    uint32_t bits;
    // The bits are copied because reading a float through a uint32_t pointer is undefined in C++.
    // 1.0f gives 0x3f800000.
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

float bits_float(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

int read_int32(int32_t* value, bool big, FILE* f) {
    uint64_t u;
    // The result is held back because the value is stored even after a short read; read_float32
    // returns before it stores.
    const bool ok = read_unsigned(&u, 4, big, f);
    *value = static_cast<int32_t>(static_cast<uint32_t>(u));
    return ok ? 1 : 0;
}

int read_float32(float* value, bool big, FILE* f) {
    uint64_t u;
    if (!read_unsigned(&u, 4, big, f)) return 0;
    *value = bits_float(static_cast<uint32_t>(u));
    return 1;
}

}  // namespace

bool host_is_little_endian() {
    // The value 1 has its set bit in the low byte, so a first byte of 1 in memory means least
    // significant first.
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

void read_ushort_be(uint16_t* value, FILE* f) {
    uint64_t u;
    read_unsigned(&u, 2, true, f);
    *value = static_cast<uint16_t>(u);
}

void read_short_be(int16_t* value, FILE* f) {
    uint16_t u;
    read_ushort_be(&u, f);
    *value = static_cast<int16_t>(u);
}

void read_short_be_to_int(int32_t* value, FILE* f) {
    // The step through int16_t keeps the sign: the bytes FF FE are 65534 unsigned, -2 as int16_t,
    // and stay -2 in the int.
    int16_t s;
    read_short_be(&s, f);
    *value = s;
}

void read_ushort_le(uint16_t* value, FILE* f) {
    uint64_t u;
    read_unsigned(&u, 2, false, f);
    *value = static_cast<uint16_t>(u);
}

void read_short_le(int16_t* value, FILE* f) {
    uint16_t u;
    read_ushort_le(&u, f);
    *value = static_cast<int16_t>(u);
}

void write_short_be(const int16_t* value, FILE* f) {
    write_unsigned(static_cast<uint16_t>(*value), 2, true, f);
}
void write_ushort_be(const uint16_t* value, FILE* f) { write_unsigned(*value, 2, true, f); }
void write_int_as_short_be(const int32_t* value, FILE* f) {
    // There is no range check: -2 is written as FF FE, and 70000 as 70000 - 65536 = 4464.
    write_unsigned(static_cast<uint32_t>(*value) & 0xffffu, 2, true, f);
}
void write_short_le(const int16_t* value, FILE* f) {
    write_unsigned(static_cast<uint16_t>(*value), 2, false, f);
}
void write_ushort_le(const uint16_t* value, FILE* f) { write_unsigned(*value, 2, false, f); }

void read_short3_be(int16_t* values, FILE* f) {
    for (int i = 0; i < 3; i++) read_short_be(&values[i], f);
}

void write_short3_be(const int16_t* values, FILE* f) {
    for (int i = 0; i < 3; i++) write_short_be(&values[i], f);
}

int read_int_be(int32_t* value, FILE* f) { return read_int32(value, true, f); }
int read_int_le(int32_t* value, FILE* f) { return read_int32(value, false, f); }
int read_int_le_2(int32_t* value, FILE* f) { return read_int32(value, false, f); }
void write_int_be(const int32_t* value, FILE* f) {
    write_unsigned(static_cast<uint32_t>(*value), 4, true, f);
}
void write_int_le(const int32_t* value, FILE* f) {
    write_unsigned(static_cast<uint32_t>(*value), 4, false, f);
}

int read_int3_be(int32_t* values, FILE* f) {
    int all = 1;
    for (int i = 0; i < 3; i++) {
        // A local takes the value first, since read_int_be stores a partial number on a short read
        // and would spoil the old field.
        int32_t v;
        if (read_int_be(&v, f))
            values[i] = v;
        else
            all = 0;
    }
    return all;
}

void write_int3_be(const int32_t* values, FILE* f) {
    for (int i = 0; i < 3; i++) write_int_be(&values[i], f);
}

void write_three_le32(const int32_t* values, FILE* f) {
    for (int i = 0; i < 3; i++) write_int_le(&values[i], f);
}

int read_float_be(float* value, FILE* f) { return read_float32(value, true, f); }
int read_float_le(float* value, FILE* f) { return read_float32(value, false, f); }
void write_float_be(const float* value, FILE* f) { write_unsigned(float_bits(*value), 4, true, f); }
void write_float_le(const float* value, FILE* f) { write_unsigned(float_bits(*value), 4, false, f); }
void write_float_le_2(const float* value, FILE* f) { write_float_le(value, f); }

int read_float_be_as_double(double* value, FILE* f) {
    // v stays unset after a short read, so it may be used only once the result has been tested.
    float v;
    if (!read_float_be(&v, f)) return 0;
    *value = v;
    return 1;
}

void write_double_as_float_be(const double* value, FILE* f) {
    const float v = static_cast<float>(*value);
    write_float_be(&v, f);
}

void read_double_be(double* value, FILE* f) {
    uint64_t u;
    // The result is not tested: the destination is overwritten even at end of file, with 0.0 when
    // no byte was left.
    read_unsigned(&u, 8, true, f);
    std::memcpy(value, &u, sizeof *value);
}

void write_double_be(const double* value, FILE* f) {
    uint64_t u;
    std::memcpy(&u, value, sizeof u);
    write_unsigned(u, 8, true, f);
}

void read_point_float_be(Point* p, FILE* f) {
    // A coordinate whose bytes run out keeps its old value.
    read_float_be_as_double(&p->x, f);
    read_float_be_as_double(&p->y, f);
    read_float_be_as_double(&p->z, f);
}

void write_point_float_be(const Point* p, FILE* f) {
    write_double_as_float_be(&p->x, f);
    write_double_as_float_be(&p->y, f);
    write_double_as_float_be(&p->z, f);
}

void read_point_double_be(Point* p, FILE* f) {
    read_double_be(&p->x, f);
    read_double_be(&p->y, f);
    read_double_be(&p->z, f);
}

void write_point_double_be(const Point* p, FILE* f) {
    write_double_be(&p->x, f);
    write_double_be(&p->y, f);
    write_double_be(&p->z, f);
}

void skip_file_bytes(FILE* f, long n) {
    // Reading the bytes instead of seeking also works on a stream that can't seek, such as a pipe.
    for (long i = 0; i < n; i++)
        if (std::getc(f) == EOF) return;
}
