/*
 * Speaks text by running espeak-ng, or has it write each utterance to a numbered .wav file with a
 * line in a log. The `say' command, the fatal-message speaker and speak_text_in_voice come
 * together in speak_text, which picks the output from the PLEXORUM_SPEECH setting and runs the
 * program with an argument list. The voice, the on and background flags and the file counter are
 * shared in `speech'.
 */
#include "sound/speech.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "core/commands.h"
#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "sound/midi.h"

using namespace sound;

namespace sound {
SpeechState speech;
}

// The program that speaks.
static constexpr const char* kSayApp = "espeak-ng";

// A missing, empty, `audio' or unrecognized setting gives the default output, and so does `file:'
// with no folder after it. `file:/tmp/x' gives the folder `/tmp/x'.
SpeechOutput speech_output_from(const char* setting) {
    SpeechOutput out;
    if (!setting || !*setting || !std::strcmp(setting, "audio")) return out;
    if (!std::strcmp(setting, "none")) {
        out.kind = SpeechOutput::kNone;
    } else if (!std::strncmp(setting, "file:", 5) && setting[5]) {
        out.kind = SpeechOutput::kFile;
        out.folder = setting + 5;
    }
    return out;
}

// The voice table, read once from the home's resource folder.
static const std::map<std::string, std::string>& voice_table() {
    static std::map<std::string, std::string> table;
    static bool loaded = false;
    if (loaded) return table;
    // Set before reading, so a missing file is not tried again; the table then stays empty and
    // voice names pass through unchanged.
    loaded = true;
    std::ifstream in(core::resource_folder + "/voices.txt");
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        // A line needs text on both sides of its first tab; further tabs belong to the value.
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) continue;
        // emplace keeps the existing entry, so the first line wins when a name is repeated.
        table.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
    return table;
}

std::string espeak_voice_for(const std::string& name) {
    const auto& table = voice_table();
    auto found = table.find(name);
    return found == table.end() ? name : found->second;
}

std::vector<std::string> speech_argument_vector(const std::string& text,
                                                const std::optional<std::string>& voice,
                                                const std::string& wav_file) {
    std::vector<std::string> argv{kSayApp};
    if (voice) {
        argv.push_back("-v");
        argv.push_back(espeak_voice_for(*voice));
    }
    if (!wav_file.empty()) {
        argv.push_back("-w");
        argv.push_back(wav_file);
    }
    // Ends the options, so a text that starts with `-' is spoken and not parsed. The whole text is
    // one argument, whatever blanks or quotes it holds.
    argv.push_back("--");
    argv.push_back(text);
    return argv;
}

// Only the two flags are reset; the voice and the utterance counter survive, so file numbers go on
// rising.
void say_init() {
    speech.say_stuff = 0;
    speech.speech_in_background = 0;
}

static int run_argument_vector(const std::vector<std::string>& args, bool background) {
    std::vector<const char*> argv;
    // The pointers borrow from the strings in args, which must outlive the call; the null marks
    // the end of the list.
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return run_program_unreported(argv.data(), background);
}

// Writes the utterance to the next speech-NNN.wav of FOLDER (waited for) and logs it.
static void speak_into_file(const std::string& folder, const std::string& text) {
    int number = ++speech.utterances_written;
    char stem[32];
    // Utterance 7 becomes `speech-007.wav'; from 1000 on the number just grows wider.
    std::snprintf(stem, sizeof stem, "%03d", number);
    std::string wav = folder + "/speech-" + stem + ".wav";
    run_argument_vector(speech_argument_vector(text, speech.voice, wav), false);
    if (FILE* log = std::fopen((folder + "/speech.log").c_str(), "a")) {
        // The line is added whatever the program returned. It holds the voice as the user named
        // it, not its translation from the table.
        std::fprintf(log, "%s\t%s\t%s\n", stem, speech.voice ? speech.voice->c_str() : "", text.c_str());
        std::fclose(log);
    }
}

void speak_text(const char* text, bool background) {
    // Entered ahead of the checks, so even a call that says nothing leaves say_init among the
    // reset hooks.
    add_reset_hook(say_init, "say_init", kResetHookSay);
    if (core::secure_mode || !text) return;
    const bool in_background = background || speech.speech_in_background;
    // The command is echoed only while `say' is off; the `&' marks a background run.
    if (prm::verbose >= 2 && !speech.say_stuff) {
        if (speech.voice)
            print_printf("%s -v %s \"%s\" %c\n", kSayApp, speech.voice->c_str(), text,
                         in_background ? '&' : ' ');
        else
            print_printf("%s  \"%s\" %c\n", kSayApp, text, in_background ? '&' : ' ');
    }
    // Read for each utterance, so a change to the environment takes effect at the next one.
    SpeechOutput out = speech_output_from(std::getenv("PLEXORUM_SPEECH"));
    switch (out.kind) {
        case SpeechOutput::kNone: return;
        case SpeechOutput::kFile: speak_into_file(out.folder, text); return;
        case SpeechOutput::kAudio:
            // A speech program that cannot start or fails is not reported.
            run_argument_vector(speech_argument_vector(text, speech.voice, ""), in_background);
            return;
    }
}

void speak_text_in_voice(const char* text, const char* voice, bool background) {
    // speak_text takes its voice from the shared state, so the user's voice is set aside and put
    // back afterwards. A null voice means espeak-ng's own default, not the current voice.
    std::optional<std::string> kept = speech.voice;
    speech.voice = voice ? std::optional<std::string>(voice) : std::nullopt;
    speak_text(text, background);
    speech.voice = kept;
}

enum class SayOption { kOn, kOff, kVoice, kBackground, kTest };
constexpr OptionRow<SayOption> kSayOptions[] = {
    {"-on", SayOption::kOn},         {"-off", SayOption::kOff},   {"-voice", SayOption::kVoice},
    {"-bg", SayOption::kBackground}, {"-test", SayOption::kTest},
};

// The words of the line joined by single blanks, underscores and backquotes as blanks
// (the text has no length limit).
static std::string spoken_text_of(const CommandArgs& args) {
    std::string text;
    for (int k = 1; k <= args.count(); k++) {
        if (k > 1) text += ' ';
        text += args.word(k);
    }
    for (char& c : text)
        if (c == '_' || c == '`') c = ' ';
    return text;
}

static COMMAND_HANDLER(say_command) {
    // Options are handled before the on/off test; otherwise `say -on' could not switch speech on.
    if (args.word(1)[0] == '-') {
        // Any other word beginning with '-' is ignored.
        std::optional<SayOption> option = args.option(1, kSayOptions);
        if (!option) return;
        switch (*option) {
            case SayOption::kOn: speech.say_stuff = 1; break;
            case SayOption::kOff: speech.say_stuff = 0; break;
            case SayOption::kVoice: speech.voice = std::string(args.word(2)); break;
            case SayOption::kBackground: speech.speech_in_background = 1; break;
            case SayOption::kTest: break;
        }
        return;
    }
    // Only the command obeys this flag; other callers of speak_text are heard even after `say
    // -off'.
    if (!speech.say_stuff) return;
    std::string text = spoken_text_of(args);
    speak_text(text.c_str(), false);
}

void register_say_play_commands() {
    set_fatal_message_speaker(speak_text);
    register_command("say", say_command);
    register_play_command();
}
