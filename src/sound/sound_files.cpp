/*
 * Traces the knot's single component once per wave cycle and writes the two coordinates as sound,
 * in an .au or .wav file. The `sound' command either changes a setting in sound_file or calls
 * write_sound_file. That function turns the base frequency into a whole number of samples per
 * cycle, checks the size, and fills one buffer, header first and then cycle by cycle. Between
 * cycles a stored command may run and move the knot. The buffer goes to disk in one piece at the
 * end.
 */
#include "sound/sound_files.h"

#include <strings.h>
#include <cmath>
#include <cstring>

#include "core/commands.h"
#include "core/output.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "model/bead_store.h"
#include "render/camera.h"

using namespace sound;

namespace sound {
SoundFileState sound_file;
}

int16_t sound_sample_of(double value) {
    // round half away from zero, then clamp; every value below -32767 (NaN too) gives
    // -32767 and every value from 32767 up gives 32767, as rounding first would
    const double scaled = value * 32766.0;
    // The test is negated because comparisons with NaN are false: NaN must leave here, since
    // converting it to int below is undefined.
    if (!(scaled > -32767.0)) return -32767;
    if (scaled >= 32767.0) return 32767;
    // A value of -0.00005 scales to -1.6383: whole is -1, the fraction -0.6383, and the result -2.
    const int whole = static_cast<int>(scaled);  // toward zero
    const double fraction = scaled - whole;      // exact
    // without branches: the fraction's side is a coin toss from sample to sample
    return static_cast<int16_t>(whole + static_cast<int>(fraction >= 0.5) -
                                static_cast<int>(fraction <= -0.5));
}

namespace {

// Most significant byte first, as the .au header needs; the little-endian versions below serve the
// .wav header. Shifting makes the result independent of the machine's own byte order.
void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void put_le32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift <= 24; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void put_le16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Exactly four characters are taken, without the terminator.
void put_tag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(tag[i]));
}

// The samples are stored straight into the file's buffer, sized beforehand.
uint8_t* store_be16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v >> 8);
    at[1] = static_cast<uint8_t>(v);
    return at + 2;
}
// Like its neighbours it returns the position after the stored bytes, so calls can be chained
// through one pointer. The caller must have made room.
uint8_t* store_le16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    return at + 2;
}
uint8_t* store_be_float(uint8_t* at, float f) {
    uint32_t bits;
    // Copying the bytes is the defined way to get at a float's bit pattern; 1.0f is stored as 3F
    // 80 00 00.
    std::memcpy(&bits, &f, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8) *at++ = static_cast<uint8_t>(bits >> shift);
    return at;
}

// The point at parameter t along the beads from FIRST (N of them, NEXT their links):
// 0 <= t < n, bead i at t = i.
inline Point point_along(const Point* positions, const int32_t* next, int first, int n, double t) {
    // truncation is the floor for t >= 0, and below 0 both give bead 0
    int i = static_cast<int>(t);
    if (i < 0) i = 0;
    // The caller adds up t in steps, so rounding can bring it to n; the clamp keeps the index
    // within the component.
    if (i >= n) i = n - 1;
    const double f = t - i;
    // The beads of the component lie side by side in the array, but the neighbour is taken from
    // its link, so the last bead can lead back to the first.
    const int a = first + i, b = next[a];
    const Point& p = positions[a];
    const Point& q = positions[b];
    // Linear between the two beads: t = 2.25 gives 0.75 of bead 2 plus 0.25 of bead 3.
    return Point{(1 - f) * p.x + f * q.x, (1 - f) * p.y + f * q.y, (1 - f) * p.z + f * q.z};
}

// The point at parameter t along the one component (0 <= t < bead count).
Point point_at(double t) {
    // Entry 0 is enough, as write_sound_file goes on only while there is exactly one component.
    const Component& k = model::component_table[0];
    return point_along(model::bead_positions, model::bead_next, k.first_bead, k.last_bead - k.first_bead + 1,
                       t);
}

