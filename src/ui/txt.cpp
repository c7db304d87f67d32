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

using namespace ui;

namespace {

// count is the number of words after `font`, so a bare `txt font` changes nothing. A number
// without a font is reported and the old font stays. Labels already made hold their own font and
// are not affected.
void set_txt_font(int number, int count) {
    if (count <= 0) return;
    void* font = bitmap_font_by_number(number);
    if (!font) {
        report_message("!invalid number, use from 0 to 6");
        return;
    }
    txt_settings.font = font;
}

// n counts the option word too: `hideall` alone gives 5.2, one number gives that number, and two
// give each object its own random delay between them. Existing objects are changed; the setting
// for new ones is not.
void set_txt_hide_delays(int n, double a, double b) {
    for (TxtObject& o : txt_objects) o.hide_delay = n < 2 ? 5.2 : n == 2 ? a : random_uniform(a, b);
}

// Font number 3 stands in while no font has been chosen.
int text_width_now(const char* text) {
    return txt_graphics.text_width(txt_settings.font ? txt_settings.font : bitmap_font_by_number(3), text);
}

// Gives the object a new plain text (stopping a live buffer's refilling) and its width.
void set_object_text(TxtObject& o, const char* text) {
    // The registrations must end before the buffer is cleared: they were given its raw address and
    // would otherwise go on writing into storage the string no longer keeps for them.
    if (!o.live.empty()) {
        stop_live_registrations(o);
        o.live.clear();
        o.flags &= ~kTxtLiveCode;
    }
    o.s = text;
    const int w = txt_graphics.text_width(o.font, text);
    o.width = w;
    // The object takes the fixed width and the text is centred in it: fixed width 100 and a text
    // 60 wide give a shift of 20. A text wider than the fixed width gives a negative shift, so it
    // sticks out equally on both sides.
    if (o.fixed_width > 0) {
        o.width = (int)o.fixed_width;
        o.centring_shift = (o.fixed_width - w) / 2;
    }
}

void replace_txt_button(const char* old_text, const char* new_text, const char* command) {
    if (prm::verbose >= 2)
        print_printf("replacing `%s' button with `%s' with action `%s'\n", old_text, new_text, command);
    // The label must match exactly, and the first match alone is changed. Setting has_command
    // turns a plain label into a button.
    for (TxtObject& o : txt_objects) {
        if (std::strcmp(o.text(), old_text) != 0) continue;
        set_object_text(o, new_text);
        o.command = store_command_line(command);
        o.has_command = true;
        return;
    }
    print_printf("no button found with label `%s'\n", old_text);
}

// `txt phantom TEXT [?]`: the fixed width becomes that of the text, or with query it is
// printed.
void set_txt_fixed_width(const char* text, bool query) {
    if (query) {
        print_printf("%f\n", (double)text_width_now(text));
        return;
    }
    // An empty text stores a negative width, which set_object_text takes as no fixed width because
    // it tests for more than 0.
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

// How `txt delete` and `txt unselect` name their objects.
enum class DeleteBy { match, group };
constexpr OptionRow<DeleteBy> kDeleteBy[] = {{"match", DeleteBy::match}, {"group", DeleteBy::group}};
constexpr OptionRow<bool> kToggle[] = {{"toggle", true}};

enum class TxtSetWord { name, lastloaded, xinginfo, dowker, ypos, selected, build };
constexpr OptionRow<TxtSetWord> kTxtSetWords[] = {
    {"name", TxtSetWord::name},         {"lastloaded", TxtSetWord::lastloaded},
    {"xinginfo", TxtSetWord::xinginfo}, {"dowker", TxtSetWord::dowker},
    {"ypos", TxtSetWord::ypos},         {"selected", TxtSetWord::selected},
    {"PXbuild", TxtSetWord::build},
};

// `txt set WHAT [V]`; false when the command is to end at once.
bool set_last_txt_text(const char* what, double value) {
    // An unknown word leaves the optional empty, which equals none of the values below, so the
    // function falls through and returns true without a report.
    const std::optional<TxtSetWord> set = match_option_row(what, kTxtSetWords);
    if (set == TxtSetWord::name || set == TxtSetWord::lastloaded) {
        const bool name = set == TxtSetWord::name;
        // With no object to set, `name` and `lastloaded` end quietly, while `xinginfo` and
        // `dowker` report it.
        if (txt_objects.empty()) return true;
        const char* text = name ? model::knot_name : io::last_loaded_file.c_str();
        if (!text || !text[0]) {
            report_message("!knot is not named");
            return true;
        }
        set_object_text(txt_objects.back(), text);
        txt_redisplay();
    } else if (set == TxtSetWord::xinginfo || set == TxtSetWord::dowker) {
        const bool code = set == TxtSetWord::dowker;
        TxtObject* o = last_object_or_report();
        if (!o) return true;
        // The order matters: setting an empty text first ends any earlier registration of this
        // object, then the buffer gets its full size, and last its address is handed out. From
        // then on the string must not be resized or freed without stop_live_registrations, since
        // the writer keeps a pointer into it.
        set_object_text(*o, "");
        o->live.assign(code ? kLiveCodeTextSize : kLiveCrossingInfoSize, '\0');
        if (code) {
            o->flags |= kTxtLiveCode;
            set_live_dt_code_buffer(o->live.data());
        } else {
            set_live_crossing_info_buffer(o->live.data());
        }
    } else if (set == TxtSetWord::ypos) {
        // This sets up the next line rather than an existing object. Returning false ends the
        // command before txt_command's redraw check.
        arm_next_txt_line(value);
        return false;
    } else if (set == TxtSetWord::selected) {
        if (!txt_objects.empty()) txt_objects.back().flags |= kTxtSelected;
    } else if (set == TxtSetWord::build) {
        if (txt_objects.empty()) return true;
        const std::string text =
            format_string("Plexorum Version %.4f (build %d%s)", (double)core::program_version,
                          core::build_number, core::build_suffix);
        set_object_text(txt_objects.back(), text.c_str());
        txt_redisplay();
    }
    return true;
}

void list_txt_objects() {
    for (const TxtObject& o : txt_objects) {
        // Text and command stand between > and <, so leading and trailing blanks can be seen; a
        // label without a command shows as ><.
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
    if (model::component_count == 2) {
        prm::silent = 1;
        // The linking number needs both components, so it is computed before `keep 0` removes one.
        // Both results are read from the physics totals after the link has been loaded back.
        execute_command_string("lnknum");
        // The link is cut down to its first component for the writhe only when it is
        // safely kept in "|h" to come back from.
        if (!save_command_worker({"|h"})) {
            prm::silent = 0;
            return;
        }
        execute_command_string("keep 0");
        execute_command_string("writhe");
        execute_command_string("load |h");
        std::snprintf(buffer, sizeof buffer, "Lk = %d, Tw = ?, Wr = %d", physics::last_linking_unsigned_total,
                      physics::last_writhe_value);
        prm::silent = 0;
    } else {
        std::snprintf(buffer, sizeof buffer, "must have two components");
    }
    // The label is made by running `txt` again from within itself. The word `c` is too short for
    // the four-character options and equals none of the exact ones, so the line is read as X Y
    // TEXT.
    execute_formatted_command("txt c 60 \"%s\"", buffer);
}

// One window label per line of the file.
void labels_from_file(const char* xword, const char* yword, double x, double y, const char* name) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "r", kTextFileSizeLimit, &f)) return;
    // fgets takes at most 107 characters at a time, so a longer line of the file becomes several
    // labels.
    char line[108];
    bool first = true;
    while (std::fgets(line, sizeof line, f)) {
        std::string text = line;
        for (char& c : text)
            if (c == '\n') c = ' ';
        // The newline has become a blank and is dropped here. The check on the raw line keeps a
        // real trailing blank when the piece had no newline, as on an unfinished last line. An
        // empty line still makes a label, with an empty text.
        if (!text.empty() && text.back() == ' ' && std::strchr(line, '\n')) text.pop_back();
        // The first label gets the Y word as typed and later ones get `a` instead, while the
        // numbers x and y stay the same for all of them.
        create_txt_object(kTxtWindowAnchor, 0, text.c_str(), nullptr, xword, first ? yword : "a", 0, x, y,
                          txt_settings.depth);
        first = false;
    }
    std::fclose(f);
}

