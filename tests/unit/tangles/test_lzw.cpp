// The LZW codec: the stream format bit by bit, round trips across the table's reset,
// and the refusals of damaged streams; the LZWE file reader on files made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "printed_text.h"
#include "tangles/lzw.h"
#include "tangles/lzwe_file.h"
#include "temp_folder.h"

namespace {

// Exercises the LZW codec and the LZWE file reader from the outside. Inputs are encoded into a
// byte buffer with an exact bit count, then either read back code by code through BitReader, at
// widths the tests work out themselves, or decoded and compared with the input. An independent
// encoder that scans its table gives the expected codes for the real one. The file tests wrap such
// streams with a header, damage one field at a time and match the printed message exactly.
struct Encoded {
    std::vector<uint8_t> stream;
    int bytes = 0;
    int bits = 0;
};

Encoded encode(const std::vector<uint8_t>& input) {
    Encoded e;
    EXPECT_TRUE(lzw::easyEncode(input.data(), int(input.size()), &e.stream, &e.bytes, &e.bits));
    return e;
}

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// The stream's codes at the widths the format gives them (no reset within).
std::vector<int> codes_of(const Encoded& e) {
    lzw::BitReader reader(e.stream.data(), e.bytes, e.bits);
    std::vector<int> codes;
    // Codes start 9 bits wide. The first code adds no table entry and each later one adds one, so
    // 257 codes are read at 9 bits before next reaches 512 and the width becomes 10.
    int width = 9;
    int next = 256;
    bool first = true;
    while (!reader.atEnd()) {
        bool ok = false;
        // The value is stored before ok is tested, so a stream ending inside a code leaves one
        // extra element and the comparison with the expected codes fails.
        codes.push_back(int(reader.readBitsU64(width, ok)));
        if (!ok) break;
        if (!first && ++next == (1 << width)) ++width;
        first = false;
    }
    return codes;
}

// room is the most the decoder may write. The returned count trims the buffer, so a refused
// stream, which counts 0, comes back as an empty vector.
std::vector<uint8_t> decode(const Encoded& e, int room) {
    std::vector<uint8_t> out(size_t(room), 0);
    const int n = lzw::easyDecode(e.stream.data(), e.bytes, e.bits, out.data(), room);
    out.resize(size_t(n));
    return out;
}

TEST(Lzw, ShortInputsGiveTheCodesOfTheFormat) {
    struct Case {
        const char* input;
        std::vector<int> codes;
        int bits;
        int bytes;
    };
    // For "abababab" the encoder writes a and b, adding 256 = ab and 257 = ba, then 256 for ab,
    // adding 258 = aba, then 258 and a last b. Five codes of 9 bits make 45 bits, rounded up to 6
    // bytes.
    const Case cases[] = {
        {"a", {97}, 9, 2},
        {"abab", {97, 98, 256}, 27, 4},
        {"aaaa", {97, 256, 97}, 27, 4},  // the decoder meets the next free code
        {"abababab", {97, 98, 256, 258, 98}, 45, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const Encoded e = encode(bytes_of(c.input));
        EXPECT_EQ(e.bits, c.bits);
        EXPECT_EQ(e.bytes, c.bytes);
        EXPECT_EQ(codes_of(e), c.codes);
        EXPECT_EQ(decode(e, 100), bytes_of(c.input));
    }
}

// The number 1101 goes out from its low end as 1, 0, 1, 1, while a bit string keeps its written
// order. Each byte fills from its low bit too, so the first eight bits 10110011 become 1 + 4 + 8 +
// 64 + 128 = 0xcd and the ninth starts a second byte.
TEST(Lzw, BitsAreWrittenLeastSignificantFirst) {
    lzw::BitWriter writer;
    writer.appendBitsU64(0b1101, 4);
    writer.putBitString("0011");
    writer.appendBitsU64(1, 1);
    EXPECT_EQ(writer.toBitString(), "101100111");
    EXPECT_EQ(writer.getByteCount(), 2);
    EXPECT_EQ(writer.getBuffer()[0], 0xcd);
    EXPECT_EQ(writer.getBuffer()[1], 0x01);
    // More than 64 bits in one call is refused. The reader below finds exactly nine bits, which
    // shows that the refused call appended nothing.
    EXPECT_FALSE(writer.appendBitsU64(0, 65));
    lzw::BitReader reader(writer);
    bool ok = false;
    EXPECT_EQ(reader.readBitsU64(9, ok), 0x1cdu);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(reader.atEnd());
    reader.readBitsU64(1, ok);
    EXPECT_FALSE(ok);
}

TEST(Lzw, InputsThatFillTheTableRoundTripAcrossTheReset) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(7);
    struct Case {
        const char* name;
        int size;
        int alphabet;
    };
    // The alphabet size steers the match length. With one letter each match is a byte longer than
    // the last, so some 447 codes cover all 100000 bytes; with 256 letters matches stay short and
    // the table fills again and again.
    const Case cases[] = {{"random bytes", 300000, 256},
                          {"two letters", 200000, 2},
                          {"one letter", 100000, 1},
                          {"sixteen letters", 282752, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> input(size_t(c.size));
        for (uint8_t& b : input) b = uint8_t(random() % unsigned(c.alphabet));
        const Encoded e = encode(input);
        EXPECT_EQ(decode(e, c.size), input);
        // exactly the room needed is enough; one byte less is refused
        EXPECT_EQ(int(decode(e, c.size - 1).size()), c.size - 1);
    }
    // random bytes reset the table: after 3839 codes the next is a 9-bit literal
    std::vector<uint8_t> input(20000);
    for (uint8_t& b : input) b = uint8_t(random());
    const Encoded e = encode(input);
    lzw::BitReader reader(e.stream.data(), e.bytes, e.bits);
    bool ok = false;
    // The bound comes to 3841 codes: 257 of 9 bits, 512 of 10, 1024 of 11 and 2048 of 12. By then
    // the entries have reached 4096, and the table starts over.
    for (int code = 1; code <= 1 + 257 + 512 + 1024 + 2048 - 1; ++code) {
        const int width = code <= 257 ? 9 : code <= 769 ? 10 : code <= 1793 ? 11 : 12;
        reader.readBitsU64(width, ok);
    }
    // Right after a reset the table holds no pairs, so the code must be a plain byte value below
    // 256.
    EXPECT_LT(reader.readBitsU64(9, ok), 256u);
    EXPECT_TRUE(ok);
}

TEST(Lzw, DamagedStreamsStopTheDecoder) {
    // The stream is five 9-bit codes, 45 bits. Without its last 3 bits it has four whole codes and
    // 6 stray bits, and those four give a, b, ab and aba, seven bytes.
    const Encoded e = encode(bytes_of("abababab"));
    // cut inside the last code
    EXPECT_EQ(decode({e.stream, e.bytes, e.bits - 3}, 100), bytes_of("abababa"));
    // a first code of 256 or more
    lzw::BitWriter writer;
    writer.appendBitsU64(300, 9);
    std::vector<uint8_t> out(10);
    EXPECT_EQ(
        lzw::easyDecode(writer.getBuffer(), writer.getByteCount(), writer.getBitCount(), out.data(), 10), 0);
    // a code past the next free one, then another: the decoder stops there
    lzw::BitWriter past;
    for (int code : {97, 300, 301}) past.appendBitsU64(uint64_t(code), 9);
    EXPECT_EQ(lzw::easyDecode(past.getBuffer(), past.getByteCount(), past.getBitCount(), out.data(), 10), 3);
    // refused arguments
    EXPECT_EQ(lzw::easyDecode(nullptr, 1, 9, out.data(), 10), 0);
    EXPECT_EQ(lzw::easyDecode(e.stream.data(), e.bytes, 0, out.data(), 10), 0);
    std::vector<uint8_t> stream;
    int bytes = 0, bits = 0;
    // Each refused call has one bad argument only: the zero size comes with a real pointer, and
    // the null pointer with a size of 1.
    const uint8_t one = 1;
    EXPECT_FALSE(lzw::easyEncode(&one, 0, &stream, &bytes, &bits));
    EXPECT_FALSE(lzw::easyEncode(nullptr, 1, &stream, &bytes, &bits));
}

TEST(Lzw, DecodeAndCompareSaysWhetherTheSizesMatch) {
    const Encoded e = encode(bytes_of("abab"));
    std::vector<uint8_t> out(10);
    // Captures the output of both calls below, so the expected text holds two lines. In the
    // mismatch line the decoded size comes first and the expected size second.
    PrintedText printed;
    EXPECT_TRUE(lzw::decode_and_compare(out.data(), 4, e.stream.data(), e.bytes, e.bits));
    EXPECT_FALSE(lzw::decode_and_compare(out.data(), 5, e.stream.data(), e.bytes, e.bits));
    EXPECT_EQ(printed.text(), "sizes match!\nsize mismatch 4 != 5\n");
}

// ASSERT_NE leaves only this helper, not the calling test. Mode "wb" empties an existing file,
// which lets a test reuse one path for case after case.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<uint8_t> lzwe_of(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> file;
    EXPECT_TRUE(make_lzwe_bytes(data.data(), int(data.size()), file));
    return file;
}

// Writes the lowest byte first, so -5 becomes fb ff ff ff. The cast to unsigned keeps the shift
// free of sign bits; the caller must leave four bytes from at.
void set_le32(std::vector<uint8_t>& file, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

TEST(LzweFile, AFileMadeFromABufferReadsBack) {
    TempFolder folder;
    const std::string path = folder.file("t.lzwe");
    std::vector<uint8_t> data(5000);
    // The squares modulo 7 repeat every seven bytes (0, 1, 4, 2, 2, 4, 1), so the data compresses
    // into long matches.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * i % 7);
    const std::vector<uint8_t> file = lzwe_of(data);
    write_file(path, file);
    PrintedText printed;
    const auto got = read_lzwe_file(path, true);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, data);
    // Encoding the same data again supplies the byte and bit counts that the reader should print
    // from the header.
    const Encoded e = encode(data);
    EXPECT_EQ(printed.text(), "opened `" + path + "'\ngot " + std::to_string(file.size()) +
                                  " bytes (yay!!)\nuncompressedSizeBytes is 5000\n"
                                  "compressedSizeBytes is " +
                                  std::to_string(e.bytes) + ", compressedSizeBits is " +
                                  std::to_string(e.bits) + "\n");
}

TEST(LzweFile, BadFilesAreRefusedWithTheirMessage) {
    TempFolder folder;
    const std::string path = folder.file("t.lzwe");
    // The valid file that every damaged copy starts from. Offset 4 holds the uncompressed size, 8
    // here, and offset 8 the count of compressed bits, 45 here.
    const std::vector<uint8_t> good = lzwe_of(bytes_of("abababab"));
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, " is not an LZWE file\n"});
    std::vector<uint8_t> other = good;
    other[0] = 'X';
    cases.push_back({"other magic", other, " is not an LZWE file\n"});
    cases.push_back({"header cut", {good.begin(), good.begin() + 11}, " is not an LZWE file\n"});
    std::vector<uint8_t> one_more = good;
    set_le32(one_more, 4, 9);
    cases.push_back({"one byte more announced", one_more, "size mismatch!\n"});
    std::vector<uint8_t> huge = good;
    set_le32(huge, 4, 0x7fffffff);
    cases.push_back({"a size no stream of its bits can give", huge, "size mismatch!\n"});
    std::vector<uint8_t> zero = good;
    set_le32(zero, 4, 0);
    cases.push_back({"size zero", zero, "size mismatch!\n"});
    std::vector<uint8_t> negative = good;
    set_le32(negative, 4, -5);
    cases.push_back({"negative size", negative, "size mismatch!\n"});
    std::vector<uint8_t> bits = good;
    // 1000 bits would need 125 bytes, while the stream takes up only 6.
    set_le32(bits, 8, 1000);
    cases.push_back({"more bits than the file holds", bits, "size mismatch!\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path, c.file);
        PrintedText printed;
        EXPECT_FALSE(read_lzwe_file(path, false));
        const std::string text = printed.text();
        // A message that begins with a space is printed after the path; the others stand alone.
        EXPECT_EQ(text, std::string(c.message).front() == ' ' ? path + c.message : c.message);
    }
    PrintedText printed;
    EXPECT_FALSE(read_lzwe_file(folder.file("missing"), true));
    EXPECT_EQ(printed.text(), "couldn't open `" + folder.file("missing") + "'\n");
}

}  // namespace

