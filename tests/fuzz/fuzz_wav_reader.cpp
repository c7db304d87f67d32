// The WAV reader of the sound sources: the input is the file's bytes. A file is either
// refused or gives exactly its data chunk, which must lie inside the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    fuzz::begin_input();
    WavSound sound;
    if (read_wav_bytes("fuzz.wav", data, size, sound)) {
        if (size < 44 || sound.samples.size() > size - 44) std::abort();
        if (!sound.samples.empty() && std::memcmp(sound.samples.data(), data + 44, sound.samples.size()))
            std::abort();
    } else if (!sound.samples.empty() || sound.sample_rate != 0) {
        std::abort();
    }
    fuzz::end_input();
    return 0;
}