void sample_at(double t, double& left, double& right) {
    const Point p = point_at(t);
    // Without graphics there is no window to project to, so the model's own x and y are used,
    // scaled by 0.1.
    if (!core::graphics_on) {
        left = 0.1 * p.x;
        right = 0.1 * p.y;
        return;
    }
    Point w;
    project_to_window(w, p);
    const double w2 = render::saved_viewport[2] / 2.0, h2 = render::saved_viewport[3] / 2.0;
    // The window's centre becomes 0 and its edges -1 and 1: at width 800, w.x = 600 gives (600 -
    // 400) / 400 = 0.5. A viewport of zero size gives silence instead of a division by zero.
    left = w2 > 0 ? (w.x - w2) / w2 : 0;
    right = h2 > 0 ? (w.y - h2) / h2 : 0;
}

// One cycle of S frames of the knot into OUT, which moves past them.
uint8_t* fill_cycle_frames(uint8_t* out, int format, int S) {
    // the knot is read through locals: the byte stores could otherwise stand for it
    const Component& k = model::component_table[0];
    const int first = k.first_bead, n = k.last_bead - k.first_bead + 1;
    const Point* positions = model::bead_positions;
    const int32_t* next = model::bead_next;
    const bool projected = core::graphics_on;
    // S steps cover all n beads, so the next cycle starts where this one began.
    const double step = static_cast<double>(n) / S;
    double t = 0;
    for (int s = 0; s < S; s++, t += step) {
        double left, right;
        if (projected) {
            sample_at(t, left, right);
        } else {
            // The same formula as the branch without graphics in sample_at; the two must stay
            // alike.
            const Point p = point_along(positions, next, first, n, t);
            left = 0.1 * p.x;
            right = 0.1 * p.y;
        }
        if (format == kSoundAuFloat) {
            // Floats are stored as they are, without the clamping of the 16-bit formats.
            out = store_be_float(out, static_cast<float>(left));
            out = store_be_float(out, static_cast<float>(right));
        } else if (format == kSoundWavMono) {
            // The mono file carries only the right signal, the vertical coordinate.
            out = store_le16(out, static_cast<uint16_t>(sound_sample_of(right)));
        } else {
            out = store_be16(out, static_cast<uint16_t>(sound_sample_of(left)));
            out = store_be16(out, static_cast<uint16_t>(sound_sample_of(right)));
        }
    }
    return out;
}

bool ends_with_ignoring_case(const std::string& s, const char* end) {
    const size_t n = std::strlen(end);
    return s.size() >= n && !strcasecmp(s.c_str() + s.size() - n, end);
}

}  // namespace

std::vector<uint8_t> sound_file_header(int format, uint32_t frames) {
    std::vector<uint8_t> h;
    if (format == kSoundWavMono) {
        put_tag(h, "RIFF");
        // The size counts what follows this field: 36 more header bytes plus two per frame, so 100
        // frames give 236.
        put_le32(h, frames * 2 + 36);
        put_tag(h, "WAVE");
        put_tag(h, "fmt ");
        put_le32(h, 16);
        put_le16(h, 1);
        put_le16(h, 1);
        put_le32(h, kSoundSampleRate);
        put_le32(h, 2 * kSoundSampleRate);
        put_le16(h, 2);
        put_le16(h, 16);
        put_tag(h, "data");
        put_le32(h, frames * 2);
        return h;
    }
    const uint32_t bytes_per_frame = format == kSoundAuFloat ? 8 : 4;
    put_tag(h, ".snd");
    // The header's own length, six fields of four bytes, which is where the samples start.
    put_be32(h, 24);
    put_be32(h, frames * bytes_per_frame);
    // The enum values of the two .au formats double as the file's encoding codes, so they must not
    // be renumbered.
    put_be32(h, static_cast<uint32_t>(format));
    put_be32(h, kSoundSampleRate);
    put_be32(h, 2);
    return h;
}

