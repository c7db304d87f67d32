// The MIDI messages of `play` and of the operations other modules call, through a sink
// that records them; the note words, the instrument list and the edge directions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "model/store_test_support.h"
#include "sound/midi.h"

namespace {

// Runs `play` commands and direct calls, and compares the MIDI messages they cause, each kept as
// one line of text in `sent`. The fixture installs a maker of recording sinks and starts with the
// synthesizer closed, so a test runs `play init` before it expects a note. Most checks compare the
// whole list, so an extra, lost or reordered message fails. The word tests at the end call the
// direction and instrument-list functions directly and need no sink.
std::vector<std::string> sent;

class RecordingSink : public MidiSink {
  public:
    void send(int status, int data1, int data2) override {
        // The status stays decimal, all on the first channel: 144 is note on, 176 a controller and
        // 192 a program change. Note 60 at full volume is kept as "144 60 127".
        sent.push_back(std::to_string(status) + " " + std::to_string(data1) + " " + std::to_string(data2));
    }
};
// A sink holds no state of its own, so the record in `sent` does not depend on how long the sink
// lives.
std::unique_ptr<MidiSink> make_recording_sink() { return std::make_unique<RecordingSink>(); }

class Midi : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        if (core::read_path.empty()) core::read_path.push_back(".");
        if (core::installation_folder.empty()) core::installation_folder = std::getenv("PLEXORUM_HOME");
        set_midi_sink_maker(make_recording_sink);
        close_midi_graph();
        sent.clear();
    }
    void TearDown() override {
        // Closing comes before the maker is withdrawn, so no recording sink stays in use after the
        // test.
        close_midi_graph();
        set_midi_sink_maker(nullptr);
    }
    // Returns the messages of this one line only, since what came before is cleared first. The
    // printed text is dropped; tests that need it call `store_test::run` themselves.
    std::vector<std::string> after(const char* line) {
        sent.clear();
        store_test::run(line);
        return sent;
    }
};

using Lines = std::vector<std::string>;

TEST_F(Midi, NotesAreDroppedWhileTheSynthesizerIsClosed) {
    play_MIDI(60, 100);
    play_success();
    EXPECT_TRUE(after("play c4").empty());
    EXPECT_EQ(midi_playable(), 0);
}

TEST_F(Midi, InitSendsTheControllerAndTheProgramOfTheSelectedInstrument) {
    EXPECT_EQ(after("play init"), (Lines{"176 0 0", "192 0 0"}));
    EXPECT_EQ(midi_playable(), 1);
    // the list is loaded now: instrument 5 is Electric Piano 1, program 4
    EXPECT_EQ(store_test::run("play p 5"), "instrument set to 5 (Electric Piano 1)\n");
    store_test::run("play close");
    EXPECT_EQ(midi_playable(), 0);
    EXPECT_EQ(after("play p 6"), Lines{});  // stored silently while closed
    // Instruments count from 1 and programs from 0, so the stored 6 goes out as program 5.
    EXPECT_EQ(after("play init"), (Lines{"176 0 0", "192 5 0"}));
    EXPECT_EQ(store_test::run("play p"), "6 Electric Piano 2\n");
    // Zero is no instrument here: it closes the synthesizer.
    EXPECT_EQ(store_test::run("play p 0"), "MIDI closed\n");
    EXPECT_EQ(midi_playable(), 0);
}

TEST_F(Midi, NoteWordsNumbersAndVolumes) {
    store_test::run("play init");
    // A note is first silenced with volume 0 and then struck, which gives two messages; volume 0
    // itself leaves just the first. Without a volume 127 is used, and 300 is cut to 127. The
    // number 200 comes out as note 114, and a name without an octave, as `bb`, lands in octave 4.
    const struct {
        const char* line;
        Lines messages;
    } rows[] = {
        {"play c4", {"144 60 0", "144 60 127"}},
        {"play c#4", {"144 61 0", "144 61 127"}},
        {"play bb", {"144 70 0", "144 70 127"}},
        {"play C5", {"144 72 0", "144 72 127"}},
        {"play a4 50", {"144 69 0", "144 69 50"}},
        {"play 200", {"144 114 0", "144 114 127"}},
        {"play 60 300", {"144 60 0", "144 60 127"}},
        {"play 60 0", {"144 60 0"}},
        {"play 0", {"144 0 0", "144 0 127"}},
        {"play -5", {}},  // a word that does not begin with a digit is a note name
        {"play h4", {}},
        {"play e#4", {}},
        {"play cb", {}},
    };
    for (const auto& row : rows) EXPECT_EQ(after(row.line), row.messages) << row.line;
    EXPECT_NE(store_test::run("play h4").find("invalid note `h4'"), std::string::npos);
}

