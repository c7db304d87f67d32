// Speech: the program's messages spoken aloud by espeak-ng.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sound {

// The state of the command `say`.
struct SpeechState {
    int say_stuff = 0;                 // `say` speaks (say -on); cleared by say -off and reset
    int speech_in_background = 0;      // the speech program is not waited for (say -bg)
    std::optional<std::string> voice;  // say -voice NAME, kept for the run
    int utterances_written = 0;        // numbers the files of PLEXORUM_SPEECH=file:DIR
};
extern SpeechState speech;

}  // namespace sound

// Where speech goes, from the setting PLEXORUM_SPEECH: "audio" (the default) speaks,
// "none" starts nothing, "file:DIR" writes DIR/speech-NNN.wav and a line of DIR/speech.log.
struct SpeechOutput {
    enum Kind { kAudio, kNone, kFile } kind = kAudio;
    std::string folder;  // for kFile
};
SpeechOutput speech_output_from(const char* setting);

// The espeak-ng voice for a voice NAME: its line "NAME<TAB>VOICE" of resource/voices.txt,
// else the name unchanged.
std::string espeak_voice_for(const std::string& name);

// The argument vector of one utterance: "espeak-ng", then "-v" VOICE when a voice is
// given, "-w" WAV when a file is written, then "--" (so that a text beginning with '-'
// is never an option) and the text.
std::vector<std::string> speech_argument_vector(const std::string& text,
                                                const std::optional<std::string>& voice,
                                                const std::string& wav_file);

// Speaks a text directly (never as a command line); background returns at once.
void speak_text(const char* text, bool background);
// The same in the voice VOICE (none: no voice pair), whatever `say -voice` chose.
void speak_text_in_voice(const char* text, const char* voice, bool background);
// The reset hook: `say` is silent again and waits for its speech.
void say_init();
