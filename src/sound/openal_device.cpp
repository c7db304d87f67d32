// The sound sources' calls to OpenAL (OpenAL Soft): the default device, one context.
// ALSOFT_CONF names the library's settings file (its output driver, or the wave writer
// that records what is heard into a file).
#include <AL/al.h>
#include <AL/alc.h>

#include "sound/openal.h"

namespace {

// Owns one device and one context. The other methods keep no state of their own: they act on the
// current context, so they need a successful open first.
class OpenAl : public OpenAlCalls {
  public:
    // An object dropped while open still releases its device; after an explicit close this second
    // call finds null handles and does nothing.
    ~OpenAl() override { close(); }
    bool open() override {
        device_ = alcOpenDevice(nullptr);
        if (device_) context_ = alcCreateContext(device_, nullptr);
        if (context_ && alcMakeContextCurrent(context_)) return true;
        // A failure at any of the three steps lands here, and close frees whatever the earlier
        // steps had made.
        close();
        return false;
    }
    void close() override {
        if (context_) {
            // The order matters: the context is made non-current, then destroyed, and only then
            // may its device be closed.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
        context_ = nullptr;
        device_ = nullptr;
    }
    // alGetError also clears the stored error, so a call before an operation discards older
    // errors.
    bool take_error() override { return alGetError() != AL_NO_ERROR; }
    unsigned new_buffer() override {
        ALuint b = 0;
        alGenBuffers(1, &b);
        return b;
    }
    void fill_buffer(unsigned buffer, const WavSound& sound) override {
        // OpenAL copies the samples during the call, so the sound need not outlive it.
        alBufferData(buffer, AL_FORMAT_MONO16, sound.samples.data(), (ALsizei)sound.samples.size(),
                     sound.sample_rate);
    }
    unsigned new_source() override {
        ALuint s = 0;
        alGenSources(1, &s);
        return s;
    }
    void delete_source(unsigned source) override {
        ALuint s = source;
        // Deleting an unknown name would raise an AL error that a later take_error would report;
        // the test avoids that.
        if (alIsSource(s)) alDeleteSources(1, &s);
    }
    void delete_buffer(unsigned buffer) override {
        ALuint b = buffer;
        // A buffer still attached to a source cannot be deleted, so its sources go first.
        if (alIsBuffer(b)) alDeleteBuffers(1, &b);
    }
    void attach_buffer(unsigned source, unsigned buffer) override {
        // OpenAL refuses a new buffer while the source is playing or paused.
        alSourcei(source, AL_BUFFER, (ALint)buffer);
    }
    void set_source_value(unsigned source, SourceValue what, float value) override {
        alSourcef(source, what == SourceValue::pitch ? AL_PITCH : AL_GAIN, value);
    }
    void set_source_vector(unsigned source, Vector what, const float v[3]) override {
        alSourcefv(source, what == Vector::position ? AL_POSITION : AL_VELOCITY, v);
    }
    void set_looping(unsigned source, bool on) override {
        alSourcei(source, AL_LOOPING, on ? AL_TRUE : AL_FALSE);
    }
    void play(unsigned source) override { alSourcePlay(source); }
    void stop(unsigned source) override {
        if (alIsSource(source)) alSourceStop(source);
    }
    void set_listener_vector(Vector what, const float v[3]) override {
        alListenerfv(what == Vector::position ? AL_POSITION : AL_VELOCITY, v);
    }
    // Three floats of forward direction, then three of up.
    void set_listener_orientation(const float v[6]) override { alListenerfv(AL_ORIENTATION, v); }
    void get_listener(float position[3], float orientation[6]) override {
        alGetListenerfv(AL_POSITION, position);
        alGetListenerfv(AL_ORIENTATION, orientation);
    }
    void set_doppler(float factor, float velocity) override {
        alDopplerFactor(factor);
        alDopplerVelocity(velocity);
    }

  private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
};

}  // namespace

std::unique_ptr<OpenAlCalls> make_openal_calls() { return std::make_unique<OpenAl>(); }
