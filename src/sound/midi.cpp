/*
 * Turns `play` commands into MIDI messages and sends them to an exchangeable sink: FluidSynth, a
 * log file or silence. init_MIDI makes the sink and keeps it in midi.graph; until then, and again
 * after close_midi_graph, messages are dropped. Above that layer, note words, the directions of
 * the link's edges, its crossing count and its code text are turned into note numbers, most of
 * which pass through play_MIDI or sound_note. The walks and patterns run on the calling thread and
 * wait between notes, so a command returns when its music ends. Settings such as the instrument,
 * volume and delays live in the shared midi state and outlast the sink.
 */
#include "sound/midi.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "core/utilities.h"
#include "io/save.h"
#include "model/bead_store.h"
#include "physics/codes.h"
#include "physics/crossings.h"
#include "scenery/scenery.h"

using namespace sound;

namespace sound {
MidiState midi;
}

// ---------------------------------------------------------------------------
// The sinks

namespace {

class SilentSink : public MidiSink {
  public:
    void send(int, int, int) override {}
};

// Appends the messages as lines of three decimal numbers, so a run can be compared as text. If the
// file cannot be opened, messages are dropped without a report.
class LogSink : public MidiSink {
  public:
    explicit LogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
    ~LogSink() override {
        if (file_) std::fclose(file_);
    }
    void send(int status, int data1, int data2) override {
        if (!file_) return;
        std::fprintf(file_, "%d %d %d\n", status, data1, data2);
        // Flushed per message, so the log is complete up to the last note even if the program ends
        // abruptly.
        std::fflush(file_);
    }

