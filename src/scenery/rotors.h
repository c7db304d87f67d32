// Rotors: named points that travel round a copy of one component's path, each period
// relaxation steps per revolution. A bead, a component end or a whole component can be
// attached to a rotor: each relaxation step moves it onto the rotor's point or pulls it
// there with the spring force. The `rotor` command makes and controls them; they are
// drawn as special scene elements.
#pragma once

#include <string>
#include <vector>

#include "core/commands.h"
#include "model/vector.h"

// Flag bits of a rotor.
enum RotorFlag : int {
    kRotorClosed = 0x1,
    kRotorEnabled = 0x2,
    kRotorOn = 0x4,  // advancing
    kRotorShown = 0x8,
    kRotorMove = 0x10,
    kRotorPull = 0x20,
    kRotorReverse = 0x40,
};

// What is attached to a rotor.
enum RotorAttachment : int {
    kAttachNone = 0,
    kAttachBead = 1,
    kAttachFirstBead = 2,  // the first bead of a component
    kAttachLastBead = 3,   // the last bead of a component
    kAttachComponent = 4,
};

struct Rotor {
    double phase = 0;   // position on the path, 0 <= phase < 1
    double speed = 0;   // phase change per relaxation step
    double period = 0;  // steps per revolution at creation
    int attachment = kAttachNone;
    int index = 0;           // bead or component of the attachment
    int attached_bead = -1;  // bead used in the last step (the attachment line)
    Point colour{};
    int flags = 0;
    Point point{};  // current point on the path
    std::string name;
    int group = 0;  // listed only
    std::vector<Point> path;
};

namespace scenery {
// The rotors in the order they were made.
extern std::vector<Rotor> rotor_list;
}  // namespace scenery

// Settings for new rotors and the drawing size.
struct RotorSettings {
    double phase = 0;
    double period = 100;
    Point colour{0.3, 0.5, 0.7};
    int group = 0;
    double size = 0.3;
};
namespace scenery {
extern RotorSettings rotor_settings;

// Set while rotors act on the link (from the first `add` until the rotors are reset).
extern int rotors_on;
}  // namespace scenery

// The rotor's point from its phase: linear between the path points, the last joined to
// the first on a closed path.
void compute_rotor_point(Rotor& r);
// Once per relaxation step while rotors_on: every enabled rotor moves or pulls what is
// attached to it, then advances when it is on.
void apply_rotors();
// Every shown rotor: its path in its colour and, when enabled, the attachment line and
// a wire icosahedron (on) or tetrahedron (off) at its point. Nothing without graphics.
void draw_rotors();
// After any rotor was made: frees every rotor, rotors off, the settings back to their
// start values. Nothing otherwise.
void reset_rotors();

DECLARE_COMMAND_HANDLER(rotor_command);
