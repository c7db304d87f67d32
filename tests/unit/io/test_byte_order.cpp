// Byte-order helpers: the bytes on disk and the values read back, short reads included.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "io/byte_order.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The bytes the writer puts on a stream.
Bytes written(const std::function<void(FILE*)>& write) {
    // tmpfile opens in binary update mode, so a 0x0A byte is never turned into a line end. The
    // rewind between writing and reading is required by C stdio, which forbids input directly
    // after output on the same stream.
    FILE* f = std::tmpfile();
    write(f);
    std::rewind(f);
    Bytes out;
    // c is an int so that the byte 0xFF, read as 255, stays distinct from EOF. Several expected
    // sequences contain 0xFF and would be cut short with a char here.
    for (int c; (c = std::getc(f)) != EOF;) out.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return out;
}

// A stream holding exactly these bytes, positioned at the start.
FILE* stream_of(const Bytes& bytes) {
    FILE* f = std::tmpfile();
    for (unsigned char b : bytes) std::putc(b, f);
    std::rewind(f);
    return f;
}

TEST(ByteOrder, WritersPutTheDocumentedBytes) {
    struct Case {
        const char* what;
        std::function<void(FILE*)> write;
        Bytes expected;
    };
    // 0x12345 needs 17 bits, so the short writer has to drop its top part: only the low 16 bits,
    // 0x2345, reach the stream as 23 45.
    const int32_t twelve = 12, minus_two = -2, wide = 0x12345;
    const int16_t s = -2;
    const float one = 1.0f;
    const double two = 2.0;
    const Point p{1, 2, 3};
    const int32_t three[3] = {1, -1, 256};
    const Case cases[] = {
        {"int be", [&](FILE* f) { write_int_be(&twelve, f); }, {0, 0, 0, 0x0C}},
        {"int le", [&](FILE* f) { write_int_le(&minus_two, f); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"short be", [&](FILE* f) { write_short_be(&s, f); }, {0xFF, 0xFE}},
        {"short le", [&](FILE* f) { write_short_le(&s, f); }, {0xFE, 0xFF}},
        {"int as short", [&](FILE* f) { write_int_as_short_be(&wide, f); }, {0x23, 0x45}},
        {"float be", [&](FILE* f) { write_float_be(&one, f); }, {0x3F, 0x80, 0, 0}},
        {"float le", [&](FILE* f) { write_float_le(&one, f); }, {0, 0, 0x80, 0x3F}},
        {"double as float", [&](FILE* f) { write_double_as_float_be(&two, f); }, {0x40, 0, 0, 0}},
        {"double be", [&](FILE* f) { write_double_be(&two, f); }, {0x40, 0, 0, 0, 0, 0, 0, 0}},
        {"point float",
         [&](FILE* f) { write_point_float_be(&p, f); },
         {0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0}},
        {"int3 be",
         [&](FILE* f) { write_int3_be(three, f); },
         {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0}},
        {"three le32",
         [&](FILE* f) { write_three_le32(three, f); },
         {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(written(c.write), c.expected);
    }
}

TEST(ByteOrder, ReadersUndoTheWriters) {
    // The fourteen bytes are consumed in order by the reads below: 4 for the int, 2 and 2 for the
    // shorts, 4 for the float, 2 for the little-endian short. FF FE occurs twice on purpose:
    // sign-extended it is -2, unsigned it is 65534.
    FILE* f = stream_of({0, 0, 0, 0x0C, 0xFF, 0xFE, 0xFF, 0xFE, 0x3F, 0x80, 0, 0, 0xFE, 0xFF});
    int32_t i = 0;
    EXPECT_EQ(read_int_be(&i, f), 1);
    EXPECT_EQ(i, 12);
    int32_t widened = 0;
    read_short_be_to_int(&widened, f);
    EXPECT_EQ(widened, -2);
    uint16_t u = 0;
    read_ushort_be(&u, f);
    EXPECT_EQ(u, 65534);
    double d = 0;
    EXPECT_EQ(read_float_be_as_double(&d, f), 1);
    EXPECT_EQ(d, 1.0);
    int16_t le = 0;
    read_short_le(&le, f);
    EXPECT_EQ(le, -2);
    std::fclose(f);

    // 0.1 has no exact binary form, so a detour through float would change it. The exact
    // comparisons below therefore need all eight bytes of each coordinate, 3 * 8 = 24 in the
    // stream.
    const Point p{-1.5, 1e10, 0.1};
    const Bytes doubles = written([&](FILE* out) { write_point_double_be(&p, out); });
    ASSERT_EQ(doubles.size(), 24u);
    FILE* g = stream_of(doubles);
    Point q;
    read_point_double_be(&q, g);
    std::fclose(g);
    EXPECT_EQ(q.x, p.x);
    EXPECT_EQ(q.y, p.y);
    EXPECT_EQ(q.z, p.z);
}

TEST(ByteOrder, ShortReadsKeepWhatTheCallersRelyOn) {
    // two of four bytes: result 0, the bytes read stay in their places
    FILE* f = stream_of({0x01, 0x02});
    // Starting from -1, all bits set, shows that the two missing bytes come out as zero and not as
    // the old contents: 0x01020000 is 258 * 65536 = 16908288.
    int32_t i = -1;
    EXPECT_EQ(read_int_be(&i, f), 0);
    EXPECT_EQ(i, 16908288);
    std::fclose(f);

    f = stream_of({0x3F});
    // Unlike the int above, a float that is cut short keeps its previous value whole.
    float x = 7.0f;
    EXPECT_EQ(read_float_be(&x, f), 0);
    EXPECT_EQ(x, 7.0f);
    std::fclose(f);

    // the third field's bytes run out: it keeps its old value
    f = stream_of({0, 0, 0, 5, 0, 0, 0, 6, 0});
    // Nine bytes fill two fields and one byte of the third. The result is 0 even though the first
    // two fields have already been overwritten.
    int32_t three[3] = {-1, -1, -1};
    EXPECT_EQ(read_int3_be(three, f), 0);
    EXPECT_EQ(three[0], 5);
    EXPECT_EQ(three[1], 6);
    EXPECT_EQ(three[2], -1);
    std::fclose(f);
}

TEST(ByteOrder, SkipStopsAtCountOrEndAndIgnoresNonPositiveCounts) {
    FILE* f = stream_of({1, 2, 3, 4});
    skip_file_bytes(f, 0);
    skip_file_bytes(f, -3);
    EXPECT_EQ(std::ftell(f), 0);
    // Two bytes skipped leave the third to be read. Only one byte then remains, so the skip of 100
    // runs into the end of the stream.
    skip_file_bytes(f, 2);
    EXPECT_EQ(std::getc(f), 3);
    skip_file_bytes(f, 100);
    EXPECT_EQ(std::getc(f), EOF);
    std::fclose(f);
    EXPECT_TRUE(host_is_little_endian());
}

}  // namespace