  private:
    FILE* file_;
};

// FluidSynth's messages are shown with verbose 2, never on standard error.
void fluid_message(int, const char* message, void*) {
    if (prm::verbose >= 2) print_printf("fluidsynth: %s\n", message);
}

// The environment variable wins and is returned without a test; a bad path shows up later, when
// the font fails to load. The known places are probed by opening them, and the first that opens is
// taken. Null means no font was found.
const char* find_soundfont() {
    static const char* const kKnown[] = {"/usr/share/sounds/sf2/default-GM.sf2",
                                         "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                         "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
    if (const char* chosen = std::getenv("PLEXORUM_SOUNDFONT"); chosen && *chosen) return chosen;
    for (const char* name : kKnown)
        if (FILE* f = std::fopen(name, "rb")) {
            std::fclose(f);
            return name;
        }
    return nullptr;
}

// FluidSynth and the many libraries it brings are loaded when the first synthesizer is
// made, not at start-up: most runs play no note, and binding their symbols would cost
// every run of the program several milliseconds.
struct FluidLibrary {
    decltype(&fluid_set_log_function) set_log_function = nullptr;
    decltype(&new_fluid_settings) new_settings = nullptr;
    decltype(&fluid_settings_setnum) settings_setnum = nullptr;
    decltype(&new_fluid_synth) new_synth = nullptr;
    decltype(&fluid_synth_sfload) synth_sfload = nullptr;
    decltype(&new_fluid_audio_driver) new_audio_driver = nullptr;
    decltype(&delete_fluid_audio_driver) delete_audio_driver = nullptr;
    decltype(&delete_fluid_synth) delete_synth = nullptr;
    decltype(&delete_fluid_settings) delete_settings = nullptr;
    decltype(&fluid_synth_noteon) synth_noteon = nullptr;
    decltype(&fluid_synth_noteoff) synth_noteoff = nullptr;
    decltype(&fluid_synth_cc) synth_cc = nullptr;
    decltype(&fluid_synth_program_change) synth_program_change = nullptr;
    bool loaded = false;
};

// Stores the symbol's address in the slot, whose type supplies the signature for the cast. False
// when the library lacks the symbol, which stops the chain of && in fluid_library.
template <typename F>
static bool bind_symbol(void* handle, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    return slot != nullptr;
}

// The library's entry points, or null when it cannot be loaded (then no note sounds).
const FluidLibrary* fluid_library() {
    // A function-local static, so the load is tried once per run and a failure is remembered as
    // well. The handle is deliberately not kept: the library stays open, and the stored function
    // pointers stay valid until the program ends.
    static const FluidLibrary library = [] {
        FluidLibrary l;
        void* handle = nullptr;
        for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so.2", "libfluidsynth.so"})
            if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!handle) return l;
        // One missing symbol leaves loaded false, and callers then get null rather than a
        // half-filled table.
        l.loaded = bind_symbol(handle, "fluid_set_log_function", l.set_log_function) &&
                   bind_symbol(handle, "new_fluid_settings", l.new_settings) &&
                   bind_symbol(handle, "fluid_settings_setnum", l.settings_setnum) &&
                   bind_symbol(handle, "new_fluid_synth", l.new_synth) &&
                   bind_symbol(handle, "fluid_synth_sfload", l.synth_sfload) &&
                   bind_symbol(handle, "new_fluid_audio_driver", l.new_audio_driver) &&
                   bind_symbol(handle, "delete_fluid_audio_driver", l.delete_audio_driver) &&
                   bind_symbol(handle, "delete_fluid_synth", l.delete_synth) &&
                   bind_symbol(handle, "delete_fluid_settings", l.delete_settings) &&
                   bind_symbol(handle, "fluid_synth_noteon", l.synth_noteon) &&
                   bind_symbol(handle, "fluid_synth_noteoff", l.synth_noteoff) &&
                   bind_symbol(handle, "fluid_synth_cc", l.synth_cc) &&
                   bind_symbol(handle, "fluid_synth_program_change", l.synth_program_change);
        return l;
    }();
    return library.loaded ? &library : nullptr;
}

// The synthesizer: MIDI channel 1 is FluidSynth's channel 0; a low gain stands for the
// peak limiter. Without the library, an audio device or a SoundFont it takes the notes
// and sounds none.
class FluidSink : public MidiSink {
  public:
    FluidSink() : fluid_(fluid_library()) {
        if (!fluid_) {
            if (prm::verbose >= 2) print_printf("MIDI: the FluidSynth library cannot be loaded\n");
            return;
        }
        // The log function is set before the first FluidSynth object is made, so messages from its
        // creation are caught too.
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; level++)
            fluid_->set_log_function(level, fluid_message, nullptr);
        settings_ = fluid_->new_settings();
        if (!settings_) return;
        fluid_->settings_setnum(settings_, "synth.gain", 0.2);
        synth_ = fluid_->new_synth(settings_);
        if (!synth_) return;
        const char* font = find_soundfont();
        // A font that fails to load is treated like none, and the report below then says so. The
        // synthesizer is kept either way and still accepts notes.
        if (font && fluid_->synth_sfload(synth_, font, 1) == FLUID_FAILED) font = nullptr;
        driver_ = fluid_->new_audio_driver(settings_, synth_);
        if (prm::verbose >= 2)
            print_printf("MIDI through FluidSynth (%s, %s)\n", font ? font : "no SoundFont",
                         driver_ ? "audio device open" : "no audio device");
    }
    // The order matters: the audio driver pulls sound from the synthesizer on its own thread, so
    // it must stop first, and the settings must outlive both. Members still null after an early
    // return of the constructor are skipped.
    ~FluidSink() override {
        if (driver_) fluid_->delete_audio_driver(driver_);
        if (synth_) fluid_->delete_synth(synth_);
        if (settings_) fluid_->delete_settings(settings_);
    }
    void send(int status, int data1, int data2) override {
        if (!synth_) return;
        // The status bytes are those of MIDI channel 1: 144 note on, 176 control change, 192
        // program change. By MIDI custom a note on with velocity 0 is a release, which goes to
        // noteoff here. Other statuses are ignored.
        switch (status) {
            case 144:
                if (data2 > 0)
                    fluid_->synth_noteon(synth_, 0, data1, data2);
                else
                    fluid_->synth_noteoff(synth_, 0, data1);
                break;
            case 176: fluid_->synth_cc(synth_, 0, data1, data2); break;
            case 192: fluid_->synth_program_change(synth_, 0, data1); break;
            default: break;
        }
    }

  private:
    const FluidLibrary* fluid_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
};
// When set, this maker replaces make_midi_sink, and the environment variable is not consulted.
std::unique_ptr<MidiSink> (*sink_maker)() = nullptr;

}  // namespace

