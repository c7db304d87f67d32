// The speech program's argument vector, the voice table and the PLEXORUM_SPEECH setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/home.h"
#include "sound/speech.h"

namespace {

using Argv = std::vector<std::string>;

// Checks how a text and an optional voice become the argument list of the speech program, and how
// a setting string selects audio, silence or a folder. The "--" keeps a text such as "-rf hello"
// from being read as options. A voice in the table is replaced, as Bells by en+f4, and one that is
// not, as de, is passed on.
TEST(Speech, TheTextAlwaysFollowsTheEndOfOptions) {
    if (core::resource_folder.empty())
        core::resource_folder = std::string(std::getenv("PLEXORUM_HOME")) + "/resource";
    EXPECT_EQ(speech_argument_vector("-rf hello", std::nullopt, ""), (Argv{"espeak-ng", "--", "-rf hello"}));
    EXPECT_EQ(speech_argument_vector("hi", std::string("Bells"), ""),
              (Argv{"espeak-ng", "-v", "en+f4", "--", "hi"}));
    EXPECT_EQ(speech_argument_vector("hi", std::string("de"), "out.wav"),
              (Argv{"espeak-ng", "-v", "de", "-w", "out.wav", "--", "hi"}));
    // An empty voice still gives "-v" with an empty word; only nullopt leaves the option out.
    EXPECT_EQ(speech_argument_vector("", std::string(""), ""), (Argv{"espeak-ng", "-v", "", "--", ""}));
}

TEST(Speech, TheSettingChoosesWhereSpeechGoes) {
    EXPECT_EQ(speech_output_from(nullptr).kind, SpeechOutput::kAudio);
    EXPECT_EQ(speech_output_from("audio").kind, SpeechOutput::kAudio);
    EXPECT_EQ(speech_output_from("none").kind, SpeechOutput::kNone);
    // What follows "file:" is taken as the folder.
    const SpeechOutput file = speech_output_from("file:/tmp/x");
    EXPECT_EQ(file.kind, SpeechOutput::kFile);
    EXPECT_EQ(file.folder, "/tmp/x");
    // an unknown setting or an empty folder speaks as by default
    EXPECT_EQ(speech_output_from("file:").kind, SpeechOutput::kAudio);
    EXPECT_EQ(speech_output_from("loud").kind, SpeechOutput::kAudio);
}

}  // namespace