bool write_sound_file(const char* name, double seconds) {
    if (secure_mode_refuses("writing a sound file")) return false;
    if (model::component_count != 1) {
        report_message("!can only sound proper knots");
        return false;
    }
    const double base = sound_file.sound_base_frequency;
    // A cycle must be a whole number of samples, so the pitch shifts a little: 44100 / 261.63 =
    // 168.56 becomes 169, which sounds at 260.95 Hz, about 4.5 cents low.
    const int S = static_cast<int>(std::lround(kSoundSampleRate / base));
    sound_file.sound_samples_per_cycle = S;
    const double effective = static_cast<double>(kSoundSampleRate) / S;
    print_printf("%.2fHz base, %d samples per cycle, %.2fHz effective freq (%.1f cents error)\n", base, S,
                 effective, 1200 * std::log(effective / base) / std::log(2.0));
    const double T = kSoundSampleRate * seconds;
    const int format = sound_file.sound_file_format;
    const double B = format == kSoundAuFloat ? 8 : 4;
    // Negated so that a NaN duration is refused too. The limit also keeps the frame count well
    // within 32 bits.
    if (!(B * T <= 2e9)) {
        report_message("!File size would exceed 2 Gbyte, aborting...");
        return false;
    }
    // The duration is rounded to whole cycles: one second at 169 samples gives 261 cycles, or
    // 44109 frames. Zero or negative seconds give no cycles and a file with just a header.
    const long long N = T > 0 ? std::llround(T / S) : 0;
    const double D = static_cast<double>(S) * N * B;
    print_printf("%lld cycles, %.3f seconds, %.2f megabytes (%.2f).\n", N,
                 static_cast<double>(S) * N / kSoundSampleRate, (24 + D) / 1e6, T * B / 1e6);
    if (D > 1e6 * sound_file.sound_max_megabytes) {
        report_printf("!File size would exceed %.1f megabytes, aborting...", sound_file.sound_max_megabytes);
        print_output_text(
            "You can increase maximum file size with command `sound maxmegs <N>' where <N> is the maximum "
            "file size in "
            "megabytes.\n");
        return false;
    }
    std::string file_name = name;
    const char* extension = format == kSoundWavMono ? ".wav" : ".au";
    // A name such as `knot.AU' is left alone when writing an .au format.
    if (!ends_with_ignoring_case(file_name, extension)) file_name += extension;

    // Every cycle is filled into one buffer, written at once; the cycle command runs
    // between cycles, so later cycles follow the knot as it moves.
    const uint32_t frames = static_cast<uint32_t>(S * N);
    std::vector<uint8_t> bytes = sound_file_header(format, frames);
    const size_t header_size = bytes.size();
    const size_t bytes_per_frame = format == kSoundAuFloat ? 8 : format == kSoundWavMono ? 2 : 4;
    // Sized in full before the pointer is taken; growing the vector later would invalidate it.
    bytes.resize(header_size + bytes_per_frame * frames);
    uint8_t* out = bytes.data() + header_size;
    const int interval = sound_file.sound_command_interval;
    uint32_t written = 0;
    // a cycle after one that ran no command traces the same knot in the same way: it
    // repeats the last cycle's bytes
    const size_t cycle_bytes = bytes_per_frame * S;
    // Starts true so that the first cycle is traced; the copy below needs a finished cycle behind
    // it.
    bool knot_may_have_moved = true;
    for (long long i = 0; i < N; i++) {
        if (!knot_may_have_moved) {
            std::memcpy(out, out - cycle_bytes, cycle_bytes);
            out += cycle_bytes;
            written += S;
        } else {
            out = fill_cycle_frames(out, format, S);
            written += S;
            knot_may_have_moved = false;
        }
        // With an interval of 4 the command runs after cycles 3, 7, 11 and so on, counted from 0.
        if (sound_file.sound_cycle_command && i % interval == interval - 1) {
            // A copy, because the command may itself be `sound command' and replace or clear the
            // stored line while it runs. Format, interval and samples per cycle are held in locals
            // too, so changes to them count from the next file.
            const StoredLine line = *sound_file.sound_cycle_command;
            run_stored_line(line);
            knot_may_have_moved = true;
            if (model::component_count != 1) break;  // the command took the knot apart: stop here
        }
    }
    if (written != frames) {
        // a stopped run: the header says what was filled
        const std::vector<uint8_t> h = sound_file_header(format, written);
        // The header's length depends only on the format, so the new one fits exactly over the
        // old.
        std::copy(h.begin(), h.end(), bytes.begin());
        bytes.resize(header_size + bytes_per_frame * written);
    }
    // The disk is first touched here, so the refusals above leave no file behind. A short write is
    // reported to the helper as 0.
    if (!write_file_whole(file_name.c_str(), false, [&](FILE* f) {
            return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() ? 1 : 0;
        }))
        return false;
    print_printf("Sound data written to file `%s' as %s", file_name.c_str(),
                 format == kSoundWavMono   ? "16-bit shorts (mono).\n"
                 : format == kSoundAuFloat ? "32-bit floats.\n"
                                           : "16-bit shorts.\n");
    return true;
}

