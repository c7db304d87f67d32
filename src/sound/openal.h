// Positioned sound: looping sources that sit in space or ride on beads, heard by one
// listener, through the command `oal`.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sound/wav_reader.h"

// What the sources need of the sound library. The real one is OpenAL (OpenAL Soft, its
// default device); tests put in one that records the calls. Names are the library's
// source and buffer names; every call acts on the current context.
class OpenAlCalls {
  public:
    enum class SourceValue { pitch, gain };
    enum class Vector { position, velocity };
    virtual ~OpenAlCalls() = default;
    // Opens the default device and makes a context current; false with nothing open.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Reads (and so clears) the library's error state: true when an error was pending.
    virtual bool take_error() = 0;
    virtual unsigned new_buffer() = 0;
    // Fills BUFFER with mono 16-bit samples at their rate.
    virtual void fill_buffer(unsigned buffer, const WavSound& sound) = 0;
    virtual unsigned new_source() = 0;
    virtual void delete_source(unsigned source) = 0;
    virtual void delete_buffer(unsigned buffer) = 0;
    virtual void attach_buffer(unsigned source, unsigned buffer) = 0;
    virtual void set_source_value(unsigned source, SourceValue what, float value) = 0;
    virtual void set_source_vector(unsigned source, Vector what, const float v[3]) = 0;
    virtual void set_looping(unsigned source, bool on) = 0;
    virtual void play(unsigned source) = 0;
    virtual void stop(unsigned source) = 0;
    virtual void set_listener_vector(Vector what, const float v[3]) = 0;
    // Six floats: "at" then "up".
    virtual void set_listener_orientation(const float v[6]) = 0;
    virtual void get_listener(float position[3], float orientation[6]) = 0;
    virtual void set_doppler(float factor, float velocity) = 0;
};

// The calls to OpenAL itself.
std::unique_ptr<OpenAlCalls> make_openal_calls();
// Tests put in their own maker (null restores OpenAL's); it is asked at each `oal init`.
void set_openal_calls_maker(std::unique_ptr<OpenAlCalls> (*maker)());
// While a source fades in, its gain is renewed every 50 ms by a main-loop timer; tests
// put in their own starter of that timer (null restores GLUT's).
void set_openal_fade_timer_starter(void (*starter)(unsigned milliseconds));

// One sound source.
struct SoundSource {
    unsigned char playing = 0;
    int flags = 0;  // kSourceAttached while it rides on a bead
    int attach_index = 0;
    int attach_mode = 1;  // 1 a bead, 2 the first bead of a component, 3 its last bead
    double fade_start = 0;
    double fade_end = 0;
    std::string sound_file;
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float pitch = 0;
    float gain = 0;
    float applied_gain = 0;  // last given to the library; -1 forces the next update
    unsigned al_source = 0;
    unsigned al_buffer = 0;
};
constexpr int kSourceAttached = 8;
constexpr int kDefaultMaxSources = 64;

namespace sound {

struct OpenAlState {
    std::vector<SoundSource> soundsource;  // empty until the first `oal`
    int max_sources = kDefaultMaxSources;
    std::unique_ptr<OpenAlCalls> calls;  // while initialised
    unsigned char openal_initialised = 0;
    int selected_source = 0;  // -1 the listener
    int pending_source_flags = 0;
    int sources_switched_on = 0;
    unsigned char openal_persistent = 0;
    int listener_fixed_to_screen = 0;
    int reverse_source_positions = 0;
    float listener_orientation[6] = {0, 0, -1, 0, 1, 0};
    double source_fadein = -108.0;
    double source_start_delay = 0;
    double velocity_multiplier = 1.0;
    double velocity_magnitude_limit = -1.08;
};
extern OpenAlState openal;
// Set while the sound sources play (with openal_initialised).
extern unsigned char openal_active;

}  // namespace sound

// Moves the listener and the sources with the link (after each displayed relaxation step).
void update_openal_listener();
// Closes the sound library (unless persistent); the reset hook of `oal`.
void initOAL();
// What the developer test's option for OpenAL prints.
void report_oal_option_retired();
// The gain of source S at program-clock time NOW, its fade-in counted.
double faded_source_gain(const SoundSource& s, double now);
// Registers `oal` and the step hook.
void register_openal_commands();
