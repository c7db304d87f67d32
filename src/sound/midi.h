// MIDI notes on a software synthesizer, and the command `play`.
#pragma once
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Where the MIDI messages go: the synthesizer, a log, or nowhere. Every message is on
// MIDI channel 1: note on 144 (velocity 0 = note off), controller 176, program change 192.
class MidiSink {
  public:
    virtual ~MidiSink() = default;
    virtual void send(int status, int data1, int data2) = 0;
};

// The sink the setting names (PLEXORUM_MIDI): "fluidsynth" (the default: FluidSynth with
// a General MIDI SoundFont, a sink that drops the notes when there is no audio device or
// SoundFont), "log:PATH" (one line "STATUS DATA1 DATA2" per message, flushed) or "none".
std::unique_ptr<MidiSink> make_midi_sink(const char* setting);
// Tests put in their own sink maker (null restores the setting's).
void set_midi_sink_maker(std::unique_ptr<MidiSink> (*maker)());

namespace sound {

// The state of the synthesizer and of `play`.
struct MidiState {
    std::unique_ptr<MidiSink> graph;  // the open synthesizer; none when closed
    int playable = 0;                 // 1 while the synthesizer runs
    int midi_instrument = 0;          // 1..128, 0 = none
    std::string midi_instrument_name;
    std::map<int, std::string> instrument;  // the instrument list
    bool midi_list_loaded = false;
    int play_volume = 127;
    int success_note = 88;
    int play_code_method = 1;
    double note_delay = 0.05;
    int walking_bead = 0;
    double walk_delay = 0;
    int last_direction_class = 0;
};
extern MidiState midi;

}  // namespace sound

// Opens the synthesizer afresh (a running one is closed first): controller 0, the
// selected instrument's program, playable 1.
void init_MIDI();
// Closes the synthesizer; playable 0. Also run at program exit and by `reset'.
void close_midi_graph();
// Sounds a note (clamped to 0..114, below 1 giving 0) at a velocity (clamped to
// 0..127); a velocity above 0 sends the note-off first. Nothing while closed.
void play_MIDI(int note, int velocity);
// The success note at velocity 122 (a saved knot beat the energy record).
void play_success();
// 1 while the synthesizer runs.
int midi_playable();

// The note of a note word: a letter a..g (either case), '#' or 'b', the octave as the
// last character when a digit (else 4): c4 60, a4 69. Nothing for an invalid word.
std::optional<int> note_of_word(const char* word);
// The instruments of an instrument list text (program numbers 0..127 followed by their
// names, in two columns of 64 lines): instrument number (program + 1) to name.
std::map<int, std::string> read_instrument_list(std::istream& in);
// The class of an edge vector: 0..5 for the nearest of +x, +y, +z, -x, -y, -z.
int direction_class(double x, double y, double z);

// Registers `play' (with `say').
void register_play_command();