// "none" gives silence and "log:notes.txt" logs to notes.txt; anything else, null included, gives
// FluidSynth. The result is never null.
std::unique_ptr<MidiSink> make_midi_sink(const char* setting) {
    if (setting && !std::strcmp(setting, "none")) return std::make_unique<SilentSink>();
    if (setting && !std::strncmp(setting, "log:", 4)) return std::make_unique<LogSink>(setting + 4);
    return std::make_unique<FluidSink>();
}

void set_midi_sink_maker(std::unique_ptr<MidiSink> (*maker)()) { sink_maker = maker; }

// ---------------------------------------------------------------------------
// The synthesizer's life

static void send_midi(int status, int data1, int data2) {
    if (midi.graph) midi.graph->send(status, data1, data2);
}

// Destroying the sink closes its file or audio device. The chosen instrument stays in midi, so a
// later init_MIDI selects it again.
void close_midi_graph() {
    midi.graph.reset();
    midi.playable = 0;
}

static void midi_reset_hook() { close_midi_graph(); }

void init_MIDI() {
    // The old sink goes before the new one is made. Assignment alone would build the new sink
    // while the old one still held the audio device or the log file.
    close_midi_graph();
    midi.graph = sink_maker ? sink_maker() : make_midi_sink(std::getenv("PLEXORUM_MIDI"));
    // Bank 0 first, because a bank choice takes effect with the next program change. Instruments
    // count from 1 but MIDI programs from 0, so instrument 41 is sent as 40; with no instrument
    // set, program 0 is used.
    send_midi(176, 0, 0);
    send_midi(192, midi.midi_instrument > 0 ? midi.midi_instrument - 1 : 0, 0);
    midi.playable = 1;
}

int midi_playable() { return midi.playable; }

static int clamp_to(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// A positive velocity is preceded by a release of the same note, so a note still ringing is struck
// afresh. Velocity 0 sends the release alone. The note itself is not limited here; callers must
// keep it in range.
static void sound_note(int note, int velocity) {
    velocity = clamp_to(velocity, 0, 127);
    if (velocity > 0) send_midi(144, note, 0);
    send_midi(144, note, velocity);
}

void play_MIDI(int note, int velocity) {
    if (!midi.graph) return;
    sound_note(clamp_to(note, 0, 114), velocity);
}

// Like play_MIDI, but at a fixed velocity of 122, whatever the play volume.
void play_success() {
    if (!midi.graph) return;
    int note = clamp_to(midi.success_note, 0, 114);
    send_midi(144, note, 0);
    send_midi(144, note, 122);
}

// ---------------------------------------------------------------------------
// Note words and the instrument list

std::optional<int> note_of_word(const char* word) {
    if (!word || !*word) return std::nullopt;
    // Octave numbers change at c, so a and b sit above g: b4 is 71 and c5 is 72.
    static const int kBase[] = {21, 23, 12, 14, 16, 17, 19};  // a .. g
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    if (letter < 'a' || letter > 'g') return std::nullopt;
    const int accidental = word[1] == '#' ? 1 : word[1] == 'b' ? -1 : 0;
    // Between b and c, and between e and f, there is no black key, so b#, e#, cb and fb are
    // refused.
    if ((letter == 'b' || letter == 'e') && accidental == 1) return std::nullopt;
    if ((letter == 'c' || letter == 'f') && accidental == -1) return std::nullopt;
    const size_t length = std::strlen(word);
    const char last = word[length - 1];
    const int octave = length > 1 && last >= '0' && last <= '9' ? last - '0' : 4;
    return 12 * octave + kBase[letter - 'a'] + accidental;
}

std::map<int, std::string> read_instrument_list(std::istream& in) {
    std::map<int, std::string> names;
    int current = 0, index = 0;
    // At most 100 characters of a line are taken at a time (each piece counts as a line).
    std::string line;
    char c;
    bool more = true;
    while (more) {
        line.clear();
        more = false;
        while (line.size() < 100 && in.get(c)) {
            line += c;
            if (c == '\n') break;
        }
        // Tested before trimming: an empty piece means the end of the input, while a blank line
        // still holds its newline and advances the index.
        if (line.empty()) break;
        more = true;
        while (!line.empty() && std::strchr(" \t\r\n\f\v", line.back())) line.pop_back();
        for (char& ch : line)
            if (ch == '\t') ch = ' ';
        const std::string own = std::to_string(index), upper = std::to_string(index + 64);
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            // Just these two numbers start a new entry; any other number is part of a name. As
            // current carries over between lines, words before the first such number continue the
            // previous entry.
            if (word == own || word == upper) {
                current = std::stoi(word);
                continue;
            }
            names[current + 1] += word + " ";
        }
        index++;
    }
    for (auto& [number, name] : names)
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    return names;
}

