/*
 * Turns the pointer position into eight channel values and lets them drive the parameters twist,
 * cyl-rad and hstart. PCmap ties a channel to a target and stores its multiplier and offset; PCcom
 * switches the simulator on or off and picks the channels of the panel's sliders. While
 * query_procomp is non-zero, the frame-start listener calls set_parameters_ProComp, which
 * recomputes the channels and sets each target whose channel is not -1. PCmap fills the screen
 * divisors before it maps anything, so a mapping made by it finds them ready. The state lives in
 * procomp and query_procomp, which the panel page shares.
 */
#include "sound/procomp.h"

#include <cctype>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "render/frame.h"
#include "sound/procomp_panel.h"
#include "ui/panel.h"
#include "ui/screens.h"

using namespace sound;

namespace sound {
int query_procomp = 0;
ProCompState procomp;
}  // namespace sound

// The divisors are the screen size less one, so both ends of the range are reached: on a screen
// 1920 wide, x = 1919 gives 1919 / 1919 = 1 and x = 0 gives 0. B is turned round, so y = 0 gives
// 1. Channels above 1 return before the pointer is asked for.
double procomp_raw_channel(int k) {
    if (k > 1) return 0;
    int x = 0, y = 0;
    pointer_screen_position(x, y);
    return k == 0 ? x / procomp.x_divisor : 1 - y / procomp.y_divisor;
}

void set_parameters_ProComp() {
    // Unmapped channels are computed too; C to H have a raw value of 0 and so simply hold their
    // offsets.
    for (int k = 0; k < 8; k++)
        procomp.channels[k] = procomp.multipliers[k] * procomp_raw_channel(k) + procomp.offsets[k];
    if (procomp.twist_channel >= 0) {
        const double v = procomp.channels[procomp.twist_channel];
        // The value is passed both as an integer, cut toward zero, and as a double. Twist has no
        // bounds of its own: the multiplier and offset alone set its range.
        set_parameter_by_name("twist", static_cast<int>(v), v);
    }
    if (procomp.cyl_channel >= 0) {
        // Maps 0..1 linearly onto the bounds: with 0.1 and 2.0, a channel at 0.5 gives 1.9 * 0.5 +
        // 0.1 = 1.05. Nothing is clamped, so a scaled channel outside 0..1 passes the bounds.
        const double v =
            (procomp.cyl_max - procomp.cyl_min) * procomp.channels[procomp.cyl_channel] + procomp.cyl_min;
        set_parameter_by_name("cyl-rad", static_cast<int>(v), v);
    }
    if (procomp.hstart_channel >= 0) {
        // The same mapping as for the radius: with 0 and 360, a channel at 0.25 gives 90.
        const double v =
            (procomp.hstart_max - procomp.hstart_min) * procomp.channels[procomp.hstart_channel] +
            procomp.hstart_min;
        set_parameter_by_name("hstart", static_cast<int>(v), v);
    }
}

void reset_procomp() {
    // reset_disables itself is kept; the next `PCcom enable' sets it anew.
    if (procomp.reset_disables) query_procomp = 0;
}

static void print_procomp_status() {
    print_printf("ProComp simulator is %s", query_procomp ? "enabled." : "disabled.");
    print_output_text(procomp.reset_disables ? "  Use command `reset' to disable.\n"
                                             : "  Use command `ProComp disable' to disable.\n");
}

// The channel of a word: a letter a..h (either case) or a number 0..7; -1 after the report.
static int channel_of_word(const CommandArgs& args, int k) {
    const char* word = args.word(k);
    // Only the first character of a word that starts with a letter counts: `D' and `d' give 3, as
    // does the number 3, while `z' gives 25 and is refused below. The casts are needed because the
    // ctype functions are undefined for negative char values.
    const int index = std::isalpha(static_cast<unsigned char>(word[0]))
                          ? std::tolower(static_cast<unsigned char>(word[0])) - 'a'
                          : args.integer(k);
    if (index < 0 || index > 7) {
        report_printf("!Bad value of %c (%d) for channel number (use A-H, a-h, or 0-7).", 'A' + index, index);
        return -1;
    }
    return index;
}

enum class ProCompTarget { kTwist, kCyl, kHstart };
constexpr OptionRow<ProCompTarget> kTargets[] = {
    {"twist", ProCompTarget::kTwist}, {"cyl", ProCompTarget::kCyl}, {"hstart", ProCompTarget::kHstart}};

// These lines spell out the arithmetic of set_parameters_ProComp, so a change to one belongs in
// the other. Targets without a channel print nothing.
static void print_mappings() {
    if (procomp.cyl_channel >= 0) {
        const int c = procomp.cyl_channel;
        print_printf("cyl <-- (%f * channel%c + (%f)) * (%f - %f) + (%f)\n", procomp.multipliers[c], 'A' + c,
                     procomp.offsets[c], procomp.cyl_max, procomp.cyl_min, procomp.cyl_min);
    }
    if (procomp.twist_channel >= 0) {
        const int c = procomp.twist_channel;
        print_printf("twist <-- %f * channel%c + (%f)\n", procomp.multipliers[c], 'A' + c,
                     procomp.offsets[c]);
    }
    if (procomp.hstart_channel >= 0) {
        const int c = procomp.hstart_channel;
        print_printf("hstart <-- (%f * channel%c + (%f)) * (%f - %f) + (%f)\n", procomp.multipliers[c],
                     'A' + c, procomp.offsets[c], procomp.hstart_max, procomp.hstart_min, procomp.hstart_min);
    }
}