namespace {

// The encoder as a scan of the table from its first entry for each pair.
std::vector<int> scanned_codes(const std::vector<uint8_t>& input) {
    // Entry e stands for the string of code prefix[e] followed by the byte value[e]. w is the code
    // of the match so far, with -1 before the first byte, so the input must not be empty.
    std::vector<int> prefix(4096), value(4096), codes;
    int next = 256, width = 9, w = -1;
    for (uint8_t c : input) {
        if (w == -1) {
            w = c;
            continue;
        }
        int k = -1;
        for (int e = 256; e < next && k < 0; ++e)
            if (prefix[size_t(e)] == w && value[size_t(e)] == c) k = e;
        if (k >= 0) {
            w = k;
            continue;
        }
        codes.push_back(w);
        // A full table is dropped instead of extended: the pair just missed is not stored, and c
        // begins a new match as a plain byte. This also keeps next below 4096 when it is used as
        // an index.
        if (next == (1 << width) && width == 12) {
            next = 256;
            width = 9;
        } else {
            if (next == (1 << width)) ++width;
            prefix[size_t(next)] = w;
            value[size_t(next)] = c;
            ++next;
        }
        w = c;
    }
    // The match still open at the end of the input has not been written yet.
    codes.push_back(w);
    return codes;
}

TEST(Lzw, TheHashedEncoderWritesTheCodesOfTheTableScan) {
    std::mt19937 random(11);
    std::vector<uint8_t> input(40000);
    // About one byte in thirty is random and the rest are zero, which mixes long runs with many
    // new pairs.
    for (uint8_t& b : input) b = random() % 30 == 0 ? uint8_t(random()) : 0;
    const Encoded e = encode(input);
    // the stream's codes, read with the widths and resets of the format
    const std::vector<int> expected = scanned_codes(input);
    lzw::BitReader reader(e.stream.data(), e.bytes, e.bits);
    int width = 9, next = 256;
    bool first = true;
    for (size_t i = 0; i < expected.size(); ++i) {
        bool ok = false;
        // Stops at the first difference, because the later widths depend on staying in step with
        // the stream.
        ASSERT_EQ(int(reader.readBitsU64(width, ok)), expected[i]) << "code " << i;
        if (first) {
            first = false;
            continue;
        }
        // At 4096 entries the reader returns to 9 bits along with the encoder, and first is set
        // again because the code after a reset adds no entry.
        if (++next == (1 << width)) {
            if (width == 12) {
                width = 9;
                next = 256;
                first = true;
            } else {
                ++width;
            }
        }
    }
    EXPECT_TRUE(reader.atEnd());
}

}  // namespace
