// `txt`: labels and buttons over the view window, and the settings new ones copy.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <GL/freeglut.h>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "core/system_info.h"
#include "io/io.h"
#include "io/save.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "physics/codes.h"
#include "physics/crossings.h"
#include "physics/linking.h"
#include "render/colours.h"
#include "render/frame.h"
#include "render/stereo.h"
#include "render/text_drawing.h"
#include "ui/interaction_modes.h"
#include "ui/platform.h"
#include "ui/txt_objects.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

namespace {

// Option words match on their first four characters.
bool opt(const char* word, const char* option) { return std::strncmp(word, option, 4) == 0; }

void set_txt_font(int number, int count) {
    if (count <= 0) return;
    void* font = bitmap_font_by_number(number);
    if (!font) {
        report_message("!invalid number, use from 0 to 6");
        return;
    }
    txt_settings.font = font;
}

void set_txt_hide_delays(int n, double a, double b) {
    for (TxtObject& o : txt_objects) o.hide_delay = n < 2 ? 5.2 : n == 2 ? a : random_uniform(a, b);
}

int text_width_now(const char* text) {
    return txt_graphics.text_width(txt_settings.font ? txt_settings.font : bitmap_font_by_number(3), text);
}

// Gives the object a new plain text (stopping a live buffer's refilling) and its width.
void set_object_text(TxtObject& o, const char* text) {
    if (!o.live.empty()) {
        stop_live_registrations(o);
        o.live.clear();
        o.flags &= ~kTxtLiveCode;
    }
    o.s = text;
    const int w = txt_graphics.text_width(o.font, text);
    o.width = w;
    if (o.fixed_width > 0) {
        o.width = (int)o.fixed_width;
        o.centring_shift = (o.fixed_width - w) / 2;
    }
}

void replace_txt_button(const char* old_text, const char* new_text, const char* command) {
    if (prm::verbose >= 2)
        print_printf("replacing `%s' button with `%s' with action `%s'\n", old_text, new_text, command);
    for (TxtObject& o : txt_objects) {
        if (std::strcmp(o.text(), old_text) != 0) continue;
        set_object_text(o, new_text);
        o.command = store_command_line(command);
        o.has_command = true;
        return;
    }
    print_printf("no button found with label `%s'\n", old_text);
}

void set_txt_fixed_width(const char* text, const char* word, int n) {
    if (n == 3 && std::strcmp(word, "?") == 0) {
        print_printf("%f\n", (double)text_width_now(text));
        return;
    }
    txt_settings.fixed_width = text[0] ? text_width_now(text) : -1.08;
}

// The last object, or null after a report that there is none.
TxtObject* last_object_or_report() {
    if (txt_objects.empty()) {
        report_message("!no txt objects to set");
        return nullptr;
    }
    return &txt_objects.back();
}

// `txt set WHAT [V]`; false when the command is to end at once.
bool set_last_txt_text(const char* what, double value) {
    if (is_abbreviation_of(what, "name") || is_abbreviation_of(what, "lastloaded")) {
        const bool name = is_abbreviation_of(what, "name");
        if (txt_objects.empty()) return true;
        const char* text = name ? knot_name : last_loaded_file.c_str();
        if (!text || !text[0]) {
            report_message("!knot is not named");
            return true;
        }
        set_object_text(txt_objects.back(), text);
        txt_redisplay();
    } else if (is_abbreviation_of(what, "xinginfo") || is_abbreviation_of(what, "dowker")) {
        const bool code = is_abbreviation_of(what, "dowker") && !is_abbreviation_of(what, "xinginfo");
        TxtObject* o = last_object_or_report();
        if (!o) return true;
        set_object_text(*o, "");
        o->live.assign(code ? kLiveCodeTextSize : kLiveCrossingInfoSize, '\0');
        if (code) {
            o->flags |= kTxtLiveCode;
            set_live_dt_code_buffer(o->live.data());
        } else {
            set_live_crossing_info_buffer(o->live.data());
        }
    } else if (is_abbreviation_of(what, "ypos")) {
        arm_next_txt_line(value);
        return false;
    } else if (is_abbreviation_of(what, "selected")) {
        if (!txt_objects.empty()) txt_objects.back().flags |= kTxtSelected;
    } else if (is_abbreviation_of(what, "PXbuild")) {
        if (txt_objects.empty()) return true;
        const std::string text = format_string("Plexorum Version %.4f (build %d%s)", (double)program_version,
                                               build_number, build_suffix);
        set_object_text(txt_objects.back(), text.c_str());
        txt_redisplay();
    }
    return true;
}

void list_txt_objects() {
    for (const TxtObject& o : txt_objects) {
        std::string line =
            format_string("%d/%s: >%s< (%f, %f, %f) %d %d %.2f ", o.id, o.group.c_str(), o.text(),
                          o.position.x, o.position.y, o.position.z, o.flags, o.width, o.vertical_fraction);
        line += o.has_command ? ">" + o.command.text + "<\n" : "><\n";
        print_output_string(line);
    }
}

void list_txt_buttons() {
    for (const TxtObject& o : txt_objects)
        if (o.has_command) print_output_string(std::string(o.text()) + "|" + o.command.text + "\n");
}

// The linking-number label of a two-component link.
void make_linking_number_label() {
    static char buffer[108];
    if (component_count == 2) {
        prm::silent = 1;
        execute_command_string("lnknum");
        // The link is cut down to its first component for the writhe only when it is
        // safely kept in "|h" to come back from.
        if (!save_command_worker("|h", nullptr, 1)) {
            prm::silent = 0;
            return;
        }
        execute_command_string("keep 0");
        execute_command_string("writhe");
        execute_command_string("load |h");
        std::snprintf(buffer, sizeof buffer, "Lk = %d, Tw = ?, Wr = %d", last_linking_unsigned_total,
                      last_writhe_value);
        prm::silent = 0;
    } else {
        std::snprintf(buffer, sizeof buffer, "must have two components");
    }
    execute_formatted_command("txt c 60 \"%s\"", buffer);
}

// One window label per line of the file.
void labels_from_file(const char* xword, const char* yword, double x, double y, const char* name) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "r", kTextFileSizeLimit, &f)) return;
    char line[108];
    bool first = true;
    while (std::fgets(line, sizeof line, f)) {
        std::string text = line;
        for (char& c : text)
            if (c == '\n') c = ' ';
        if (!text.empty() && text.back() == ' ' && std::strchr(line, '\n')) text.pop_back();
        create_txt_object(kTxtWindowAnchor, 0, text.c_str(), nullptr, xword, first ? yword : "a", 0, x, y,
                          txt_settings.depth);
        first = false;
    }
    std::fclose(f);
}