// Without words it lists the mappings; with a channel and fewer than four words in all it unmaps
// that channel; with channel, target, multiplier and offset it maps it.
static COMMAND_HANDLER(pcmap_command) {
    // Refreshed on every call, even one that only lists, so a changed screen size is picked up
    // here.
    procomp.x_divisor = screen_width_or_override(0) - 1;
    procomp.y_divisor = screen_height_or_override(0) - 1;
    if (args.count() == 0) {
        print_mappings();
        print_procomp_status();
        return;
    }
    const int channel = channel_of_word(args, 1);
    if (channel < 0) return;
    if (args.count() >= 4) {
        std::optional<ProCompTarget> target =
            args.option(2, kTargets, "!Unrecognized option: `%s' (choose one of `cyl', `twist', `hstart').");
        if (!target) return;
        (*target == ProCompTarget::kTwist ? procomp.twist_channel
         : *target == ProCompTarget::kCyl ? procomp.cyl_channel
                                          : procomp.hstart_channel) = channel;
        // The scaling belongs to the channel, not to the target: mapping a channel to a second
        // target rescales the first one as well.
        procomp.multipliers[channel] = args.real(3);
        procomp.offsets[channel] = args.real(4);
        redraw_control_panel();
        return;
    }
    print_printf("Channel%c unmapped.\n", 'A' + channel);
    // One channel may drive several targets, so all three are checked.
    for (int* mapped : {&procomp.twist_channel, &procomp.cyl_channel, &procomp.hstart_channel})
        if (*mapped == channel) *mapped = -1;
}

// Gives the four slider pairs of the PCOMP page to four channel letters.
static void select_procomp_channels(const CommandArgs& args) {
    // Collected apart first, so that a bad letter leaves the present slider channels untouched.
    std::array<int, 4> chosen{};
    for (int p = 0; p < 4; p++) {
        // Word 1 is `channels' itself, so the four letters are words 2 to 5.
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(args.word(p + 2)[0])));
        if (letter < 'a' || letter > 'h') {
            report_printf("!Bad value of `%c' for channel (use A-G or a-g).", args.word(p + 2)[0]);
            return;
        }
        chosen[p] = letter - 'a';
    }
    procomp.slider_channels = chosen;
    // without graphics there is no control panel to build
    if (core::graphics_on) add_procomp_panel();
    // Once the page exists, add_procomp_panel returns at once, so this call is what moves its
    // sliders to the new channels.
    assign_procomp_slider_pairs();
}

enum class ProCompOption { kEnable, kDisable, kChannels };
constexpr OptionRow<ProCompOption> kProCompOptions[] = {{"enable", ProCompOption::kEnable},
                                                        {"disable", ProCompOption::kDisable},
                                                        {"channels", ProCompOption::kChannels}};

// A bare `PCcom' only reports. The other forms act first and then fall through to the same report,
// except after an unknown option or a wrong number of channel letters.
static COMMAND_HANDLER(pccom_command) {
    if (args.count() >= 1) {
        std::optional<ProCompOption> option =
            args.option(1, kProCompOptions,
                        "!Unknown option, choose one of (enable, disable, channels), or no arguments.");
        if (!option) return;
        switch (*option) {
            case ProCompOption::kEnable:
                query_procomp = 1;
                // `PCcom enable 1' gives 1 here; plain `PCcom enable' gives 0, so the simulator
                // then outlasts a reset.
                procomp.reset_disables = args.count() == 2 ? args.integer(2) : 0;
                break;
            case ProCompOption::kDisable: query_procomp = 0; break;
            case ProCompOption::kChannels:
                if (args.count() != 5) {
                    report_message("!Needs four arguments.");
                    return;
                }
                select_procomp_channels(args);
                break;
        }
    }
    // These are raw values, without multipliers and offsets.
    print_printf("A = %f, B = %f, C = %f, D = %f, ", procomp_raw_channel(0), procomp_raw_channel(1), 0.0,
                 0.0);
    print_printf("E = %f, F = %f, G = %f, H = %f\n", 0.0, 0.0, 0.0, 0.0);
    print_procomp_status();
}

// Each frame starts by reading the channels while they are queried.
static void read_procomp_at_frame_start() {
    // While disabled, the parameters are left at the values last set.
    if (query_procomp) set_parameters_ProComp();
}

void register_procomp_commands() {
    install_procomp_page();
    frame_start_listeners().enter("procomp", read_procomp_at_frame_start);
    register_command("PCmap", pcmap_command);
    register_command("PCcom", pccom_command);
}