enum class SoundWord { kBase, kCommand, kFormat, kMaxMegabytes };
constexpr OptionRow<SoundWord> kSoundWords[] = {
    {"base", SoundWord::kBase, OptionMatch::exact},
    {"comm", SoundWord::kCommand, OptionMatch::min_length, 4},
    {"form", SoundWord::kFormat, OptionMatch::min_length, 4},
    {"maxm", SoundWord::kMaxMegabytes, OptionMatch::min_length, 4},
};
constexpr OptionRow<int> kSoundFormats[] = {
    {"float", kSoundAuFloat},
    {"short", kSoundAuShort},
    {"wav1", kSoundWavMono},
};
constexpr OptionRow<int> kNoneWord[] = {{"none", 1}};

static void set_cycle_command(const CommandArgs& args) {
    if (args.count() == 3) {
        // Checked before anything is stored, so a bad interval leaves the old command and interval
        // in place.
        const int interval = args.integer(3);
        if (interval < 1) {
            report_printf("!sound command interval must be at least 1, not %d", interval);
            return;
        }
        sound_file.sound_command_interval = interval;
    }
    if (args.option(2, kNoneWord))
        sound_file.sound_cycle_command.reset();
    else
        sound_file.sound_cycle_command = store_command_line(args.word(2));
}

static COMMAND_HANDLER(sound_command) {
    if (args.count() == 0) {
        if (sound_file.sound_cycle_command)
            print_printf("sound command \"%s\" %d\n", sound_file.sound_cycle_command->text.c_str(),
                         sound_file.sound_command_interval);
        else
            print_output_text("sound command none\n");
        return;
    }
    // A setting word without its value, or too many words, is ignored without a message.
    if (args.count() == 1 || args.count() >= 4) return;
    std::optional<SoundWord> word = args.option(1, kSoundWords);
    // Anything that is not a setting word is a file name: `sound trefoil 3' writes three seconds.
    if (!word) {
        write_sound_file(args.word(1), args.real(2));
        return;
    }
    switch (*word) {
        case SoundWord::kBase: {
            const double f = args.real(2);
            // The range keeps the samples per cycle between 6 (44100 / 8000 = 5.51) and 2205, so
            // later divisions by that count are never by zero. NaN fails the test as well.
            if (!(f >= 20 && f <= 8000)) {
                report_printf("!Frequency of %.2fHz is outside of acceptable range (from %.0f to %.0f Hz).",
                              f, 20.0, 8000.0);
                return;
            }
            sound_file.sound_base_frequency = f;
            print_printf("Base frequency set to %.2fHz.\n", f);
            break;
        }
        case SoundWord::kCommand: set_cycle_command(args); break;
        case SoundWord::kFormat:
            if (std::optional<int> format = args.option(2, kSoundFormats)) {
                sound_file.sound_file_format = *format;
            } else {
                report_printf("!Unknown format `%s', choose from (float | short | wav).\n", args.word(2));
            }
            break;
        // Taken unchecked; 0 makes write_sound_file refuse any file with at least one cycle.
        case SoundWord::kMaxMegabytes: sound_file.sound_max_megabytes = args.real(2); break;
    }
}

void register_sound_file_commands() { register_command("sound", sound_command); }
