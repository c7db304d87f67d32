// The hand-tracking device: this build carries no device support.
#pragma once

// False: no device is there (the pop-up menu leaves out its hand-tracking entries).
bool leap_device_available();
// The fingertips the device sees: mode 0 gives their count, mode 1 fills the next one's
// position in OUT. With no device, 0 and OUT untouched.
int fingertip(int mode, double* out);