// The colour words of the first n arguments: SPEC, SPEC A, R G B or R G B A into rgba;
// false after a report.
bool read_colour_words(const CommandArgs& args, int n, bool grey_alpha, double* rgba) {
    // n counts the option word as well, so 2 is SPEC, 3 is SPEC A, 4 is R G B and 5 is R G B A.
    // Without an A, txt_alpha is used.
    if (n < 2 || n > 5) {
        report_message("!wrong number of arguments");
        return false;
    }
    double r, g, b, a = txt_alpha;
    if (n <= 3) {
        if (!parse_colour_spec(args.word(2), nullptr, nullptr, nullptr, nullptr, &r, &g, &b)) return false;
        if (n == 3) a = args.real(3);
    } else {
        r = args.real(2), g = args.real(3), b = args.real(4);
        if (n == 5) a = args.real(5);
    }
    // Anaglyph stereo separates the eyes by colour, so a coloured label would reach them
    // unequally. The mean makes it grey: 1, 0.5, 0 becomes 0.5 three times.
    if (render::anaglyph_on) r = g = b = (r + g + b) / 3;
    // grey_alpha forces the alpha to 1 whatever was typed. rgba is written at this point and not
    // before, so a failed parse leaves the caller's values alone.
    rgba[0] = r, rgba[1] = g, rgba[2] = b, rgba[3] = grey_alpha ? 1 : a;
    return true;
}

