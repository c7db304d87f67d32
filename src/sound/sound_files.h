// The knot written as a sound file: the curve traced once per wave cycle, its two
// coordinates the left and right signals.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/interpreter.h"

namespace sound {

enum SoundFileFormat { kSoundAuShort = 3, kSoundAuFloat = 6, kSoundWavMono = 8 };

struct SoundFileState {
    double sound_base_frequency = 261.63;
    double sound_max_megabytes = 30;
    int sound_file_format = kSoundAuShort;
    int sound_samples_per_cycle = 0;
    std::optional<StoredLine> sound_cycle_command;  // runs after every interval-th cycle
    int sound_command_interval = 1;
};
extern SoundFileState sound_file;

}  // namespace sound

constexpr int kSoundSampleRate = 44100;

// A signal value as a 16-bit sample: times 32766, rounded half away from zero and
// clamped to -32767 .. 32767 (a point outside the window would otherwise wrap into a click).
int16_t sound_sample_of(double value);
// The bytes of the header of a file of the format holding FRAMES frames.
std::vector<uint8_t> sound_file_header(int format, uint32_t frames);
// Writes the current knot to NAME for SECONDS (the extension added); false after a report.
bool write_sound_file(const char* name, double seconds);
