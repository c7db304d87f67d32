/*
 * Packs bytes into LZW codes of varying width and unpacks them again. easyEncode finds known
 * strings through PairHash and writes their codes with BitWriter; easyDecode reads the codes with
 * BitReader and rebuilds the strings from CodeTable. No table travels with the stream: both sides
 * number new entries from 256 in the same order, so the places where the two loops widen the code
 * or restart the table must stay matched. For example, the bytes ABABABA become the codes 65, 66,
 * 256, 258: 36 bits in 5 bytes.
 */
#include "tangles/lzw.h"

#include <cstdio>

#include "core/output.h"

namespace lzw {
namespace {

void codec_error(const char* text) { std::fprintf(stderr, "LZW encoder/decoder error: %s\n", text); }

void contract_failure(const char* operation, const char* condition) {
    std::fprintf(stderr, "LZW contract failure in %s: %s\n", operation, condition);
}

// Bytes for a size hint in bits: 8 for none, a power of two when not a whole byte count.
int rounded_bits(int bits) {
    if (bits <= 0) return 8;
    if (bits % 8 == 0) return bits;
    // Doubles from 8, so a hint of 20 gives 32. The 1 << 30 bound keeps the shift inside int, and
    // larger uneven hints stop there.
    int p = 8;
    while (p < bits && p < (1 << 30)) p <<= 1;
    return p;
}

// The code table: 256 single-byte entries, then (prefix, byte) pairs. The encoder finds
// a pair through a hash of (prefix, byte); since a generation of the table never holds a
// pair twice, this finds the same entry as a scan from entry 0 would.
struct CodeTable {
    int32_t prefix[MaxDictEntries];
    int32_t value[MaxDictEntries];
    int count = 0;

    CodeTable() { reset(); }
    void reset() {
        // Only the literals are rewritten, with prefix -1 marking the end of a chain. Older pairs
        // stay in the arrays but lie at or above count, which easyDecode refuses to follow.
        for (int i = 0; i < 256; ++i) {
            prefix[i] = -1;
            value[i] = i;
        }
        count = FirstFreeCode;
    }
    bool insert(int p, int byte) {
        if (count >= MaxDictEntries) {
            codec_error("Dictionary overflowed!");
            return false;
        }
        prefix[count] = p;
        value[count] = byte;
        ++count;
        return true;
    }
};

// Open addressing over twice the table's size; a slot holds key + 1 (0 is empty).
struct PairHash {
    // One generation adds at most 4096 - 256 = 3840 pairs to these 8192 slots, so there is an
    // empty slot to end the probe loops in find and add. The masks need a power of two here.
    static constexpr int kSlots = 2 * MaxDictEntries;
    uint32_t keys[kSlots];
    int16_t codes[kSlots];