TEST_F(Midi, TheSuccessNoteAndTheOperationsOfOtherModules) {
    store_test::run("play init");
    store_test::run("play success 120");
    sent.clear();
    play_success();
    // The 120 given to `play success` is the note, not the volume: it comes out as 114, as 200
    // does in the table above.
    EXPECT_EQ(sent, (Lines{"144 114 0", "144 114 122"}));
    sent.clear();
    play_MIDI(40, 500);
    EXPECT_EQ(sent, (Lines{"144 40 0", "144 40 127"}));
}

TEST_F(Midi, ASaveThatBeatsTheEnergyRecordPlaysTheSuccessNote) {
    store_test::add_component(store_test::circle(24), true);
    const std::string file = testing::TempDir() + "success.k";
    prm::savimprove = 2;
    // A record this high is beaten by the energy of the circle. The first save has to lower it, or
    // the second save of the same knot would sound again.
    prm::savenergy = 1e300;
    store_test::run("play init");
    EXPECT_EQ(after(("save " + file).c_str()), (Lines{"144 88 0", "144 88 122"}));
    // not beaten again: nothing is saved and nothing sounds
    EXPECT_EQ(after(("save " + file).c_str()), Lines{});
    prm::savimprove = 0;
    std::remove(file.c_str());
}

TEST_F(Midi, TheWalksFollowTheEdgeDirections) {
    // a square in the xy plane: +x, +y, -x, -y
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    store_test::run("play init");
    // the class starts as that of the edge into bead 0 (-y), so every edge sounds
    EXPECT_EQ(after("play along 0"), (Lines{"144 69 0", "144 69 127", "144 71 0", "144 71 127", "144 62 0",
                                            "144 62 127", "144 64 0", "144 64 127"}));
    store_test::run("play bead 1");
    EXPECT_EQ(after("play bead"), (Lines{"144 71 0", "144 71 127"}));  // +y from bead 1
    EXPECT_EQ(after("play bead"), (Lines{"144 62 0", "144 62 127"}));
    // The bead number is accepted as it stands and checked when the bead is played; the square has
    // beads 0 to 3.
    store_test::run("play bead 99");
    EXPECT_NE(store_test::run("play bead").find("bad value (99) for bead number"), std::string::npos);
    // two beads: nothing to play along
    store_test::fresh_store();
    store_test::add_component({{0, 0, 0}, {1, 0, 0}}, false);
    EXPECT_EQ(after("play along 0"), Lines{});
}

TEST_F(Midi, TheCrossingNoteFallsWithTheCrossingCount) {
    store_test::add_component(store_test::circle(24), true);
    store_test::run("play init");
    EXPECT_EQ(store_test::run("play xing"), "0 102\n");
    // Only the last message counts here, as those of `play init` are still in `sent`.
    EXPECT_EQ(sent.back(), "144 102 127");
}

// The component of largest size picks the axis: x, y, z give 0, 1, 2 when positive and 3, 4, 5
// when negative.
TEST(MidiWords, DirectionClasses) {
    EXPECT_EQ(direction_class(1, 0.2, 0), 0);
    EXPECT_EQ(direction_class(0, 1, 0.5), 1);
    EXPECT_EQ(direction_class(0, 0, 2), 2);
    EXPECT_EQ(direction_class(-1, 0, 0), 3);
    EXPECT_EQ(direction_class(0, -1, 0), 4);
    EXPECT_EQ(direction_class(0, 0, -1), 5);
    EXPECT_EQ(direction_class(1, 1, 0), 0);  // a tie goes to the first
}

TEST(MidiWords, TheInstrumentListCarriesTheNumberAcrossLines) {
    // Keys are the printed numbers plus one. The tab becomes a space, the carriage return goes,
    // and a line without a number continues the entry before it, so 65 becomes "Alto Sax
    // continued" under key 66. The blank line adds nothing.
    std::istringstream in("0 Acoustic\tGrand Piano   64 Soprano Sax\r\n1 Bright  65 Alto\nSax continued\n\n");
    auto list = read_instrument_list(in);
    EXPECT_EQ(list[1], "Acoustic Grand Piano");
    EXPECT_EQ(list[65], "Soprano Sax");
    EXPECT_EQ(list[2], "Bright");
    EXPECT_EQ(list[66], "Alto Sax continued");
    EXPECT_EQ(list.size(), 4u);
}

}  // namespace
