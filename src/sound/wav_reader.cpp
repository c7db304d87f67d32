/*
 * Checks a WAV header field by field and copies the samples out only after every check has passed,
 * so a refused file leaves the caller's sound untouched. A named file is first read whole into
 * memory, then goes through the same byte-level check as bytes already held. One cursor consumes
 * the header strictly in file order, so dropping or reordering a read shifts every field after it.
 */
#include "sound/wav_reader.h"

#include <cstdio>

#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"

namespace {

// Reads the header fields in order; past the end every field reads as 0.
struct ByteReader {
    const uint8_t* bytes;
    size_t size, at = 0;
    // The cursor moves on even past the end, so a truncated header yields zeros that fail a later
    // check instead of reading outside the buffer.
    uint32_t byte() { return at < size ? bytes[at++] : (at++, 0u); }
    uint32_t tag() {  // big-endian
        uint32_t v = 0;
        for (int k = 0; k < 4; k++) v = v << 8 | byte();
        return v;
    }
    int32_t int_le() {
        uint32_t v = byte();
        v |= byte() << 8;
        v |= byte() << 16;
        v |= byte() << 24;
        return static_cast<int32_t>(v);
    }
    // Zero-extended: the bytes ff ff give 65535, not -1.
    int short_le() {
        uint32_t v = byte();
        v |= byte() << 8;
        return static_cast<int>(v);
    }
};

constexpr uint32_t tag_of(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
           uint32_t(uint8_t(t[3]));
}

}  // namespace

bool read_wav_bytes(const char* name, const uint8_t* bytes, size_t size, WavSound& sound) {
    ByteReader in{bytes, size};
    if (in.tag() != tag_of("RIFF")) {
        report_printf("!`%s' is not a RIFF file", name);
        return false;
    }
    const int file_size = in.int_le();
    if (prm::Debug) print_printf("%s, fsize is %d\n", name, file_size);
    if (in.tag() != tag_of("WAVE")) {
        report_printf("!`%s' is not a WAVE file", name);
        return false;
    }
    if (in.tag() != tag_of("fmt ")) {
        report_printf("!`%s' is missing fmt tag", name);
        return false;
    }
    const int chunk = in.int_le();
    if (chunk < 16 || chunk > 100000000) {
        report_printf("!absurd value of `%d' for chunk length", chunk);
        return false;
    }
    const int format = in.short_le(), channels = in.short_le();
    const int rate = in.int_le(), byte_rate = in.int_le();
    const int align = in.short_le(), bits = in.short_le();
    if (prm::Debug) print_printf("freak = %d, rate = %d, align = %d\n", rate, byte_rate, align);
    if (format != 1 || channels != 1 || bits != 16) {
        report_printf(
            "!can only read format 1, 1-channel, 16-bit PCM, `%s' is format %d, %d-channel %d-bit\n", name,
            format, channels, bits);
        return false;
    }
    if (prm::Debug)
        print_printf("chunk %d, form %d, chann %d, freq %d, rate %d, align %d, nbits %d\n", chunk, format,
                     channels, rate, byte_rate, align, bits);
    // The cursor stands at byte 36 here whatever length the format chunk claimed, because its
    // extra bytes are not skipped.
    if (in.tag() != tag_of("data")) {
        report_printf("!`%s' is missing data tag", name);
        return false;
    }
    const int data_size = in.int_le();
    if (prm::Debug)
        print_printf("%d size, fsize - size %d, %f seconds\n\n", data_size, file_size - data_size,
                     rate ? data_size * 0.5 / rate : 0.0);
    // A data chunk that claims more than the file holds is refused (not read short).
    if (data_size < 0 || size < 44 || static_cast<size_t>(data_size) > size - 44) {
        report_printf("!`%s' is cut short: its data chunk of %d bytes goes past the end of the file", name,
                      data_size);
        return false;
    }
    // 44 is the header consumed so far: 12 bytes up to WAVE, 24 of format chunk, 8 of data tag and
    // length. The test above refuses a negative length before its cast and a short file before
    // size - 44 could wrap, so this range stays inside the bytes.
    sound.samples.assign(bytes + 44, bytes + 44 + data_size);
    sound.sample_rate = rate;
    return true;
}

bool read_wav_file(const char* name, WavSound& sound) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "rb", kImageFileSizeLimit, &f)) {
        report_message("!impossible situation #7237645");
        return false;
    }
    // A read error ends the loop just as the end of the file does; the length check then refuses
    // data that came up short.
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return read_wav_bytes(name, bytes.data(), bytes.size(), sound);
}