// The colour words: SPEC, SPEC A, R G B or R G B A into rgba; false after a report.
bool read_colour_words(CommandWord* words, double* doubles, int nargs, bool grey_alpha, double* rgba) {
    if (nargs < 2 || nargs > 5) {
        report_message("!wrong number of arguments");
        return false;
    }
    double r, g, b, a = txt_alpha;
    if (nargs <= 3) {
        if (!parse_colour_spec(words[2], nullptr, nullptr, nullptr, nullptr, &r, &g, &b)) return false;
        if (nargs == 3) a = doubles[2];
    } else {
        r = doubles[1], g = doubles[2], b = doubles[3];
        if (nargs == 5) a = doubles[4];
    }
    if (anaglyph_on) r = g = b = (r + g + b) / 3;
    rgba[0] = r, rgba[1] = g, rgba[2] = b, rgba[3] = grey_alpha ? 1 : a;
    return true;
}

// on / off / toggle for a switch given exactly one further word.
void apply_switch_word(int& flag, CommandWord* words, int nargs) {
    if (nargs != 2) return;
    if (std::strcmp(words[2], "on") == 0)
        flag = 1;
    else if (std::strcmp(words[2], "off") == 0)
        flag = 0;
    else if (is_abbreviation_of(words[2], "toggle"))
        flag = !flag;
}

