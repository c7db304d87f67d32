// A variable-width LZW codec (9- to 12-bit codes, least significant bit first) for the
// compressed knot-distance tables of the tangle tools.
//
// Stream format: codes 0..255 are literal bytes; there is no clear code and no end code
// (the bit count ends the stream); every code but the last adds one table entry; the
// width grows after the code written while the next free code is 512, 1024 or 2048;
// when the table is full (4096 entries at width 12) both sides start over and the next
// code is a literal byte in 9 bits.
//
// The codec keeps no global state. Errors and broken contracts are written to standard
// error and stop the call: the encoder then returns false, the decoder a short count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lzw {

constexpr int MaxDictBits = 12;
constexpr int MaxDictEntries = 1 << MaxDictBits;
constexpr int FirstCodeBits = 9;
constexpr int FirstFreeCode = 256;

// A growing buffer of bits, filled least significant bit first.
class BitWriter {
  public:
    // hint in bits (0 or less means 8; not a multiple of 8 is raised to a power of two);
    // growth is the factor when it is 3 or more, else 2.
    explicit BitWriter(int size_hint_bits = 0, int growth = 2);

    void putBit(int bit);
    // The low bitCount bits of value, least significant first (bitCount at most 64).
    bool appendBitsU64(uint64_t value, int bitCount);
    // One bit a character: '0' is 0, anything else 1.
    void putBitString(const std::string& bits);
    std::string toBitString() const;

    int getByteCount() const;
    int getBitCount() const { return bitCount; }
    const uint8_t* getBuffer() const { return buffer.data(); }
    // Hands the storage over (cut to the bytes written) and leaves the writer empty.
    std::vector<uint8_t> takeBuffer();
    void reserve(int bits);
    void setGrowthFactor(int factor) { growth = factor >= 3 ? factor : 2; }

  private:
    std::vector<uint8_t> buffer;  // bytesAllocated = buffer.size()
    int growth = 2;
    int usedBytes = 0;
    int bitPosition = 0;
    int bitCount = 0;
};

// Reads bits from a buffer it does not own.
class BitReader {
  public:
    BitReader(const uint8_t* buffer, int byte_count, int bit_count);
    explicit BitReader(const BitWriter& writer);

    void rewind() { bytePosition = bitPosition = bitsRead = 0; }
    bool nextBit(int& bit);
    // The next bitCount bits, least significant first; ok false when the stream ended
    // early or bitCount is above 64 (both written to standard error).
    uint64_t readBitsU64(int bitCount, bool& ok);
    bool atEnd() const { return bitsRead >= bitCount; }
    int bitsLeft() const { return bitCount - bitsRead; }

  private:
    const uint8_t* buffer;
    int byteCount;
    int bitCount;
    int bytePosition = 0;
    int bitPosition = 0;
    int bitsRead = 0;
};

// Compresses size bytes. On success out holds the stream and the counts are filled.
bool easyEncode(const uint8_t* input, int size, std::vector<uint8_t>* out, int* out_bytes, int* out_bits);
// Decodes a stream into out (room for out_size bytes); gives the number of bytes written,
// which is short when the stream is damaged or the room too small.
int easyDecode(const uint8_t* compressed, int byte_count, int bit_count, uint8_t* out, int out_size);
// True when the stream decodes to exactly expected_size bytes; prints "sizes match!" or
// the "size mismatch" line.
bool decode_and_compare(uint8_t* out, int expected_size, const uint8_t* compressed, int byte_count,
                        int bit_count);

}  // namespace lzw