static void load_midi_instrument_list() {
    if (midi.midi_list_loaded) return;
    // Set before the file is opened, so a missing file is looked for once and not again by later
    // calls.
    midi.midi_list_loaded = true;
    FILE* f = nullptr;
    try_home_folder_on_next_open();
    if (!open_regular_file_on_path("doc/midi.txt", "r", kTextFileSizeLimit, &f)) return;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    std::istringstream in(text);
    midi.instrument = read_instrument_list(in);
}

// ---------------------------------------------------------------------------
// The patterns and walks

int direction_class(double x, double y, double z) {
    const double dots[6] = {x, y, z, -x, -y, -z};
    int best = 0;
    for (int k = 1; k < 6; k++)
        if (dots[k] > dots[best]) best = k;
    return best;
}

static int edge_class(int from, int to) {
    const Point& a = model::bead_positions[from];
    const Point& b = model::bead_positions[to];
    return direction_class(b.x - a.x, b.y - a.y, b.z - a.z);
}

// Classes 0 to 5 become the words A4 to F4, so class 4 sounds E4, note 64.
static void sound_class(int k) {
    char word[4];
    std::snprintf(word, sizeof word, "%c4", 'A' + k);
    if (std::optional<int> note = note_of_word(word)) play_MIDI(*note, 127);
}

static void sleep_milliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

static void play_test_pattern() {
    for (int i = 0; i <= 107; i++) {
        // The modulus cycles from 13 to 17, so a stays within 0 to 16 and the four voices within
        // 44 to 96; no limiting of the note is needed. At i = 7, a is 7 % 15 = 7 and the fourth
        // voice plays 87.
        const int a = i % (i % 5 + 13);
        const int notes[4] = {a + 60, 80 - a, 60 - a, a + 80};
        const int note = notes[i % 4];
        send_midi(144, note, clamp_to(midi.play_volume, 0, 127));
        sleep_milliseconds(108);
        send_midi(144, note, 0);
    }
}

static void play_along_knot(const CommandArgs& args) {
    if (model::bead_count < 3) return;
    midi.note_delay = args.count() >= 2 ? args.real(2) : 0.05;
    // Starting from the edge that enters bead 0 means the first edge sounds only if the link turns
    // there.
    int current = edge_class(model::bead_prev[0], 0);
    for_each_edge([&](int j, int) {
        const int k = edge_class(j, model::bead_next[j]);
        if (k != current) {
            sound_class(k);
            current = k;
        }
        // The wait comes for every edge, sounded or not, so straight stretches are heard as longer
        // gaps.
        busy_wait_seconds(midi.note_delay);
    });
}

// With a bead number it only sets the start and, optionally, the delay. Without one it takes a
// single step: sound the edge ahead if its direction class changed, move to the next bead, wait,
// and pass the new bead to the scenery.
static void play_at_bead(const CommandArgs& args) {
    if (args.count() >= 2) {
        midi.walking_bead = args.integer(2);
        if (args.count() >= 3) midi.walk_delay = args.real(3);
        // Class 0 counts as already heard, so a walk that begins along +x is silent until the
        // first turn.
        midi.last_direction_class = 0;
        return;
    }
    // Checked at each step and not when set, because the link may have fewer beads by then.
    if (midi.walking_bead < 0 || midi.walking_bead >= model::bead_count) {
        report_printf("!bad value (%d) for bead number", midi.walking_bead);
        return;
    }
    const int c = model::bead_next[midi.walking_bead];
    const int k = edge_class(midi.walking_bead, c);
    if (k != midi.last_direction_class) sound_class(k);
    midi.last_direction_class = k;
    midi.walking_bead = c;
    busy_wait_seconds(midi.walk_delay);
    scenery_set_bead(c);
}