    PairHash() { clear(); }
    void clear() {
        // codes can keep its old values, since find reads a code only after its key has matched.
        for (uint32_t& k : keys) k = 0;
    }
    // p is below 4096, so each pair gets its own key of about 20 bits; the + 1 keeps the pair (0,
    // 0) from looking like an empty slot.
    static uint32_t key_of(int p, int byte) { return (uint32_t(p) << 8 | uint32_t(byte)) + 1; }
    // The shift leaves the top 13 bits of the 32-bit product, 0 to 8191, one for each slot; it has
    // to follow kSlots to keep the keys spread.
    static int slot_of(uint32_t key) { return int((key * 2654435761u) >> 19) & (kSlots - 1); }
    int find(int p, int byte) const {
        const uint32_t key = key_of(p, byte);
        for (int s = slot_of(key);; s = (s + 1) & (kSlots - 1)) {
            if (keys[s] == 0) return -1;
            if (keys[s] == key) return codes[s];
        }
    }
    void add(int p, int byte, int code) {
        const uint32_t key = key_of(p, byte);
        int s = slot_of(key);
        while (keys[s] != 0) s = (s + 1) & (kSlots - 1);
        keys[s] = key;
        codes[s] = int16_t(code);
    }
};

}  // namespace

BitWriter::BitWriter(int size_hint_bits, int growth_factor) {
    setGrowthFactor(growth_factor);
    const int bits = rounded_bits(size_hint_bits);
    if (bits >= 8) buffer.assign(size_t(bits / 8), 0);
}

void BitWriter::putBit(int bit) {
    // usedBytes counts full bytes and so is also the index of the byte being filled. The buffer
    // may be empty here, as after takeBuffer.
    if (usedBytes >= int(buffer.size())) buffer.resize(size_t(usedBytes) + 1, 0);
    const uint8_t mask = uint8_t(1u << bitPosition);
    if (bit)
        buffer[size_t(usedBytes)] |= mask;
    else
        buffer[size_t(usedBytes)] &= uint8_t(~mask);
    ++bitCount;
    if (++bitPosition == 8) {
        bitPosition = 0;
        ++usedBytes;
        if (usedBytes >= int(buffer.size())) {
            // Grows by the factor as a byte fills up, so 1024 full bytes become 2048. The mask can
            // make the result small or zero (2 times 2^28 gives 0); then nothing is resized here
            // and the check at the top of putBit adds single bytes.
            int64_t grown = (int64_t(growth) * usedBytes) & ((1 << 29) - 1);
            if (grown <= 0) grown = 1;
            if (grown > int64_t(buffer.size())) buffer.resize(size_t(grown), 0);
        }
    }
}

bool BitWriter::appendBitsU64(uint64_t value, int count) {
    // Shifting a 64-bit value by 64 or more is undefined, so i has to stay below 64.
    if (count > 64) {
        contract_failure("appendBitsU64", "bitCount <= 64");
        return false;
    }
    for (int i = 0; i < count; ++i) putBit(int((value >> i) & 1u));
    return true;
}

void BitWriter::putBitString(const std::string& bits) {
    for (char c : bits) putBit(c != '0');
}

std::string BitWriter::toBitString() const {
    std::string text;
    if (usedBytes > int(buffer.size())) {
        contract_failure("toBitString", "usedBytes <= bytesAllocated");
        return text;
    }
    text.reserve(size_t(bitCount));
    for (int n = 0; n < bitCount; ++n) text += (buffer[size_t(n / 8)] >> (n % 8)) & 1 ? '1' : '0';
    return text;
}

int BitWriter::getByteCount() const {
    if (usedBytes > int(buffer.size())) {
        contract_failure("getByteCount", "usedBytes <= bytesAllocated");
        return 0;
    }
    return (bitCount + 7) / 8;
}

std::vector<uint8_t> BitWriter::takeBuffer() {
    // Resizing drops the spare room left by growth. The counters go back to zero, so the byte and
    // bit counts must be fetched before this call.
    std::vector<uint8_t> out = std::move(buffer);
    out.resize(size_t((bitCount + 7) / 8));
    buffer.clear();
    usedBytes = bitPosition = bitCount = 0;
    return out;
}

void BitWriter::reserve(int bits) {
    const int bytes = rounded_bits(bits) / 8;
    if (bytes > int(buffer.size())) buffer.resize(size_t(bytes), 0);
}

BitReader::BitReader(const uint8_t* data, int byte_count, int bit_count)
    : buffer(data), byteCount(byte_count), bitCount(bit_count) {}

BitReader::BitReader(const BitWriter& writer)
    : buffer(writer.getBuffer()), byteCount(writer.getByteCount()), bitCount(writer.getBitCount()) {}

bool BitReader::nextBit(int& bit) {
    // Either limit ends the stream: bitCount leaves out the padding in the last byte, and
    // byteCount guards the buffer when bitCount claims more than it holds.
    if (bitsRead >= bitCount || bytePosition >= byteCount) return false;
    bit = (buffer[bytePosition] >> bitPosition) & 1;
    ++bitsRead;
    if (++bitPosition == 8) {
        bitPosition = 0;
        ++bytePosition;
    }
    return true;
}

uint64_t BitReader::readBitsU64(int count, bool& ok) {
    // Cleared first so that the early returns report failure; bits read before a failure stay
    // consumed.
    ok = false;
    if (count > 64) {
        contract_failure("readBitsU64", "bitCount <= 64");
        return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        int bit = 0;
        if (!nextBit(bit)) {
            codec_error("Failed to read bits from stream! Unexpected end.");
            return 0;
        }
        value |= uint64_t(bit) << i;
    }
    ok = true;
    return value;
}

bool easyEncode(const uint8_t* input, int size, std::vector<uint8_t>* out, int* out_bytes, int* out_bits) {
    if (input == nullptr || out == nullptr) {
        codec_error("lzw::easyEncode(): Null data pointer(s)!");
        return false;
    }
    if (size <= 0 || out_bytes == nullptr || out_bits == nullptr) {
        codec_error("lzw::easyEncode(): Bad in/out sizes!");
        return false;
    }
    BitWriter writer(1024 * 8, 2);
    PairHash pairs;
    int next = FirstFreeCode;
    int width = FirstCodeBits;
    // The code of the longest string matched so far, -1 only before the first byte.
    int w = -1;
    for (int i = 0; i < size; ++i) {
        const int c = input[i];
        if (w == -1) {
            w = c;
            continue;
        }
        const int k = pairs.find(w, c);
        if (k >= 0) {
            w = k;
            continue;
        }
        writer.appendBitsU64(uint64_t(w), width);
        // next is still the number the new pair would get. At 512 that entry needs 10 bits, so the
        // width grows before the following code. At 4096 the pair is dropped instead; w then
        // restarts as the literal c, and with no pairs left the next code written is that literal.
        if (next == (1 << width) && width == MaxDictBits) {
            pairs.clear();
            next = FirstFreeCode;
            width = FirstCodeBits;
        } else {
            if (next == (1 << width)) ++width;
            if (next >= MaxDictEntries) {
                codec_error("Dictionary overflowed!");
                return false;
            }
            pairs.add(w, c, next);
            ++next;
        }
        w = c;
    }
    // The last match is still pending, and size > 0 means w holds a code. The counts are taken
    // before takeBuffer clears them.
    writer.appendBitsU64(uint64_t(w), width);
    *out_bytes = writer.getByteCount();
    *out_bits = writer.getBitCount();
    *out = writer.takeBuffer();
    return true;
}

int easyDecode(const uint8_t* compressed, int byte_count, int bit_count, uint8_t* out, int out_size) {
    if (compressed == nullptr || out == nullptr) {
        codec_error("lzw::easyDecode(): Null data pointer(s)!");
        return 0;
    }
    if (byte_count <= 0 || bit_count <= 0 || out_size <= 0) {
        codec_error("lzw::easyDecode(): Bad in/out sizes!");
        return 0;
    }
    BitReader reader(compressed, byte_count, bit_count);
    CodeTable table;
    uint8_t scratch[MaxDictEntries];
    int width = FirstCodeBits;
    int p = -1;
    int written = 0;
    for (;;) {
        if (width > MaxDictBits) {
            contract_failure("easyDecode", "codeBitsWidth <= MaxDictBits");
            return written;
        }
        if (reader.bitsLeft() < width) {
            codec_error("Failed to read bits from stream! Unexpected end.");
            return written;
        }
        bool ok = false;
        const int k = int(reader.readBitsU64(width, ok));
        if (!ok) return written;
        if (p == -1) {
            // With p at -1 the table holds only the 256 literals, so the first code of a
            // generation has to be one of them.
            if (k < 0 || k >= 256) {
                contract_failure("outputByte", "code >= 0 && code < 256");
                return written;
            }
            if (written >= out_size) {
                codec_error("Decoder output buffer too small!");
                return written;
            }
            out[written++] = uint8_t(k);
            if (reader.atEnd()) return written;
            p = k;
            continue;
        }
        // the string of k (or of p when k is not in the table yet), reversed into scratch;
        // p itself may be a code past the table when an earlier code of a damaged stream was
        const bool known = k < table.count;
        // The encoder can use an entry right after making it, one step before it exists here. In
        // 65, 66, 256, 258 the last code arrives while count is 258: its string is that of p (256,
        // AB) plus its own first byte, giving ABA.
        int code = known ? k : p;
        int n = 0;
        for (;;) {
            // Prefixes taken from a damaged stream can point past the table or form a loop; the
            // bound on n keeps scratch from overflowing and ends the walk.
            if (n >= MaxDictEntries - 1 || code < 0 || code >= table.count) {
                contract_failure("outputSequence", "i < MaxDictEntries - 1 && code >= 0");
                return written;
            }
            if (table.prefix[code] == -1) break;
            scratch[n++] = uint8_t(table.value[code]);
            code = table.prefix[code];
        }
        scratch[n++] = uint8_t(table.value[code]);
        // The walk runs from last byte to first, so the final byte stored is the first of the
        // string.
        const int f = scratch[n - 1];
        for (int i = n - 1; i >= 0; --i) {
            if (written >= out_size) {
                codec_error("Decoder output buffer too small!");
                return written;
            }
            out[written++] = scratch[i];
        }
        if (!known) {
            if (written >= out_size) {
                codec_error("Decoder output buffer too small!");
                return written;
            }
            out[written++] = uint8_t(f);
        }
        // Completes the entry the encoder made when it wrote p: the string of p plus the byte that
        // followed it, which is known only now.
        if (!table.insert(p, f)) return written;
        bool forget = false;
        // count now equals the encoder's next at the time it wrote k, so both change width after
        // the same code. After a restart p is forgotten, because the encoder added no pair there
        // either.
        if (table.count == (1 << width)) {
            if (width >= MaxDictBits) {
                table.reset();
                width = FirstCodeBits;
                forget = true;
            } else {
                ++width;
            }
        }
        // Tested after a whole code, so a stream ending here returns without the unexpected-end
        // error at the top of the loop.
        if (reader.atEnd()) return written;
        p = forget ? -1 : k;
    }
}

bool decode_and_compare(uint8_t* out, int expected_size, const uint8_t* compressed, int byte_count,
                        int bit_count) {
    const int got = easyDecode(compressed, byte_count, bit_count, out, expected_size);
    if (got == expected_size) {
        print_output_string("sizes match!\n");
        return true;
    }
    print_output_string("size mismatch " + std::to_string(got) + " != " + std::to_string(expected_size) +
                        "\n");
    return false;
}

}  // namespace lzw
