// The commands of stereo viewing: `anaglyph` switches the anaglyph and sets its eye
// model, colour masks and saturation; `aa` sets the stereo eye frame.
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/materials.h"
#include "render/stereo.h"

using namespace render;

namespace render {
// Optional hook: anaglyph_command tests it for null before calling it, with 1 for `init` or `on`
// and 0 for `off`, so it may stay unset.
void (*anaglyph_specials_colours)(int anaglyph) = nullptr;
}  // namespace render

static void post_view_redisplay_request() {
    prm::dirty = 1;
    request_window_redisplay(kViewWindow);
}

// The notice of `anaglyph on`, naming the filters the masks ask for.
static void print_anaglyph_notice() {
    std::string text = "\n\n *** Anaglyph stereo mode. Use ";
    // One channel decides each name: red for the left eye, blue for the right. After `r.gb` both
    // left mask[0] and right mask[2] are 1, so the text says red over the left eye and blue (or
    // cyan) over the right.
    text += anaglyph_left_mask[0] ? "red " : "blue (or cyan) ";
    text += "filter over left eye, ";
    text += anaglyph_right_mask[2] ? "blue (or cyan) " : "red ";
    text += "over right eye.\n";
    text += "     To exit anaglyph mode, enter the command `anag off' or\n";
    text += "     click on the `disable anaglyph stereo' button on the `Disp' panel.\n";
    print_output_string(text);
}

// "LEFT.RIGHT": the letters r, g, b (either case) before the dot switch on the left
// eye's channels, those after it the right eye's; other characters are ignored.
static void set_anaglyph_masks(const char* word) {
    // Both masks start from zero, so the word replaces the old choice instead of adding to it:
    // `r.` leaves the right eye without a channel.
    std::memset(anaglyph_left_mask, 0, 3);
    std::memset(anaglyph_right_mask, 0, 3);
    unsigned char* mask = anaglyph_left_mask;
    for (const char* c = word; *c; c++) {
        switch (*c) {
            // The pointer never goes back to the left mask, so a second dot changes nothing.
            case '.': mask = anaglyph_right_mask; break;
            case 'r':
            case 'R': mask[0] = 1; break;
            case 'g':
            case 'G': mask[1] = 1; break;
            case 'b':
            case 'B': mask[2] = 1; break;
            default: break;
        }
    }
}

static COMMAND_HANDLER(anaglyph_command) {
    make_window_current(kViewWindow);
    prm::dirty = 1;
    const char* word = nargs >= 1 ? words[1] : "";
    // The dot is tested before the options are matched, so a word containing one is read as masks
    // whatever its letters. This path sets the masks and does not switch the anaglyph on.
    if (std::strchr(word, '.')) {
        post_view_redisplay_request();
        set_anaglyph_masks(word);
        return;
    }
    // The enumerators must keep the order of the word list below, because match_option's result is
    // compared with them.
    enum { kInit, kOn, kZ, kEye, kLeft, kRight, kNew, kOld, kStayon, kOff, kSat };
    const int option =
        match_option(word, {"init", "on", "z", "eye", "left", "right", "new", "old", "stayon", "off", "sat"});
    switch (option) {
        case kInit:
        case kOn:
            post_view_redisplay_request();
            // nargs counts the option too, so 3 means both greys were given; with another count
            // the old greys stay. Numbers are indexed one lower than words: the option is words[1]
            // and the number after it doubles[1].
            if (nargs == 3) {
                anaglyph_left_grey = doubles[1];
                anaglyph_right_grey = doubles[2];
            }
            saved_saturation = prm::saturation;
            prm::saturation = 0;
            anaglyph_on = 1;
            apply_anaglyph_materials();
            if (anaglyph_specials_colours) anaglyph_specials_colours(1);
            print_anaglyph_notice();
            break;
        case kZ:
            // The loop stops at the numbers given, and a value that is not positive keeps the old
            // setting: `z 0 8` has nargs 3, skips znear and sets zscreen to 8.
            for (int i = 0; i < 3 && i + 2 <= nargs; i++)
                if (doubles[i + 1] > 0) anaglyph_z_settings[i] = doubles[i + 1];
            print_printf("Z settings: znear = %.2f, zscreen = %.2f, zfar = %.2f\n", anaglyph_z_settings[0],
                         anaglyph_z_settings[1], anaglyph_z_settings[2]);
            break;
        case kEye:
            // Without a number the option just reports the spacing; with one, the value also goes
            // to set_stereo_eye_separation before the redraw is requested.
            if (nargs >= 2) {
                anaglyph_eye_spacing = doubles[1];
                print_printf("eye spacing = %.2f\n", anaglyph_eye_spacing);
                set_stereo_eye_separation(anaglyph_eye_spacing);
                post_view_redisplay_request();
            } else {
                print_printf("eye spacing = %.2f\n", anaglyph_eye_spacing);
            }
            break;
        case kLeft:
        case kRight:
            post_view_redisplay_request();
            apply_eye_projection(option == kLeft ? 0 : 1);
            break;
        case kNew: {
            stereo_eye_geometry_on = 1;
            print_output_text("new\n");
            int width = 0, height = 0;
            get_window_size(kViewWindow, &width, &height);
            set_stereo_eye_geometry(width, height);
            post_view_redisplay_request();
            break;
        }
        case kOld:
            stereo_eye_geometry_on = 0;
            print_output_text("old\n");
            post_view_redisplay_request();
            break;
        case kStayon: report_message("!Option `stayon' is now obsolete."); break;
        case kOff:
            anaglyph_on = 0;
            prm::saturation = saved_saturation;
            apply_anaglyph_materials();
            if (anaglyph_specials_colours) anaglyph_specials_colours(0);
            break;
        case kSat:
            // Without a number the value in force is printed unchanged.
            if (nargs >= 2) anaglyph_saturation = doubles[1];
            print_printf("Anaglyph saturation value set to %f.\n", anaglyph_saturation);
            break;
        default: report_message("!unrecognized option"); break;
    }
}

// aa [EX EY EZ DX DY DZ UX UY UZ]: with exactly nine numbers the eye, the direction and
// the up vector of the stereo camera; the frame in force is printed in any case.
static COMMAND_HANDLER(aa_command) {
    // The count is tested first, so kinds is read only when nine arguments exist. The loop ends at
    // the first one that is neither real nor integer, and the frame is then left as it was.
    bool numbers = nargs == 9;
    for (int k = 0; numbers && k < 9; k++) numbers = (kinds[k] & (kKindReal | kKindInteger)) != 0;
    if (numbers)
        set_stereo_eye_frame(Point{doubles[0], doubles[1], doubles[2]},
                             Point{doubles[3], doubles[4], doubles[5]},
                             Point{doubles[6], doubles[7], doubles[8]});
    print_printf("Eye: %.3f %.3f %.3f\n", stereo_eye.x, stereo_eye.y, stereo_eye.z);
    print_printf("Dir: %.3f %.3f %.3f\n", stereo_direction.x, stereo_direction.y, stereo_direction.z);
    print_printf("Up:  %.3f %.3f %.3f\n", stereo_up.x, stereo_up.y, stereo_up.z);
    request_window_redisplay(kViewWindow);
}

void register_anaglyph_commands() {
    register_command("anaglyph,anag", anaglyph_command);
    register_command("aa", aa_command);
}