static void play_crossing_note() {
    const int n = count_current_crossings();
    // More crossings give a lower note, from 102 for none down to 20 for 71 or more. For 30
    // crossings, (1 - 30/71) * 82.2 + 20 is about 67.5 and rounds to 67.
    const double scaled = (1.0 - std::min(1.0, n / 71.0)) * 82.2 + 20.0;
    const int c = static_cast<int>(std::lround(scaled));
    print_printf("%d %d\n", n, c);
    char line[32];
    std::snprintf(line, sizeof line, "play %d", c);
    // Goes back through the interpreter as a plain `play 67`, so the current play volume applies.
    execute_command_string(line);
}

// The code text of the link, a string of any length (one blank for the unknot).
static std::string code_text_of_link() {
    std::vector<char> buffer(kLiveCodeTextSize + 1, 0);
    compute_dt_code_quietly(buffer.data(), nullptr);
    std::string text(buffer.data());
    return text.empty() ? std::string(" ") : text;
}

// Reads the code text as a score. Digits gather a number m, and the sign after it plays note m +
// 60, so "12+" sounds 72. A bar plays a note that starts at 40 and rises by 2 per bar; `a`
// shortens the delay by a factor of 1.5 and `b` lengthens it. Notes are capped at 114.
static void play_code(const CommandArgs& args) {
    const double limit = args.count() >= 2 ? args.real(2) : 10.8;
    const std::string text = code_text_of_link();
    midi.note_delay = 0.15;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    int v = midi.play_volume, m = 0, k = 0;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            m = 10 * m + (ch - '0');
        } else if (ch == '+' || ch == '-') {
            // With method 2 the sign also shapes the volume, which moves by 5 per crossing within
            // 60 to 127; otherwise the volume stays level.
            if (midi.play_code_method == 2) v = std::max(60, std::min(127, v + (ch == '+' ? 5 : -5)));
            if (midi.graph) sound_note(std::min(std::max(m, -60), 54) + 60, v);
            busy_wait_seconds(std::min(5.0, midi.note_delay));
            // The limit is tested after a signed number's note and wait, so playing can overrun it
            // by about one delay.
            if (elapsed() > limit) {
                report_printf("!code playing went over maximum time of %.1f seconds", limit);
                print_output_text(
                    "     enter `play code MAXTIME' where MAXTIME is the maximum number of seconds a knot is "
                    "allowed to "
                    "play\n");
                break;
            }
            m = 0;
        } else if (ch == '|') {
            if (midi.graph) sound_note(std::min(std::max(k, -40), 74) + 40, v);
            busy_wait_seconds(std::min(5.0, midi.note_delay));
            k += 2;
        } else if (ch == 'a') {
            midi.note_delay /= 1.5;
        } else if (ch == 'b') {
            midi.note_delay *= 1.5;
        } else {
            // Any other character ends the piece without the closing report; the single blank of
            // the unknot therefore plays nothing.
            return;
        }
    }
    if (prm::verbose) print_printf("knot took %.1f seconds to play\n", elapsed());
}

// Looks the number up in the loaded list, so `play init` or `play load` must come first. Without a
// sink the choice is only stored, and init_MIDI sends it later. A number below 1 closes the sink
// instead.
static void select_instrument(const CommandArgs& args) {
    if (args.count() < 2) {
        if (midi.midi_instrument)
            print_printf("%d %s\n", midi.midi_instrument, midi.midi_instrument_name.c_str());
        else
            print_output_text("not set\n");
        return;
    }
    const int n = args.integer(2);
    midi.midi_instrument = n;
    if (n < 1) {
        close_midi_graph();
        print_output_text("MIDI closed\n");
        return;
    }
    auto found = midi.instrument.find(n);
    if (found == midi.instrument.end()) {
        report_printf("!can't find instrument %d", n);
        // Back to 0, so the query form reports "not set" rather than a number without a matching
        // name.
        midi.midi_instrument = 0;
        return;
    }
    midi.midi_instrument_name = found->second;
    if (midi.graph) {
        print_printf("instrument set to %d (%s)\n", n, found->second.c_str());
        send_midi(192, n - 1, 0);
    }
}

