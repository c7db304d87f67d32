// The biofeedback-device simulator: channel A follows the pointer across the screen,
// channel B up the screen, C to H read 0; each channel, scaled and offset, may drive the
// tube twist, the tube radius or the hue of the first component.
#pragma once
#include <array>

namespace sound {
// Non-zero while the simulator is enabled.
extern int query_procomp;

struct ProCompState {
    std::array<double, 8> channels{};
    std::array<double, 8> multipliers{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<double, 8> offsets{};
    double x_divisor = -1, y_divisor = -1;
    int twist_channel = -1, cyl_channel = -1, hstart_channel = -1;
    double cyl_min = 0.1, cyl_max = 2.0, hstart_min = 0, hstart_max = 360;
    int reset_disables = 0;
    // the channels of the four slider pairs of the PCOMP page
    std::array<int, 4> slider_channels{0, 1, 2, 3};
};
extern ProCompState procomp;

}  // namespace sound

// Maps the simulator's channels onto `twist`, `cyl-rad` and `hstart` (at frame start).
void set_parameters_ProComp();
// The reset step: `PCcom enable 1' lasts until the next reset.
void reset_procomp();
// The raw value of channel K (0..7) before its multiplier and offset.
double procomp_raw_channel(int k);
