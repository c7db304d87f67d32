// Reading and writing single values on binary streams in a fixed byte order.
//
// Every number of the program's own binary formats is big-endian (most significant
// byte first); the little-endian helpers serve outside formats (binary STL, RIFF/WAVE,
// MRC). Each helper moves one byte per stream call, so the host byte order never
// reaches a file. The value pointer comes first, the stream second.
//
// Short reads: the readers that return int give 1 when every byte was read and 0 at
// end of file. The 32-bit integer readers then leave the bytes read so far in their
// places (zeros elsewhere); the float readers leave the destination unchanged;
// read_int3_be keeps the old value of each field whose four bytes were not all read.
// The 16-bit, double and point-of-doubles readers return nothing; after a short read
// their destination holds the bytes read so far (the rest zero). read_point_float_be
// keeps the old value of a coordinate whose four bytes were not all read.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/vector.h"

// Always true on the machines this program runs on; asked once at start-up for the
// channel positions of packed pixels.
bool host_is_little_endian();

// 16-bit values.
void read_short_be(int16_t* value, FILE* f);
void read_ushort_be(uint16_t* value, FILE* f);
// A signed big-endian 16-bit value, sign-extended.
void read_short_be_to_int(int32_t* value, FILE* f);
void read_ushort_le(uint16_t* value, FILE* f);
void read_short_le(int16_t* value, FILE* f);
void write_short_be(const int16_t* value, FILE* f);
void write_ushort_be(const uint16_t* value, FILE* f);
// The low 16 bits of the int.
void write_int_as_short_be(const int32_t* value, FILE* f);
void write_short_le(const int16_t* value, FILE* f);
void write_ushort_le(const uint16_t* value, FILE* f);
void read_short3_be(int16_t* values, FILE* f);
void write_short3_be(const int16_t* values, FILE* f);

// 32-bit integers.
int read_int_be(int32_t* value, FILE* f);
int read_int_le(int32_t* value, FILE* f);
int read_int_le_2(int32_t* value, FILE* f);
void write_int_be(const int32_t* value, FILE* f);
void write_int_le(const int32_t* value, FILE* f);
// Three 32-bit ints (an IntPoint or three float bit patterns), 12 bytes.
int read_int3_be(int32_t* values, FILE* f);
void write_int3_be(const int32_t* values, FILE* f);
void write_three_le32(const int32_t* values, FILE* f);

// IEEE single precision as its 32-bit pattern.
int read_float_be(float* value, FILE* f);
int read_float_le(float* value, FILE* f);
void write_float_be(const float* value, FILE* f);
void write_float_le(const float* value, FILE* f);
void write_float_le_2(const float* value, FILE* f);
// A big-endian float widened into a double / a double narrowed and written as a float.
int read_float_be_as_double(double* value, FILE* f);
void write_double_as_float_be(const double* value, FILE* f);

// IEEE double precision as its 64-bit pattern.
void read_double_be(double* value, FILE* f);
void write_double_be(const double* value, FILE* f);

// Points: three big-endian floats (12 bytes) or three big-endian doubles (24 bytes).
void read_point_float_be(Point* p, FILE* f);
void write_point_float_be(const Point* p, FILE* f);
void read_point_double_be(Point* p, FILE* f);
void write_point_double_be(const Point* p, FILE* f);

// Discards n bytes (nothing for n <= 0), stopping at end of file.
void skip_file_bytes(FILE* f, long n);