// A note word or number, with the volume as second word.
static void play_note_word(const CommandArgs& args) {
    int note = 60;
    if (args.count() >= 1) {
        const char* word = args.word(1);
        // A leading digit marks a note number and anything else is tried as a note word. With no
        // word at all the note is 60. play_MIDI limits note and volume and ignores the call when
        // no sink is open.
        if (word[0] >= '0' && word[0] <= '9') {
            note = args.integer(1);
        } else {
            std::optional<int> named = note_of_word(word);
            if (!named) {
                report_printf("!invalid note `%s'", word);
                return;
            }
            note = *named;
        }
    }
    const int volume = args.count() < 2 ? midi.play_volume : args.integer(2);
    play_MIDI(note, volume);
}

enum class PlayWord {
    kInit,
    kTest,
    kClose,
    kToggle,
    kXing,
    kSuccess,
    kWiki,
    kP,
    kCode,
    kVolume,
    kAlong,
    kLoad,
    kBead
};
// The match is exact so that note words such as a, b or c are not taken for along, bead or close.
constexpr OptionRow<PlayWord> kPlayWords[] = {
    {"init", PlayWord::kInit, OptionMatch::exact},   {"test", PlayWord::kTest, OptionMatch::exact},
    {"close", PlayWord::kClose, OptionMatch::exact}, {"off", PlayWord::kClose, OptionMatch::exact},
    {"-off", PlayWord::kClose, OptionMatch::exact},  {"toggle", PlayWord::kToggle, OptionMatch::exact},
    {"xing", PlayWord::kXing, OptionMatch::exact},   {"success", PlayWord::kSuccess, OptionMatch::exact},
    {"wiki", PlayWord::kWiki, OptionMatch::exact},   {"p", PlayWord::kP, OptionMatch::exact},
    {"code", PlayWord::kCode, OptionMatch::exact},   {"volume", PlayWord::kVolume, OptionMatch::exact},
    {"along", PlayWord::kAlong, OptionMatch::exact}, {"load", PlayWord::kLoad, OptionMatch::exact},
    {"bead", PlayWord::kBead, OptionMatch::exact},
};
constexpr OptionRow<int> kCodeMethodWord[] = {{"method", 1}};

static COMMAND_HANDLER(play_command) {
    add_reset_hook(midi_reset_hook, "midi_reset_hook", kResetHookMidi);
    std::optional<PlayWord> word = args.count() >= 1 ? args.option(1, kPlayWords) : std::nullopt;
    // A word outside the table is not an error here: it is handed on as a note.
    if (!word) {
        play_note_word(args);
        return;
    }
    switch (*word) {
        case PlayWord::kInit:
            init_MIDI();
            load_midi_instrument_list();
            break;
        case PlayWord::kTest:
            if (midi.graph) play_test_pattern();
            break;
        case PlayWord::kClose: close_midi_graph(); break;
        // Unlike init, switching on this way does not load the instrument list.
        case PlayWord::kToggle:
            if (midi.graph)
                close_midi_graph();
            else
                init_MIDI();
            break;
        case PlayWord::kXing: play_crossing_note(); break;
        case PlayWord::kSuccess: midi.success_note = args.integer(2); break;
        case PlayWord::kWiki:
            execute_command_string("www https://en.wikipedia.org/wiki/General_MIDI#Program_change_events");
            break;
        case PlayWord::kP: select_instrument(args); break;
        case PlayWord::kCode:
            if (args.count() >= 2 && args.option(2, kCodeMethodWord)) {
                if (args.count() >= 3) midi.play_code_method = args.integer(3);
                print_printf("play code method set to %d\n", midi.play_code_method);
            } else {
                play_code(args);
            }
            break;
        case PlayWord::kVolume:
            if (args.count() >= 2) midi.play_volume = args.integer(2);
            print_printf("play volume is %d\n", midi.play_volume);
            break;
        case PlayWord::kAlong: play_along_knot(args); break;
        case PlayWord::kLoad: load_midi_instrument_list(); break;
        case PlayWord::kBead: play_at_bead(args); break;
    }
}

void register_play_command() {
    register_command("play", play_command);
    // The action tests playable when a record falls, not at registration, so opening or closing
    // MIDI later takes effect.
    set_record_beaten_action([] {
        if (midi.playable) play_success();
    });
}