// on / off / toggle for a switch given exactly one further word.
void apply_switch_word(int& flag, const CommandArgs& args) {
    // The -1 is a marker for toggle, not a value to store. A missing or unknown word leaves the
    // flag as it was.
    constexpr OptionRow<int> kSwitch[] = {
        {"on", 1, OptionMatch::exact}, {"off", 0, OptionMatch::exact}, {"toggle", -1}};
    if (args.count() != 2) return;
    const std::optional<int> value = args.option(2, kSwitch);
    if (value) flag = *value < 0 ? !flag : *value;
}

// Called after each switch that may matter to hiding, and does nothing while autohide is off. With
// autohide on it also restarts the idle clock and takes over the current hide delay for the
// cursor, even when there is no view window to watch.
void install_activity_watch() {
    if (!txt_autohide) return;
    if (core::graphics_on && platform_ready() && window_table[kViewWindow].open) {
        // The current window is noted before the handler is installed and put back afterwards, so
        // callers do not find drawing redirected to another window. GLUT numbers windows from 1,
        // so 0 means there was none to put back.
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
    // Once the text is quoted at both ends, every single quote in it goes, inner ones too: 'it's'
    // becomes its. A text of two quotes alone is too short for the test and stays as it is.
    if (text.size() >= 3 && text.front() == '\'' && text.back() == '\'') {
        std::string out;
        for (char c : text)
            if (c != '\'') out += c;
        return out;
    }
    return text;
}

enum class TxtWord {
    init,
    bcomp,
    ecomp,
    bead,
    colour,
    bcolour,
    fcolour,
    scolour,
    sfcolour,
    recolour,
    replace,
    border,
    fill,
    select,
    subwindows,
    autohide,
    hideall,
    hide,
    awake,
    hspace,
    voffset,
    hack,
    expire,
    on,
    off,
    toggle,
    right,
    left,
    centre,
    depth,
    list,
    buttons,
    push,
    pop,
    del,
    click,
    unselect,
    enable,
    disable,
    font,
    space,
    lineskip,
    group,
    set,
    clobber,
    silent,
    xing,
    alpha,
    exec,
    phantom
};
// Most words are told apart by their first four characters.
constexpr OptionRow<TxtWord> four(const char* word, TxtWord value) {
    return {word, value, OptionMatch::min_length, 4};
}
// For words that four() cannot serve: `on`, `off`, `pop` and `set` have fewer than four
// characters, and `hideall` shares its first four with `hide`.
constexpr OptionRow<TxtWord> whole(const char* word, TxtWord value) {
    return {word, value, OptionMatch::exact};
}
// A new word needs a value in TxtWord, a row here and a case in run_txt_option; without the case
// the word is accepted and does nothing.
constexpr OptionRow<TxtWord> kTxtWords[] = {
    four("init", TxtWord::init),
    four("bcomp", TxtWord::bcomp),
    four("ecomp", TxtWord::ecomp),
    four("bead", TxtWord::bead),
    four("colour", TxtWord::colour),
    four("bcolour", TxtWord::bcolour),
    four("fcolour", TxtWord::fcolour),
    four("scolour", TxtWord::scolour),
    four("sfcolour", TxtWord::sfcolour),
    four("recolour", TxtWord::recolour),
    four("replace", TxtWord::replace),
    four("border", TxtWord::border),
    four("fill", TxtWord::fill),
    four("select", TxtWord::select),
    four("subwindows", TxtWord::subwindows),
    four("autohide", TxtWord::autohide),
    whole("hideall", TxtWord::hideall),
    four("hide", TxtWord::hide),
    four("awake", TxtWord::awake),
    four("hspace", TxtWord::hspace),
    four("voffset", TxtWord::voffset),
    four("hack", TxtWord::hack),
    four("expire", TxtWord::expire),
    whole("on", TxtWord::on),
    whole("off", TxtWord::off),
    four("toggle", TxtWord::toggle),
    four("right", TxtWord::right),
    four("left", TxtWord::left),
    four("centre", TxtWord::centre),
    four("depth", TxtWord::depth),
    four("list", TxtWord::list),
    four("buttons", TxtWord::buttons),
    four("push", TxtWord::push),
    whole("pop", TxtWord::pop),
    four("delete", TxtWord::del),
    four("click", TxtWord::click),
    four("unselect", TxtWord::unselect),
    four("enable", TxtWord::enable),
    four("disable", TxtWord::disable),
    four("font", TxtWord::font),
    four("space", TxtWord::space),
    four("lineskip", TxtWord::lineskip),
    four("group", TxtWord::group),
    whole("set", TxtWord::set),
    four("clobber", TxtWord::clobber),
    four("silent", TxtWord::silent),
    four("xing", TxtWord::xing),
    four("alpha", TxtWord::alpha),
    four("exec", TxtWord::exec),
    four("phantom", TxtWord::phantom),
};

enum class WhichObjects { first, last, all };
constexpr OptionRow<WhichObjects> kWhichObjects[] = {
    {"first", WhichObjects::first}, {"last", WhichObjects::last}, {"all", WhichObjects::all}};

// "X Y file NAME": one window label per line of the file.
bool is_label_file_form(const CommandArgs& args) {
    return args.count() == 4 && std::strcmp(args.word(3), "file") == 0;
}

// The forms without an option word: a label file, a model-point label "X Y Z TEXT
// [COMMAND]", a window label "X Y TEXT [COMMAND]"; false after a report.
bool run_txt_label_form(const CommandArgs& args) {
    const int count = args.count();
    // The order of the tests decides between forms that overlap. `10 20 file NAME` would otherwise
    // be a window label reading "file" with NAME as its command. Likewise `10 20 30 hello` is a
    // model-point label with the text "hello", not a window label "30" with a command.
    if (is_label_file_form(args)) {
        labels_from_file(args.word(1), args.word(2), args.real(1), args.real(2), args.word(4));
    } else if (count >= 4 && args.is_number(1) && args.is_number(2) && args.is_number(3)) {
        create_txt_object(kTxtPointAnchor, 0, label_text(args.word(4)).c_str(),
                          count >= 5 ? args.word(5) : nullptr, nullptr, nullptr, 0, args.real(1),
                          args.real(2), args.real(3));
    } else if (count >= 3) {
        // The position is passed both as words and as numbers, because a window label may be
        // placed by a word such as the `c` of make_linking_number_label.
        create_txt_object(kTxtWindowAnchor, 0, label_text(args.word(3)).c_str(),
                          count >= 4 ? args.word(4) : nullptr, args.word(1), args.word(2), 0, args.real(1),
                          args.real(2), txt_settings.depth);
    } else {
        report_formatted("!unknown option `%s'", args.word(1));
        return false;
    }
    return true;
}

// The options; false when the command returns at once (no redraw check). A word whose
// row also asks for a number of arguments (or for the word after it) that the line does
// not have is taken as a label form: the table cannot express a row that depends on the
// words after it.
bool run_txt_option(const CommandArgs& args) {
    const int count = args.count();
    // A missing text is the empty string, but a missing command is null, which marks a label that
    // is no button.
    const auto text_at = [&](int k) { return count >= k ? args.word(k) : ""; };
    const auto command_at = [&](int k) { return count >= k ? args.word(k) : nullptr; };
    const std::optional<TxtWord> word = args.option(1, kTxtWords);
    // The label file form comes before exec and phantom, the last two rows: the table
    // cannot place a form of the words after it among its rows.
    if (!word || ((*word == TxtWord::exec || *word == TxtWord::phantom) && is_label_file_form(args)))
        return run_txt_label_form(args);

    switch (*word) {
        case TxtWord::init:
            // The reset needs `init` to stand alone; with further words the line is tried as a
            // label.
            if (count != 1) return run_txt_label_form(args);
            reset_txt_objects();
            break;
        case TxtWord::bcomp:
        case TxtWord::ecomp:
            // `bcomp` and `ecomp` hand word 2 over as an integer, while `bead` below hands it over
            // as a real number in a different argument.
            create_txt_object(*word == TxtWord::bcomp ? kTxtFirstBeadAnchor : kTxtLastBeadAnchor,
                              args.integer(2), text_at(3), command_at(4), nullptr, nullptr, 0, 0, 0, 0);
            break;
        case TxtWord::bead:
            create_txt_object(kTxtBeadAnchor, 0, text_at(3), command_at(4), nullptr, nullptr, args.real(2), 0,
                              0, 0);
            break;
        case TxtWord::colour:
        case TxtWord::bcolour:
        case TxtWord::fcolour:
        case TxtWord::scolour:
        case TxtWord::sfcolour: {
            double rgba[4];
            // All the words are read before a target is touched, so a bad colour changes nothing.
            // `colour` and `fcolour` go into txt_settings and so follow push and pop; the border
            // and selection colours are separate globals and do not.
            if (!read_colour_words(args, count, false, rgba)) return false;
            double* target = *word == TxtWord::colour     ? txt_settings.colour
                             : *word == TxtWord::bcolour  ? txt_border_colour
                             : *word == TxtWord::fcolour  ? txt_settings.fill_colour
                             : *word == TxtWord::sfcolour ? txt_selected_fill_colour
                                                          : txt_selected_colour;
            double4_copy(target, rgba);
            break;
        }
        case TxtWord::recolour: {
            double rgba[4];
            // The count is cut to 2, so a single colour word is read and further words are
            // ignored; with no word the count of 1 is reported as wrong. Objects already made are
            // repainted, and the setting for new ones stays.
            if (!read_colour_words(args, count < 2 ? count : 2, true, rgba)) return false;
            for (TxtObject& o : txt_objects) double4_copy(o.colour, rgba);
            break;
        }
        case TxtWord::replace:
            if (count != 4) {
                report_message("!wrong number of arguments");
                return false;
            }
            replace_txt_button(args.word(2), args.word(3), args.word(4));
            break;
        case TxtWord::border:
            apply_switch_word(txt_border, args);
            install_activity_watch();
            break;
        case TxtWord::fill:
            apply_switch_word(txt_settings.fill, args);
            install_activity_watch();
            break;
        case TxtWord::select:
            apply_switch_word(txt_settings.select, args);
            install_activity_watch();
            break;
        case TxtWord::autohide:
            apply_switch_word(txt_autohide, args);
            install_activity_watch();
            break;
        case TxtWord::subwindows: {
            // The switch is worked out on a copy, so that the change itself goes through
            // set_panel_in_view_window.
            int on = core::panel_in_view_window;
            apply_switch_word(on, args);
            set_panel_in_view_window(on);
            txt_redisplay();
            install_activity_watch();
            break;
        }
        case TxtWord::hideall:
            set_txt_hide_delays(count, args.real(2), args.real(3));
            // The command counts as activity, so the idle time starts again from now.
            txt_last_activity = txt_clock();
            break;
        case TxtWord::hide:
            txt_settings.hide_delay = args.real(2);
            txt_last_activity = txt_clock();
            break;
        case TxtWord::awake: {
            constexpr OptionRow<int> kAwakeFrom[] = {{"timer", 1}, {"create", 0}};
            // A letter selects what the delay is counted from; anything else is read as the delay
            // in seconds. The cast is needed because isalpha is undefined for negative char
            // values. With word 2 missing, the test sees the terminating zero and takes the number
            // branch.
            if (std::isalpha((unsigned char)text_at(2)[0])) {
                const std::optional<int> from = args.option(2, kAwakeFrom, "!unknown option `%s'");
                if (!from) return false;
                txt_settings.awake_from_timer = *from;
            } else {
                txt_settings.awake_delay = args.real(2);
            }
            if (prm::verbose)
                print_printf("awake time is %.1f seconds after %s\n", txt_settings.awake_delay,
                             txt_settings.awake_from_timer ? "timer" : "create");
            break;
        }
        case TxtWord::hspace:
            if (count >= 2) txt_hspace = args.real(2);
            print_printf("hspace is %f\n", txt_hspace);
            break;
        case TxtWord::voffset:
            txt_settings.voffset = Point{args.real(2), args.real(3), args.real(4)};
            // The flag is set for any offset given, 0 0 0 included.
            txt_settings.flags |= kTxtVoffset;
            break;
        case TxtWord::hack: make_linking_number_label(); break;
        case TxtWord::expire:
            txt_settings.lifetime = args.real(2);
            if (prm::verbose >= 2)
                print_printf("txt objects expire %s after creation\n", format_duration(args.real(2)).c_str());
            break;
        case TxtWord::on: txt_off = 0; break;
        case TxtWord::off: txt_off = 1; break;
        case TxtWord::toggle: txt_off = !txt_off; break;
        case TxtWord::right: txt_settings.alignment = 1; break;
        case TxtWord::left: txt_settings.alignment = 0; break;
        case TxtWord::centre: txt_settings.alignment = 2; break;
        case TxtWord::depth: txt_settings.depth = args.real(2); break;
        case TxtWord::list: list_txt_objects(); return false;
        case TxtWord::buttons: list_txt_buttons(); return false;
        case TxtWord::push: txt_settings_stack.push_back(txt_settings); break;
        case TxtWord::pop:
            if (txt_settings_stack.empty()) {
                report_message("nothing to pop");
            } else {
                // The copy has to come first, since back() refers to the element that pop_back
                // destroys.
                txt_settings = txt_settings_stack.back();
                txt_settings_stack.pop_back();
            }
            break;
        case TxtWord::del: {
            // These three words win over a label with the same text: `txt delete all` empties the
            // list, and a label reading "all" is reached with `txt delete match all`.
            const std::optional<WhichObjects> end = count == 2 ? args.option(2, kWhichObjects) : std::nullopt;
            if (end) {
                if (!txt_objects.empty()) {
                    // On an empty list all three do nothing. The loop for `all` relies on
                    // free_txt_object taking the object out of the list, and asks for begin()
                    // afresh each time because the old iterator is then gone.
                    if (*end == WhichObjects::first)
                        free_txt_object(txt_objects.begin());
                    else if (*end == WhichObjects::last)
                        free_txt_object(std::prev(txt_objects.end()));
                    else
                        while (!txt_objects.empty()) free_txt_object(txt_objects.begin());
                }
            } else if (count == 2) {
                delete_txt_object_matching(args.word(2));
            } else if (count == 3 && args.option(2, kDeleteBy) == DeleteBy::match) {
                delete_txt_object_matching(args.word(3));
            } else if (count == 3 && args.option(2, kDeleteBy) == DeleteBy::group) {
                delete_txt_objects_in_group(args.word(3));
                txt_redisplay();
            } else {
                return run_txt_label_form(args);
            }
            break;
        }
        case TxtWord::click:
            // One word names the button, and an optional second one is passed on, null when
            // absent. Any other number of words makes the line a label form.
            if (count != 2 && count != 3) return run_txt_label_form(args);
            click_txt_button(args.word(2), count >= 3 ? text_at(3) : nullptr);
            break;
        case TxtWord::unselect:
            if (count != 3 || args.option(2, kDeleteBy) != DeleteBy::group) return run_txt_label_form(args);
            unselect_txt_group(args.word(3));
            txt_redisplay();
            break;
        case TxtWord::enable:
        case TxtWord::disable:
            enable_or_disable_txt_flag(*word == TxtWord::disable ? 'd' : 'e', text_at(2));
            break;
        case TxtWord::font: set_txt_font(args.integer(2), count - 1); break;
        case TxtWord::space:
            if (count != 2) return run_txt_label_form(args);
            txt_blank_character = args.word(2)[0];
            break;
        case TxtWord::lineskip:
            if (count == 2)
                txt_settings.line_skip = args.real(2);
            else
                print_printf("lineskip is %f\n", txt_settings.line_skip);
            break;
        case TxtWord::group:
            if (count > 3) return run_txt_label_form(args);
            // With no word the current group is printed, with one it becomes the group for new
            // labels, and with two switch_txt_group gets both. Existing labels keep their group in
            // the one-word case.
            if (count == 1) {
                print_printf("group %s\n", txt_settings.group.c_str());
            } else if (count == 2) {
                txt_settings.group = args.word(2);
            } else {
                switch_txt_group(args.word(2), args.word(3));
                txt_redisplay();
            }
            break;
        case TxtWord::set:
            if (!set_last_txt_text(text_at(2), args.real(3))) return false;
            break;
        case TxtWord::clobber: txt_clobber = args.integer(2) != 0; break;
        case TxtWord::silent: txt_settings.silent = args.integer(2) != 0; break;
        case TxtWord::xing:
            if (match_option_row(text_at(2), kToggle))
                txt_crossing_labels = !txt_crossing_labels;
            else
                txt_crossing_labels = args.integer(2) != 0;
            // Turning the labels off also removes those already drawn, which would otherwise stay
            // in the view.
            if (!txt_crossing_labels) delete_txt_objects_in_group(kCrossingLabelGroup);
            break;
        case TxtWord::alpha: txt_alpha = args.real(2); break;
        case TxtWord::exec:
            if (count < 2) {
                report_message("!wrong number of arguments");
                return false;
            }
            // Without a group word, the group currently set for new labels is used.
            exec_txt_button(args.word(2), count >= 3 ? args.word(3) : txt_settings.group.c_str());
            break;
        case TxtWord::phantom:
            // The question mark counts as a query only as the third and last word.
            set_txt_fixed_width(text_at(2), count == 3 && std::strcmp(text_at(3), "?") == 0);
            break;
    }
    return true;
}

COMMAND_HANDLER(txt_command) {
    if (!core::graphics_on || core::cursor_hidden) return;
    // Only a change of overall visibility is redrawn from here; the options that change single
    // objects ask for their own redraw where they need one. `txt on` when already on therefore
    // posts nothing, and neither does any change while txt_batch is set.
    const int saved_off = txt_off;
    if (!run_txt_option(args)) return;
    if (txt_off != saved_off && !txt_batch) post_view_redisplay();
}

// A function rather than a copied value, so the crossing code sees the switch as it stands at each
// call.
bool crossing_labels_on() { return txt_crossing_labels != 0; }

}  // namespace

void register_txt_commands() {
    frame_overlays().enter("txt", draw_txt_overlay, kOverlayTxt);
    register_command("txt", txt_command);
    // a press on a label or button, and the drag that follows, are the text objects'
    view_txt_click = txt_click;
    view_txt_drag = txt_drag;
    // The crossing code gets at the labels through these pointers, so all four belong together:
    // the switch, the grouping, the sign labels and the summary label.
    physics::crossing_label_slot.labels_on = crossing_labels_on;
    physics::crossing_label_slot.begin_or_end_group = begin_or_end_crossing_label_group;
    physics::crossing_label_slot.add_sign_label = add_crossing_sign_label;
    physics::crossing_label_slot.show_linking_twist_writhe = show_linking_twist_writhe_label;
}