void install_activity_watch() {
    if (!txt_autohide) return;
    if (graphics_on && platform_ready() && window_table[kViewWindow].open) {
        const int current = platform_current_window();
        set_passive_motion_handler(note_view_mouse_activity);
        if (current) platform_set_current_window(current);
    }
    txt_last_activity = txt_clock();
    txt_cursor_hide_delay = txt_settings.hide_delay;
}

// A window or model-point label's text: one written in single quotes loses them.
std::string label_text(const char* word) {
    std::string text = word;
    if (text.size() >= 3 && text.front() == '\'' && text.back() == '\'') {
        std::string out;
        for (char c : text)
            if (c != '\'') out += c;
        return out;
    }
    return text;
}

// The options; false when the command returns at once (no redraw check).
bool run_txt_option(CommandWord* words, int* ints, double* doubles, signed char* kinds, int nargs) {
    constexpr signed char kNumber = kKindReal | kKindInteger;
    const char* w = words[1];
    const auto text_at = [&](int k) { return nargs >= k ? words[k] : ""; };
    const auto command_at = [&](int k) { return nargs >= k ? words[k] : nullptr; };

    if (opt(w, "init") && nargs == 1) {
        reset_txt_objects();
    } else if (opt(w, "bcomp") || opt(w, "ecomp")) {
        create_txt_object(opt(w, "bcomp") ? kTxtFirstBeadAnchor : kTxtLastBeadAnchor, ints[1], text_at(3),
                          command_at(4), nullptr, nullptr, 0, 0, 0, 0);
    } else if (opt(w, "bead")) {
        create_txt_object(kTxtBeadAnchor, 0, text_at(3), command_at(4), nullptr, nullptr, doubles[1], 0, 0,
                          0);
    } else if (opt(w, "colour") || opt(w, "bcolour") || opt(w, "fcolour") || opt(w, "scolour") ||
               opt(w, "sfcolour")) {
        double rgba[4];
        if (!read_colour_words(words, doubles, nargs, false, rgba)) return false;
        double* target = opt(w, "colour")     ? txt_settings.colour
                         : opt(w, "bcolour")  ? txt_border_colour
                         : opt(w, "fcolour")  ? txt_settings.fill_colour
                         : opt(w, "sfcolour") ? txt_selected_fill_colour
                                              : txt_selected_colour;
        double4_copy(target, rgba);
    } else if (opt(w, "recolour")) {
        double rgba[4];
        if (!read_colour_words(words, doubles, nargs < 2 ? nargs : 2, true, rgba)) return false;
        for (TxtObject& o : txt_objects) double4_copy(o.colour, rgba);
    } else if (opt(w, "replace")) {
        if (nargs != 4) {
            report_message("!wrong number of arguments");
            return false;
        }
        replace_txt_button(words[2], words[3], words[4]);
    } else if (opt(w, "border") || opt(w, "fill") || opt(w, "select") || opt(w, "subwindows") ||
               opt(w, "autohide")) {
        if (opt(w, "border")) apply_switch_word(txt_border, words, nargs);
        if (opt(w, "fill")) apply_switch_word(txt_settings.fill, words, nargs);
        if (opt(w, "select")) apply_switch_word(txt_settings.select, words, nargs);
        if (opt(w, "autohide")) apply_switch_word(txt_autohide, words, nargs);
        if (opt(w, "subwindows")) {
            int on = panel_in_view_window;
            apply_switch_word(on, words, nargs);
            panel_in_view_window = (char)on;
            txt_redisplay();
        }
        install_activity_watch();
    } else if (std::strcmp(w, "hideall") == 0) {
        set_txt_hide_delays(nargs, doubles[1], doubles[2]);
        txt_last_activity = txt_clock();
    } else if (opt(w, "hide")) {
        txt_settings.hide_delay = doubles[1];
        txt_last_activity = txt_clock();
    } else if (opt(w, "awake")) {
        const char* a = text_at(2);
        if (std::isalpha((unsigned char)a[0])) {
            if (is_abbreviation_of(a, "timer")) {
                txt_settings.awake_from_timer = 1;
            } else if (is_abbreviation_of(a, "create")) {
                txt_settings.awake_from_timer = 0;
            } else {
                report_formatted("!unknown option `%s'", a);
                return false;
            }
        } else {
            txt_settings.awake_delay = doubles[1];
        }
        if (prm::verbose)
            print_printf("awake time is %.1f seconds after %s\n", txt_settings.awake_delay,
                         txt_settings.awake_from_timer ? "timer" : "create");
    } else if (opt(w, "hspace")) {
        if (nargs >= 2) txt_hspace = doubles[1];
        print_printf("hspace is %f\n", txt_hspace);
    } else if (opt(w, "voffset")) {
        txt_settings.voffset = Point{doubles[1], doubles[2], doubles[3]};
        txt_settings.flags |= kTxtVoffset;
    } else if (opt(w, "hack")) {
        make_linking_number_label();
    } else if (opt(w, "expire")) {
        txt_settings.lifetime = doubles[1];
        if (prm::verbose >= 2)
            print_printf("txt objects expire %s after creation\n", format_duration(doubles[1]).c_str());
    } else if (std::strcmp(w, "on") == 0) {
        txt_off = 0;
    } else if (std::strcmp(w, "off") == 0) {
        txt_off = 1;
    } else if (opt(w, "toggle")) {
        txt_off = !txt_off;
    } else if (opt(w, "right")) {
        txt_settings.alignment = 1;
    } else if (opt(w, "left")) {
        txt_settings.alignment = 0;
    } else if (opt(w, "centre")) {
        txt_settings.alignment = 2;
    } else if (opt(w, "depth")) {
        txt_settings.depth = doubles[1];
    } else if (opt(w, "list")) {
        list_txt_objects();
        return false;
    } else if (opt(w, "buttons")) {
        list_txt_buttons();
        return false;
    } else if (opt(w, "push")) {
        txt_settings_stack.push_back(txt_settings);
    } else if (std::strcmp(w, "pop") == 0) {
        if (txt_settings_stack.empty()) {
            report_message("nothing to pop");
        } else {
            txt_settings = txt_settings_stack.back();
            txt_settings_stack.pop_back();
        }
    } else if (opt(w, "delete") && nargs == 2 &&
               (is_abbreviation_of(words[2], "first") || is_abbreviation_of(words[2], "last") ||
                is_abbreviation_of(words[2], "all"))) {
        if (!txt_objects.empty()) {
            if (is_abbreviation_of(words[2], "first"))
                free_txt_object(txt_objects.begin());
            else if (is_abbreviation_of(words[2], "last"))
                free_txt_object(std::prev(txt_objects.end()));
            else
                while (!txt_objects.empty()) free_txt_object(txt_objects.begin());
        }
    } else if (opt(w, "click") && (nargs == 2 || nargs == 3)) {
        click_txt_button(words[2], text_at(3), nargs);
    } else if (opt(w, "delete") && nargs == 2) {
        delete_txt_object_matching(words[2]);
    } else if (opt(w, "delete") && nargs == 3 && is_abbreviation_of(words[2], "match")) {
        delete_txt_object_matching(words[3]);
    } else if (opt(w, "delete") && nargs == 3 && is_abbreviation_of(words[2], "group")) {
        delete_txt_objects_in_group(words[3]);
        txt_redisplay();
    } else if (opt(w, "unselect") && nargs == 3 && is_abbreviation_of(words[2], "group")) {
        unselect_txt_group(words[3]);
        txt_redisplay();
    } else if (opt(w, "enable") || opt(w, "disable")) {
        enable_or_disable_txt_flag(opt(w, "disable") ? 'd' : 'e', text_at(2));
    } else if (opt(w, "font")) {
        set_txt_font(ints[1], nargs - 1);
    } else if (opt(w, "space") && nargs == 2) {
        txt_blank_character = words[2][0];
    } else if (opt(w, "lineskip")) {
        if (nargs == 2)
            txt_settings.line_skip = doubles[1];
        else
            print_printf("lineskip is %f\n", txt_settings.line_skip);
    } else if (opt(w, "group") && nargs <= 3) {
        if (nargs == 1) {
            print_printf("group %s\n", txt_settings.group.c_str());
        } else if (nargs == 2) {
            txt_settings.group = words[2];
        } else {
            switch_txt_group(words[2], words[3]);
            txt_redisplay();
        }
    } else if (std::strcmp(w, "set") == 0) {
        if (!set_last_txt_text(text_at(2), doubles[2])) return false;
    } else if (opt(w, "clobber")) {
        txt_clobber = ints[1] != 0;
    } else if (opt(w, "silent")) {
        txt_settings.silent = ints[1] != 0;
    } else if (opt(w, "xing")) {
        if (is_abbreviation_of(text_at(2), "toggle"))
            txt_crossing_labels = !txt_crossing_labels;
        else
            txt_crossing_labels = ints[1] != 0;
        if (!txt_crossing_labels) delete_txt_objects_in_group(kCrossingLabelGroup);
    } else if (opt(w, "alpha")) {
        txt_alpha = doubles[1];
    } else if (nargs == 4 && std::strcmp(words[3], "file") == 0) {
        labels_from_file(words[1], words[2], doubles[0], doubles[1], words[4]);
    } else if (opt(w, "exec")) {
        if (nargs < 2) {
            report_message("!wrong number of arguments");
            return false;
        }
        exec_txt_button(words[2], nargs >= 3 ? words[3] : txt_settings.group.c_str());
    } else if (opt(w, "phantom")) {
        set_txt_fixed_width(text_at(2), text_at(3), nargs);
    } else if (nargs >= 4 && (kinds[0] & kNumber) && (kinds[1] & kNumber) && (kinds[2] & kNumber)) {
        create_txt_object(kTxtPointAnchor, 0, label_text(words[4]).c_str(), command_at(5), nullptr, nullptr,
                          0, doubles[0], doubles[1], doubles[2]);
    } else if (nargs >= 3) {
        create_txt_object(kTxtWindowAnchor, 0, label_text(words[3]).c_str(), command_at(4), words[1],
                          words[2], 0, doubles[0], doubles[1], txt_settings.depth);
    } else {
        report_formatted("!unknown option `%s'", w);
        return false;
    }
    return true;
}

COMMAND_HANDLER(txt_command) {
    if (!graphics_on || cursor_hidden) return;
    const int saved_off = txt_off;
    if (!run_txt_option(words, ints, doubles, kinds, nargs)) return;
    if (txt_off != saved_off && !txt_batch) post_view_redisplay();
}

bool crossing_labels_on() { return txt_crossing_labels != 0; }

}  // namespace

void register_txt_commands() {
    frame_overlays().add("txt", draw_txt_overlay, kOverlayTxt);
    register_command("txt", txt_command);
    // a press on a label or button, and the drag that follows, are the text objects'
    view_txt_click = txt_click;
    view_txt_drag = txt_drag;
    crossing_label_slot.labels_on = crossing_labels_on;
    crossing_label_slot.begin_or_end_group = begin_or_end_crossing_label_group;
    crossing_label_slot.add_sign_label = add_crossing_sign_label;
    crossing_label_slot.show_linking_twist_writhe = show_linking_twist_writhe_label;
}
